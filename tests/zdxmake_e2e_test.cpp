// zdxmake run for real in a fresh directory: exact standard output, data file
// bytes and exit status for every end of the program.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "coverage/coverage_file.h"
#include "coverage/node_table.h"
#include "system/console.h"
#include "system/memory_source.h"
#include "tests/support/list_fixtures.h"
#include "tests/support/node_fixtures.h"
#include "tests/support/run_program.h"
#include "tests/support/source_file.h"
#include "tests/support/string_sink.h"

namespace zdx {
namespace {

using testing::makeNode;

using testing::RunOptions;
using testing::TempDir;

// Builds the expected opening of standard output with the program's own printBanner, so only the
// title is pinned here; the layout around it follows whatever printBanner does.
std::string banner() {
  StringSink sink;
  Console console(sink);
  printBanner(console, "ZDXMAKE: Build binary data file of PC-Pursuit exchanges for ZDXSEEK");
  return sink.bytes();
}

std::string progress(std::string_view name) {
  return "Processing node:  " + std::string(name) + "\r\n";
}

// Expected messages on standard output end in CR LF, while the lines on standard error end in a
// plain LF. The tests compare whole strings, so the blank line in front of this ending counts too.
const std::string kNormalEnd = "\r\nNormal termination\r\n";
// Not an ending by itself: a run that meets it goes on to kNormalEnd when complete nodes were read
// before it, or to kNoData when there are none.
const std::string kFormatError = "Input file format error; Data may be incomplete\r\n";
const std::string kNoData = "Insufficient input data; No ouput file written\r\n";
const std::string kCannotWrite = "Cannot write file 'ZDXEXCH.DAT'\r\n";
// Stands in for an earlier data file. It is plain text and no node table, so a single changed byte
// shows that the program touched a file it had to leave alone.
const std::string kOldData = "old data file, must survive";

// Gives the bytes a data file with these nodes must have, in order, with encodeCoverageFile
// setting the layout. The records are copied into the table's own fixed storage, so callers must
// pass no more than it holds; the largest caller passes kMaxNodes.
std::string dataFile(const std::vector<NodeRecord>& records) {
  NodeTable table;
  table.count = static_cast<std::int16_t>(records.size());
  std::copy(records.begin(), records.end(), table.records.begin());
  return encodeCoverageFile(table);
}

// Runs the program with the test's directory as its working directory, which is why the default
// names EXCH.LST and ZDXEXCH.DAT resolve inside it.
testing::ProgramResult runZdxmake(const TempDir& dir, const RunOptions& options = {}) {
  return testing::runProgram(testing::zdxmakePath(), dir.path(), options);
}

const std::string kTwoNodes =
    "Lines that do not begin with * are skipped between nodes.\r\n"
    "*NODEA  north side\r\n"
    "7,17\r\n"
    "303\r\n"
    "220,221,222,223,224,225,226,227,228,229,230,231,232,233,234\r\n"
    "303\r\n"
    "235 236\r\n"
    "*NODEB\r\n"
    "10 3 415 555 556 557\r\n";

// The table kTwoNodes must compile to. The arguments of makeNode run area code, dial type, name,
// exchanges, so the list's "10 3 415 555 556 557" becomes 415, 10 and three exchanges; the count
// is not passed.
std::string twoNodesData() {
  return dataFile({makeNode(303, 7, "NODEA",
                            {220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 233,
                             234, 235, 236}),
                   makeNode(415, 10, "NODEB", {555, 556, 557})});
}

TEST(ZdxmakeTest, CompilesTheListIntoTheDataFile) {
  TempDir dir;
  dir.write("EXCH.LST", kTwoNodes);
  const auto result = runZdxmake(dir);
  EXPECT_EQ(result.output, banner() + progress("NODEA") + progress("NODEB") + kNormalEnd);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.read("ZDXEXCH.DAT"), twoNodesData());
  // Comparing the whole directory also catches a temporary file left behind.
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"EXCH.LST", "ZDXEXCH.DAT"}));
}

TEST(ZdxmakeTest, ReplacesAnOldDataFileAndKeepsItsMode) {
  TempDir dir;
  dir.write("EXCH.LST", kTwoNodes);
  // The old file is far longer than the 220 bytes of the new table, so a write that failed to drop
  // the old tail would show in the comparison.
  dir.write("ZDXEXCH.DAT", std::string(9000, 'x'));
  ASSERT_EQ(::chmod(dir.file("ZDXEXCH.DAT").c_str(), 0640), 0);
  const auto result = runZdxmake(dir);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.read("ZDXEXCH.DAT"), twoNodesData());
  struct stat st;
  ASSERT_EQ(::stat(dir.file("ZDXEXCH.DAT").c_str(), &st), 0);
  // The mask drops the file type bits of st_mode and keeps the permission, set-id and sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"EXCH.LST", "ZDXEXCH.DAT"}));
}

