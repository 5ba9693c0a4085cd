/*
 * Checks the JSON writer against exact texts, and then against a real JSON parser with random
 * names. The fixed cases pin down escaping, number order and line layout byte by byte. The random
 * test only asks that each text parses and that its name turns back into the five bytes it came
 * from.
 */
#include "zdxlist/json_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/json_name_bytes.h"
#include "tests/support/node_fixtures.h"

namespace zdx {
namespace {

using testing::bytesOfName;
using testing::makeNode;
using testing::tableOf;

TEST(JsonWriterTest, UtfEightNamesStayAndOthersAreTheirBytesAsLatinOne) {
  struct Case {
    const char* what;
    std::string_view name;
    std::string_view json;  // the name as written, quotes included
  };
  const Case cases[] = {
      {"plain", "NODEA", R"("NODEA")"},
      {"comma and blanks", " A,B ", R"(" A,B ")"},
      {"quote and backslash", "A\"B\\C", R"("A\"B\\C")"},
      {"CR and LF", "AB\rC\n", R"("AB\rC\n")"},
      {"Ctrl-Z and other controls", "\x1A\x01\x1F\t\x7F", "\"\\u001a\\u0001\\u001f\\t\x7F\""},
      {"zero bytes", std::string_view("A\0\0\0\0", 5), R"("A\u0000\u0000\u0000\u0000")"},
      {"UTF-8, two bytes", "CAF\xC3\x89", "\"CAF\xC3\x89\""},
      {"UTF-8, three bytes",
       "\xE2\x82\xAC"
       "AB",
       "\"\xE2\x82\xAC"
       "AB\""},
      {"UTF-8, four bytes",
       "\xF0\x9F\x93\x9E"
       "A",
       "\"\xF0\x9F\x93\x9E"
       "A\""},
      {"Latin-1", "\xC9T\xC9 \xFF", R"("\u00c9T\u00c9 \u00ff")"},
      {"Latin-1 with a control",
       "\x80\x1A"
       "ABC",
       R"("\u0080\u001aABC")"},
      {"a sequence cut at the end", "AB\xC3\x89\xC3", R"("AB\u00c3\u0089\u00c3")"},
      {"UTF-8 cut by the fifth byte", "ABCD\xC3", R"("ABCD\u00c3")"},
      {"overlong form",
       "\xC0\xAF"
       "ABC",
       R"("\u00c0\u00afABC")"},
      {"surrogate",
       "\xED\xA0\x80"
       "AB",
       R"("\u00ed\u00a0\u0080AB")"},
  };
  // The whole object is compared, so a name that upset the members after it would show as well.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(jsonNode(makeNode(303, 7, c.name)),
              std::string(R"({"name":)") + std::string(c.json) +
                  R"(,"dial_type":7,"area_code":303,"exchanges":[],"remark":""})");
  }
}

TEST(JsonWriterTest, NodesInRecordOrderOnePerLineWithExchangesInRisingOrder) {
  NodeRecord big = makeNode(303, 7, "NODEA", {});
  for (std::int16_t e = 220; e <= 236; ++e)
    setExchange(big.exchangeBits, e);
  EXPECT_EQ(
      jsonOfNodes(tableOf(
          {big, makeNode(-1, -32768, "B,\"x", {999, 200, 555}), makeNode(415, 10, "EMPTY", {})})),
      "[\n"
      R"({"name":"NODEA","dial_type":7,"area_code":303,"exchanges":[220,221,222,223,224,225,)"
      R"(226,227,228,229,230,231,232,233,234,235,236],"remark":""},)"
      "\n"
      R"({"name":"B,\"x\u0000","dial_type":-32768,"area_code":-1,"exchanges":[200,555,999],"remark":""},)"
      "\n"
      R"({"name":"EMPTY","dial_type":10,"area_code":415,"exchanges":[],"remark":""})"
      "\n]\n");
}

TEST(JsonWriterTest, TheRemarkIsWrittenAsANameIs) {
  EXPECT_EQ(jsonNode(makeNode(303, 7, "NODEA"), "  Z\xFCrich \"1\""),
            R"({"name":"NODEA","dial_type":7,"area_code":303,"exchanges":[],)"
            R"("remark":"  Z\u00fcrich \"1\""})");
}

TEST(JsonWriterTest, AnEmptyTableGivesAnEmptyArray) {
  EXPECT_EQ(jsonOfNodes(NodeTable{}), "[]\n");
}

TEST(JsonWriterTest, EveryNameIsValidJsonAndReadsBackToItsBytes) {
  // A fixed seed draws the same names on each run, so a failure can be repeated.
  std::mt19937 rng(20261220);
  // Bytes that make UTF-8 likely as well as unlikely.
  const std::string_view pool("A \"\\\r\n\x1A\x7F\x80\xBF\xC2\xC3\xA9\xE2\x82\xAC\xF0\x9F\xFF\0",
                              21);
  // Drawing from all of pool depends on the length given to it above; without that the view would
  // stop at the zero byte.
  std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
  for (int round = 0; round < 5000; ++round) {
    std::string name(kNodeNameLength, ' ');
    for (char& c : name)
      c = pool[pick(rng)];
    const std::string text = jsonNode(makeNode(303, 7, name));
    const nlohmann::json node = nlohmann::json::parse(text);  // throws on invalid JSON
    // ASSERT ends the test at the first bad name, instead of reporting up to 5000 of them.
    ASSERT_EQ(bytesOfName(node.at("name").get<std::string>()), name)
        << ::testing::PrintToString(name) << " " << text;
  }
}

}  // namespace
}  // namespace zdx
