// zdxlist run for real in a fresh directory: its options and error ends, and
// the round trip through zdxmake, which must give back the data file byte for
// byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "coverage/coverage_file.h"
#include "tests/support/memory_source.h"
#include "tests/support/node_fixtures.h"
#include "tests/support/random_table.h"
#include "tests/support/run_program.h"

namespace zdx {
namespace {

using testing::ProgramResult;
using testing::runProgram;
using testing::tableOf;
using testing::TempDir;

using testing::makeNode;

const std::string kUsage = "Usage: zdxlist [--help] [--version] [FILE]\n";

NodeRecord withExchanges(NodeRecord r, int first, int last) {
  for (int e = first; e <= last; ++e)
    setExchange(r.exchangeBits, static_cast<std::int16_t>(e));
  return r;
}

ProgramResult list(const std::string& data, std::vector<std::string> args = {},
                   std::string_view fileName = "ZDXEXCH.DAT") {
  TempDir dir;
  dir.write(fileName, data);
  testing::RunOptions options;
  options.args = std::move(args);
  ProgramResult result = runProgram(ZDXLIST_PATH, dir.path(), options);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{std::string(fileName)})
      << "zdxlist writes no file";
  return result;
}

// The list that zdxlist prints for a data file; the test fails if it does not succeed.
std::string listed(const std::string& data) {
  const ProgramResult result = list(data);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.errors, "");
  return result.output;
}

// The data file that zdxmake compiles from a list, or "" if it writes none.
std::string made(const std::string& exchangeList) {
  TempDir dir;
  dir.write("EXCH.LST", exchangeList);
  const ProgramResult result = runProgram(testing::zdxmakePath(), dir.path());
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output.find("format error"), std::string::npos) << result.output;
  return dir.exists("ZDXEXCH.DAT") ? dir.read("ZDXEXCH.DAT") : std::string();
}

std::string canonical(const std::string& data) {
  MemorySource source(data);
  NodeTable table;
  EXPECT_EQ(readCoverageFile(source, table), LoadResult::kComplete);
  return encodeCoverageFile(table);
}

std::string sourceFile(const std::string& relative) {
  std::ifstream in(std::string(ZDX_SOURCE_DIR) + "/" + relative, std::ios::binary);
  EXPECT_TRUE(in) << relative;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// --- options and error ends ---

TEST(ZdxlistTest, PrintsTheListOfADataFile) {
  const ProgramResult result = list(encodeCoverageFile(
      tableOf({makeNode(303, 7, "NODEA", {220, 999}), makeNode(-5, -1, "B ,*\xFF")})));
  EXPECT_EQ(result.output,
            "*NODEA\r\n7 2\r\n303 220 999\r\n"
            "*B ,*\xFF\r\n-1 0\r\n-5 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n");
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.status, 0);
}

TEST(ZdxlistTest, HelpAndVersionGoToStandardOutput) {
  for (const char* option : {"--help", "-h"}) {
    const ProgramResult help = list("", {option});
    EXPECT_TRUE(help.output.starts_with("Usage: zdxlist [FILE]\n")) << help.output;
    EXPECT_NE(help.output.find("--version"), std::string::npos);
    EXPECT_EQ(help.errors, "");
    EXPECT_EQ(help.status, 0);
  }
  const ProgramResult version = list("", {"--version"});
  EXPECT_EQ(version.output, "zdxlist (ZDX Coverage Tools) " ZDX_TEST_VERSION ", MIT licence\n");
  EXPECT_EQ(version.errors, "");
  EXPECT_EQ(version.status, 0);
}

TEST(ZdxlistTest, BadUsageGivesUsageOnStandardErrorAndStatus2) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"-x"}, "zdxlist: unknown option '-x'\n"},
      {{"--bogus", "ZDXEXCH.DAT"}, "zdxlist: unknown option '--bogus'\n"},
      {{"ZDXEXCH.DAT", "ZDXEXCH.DAT"}, "zdxlist: too many arguments\n"},
  };
  for (const Case& c : cases) {
    const ProgramResult result =
        list(encodeCoverageFile(tableOf({makeNode(303, 7, "NODEA")})), c.args);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, c.message + kUsage);
    EXPECT_EQ(result.status, 2);
  }
}