// The files named on the command line, each used as given: the list read,
// the data file written (ZDXEXCH.DAT, there too, stays as it was), and the
// lines that name them; a second LIST, or -o without its DATAFILE, is a usage
// error that reads and writes nothing.
TEST(ZdxmakeTest, NamesItsFilesOnTheCommandLine) {
  const std::string usage =
      "Usage: zdxmake [--help] [--version] [-o DATAFILE | --output=DATAFILE] [LIST]\n";
  const std::string made = progress("NODEA") + progress("NODEB") + kNormalEnd;
  const std::string badList = "*NODEA\r\n7 2 303 220 40000\r\n";
  // Without LIST the default EXCH.LST is read, hence OLDER in the "-o out.dat" case. The cases
  // also cover a value joined to -o, the shortened --out, an option after LIST, "--" before LIST,
  // and a repeated --output, where the last one counts. "New.lst" does not find new.lst: names
  // given on the command line are matched exactly, unlike the default names. An empty argument is
  // a file name like any other and fails on opening or writing.
  const struct {
    std::vector<std::string> args;
    std::string output;  // after the banner; none for a usage error
    std::string errors;
    int status;
    std::string written;  // the file that holds the new table; none: no file
  } cases[] = {
      {{"new.lst"}, made, "", 0, "ZDXEXCH.DAT"},
      {{"-o", "out.dat"}, progress("OLDER") + kNormalEnd, "", 0, "out.dat"},
      {{"-oout.dat", "new.lst"}, made, "", 0, "out.dat"},
      {{"new.lst", "--out", "sub/out.dat"}, made, "", 0, "sub/out.dat"},
      {{"--output=x.dat", "--output=out.dat", "--", "new.lst"}, made, "", 0, "out.dat"},
      {{"New.lst"},
       "Cannot open file 'New.lst'\r\n",
       "zdxmake: New.lst: No such file or directory\n",
       1,
       ""},
      {{"bad.lst"},
       progress("NODEA") + "Bad number in file 'bad.lst', line 2\r\n",
       "zdxmake: bad.lst:2:13: '40000' does not fit 16 bits\n",
       1,
       ""},
      {{"-o", "ro.dat", "new.lst"},
       progress("NODEA") + progress("NODEB") + "Cannot write file 'ro.dat'\r\n",
       "zdxmake: ro.dat: Permission denied\n",
       1,
       ""},
      {{""}, "Cannot open file ''\r\n", "zdxmake: : No such file or directory\n", 1, ""},
      {{"-o", "", "new.lst"},
       progress("NODEA") + progress("NODEB") + "Cannot write file ''\r\n",
       "zdxmake: : No such file or directory\n",
       1,
       ""},
      {{"new.lst", "bad.lst"}, "", "zdxmake: too many arguments\n" + usage, 2, ""},
      {{"new.lst", "-o"},
       "",
       "zdxmake: --output needs a value: -o DATAFILE or --output=DATAFILE\n" + usage,
       2,
       ""},
  };
  // Its node differs from those in new.lst, so the table that gets written tells which of the two
  // lists was read.
  const std::string oldList = "*OLDER\r\n7 1 212 267\r\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    TempDir dir;
    dir.write("EXCH.LST", oldList);
    dir.write("new.lst", kTwoNodes);
    dir.write("bad.lst", badList);
    dir.write("ZDXEXCH.DAT", kOldData);
    dir.write("ro.dat", kOldData);
    ASSERT_EQ(::chmod(dir.file("ro.dat").c_str(), 0444), 0);
    // Needed by the sub/out.dat case, which expects the output's directory to exist already.
    ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0755), 0);
    RunOptions options;
    options.args = c.args;
    const auto result = runZdxmake(dir, options);
    // A usage error ends the run before the banner, so standard output must be empty for status 2.
    EXPECT_EQ(result.output, c.status == 2 ? "" : banner() + c.output);
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(result.status, c.status);
    // The success cases read one of two lists: those whose output is made read new.lst, the other
    // one reads EXCH.LST. For failures the value goes unused, because written is empty and matches
    // none of the names below.
    const std::string table =
        c.output == made ? twoNodesData() : dataFile({makeNode(212, 7, "OLDER", {267})});
    // Checks each possible output: the file named in written must hold the new table, and another
    // one that exists must still hold kOldData. So out.dat turning up in a case that should not
    // write it fails here as well.
    for (const std::string name : {"ZDXEXCH.DAT", "out.dat", "sub/out.dat", "ro.dat"}) {
      if (name == c.written) {
        EXPECT_EQ(dir.read(name), table) << name;
      } else if (dir.exists(name)) {
        EXPECT_EQ(dir.read(name), kOldData) << name;
      }
    }
    EXPECT_EQ(dir.read("EXCH.LST"), oldList);
  }
}

