// zdxlint run for real in a fresh directory: its command line, exit statuses
// and the exact count on standard error; the example list, which lints
// clean; and every fixture under tests/lint/, NAME.lst reported exactly as
// NAME.expected says.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/source_file.h"
#include "zdxlint/messages.h"

namespace zdx {
namespace {

using testing::ProgramResult;
using testing::RunOptions;
using testing::runProgram;
using testing::sourceFile;
using testing::TempDir;

const std::string kUsage = "Usage: zdxlint [OPTIONS] [FILE]\n";

// zdxlint with args in a fresh directory that holds the list under fileName
// (none when fileName is empty); it must leave the directory as it was.
ProgramResult lint(const std::string& list, std::vector<std::string> args = {},
                   const std::string& fileName = "EXCH.LST", std::string input = {}) {
  TempDir dir;
  if (!fileName.empty())
    dir.write(fileName, list);
  const std::vector<std::string> before = dir.entries();
  RunOptions options;
  options.args = std::move(args);
  options.input = std::move(input);
  ProgramResult result = runProgram(ZDXLINT_PATH, dir.path(), options);
  EXPECT_EQ(dir.entries(), before) << "zdxlint writes no file";
  if (!fileName.empty()) {
    EXPECT_EQ(dir.read(fileName), list);
  }
  return result;
}

std::string exampleList() {
  return sourceFile("examples/EXCH.LST");
}

TEST(ZdxlintTest, TheExampleListIsClean) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{}, {"EXCH.LST"}, {"--", "EXCH.LST"}}) {
    const ProgramResult result = lint(exampleList(), args);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, "zdxlint: 0 warnings, 0 errors in 13 nodes\n");
    EXPECT_EQ(result.status, 0);
  }
}

TEST(ZdxlintTest, HelpAndVersionGoToStandardOutputAndReadNoFile) {
  const std::string version = "zdxlint (ZDX Coverage Tools) " ZDX_TEST_VERSION ", MIT licence\n";
  const struct {
    std::vector<std::string> args;
    std::string output;
  } cases[] = {
      {{"--help"}, std::string(zdxlint_messages::kHelp)},
      {{"-h"}, std::string(zdxlint_messages::kHelp)},
      {{"--version"}, version},
      // The first request decides, before any file is looked at.
      {{"--pedantic", "--version", "-x", "missing.lst"}, version},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const ProgramResult result = lint("", c.args, "");
    EXPECT_EQ(result.output, c.output);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.status, 0);
  }
  const std::string help(zdxlint_messages::kHelp);
  EXPECT_EQ(help.find('\r'), std::string::npos);
  EXPECT_NE(help.find("zdxlint(1)"), std::string::npos);
}

TEST(ZdxlintTest, BadUsageGivesUsageOnStandardErrorAndStatus2) {
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"-x"}, "zdxlint: unknown option '-x'\n"},
      {{"--quiet", "--bogus", "EXCH.LST"}, "zdxlint: unknown option '--bogus'\n"},
      {{"-qx"}, "zdxlint: unknown option '-x'\n"},
      {{"EXCH.LST", "EXCH.LST"}, "zdxlint: too many arguments\n"},
      {{"-", "EXCH.LST"}, "zdxlint: too many arguments\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const ProgramResult result = lint(exampleList(), c.args);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, c.message + kUsage);
    EXPECT_EQ(result.status, 2);
  }
}

TEST(ZdxlintTest, AListThatCannotBeOpenedIsNamedWithTheReasonAndStatus2) {
  const struct {
    std::vector<std::string> args;
    std::string message;
    std::string listName = "OTHER";
  } cases[] = {
      {{}, "zdxlint: EXCH.LST: No such file or directory\n"},
      {{"missing.lst"}, "zdxlint: missing.lst: No such file or directory\n"},
      {{"."}, "zdxlint: .: Is a directory\n"},
      // An empty name is no file, not the list beside it.
      {{""}, "zdxlint: : No such file or directory\n", "EXCH.LST"},
  };
  for (const auto& c : cases) {
    const ProgramResult result = lint(exampleList(), c.args, c.listName);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, c.message);
    EXPECT_EQ(result.status, 2);
  }
}

