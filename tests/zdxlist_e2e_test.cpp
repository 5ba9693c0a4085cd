// zdxlist run for real in a fresh directory: its options and error ends, the
// round trip through zdxmake, which must give back the data file byte for
// byte, and the CSV and the JSON as a real parser (python3's) reads them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "coverage/coverage_file.h"
#include "system/memory_source.h"
#include "tests/support/node_fixtures.h"
#include "tests/support/random_table.h"
#include "tests/support/run_program.h"
#include "tests/support/source_file.h"

namespace zdx {
namespace {

using testing::ProgramResult;
using testing::RunOptions;
using testing::runProgram;
using testing::sourceFile;
using testing::tableOf;
using testing::TempDir;

using testing::makeNode;

// The text that bad usage must print after its own message. The first line of --help is worded
// differently, without [--help] and [--version], so the help test spells out its own copy and does
// not use this one.
const std::string kUsage =
    "Usage: zdxlist [--help] [--version] [--from=data|list|csv|json] "
    "[--format=list|csv|json|html] [FILE]\n";

// The record comes in by value, so the caller's copy stays as it was. Both ends count: 200 to 214
// sets 15 exchanges. Bits already set stay set, and a first above last adds none.
NodeRecord withExchanges(NodeRecord r, int first, int last) {
  for (int e = first; e <= last; ++e)
    setExchange(r.exchangeBits, static_cast<std::int16_t>(e));
  return r;
}

// Runs zdxlist in a directory that holds one file, data under fileName. The name is not passed on
// to the program: unless args has it too, zdxlist must find the file by its default name, or read
// something else. The result comes back unjudged, so callers check status, output and errors
// themselves.
ProgramResult list(const std::string& data, std::vector<std::string> args = {},
                   std::string_view fileName = "ZDXEXCH.DAT") {
  TempDir dir;
  dir.write(fileName, data);
  testing::RunOptions options;
  options.args = std::move(args);
  ProgramResult result = runProgram(ZDXLIST_PATH, dir.path(), options);
  // The listing must be exactly the one file put there, so a file added, renamed or removed by the
  // run fails whichever test called this.
  EXPECT_EQ(dir.entries(), std::vector<std::string>{std::string(fileName)})
      << "zdxlist writes no file";
  return result;
}

// The list that zdxlist prints for a data file; the test fails if it does not succeed.
std::string listed(const std::string& data) {
  // No file is named, so this goes by way of the default name. A failed check does not stop the
  // caller, which then compares whatever was printed.
  const ProgramResult result = list(data);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.errors, "");
  return result.output;
}

// The data file that zdxmake compiles from a list, or "" if it writes none.
std::string made(const std::string& exchangeList) {
  // Compiling in a directory of its own keeps a data file of an earlier step from being taken for
  // the new one.
  TempDir dir;
  dir.write("EXCH.LST", exchangeList);
  const ProgramResult result = runProgram(testing::zdxmakePath(), dir.path());
  EXPECT_EQ(result.status, 0) << result.output;
  // Looked for apart from the status, so that a complaint about the list fails the test even if
  // the program ends with 0.
  EXPECT_EQ(result.output.find("format error"), std::string::npos) << result.output;
  // A missing file gives "", which differs from even an empty table's two count bytes, so a
  // comparison with real data fails.
  return dir.exists("ZDXEXCH.DAT") ? dir.read("ZDXEXCH.DAT") : std::string();
}

// The list that zdxlist makes of the data file's CSV or JSON (form), read
// back with --from.
std::string listedThrough(const std::string& data, const std::string& form) {
  // Two runs in two directories: the first exports the data file, the second gets that text as a
  // file named NODES and prints a list. Given to made(), the list must lead back to the first data
  // file, which tests writer and reader of the form together.
  const ProgramResult written = list(data, {"--format=" + form});
  EXPECT_EQ(written.status, 0) << written.errors;
  const ProgramResult read = list(written.output, {"--from=" + form, "NODES"}, "NODES");
  EXPECT_EQ(read.status, 0) << read.errors;
  EXPECT_EQ(read.errors, "");
  return read.output;
}

// Decodes a data file and encodes the table again, which gives the bytes that a full rewrite of
// the same table would have. The load must count as complete; a file that lacks one or two bytes
// at its end still does, one that lacks three does not, as the load tests show.
std::string canonical(const std::string& data) {
  MemorySource source(data);
  NodeTable table;
  EXPECT_EQ(readCoverageFile(source, table), LoadResult::kComplete);
  return encodeCoverageFile(table);
}

// --- options and error ends ---

TEST(ZdxlistTest, PrintsTheListOfADataFile) {
  // One node with exchanges and one without. NODEA gives "7 2", its dial type and its two
  // exchanges, then the area code with 220 and 999. The second gives "-1 0" and a row filled up
  // with zeros. Its name shows that blank, comma, asterisk and byte FF pass through unchanged.
  const ProgramResult result = list(encodeCoverageFile(
      tableOf({makeNode(303, 7, "NODEA", {220, 999}), makeNode(-5, -1, "B ,*\xFF")})));
  EXPECT_EQ(result.output,
            "*NODEA\r\n7 2\r\n303 220 999\r\n"
            "*B ,*\xFF\r\n-1 0\r\n-5 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n");
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.status, 0);
}

