#include "coverage/telephone_number.h"

#include <gtest/gtest.h>

#include <string>

namespace zdx {
namespace {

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
  const std::optional<TelephoneNumber> number = readTelephoneNumber("(919) 252-0000").number;
  ASSERT_TRUE(number);
  EXPECT_EQ(number->areaCode(), 919);
  EXPECT_EQ(number->exchange(), 252);
  EXPECT_TRUE(number->hasLine);
}

}  // namespace
}  // namespace zdx