// Ends at which no data file is written: a missing one stays missing, an old
// one stays byte for byte as it was. Standard output as ever; standard error
// says why.
struct ErrorEnd {
  const char* what;
  std::optional<std::string> list;  // none: no EXCH.LST at all
  std::string output;               // after the banner
  std::string errors;
};

// Goes with kNoData: standard output keeps its short message while standard error names the list
// and says what becomes of the data file.
const std::string kNoNode =
    "zdxmake: EXCH.LST holds no complete node; the data file is left as it was\n";
// Expected once, as the last line on standard error, when the run gave a warning, even if an error
// came after it. Errors without a warning do not bring it.
const std::string kRunZdxlint =
    "zdxmake: run zdxlint EXCH.LST to see every place where the data file differs from the list\n";

TEST(ZdxmakeTest, ErrorEndsWriteNothingAndReturnOne) {
  const ErrorEnd cases[] = {
      {"no list", std::nullopt, "Cannot open file 'EXCH.LST'\r\n",
       "zdxmake: EXCH.LST: No such file or directory\n"},
      {"empty list", "", kNoData, kNoNode},
      {"only Ctrl-Z", "\x1A*NODEA\r\n7 1 303 220\r\n", kNoData, kNoNode},
      {"no header line", "remark\r\n *NODEA\r\n*ABCD\r\n7 1 303 220\r\n", kNoData, kNoNode},
      {"only node cut short", "*NODEA\r\n7 3 303 220\r\n",
       progress("NODEA") + kFormatError + kNoData,
       "zdxmake: EXCH.LST:2: warning: the list ends inside node 'NODEA' (line 1), which is not "
       "written\n" +
           kNoNode + kRunZdxlint},
      {"number too large", "*NODEA\r\n7 2\r\n303\r\n220 40000\r\n",
       progress("NODEA") + "Bad number in file 'EXCH.LST', line 4\r\n",
       "zdxmake: EXCH.LST:4:5: '40000' does not fit 16 bits\n"},
      {"numbers joined by a tab", "*NODEA\r\n7 2 303 220\t221\r\n",
       progress("NODEA") + "Bad number in file 'EXCH.LST', line 2\r\n",
       "zdxmake: EXCH.LST:2:9: '220\\t221' does not fit 16 bits\n"},
      {"a misused suffix", "*NODEA\r\n7 1 303 2.5%\r\n",
       progress("NODEA") + "Bad number in file 'EXCH.LST', line 2\r\n",
       "zdxmake: EXCH.LST:2:9: '2.5%' is no valid number\n"},
      {"end after the dial type", "*NODEA\r\n7\r\n",
       progress("NODEA") + "Unexpected end of file 'EXCH.LST', line 3\r\n",
       "zdxmake: EXCH.LST:2: the list ends where a field of node 'NODEA' (line 1) is due\n"},
      {"only blanks where a field is due", "*NODEA\r\n7 2 303 220\r\n   ",
       progress("NODEA") + "Unexpected end of file 'EXCH.LST', line 3\r\n",
       "zdxmake: EXCH.LST:3: the list ends where a field of node 'NODEA' (line 1) is due\n"},
      {"failure after complete nodes", kTwoNodes + "*NODEC\r\n7 1 303 99999\r\n",
       progress("NODEA") + progress("NODEB") + progress("NODEC") +
           "Bad number in file 'EXCH.LST', line 11\r\n",
       "zdxmake: EXCH.LST:11:9: '99999' does not fit 16 bits\n"},
      {"failure after a warning", "*NODEA\r\n7 3 303 220\r\n*NODEB\r\n99999\r\n",
       progress("NODEA") + "Bad number in file 'EXCH.LST', line 4\r\n",
       "zdxmake: EXCH.LST:3: warning: the header of node 'NODEB' is read as exchange fields of "
       "node 'NODEA' (line 1), whose count is too high\n"
       "zdxmake: EXCH.LST:4:1: '99999' does not fit 16 bits\n" +
           kRunZdxlint},
  };
  for (const ErrorEnd& c : cases) {
    // Each list runs once in a directory without a data file and once with an old one, to show
    // that the first gains no file and the second loses no byte.
    for (bool oldFile : {false, true}) {
      TempDir dir;
      if (c.list)
        dir.write("EXCH.LST", *c.list);
      if (oldFile) {
        dir.write("ZDXEXCH.DAT", kOldData);
      }
      // Taken before the run, so the later comparison finds a new data file as well as a leftover
      // temporary file.
      const auto before = dir.entries();
      const auto result = runZdxmake(dir);
      EXPECT_EQ(result.output, banner() + c.output) << c.what;
      EXPECT_EQ(result.errors, c.errors) << c.what;
      EXPECT_EQ(result.status, 1) << c.what;
      EXPECT_EQ(dir.entries(), before) << c.what;
      if (oldFile) {
        EXPECT_EQ(dir.read("ZDXEXCH.DAT"), kOldData) << c.what;
      }
    }
  }
}