TEST(ZdxlistTest, HelpAndVersionGoToStandardOutput) {
  // A request anywhere before "--" outranks every bad argument.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"--format=bogus", "-x", "a", "b", "-h"}}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    // The data file is empty, which by itself ends with status 1, so status 0 here also shows that
    // the request is answered without loading it.
    const ProgramResult help = list("", args);
    EXPECT_TRUE(help.output.starts_with(
        "Usage: zdxlist [--from=data|list|csv|json] [--format=list|csv|json|html] [FILE]\n"))
        << help.output;
    EXPECT_NE(help.output.find("--version"), std::string::npos);
    EXPECT_EQ(help.errors, "");
    EXPECT_EQ(help.status, 0);
  }
  const ProgramResult version = list("", {"--version"});
  // ZDX_TEST_VERSION is a string literal set from outside this code; the compiler joins it with
  // its neighbours, so it must stay a literal and not become a variable.
  EXPECT_EQ(version.output, "zdxlist (ZDX Coverage Tools) " ZDX_TEST_VERSION ", MIT licence\n");
  EXPECT_EQ(version.errors, "");
  EXPECT_EQ(version.status, 0);
}

TEST(ZdxlistTest, BadUsageGivesUsageOnStandardErrorAndStatus2) {
  // Only the message differs from case to case; the usage text is appended in the loop, so the
  // whole of standard error is compared.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The rows fix some finer rules: format names are matched with regard to case, a comma makes no
  // list of formats, and an empty value is an unknown format and not a missing one. "--formats" is
  // longer than the option, so it does not count as a shortened form of it.
  const Case cases[] = {
      {{"-x"}, "zdxlist: unknown option '-x'\n"},
      {{"--bogus", "ZDXEXCH.DAT"}, "zdxlist: unknown option '--bogus'\n"},
      {{"ZDXEXCH.DAT", "ZDXEXCH.DAT"}, "zdxlist: too many arguments\n"},
      {{"--format=xml"}, "zdxlist: unknown format 'xml': --format takes list, csv, json or html\n"},
      {{"--format=CSV"}, "zdxlist: unknown format 'CSV': --format takes list, csv, json or html\n"},
      {{"--format="}, "zdxlist: unknown format '': --format takes list, csv, json or html\n"},
      {{"--format=csv,json"},
       "zdxlist: unknown format 'csv,json': --format takes list, csv, json or html\n"},
      // An unknown option outranks a bad format.
      {{"--format=bogus", "-x"}, "zdxlist: unknown option '-x'\n"},
      {{"--format=csv", "-x"}, "zdxlist: unknown option '-x'\n"},
      // The value may be the next argument, but there is none after the last.
      {{"--format"},
       "zdxlist: --format needs a value: --format=list, --format=csv, "
       "--format=json or --format=html\n"},
      {{"--formats=csv"}, "zdxlist: unknown option '--formats=csv'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // The default data file is present and valid, so status 2 can come from the arguments alone,
    // and an empty output shows that they are judged before anything is printed.
    const ProgramResult result =
        list(encodeCoverageFile(tableOf({makeNode(303, 7, "NODEA")})), c.args);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, c.message + kUsage);
    EXPECT_EQ(result.status, 2);
  }
}

// Options as getopt_long reads them: the value as the next argument, a long
// option shortened, and the last --format the one that counts.
TEST(ZdxlistTest, FormatIsReadAsGetoptReadsIt) {
  const std::string data = encodeCoverageFile(tableOf({makeNode(303, 7, "NODEA", {200})}));
  const std::string csv = list(data, {"--format=csv"}).output;
  // Checks the reference itself first. Without this, runs that all failed with empty output would
  // compare as equal below.
  ASSERT_TRUE(csv.starts_with("node,"));
  // "--form" begins "--format" but not "--from", so it is clear which is meant. The bogus value is
  // harmless because a later one replaces it, and the last case has an option after the file name,
  // so options need not come first.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--format", "csv"},
           {"--form=csv"},
           {"--format=bogus", "--format=csv"},
           {"--format", "json", "ZDXEXCH.DAT", "--format", "csv"}}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const ProgramResult result = list(data, args);
    EXPECT_EQ(result.output, csv);
    EXPECT_EQ(result.status, 0);
  }
}

TEST(ZdxlistTest, FindsTheDefaultFileWithoutRegardToCaseAndTakesANamedFileAsGiven) {
  const std::string data = encodeCoverageFile(tableOf({makeNode(303, 7, "NODEA", {200})}));
  const std::string expected = "*NODEA\r\n7 1\r\n303 200\r\n";
  // The file is found although its name mixes upper and lower case, and no argument was given.
  EXPECT_EQ(list(data, {}, "zdxExch.dat").output, expected);
  // Its letters are no options, though "-h" is among them.
  EXPECT_EQ(list(data, {"-dash.dat"}, "-dash.dat").errors.substr(0, 28),
            "zdxlist: unknown option '-d'");
  EXPECT_EQ(list(data, {"-dash.dat"}, "-dash.dat").status, 2);
  // After "--" the same word is a file name, dash and all. The two checks before it, without "--",
  // take it for options and end as bad usage.
  EXPECT_EQ(list(data, {"--", "-dash.dat"}, "-dash.dat").output, expected);
  EXPECT_EQ(list(data, {"other.dat"}, "other.dat").output, expected);
}

