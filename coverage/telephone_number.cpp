#include "coverage/telephone_number.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "coverage/number_characters.h"

namespace zdx {

namespace {

bool isDigit(char c) {
  return static_cast<unsigned char>(c - '0') < 10;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// Between groups, with blanks around it.
bool isMark(char c) {
  return c == '-' || c == '.' || c == '/';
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

// Whether the N (3 or 4) bytes at text are all digits, the first of them at least first, at once: a
// byte below its least borrows into its own high bit, one above '9' carries into it, one with it
// set already shows; borrows and carries that reach further start from a byte that shows itself.
template <std::size_t N>
bool allDigits(const char* text, char first = '0') {
  static_assert(N == 3 || N == 4);
  static_assert(std::endian::native == std::endian::little);
  std::uint32_t word = 0x30303030u;  // a fourth byte not given reads as '0'
  std::memcpy(&word, text, N);
  const std::uint32_t least = 0x30303000u | static_cast<unsigned char>(first);
  return (((word - least) | (word + 0x46464646u) | word) & 0x80808080u) == 0;
}

// The number of an area code, an exchange and maybe a line, each of them all
// digits, into reading when it may exist: area code and exchange from 2, no
// area code N11.
[[gnu::always_inline]] inline bool readNumberOf(const char* areaCode, const char* exchange,
                                                const char* line, TelephoneReading& reading) {
  if (!allDigits<3>(areaCode, '2') || !allDigits<3>(exchange, '2') ||
      (line != nullptr && !allDigits<4>(line)) || (areaCode[1] == '1' && areaCode[2] == '1'))
    return false;
  TelephoneNumber& number = reading.number.emplace();
  std::memcpy(number.digits.data(), areaCode, 3);
  std::memcpy(number.digits.data() + 3, exchange, 3);
  if (line != nullptr) {
    std::memcpy(number.digits.data() + 6, line, 4);
    number.hasLine = true;
  }
  return true;
}

// The usual forms, each a length with its separators of one byte at fixed
// places, read without a loop into reading; false for any other, whether or
// not it is a number.
[[gnu::always_inline]] inline bool readUsualForm(const char* t, std::size_t length,
                                                 TelephoneReading& reading) {
  const char* areaCode = t;
  const char* exchange = t + 3;
  const char* line = nullptr;
  switch (length) {
    case 6:  // 415392
      break;
    case 7:  // 415-392
      if (!isSeparator(t[3]))
        return false;
      exchange = t + 4;
      break;
    case 10:  // 4153921234
      line = t + 6;
      break;
    case 12:  // 415-392-1234
      if (!isSeparator(t[3]) || !isSeparator(t[7]))
        return false;
      exchange = t + 4;
      line = t + 8;
      break;
    case 14:
      if (t[0] == '(' && t[4] == ')' && isSeparator(t[5]) && isSeparator(t[9])) {
        areaCode = t + 1;  // (415) 392-1234
      } else if (t[0] == '1' && isSeparator(t[1]) && isSeparator(t[5]) && isSeparator(t[9])) {
        areaCode = t + 2;  // 1-415-392-1234
      } else {
        return false;
      }
      exchange = t + 6;
      line = t + 10;
      break;
    case 15:  // +1 415 392 1234
      if (t[0] != '+' || t[1] != '1' || !isSeparator(t[2]) || !isSeparator(t[6]) ||
          !isSeparator(t[10]))
        return false;
      areaCode = t + 3;
      exchange = t + 7;
      line = t + 11;
      break;
    default:
      return false;
  }
  return readNumberOf(areaCode, exchange, line, reading);
}

// Bytes of a text's ASCII reading; past them it is no number.
constexpr std::size_t kAsciiBytes = 96;

// No byte from 0x80, eight at a time (the last eight overlapping those
// before them).
bool isAscii(std::string_view text) {
  std::uint64_t high = 0;
  if (text.size() < 8) {
    for (const char c : text)
      high |= static_cast<unsigned char>(c);
  } else {
    std::uint64_t word;
    for (std::size_t at = 0; at + 8 <= text.size(); at += 8) {
      std::memcpy(&word, text.data() + at, 8);
      high |= word;
    }
    std::memcpy(&word, text.data() + text.size() - 8, 8);
    high |= word;
  }
  return (high & 0x8080808080808080u) == 0;
}

// How many of the eight bytes at text, from the first, are ASCII but '\0': a
// byte from 0x80 shows its high bit, a '\0' borrows into it; a borrow only
// starts at a '\0', so the first of them is exact.
std::size_t asciiRun(const char* text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  std::uint64_t word;
  std::memcpy(&word, text, 8);
  const std::uint64_t stops = (word | ((word - kOnes) & ~word)) & kHighs;
  return stops == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(stops)) / 8;
}

bool isLetter(char c) {
  return static_cast<unsigned char>((c | 0x20) - 'a') < 26;
}

char lower(char c) {
  return isLetter(c) ? static_cast<char>(c | 0x20) : c;
}

bool startsWithWord(std::string_view text, std::string_view word) {
  if (text.size() < word.size() || lower(text[0]) != word[0])
    return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (lower(text[i]) != word[i])
      return false;
  }
  return true;
}

bool endsWithWord(std::string_view text, std::string_view word) {
  return text.size() >= word.size() && startsWithWord(text.substr(text.size() - word.size()), word);
}

std::string_view trimmedBack(std::string_view text) {
  while (!text.empty() && isBlank(text.back()))
    text.remove_suffix(1);
  return text;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front()))
    text.remove_prefix(1);
  return trimmedBack(text);
}

