// A North American telephone number as people write, paste and export it,
// read from its bytes (UTF-8): an area code and an exchange, optionally the
// last four digits, optionally after the country code and optionally with an
// extension. The usual forms
//
//   415-392   415 392   (415) 392-1234   415.392.1234   415/392-1234
//   4153921234   1-415-392-1234   +1 415 392 1234   +14153921234
//
// and around them:
//   - the characters coverage/number_characters.h reads as ASCII: other
//     scripts' digits, Unicode dashes and spaces, invisible marks;
//   - the country code as +1, (+1), 1, or after the international prefixes
//     011 and 00 ("011 1 415 392 1234");
//   - keypad letters (ABC 2 ... WXYZ 9) in the exchange and the line, letters
//     run on past the line's last digit passed over (1-800-FLOWERS);
//   - an extension of 1 to 7 digits after "x", "ext", "ext.", "extension",
//     "#", ";ext=" or commas (pauses): kept, not dialled;
//   - a tel: link (RFC 3966, its parameters but ext passed over) or a vCard
//     value (TEL;TYPE=CELL:...);
//   - a spreadsheet's wrapping: "...", ="...", a leading apostrophe; a label
//     before it (Tel: , Phone: , Fax ), trailing punctuation and a word in
//     parentheses after it ("(cell)"); a CR or LF at the end.
//
// Groups of digits are parted by blanks with at most one '-', '.' or '/'
// among them; a group ends only after the area code or the exchange, so that
// no digit is taken for another part than its own (in a lettered number
// anywhere after the area code). A number that cannot exist in North America
// is refused: an area code or an exchange beginning with 0 or 1, an area
// code N11.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zdx {

inline constexpr std::size_t kMaxExtensionDigits = 7;

struct TelephoneNumber {
  // The area code's, the exchange's and the line's digits ('0' to '9'); the
  // line's four are there only when hasLine.
  std::array<char, 10> digits{};
  bool hasLine = false;
  std::uint8_t extensionLength = 0;
  std::array<char, kMaxExtensionDigits> extension{};

  std::int16_t areaCode() const { return valueOf(0); }
  std::int16_t exchange() const { return valueOf(3); }
  std::string_view areaCodeDigits() const { return {digits.data(), 3}; }
  std::string_view exchangeDigits() const { return {digits.data() + 3, 3}; }
  std::string_view lineDigits() const { return {digits.data() + 6, hasLine ? 4u : 0u}; }
  std::string_view extensionDigits() const { return {extension.data(), extensionLength}; }

  friend bool operator==(const TelephoneNumber&, const TelephoneNumber&) = default;

 private:
  std::int16_t valueOf(std::size_t at) const {
    return static_cast<std::int16_t>((digits[at] - '0') * 100 + (digits[at + 1] - '0') * 10 +
                                     (digits[at + 2] - '0'));
  }
};

// Why a text is no telephone number; kAll lists every reason.
enum class NumberRefusal : std::uint8_t {
  kNone,
  kTooFewDigits,
  kTooManyDigits,
  kLetters,
  kTwoNumbers,
  kOtherCountry,
  kAreaCodeStart,
  kAreaCodeN11,
  kExchangeStart,
  kCharacter,
  kGrouping,
};

struct TelephoneReading {
  std::optional<TelephoneNumber> number;
  NumberRefusal refusal = NumberRefusal::kNone;  // kNone exactly when number

  friend bool operator==(const TelephoneReading&, const TelephoneReading&) = default;
};

// The reason in words, as zdxseek's manual page and the coverage map's
// script say it.
std::string_view refusalReason(NumberRefusal refusal);
inline constexpr std::array kAllRefusals = {
    NumberRefusal::kTooFewDigits, NumberRefusal::kTooManyDigits, NumberRefusal::kLetters,
    NumberRefusal::kTwoNumbers,   NumberRefusal::kOtherCountry,  NumberRefusal::kAreaCodeStart,
    NumberRefusal::kAreaCodeN11,  NumberRefusal::kExchangeStart, NumberRefusal::kCharacter,
    NumberRefusal::kGrouping,
};

// The number text stands for, or why it is none. The usual ASCII forms are
// read at fixed places (the fast path), also once a label, punctuation or an
// extension is taken off or the text is made ASCII.
TelephoneReading readTelephoneNumber(std::string_view text);

// The same reading without the fixed places, every form byte by byte, for
// the test and the fuzz target that hold both alike.
TelephoneReading readTelephoneNumberByteByByte(std::string_view text);

}  // namespace zdx
