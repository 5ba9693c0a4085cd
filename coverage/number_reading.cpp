#include "coverage/number_reading.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>

#include "system/failure.h"

namespace zdx {

namespace {

// Far beyond any double's decimal exponent, small enough that sums stay in range.
constexpr long long kExponentLimit = 100'000;
constexpr unsigned long long kMaxAmpersandValue = 0xFFFF'FFFFULL;

// What was read, as the suffix checks need it.
struct Reading {
  double value = 0;
  bool hasDigits = false;
  bool hasPointOrExponent = false;
  bool hasWholeDigits = false;  // before the point or exponent
};

[[noreturn]] void badNumber() {
  throw Failure(FailureKind::kBadNumber);
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

int digitValue(char c, int radix) {
  int v = radix;
  if (c >= '0' && c <= '9') {
    v = c - '0';
  } else if (c >= 'A' && c <= 'F') {
    v = c - 'A' + 10;
  } else if (c >= 'a' && c <= 'f') {
    v = c - 'a' + 10;
  }
  return v < radix ? v : -1;
}

// The "&H", "&O" and "&" forms; pos is just past the "&". Blanks end the number here.
Reading readAmpersandForm(std::string_view text, std::size_t& pos) {
  int radix = 8;
  if (pos < text.size() && (text[pos] == 'H' || text[pos] == 'h')) {
    radix = 16;
    ++pos;
  } else if (pos < text.size() && (text[pos] == 'O' || text[pos] == 'o')) {
    ++pos;
  }
  Reading reading;
  unsigned long long value = 0;
  for (int d; pos < text.size() && (d = digitValue(text[pos], radix)) >= 0; ++pos) {
    value = value * static_cast<unsigned>(radix) + static_cast<unsigned>(d);
    if (value > kMaxAmpersandValue)
      badNumber();
    reading.hasDigits = true;
  }
  // Two's complement in 16 bits up to FFFF, in 32 bits above.
  long long signedValue = static_cast<long long>(value);
  if (value <= 0xFFFF) {
    if (value >= 0x8000)
      signedValue -= 0x1'0000;
  } else if (value >= 0x8000'0000ULL) {
    signedValue -= 0x1'0000'0000LL;
  }
  reading.value = static_cast<double>(signedValue);
  return reading;
}

// Converts digits (significant ones only, no leading zero) times 10^exponent.
// std::from_chars rounds correctly and ignores the locale.
double convertDecimal(std::string_view digits, long long exponent) {
  if (digits.empty())
    return 0;
  exponent = std::clamp(exponent, -kExponentLimit, kExponentLimit);
  std::array<char, kMaxSignificantDigits + 24> buffer{};
  char* end = std::copy(digits.begin(), digits.end(), buffer.data());
  *end++ = 'e';
  end = std::to_chars(end, buffer.data() + buffer.size(), exponent).ptr;
  double value = 0;
  if (std::from_chars(buffer.data(), end, value, std::chars_format::scientific).ec ==
      std::errc::result_out_of_range) {
    // Too large or too small: the value lies just below 10^(exponent + count).
    if (exponent + static_cast<long long>(digits.size()) > 0)
      badNumber();
    return 0;
  }
  return value;
}

// A decimal number from pos. Blanks, tabs, CR and LF between its parts are
// passed over, also after its last part, so pos ends at the character that
// stopped the reading: a suffix after ignored blanks still follows the number.
Reading readDecimal(std::string_view text, std::size_t& pos) {
  DecimalReading decimal;
  while (true) {
    while (pos < text.size() &&
           (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\r' || text[pos] == '\n')) {
      ++pos;
    }
    if (pos == text.size() || !decimal.take(text[pos]))
      break;
    ++pos;
  }
  Reading reading;
  reading.hasDigits = decimal.hasDigits();
  reading.hasPointOrExponent = decimal.hasPointOrExponent();
  reading.hasWholeDigits = decimal.hasWholeDigits();
  reading.value = decimal.value();
  return reading;
}

// One of "#", "!", "%", "&" right after the number belongs to it; "%" and "&"
// want an integer written as such that fits 16 or 32 bits. Text without digits
// holds no number, so whatever follows it reads as 0 and is never rejected.
// Returns where the reading ends, past the suffix.
std::size_t takeSuffix(std::string_view text, std::size_t pos, const Reading& reading) {
  if (pos >= text.size() || !reading.hasDigits)
    return pos;
  const double v = reading.value;
  switch (text[pos]) {
    case '%':
      if (reading.hasPointOrExponent || v < -32768.0 || v > 32767.0)
        badNumber();
      return pos + 1;
    case '&':
      if (reading.hasPointOrExponent || v < -2147483648.0 || v > 2147483647.0)
        badNumber();
      return pos + 1;
    case '#':
    case '!':
      return pos + 1;
    default:
      return pos;
  }
}

// Nearly every text is a few plain digits and nothing else (list fields, typed
// exchanges); their value needs none of the general reading.
constexpr std::size_t kMaxPlainDigits = 9;

[[gnu::always_inline]] inline bool readPlainDigits(std::string_view text, double& value) {
  if (text.empty() || text.size() > kMaxPlainDigits)
    return false;
  std::uint32_t digits = 0;
  for (char c : text) {
    if (!isDigit(c))
      return false;
    digits = digits * 10 + static_cast<std::uint32_t>(c - '0');
  }
  value = digits;
  return true;
}

}  // namespace

bool DecimalReading::take(char c) {
  tookNothing_ = false;
  const bool digit = isDigit(c);
  switch (part_) {
    case Part::kSign:
      part_ = Part::kMantissa;
      if (c == '+' || c == '-') {
        negative_ = c == '-';
        return true;
      }
      [[fallthrough]];
    case Part::kMantissa:
      if (digit) {
        hasDigits_ = true;
        hasWholeDigits_ |= !afterPoint_;
        // Leading zeros and significant digits after the point scale the
        // digits down, digits past the significant ones before it scale them
        // up.
        if (digitCount_ == 0 && c == '0') {
          scale_ -= afterPoint_ ? 1 : 0;
        } else if (digitCount_ < digits_.size()) {
          digits_[digitCount_++] = c;
          scale_ -= afterPoint_ ? 1 : 0;
        } else if (afterPoint_) {
          tookNothing_ = true;
        } else {
          ++scale_;
        }
        return true;
      }
      if (c == '.' && !afterPoint_) {
        afterPoint_ = hasPointOrExponent_ = true;
        return true;
      }
      if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
        hasPointOrExponent_ = true;
        part_ = Part::kExponentSign;
        return true;
      }
      break;
    case Part::kExponentSign:
      part_ = Part::kExponent;
      if (c == '+' || c == '-') {
        negativeExponent_ = c == '-';
        return true;
      }
      [[fallthrough]];
    case Part::kExponent:
      if (digit) {
        hasDigits_ = true;
        tookNothing_ = written_ == kMaxWrittenExponent;
        written_ = std::min(written_ * 10 + (c - '0'), kMaxWrittenExponent);
        return true;
      }
      break;
    case Part::kEnded:
      return false;
  }
  part_ = Part::kEnded;
  return false;
}

double DecimalReading::value() const {
  const double magnitude = convertDecimal(digits(), exponent());
  return negative_ && magnitude != 0 ? -magnitude : magnitude;
}

namespace {

// Out of line, so that parseNumber keeps no frame for a reading it returns
// only the value of.
[[gnu::noinline]] double readValue(std::string_view text) {
  return readNumber(text).value;
}

}  // namespace

double parseNumber(std::string_view text) {
  if (double value; readPlainDigits(text, value))
    return value;
  return readValue(text);
}

NumberReading readNumber(std::string_view text) {
  if (double value; readPlainDigits(text, value))
    return {value, NumberForm::kDecimal, text.size(), false};
  std::size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n')) {
    ++pos;
  }
  Reading reading;
  NumberForm form = NumberForm::kDecimal;
  bool decimal = true;
  if (pos < text.size() && text[pos] == '&') {
    decimal = false;
    ++pos;
    form = pos < text.size() && (text[pos] == 'H' || text[pos] == 'h') ? NumberForm::kHexadecimal
                                                                       : NumberForm::kOctal;
    reading = readAmpersandForm(text, pos);
  } else {
    reading = readDecimal(text, pos);
  }
  pos = takeSuffix(text, pos, reading);
  if (!reading.hasDigits)
    return {reading.value, NumberForm::kNone, 0, false};
  return {reading.value, form, pos, decimal && !reading.hasWholeDigits};
}

std::int16_t roundToInt16(double value) {
  // Only exact steps (trunc, and a subtraction that cannot round for values this
  // small), so the result never depends on the floating-point rounding mode.
  if (value >= -32768.0 && value <= 32767.0) {
    // Truncation is exact in this range; a whole value needs no rounding.
    const auto whole = static_cast<std::int16_t>(value);
    if (whole == value)
      return whole;
  }
  if (!(value >= -32768.5 && value <= 32767.5))
    throw Failure(FailureKind::kBadNumber);
  double whole = std::trunc(value);
  const double fraction = value - whole;
  const double step = value < 0 ? -1.0 : 1.0;
  if (std::fabs(fraction) > 0.5 || (std::fabs(fraction) == 0.5 && std::fmod(whole, 2.0) != 0)) {
    whole += step;
  }
  if (whole > 32767.0)
    throw Failure(FailureKind::kBadNumber);
  return static_cast<std::int16_t>(whole);
}

}  // namespace zdx
