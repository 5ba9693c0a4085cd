#include "coverage/telephone_number.h"

#include <gtest/gtest.h>

#include <string>

namespace zdx {
namespace {

std::string digitsOf(std::string_view text) {
  const std::optional<TelephoneNumber> number = readTelephoneNumber(text);
  EXPECT_EQ(readTelephoneNumberByteByByte(text), number) << "'" << text << "'";
  if (!number)
    return "none";
  return std::string(number->areaCodeDigits()) + "|" + std::string(number->exchangeDigits()) + "|" +
         std::string(number->lineDigits());
}

TEST(TelephoneNumberTest, ReadsTheFormsPeopleWrite) {
  const struct {
    std::string_view text;
    std::string_view digits;
  } cases[] = {
      {"415-392", "415|392|"},
      {"415 392", "415|392|"},
      {"415392", "415|392|"},
      {"(415) 392-1234", "415|392|1234"},
      {"(415)392-1234", "415|392|1234"},
      {"415.392.1234", "415|392|1234"},
      {"4153921234", "415|392|1234"},
      {"415 3921234", "415|392|1234"},
      {"415392-1234", "415|392|1234"},
      {"1-415-392-1234", "415|392|1234"},
      {"1 415 392", "415|392|"},
      {"1 (415) 392-1234", "415|392|1234"},
      {"+1 415 392 1234", "415|392|1234"},
      {"+1 (415) 392-1234", "415|392|1234"},
      {"+1-415-392", "415|392|"},
      {"+14153921234", "415|392|1234"},
      {"14153921234", "415|392|1234"},
      {"  415 - 392\t", "415|392|"},
      {"012-000-0000", "012|000|0000"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(digitsOf(c.text), c.digits) << c.text;
}

TEST(TelephoneNumberTest, RefusesWhatIsNoNumber) {
  for (std::string_view text : {
           "",
           " ",
           "415",
           "41539",
           "4153921",
           "415-392-123",
           "415-392-12345",
           "41-5392",
           "4153-92",
           "415-39-21234",
           "415--392",
           "415-.392",
           "-415-392",
           "415-392-",
           "415/392",
           "(415 392",
           "415) 392",
           "(41) 5392",
           "415 (392)",
           "1415392",
           "+2 415 392",
           "+ 1 415 392",
           "+1+415 392",
           "2-415-392",
           "1-1-415-392",
           "24153921234",
           "141539212345",
           "+1 14153921234",
           "415-392 x12",
           "415\n392",
           "(415)(392)",
           "415-392-1234-5678",
       }) {
    EXPECT_EQ(digitsOf(text), "none") << "'" << text << "'";
  }
}

// The usual forms, read at fixed places, against the reading byte by byte:
// each form with every byte value at every place in turn.
TEST(TelephoneNumberTest, UsualFormsReadAsByteByByte) {
  for (const std::string_view form : {
           "415392",
           "415-392",
           "4153921234",
           "415-392-1234",
           "(415) 392-1234",
           "1-415-392-1234",
           "+1 415 392 1234",
       }) {
    std::string text(form);
    for (std::size_t at = 0; at < text.size(); ++at) {
      for (int byte = 0; byte <= 255; ++byte) {
        text[at] = static_cast<char>(byte);
        ASSERT_EQ(readTelephoneNumber(text), readTelephoneNumberByteByByte(text))
            << ::testing::PrintToString(text);
      }
      text[at] = form[at];
    }
  }
}

TEST(TelephoneNumberTest, ValuesOfAreaCodeAndExchange) {
  const std::optional<TelephoneNumber> number = readTelephoneNumber("(919) 052-0000");
  ASSERT_TRUE(number);
  EXPECT_EQ(number->areaCode(), 919);
  EXPECT_EQ(number->exchange(), 52);
  EXPECT_TRUE(number->hasLine);
}

}  // namespace
}  // namespace zdx
