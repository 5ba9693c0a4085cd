#include "coverage/dialling_form.h"

#include <gtest/gtest.h>

namespace zdx {
namespace {

TEST(DiallingFormTest, WordsAndDigitsOfEachDialType) {
  const struct {
    DialType dialType;
    std::string_view areaCode;
    std::string_view form;
    std::string_view prefix;
  } cases[] = {
      {7, "415", "number", ""},
      {10, "415", "415 + number", "415"},
      {11, "415", "1 + 415 + number", "1415"},
      // The area code is written as given, whatever it is.
      {10, "-32768", "-32768 + number", "-32768"},
      {11, "0", "1 + 0 + number", "10"},
      // No form for any other dial type.
      {0, "415", "", ""},
      {-1, "415", "", ""},
      {12, "415", "", ""},
      {32767, "415", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(diallingForm(c.dialType, c.areaCode), c.form) << c.dialType;
    EXPECT_EQ(diallingPrefix(c.dialType, c.areaCode), c.prefix) << c.dialType;
    EXPECT_EQ(hasDiallingForm(c.dialType), !c.form.empty()) << c.dialType;
  }
}

}  // namespace
}  // namespace zdx