TEST(ZdxlistTest, LoadEndsAreReportedOnStandardErrorWithStatus1) {
  std::string tooMany = encodeCoverageFile(tableOf({makeNode(303, 7, "NODEA")}));
  // Byte 0 is the low byte of the node count. The table has one node, so the high byte is 0 and
  // the count becomes 77, one more than the 76 allowed. The file is also far too short for 77
  // nodes, so the message shows that the count is judged first.
  tooMany[0] = 77;
  std::string shortByThree =
      encodeCoverageFile(tableOf({makeNode(303, 7, "NODEA"), makeNode(303, 7, "NODEB")}));
  // Three is the smallest loss that counts as a short file; with one or two bytes missing it still
  // loads, as the round-trip test of short files relies on.
  shortByThree.resize(shortByThree.size() - 3);
  // The data is written under fileName, while args is what zdxlist is told. Where the two differ,
  // the file that the program wants is not there.
  struct Case {
    std::string data;
    std::string fileName;
    std::vector<std::string> args;
    std::string message;
  };
  // The messages name the file as it was found: "zdxexch.dat" in lower case when that is its name,
  // and ZDXEXCH.DAT when none was found. A file with no bytes or with half a count is reported
  // like one cut off within a node.
  const Case cases[] = {
      // An open that fails gives the system's reason.
      {"x", "OTHER", {}, "zdxlist: ZDXEXCH.DAT: No such file or directory\n"},
      {"x", "OTHER", {"missing.dat"}, "zdxlist: missing.dat: No such file or directory\n"},
      {"x", "OTHER", {"."}, "zdxlist: .: Is a directory\n"},
      // An empty name is no file, not the data file beside it.
      {encodeCoverageFile(tableOf({makeNode(303, 7, "NODEA")})),
       "ZDXEXCH.DAT",
       {""},
       "zdxlist: : No such file or directory\n"},
      {"", "ZDXEXCH.DAT", {}, "zdxlist: ZDXEXCH.DAT ends before its last node\n"},
      {"\x01", "ZDXEXCH.DAT", {}, "zdxlist: ZDXEXCH.DAT ends before its last node\n"},
      {shortByThree, "ZDXEXCH.DAT", {}, "zdxlist: ZDXEXCH.DAT ends before its last node\n"},
      {tooMany, "zdxexch.dat", {}, "zdxlist: zdxexch.dat holds more than 76 nodes\n"},
  };
  // The same for every form.
  for (const std::vector<std::string>& form : std::vector<std::vector<std::string>>{
           {}, {"--format=list"}, {"--format=csv"}, {"--format=json"}}) {
    for (const Case& c : cases) {
      // A fresh copy for each case, with the format option put before the file argument.
      std::vector<std::string> args = form;
      args.insert(args.end(), c.args.begin(), c.args.end());
      SCOPED_TRACE(::testing::PrintToString(args));
      const ProgramResult result = list(c.data, args, c.fileName);
      // Nothing may be printed even for shortByThree, whose first node is whole, nor a CSV header
      // or an opening JSON bracket: output has to wait until the load has succeeded.
      EXPECT_EQ(result.output, "");
      EXPECT_EQ(result.errors, c.message);
      EXPECT_EQ(result.status, 1);
    }
  }
}

// "-" is standard input, read as the file would be, never a file of that
// name; a failure names it <stdin>, on one line.
TEST(ZdxlistTest, ADashReadsTheDataFileFromStandardInput) {
  const std::string data = encodeCoverageFile(
      tableOf({makeNode(303, 7, "NODEA", {220, 221}), makeNode(415, 10, "NODEB", {555})}));
  for (const std::vector<std::string>& form :
       std::vector<std::vector<std::string>>{{}, {"--format=csv"}, {"--format=json"}}) {
    SCOPED_TRACE(::testing::PrintToString(form));
    TempDir dir;
    dir.write("ZDXEXCH.DAT", data);
    // A decoy: if "-" were opened as a file, this text would be read and the output would differ
    // from that of the named file.
    dir.write("-", "not the data");
    RunOptions options;
    options.args = form;
    options.args.push_back("ZDXEXCH.DAT");
    // The reference run reads the same bytes by name, before any input is set. Each form is then
    // compared with its own reference.
    const ProgramResult named = runProgram(ZDXLIST_PATH, dir.path(), options);
    ASSERT_EQ(named.status, 0);
    // "--" makes file names of what follows, yet "-" after it still means standard input, unlike
    // "-dash.dat", which becomes a plain name.
    for (const std::vector<std::string>& dash :
         std::vector<std::vector<std::string>>{{"-"}, {"--", "-"}}) {
      // Assigned afresh, since options is shared with the reference run and with the turn before,
      // whose arguments would otherwise pile up.
      options.args = form;
      options.args.insert(options.args.end(), dash.begin(), dash.end());
      options.input = data;
      const ProgramResult piped = runProgram(ZDXLIST_PATH, dir.path(), options);
      EXPECT_EQ(piped.output, named.output);
      EXPECT_EQ(piped.errors, "");
      EXPECT_EQ(piped.status, 0);
    }
  }

  // Nothing is written into this directory, so none of the failing runs below can fall back on a
  // data file.
  TempDir dir;
  RunOptions shortInput;
  shortInput.args = {"-"};
  shortInput.input = data.substr(0, data.size() - 3);
  RunOptions closedInput;
  closedInput.args = {"-"};
  // With descriptor 0 closed the program has no input at all, which the system reports as a bad
  // descriptor. That differs from an empty input, which would be a file that ends too early.
  closedInput.closedInput = true;
  RunOptions directory;
  // The shell takes the argument after its command as $0, so the path needs no quoting inside the
  // command. Its standard input is the root directory: that opens without error, and the failure
  // comes at the read.
  directory.args = {"-c", "exec \"$0\" - </", ZDXLIST_PATH};
  const struct {
    std::string path;
    RunOptions options;
    std::string errors;
  } failures[] = {
      {ZDXLIST_PATH, shortInput, "zdxlist: <stdin> ends before its last node\n"},
      {ZDXLIST_PATH, closedInput, "zdxlist: <stdin>: Bad file descriptor\n"},
      {"/bin/sh", directory, "zdxlist: <stdin>: Is a directory\n"},
  };
  for (const auto& c : failures) {
    SCOPED_TRACE(c.errors);
    const ProgramResult result = runProgram(c.path, dir.path(), c.options);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(result.status, 1);
  }
}

