/*
 * Compares the full text from csvOfNodes with literal strings, so row order, quoting, empty fields
 * and the CR LF ends are checked together. The tables are built in memory with makeNode and
 * tableOf.
 */
#include "zdxlist/csv_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/support/node_fixtures.h"

namespace zdx {
namespace {

using testing::makeNode;
using testing::tableOf;

TEST(CsvWriterTest, OneRowPerExchangeInRisingOrderNodesInRecordOrder) {
  NodeRecord big = makeNode(303, 7, "NODEA", {});
  for (std::int16_t e = 220; e <= 236; ++e)  // more than one group of the list
    setExchange(big.exchangeBits, e);
  std::string expected = "node,dial_type,area_code,exchange,remark\r\n";
  for (int e = 220; e <= 236; ++e)
    expected += "NODEA,7,303," + std::to_string(e) + ",\r\n";
  // The name holds a comma and a quote, so it is enclosed in quotes and its own quote doubled. Its
  // exchanges are given as 999, 200, 555 and must come out rising.
  expected +=
      "\"B,\"\"xy\",-32768,-1,200,\r\n"
      "\"B,\"\"xy\",-32768,-1,555,\r\n"
      "\"B,\"\"xy\",-32768,-1,999,\r\n"
      "EMPTY,10,415,,\r\n"
      "ZZZZZ,11,32767,998,\r\n";
  EXPECT_EQ(
      csvOfNodes(tableOf({big, makeNode(-1, -32768, "B,\"xy", {999, 200, 555}),
                          makeNode(415, 10, "EMPTY", {}), makeNode(32767, 11, "ZZZZZ", {998})})),
      expected);
}

TEST(CsvWriterTest, TheRemarkStandsOnEveryRowOfItsNodeQuotedAsANameIs) {
  // Only the remark with a comma and quotes is enclosed; x stands bare, after the empty exchange.
  EXPECT_EQ(
      csvOfNodes(tableOf({makeNode(303, 7, "NODEA", {220, 221}), makeNode(415, 10, "EMPTY", {})}),
                 {"  north, \"side\"", "x"}),
      "node,dial_type,area_code,exchange,remark\r\n"
      "NODEA,7,303,220,\"  north, \"\"side\"\"\"\r\n"
      "NODEA,7,303,221,\"  north, \"\"side\"\"\"\r\n"
      "EMPTY,10,415,,x\r\n");
}

TEST(CsvWriterTest, AnEmptyTableGivesTheHeaderRowAlone) {
  EXPECT_EQ(csvOfNodes(NodeTable{}), "node,dial_type,area_code,exchange,remark\r\n");
}

}  // namespace
}  // namespace zdx