TEST(ZdxmakeTest, ListThatIsADirectoryCannotBeOpened) {
  TempDir dir;
  // The name is found but is no regular file; the run must end at opening, with the same message
  // as for a missing list.
  ASSERT_EQ(::mkdir(dir.file("EXCH.LST").c_str(), 0755), 0);
  const auto result = runZdxmake(dir);
  EXPECT_EQ(result.output, banner() + "Cannot open file 'EXCH.LST'\r\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_FALSE(dir.exists("ZDXEXCH.DAT"));
}

TEST(ZdxmakeTest, ReadErrorIsReported) {
  // Reading this process's memory at address 0 fails with an I/O error.
  TempDir dir;
  // The link is resolved by the process that opens it, so /proc/self means zdxmake and not the
  // test. Opening succeeds and the first read fails, which reaches "Cannot read file" instead of
  // "Cannot open file".
  ASSERT_EQ(::symlink("/proc/self/mem", dir.file("EXCH.LST").c_str()), 0);
  const auto result = runZdxmake(dir);
  EXPECT_EQ(result.output, banner() + "Cannot read file 'EXCH.LST'\r\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_FALSE(dir.exists("ZDXEXCH.DAT"));
}

TEST(ZdxmakeTest, FormatErrorAfterCompleteNodesWritesThem) {
  TempDir dir;
  // NODEC announces five exchanges and has one before the list ends. The same fault in a list's
  // only node gives status 1; here two complete nodes come before it, so they are written and the
  // status is 0.
  dir.write("EXCH.LST", kTwoNodes + "*NODEC\r\n11 5 303 222\r\n");
  const auto result = runZdxmake(dir);
  EXPECT_EQ(result.output, banner() + progress("NODEA") + progress("NODEB") + progress("NODEC") +
                               kFormatError + kNormalEnd);
  EXPECT_EQ(result.errors,
            "zdxmake: EXCH.LST:11: warning: the list ends inside node 'NODEC' (line 10), which is "
            "not written\n" +
                kRunZdxlint);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.read("ZDXEXCH.DAT"), twoNodesData());
}

// Headers read as fields of the node before them: a warning for each, the
// run as ever, the nodes the data file keeps written; the lines name the
// list as found.
TEST(ZdxmakeTest, WarnsOfHeadersReadAsFieldsAndWritesTheRest) {
  // WAOLY announces three exchanges but lists only 220, so the header of ORPDX is used up as
  // exchange fields and no ORPDX node comes about. CASFR has no fields, so its reading runs into
  // the next header: "*CAOAK" gives dial type 0, then 1 is the count, 1 the area code and 415 the
  // exchange.
  const std::string list =
      "*WAOLY\r\n7,3\r\n303\r\n220\r\n*ORPDX north\r\n10 1 415 555\r\n"
      "*CASFR\r\n*CAOAK\r\n1 1 415 392\r\n*NYNYO\r\n7 1 212 267\r\n";
  TempDir dir;
  dir.write("Exch.Lst", list);
  const auto result = runZdxmake(dir);
  EXPECT_EQ(result.output,
            banner() + progress("WAOLY") + progress("CASFR") + progress("NYNYO") + kNormalEnd);
  EXPECT_EQ(
      result.errors,
      "zdxmake: Exch.Lst:5: warning: the header of node 'ORPDX' is read as exchange fields of "
      "node 'WAOLY' (line 1), whose count is too high\n"
      "zdxmake: Exch.Lst:8: warning: the header of node 'CAOAK' is read as fields of node 'CASFR' "
      "(line 7), which has no fields of its own\n"
      "zdxmake: run zdxlint Exch.Lst to see every place where the data file differs from the "
      "list\n");
  EXPECT_EQ(result.status, 0);
  // WAOLY keeps just its one real exchange, and CASFR is written with the shifted values 1, 0 and
  // 415. The warnings do not alter what goes into the table.
  EXPECT_EQ(dir.read("ZDXEXCH.DAT"),
            dataFile({makeNode(303, 7, "WAOLY", {220}), makeNode(1, 0, "CASFR", {415}),
                      makeNode(212, 7, "NYNYO", {267})}));
}

TEST(ZdxmakeTest, StopsAtTheNodeLimit) {
  // Exactly at the limit, one past it and far past it. The data file must be the same for all
  // three; the outputs differ only in the messages about the extra nodes.
  for (int count : {76, 77, 200}) {
    TempDir dir;
    dir.write("EXCH.LST", testing::numberedNodes(count));
    const auto result = runZdxmake(dir);
    std::string expected = banner();
    std::vector<NodeRecord> records;
    // Expects the first kMaxNodes nodes whatever the count is. Each has its own exchange, 200 for
    // the first up to 275 for the 76th, so a dropped or swapped node changes the bytes.
    for (int i = 0; i < kMaxNodes; ++i) {
      const std::string name = testing::numberedName(i);
      expected += progress(name);
      records.push_back(makeNode(303, 7, name, {static_cast<std::int16_t>(200 + i)}));
    }
    std::string errors;
    if (count > kMaxNodes) {
      expected += "Input file holds more than 76 nodes; Data may be incomplete\r\n";
      errors = "zdxmake: EXCH.LST:153: warning: the nodes past the 76th are not written: " +
               std::to_string(count - kMaxNodes) + ", from node 'N1076' on\n" + kRunZdxlint;
    }
    EXPECT_EQ(result.output, expected + kNormalEnd) << count;
    EXPECT_EQ(result.errors, errors) << count;
    EXPECT_EQ(result.status, 0) << count;
    const std::string data = dir.read("ZDXEXCH.DAT");
    // A literal size, independent of the encoder that builds the expected bytes. Together with the
    // 220 bytes of a two-node file it fits 2 bytes plus 109 for each node.
    EXPECT_EQ(data.size(), 8286u) << count;
    EXPECT_EQ(data, dataFile(records)) << count;
  }
}

TEST(ZdxmakeTest, FindsFileNamesWithoutRegardToCase) {
  {
    TempDir dir;  // a variant of the list; the data file gets the upper-case name
    dir.write("Exch.Lst", kTwoNodes);
    const auto result = runZdxmake(dir);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"Exch.Lst", "ZDXEXCH.DAT"}));
    EXPECT_EQ(dir.read("ZDXEXCH.DAT"), twoNodesData());
  }
  {
    TempDir dir;  // an existing variant of the data file is replaced under its own name
    dir.write("exch.lst", kTwoNodes);
    dir.write("zdxexch.dat", kOldData);
    const auto result = runZdxmake(dir);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"exch.lst", "zdxexch.dat"}));
    EXPECT_EQ(dir.read("zdxexch.dat"), twoNodesData());
  }
  {
    TempDir dir;  // the exact name first, then the first variant in byte order
    dir.write("exch.lst", "*LOWER\r\n7 1 303 220\r\n");
    dir.write("EXCH.lst", "*MIXED\r\n7 1 303 220\r\n");
    dir.write("EXCH.LST", "*UPPER\r\n7 1 303 220\r\n");
    EXPECT_EQ(runZdxmake(dir).output, banner() + progress("UPPER") + kNormalEnd);
    // With the exact name gone two variants remain. "EXCH.lst" wins over "exch.lst" because
    // upper-case letters sort before lower-case ones in byte order, although the lower-case file
    // was created first.
    ASSERT_EQ(::unlink(dir.file("EXCH.LST").c_str()), 0);
    EXPECT_EQ(runZdxmake(dir).output, banner() + progress("MIXED") + kNormalEnd);
  }
}