TEST(ZdxlistTest, NamesThatAListCannotCarryAreReportedAndNothingIsPrinted) {
  // Good and bad names alternate. Records count from 0, so the bad ones are 1 and 3. Both must be
  // reported in one run, and the good nodes beside them must not be printed.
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
  // The count is a signed 16-bit number, low byte first: these are 0, 0 with bytes after it, -1
  // and -32768, and none above 0 means no nodes. The lengths are given because a plain literal
  // would end at its first zero byte, and an empty file is an error instead.
  for (std::string data : {std::string("\0\0", 2), std::string("\0\0garbage", 9),
                           std::string("\xFF\xFF", 2), std::string("\x00\x80", 2)}) {
    const ProgramResult result = list(data);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.status, 0);
  }
}

TEST(ZdxlistTest, AnEmptyTableGivesAHeaderRowOrAnEmptyArray) {
  const std::string empty("\0\0", 2);
  // The two forms end their lines differently, CSV with CR and LF, JSON with LF alone.
  EXPECT_EQ(list(empty, {"--format=csv"}).output, "node,dial_type,area_code,exchange,remark\r\n");
  EXPECT_EQ(list(empty, {"--format=json"}).output, "[]\n");
}

// --- the round trip ---

TEST(ZdxlistRoundTripTest, ExampleList) {
  const std::string data = made(sourceFile("examples/EXCH.LST"));
  // Two bytes are the count of an empty table. Anything longer holds at least part of a node, so
  // the comparison below cannot pass on two empty results.
  ASSERT_GT(data.size(), 2u);
  EXPECT_EQ(made(listed(data)), data);
}

TEST(ZdxlistRoundTripTest, FixturesAtTheEdges) {
  NodeTable full76;
  // Every node gets its own name, area code and number of exchanges. Node 0 is N1000 with area
  // code 201 and exchange 200 alone; node 75 is N1075 with area code 276 and exchanges 275 to 425,
  // which is 151 of them.
  for (int i = 0; i < kMaxNodes; ++i) {
    const std::string name = "N" + std::to_string(1000 + i);
    full76.records[static_cast<std::size_t>(i)] =
        withExchanges(makeNode(static_cast<std::int16_t>(201 + i), kDialAreaCodeAndNumber, name),
                      200 + i, 200 + 3 * i);
  }
  // The records were filled in directly and not through tableOf, so the count must be set by hand,
  // or the nodes would not be seen.
  full76.count = kMaxNodes;
  NodeRecord allBits = makeNode(919, 11, "FULL1");
  allBits.exchangeBits.words.fill(0xFFFF);
  NodeRecord highBits = makeNode(303, 7, "SIGN ");
  // Sets the lowest and the highest bit of each 16-bit word. The highest is the sign bit if a word
  // is ever handled as signed, and the pair shows a bit lost at either end of a word.
  for (std::uint16_t& word : highBits.exchangeBits.words)
    word = 0x8001;
  struct Fixture {
    const char* what;
    NodeTable table;
  };
  // Each row strains one thing. The group boundaries are 15, 16, 30 and 31 exchanges, just at and
  // just past a multiple of 15. Duplicate names must neither merge nor change order, even when two
  // records are equal throughout. The name of zero bytes is given with its length, as a plain
  // literal would stop at the first.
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
  // Each table goes three ways back to a data file: by the list alone, and by CSV and by JSON
  // turned into a list. The bytes must match, so order, names and numbers have to survive each
  // way.
  for (const Fixture& f : fixtures) {
    const std::string data = encodeCoverageFile(f.table);
    EXPECT_EQ(made(listed(data)), data) << f.what;
    for (const std::string form : {"csv", "json"})
      EXPECT_EQ(made(listedThrough(data, form)), data) << f.what << " through " << form;
  }
}

TEST(ZdxlistRoundTripTest, ShortAndLongFilesComeBackCanonical) {
  const std::string data = encodeCoverageFile(tableOf(
      {makeNode(303, 7, "NODEA", {220}), withExchanges(makeNode(415, 10, "NODEB"), 985, 999)}));
  for (const std::string& variant :
       {data.substr(0, data.size() - 1), data.substr(0, data.size() - 2), data + "trailing bytes",
        data + std::string(109, '\xFF')}) {
    // Compared with canonical(variant) and not with data, because a file that lacks its last bytes
    // need not hold quite the same table. The size check shows that the missing bytes are filled
    // in and the surplus ones dropped.
    const std::string remade = made(listed(variant));
    EXPECT_EQ(remade, canonical(variant));
    EXPECT_EQ(remade.size(), data.size());
  }
}