// The keypad's digit of a letter (ITU E.161).
char keypadDigit(char letter) {
  constexpr std::string_view kKeys = "22233344455566677778889999";
  return kKeys[static_cast<std::size_t>(lower(letter) - 'a')];
}

bool isPossible(const char* areaCode, const char* exchange, NumberRefusal& refusal) {
  if (areaCode[0] < '2')
    refusal = NumberRefusal::kAreaCodeStart;
  else if (areaCode[1] == '1' && areaCode[2] == '1')
    refusal = NumberRefusal::kAreaCodeN11;
  else if (exchange[0] < '2')
    refusal = NumberRefusal::kExchangeStart;
  return refusal == NumberRefusal::kNone;
}

// At most kMaxExtensionDigits bytes, by two copies that may overlap.
void setExtension(TelephoneNumber& number, std::string_view extension) {
  static_assert(kMaxExtensionDigits < 8);
  const std::size_t size = extension.size();
  char* to = number.extension.data();
  const char* from = extension.data();
  if (size >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + size - 4, from + size - 4, 4);
  } else if (size >= 2) {
    std::memcpy(to, from, 2);
    std::memcpy(to + size - 2, from + size - 2, 2);
  } else if (size == 1) {
    to[0] = from[0];
  }
  number.extensionLength = static_cast<std::uint8_t>(size);
}

TelephoneReading refused(NumberRefusal refusal) {
  return {std::nullopt, refusal};
}