// Write failures leave an old data file as it was and no temporary file.
TEST(ZdxmakeTest, WriteFailuresKeepTheOldState) {
  {
    TempDir dir;  // read-only, which is honoured even when running as root
    dir.write("EXCH.LST", kTwoNodes);
    dir.write("ZDXEXCH.DAT", kOldData);
    ASSERT_EQ(::chmod(dir.file("ZDXEXCH.DAT").c_str(), 0444), 0);
    const auto result = runZdxmake(dir);
    EXPECT_EQ(result.output, banner() + progress("NODEA") + progress("NODEB") + kCannotWrite);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(dir.read("ZDXEXCH.DAT"), kOldData);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"EXCH.LST", "ZDXEXCH.DAT"}));
  }
  {
    TempDir dir;  // a directory in the data file's place
    dir.write("EXCH.LST", kTwoNodes);
    // The list is still read to its end and both nodes are announced; the failure comes only when
    // the finished table is to be put in place.
    ASSERT_EQ(::mkdir(dir.file("ZDXEXCH.DAT").c_str(), 0755), 0);
    const auto result = runZdxmake(dir);
    EXPECT_EQ(result.output, banner() + progress("NODEA") + progress("NODEB") + kCannotWrite);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"EXCH.LST", "ZDXEXCH.DAT"}));
  }
  for (bool oldFile : {false, true}) {
    TempDir dir;  // a file-size limit below the data file's 220 bytes
    dir.write("EXCH.LST", kTwoNodes);
    if (oldFile) {
      dir.write("ZDXEXCH.DAT", kOldData);
    }
    const auto before = dir.entries();
    RunOptions options;
    // The limit must stay below 220, the size of a two-node table, or the write would succeed. The
    // failure thus comes while the table is being written, and the old file must still come
    // through whole.
    options.fileSizeLimit = 100;
    const auto result = runZdxmake(dir, options);
    EXPECT_EQ(result.output, banner() + progress("NODEA") + progress("NODEB") + kCannotWrite);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(dir.entries(), before);
    if (oldFile) {
      EXPECT_EQ(dir.read("ZDXEXCH.DAT"), kOldData);
    }
  }
}