TEST(ZdxlistTest, FindsTheDefaultFileWithoutRegardToCaseAndTakesANamedFileAsGiven) {
  const std::string data = encodeCoverageFile(tableOf({makeNode(303, 7, "NODEA", {200})}));
  const std::string expected = "*NODEA\r\n7 1\r\n303 200\r\n";
  EXPECT_EQ(list(data, {}, "zdxExch.dat").output, expected);
  EXPECT_EQ(list(data, {"-dash.dat"}, "-dash.dat").status, 2);
  EXPECT_EQ(list(data, {"--", "-dash.dat"}, "-dash.dat").output, expected);
  EXPECT_EQ(list(data, {"other.dat"}, "other.dat").output, expected);
}

TEST(ZdxlistTest, LoadEndsAreReportedOnStandardErrorWithStatus1) {
  std::string tooMany = encodeCoverageFile(tableOf({makeNode(303, 7, "NODEA")}));
  tooMany[0] = 77;
  std::string shortByThree =
      encodeCoverageFile(tableOf({makeNode(303, 7, "NODEA"), makeNode(303, 7, "NODEB")}));
  shortByThree.resize(shortByThree.size() - 3);
  struct Case {
    std::string data;
    std::string fileName;
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      // An open that fails is followed by the system's reason.
      {"x",
       "OTHER",
       {},
       "zdxlist: cannot open ZDXEXCH.DAT\nzdxlist: ZDXEXCH.DAT: No such file or directory\n"},
      {"x",
       "OTHER",
       {"missing.dat"},
       "zdxlist: cannot open missing.dat\nzdxlist: missing.dat: No such file or directory\n"},
      {"x", "OTHER", {"."}, "zdxlist: cannot open .\nzdxlist: .: Is a directory\n"},
      {"", "ZDXEXCH.DAT", {}, "zdxlist: ZDXEXCH.DAT ends before its last record\n"},
      {"\x01", "ZDXEXCH.DAT", {}, "zdxlist: ZDXEXCH.DAT ends before its last record\n"},
      {shortByThree, "ZDXEXCH.DAT", {}, "zdxlist: ZDXEXCH.DAT ends before its last record\n"},
      {tooMany, "zdxexch.dat", {}, "zdxlist: zdxexch.dat holds more than 76 nodes\n"},
  };
  for (const Case& c : cases) {
    const ProgramResult result = list(c.data, c.args, c.fileName);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, c.message);
    EXPECT_EQ(result.status, 1);
  }
}

TEST(ZdxlistTest, NamesThatAListCannotCarryAreReportedAndNothingIsPrinted) {
  const std::string data =
      encodeCoverageFile(tableOf({makeNode(303, 7, "GOOD1", {220}), makeNode(303, 7, "BA\rD1"),
                                  makeNode(303, 7, "GOOD2"), makeNode(303, 7, "BAD2\x1A")}));
  // The second name holds the words that stand for the values in the message.
  for (const std::string fileName : {"ZDXEXCH.DAT", "N FILE N.DAT"}) {
    const ProgramResult result = list(data, {fileName}, fileName);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors,
              "zdxlist: " + fileName +
                  ": record 1: the node name holds a CR, LF or Ctrl-Z that a list cannot carry\n"
                  "zdxlist: " +
                  fileName +
                  ": record 3: the node name holds a CR, LF or Ctrl-Z that a list cannot carry\n");
    EXPECT_EQ(result.status, 1);
  }
}

TEST(ZdxlistTest, AnEmptyTableGivesAnEmptyList) {
  for (std::string data : {std::string("\0\0", 2), std::string("\0\0garbage", 9),
                           std::string("\xFF\xFF", 2), std::string("\x00\x80", 2)}) {
    const ProgramResult result = list(data);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.status, 0);
  }
}

// --- the round trip ---

TEST(ZdxlistRoundTripTest, ExampleList) {
  const std::string data = made(sourceFile("examples/EXCH.LST"));
  ASSERT_GT(data.size(), 2u);
  EXPECT_EQ(made(listed(data)), data);
}