TEST(ZdxlistRoundTripTest, RandomTablesThroughThePrograms) {
  // A fixed seed gives the same tables on every run of a build. One generator serves all rounds,
  // so a failing round comes up again only if those before it are run too.
  std::mt19937 rng(20240501);
  for (int round = 0; round < 50; ++round) {
    const std::string data = encodeCoverageFile(testing::randomTable(rng));
    const std::string remade = made(listed(data));
    ASSERT_EQ(remade, data) << "round " << round;
    // Rounds 0, 4 and so on to 48, 13 of the 50. Each form costs three more program runs: the
    // export, the reading back and zdxmake.
    if (round % 4 == 0) {
      for (const std::string form : {"csv", "json"})
        ASSERT_EQ(made(listedThrough(data, form)), data) << "round " << round << " " << form;
    }
  }
}

// --- other forms read ---

TEST(ZdxlistFromTest, AListKeepsItsRemarksInEveryForm) {
  const std::string exchangeList = sourceFile("examples/EXCH.LST");
  // No file is named: with --from=list the default is the exchange list's own name, found here in
  // lower case.
  const ProgramResult same = list(exchangeList, {"--from=list"}, "exch.lst");
  EXPECT_EQ(same.status, 0) << same.errors;
  // The header lines as they stand, and the same data file.
  const auto headerLines = [](const std::string& text) {
    std::string lines;
    for (std::size_t at = text.find("\n*"); at != std::string::npos; at = text.find("\n*", at + 1))
      lines += text.substr(at + 1, text.find('\r', at) - at);
    return lines;
  };
  // The output opens with a header that no line end precedes, so one is put in front for the
  // search to find it. The source text goes in as it stands, and a header on its very first line
  // would be passed over.
  EXPECT_EQ(headerLines("\n" + same.output), headerLines(exchangeList));
  EXPECT_EQ(made(same.output), made(exchangeList));
  const ProgramResult csv = list(exchangeList, {"--from=list", "--format=csv"}, "EXCH.LST");
  // The remark keeps its two leading blanks and is quoted because it has a comma. In the HTML
  // further down the same remark stands without those blanks.
  EXPECT_NE(csv.output.find("\r\nNJNEW,7,201,258,\"  Newark, New Jersey\"\r\n"), std::string::npos);
  // Comparing the lists as text, and not the data files, is what proves that the remarks survive,
  // since a data file has no place for them.
  EXPECT_EQ(list(csv.output, {"--from=csv", "N.CSV"}, "N.CSV").output, same.output);
  const ProgramResult json = list(exchangeList, {"--from=list", "--format=json"}, "EXCH.LST");
  EXPECT_EQ(list(json.output, {"--from=json", "N.JSON"}, "N.JSON").output, same.output);
  const ProgramResult html = list(exchangeList, {"--from=list", "--format=html"}, "EXCH.LST");
  EXPECT_NE(html.output.find("<td>NJNEW <small>Newark, New Jersey</small><td>201"),
            std::string::npos);
  // The cells' names, with the remark, are the script's (tests/browser).
}

TEST(ZdxlistFromTest, WhatMakesNoTableIsSaidWithItsLineAndNothingIsWritten) {
  const struct {
    std::string from;
    std::string text;
    std::string errors;
  } cases[] = {
      {"list", "*NODEA\r\n7 1 303 2.5%\r\n", "zdxlist: IN:2:9: '2.5%' is no valid number\n"},
      {"list", "no node\r\n", "zdxlist: IN: holds no complete node\n"},
      {"csv", "node,dial_type,area_code,exchange,remark\r\nNODEA,7,303,220,\r\nNODEA,x,303,,\r\n",
       "zdxlist: IN:3: dial_type 'x' is no number from -32768 to 32767\n"},
      {"json", "[\n{\"name\":\"NODEA\"}\n]\n", "zdxlist: IN:2: the node has no \"dial_type\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ProgramResult result = list(c.text, {"--from=" + c.from, "IN"}, "IN");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, c.errors);
  }
  const ProgramResult missing = list("", {"--from=csv", "NONE"}, "IN");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.output, "");
  EXPECT_NE(missing.errors.find("NONE: No such file or directory"), std::string::npos);
  // An unknown form and a missing value are bad usage, status 2, whereas unreadable content above
  // gives 1. The messages differ, so only the usage text at the end is compared.
  for (const char* args : {"--from=xml", "--from"}) {
    const ProgramResult bad = list("", {args}, "IN");
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.errors.ends_with(kUsage)) << bad.errors;
  }
}

// --- CSV and JSON read back by python3 ---

// Each row as "NAME DIAL_TYPE AREA_CODE EXCHANGE", the name's bytes in hex,
// after the header row; fails unless the text is strict CSV of five fields,
// the remark empty as a data file has none.
const std::string kReadCsv = R"(
import csv, io, sys
text = sys.stdin.buffer.read().decode('latin-1')
rows = list(csv.reader(io.StringIO(text, newline=''), strict=True))
print(','.join(rows[0]))
for name, dial_type, area_code, exchange, remark in rows[1:]:
    assert remark == '', remark
    print(name.encode('latin-1').hex(), int(dial_type), int(area_code), exchange)
)";