// The number proper, its extension read already: the country code, then
// groups of digits and keypad letters. The digits after the country code are
// counted to 11 (the 11th only to see a country code run together with
// them); cuts has bit n set when a group ends after n digits, bit 0 when
// something not a digit comes before them all.
TelephoneReading readDigits(std::string_view text, std::string_view extension) {
  const char* at = text.data();
  const char* end = at + text.size();

  // "+1", "(+1)", "011 1", "00 1", or a lone "1" before a separator or "(".
  bool countryCode = false;
  const auto startsWith = [&](std::string_view prefix) {
    return static_cast<std::size_t>(end - at) >= prefix.size() &&
           std::string_view(at, prefix.size()) == prefix;
  };
  const auto international = [&](std::size_t prefix) {
    return static_cast<std::size_t>(end - at) > prefix &&
           (isBlank(at[prefix]) || isMark(at[prefix]));
  };
  if (startsWith("(+1)")) {
    at += 4;
    countryCode = true;
  } else if (at < end && (*at == '+' || (startsWith("011") && international(3)) ||
                          (startsWith("00") && international(2)))) {
    at += *at == '+' ? 1 : at[1] == '1' ? 3 : 2;
    if (at[-1] != '+') {
      while (at < end && (isBlank(*at) || isMark(*at)))
        ++at;
    }
    if (at == end || !isDigit(*at))
      return refused(NumberRefusal::kGrouping);
    if (*at != '1')
      return refused(NumberRefusal::kOtherCountry);
    at += 1;
    countryCode = true;
  } else if (end - at >= 2 && at[0] == '1' && (isBlank(at[1]) || isMark(at[1]) || at[1] == '(')) {
    at += 1;
    countryCode = true;
  }

  // Space past the 11th digit, so that a digit is stored without a check;
  // the count tells later whether there were too many.
  std::array<char, 16> digits{};
  unsigned count = 0;
  unsigned cuts = 0;
  bool lettered = false;
  bool afterLetter = false;
  for (; at < end; ++at) {
    const char c = *at;
    if (isDigit(c)) {
      digits[count & 15] = c;
      ++count;
      afterLetter = false;
      continue;
    }
    if (isLetter(c)) {
      // On the keypad in the exchange and the line; run on past the line's
      // last digit, passed over as a phone does.
      if (count < 3)
        return refused(NumberRefusal::kLetters);
      const unsigned whole = !countryCode && digits[0] == '1' ? 11 : 10;
      if (count >= whole && !afterLetter)
        return refused(NumberRefusal::kLetters);
      if (count < whole) {
        digits[count & 15] = keypadDigit(c);
        ++count;
      }
      lettered = true;
      afterLetter = true;
      continue;
    }
    afterLetter = false;
    if (count > 11)
      return refused(NumberRefusal::kTooManyDigits);
    cuts |= cutAt(count);
    if (c == '(') {
      // Only the area code, three digits, in parentheses; the exchange may
      // follow the ')' at once.
      if (count != 0 || end - at < 5 || !isDigit(at[1]) || !isDigit(at[2]) || !isDigit(at[3]) ||
          at[4] != ')')
        return refused(NumberRefusal::kGrouping);
      digits[0] = at[1];
      digits[1] = at[2];
      digits[2] = at[3];
      count = 3;
      cuts |= cutAt(3);
      at += 4;
    } else if (isBlank(c) || isMark(c)) {
      // Blanks with at most one mark among them; never before the first
      // digit but after the country code, never at the end.
      if (count == 0 && !countryCode)
        return refused(NumberRefusal::kGrouping);
      bool marked = false;
      for (; at < end && (isBlank(*at) || isMark(*at)); ++at) {
        if (isMark(*at)) {
          if (marked)
            return refused(NumberRefusal::kGrouping);
          marked = true;
        }
      }
      if (at == end)
        return refused(NumberRefusal::kGrouping);
      --at;  // the loop's step goes to what follows
    } else {
      return refused(NumberRefusal::kCharacter);
    }
  }
  if (count > 11)
    return refused(NumberRefusal::kTooManyDigits);
  cuts |= cutAt(count);
  std::size_t first = 0;
  if (count == 11) {
    // Eleven digits run together, the first the country code.
    if (countryCode || digits[0] != '1')
      return refused(NumberRefusal::kTooManyDigits);
    if ((cuts & ~cutAt(0)) != cutAt(11))
      return refused(NumberRefusal::kGrouping);
    first = 1;
    count = 10;
    cuts = cutAt(0) | cutAt(10);
  }
  if (count != 6 && count != 10)
    return refused(NumberRefusal::kTooFewDigits);
  // Groups end only after the area code or the exchange, and at the end; in
  // a lettered number anywhere after the area code.
  unsigned allowed = cutAt(0) | cutAt(3) | cutAt(6) | cutAt(count);
  if (lettered)
    allowed |= (cutAt(count + 1) - 1) & ~(cutAt(3) - 1);
  if ((cuts & ~allowed) != 0)
    return refused(NumberRefusal::kGrouping);
  NumberRefusal refusal = NumberRefusal::kNone;
  if (!isPossible(digits.data() + first, digits.data() + first + 3, refusal))
    return refused(refusal);
  TelephoneNumber number;
  number.hasLine = count == 10;
  std::memcpy(number.digits.data(), digits.data() + first, number.digits.size());
  if (!number.hasLine)
    std::fill(number.digits.begin() + 6, number.digits.end(), '\0');
  setExtension(number, extension);
  return {number, NumberRefusal::kNone};
}

