// roundToInt16(parseNumber(text)) on arbitrary text: it either throws Failure
// or gives a value, and for a plain decimal text the value is the one that
// exact decimal arithmetic gives.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "coverage/number_reading.h"
#include "fuzz/fuzz_check.h"
#include "system/failure.h"

namespace zdx {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The reference answer for a plain decimal text: optional sign, digits,
// optional point and digits, nothing else, at most 15 significant digits (so
// that a double holds the value closely enough for rounding to agree). Returns
// nothing for other texts, and kOverflow when the rounded value does not fit.
constexpr int kOverflow = 1 << 20;

std::optional<int> referenceValue(std::string_view text) {
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
    negative = text[pos++] == '-';
  const std::size_t intStart = pos;
  while (pos < text.size() && isDigit(text[pos]))
    ++pos;
  std::string_view whole = text.substr(intStart, pos - intStart);
  std::string_view fraction;
  if (pos < text.size() && text[pos] == '.') {
    const std::size_t fracStart = ++pos;
    while (pos < text.size() && isDigit(text[pos]))
      ++pos;
    fraction = text.substr(fracStart, pos - fracStart);
  }
  if (pos != text.size() || (whole.empty() && fraction.empty()))
    return std::nullopt;

  while (!whole.empty() && whole.front() == '0')
    whole.remove_prefix(1);
  std::string_view significant = fraction;
  if (whole.empty()) {
    while (!significant.empty() && significant.front() == '0')
      significant.remove_prefix(1);
  }
  if (whole.size() + significant.size() > 15)
    return std::nullopt;

  if (whole.size() > 5)
    return kOverflow;
  int magnitude = 0;
  for (char c : whole)
    magnitude = magnitude * 10 + (c - '0');
  if (!fraction.empty()) {
    const int first = fraction.front() - '0';
    bool restNonZero = false;
    for (char c : fraction.substr(1))
      restNonZero = restNonZero || c != '0';
    if (first > 5 || (first == 5 && (restNonZero || magnitude % 2 == 1)))
      ++magnitude;
  }
  const int value = negative ? -magnitude : magnitude;
  return value < -32768 || value > 32767 ? kOverflow : value;
}

void check(std::string_view text) {
  std::optional<int> got;
  try {
    const double value = parseNumber(text);
    ZDX_FUZZ_CHECK(std::isfinite(value));
    got = roundToInt16(value);
  } catch (const Failure& failure) {
    ZDX_FUZZ_CHECK(failure.kind() == FailureKind::kBadNumber);
  }
  if (const std::optional<int> expected = referenceValue(text)) {
    if (*expected == kOverflow) {
      ZDX_FUZZ_CHECK(!got);
    } else {
      ZDX_FUZZ_CHECK(got && *got == *expected);
    }
  }
}

}  // namespace
}  // namespace zdx

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zdx::check(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