// Each node as "NAME DIAL_TYPE AREA_CODE EXCHANGE...", the name's bytes in
// hex: five characters none above U+00FF are one byte each, a shorter name is
// UTF-8. Fails unless the bytes are UTF-8 and the JSON is what it should be.
const std::string kReadJson = R"(
import json, sys
nodes = json.loads(sys.stdin.buffer.read().decode('utf-8'))
for node in nodes:
    assert list(node) == ['name', 'dial_type', 'area_code', 'exchanges', 'remark'], node
    assert node['remark'] == '', node
    name = node['name']
    if len(name) == 5 and all(ord(c) < 256 for c in name):
        name = bytes(ord(c) for c in name)
    else:
        name = name.encode('utf-8')
    numbers = [node['dial_type'], node['area_code']] + node['exchanges']
    assert all(type(n) is int for n in numbers), node
    print(name.hex(), *numbers)
)";

// What python3 prints when script reads text on its standard input.
std::string readByPython(const std::string& script, const std::string& text) {
  TempDir dir;
  testing::RunOptions options = testing::withInput(text);
  // The script goes in as an argument, which leaves standard input free for the text to be read.
  options.args = {"-c", script};
  const ProgramResult result = runProgram(ZDX_PYTHON3, dir.path(), options);
  // A failed assert in a script ends python3 with a status other than 0, and its traceback is what
  // is shown here.
  EXPECT_EQ(result.status, 0) << result.errors;
  return result.output;
}

// Two lower-case digits for each byte, as hex() gives in python3. The casts matter where char is
// signed: byte C9 would be negative, and its shift would index before the digits. With them it
// gives "c9".
std::string hexOf(const std::array<char, kNodeNameLength>& name) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (char c : name) {
    hex.push_back(kDigits[static_cast<unsigned char>(c) >> 4]);
    hex.push_back(kDigits[static_cast<unsigned char>(c) & 0xF]);
  }
  return hex;
}

// In rising order, the order in which the exports must list them. A node without exchanges gives
// an empty vector, which the two readings treat differently.
std::vector<int> exchangesIn(const NodeRecord& r) {
  std::vector<int> exchanges;
  for (int e = kFirstExchange; e <= kLastExchange; ++e) {
    if (hasExchange(r.exchangeBits, static_cast<std::int16_t>(e)))
      exchanges.push_back(e);
  }
  return exchanges;
}

// The part that both readings share. NODEA with dial type 7 and area code 303 gives "4e4f444541 7
// 303", with no blank at the end, so callers add their own.
std::string nodeFields(const NodeRecord& r) {
  return hexOf(r.nodeName) + " " + std::to_string(r.dialType) + " " + std::to_string(r.areaCode);
}

// What kReadCsv prints for the table: a node without exchanges has one row,
// its exchange empty.
std::string csvReading(const NodeTable& table) {
  std::string text = "node,dial_type,area_code,exchange,remark\n";
  for (int i = 0; i < table.count; ++i) {
    const NodeRecord& r = table.records[static_cast<std::size_t>(i)];
    const std::vector<int> exchanges = exchangesIn(r);
    // The blank before the line end is needed: print puts its separator before the empty exchange
    // too. The loop that follows then adds nothing for this node.
    if (exchanges.empty())
      text += nodeFields(r) + " \n";
    for (int e : exchanges)
      text += nodeFields(r) + " " + std::to_string(e) + "\n";
  }
  return text;
}

// What kReadJson prints for the table.
std::string jsonReading(const NodeTable& table) {
  std::string text;
  for (int i = 0; i < table.count; ++i) {
    const NodeRecord& r = table.records[static_cast<std::size_t>(i)];
    text += nodeFields(r);
    // Without exchanges nothing is added, not even a blank, because the script spreads its list
    // into separate arguments and an empty list adds none. That is where this differs from the CSV
    // reading.
    for (int e : exchangesIn(r))
      text += " " + std::to_string(e);
    text += "\n";
  }
  return text;
}

// The table the data file holds, as zdxseek reads it.
NodeTable tableIn(const std::string& data) {
  MemorySource source(data);
  NodeTable table;
  EXPECT_EQ(readCoverageFile(source, table), LoadResult::kComplete);
  return table;
}

TEST(ZdxlistExportTest, TheExampleListReadsBackAsItsNodeTable) {
  const std::string data = made(sourceFile("examples/EXCH.LST"));
  const NodeTable table = tableIn(data);
  // Guards against an empty or nearly empty table, with which the readings would agree while
  // proving little.
  ASSERT_GT(table.count, 1);
  const ProgramResult csv = list(data, {"--format=csv"});
  EXPECT_EQ(csv.errors, "");
  EXPECT_EQ(csv.status, 0);
  EXPECT_TRUE(csv.output.ends_with("\r\n"));
  // The expected text is built from the table as read by the library, so it does not depend on
  // what zdxlist printed.
  EXPECT_EQ(readByPython(kReadCsv, csv.output), csvReading(table));
  const ProgramResult json = list(data, {"--format=json"});
  EXPECT_EQ(json.errors, "");
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(json.output.find('\r'), std::string::npos);
  EXPECT_TRUE(json.output.ends_with("]\n"));
  EXPECT_EQ(readByPython(kReadJson, json.output), jsonReading(table));
}