// Trailing punctuation and a word in parentheses ("(cell)") taken off.
std::string_view withoutTrail(std::string_view text) {
  while (!text.empty() && isBlank(text.front()))
    text.remove_prefix(1);
  for (;;) {
    text = trimmedBack(text);
    if (text.empty())
      return text;
    const char last = text.back();
    if (isDigit(last))
      return text;
    if (last == '.' || last == ',' || last == ';' || last == ':' || last == '!') {
      text.remove_suffix(1);
      continue;
    }
    if (last != ')')
      return text;
    const std::size_t open = text.rfind('(');
    if (open == std::string_view::npos || open + 2 >= text.size() ||
        !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(open) + 1, text.end() - 1,
                     isLetter))
      return text;
    text = text.substr(0, open);
  }
}

// A label before the number ("Tel:", "Phone: ", "Fax "), a word and a colon
// or a blank before a digit, '+' or '('.
std::string_view withoutLabel(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (isLetter(text[at]) || (at > 0 && text[at] == '.')))
    ++at;
  if (at == 0)
    return text;
  std::size_t next = at;
  if (next < text.size() && text[next] == ':')
    ++next;
  while (next < text.size() && isBlank(text[next]))
    ++next;
  if (next == at || next == text.size())
    return text;
  const char c = text[next];
  return isDigit(c) || c == '+' || c == '(' ? text.substr(next) : text;
}

// How many digits text ends with, but past kMaxExtensionDigits any number
// above it: the last eight bytes at once when there are as many.
std::size_t trailingDigits(std::string_view text) {
  static_assert(kMaxExtensionDigits < 8);
  if (text.size() < 8) {
    std::size_t digits = 0;
    while (digits < text.size() && isDigit(text[text.size() - 1 - digits]))
      ++digits;
    return digits;
  }
  std::uint64_t word;
  std::memcpy(&word, text.data() + text.size() - 8, 8);
  // Each byte on its own, its low seven bits added to so that none carries
  // into the next: from '0' sets the high bit, from ':' sets it too.
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  const std::uint64_t low = word & ~kHighs;
  const std::uint64_t others =
      (word | ~(low + 0x5050505050505050u) | (low + 0x4646464646464646u)) & kHighs;
  return static_cast<std::size_t>(std::countl_zero(others)) / 8;
}

// The extension at the end of text, with its mark, taken off; empty when
// there is none.
std::string_view takeExtension(std::string_view& text) {
  const std::size_t digits = trailingDigits(text);
  if (digits == 0 || digits > kMaxExtensionDigits)
    return {};
  const std::string_view extension = text.substr(text.size() - digits);
  std::string_view rest = trimmedBack(text.substr(0, text.size() - digits));
  // The marks, told apart by their last character.
  std::string_view mark;
  bool pauses = false;
  switch (rest.empty() ? '\0' : lower(rest.back())) {
    case 'n':
      mark = "extension";
      break;
    case '.':
      mark = "ext.";
      break;
    case 't':
      mark = "ext";
      break;
    case 'x':
      mark = "x";
      break;
    case '#':
      mark = "#";
      break;
    case '=':
      mark = ";ext=";
      break;
    case ',':
      mark = ",";  // pauses: one comma or more
      pauses = true;
      break;
    default:
      return {};
  }
  if (!endsWithWord(rest, mark))
    return {};
  rest.remove_suffix(mark.size());
  while (pauses && !rest.empty() && rest.back() == ',')
    rest.remove_suffix(1);
  if (trimmed(rest).empty())
    return {};
  text = withoutTrail(rest);
  return extension;
}

