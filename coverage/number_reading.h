// Reading a 16-bit value from text, shared by the list builder (fields of the
// exchange list) and the exchange checker (typed area codes and exchanges).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "coverage/failure.h"

namespace zdx {

// A decimal's digits that parseNumber keeps; it counts those past them in the
// whole part and passes over those past them after the point.
inline constexpr int kMaxSignificantDigits = 18;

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
