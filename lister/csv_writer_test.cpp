/*
 * Checks the CSV text byte for byte, first the quoting of single names through csvField, then
 * whole tables through csvOfNodes. Expected rows are spelled out by hand or built in a loop, not
 * taken from the writer's own helpers. Tables come from the shared node fixtures.
 */
#include "lister/csv_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "tests/support/node_fixtures.h"

namespace zdx {
namespace {

using testing::makeNode;
using testing::tableOf;

// Copies exactly kNodeNameLength bytes whatever the length of text, so text must hold at least
// that many.
std::array<char, kNodeNameLength> nameOf(std::string_view text) {
  std::array<char, kNodeNameLength> name{};
  std::memcpy(name.data(), text.data(), kNodeNameLength);
  return name;
}

TEST(CsvWriterTest, NamesAreQuotedWhereAReaderWouldOtherwiseMisreadThem) {
  struct Case {
    std::string_view name;
    std::string_view field;
  };
  // Five double quotes become twelve: each is doubled, and two enclose the field. The \x1A
  // literals are split because C and D would otherwise be read as more hex digits. The NUL case
  // gives its length, as a view made from a bare literal ends at the first NUL.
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

TEST(CsvWriterTest, OneRowPerExchangeInRisingOrderNodesInRecordOrder) {
  // makeNode takes the area code before the dial type, the reverse of the columns: 303, 7 is
  // written as 7,303.
  NodeRecord big = makeNode(303, 7, "NODEA", {});
  for (std::int16_t e = 220; e <= 236; ++e)  // more than one group of the list
    setExchange(big.exchangeBits, e);
  std::string expected = "node,dial_type,area_code,exchange\r\n";
  for (int e = 220; e <= 236; ++e)
    expected += "NODEA,7,303," + std::to_string(e) + "\r\n";
  // The exchanges of the second node are given as 999, 200, 555 but expected sorted. Its numbers
  // and those of the last node cover -32768 and 32767, the ends of the 16-bit range.
  expected +=
      "\"B,\"\"xy\",-32768,-1,200\r\n"
      "\"B,\"\"xy\",-32768,-1,555\r\n"
      "\"B,\"\"xy\",-32768,-1,999\r\n"
      "EMPTY,10,415,\r\n"
      "ZZZZZ,11,32767,998\r\n";
  EXPECT_EQ(
      csvOfNodes(tableOf({big, makeNode(-1, -32768, "B,\"xy", {999, 200, 555}),
                          makeNode(415, 10, "EMPTY", {}), makeNode(32767, 11, "ZZZZZ", {998})})),
      expected);
}

TEST(CsvWriterTest, AnEmptyTableGivesTheHeaderRowAlone) {
  EXPECT_EQ(csvOfNodes(NodeTable{}), "node,dial_type,area_code,exchange\r\n");
}

}  // namespace
}  // namespace zdx
