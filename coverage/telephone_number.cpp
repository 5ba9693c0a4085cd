#include "coverage/telephone_number.h"

#include <cstddef>
#include <cstring>

namespace zdx {

namespace {

bool isDigit(char c) {
  return static_cast<unsigned char>(c - '0') < 10;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

bool isMark(char c) {
  return c == '-' || c == '.';
}

constexpr unsigned cutAt(unsigned place) {
  return 1u << place;
}

}  // namespace

// One pass over the bytes: the digits after the country code (at most 11,
// the 11th only to see a country code run together with them) and the
// places where their groups end.
std::optional<TelephoneNumber> readTelephoneNumber(std::string_view text) {
  const char* at = text.data();
  const char* end = at + text.size();
  while (at < end && isBlank(*at))
    ++at;
  while (end > at && isBlank(end[-1]))
    --end;

  // The country code: "+1", or a lone "1" before a separator or "(".
  bool countryCode = false;
  if (at < end && *at == '+') {
    if (end - at < 2 || at[1] != '1')
      return std::nullopt;
    at += 2;
    countryCode = true;
  } else if (end - at >= 2 && at[0] == '1' && (isBlank(at[1]) || isMark(at[1]) || at[1] == '(')) {
    at += 1;
    countryCode = true;
  }

  std::array<char, 11> digits;
  unsigned count = 0;
  unsigned cuts = 0;
  bool groupMayStart = true;
  while (at < end) {
    const char c = *at;
    if (isDigit(c)) {
      if (!groupMayStart)
        return std::nullopt;
      do {
        if (count == digits.size())
          return std::nullopt;
        digits[count++] = *at++;
      } while (at < end && isDigit(*at));
      cuts |= cutAt(count);
      groupMayStart = false;
    } else if (c == '(') {
      // Only the area code, three digits, in parentheses; the exchange may
      // follow the ')' at once.
      if (count != 0 || end - at < 5 || !isDigit(at[1]) || !isDigit(at[2]) || !isDigit(at[3]) ||
          at[4] != ')')
        return std::nullopt;
      digits[0] = at[1];
      digits[1] = at[2];
      digits[2] = at[3];
      count = 3;
      cuts |= cutAt(3);
      at += 5;
      groupMayStart = true;
    } else if (isBlank(c) || isMark(c)) {
      // Blanks with at most one '-' or '.' among them; never before the
      // first digit but after the country code, never at the end.
      if (count == 0 && !countryCode)
        return std::nullopt;
      bool marked = false;
      for (; at < end && (isBlank(*at) || isMark(*at)); ++at) {
        if (isMark(*at)) {
          if (marked)
            return std::nullopt;
          marked = true;
        }
      }
      if (at == end)
        return std::nullopt;
      groupMayStart = true;
    } else {
      return std::nullopt;
    }
  }
  std::size_t first = 0;
  if (count == 11) {
    // Eleven digits run together, the first the country code.
    if (countryCode || digits[0] != '1' || cuts != cutAt(11))
      return std::nullopt;
    first = 1;
    count = 10;
    cuts = cutAt(10);
  }
  // Groups end only after the area code or the exchange, and at the end.
  if ((count != 6 && count != 10) || (cuts & ~(cutAt(3) | cutAt(6) | cutAt(count))) != 0)
    return std::nullopt;
  TelephoneNumber number;
  number.hasLine = count == 10;
  if (number.hasLine)
    std::memcpy(number.digits.data(), digits.data() + first, 10);
  else
    std::memcpy(number.digits.data(), digits.data(), 6);
  return number;
}

}  // namespace zdx