// Whether the digits of a usual form, once label, punctuation and extension
// are off, are read at fixed places (readUsualForm) rather than byte by byte.
enum class UsualForms { kAtFixedPlaces, kByteByByte };

TelephoneReading readLabelled(std::string_view text, std::string_view extension,
                              UsualForms usualForms) {
  text = withoutTrail(withoutLabel(text));
  if (extension.empty())
    extension = takeExtension(text);
  if (usualForms == UsualForms::kAtFixedPlaces) {
    TelephoneReading reading;
    if (readUsualForm(text.data(), text.size(), reading)) {
      setExtension(*reading.number, extension);
      return reading;
    }
  }
  return readDigits(text, extension);
}

// Two numbers on a line: two readings parted at a blank, ',', ';' or '/'.
bool holdsTwoNumbers(std::string_view text, UsualForms usualForms) {
  if (std::count_if(text.begin(), text.end(), isDigit) < 12)
    return false;
  for (std::size_t at = 1; at + 1 < text.size(); ++at) {
    const char c = text[at];
    if ((isBlank(c) || c == ',' || c == ';' || c == '/') &&
        readLabelled(text.substr(0, at), {}, usualForms).number &&
        readLabelled(text.substr(at + 1), {}, usualForms).number)
      return true;
  }
  return false;
}

}  // namespace

std::string_view refusalReason(NumberRefusal refusal) {
  switch (refusal) {
    case NumberRefusal::kNone:
      break;
    case NumberRefusal::kTooFewDigits:
      return "too few digits (an area code and an exchange are 6, with the line 10)";
    case NumberRefusal::kTooManyDigits:
      return "too many digits (an area code and an exchange are 6, with the line 10)";
    case NumberRefusal::kLetters:
      return "letters where digits must be (keypad letters only in the exchange and the line)";
    case NumberRefusal::kTwoNumbers:
      return "two numbers on one line";
    case NumberRefusal::kOtherCountry:
      return "another country's code (only +1, North America, is answered)";
    case NumberRefusal::kAreaCodeStart:
      return "no area code begins with 0 or 1";
    case NumberRefusal::kAreaCodeN11:
      return "an area code of the form N11 is a service code";
    case NumberRefusal::kExchangeStart:
      return "no exchange begins with 0 or 1";
    case NumberRefusal::kCharacter:
      return "a character that is no part of a telephone number";
    case NumberRefusal::kGrouping:
      return "digits grouped otherwise than in 415-392-1234";
  }
  return {};
}

