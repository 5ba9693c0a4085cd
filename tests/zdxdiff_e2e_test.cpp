// zdxdiff run for real: every status and every form, the CSV and the JSON
// read back by python3's own parsers, and over random tables a table against
// itself and a list against the data file zdxmake made from it say nothing.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "coverage/coverage_file.h"
#include "list/list_writer.h"
#include "tests/support/random_table.h"
#include "tests/support/run_program.h"
#include "tests/support/source_file.h"

namespace zdx {
namespace {

using testing::ProgramResult;
using testing::runProgram;
using testing::TempDir;

// Ends the expected standard error of each usage error below. A file that cannot be read or used
// also gives status 2, but without this line.
const std::string kUsage = "Usage: zdxdiff [--help] [--version] [--format=text|csv|json] OLD NEW\n";

// The example list and a changed copy: a node renamed (one removed, one
// added), one's dial type and area code changed, exchanges gained and lost.
std::string exampleList() {
  return testing::sourceFile("examples/EXCH.LST");
}

// Each replacement changes only the first match and works on the text the one before it left.
std::string changedList() {
  std::string list = exampleList();
  // When from is not found, EXPECT_NE only records the failure; list.replace at npos then throws
  // std::out_of_range, so a changed example list ends the test instead of giving a half-edited
  // copy.
  const auto replace = [&list](const std::string& from, const std::string& to) {
    const std::size_t at = list.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    list.replace(at, from.size(), to);
  };
  // The node's name is what pairs old with new, so a renamed node shows as CASFX added and CASFR
  // removed, each with its full set of exchanges.
  replace("*CASFR", "*CASFX");
  // Dial type and area code change in one step. The leading newline ties the match to a whole
  // line, so that a line ending in 7,18, such as 17,18, is not taken for it.
  replace("\n7,18\r\n201\r\n", "\n10,18\r\n202\r\n");
  replace("\r\n201\r\n768", "\r\n202\r\n768");  // the last group's area code is the node's
  return list;
}

// The directory each test compares files in. OLD.DAT is made by zdxmake from the same bytes as
// OLD.LST, so the two must compare equal. zdxmake runs in a second directory because it gets no
// arguments and finds its list as EXCH.LST; its status is not looked at, but read throws if no
// data file came out.
struct Files {
  TempDir dir;
  Files() {
    dir.write("OLD.LST", exampleList());
    dir.write("NEW.LST", changedList());
    // The bad field follows the eight characters "7 1 303 " on the second line, hence 2:9 in the
    // expected message.
    dir.write("BAD.LST", "*NODEA\r\n7 1 303 70000\r\n");
    dir.write("EMPTY.LST", "no node here\r\n");
    TempDir made;
    made.write("EXCH.LST", exampleList());
    runProgram(testing::zdxmakePath(), made.path());
    dir.write("OLD.DAT", made.read("ZDXEXCH.DAT"));
  }
};

// Runs in the files' own directory, so args can be bare names and messages repeat them without a
// temporary path.
ProgramResult diff(const Files& files, std::vector<std::string> args) {
  testing::RunOptions options;
  options.args = std::move(args);
  return runProgram(ZDXDIFF_PATH, files.dir.path(), options);
}

// Status 0 means no difference, or help or version given; 1 means differences were found; 2 means
// no comparison could be made.
TEST(ZdxdiffTest, EveryStatus) {
  const Files files;
  const struct {
    std::vector<std::string> args;
    int status;
    std::string errors;  // the whole of standard error
    bool output;         // anything on standard output
  } cases[] = {
      {{"OLD.LST", "OLD.LST"}, 0, "", false},
      {{"OLD.LST", "OLD.DAT"}, 0, "", false},
      {{"--format=csv", "OLD.DAT", "OLD.LST"}, 0, "", false},
      {{"--format=json", "OLD.DAT", "OLD.DAT"}, 0, "", false},
      {{"OLD.DAT", "NEW.LST"}, 1, "", true},
      {{"OLD.LST", "MISSING"}, 2, "zdxdiff: MISSING: No such file or directory\n", false},
      {{"BAD.LST", "OLD.LST"}, 2, "zdxdiff: BAD.LST:2:9: '70000' does not fit 16 bits\n", false},
      {{"OLD.LST", "EMPTY.LST"}, 2, "zdxdiff: EMPTY.LST: holds no complete node\n", false},
      {{"OLD.LST"}, 2, "zdxdiff: it takes two files, OLD and NEW\n" + kUsage, false},
      {{"a", "b", "c"}, 2, "zdxdiff: it takes two files, OLD and NEW\n" + kUsage, false},
      {{"-x", "a", "b"}, 2, "zdxdiff: unknown option '-x'\n" + kUsage, false},
      {{"--format=xml", "a", "b"},
       2,
       "zdxdiff: unknown format 'xml': --format takes text, csv or json\n" + kUsage,
       false},
      {{"a", "b", "--format"},
       2,
       "zdxdiff: --format needs a value: --format=text, --format=csv or --format=json\n" + kUsage,
       false},
      {{"--help"}, 0, "", true},
      {{"--version"}, 0, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const ProgramResult result = diff(files, c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.errors, c.errors);
    // Only whether there is output is compared here; the other tests check what it says.
    EXPECT_EQ(!result.output.empty(), c.output) << result.output;
  }
  EXPECT_EQ(diff(files, {"--version"}).output,
            "zdxdiff (ZDX Coverage Tools) " ZDX_TEST_VERSION ", MIT licence\n");
}

TEST(ZdxdiffTest, TextSaysEachChangeAndSumsThemUp) {
  const Files files;
  const ProgramResult result = diff(files, {"OLD.DAT", "NEW.LST"});
  EXPECT_EQ(result.status, 1);
  // NJNEW moves 18 exchanges from 201 to 202, and the renamed node loses 16 under one name and
  // gains 16 under the other: 18 + 16 = 34 each way. NJNEW's four lines still count as one changed
  // node.
  EXPECT_EQ(result.output,
            "NJNEW dial type: 7 -> 10\n"
            "NJNEW area code: 201 -> 202\n"
            "NJNEW 201: -258 -269 -279 -291 -294 -308 -316 -374 -439 -551 -594 -624 -648 -664 "
            "-739 -768 -816 -886\n"
            "NJNEW 202: +258 +269 +279 +291 +294 +308 +316 +374 +439 +551 +594 +624 +648 +664 "
            "+739 +768 +816 +886\n"
            "CASFX added: area code 415, dial type 11, +243 +280 +339 +352 +392 +443 +473 +514 "
            "+575 +583 +627 +692 +725 +845 +904 +976\n"
            "CASFR removed: area code 415, dial type 11, -243 -280 -339 -352 -392 -443 -473 -514 "
            "-575 -583 -627 -692 -725 -845 -904 -976\n"
            "1 node added, 1 removed, 1 changed: +34 exchanges, -34\n");
}

// Each row or object as "NODE CHANGE AREA_CODE OLD NEW EXCHANGES", read by
// python3's own parsers; the JSON's arrays written back as ranges.
const std::string kReadCsv = R"(
import csv, io, sys
rows = list(csv.reader(io.StringIO(sys.stdin.read(), newline=''), strict=True))
assert rows[0] == ['node', 'change', 'area_code', 'old', 'new', 'exchanges'], rows[0]
for row in rows[1:]:
    print('|'.join(row))
)";

// Consecutive exchanges fold into one range: gained [220, 221, 222, 225] becomes "+220-222 +225".
// Null becomes an empty field, and the assertion also fixes the order of the keys.
const std::string kReadJson = R"(
import json, sys
def ranges(sign, exchanges):
    out, i = [], 0
    while i < len(exchanges):
        j = i
        while j + 1 < len(exchanges) and exchanges[j + 1] == exchanges[j] + 1:
            j += 1
        out.append(sign + str(exchanges[i]) + ('-' + str(exchanges[j]) if j > i else ''))
        i = j + 1
    return out
for line in sys.stdin.read().splitlines():
    c = json.loads(line)
    assert list(c) == ['node', 'change', 'area_code', 'old', 'new', 'gained', 'lost'], c
    text = lambda v: '' if v is None else str(v)
    print('|'.join([c['node'], c['change'], text(c['area_code']), text(c['old']), text(c['new']),
                    ' '.join(ranges('+', c['gained']) + ranges('-', c['lost']))]))
)";

// The script goes in by -c, which leaves standard input free for text. A failed assertion or parse
// in it gives a non-zero status, reported here with python3's traceback.
std::string readByPython(const std::string& script, const std::string& text) {
  TempDir dir;
  testing::RunOptions options = testing::withInput(text);
  options.args = {"-c", script};
  const ProgramResult result = runProgram(ZDX_PYTHON3, dir.path(), options);
  EXPECT_EQ(result.status, 0) << result.errors;
  return result.output;
}

TEST(ZdxdiffTest, CsvAndJsonReadBackAsTheSameChanges) {
  const Files files;
  const ProgramResult csv = diff(files, {"--format=csv", "OLD.DAT", "NEW.LST"});
  // The format is given as a separate argument here, so both spellings of the option are run.
  const ProgramResult json = diff(files, {"--format", "json", "OLD.DAT", "NEW.LST"});
  EXPECT_EQ(csv.status, 1);
  EXPECT_EQ(json.status, 1);
  // Line ends are checked on the raw bytes, since python3's parsers would accept either kind.
  EXPECT_TRUE(csv.output.ends_with("\r\n"));
  EXPECT_EQ(json.output.find('\r'), std::string::npos);
  const std::string rows = readByPython(kReadCsv, csv.output);
  EXPECT_EQ(readByPython(kReadJson, json.output), rows);
  // Fields that do not apply stay empty: a dial type change has no area code or exchanges, and an
  // exchanges row has no old or new value.
  EXPECT_TRUE(rows.starts_with(
      "NJNEW|dial_type||7|10|\nNJNEW|area_code||201|202|\nNJNEW|exchanges|201|||-258 "))
      << rows;
  // For an added node the dial type 11 stands under new with old empty; for a removed one it is
  // the other way round.
  EXPECT_NE(rows.find("\nCASFX|added|415||11|+243 +280 "), std::string::npos) << rows;
  EXPECT_NE(rows.find("\nCASFR|removed|415|11||-243 -280 "), std::string::npos) << rows;
}

// Over random tables: a table against itself, and the list zdxlist would
// write against its data file, in either order, say nothing.
TEST(ZdxdiffTest, TheSameCoverageSaysNothing) {
  // The fixed seed repeats the same tables on each run with a given standard library. Each table
  // depends on the draws before it, so a failing round is reached only by running the earlier
  // ones.
  std::mt19937 rng(27);
  for (int round = 0; round < 30; ++round) {
    const NodeTable table = testing::randomTable(rng);
    TempDir dir;
    // Both files are encoded in the test itself from one table, so zdxmake has no part in this
    // comparison.
    dir.write("A.DAT", encodeCoverageFile(table));
    dir.write("A.LST", listExchanges(table).text);
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"A.DAT", "A.DAT"}, {"A.LST", "A.DAT"}, {"A.DAT", "A.LST"}}) {
      testing::RunOptions options;
      options.args = args;
      const ProgramResult result = runProgram(ZDXDIFF_PATH, dir.path(), options);
      ASSERT_EQ(result.status, 0) << round << " " << result.output << result.errors;
      ASSERT_EQ(result.output, "") << round;
    }
  }
}

}  // namespace
}  // namespace zdx