// Names that no list can carry, and every other kind of byte: CSV and JSON
// carry them all.
TEST(ZdxlistExportTest, EveryNameReadsBackByteForByte) {
  // The names include quotes, commas, line ends, Ctrl-Z and zero bytes. "CAF\xC3\x89" is valid
  // UTF-8 of four characters, so the script turns it back into five bytes as UTF-8.
  // "AB\xC3\x89\xC3" ends in an unfinished sequence, so it is not UTF-8 and must arrive as five
  // characters, one for each byte.
  const NodeTable table = tableOf({
      makeNode(303, 7, "PLAIN", {220, 999}),
      makeNode(303, 7, "A,B\"C", {221}),
      makeNode(415, 10, " BLK ", {}),
      makeNode(415, 11, "CR\rLF", {222, 223}),
      makeNode(415, 11, "LF\n\r\n", {224}),
      makeNode(-1, -32768,
               "Z\x1A"
               "Z\x1A"
               "Z",
               {225}),
      makeNode(32767, 12, "\xC9T\xC9 \xFF", {226}),
      makeNode(201, 7, "CAF\xC3\x89", {227}),
      makeNode(201, 7, "AB\xC3\x89\xC3", {228}),
      makeNode(201, 7, std::string_view("\0\0\0\0\0", 5), {229}),
      makeNode(201, 7, "\t\x01\x7F\x80\"", {230}),
  });
  const std::string data = encodeCoverageFile(table);
  const ProgramResult csv = list(data, {"--format=csv"});
  EXPECT_EQ(csv.errors, "");
  EXPECT_EQ(csv.status, 0);
  EXPECT_EQ(readByPython(kReadCsv, csv.output), csvReading(table));
  const ProgramResult json = list(data, {"--format=json"});
  EXPECT_EQ(json.errors, "");
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(readByPython(kReadJson, json.output), jsonReading(table));
}

// An 8-bit name is read back as its bytes taken as Latin-1; one in UTF-8 as
// its UTF-8 characters.
TEST(ZdxlistExportTest, EightBitNamesReachAJsonReaderAsLatinOneCharacters) {
  const std::string data = encodeCoverageFile(
      tableOf({makeNode(303, 7, "\xC9T\xC9 \xFF"), makeNode(303, 7, "CAF\xC3\x89")}));
  const ProgramResult json = list(data, {"--format=json"});
  // A raw string, so the backslashes are part of the text looked for: bytes above 7F in a name
  // that is not UTF-8 are written as escapes, whereas the UTF-8 name in the next check stands in
  // the output unescaped.
  EXPECT_NE(json.output.find(R"("name":"\u00c9T\u00c9 \u00ff")"), std::string::npos) << json.output;
  EXPECT_NE(json.output.find("\"name\":\"CAF\xC3\x89\""), std::string::npos) << json.output;
  // Prints the code points instead of the bytes. Both names yield 201 for the accented letter,
  // though one holds it as byte C9 and the other as the pair C3 89.
  EXPECT_EQ(readByPython(R"(
import json, sys
for node in json.load(sys.stdin):
    print(*(ord(c) for c in node['name']))
)",
                         json.output),
            "201 84 201 32 255\n67 65 70 201\n");
}

// --- the coverage map ---

// What tidy, an HTML5 checker that runs offline, reports on the page: "" when
// it finds nothing.
std::string tidyReport(const std::string& page) {
  TempDir dir;
  dir.write("page.html", page);
  testing::RunOptions options;
  options.args = {"-q", "-e", "--gnu-emacs", "yes", dir.file("page.html")};
  const ProgramResult result = runProgram(ZDX_TIDY, dir.path(), options);
  // The status is appended unless it is 0, so that a run which fails without a message still gives
  // a text that is not empty.
  return result.errors + (result.status == 0 ? "" : "status " + std::to_string(result.status));
}

// GTEST_SKIP returns from the function it stands in, so this belongs in the test body itself; in a
// helper it would leave the helper alone. The closing semicolon comes from the place of use.
#define SKIP_WITHOUT_TIDY()          \
  if (std::string(ZDX_TIDY).empty()) \
  GTEST_SKIP() << "tidy is not installed (Debian package tidy, scripts/install-deps)"