// Lists one directory without descending into it. The sort is needed because directory_iterator
// gives entries in no fixed order, while the tests compare with a fixed list.
std::vector<std::string> namesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A data file that is a symbolic link, say to a copy that several directories
// share: the file it leads to gets the new table, and the link stays.
TEST(ZdxmakeTest, WritesThroughASymbolicLink) {
  // The second case has a link whose own name is a variant in lower case and whose target has a
  // different name, so neither name may be rewritten to the default.
  const struct {
    const char* link;
    const char* to;      // from the working directory
    const char* target;  // the file replaced, from the test's directory
  } cases[] = {
      {"ZDXEXCH.DAT", "../shared/ZDXEXCH.DAT", "shared/ZDXEXCH.DAT"},
      {"zdxexch.dat", "../shared/other.dat", "shared/other.dat"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    // The program runs in work and the links lead to shared, so a temporary file left beside the
    // link or beside its target can be told apart.
    ASSERT_EQ(::mkdir(dir.file("work").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(dir.file("shared").c_str(), 0755), 0);
    dir.write("work/EXCH.LST", kTwoNodes);
    dir.write(c.target, kOldData);
    // Set with chmod so that the umask has no say in it; the new table must take over this mode
    // from the file the link leads to.
    ASSERT_EQ(::chmod(dir.file(c.target).c_str(), 0664), 0);
    ASSERT_EQ(::symlink(c.to, dir.file(std::string("work/") + c.link).c_str()), 0);
    const auto result = testing::runProgram(testing::zdxmakePath(), dir.file("work"));
    EXPECT_EQ(result.output, banner() + progress("NODEA") + progress("NODEB") + kNormalEnd);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(dir.read(c.target), twoNodesData()) << c.link;
    struct stat st;
    // lstat looks at the link itself where stat would follow it. A program that replaced the link
    // by a regular file would fail here.
    ASSERT_EQ(::lstat(dir.file(std::string("work/") + c.link).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << c.link;
    ASSERT_EQ(::stat(dir.file(c.target).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u) << c.link;
    EXPECT_EQ(std::filesystem::read_symlink(dir.file(std::string("work/") + c.link)), c.to);
    EXPECT_EQ(namesIn(dir.file("work")), (std::vector<std::string>{"EXCH.LST", c.link}));
    EXPECT_EQ(namesIn(dir.file("shared")),
              std::vector<std::string>{std::filesystem::path(c.target).filename().string()});
  }
}

// A link that leads to no file is not followed into a new one: the run ends
// as for a data file that cannot be written, with the reason on standard
// error.
TEST(ZdxmakeTest, RefusesASymbolicLinkThatLeadsToNoFile) {
  // The three ways to lead nowhere: an existing directory without the file, a directory that does
  // not exist, and a link to itself, which can never be resolved.
  const struct {
    const char* link;
    const char* to;
  } cases[] = {
      {"ZDXEXCH.DAT", "../shared/ZDXEXCH.DAT"},
      {"zdxexch.dat", "/nonexistent/ZDXEXCH.DAT"},
      {"ZDXEXCH.DAT", "ZDXEXCH.DAT"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("work").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(dir.file("shared").c_str(), 0755), 0);
    dir.write("work/EXCH.LST", kTwoNodes);
    ASSERT_EQ(::symlink(c.to, dir.file(std::string("work/") + c.link).c_str()), 0);
    const auto result = testing::runProgram(testing::zdxmakePath(), dir.file("work"));
    EXPECT_EQ(result.output, banner() + progress("NODEA") + progress("NODEB") + kCannotWrite);
    // The message names the link as it was found in the directory, so the lower-case case expects
    // "zdxexch.dat".
    EXPECT_EQ(result.errors, std::string("zdxmake: ") + c.link +
                                 " is a symbolic link that leads to no file; none is created "
                                 "through it\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(std::filesystem::read_symlink(dir.file(std::string("work/") + c.link)), c.to);
    // Shows for the first case that no file was created at the place the link points to.
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("shared"))) << c.to;
  }
}

// As root, the new data file keeps the owner and group of the one it
// replaces.
TEST(ZdxmakeTest, KeepsTheOwnerOfTheDataFileItReplaces) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "only root may give a file to another user";
  TempDir dir;
  dir.write("EXCH.LST", kTwoNodes);
  dir.write("ZDXEXCH.DAT", kOldData);
  // Numeric ids need no matching account. They differ from the ids of the running root user, so a
  // new file that merely belonged to its creator would fail the checks below.
  ASSERT_EQ(::chown(dir.file("ZDXEXCH.DAT").c_str(), 12345, 12345), 0);
  ASSERT_EQ(::chmod(dir.file("ZDXEXCH.DAT").c_str(), 0640), 0);
  const auto result = runZdxmake(dir);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.read("ZDXEXCH.DAT"), twoNodesData());
  struct stat st;
  ASSERT_EQ(::stat(dir.file("ZDXEXCH.DAT").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 12345u);
  EXPECT_EQ(st.st_gid, 12345u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"EXCH.LST", "ZDXEXCH.DAT"}));
}

TEST(ZdxmakeTest, HostileListsEndCleanly) {
  // The long header ends before its first field and counts as a node cut short, not as an
  // unexpected end. 32767 is the largest count 16 bits can hold and is accepted as such; the
  // fields then run out. In the last case Ctrl-Z ends the list after "22", so NODEC is dropped and
  // the two nodes before it are kept. Its string is split after \x1A because the escape would
  // otherwise take the following 0 as another hex digit.
  const struct {
    const char* what;
    std::string list;
    std::string output;  // after the banner
    int status;
  } cases[] = {
      {"a very long line with no line end", std::string(20'000'000, 'x'), kNoData, 1},
      {"a very long header line with no line end", "*LONG1" + std::string(20'000'000, '5'),
       progress("LONG1") + kFormatError + kNoData, 1},
      {"a count of 32767 with few fields", "*BIG01\r\n7 32767 303 220 221 222\r\n",
       progress("BIG01") + kFormatError + kNoData, 1},
      {"a Ctrl-Z inside a field",
       kTwoNodes + "*NODEC\r\n7 2 303 22\x1A"
                   "0 221\r\n",
       progress("NODEA") + progress("NODEB") + progress("NODEC") + kFormatError + kNormalEnd, 0},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("EXCH.LST", c.list);
    const auto result = runZdxmake(dir);
    EXPECT_EQ(result.output, banner() + c.output) << c.what;
    EXPECT_EQ(result.status, c.status) << c.what;
    // A case with status 0 must therefore build its list on kTwoNodes, since that is the table
    // expected here.
    if (c.status == 0) {
      EXPECT_EQ(dir.read("ZDXEXCH.DAT"), twoNodesData()) << c.what;
    }
  }
}

bool endsWith(std::string_view text, std::string_view end) {
  // The length is checked first because the subtraction is unsigned and would wrap for a text
  // shorter than the ending.
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

TEST(ZdxmakeTest, BinaryGarbageEndsInOneOfTheKnownEnds) {
  // Bytes of every value, with the list's own characters made common so that
  // nodes start and fields run.
  const std::string common = "*****0123456789  ,,\r\r\n\n\t.-&H%";
  // The fixed seed gives the same 40 lists on every run, so a failing round can be repeated from
  // its number.
  std::mt19937 random(20240601);
  for (int round = 0; round < 40; ++round) {
    std::string list;
    for (int i = 0; i < 20'000; ++i) {
      const auto pick = random();
      // About one byte in three is drawn from all 256 values, the rest from common, where repeated
      // characters are more likely. The choice uses the remainder by 3 and the byte comes from the
      // bits above the lowest eight.
      list.push_back(pick % 3 == 0 ? static_cast<char>(pick >> 8)
                                   : common[(pick >> 8) % common.size()]);
    }
    TempDir dir;
    dir.write("EXCH.LST", list);
    const auto result = runZdxmake(dir);
    // A status outside 0 and 1 stops the test at once, as the checks below rely on one of these
    // two.
    ASSERT_TRUE(result.status == 0 || result.status == 1) << "round " << round;
    ASSERT_EQ(result.output.substr(0, banner().size()), banner()) << "round " << round;
    // Two of the ends are matched at the end of the output and two by their wording, because a
    // line number that depends on the random list follows them. Failures to open, read or write
    // are not accepted here.
    const bool knownEnd =
        endsWith(result.output, kNormalEnd) || endsWith(result.output, kNoData) ||
        result.output.find("Bad number in file 'EXCH.LST', line ") != std::string::npos ||
        result.output.find("Unexpected end of file 'EXCH.LST', line ") != std::string::npos;
    EXPECT_TRUE(knownEnd) << "round " << round;
    // Every line on standard error is zdxmake's, and an error end has one.
    EXPECT_TRUE(result.status == 0 || !result.errors.empty()) << "round " << round;
    std::istringstream errors(result.errors);
    for (std::string line; std::getline(errors, line);)
      EXPECT_TRUE(line.starts_with("zdxmake: ")) << "round " << round << ": " << line;
    EXPECT_TRUE(result.errors.empty() || result.errors.back() == '\n') << "round " << round;
    if (result.status == 0) {
      NodeTable table;
      const std::string data = dir.read("ZDXEXCH.DAT");
      MemorySource source(data);
      // The exact nodes are not known for a random list, so the check is that the written file
      // loads back as a complete table.
      EXPECT_EQ(readCoverageFile(source, table), LoadResult::kComplete) << "round " << round;
      EXPECT_EQ(dir.entries(), (std::vector<std::string>{"EXCH.LST", "ZDXEXCH.DAT"}));
    } else {
      EXPECT_EQ(dir.entries(), std::vector<std::string>{"EXCH.LST"}) << "round " << round;
    }
  }
}

// The same list saved with Unix, old Mac or mixed line ends.
TEST(ZdxmakeTest, ListsWithLfOrCrLineEndsGiveTheSameDataFile) {
  const std::string crLf = testing::sourceFile("examples/EXCH.LST");
  // If the example were stored with bare LF line ends, the conversion below would change nothing
  // and the comparison would prove nothing.
  ASSERT_NE(crLf.find("\r\n"), std::string::npos);
  // Copies the list with each CR LF replaced by end. With alternate set, the first line gets end,
  // the second keeps CR LF, and so on in turn.
  const auto withLineEnd = [&crLf](std::string_view end, bool alternate) {
    std::string list;
    bool crLfNext = false;
    for (std::size_t at = 0; at < crLf.size(); ++at) {
      if (crLf.compare(at, 2, "\r\n") == 0) {
        list += alternate && crLfNext ? "\r\n" : std::string(end);
        crLfNext = !crLfNext;
        // Skips the LF of the pair; the loop's own step has only moved past the CR.
        ++at;
      } else {
        list += crLf[at];
      }
    }
    return list;
  };

  TempDir reference;
  reference.write("EXCH.LST", crLf);
  const auto expected = runZdxmake(reference);
  ASSERT_EQ(expected.status, 0);
  for (const auto& [end, alternate] : {std::pair{"\n", false}, std::pair{"\r", false},
                                       std::pair{"\n", true}, std::pair{"\r", true}}) {
    SCOPED_TRACE(::testing::PrintToString(end) + (alternate ? " and CR LF" : ""));
    TempDir dir;
    dir.write("EXCH.LST", withLineEnd(end, alternate));
    const auto result = runZdxmake(dir);
    // Equal output means the same nodes were announced in the same order.
    EXPECT_EQ(result.output, expected.output);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(dir.read("ZDXEXCH.DAT"), reference.read("ZDXEXCH.DAT"));
  }
}

TEST(ZdxmakeTest, CompilesTheBundledExample) {
  const std::string example = testing::sourceFile("examples/EXCH.LST");
  ASSERT_FALSE(example.empty());
  TempDir dir;
  dir.write("EXCH.LST", example);
  const auto result = runZdxmake(dir);

  // The order matters: it is the order of the progress lines and of the records in the data file.
  const std::vector<std::string> names = {"NJNEW", "NYNYO", "DCWAS", "PAPHI", "GAATL",
                                          "ILCHI", "MIDET", "TXDAL", "CODEN", "CASFR",
                                          "CAOAK", "MABOS", "NCRAL"};
  std::string expected = banner();
  for (const std::string& name : names)
    expected += progress(name);
  EXPECT_EQ(result.output, expected + kNormalEnd);
  // The bundled list must compile without a single warning, not merely with status 0.
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.status, 0);

  const std::string data = dir.read("ZDXEXCH.DAT");
  EXPECT_EQ(data.size(), coverageFileSize(static_cast<int>(names.size())));
  MemorySource source(data);
  NodeTable table;
  // Stops the test if the file does not load, since the checks that follow read the table.
  ASSERT_EQ(readCoverageFile(source, table), LoadResult::kComplete);
  ASSERT_EQ(table.count, static_cast<int>(names.size()));
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The name is built with an explicit length because it is taken as a fixed field of
    // kNodeNameLength characters, not as text up to a terminating zero.
    EXPECT_EQ(std::string(table.records[i].nodeName.data(), kNodeNameLength), names[i]);
  }
  // Index 10 is the eleventh node of the list above. One full record is compared to cover area
  // code, dial type and exchanges, which the loop over the names leaves out.
  EXPECT_EQ(table.records[10],
            makeNode(415, 10, "CAOAK", {302, 390, 392, 504, 620, 631, 679, 728, 782}));
}

}  // namespace
}  // namespace zdx
