#include "coverage/csv_field.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

namespace zdx {
namespace {

std::array<char, kNodeNameLength> nameOf(std::string_view text) {
  std::array<char, kNodeNameLength> name{};
  std::memcpy(name.data(), text.data(), kNodeNameLength);
  return name;
}

TEST(CsvFieldTest, NamesAreQuotedWhereAReaderWouldOtherwiseMisreadThem) {
  struct Case {
    std::string_view name;
    std::string_view field;
  };
  const Case cases[] = {
      {"NODEA", "NODEA"},
      {"A B C", "A B C"},  // blanks inside need nothing
      {"A,BCD", "\"A,BCD\""},
      {"AB\"CD", "\"AB\"\"CD\""},
      {"\"\"\"\"\"", "\"\"\"\"\"\"\"\"\"\"\"\""},
      {"AB\rCD", "\"AB\rCD\""},
      {"ABCD\n", "\"ABCD\n\""},
      {"\r\nA,\"", "\"\r\nA,\"\"\""},
      // A blank or a tab at either end, which trimming readers lose.
      {" ABCD", "\" ABCD\""},
      {"ABCD ", "\"ABCD \""},
      {"     ", "\"     \""},
      {"\tABCD", "\"\tABCD\""},
      {"ABCD\t", "\"ABCD\t\""},
      // Bytes that CSV needs no quotes for stay as they are, untranslated.
      {"AB\x1A"
       "CD",
       "AB\x1A"
       "CD"},
      {"\xC9T\xC9\xFF\x80", "\xC9T\xC9\xFF\x80"},
      {"CAF\xC3\x89", "CAF\xC3\x89"},
      {"'*;|=", "'*;|="},
      {std::string_view("\0\0\0\0\0", 5), std::string_view("\0\0\0\0\0", 5)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(csvField(nameOf(c.name)), c.field) << ::testing::PrintToString(c.name);
}

}  // namespace
}  // namespace zdx