// A list with a note, two warnings and an error, in three nodes; one with a
// warning alone; one with a note alone.
const std::string kMixed =
    "*NODEA\n7 2 303 220 1500\n*NODEB\n7 1 303 5.5\n*NODEC\n7 2 303 220 99999\n";
const std::string kWarned = "*NODEA\n7 2 303 220 1500\n";
const std::string kNoted = "*NODEA\n7 1 303 221\n*NODEB\n7 1 303 &H12C\n";

// Each finding's "FILE:LINE:COLUMN: SEVERITY:", without the sentence that
// follows, which is the findings' own to word.
std::string placesOf(const std::string& output) {
  std::string places;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    std::size_t end = std::string::npos;
    for (const char* severity : {": note:", ": warning:", ": error:"}) {
      if (const std::size_t at = line.find(severity); at < end)
        end = at + std::strlen(severity);
    }
    places += line.substr(0, end) + "\n";
  }
  return places;
}

// Which findings are printed and counted, under which name, and the status.
TEST(ZdxlintTest, FindingsArePrintedCountedAndNamedAsOpened) {
  const struct {
    const char* what;
    std::string list;
    std::vector<std::string> args;
    std::string fileName;
    std::string places;  // "" for no output
    std::string errors;
    int status;
  } cases[] = {
      {"warnings and an error",
       kMixed,
       {},
       "EXCH.LST",
       "EXCH.LST:2:13: warning:\nEXCH.LST:4:9: warning:\nEXCH.LST:6:13: error:\n",
       "zdxlint: 2 warnings, 1 error in 3 nodes\n",
       1},
      {"notes too",
       kMixed,
       {"--pedantic"},
       "EXCH.LST",
       "EXCH.LST:2:13: warning:\nEXCH.LST:4:9: note:\nEXCH.LST:4:9: warning:\n"
       "EXCH.LST:6:13: error:\n",
       "zdxlint: 1 note, 2 warnings, 1 error in 3 nodes\n",
       1},
      {"errors only", kMixed, {"--quiet"}, "EXCH.LST", "EXCH.LST:6:13: error:\n", "", 1},
      {"errors only, notes or not",
       kMixed,
       {"-q", "--pedantic"},
       "EXCH.LST",
       "EXCH.LST:6:13: error:\n",
       "",
       1},
      {"one warning",
       kWarned,
       {},
       "EXCH.LST",
       "EXCH.LST:2:13: warning:\n",
       "zdxlint: 1 warning, 0 errors in 1 node\n",
       1},
      {"a warning is nothing to quiet", kWarned, {"--quiet"}, "EXCH.LST", "", "", 0},
      {"a note is reported",
       kNoted,
       {"--pedantic"},
       "EXCH.LST",
       "EXCH.LST:4:9: note:\n",
       "zdxlint: 1 note, 0 warnings, 0 errors in 2 nodes\n",
       1},
      {"a note unasked for",
       kNoted,
       {},
       "EXCH.LST",
       "",
       "zdxlint: 0 warnings, 0 errors in 2 nodes\n",
       0},
      {"found without regard to case",
       kWarned,
       {},
       "exch.Lst",
       "exch.Lst:2:13: warning:\n",
       "zdxlint: 1 warning, 0 errors in 1 node\n",
       1},
      {"named",
       kWarned,
       {"--", "-my.lst"},
       "-my.lst",
       "-my.lst:2:13: warning:\n",
       "zdxlint: 1 warning, 0 errors in 1 node\n",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramResult result = lint(c.list, c.args, c.fileName);
    EXPECT_EQ(placesOf(result.output), c.places);
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(result.status, c.status);
  }
}

// "-" reads standard input, named <stdin>, even where a list lies in the
// current directory.
TEST(ZdxlintTest, ADashReadsStandardInput) {
  const ProgramResult result = lint(exampleList(), {"-"}, "EXCH.LST", kWarned);
  EXPECT_EQ(placesOf(result.output), "<stdin>:2:13: warning:\n");
  EXPECT_EQ(result.errors, "zdxlint: 1 warning, 0 errors in 1 node\n");
  EXPECT_EQ(result.status, 1);
}

// Lines end with LF alone, whatever the list's line ends.
TEST(ZdxlintTest, FindingsAreUnixTextLines) {
  std::string crLf;
  for (char c : kMixed)
    crLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const ProgramResult result = lint(crLf, {"--pedantic"});
  EXPECT_EQ(result.output.find('\r'), std::string::npos);
  EXPECT_EQ(result.output.back(), '\n');
}

// "zdxlint args... > /dev/full".
ProgramResult lintIntoFullDevice(const std::string& list, const std::vector<std::string>& args) {
  TempDir dir;
  dir.write("EXCH.LST", list);
  RunOptions options;
  options.args = {"-c", "exec \"$0\" \"$@\" >/dev/full", ZDXLINT_PATH};
  options.args.insert(options.args.end(), args.begin(), args.end());
  return runProgram("/bin/sh", dir.path(), options);
}

// Findings, help or version that cannot be written end the run with status
// 2 and no count; a clean list has nothing to lose.
TEST(ZdxlintTest, LostOutputIsAFailureWithStatus2) {
  const struct {
    std::string list;
    std::vector<std::string> args;
    std::string errors;
    int status;
  } cases[] = {
      {kMixed, {}, "zdxlint: cannot write standard output\n", 2},
      {kMixed, {"--help"}, "zdxlint: cannot write standard output\n", 2},
      {kMixed, {"--version"}, "zdxlint: cannot write standard output\n", 2},
      {exampleList(), {}, "zdxlint: 0 warnings, 0 errors in 13 nodes\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? c.errors : c.args[0]);
    const ProgramResult result = lintIntoFullDevice(c.list, c.args);
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(result.status, c.status);
  }
}

// --- the fixtures of tests/lint/ ---------------------------------------------

const std::filesystem::path kFixtures = std::filesystem::path(ZDX_SOURCE_DIR) / "tests" / "lint";

// Every NAME of a NAME.lst that has a NAME.expected beside it, sorted.
std::vector<std::string> fixtureNames() {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(kFixtures, error)) {
    const std::filesystem::path path = entry.path();
    if (path.extension() == ".lst" &&
        std::filesystem::exists(std::filesystem::path(path).replace_extension(".expected")))
      names.push_back(path.stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class LintFixtureTest : public ::testing::TestWithParam<std::string> {};

// The report of NAME.lst, copied to EXCH.LST and linted in place (with
// --pedantic for a NAME that begins with "pedantic-"), is NAME.expected byte
// for byte; the count on standard error agrees with it; a report ends with
// status 1, none with 0.
TEST_P(LintFixtureTest, ReportIsTheExpectedOne) {
  const std::string& name = GetParam();
  const std::string list = sourceFile("tests/lint/" + name + ".lst");
  const std::string expected = sourceFile("tests/lint/" + name + ".expected");
  const bool pedantic = name.starts_with("pedantic-");
  const ProgramResult result =
      lint(list, pedantic ? std::vector<std::string>{"--pedantic"} : std::vector<std::string>{});
  EXPECT_EQ(result.output, expected);
  EXPECT_EQ(result.status, expected.empty() ? 0 : 1);

  auto count = [&](const std::string& severity) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = expected.find(": " + severity + ": ", at)) != std::string::npos;
         ++at)
      ++n;
    return std::to_string(n) + " " + severity + (n == 1 ? "" : "s");
  };
  const std::string counts =
      (pedantic ? count("note") + ", " : std::string()) + count("warning") + ", " + count("error");
  EXPECT_TRUE(std::regex_match(result.errors,
                               std::regex("zdxlint: " + counts + " in (1 node|[0-9]+ nodes)\n")))
      << result.errors;
}

// A fixture's name as a test's: letters, digits and underscores.
std::string testName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
      '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LintFixtureTest, ::testing::ValuesIn(fixtureNames()), testName);

// zdxlint --fix or --diff on list in a fresh directory: what it prints, its
// status and the list it leaves.
struct FixRun {
  ProgramResult result;
  std::string list;
};

FixRun fix(const std::string& list, std::vector<std::string> args) {
  TempDir dir;
  dir.write("EXCH.LST", list);
  RunOptions options;
  options.args = std::move(args);
  FixRun run{runProgram(ZDXLINT_PATH, dir.path(), options), dir.read("EXCH.LST")};
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"EXCH.LST"}) << "no other file is left";
  return run;
}

