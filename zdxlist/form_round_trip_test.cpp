// Every form back into the table it was written from, over random tables
// (every field at its edges, nodes without exchanges, odd dial types, area
// codes outside 201 to 919, names of any bytes a list can carry): CSV and
// JSON read back give the same table, and its list, read as zdxmake reads
// it, the same data file byte for byte; list to list keeps the remarks. And
// the rows and nodes that make no table, each with its line and reason.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "coverage/coverage_file.h"
#include "list/list_writer.h"
#include "system/failure.h"
#include "tables/table_file.h"
#include "tests/support/node_fixtures.h"
#include "tests/support/random_table.h"
#include "zdxlist/csv_reader.h"
#include "zdxlist/csv_writer.h"
#include "zdxlist/json_reader.h"
#include "zdxlist/json_writer.h"

namespace zdx {
namespace {

using testing::makeNode;
using testing::tableOf;

// Remarks as lists hold them: none, blanks, commas and quotes, 8-bit bytes.
NodeRemarks randomRemarks(const NodeTable& table, std::mt19937& rng) {
  const std::string pool[] = {
      "", "  San Francisco", " a, \"b\" ", "\t", "  Z\xC3\xBCrich", "*XXXXX", ",,"};
  NodeRemarks remarks;
  for (int i = 0; i < table.count; ++i)
    remarks.push_back(
        pool[std::uniform_int_distribution<std::size_t>(0, std::size(pool) - 1)(rng)]);
  return remarks;
}

std::string dataFileOfList(const std::string& list) {
  return encodeCoverageFile(tableOfList(list, "EXCH.LST").table);
}

TEST(FormRoundTripTest, CsvAndJsonReadBackToTheSameTableAndDataFile) {
  std::mt19937 rng(20270103);
  for (int round = 0; round < 400; ++round) {
    const NodeTable table = testing::randomTable(rng);
    const NodeRemarks remarks = randomRemarks(table, rng);
    const std::string data = encodeCoverageFile(table);
    for (const bool json : {false, true}) {
      SCOPED_TRACE(std::string(json ? "JSON" : "CSV") + " round " + std::to_string(round));
      const RemarkedTable read = json ? tableOfJson(jsonOfNodes(table, remarks), "t.json")
                                      : tableOfCsv(csvOfNodes(table, remarks), "t.csv");
      ASSERT_EQ(encodeCoverageFile(read.table), data);
      // JSON gives a remark back as the UTF-8 of its characters; these are UTF-8.
      ASSERT_EQ(read.remarks, remarks);
      const ExchangeList list = listExchanges(read.table, read.remarks);
      ASSERT_TRUE(list.unlistable.empty());
      ASSERT_EQ(dataFileOfList(list.text), data);
      ASSERT_EQ(tableOfList(list.text, "EXCH.LST").remarks, remarks) << "list to list";
    }
  }
}

TEST(FormRoundTripTest, FormOfTellsADataFileByItsCountAndSize) {
  const std::string one = encodeCoverageFile(tableOf({makeNode(303, 7, "NODEA", {220})}));
  EXPECT_EQ(formOf(one), TableForm::kDataFile);
  EXPECT_EQ(formOf(std::string("\0\0", 2)), TableForm::kDataFile);
  EXPECT_EQ(formOf(one + "x"), TableForm::kList);
  EXPECT_EQ(formOf(one.substr(0, one.size() - 1)), TableForm::kList);
  EXPECT_EQ(formOf(""), TableForm::kList);
  EXPECT_EQ(formOf("*NODEA\r\n7 1 303 220\r\n"), TableForm::kList);
}

TEST(FormRoundTripTest, ARowOrNodeThatMakesNoTableSaysWhereAndWhy) {
  const std::string header = "node,dial_type,area_code,exchange,remark\r\n";
  const struct {
    bool json;
    std::string text;
    std::string detail;
  } cases[] = {
      {false, "", "t:1: no header row"},
      {false, "node,dial_type\r\n",
       "t:1: the header row is not node,dial_type,area_code,exchange,remark"},
      {false, header + "NODEA,7,303,220,\r\nNODEA,7,x,221,\r\n",
       "t:3: area_code 'x' is no number from -32768 to 32767"},
      {false, header + "NODEA,7,40000,220,\r\n",
       "t:2: area_code '40000' is no number from -32768 to 32767"},
      {false, header + "NODEA,7,303,1000,\r\n", "t:2: exchange '1000' is not from 200 to 999"},
      {false, header + "NODE,7,303,220,\r\n", "t:2: the node name is not five bytes"},
      {false, header + "NODEA,7,303,220\r\n", "t:2: the row has fewer fields than the header row"},
      {false, header + "NODEA,7,303,220,,\r\n", "t:2: the row has more fields than the header row"},
      {false, header + "\"NO\r\nD\",7,303,,\r\n\"AB", "t:4: a quoted field is left open"},
      {false, header + "\"NODEA\"x,7,303,,\r\n", "t:2: text after a quoted field"},
      {false, header + "NODEA,7,303,,\"a\rb\"\r\n",
       "t:2: the remark holds a CR, LF or Ctrl-Z that a list cannot carry"},
      {true, "[\n{\"name\":\"NODEA\"", "t:2: no JSON here"},
      {true, "{}", "t:1: the nodes are not an array"},
      {true,
       "[\n{\"name\":\"NODEA\",\"dial_type\":7,\"area_code\":303,\"exchanges\":[]},\n"
       "{\"name\":\"NODEB\",\"area_code\":303,\"exchanges\":[]}\n]",
       "t:3: the node has no \"dial_type\""},
      {true, "[{\"name\":\"NODEA\",\"dial_type\":7,\"area_code\":303,\"exchanges\":[199]}]",
       "t:1: an exchange is no number from 200 to 999"},
      {true, "[{\"name\":\"NODE\",\"dial_type\":7,\"area_code\":303,\"exchanges\":[]}]",
       "t:1: the node name is not five bytes"},
      {true, "[{\"name\":\"NODEA\",\"dial_type\":7.5,\"area_code\":303,\"exchanges\":[]}]",
       "t:1: \"dial_type\" is no number from -32768 to 32767"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      (void)(c.json ? tableOfJson(c.text, "t") : tableOfCsv(c.text, "t"));
      ADD_FAILURE() << "read without a failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(std::string(failure.what()), c.detail);
    }
  }
  // One more node than a table holds.
  std::string rows = header;
  for (int i = 0; i <= kMaxNodes; ++i)
    rows += "NODEA,7,303,,\r\n";
  EXPECT_THROW(tableOfCsv(rows, "t"), Failure);
}

TEST(FormRoundTripTest, RowsOfOneNodeAreTheRunOfItsRisingExchanges) {
  const std::string header = "node,dial_type,area_code,exchange,remark\n";
  // LF alone ends rows too; the four-column header of older CSV is taken.
  const RemarkedTable read = tableOfCsv(
      header +
          "NODEA,7,303,220,r\nNODEA,7,303,230,r\nNODEA,7,303,230,r\nNODEA,7,303,225,r\n\n"
          "NODEA,7,303,,r\n"
          "NODEA,7,303,,r\nNODEA,7,303,240,s\n",
      "t");
  ASSERT_EQ(read.table.count, 5);
  EXPECT_TRUE(hasExchange(read.table.records[0].exchangeBits, 230));
  EXPECT_TRUE(hasExchange(read.table.records[1].exchangeBits, 225));
  EXPECT_EQ(read.remarks[4], "s");
  EXPECT_EQ(tableOfCsv("node,dial_type,area_code,exchange\r\nNODEA,7,303,220\r\n", "t").table.count,
            1);
}

}  // namespace
}  // namespace zdx
