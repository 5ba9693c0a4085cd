#include "coverage/telephone_number.h"

#include <cstddef>
#include <cstdint>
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

// ' ', '\t', '-' or '.', without a branch.
bool isSeparator(char c) {
  constexpr std::uint64_t kSeparators = (std::uint64_t{1} << ' ') | (std::uint64_t{1} << '\t') |
                                        (std::uint64_t{1} << '-') | (std::uint64_t{1} << '.');
  const auto code = static_cast<unsigned char>(c);
  return code < 64 && ((kSeparators >> code) & 1) != 0;
}

// Whether the N (3 or 4) bytes at text are all digits, at once: a byte below '0' borrows into its
// own high bit, one above '9' carries into it, one with it set already shows; borrows and carries
// that reach further start from a byte that shows itself.
template <std::size_t N>
bool allDigits(const char* text) {
  static_assert(N == 3 || N == 4);
  std::uint32_t word = 0x30303030u;  // a fourth byte not given reads as '0'
  std::memcpy(&word, text, N);
  return (((word - 0x30303030u) | (word + 0x46464646u) | word) & 0x80808080u) == 0;
}

// The number of an area code, an exchange and maybe a line, each of them
// all digits.
std::optional<TelephoneNumber> numberOf(const char* areaCode, const char* exchange,
                                        const char* line) {
  if (!allDigits<3>(areaCode) || !allDigits<3>(exchange) ||
      (line != nullptr && !allDigits<4>(line)))
    return std::nullopt;
  TelephoneNumber number;
  std::memcpy(number.digits.data(), areaCode, 3);
  std::memcpy(number.digits.data() + 3, exchange, 3);
  if (line != nullptr) {
    std::memcpy(number.digits.data() + 6, line, 4);
    number.hasLine = true;
  }
  return number;
}

// The usual forms, each a length with its separators of one byte at fixed
// places, read without a loop; nullopt for any other, whether or not it is a
// number.
std::optional<TelephoneNumber> readUsualForm(const char* t, std::size_t length) {
  const char* areaCode = t;
  const char* exchange = t + 3;
  const char* line = nullptr;
  switch (length) {
    case 6:  // 415392
      break;
    case 7:  // 415-392
      if (!isSeparator(t[3]))
        return std::nullopt;
      exchange = t + 4;
      break;
    case 10:  // 4153921234
      line = t + 6;
      break;
    case 12:  // 415-392-1234
      if (!isSeparator(t[3]) || !isSeparator(t[7]))
        return std::nullopt;
      exchange = t + 4;
      line = t + 8;
      break;
    case 14:
      if (t[0] == '(' && t[4] == ')' && isSeparator(t[5]) && isSeparator(t[9])) {
        areaCode = t + 1;  // (415) 392-1234
      } else if (t[0] == '1' && isSeparator(t[1]) && isSeparator(t[5]) && isSeparator(t[9])) {
        areaCode = t + 2;  // 1-415-392-1234
      } else {
        return std::nullopt;
      }
      exchange = t + 6;
      line = t + 10;
      break;
    case 15:  // +1 415 392 1234
      if (t[0] != '+' || t[1] != '1' || !isSeparator(t[2]) || !isSeparator(t[6]) ||
          !isSeparator(t[10]))
        return std::nullopt;
      areaCode = t + 3;
      exchange = t + 7;
      line = t + 11;
      break;
    default:
      return std::nullopt;
  }
  return numberOf(areaCode, exchange, line);
}

}  // namespace

std::optional<TelephoneNumber> readTelephoneNumber(std::string_view text) {
  if (text.empty() || isBlank(text.front()) || isBlank(text.back()))
    return readTelephoneNumberByteByByte(text);
  if (std::optional<TelephoneNumber> number = readUsualForm(text.data(), text.size()))
    return number;
  return readTelephoneNumberByteByByte(text);
}

// The reading of any form, one byte after another: the digits after the country code (at most 11,
// the 11th only to see a country code run together with them) and the
// places where their groups end (cuts: bit n set when a group ends after n
// digits, bit 0 when something not a digit comes before them all).
std::optional<TelephoneNumber> readTelephoneNumberByteByByte(std::string_view text) {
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

  // Space past the 11th digit, so that a digit is stored without a check;
  // the count tells later whether there were too many.
  std::array<char, 16> digits;
  unsigned count = 0;
  unsigned cuts = 0;
  for (; at < end; ++at) {
    const char c = *at;
    if (isDigit(c)) {
      digits[count & 15] = c;
      ++count;
      continue;
    }
    if (count > 11)
      return std::nullopt;
    cuts |= cutAt(count);
    if (c == '(') {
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
      at += 4;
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
      --at;  // the loop's step goes to what follows
    } else {
      return std::nullopt;
    }
  }
  if (count > 11)
    return std::nullopt;
  cuts |= cutAt(count);
  std::size_t first = 0;
  if (count == 11) {
    // Eleven digits run together, the first the country code.
    if (countryCode || digits[0] != '1' || (cuts & ~cutAt(0)) != cutAt(11))
      return std::nullopt;
    first = 1;
    count = 10;
    cuts = cutAt(0) | cutAt(10);
  }
  // Groups end only after the area code or the exchange, and at the end.
  if ((count != 6 && count != 10) || (cuts & ~(cutAt(0) | cutAt(3) | cutAt(6) | cutAt(count))) != 0)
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