// A miscounted node, a long group, odd number forms, an exchange twice, an
// empty field and headers out of place, written with CR LF.
const std::string kFixable =
    "Remarks stay.\r\n"
    "*NODEA  north\r\n7 3 303 220 221 222 223\r\n"
    "*NODEB\r\n10,17\r\n415\r\n"
    "200 201 202 203 204 205 206 207 208 209 210 211 212 213 214 215 216\r\n"
    "  *NODEC\r\n7 4 303 979! &H190 229. 229 *NODED\r\n7 1 303 220,,221\r\n";
const std::string kFixed =
    "Remarks stay.\r\n"
    "*NODEA  north\r\n7 4 303 220 221 222 223\r\n"
    "*NODEB\r\n10,17\r\n415\r\n"
    "200 201 202 203 204 205 206 207 208 209 210 211 212 213 214 415 215 216\r\n"
    "*NODEC\r\n7 3 303 979 400 229\r\n*NODED\r\n7 2 303 220,221\r\n";

TEST(ZdxlintFixTest, FixAndDiffOnLists) {
  const struct {
    const char* what;
    std::string list;
    std::vector<std::string> args;
    std::string listAfter;
    std::string output;
    std::string errors;
    int status;
  } cases[] = {
      {"safe fixes",
       kFixable,
       {"--fix"},
       kFixed,
       "",
       "zdxlint: 11 fixed, 0 remain (0 errors)\n",
       0},
      {"fixed again", kFixed, {"--fix"}, kFixed, "", "zdxlint: 0 fixed, 0 remain (0 errors)\n", 0},
      {"what remains",
       "*NODEA\n8 3 303 220 221\n",
       {"--fix", "EXCH.LST"},
       "*NODEA\n8 2 303 220 221\n",
       "EXCH.LST:2:1: warning: node 'NODEA' (line 1) has dial type 8, which is kept but has no "
       "dialling form\n",
       "zdxlint: 1 fixed, 1 remain (0 errors)\n",
       1},
      // The count's fix would bring NODEB's bad number to light.
      {"an error after the fixes",
       "*NODEA\n7 3 303 220 221\n*NODEB\n7 1 303 99999\n",
       {"--fix"},
       "*NODEA\n7 3 303 220 221\n*NODEB\n7 1 303 99999\n",
       "EXCH.LST:3:1: warning: the header line of node 'NODEB' (line 3) is read as fields of node "
       "'NODEA' (line 1), whose count of 3 is more than the 2 exchange fields before it; node "
       "'NODEB' is lost\n"
       "EXCH.LST:4:1: warning: node 'NODEA' (line 1) has a count of 3 but more numbers follow; "
       "the 4 numbers from 7 on line 4 are skipped\n",
       "zdxlint: 0 fixed, 2 remain (0 errors)\n",
       1},
      {"an error no fix ends",
       "*NODEA\n7 1 303 220\n*NODEB\n7 2 303 99999 220.\n",
       {"--fix"},
       "*NODEA\n7 1 303 220\n*NODEB\n7 2 303 99999 220.\n",
       "EXCH.LST:4:9: error: field '99999' of node 'NODEB' (line 3) does not fit 16 bits; zdxmake "
       "stops with a bad number on line 4 and writes no data file\n",
       "zdxlint: 0 fixed, 1 remain (1 error)\n",
       1},
      {"a diff",
       "*NODEA\r\n7 1 303 220 221\r\nremark\r\n",
       {"--diff"},
       "*NODEA\r\n7 1 303 220 221\r\nremark\r\n",
       "--- EXCH.LST\n+++ EXCH.LST\n@@ -1,3 +1,3 @@\n *NODEA\r\n-7 1 303 220 221\r\n"
       "+7 2 303 220 221\r\n remark\r\n",
       "",
       1},
      {"no diff", kFixed, {"--diff"}, kFixed, "", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const FixRun run = fix(c.list, c.args);
    EXPECT_EQ(run.list, c.listAfter);
    EXPECT_EQ(run.result.output, c.output);
    EXPECT_EQ(run.result.errors, c.errors);
    EXPECT_EQ(run.result.status, c.status);
  }
}

// Standard input has no file to rewrite; its diff is shown all the same.
TEST(ZdxlintFixTest, StandardInputIsDiffedButNotFixed) {
  const ProgramResult refused = lint("", {"--fix", "-"}, "", "*NODEA\n7 2 303 220\n");
  EXPECT_EQ(refused.output, "");
  EXPECT_EQ(refused.errors, "zdxlint: --fix cannot rewrite standard input; use --diff\n" + kUsage);
  EXPECT_EQ(refused.status, 2);
  const ProgramResult diffed = lint("", {"--diff", "-"}, "", "*NODEA\n7 2 303 220\n");
  EXPECT_EQ(diffed.output,
            "--- <stdin>\n+++ <stdin>\n@@ -1,2 +1,2 @@\n *NODEA\n-7 2 303 220\n"
            "+7 1 303 220\n");
  EXPECT_EQ(diffed.status, 1);
}

// The list is rewritten through its symbolic link, keeping its mode; in a
// directory that cannot be written it is left as it was.
TEST(ZdxlintFixTest, TheRewriteIsTheDataFilesReplacement) {
  TempDir dir;
  dir.write("real.lst", "*NODEA\n7 2 303 220\n");
  std::filesystem::permissions(dir.file("real.lst"), std::filesystem::perms(0640));
  std::filesystem::create_symlink("real.lst", dir.file("EXCH.LST"));
  RunOptions options;
  options.args = {"--fix"};
  const ProgramResult fixed = runProgram(ZDXLINT_PATH, dir.path(), options);
  EXPECT_EQ(fixed.status, 0) << fixed.errors;
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("EXCH.LST")));
  EXPECT_EQ(dir.read("real.lst"), "*NODEA\n7 1 303 220\n");
  EXPECT_EQ(std::filesystem::status(dir.file("real.lst")).permissions(),
            std::filesystem::perms(0640));

  if (::geteuid() == 0)
    GTEST_SKIP() << "root writes a directory whatever its mode";
  dir.write("real.lst", "*NODEA\n7 2 303 220\n");
  std::filesystem::permissions(dir.path(), std::filesystem::perms(0555));
  const ProgramResult refused = runProgram(ZDXLINT_PATH, dir.path(), options);
  std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
  EXPECT_EQ(refused.status, 2);
  EXPECT_TRUE(refused.errors.starts_with("zdxlint: cannot write EXCH.LST: ")) << refused.errors;
  EXPECT_EQ(dir.read("real.lst"), "*NODEA\n7 2 303 220\n");
}

// The README's example of fixing a list is what zdxlint prints on the list
// it shows.
TEST(ZdxlintFixTest, TheReadmeExampleIsWhatZdxlintPrints) {
  std::vector<std::string> lines;
  std::istringstream readme(sourceFile("README.md"));
  for (std::string line; std::getline(readme, line);)
    lines.push_back(line.starts_with("    ") ? line.substr(4) : line);
  auto after = [&](const std::string& command) {
    auto at = std::find(lines.begin(), lines.end(), command);
    EXPECT_NE(at, lines.end()) << command;
    std::string shown;
    for (++at; at != lines.end() && !at->starts_with("$ ") && !at->empty(); ++at)
      shown += *at + "\n";
    return shown;
  };
  const std::string list = after("$ cat EXCH.LST");
  const FixRun diffed = fix(list, {"--diff"});
  EXPECT_EQ(diffed.result.output, after("$ zdxlint --diff"));
  const FixRun fixed = fix(list, {"--fix"});
  EXPECT_EQ(fixed.result.output + fixed.result.errors, after("$ zdxlint --fix"));
}

}  // namespace
}  // namespace zdx
