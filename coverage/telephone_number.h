// A telephone number as people write it, read from its bytes: an area code
// and an exchange, optionally the last four digits, optionally after the
// country code 1. Groups of digits are parted by blanks, a '-' or a '.';
// the area code may stand in parentheses:
//
//   415-392   415 392   (415) 392-1234   415.392.1234   4153921234
//   1-415-392-1234   +1 415 392 1234   +14153921234
//
// Blanks around the whole are passed over. The digits after the country
// code are 6 or 10, and a group ends only after the area code or the
// exchange, so that no digit is taken for another part than its own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zdx {

struct TelephoneNumber {
  // The area code's, the exchange's and the line's digits as written ('0'
  // to '9'); the line's four are there only when hasLine.
  std::array<char, 10> digits{};
  bool hasLine = false;

  std::int16_t areaCode() const { return valueOf(0); }
  std::int16_t exchange() const { return valueOf(3); }
  std::string_view areaCodeDigits() const { return {digits.data(), 3}; }
  std::string_view exchangeDigits() const { return {digits.data() + 3, 3}; }
  std::string_view lineDigits() const { return {digits.data() + 6, hasLine ? 4u : 0u}; }

  friend bool operator==(const TelephoneNumber&, const TelephoneNumber&) = default;

 private:
  std::int16_t valueOf(std::size_t at) const {
    return static_cast<std::int16_t>((digits[at] - '0') * 100 + (digits[at + 1] - '0') * 10 +
                                     (digits[at + 2] - '0'));
  }
};

// The number text stands for, or nullopt when it is none of the forms above.
std::optional<TelephoneNumber> readTelephoneNumber(std::string_view text);

// The same reading without the fast path for the usual forms, for the test
// and the fuzz target that hold both alike.
std::optional<TelephoneNumber> readTelephoneNumberByteByByte(std::string_view text);

}  // namespace zdx
