/*
 * Checks the list writer in two ways. Small hand-made tables are held against the exact text
 * expected, which fixes the layout, the grouping and the refusal of names. Random tables are then
 * written, read back by the list reader and compared as encoded coverage files, so writer and
 * reader must agree on the format.
 */
#include "list/list_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "coverage/coverage_file.h"
#include "list/exchange_list.h"
#include "system/memory_source.h"
#include "tests/support/node_fixtures.h"
#include "tests/support/random_table.h"
#include "tests/support/reading_transcript.h"

namespace zdx {
namespace {

using testing::tableOf;

using testing::makeNode;

// Copies exactly kNodeNameLength bytes with no terminator, so text must hold at least that many.
std::array<char, kNodeNameLength> nameOf(std::string_view text) {
  std::array<char, kNodeNameLength> name{};
  std::memcpy(name.data(), text.data(), kNodeNameLength);
  return name;
}

// The 17 exchanges split into 15, up to 234, and a second group of 2. NODEB's exchanges are given
// out of order and come back ascending, since the bitmap keeps no order.
TEST(ListWriterTest, NodesInRecordOrderWithFullGroupsBeforeTheLast) {
  NodeRecord big = makeNode(303, 7, "NODEA", {});
  for (std::int16_t e = 220; e <= 236; ++e)
    setExchange(big.exchangeBits, e);
  const ExchangeList list =
      listExchanges(tableOf({big, makeNode(415, 10, "NODEB", {999, 200, 555})}));
  EXPECT_TRUE(list.unlistable.empty());
  EXPECT_EQ(list.text,
            "*NODEA\r\n"
            "7 17\r\n"
            "303 220 221 222 223 224 225 226 227 228 229 230 231 232 233 234\r\n"
            "303 235 236\r\n"
            "*NODEB\r\n"
            "10 3\r\n"
            "415 200 555 999\r\n");
}

// With 15 exchanges the next group would start at 15, the end of the vector, so no empty group
// follows.
TEST(ListWriterTest, ExactlyFifteenExchangesMakeOneGroup) {
  NodeRecord r = makeNode(212, 11, "FULL1", {});
  for (std::int16_t e = 985; e <= 999; ++e)
    setExchange(r.exchangeBits, e);
  EXPECT_EQ(
      listExchanges(tableOf({r})).text,
      "*FULL1\r\n11 15\r\n212 985 986 987 988 989 990 991 992 993 994 995 996 997 998 999\r\n");
}

TEST(ListWriterTest, EmptyBitmapGetsCountZeroAndFifteenFieldsThatSetNoBit) {
  EXPECT_EQ(listExchanges(tableOf({makeNode(-1, -32768, "EMPTY", {})})).text,
            "*EMPTY\r\n-32768 0\r\n-1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n");
}

TEST(ListWriterTest, FullBitmapGetsCount800InGroupsOfFifteen) {
  NodeRecord r = makeNode(32767, 0, "ALL  ", {});
  r.exchangeBits.words.fill(0xFFFF);
  const std::string text = listExchanges(tableOf({r})).text;
  EXPECT_EQ(text.substr(0, 15), "*ALL  \r\n0 800\r\n");
  std::size_t groups = 0;
  // The line end in the pattern makes the area code count only at the start of a line. The first
  // group is found too, as the count line before it ends in CR LF.
  for (std::size_t at = text.find("\r\n32767 "); at != std::string::npos;
       at = text.find("\r\n32767 ", at + 1))
    ++groups;
  EXPECT_EQ(groups, 54u);  // 53 of 15 and one of 5
  EXPECT_NE(text.find("\r\n32767 995 996 997 998 999\r\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("999\r\n"));
}

TEST(ListWriterTest, EmptyTableGivesNoText) {
  const ExchangeList list = listExchanges(NodeTable{});
  EXPECT_TRUE(list.text.empty());
  EXPECT_TRUE(list.unlistable.empty());
}

TEST(ListWriterTest, WhichNamesFitAHeaderLine) {
  struct Case {
    std::string_view name;
    bool fits;
  };
  // The five NULs need an explicit length, or the view would end at the first. The literal after
  // \x1A is split because C and D are hex digits and would join the escape.
  const Case cases[] = {
      {"NODEA", true},
      {" a,b ", true},
      {"*\t\x7F\xFF\x01", true},
      {std::string_view("\0\0\0\0\0", 5), true},
      // A CR or an LF anywhere would end the line.
      {"A\nBCD", false},
      {"ABCD\n", false},
      {"\rABCD", false},
      {"AB\rCD", false},
      {"ABCD\r", false},
      {"AB\x1A"
       "CD",
       false},
      {"\x1A\n\n\n\n", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(nameFitsHeaderLine(nameOf(c.name)), c.fits) << ::testing::PrintToString(c.name);
}

// Records 0 and 2 have names that fit, yet they get no text either: one bad name holds back the
// whole list.
TEST(ListWriterTest, UnlistableNamesAreReportedByIndexAndNoTextIsGiven) {
  const ExchangeList list =
      listExchanges(tableOf({makeNode(303, 7, "GOOD1", {200}), makeNode(303, 7, "BA\rD1", {200}),
                             makeNode(303, 7, "GOOD2", {200}),
                             makeNode(303, 7,
                                      "\x1A"
                                      "BAD2",
                                      {})}));
  EXPECT_EQ(list.unlistable, (std::vector<int>{1, 3}));
  EXPECT_TRUE(list.text.empty());
}

// The list reader of zdxmake, in process: the data file it would write.
std::string compiled(const std::string& list) {
  MemorySource source(list);
  NodeTable table;
  testing::ReadingTranscript transcript;
  readExchangeList(source, table, transcript, kListFileName);
  EXPECT_EQ(transcript.lines.find(testing::kEndedInNodeLine), std::string::npos)
      << transcript.lines;
  return encodeCoverageFile(table);
}

TEST(ListWriterTest, RandomTablesReadBackAsTheyWere) {
  // The fixed seed gives each run the same generator sequence, so a failing round can be met
  // again.
  std::mt19937 rng(19870301);
  for (int round = 0; round < 3000; ++round) {
    const NodeTable table = testing::randomTable(rng);
    const ExchangeList list = listExchanges(table);
    // Checked first because a refused table has empty text, and the comparison below would then
    // fail without showing why.
    ASSERT_TRUE(list.unlistable.empty());
    ASSERT_EQ(compiled(list.text), encodeCoverageFile(table)) << "round " << round;
  }
}

}  // namespace
}  // namespace zdx