TEST(ZdxlistRoundTripTest, FixturesAtTheEdges) {
  NodeTable full76;
  for (int i = 0; i < kMaxNodes; ++i) {
    const std::string name = "N" + std::to_string(1000 + i);
    full76.records[static_cast<std::size_t>(i)] =
        withExchanges(makeNode(static_cast<std::int16_t>(201 + i), kDialAreaCodeAndNumber, name),
                      200 + i, 200 + 3 * i);
  }
  full76.count = kMaxNodes;
  NodeRecord allBits = makeNode(919, 11, "FULL1");
  allBits.exchangeBits.words.fill(0xFFFF);
  NodeRecord highBits = makeNode(303, 7, "SIGN ");
  for (std::uint16_t& word : highBits.exchangeBits.words)
    word = 0x8001;
  struct Fixture {
    const char* what;
    NodeTable table;
  };
  const Fixture fixtures[] = {
      {"76 records", full76},
      {"empty bitmaps", tableOf({makeNode(303, 7, "EMPT1"), makeNode(0, 0, "EMPT2"),
                                 makeNode(-32768, -32768, "EMPT3")})},
      {"full bitmaps", tableOf({allBits, allBits, makeNode(201, 7, "ONE  ", {555}), allBits})},
      {"exchanges 200 and 999",
       tableOf({makeNode(303, 7, "EDGES", {200, 999}), makeNode(303, 7, "LOW  ", {200}),
                makeNode(303, 7, "HIGH ", {999}), highBits})},
      {"group boundaries", tableOf({withExchanges(makeNode(303, 7, "G15  "), 200, 214),
                                    withExchanges(makeNode(303, 7, "G16  "), 200, 215),
                                    withExchanges(makeNode(303, 7, "G30  "), 970, 999),
                                    withExchanges(makeNode(303, 7, "G31  "), 969, 999)})},
      {"duplicate names",
       tableOf({makeNode(303, 7, "TWICE", {220}), makeNode(415, 10, "TWICE", {220}),
                makeNode(303, 7, "TWICE", {220})})},
      {"other dial types",
       tableOf({makeNode(303, 0, "DT0  ", {300}), makeNode(303, 1, "DT1  ", {301}),
                makeNode(303, -1, "DTM1 ", {302}), makeNode(303, 32767, "DTMAX", {303}),
                makeNode(303, -32768, "DTMIN", {304}), makeNode(303, 12, "DT12 ", {305})})},
      {"odd area codes",
       tableOf({makeNode(-1, 7, "AC1  ", {220}), makeNode(32767, 10, "AC2  ", {220}),
                makeNode(-32768, 11, "AC3  ", {220}), makeNode(0, 7, "AC4  ", {220}),
                makeNode(200, 7, "AC5  ", {220}), makeNode(920, 7, "AC6  ", {220})})},
      {"blanks and punctuation",
       tableOf({makeNode(303, 7, "     ", {220}), makeNode(303, 7, " a b ", {221}),
                makeNode(303, 7, "*,;&%", {222}), makeNode(303, 7, "*****", {223}),
                makeNode(303, 7, "1,2 3", {224}), makeNode(303, 7, "\t\t\t\t\t", {225})})},
      {"8-bit and control bytes",
       tableOf({makeNode(303, 7, "\xFF\x80\xA0\xE9\x01", {220}),
                makeNode(303, 7, std::string_view("\0\0\0\0\0", 5), {221}),
                makeNode(303, 7, "\x1B[2J\x07", {222})})},
  };
  for (const Fixture& f : fixtures) {
    const std::string data = encodeCoverageFile(f.table);
    EXPECT_EQ(made(listed(data)), data) << f.what;
  }
}

TEST(ZdxlistRoundTripTest, ShortAndLongFilesComeBackCanonical) {
  const std::string data = encodeCoverageFile(tableOf(
      {makeNode(303, 7, "NODEA", {220}), withExchanges(makeNode(415, 10, "NODEB"), 985, 999)}));
  for (const std::string& variant :
       {data.substr(0, data.size() - 1), data.substr(0, data.size() - 2), data + "trailing bytes",
        data + std::string(109, '\xFF')}) {
    const std::string remade = made(listed(variant));
    EXPECT_EQ(remade, canonical(variant));
    EXPECT_EQ(remade.size(), data.size());
  }
}

TEST(ZdxlistRoundTripTest, RandomTablesThroughThePrograms) {
  std::mt19937 rng(20240501);
  for (int round = 0; round < 50; ++round) {
    const std::string data = encodeCoverageFile(testing::randomTable(rng));
    const std::string remade = made(listed(data));
    ASSERT_EQ(remade, data) << "round " << round;
  }
}

}  // namespace
}  // namespace zdx