TEST(ZdxlistHtmlTest, TheExamplePageIsValidAndDatesItsFile) {
  SKIP_WITHOUT_TIDY();
  TempDir dir;
  dir.write("ZDXEXCH.DAT", made(sourceFile("examples/EXCH.LST")));
  // The first entry is the access time, left as it is; the second sets the modification time that
  // the page must show. The fixed value makes the expected date the same on every run.
  const timespec times[2] = {{0, UTIME_OMIT}, {1766304673, 0}};  // 2025-12-21T08:11:13Z
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.file("ZDXEXCH.DAT").c_str(), times, 0), 0);
  RunOptions options;
  options.args = {"--format=html"};
  // Run directly and not through list(), which would write a new file whose date is the time of
  // the test.
  const ProgramResult page = runProgram(ZDXLIST_PATH, dir.path(), options);
  EXPECT_EQ(page.errors, "");
  EXPECT_EQ(page.status, 0);
  EXPECT_EQ(tidyReport(page.output), "");
  // Each text runs from its tag to the line end, so a longer number or name does not pass. There
  // is one area code fewer than there are nodes, so the two counts cannot be swapped unnoticed.
  for (const char* line :
       {"<dt>Nodes<dd>13\n", "<dt>Area codes<dd>12\n", "<dt>Data file<dd>ZDXEXCH.DAT\n",
        "<dt>Modified<dd>2025-12-21T08:11:13Z\n"})
    EXPECT_NE(page.output.find(line), std::string::npos) << line;
  // Nothing the page would fetch: no address, no source, no link but to its own grids.
  for (const char* reference : {"http:", "https:", "://", "src=", "url(", "@import"})
    EXPECT_EQ(page.output.find(reference), std::string::npos) << reference;
  // Visits each link in turn and compares the seven characters "href=#a", which lead to a place
  // within the page itself.
  for (std::size_t at = page.output.find("href="); at != std::string::npos;
       at = page.output.find("href=", at + 1))
    EXPECT_EQ(page.output.compare(at, 7, "href=#a"), 0) << page.output.substr(at, 20);

  // From a pipe it has no date; from a file on standard input, the file's.
  options.args = {"--format=html", "-"};
  options.input = dir.read("ZDXEXCH.DAT");
  const ProgramResult piped = runProgram(ZDXLIST_PATH, dir.path(), options);
  EXPECT_NE(piped.output.find("<dt>Data file<dd>&lt;stdin&gt;\n<dt>Modified<dd>unknown\n"),
            std::string::npos);
  // The piped bytes are taken away, and the shell opens the file as standard input instead.
  // zdxlist is told only "-", so the date must come from the input it was handed.
  options.input.clear();
  options.args = {"-c", "exec \"$0\" --format=html - <ZDXEXCH.DAT", ZDXLIST_PATH};
  const ProgramResult redirected = runProgram("/bin/sh", dir.path(), options);
  EXPECT_NE(redirected.output.find("<dt>Modified<dd>2025-12-21T08:11:13Z\n"), std::string::npos);
}

// Every kind of name, markup and bytes HTML does not take among them.
TEST(ZdxlistHtmlTest, HostileNamesLeaveThePageValid) {
  SKIP_WITHOUT_TIDY();
  // Among the names are the start of a closing script tag, an opening comment and a noncharacter
  // in UTF-8. The three nodes of area code 415 overlap, two on 392 and two on 393, so their names
  // also have to stand together for one exchange.
  const NodeTable table = tableOf({
      makeNode(415, 11, "<b>&\"", {392}),
      makeNode(415, 10, "</scr", {392, 393}),
      makeNode(415, 7, "<!--'", {393}),
      makeNode(-1, -32768, std::string_view("\0\x01\x1A\r\n", 5), {200}),
      makeNode(32767, 12, "\xC9T\x85 \xFF", {999}),
      makeNode(201, 7, "\xEF\xBF\xBE\x7F ", {555}),
  });
  const ProgramResult page = list(encodeCoverageFile(table), {"--format=html"});
  EXPECT_EQ(page.status, 0);
  EXPECT_EQ(tidyReport(page.output), "");
}

// The page's Content-Security-Policy fetches nothing and runs only its own
// style sheet and script, named by their SHA-256, which the build computes
// (cmake/EmbedText.cmake): a wrong hash would leave the page without either.
TEST(ZdxlistHtmlTest, ThePolicyLetsOnlyThePagesOwnStyleAndScriptRun) {
  const ProgramResult page = list(made(sourceFile("examples/EXCH.LST")), {"--format=html"});
  ASSERT_EQ(page.status, 0);
  // The delimiter py is needed because the script itself has a parenthesis followed by a quote,
  // which would end a plain raw string. The script hashes the exact text between the tags, so even
  // a blank added there changes the digest. It prints True on a match, and otherwise both
  // policies, so that the failure shows them.
  const std::string kReadPolicy = R"py(
import base64, hashlib, re, sys
page = sys.stdin.read()
policy = re.findall(r'<meta http-equiv=Content-Security-Policy content="([^"]*)">', page)
assert len(policy) == 1, policy
digests = []
for tag in ('style', 'script'):
    bodies = re.findall('<%s>(.*?)</%s>' % (tag, tag), page, re.S)
    assert len(bodies) == 1 and page.count('<' + tag) == 1, tag
    digests.append(base64.b64encode(hashlib.sha256(bodies[0].encode()).digest()).decode())
expected = "default-src 'none'; style-src 'sha256-%s'; script-src 'sha256-%s'" % tuple(digests)
print(policy[0] == expected or policy[0] + " is not " + expected)
)py";
  EXPECT_EQ(readByPython(kReadPolicy, page.output), "True\n");
}

// A full table as real lists are, 76 nodes over 10 area codes, stays within 300 KB.
TEST(ZdxlistHtmlTest, AFullTableOfTenAreaCodesIsAtMost300KB) {
  std::mt19937 rng(20261221);
  for (int round = 0; round < 5; ++round) {
    const ProgramResult page =
        list(encodeCoverageFile(testing::coverageLikeTable(rng, kMaxNodes, 10)), {"--format=html"});
    EXPECT_EQ(page.status, 0);
    // The limit is 307200 bytes. It is checked on five different tables from one seeded generator,
    // and a failure gives the round.
    EXPECT_LE(page.output.size(), 300u * 1024) << "round " << round;
  }
}

}  // namespace
}  // namespace zdx