namespace {

// The reading of any form: the text as ASCII (blanks run together where it
// is not ASCII already), its wrapping, tel: link or vCard name taken off,
// then label, punctuation and extension, then the digits. Out of line, so
// that the fast path before it stays small.
[[gnu::noinline]] TelephoneReading readAnyForm(std::string_view text, UsualForms usualForms) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  std::array<char, kAsciiBytes> bytes;
  std::string_view number;
  std::size_t size = 0;
  if (text.size() <= bytes.size() && isAscii(text)) {
    // As it stands: the steps below take a tab and a run of blanks as a
    // blank, and '\0' as the other character it is.
    number = trimmed(text);
  } else if (text.size() <= bytes.size()) {
    // Each byte makes at most one character; blanks as they come, as above.
    // Runs of ASCII but '\0' are copied eight bytes at a time: size stays at
    // most at, so that the eight fit.
    for (std::size_t at = 0; at < text.size();) {
      if (text.size() - at >= 8) {
        const std::size_t run = asciiRun(text.data() + at);
        std::memcpy(bytes.data() + size, text.data() + at, 8);
        size += run;
        at += run;
        if (run == 8)
          continue;
      }
      const char byte = text[at];
      if (static_cast<unsigned char>(byte) < 0x80) {
        bytes[size++] = byte == '\0' ? kOtherCharacter : byte;
        ++at;
        continue;
      }
      const NumberCharacter c = numberCharacterAt(text, at);
      at += c.length;
      if (c.ascii != '\0')
        bytes[size++] = c.ascii;
    }
    number = trimmed({bytes.data(), size});
  } else {
    // A long text: blanks run together, so that the padding of a number
    // fits.
    for (std::size_t at = 0; at < text.size();) {
      char ascii = text[at];
      if (static_cast<unsigned char>(ascii) < 0x80) {
        ++at;
        if (ascii == '\0')
          ascii = kOtherCharacter;  // '\0' below stands for an invisible mark
      } else {
        const NumberCharacter c = numberCharacterAt(text, at);
        at += c.length;
        ascii = c.ascii;
      }
      if (ascii == '\t')
        ascii = ' ';
      if (ascii == '\0' || (ascii == ' ' && (size == 0 || bytes[size - 1] == ' ')))
        continue;
      if (size == bytes.size()) {
        const bool manyDigits = std::count_if(bytes.begin(), bytes.end(), isDigit) > 11;
        return refused(manyDigits ? NumberRefusal::kTooManyDigits : NumberRefusal::kCharacter);
      }
      bytes[size++] = ascii;
    }
    number = trimmed({bytes.data(), size});
  }

  // A spreadsheet's wrapping: "...", ="..." or a leading apostrophe.
  if (number.size() >= 3 && number.starts_with("=\"") && number.ends_with('"'))
    number = trimmed(number.substr(2, number.size() - 3));
  else if (number.size() >= 2 && number.starts_with('"') && number.ends_with('"'))
    number = trimmed(number.substr(1, number.size() - 2));
  else if (number.starts_with('\''))
    number = trimmed(number.substr(1));

  // A vCard's TEL;PARAMETERS: before the value; a tel: link, whose
  // parameters but ext= are passed over.
  if (startsWithWord(number, "tel;") && number.find(':') != std::string_view::npos)
    number = trimmed(number.substr(number.find(':') + 1));
  std::string_view extension;
  if (startsWithWord(number, "tel:")) {
    number = number.substr(4);
    const std::size_t parameters = std::min(number.find(';'), number.size());
    for (std::string_view rest = number.substr(parameters); !rest.empty();) {
      rest.remove_prefix(1);
      const std::string_view parameter = rest.substr(0, rest.find(';'));
      rest.remove_prefix(parameter.size());
      if (startsWithWord(parameter, "ext=")) {
        extension = parameter.substr(4);
        if (extension.empty() || extension.size() > kMaxExtensionDigits ||
            !std::all_of(extension.begin(), extension.end(), isDigit))
          return refused(NumberRefusal::kCharacter);
      }
    }
    number = trimmed(number.substr(0, parameters));
  }

  TelephoneReading reading = readLabelled(number, extension, usualForms);
  if (!reading.number && holdsTwoNumbers(number, usualForms))
    return refused(NumberRefusal::kTwoNumbers);
  return reading;
}

}  // namespace

// One return of one object, built in place.
TelephoneReading readTelephoneNumber(std::string_view text) {
  TelephoneReading reading;
  if (text.empty() || isBlank(text.front()) || isBlank(text.back()) ||
      !readUsualForm(text.data(), text.size(), reading))
    reading = readAnyForm(text, UsualForms::kAtFixedPlaces);
  return reading;
}

TelephoneReading readTelephoneNumberByteByByte(std::string_view text) {
  return readAnyForm(text, UsualForms::kByteByByte);
}

}  // namespace zdx
