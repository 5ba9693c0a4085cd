// Reading a 16-bit value from text, shared by the list builder (fields of the
// exchange list) and the exchange checker (typed area codes and exchanges).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "system/failure.h"

namespace zdx {

// A decimal's digits that parseNumber keeps; it counts those past them in the
// whole part and passes over those past them after the point.
inline constexpr int kMaxSignificantDigits = 18;

// parseNumber stops growing a decimal's written exponent here.
inline constexpr std::int64_t kMaxWrittenExponent = 1'000'000;

// A decimal as parseNumber reads it, a character at a time: its sign, the
// significant digits it keeps, the power of ten they are scaled by, and its
// written exponent, capped. What reads a text too long to hold (FieldText)
// keeps this state in its place.
class DecimalReading {
 public:
  // Takes c, the next character but the blanks, tabs, CR and LF that a
  // decimal passes over between its parts. False when c is no part of it:
  // the decimal ended before c, and takes nothing more.
  bool take(char c);

  // Whether the decimal may take more.
  bool reading() const { return part_ != Part::kEnded; }
  // Whether the character taken last changed nothing of the value: a digit
  // after the point past the significant ones, or one of an exponent already
  // capped.
  bool tookNothing() const { return tookNothing_; }

  bool negative() const { return negative_; }
  // The significant digits, without leading zeros.
  std::string_view digits() const { return {digits_.data(), digitCount_}; }
  // The power of ten the digits are scaled by, the written exponent included.
  std::int64_t exponent() const { return scale_ + (negativeExponent_ ? -written_ : written_); }
  bool hasDigits() const { return hasDigits_; }
  bool hasPointOrExponent() const { return hasPointOrExponent_; }
  bool hasWholeDigits() const { return hasWholeDigits_; }  // before the point or exponent

  // The value read, as parseNumber gives it. Throws Failure(kBadNumber)
  // beyond a double.
  double value() const;

 private:
  enum class Part { kSign, kMantissa, kExponentSign, kExponent, kEnded };
  Part part_ = Part::kSign;
  bool tookNothing_ = false;
  bool negative_ = false;
  bool afterPoint_ = false;
  std::array<char, kMaxSignificantDigits> digits_{};
  std::size_t digitCount_ = 0;
  std::int64_t scale_ = 0;
  bool negativeExponent_ = false;
  std::int64_t written_ = 0;
  bool hasDigits_ = false;
  bool hasPointOrExponent_ = false;
  bool hasWholeDigits_ = false;
};

// The value of the number at the start of text, or 0 when there is none:
// leading blanks, tabs and line feeds skipped; "&H", "&O" and "&" forms
// (up to FFFF as 16-bit, up to FFFFFFFF as 32-bit two's complement); decimal
// with blanks, tabs, CR and LF allowed between its parts, E or D exponents, at
// most 18 significant digits; one of "#", "!", "%", "&" right after the number
// belongs to it. A value too small for a double reads as 0. Throws
// Failure(kBadNumber) for a misused "%" or "&" suffix, a value beyond a
// double, or a "&" form above FFFFFFFF.
double parseNumber(std::string_view text);

// How the number at the start of a text was written, as parseNumber found it.
enum class NumberForm {
  kNone,         // no digits: the text reads as 0
  kDecimal,      // digits, maybe with a point or an exponent
  kHexadecimal,  // "&H"
  kOctal,        // "&O" or "&"
};

struct NumberReading {
  double value = 0;
  NumberForm form = NumberForm::kNone;
  // Bytes of the text that the number takes, its suffix and the blanks and
  // tabs it passes over included; what follows them is not read.
  std::size_t length = 0;
  // A decimal whose digits all stand after its point or in its exponent
  // (".303", "E303"), which reads as 0 or a fraction.
  bool noLeadingDigit = false;
};

// parseNumber's value with the form it found, for tools that explain it.
NumberReading readNumber(std::string_view text);

// Rounds to the nearest integer, halves to the even neighbour. Throws
// Failure(kBadNumber) when the result lies outside -32768 to 32767.
std::int16_t roundToInt16(double value);

// roundToInt16(parseNumber(text)); where that throws Failure(kBadNumber),
// throws instead what explain(tooLarge) returns, tooLarge telling a number
// that converts but does not fit 16 bits from one the reading rejects.
template <typename Explain>
[[gnu::always_inline]] inline std::int16_t readInt16(std::string_view text,
                                                     const Explain& explain) {
  bool converted = false;
  try {
    const double value = parseNumber(text);
    converted = true;
    return roundToInt16(value);
  } catch (const Failure& failure) {
    if (failure.kind() != FailureKind::kBadNumber)
      throw;
    throw explain(converted);
  }
}

}  // namespace zdx
