#include "coverage/telephone_number.h"

#include <cstddef>

namespace zdx {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// The digits of the number after the country code, at most 10, with the
// places where a group ended among them.
class DigitGroups {
 public:
  // False once there are more digits than a number has.
  bool add(char digit) {
    if (count_ == digits_.size())
      return false;
    digits_[count_++] = digit;
    return true;
  }
  void endGroup() { cuts_ |= 1u << count_; }
  std::size_t count() const { return count_; }
  const std::array<char, 10>& digits() const { return digits_; }
  // Groups end only after the area code or the exchange (and at the end).
  bool cutsFit() const {
    const unsigned inside = cuts_ & ~(1u << count_);
    return (inside & ~((1u << 3) | (1u << 6))) == 0;
  }

 private:
  std::array<char, 10> digits_{};
  std::size_t count_ = 0;
  unsigned cuts_ = 0;
};

}  // namespace

std::optional<TelephoneNumber> readTelephoneNumber(std::string_view text) {
  std::size_t at = 0;
  std::size_t end = text.size();
  while (at < end && isBlank(text[at]))
    ++at;
  while (end > at && isBlank(text[end - 1]))
    --end;
  const auto peek = [&](std::size_t offset = 0) {
    return at + offset < end ? text[at + offset] : '\0';
  };

  // The country code: "+1", or a lone "1" before a separator, or the first
  // of eleven digits run together (seen at the end).
  bool countryCode = false;
  if (peek() == '+') {
    if (peek(1) != '1')
      return std::nullopt;
    at += 2;
    countryCode = true;
  } else if (peek() == '1' &&
             (isBlank(peek(1)) || peek(1) == '-' || peek(1) == '.' || peek(1) == '(')) {
    at += 1;
    countryCode = true;
  }

  DigitGroups groups;
  bool separated = true;  // a group may start here
  bool firstGroup = true;
  std::size_t leadingOne = 0;  // 1 when eleven digits run together start with the country code
  while (at < end) {
    const char c = text[at];
    if (isDigit(c) || c == '(') {
      if (!separated)
        return std::nullopt;
      const bool parenthesised = c == '(';
      if (parenthesised) {
        // Only the area code, three digits, in parentheses.
        if (!firstGroup || groups.count() != 0)
          return std::nullopt;
        ++at;
      }
      const std::size_t start = groups.count();
      std::size_t run = 0;
      while (at < end && isDigit(text[at])) {
        if (!groups.add(text[at])) {
          // Eleven digits in one run: the first may be the country code.
          if (countryCode || !firstGroup || run != 10 || groups.digits()[0] != '1')
            return std::nullopt;
          DigitGroups shifted;
          for (std::size_t i = 1; i < 10; ++i)
            shifted.add(groups.digits()[i]);
          shifted.add(text[at]);
          groups = shifted;
          leadingOne = 1;
        }
        ++run;
        ++at;
      }
      if (parenthesised) {
        if (groups.count() - start != 3 || peek() != ')')
          return std::nullopt;
        ++at;
      }
      if (leadingOne != 0)
        countryCode = true;
      groups.endGroup();
      firstGroup = false;
      // After ')' the exchange may follow at once.
      separated = parenthesised;
      continue;
    }
    // A separator: blanks, with at most one '-' or '.' among them, never
    // before the first digit but after the country code.
    if (groups.count() == 0 && !countryCode)
      return std::nullopt;
    bool mark = false;
    while (at < end && (isBlank(text[at]) || text[at] == '-' || text[at] == '.')) {
      if (text[at] == '-' || text[at] == '.') {
        if (mark)
          return std::nullopt;
        mark = true;
      }
      ++at;
    }
    if (at == end || !(isDigit(text[at]) || text[at] == '('))
      return std::nullopt;
    separated = true;
  }
  if ((groups.count() != 6 && groups.count() != 10) || !groups.cutsFit())
    return std::nullopt;
  TelephoneNumber number;
  number.digits = groups.digits();
  number.hasLine = groups.count() == 10;
  return number;
}

}  // namespace zdx
