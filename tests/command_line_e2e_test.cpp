// The command line of the programs, run for real: a request for help or the
// version, wherever it stands, is answered and touches no file; an unknown
// option is refused and touches no file (zdxmake's files named on its
// command line: zdxmake_e2e_test.cpp; zdxseek answers its operands as
// telephone numbers: answers_e2e_test.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "zdxlint/messages.h"
#include "zdxlist/messages.h"
#include "zdxmake/messages.h"
#include "zdxseek/messages.h"

namespace zdx {
namespace {

using testing::ProgramResult;
using testing::RunOptions;
using testing::runProgram;
using testing::TempDir;

// A complete node, two exchanges announced and two given, so a zdxmake that went to work would
// have something to write over the old data file.
const std::string kList =
    "*NODEA\r\n"
    "7 2 303 220 221\r\n";
const std::string kOldData = "an old data file, never read or written here";
// Queries that would answer, were the input read.
const std::string kQueries = "303\r220\r\r\r";

// help is the text expected from --help, and reads is the file name that text must mention.
struct Program {
  std::string name;
  std::string path;
  std::string_view help;
  std::string reads;
};

// The two programs whose help is checked in full; a test that needs another adds it to its own
// copy.
std::vector<Program> programs() {
  return {{"zdxmake", testing::zdxmakePath(), zdxmake_messages::kHelp, "EXCH.LST"},
          {"zdxseek", testing::zdxseekPath(), zdxseek_messages::kHelp, "ZDXEXCH.DAT"}};
}

// Every run gets the queries as input, so one that went past the option would have something to
// answer.
ProgramResult runIn(const TempDir& dir, const Program& program, std::vector<std::string> args) {
  RunOptions options;
  options.input = kQueries;
  options.args = std::move(args);
  return runProgram(program.path, dir.path(), options);
}

TEST(CommandLineTest, HelpAndVersionAnswerAndTouchNoFile) {
  for (const Program& program : programs()) {
    // The version macro must be a string literal, since it is joined to its neighbours before the
    // name is added.
    const std::string version =
        program.name + " (ZDX Coverage Tools) " ZDX_TEST_VERSION ", MIT licence\n";
    // The first request wins: with --version before -h the version is printed. The unknown -v
    // ahead of it is passed over, though alone it is a usage error. A request also wins over a
    // file operand before it and over what follows "--".
    const struct {
      std::vector<std::string> args;
      std::string output;
    } cases[] = {{{"--help"}, std::string(program.help)},
                 {{"-h"}, std::string(program.help)},
                 {{"--version"}, version},
                 {{"EXCH.LST", "--help"}, std::string(program.help)},
                 {{"-v", "--version", "-h"}, version},
                 {{"-h", "--", "x"}, std::string(program.help)}};
    for (const auto& c : cases) {
      SCOPED_TRACE(program.name + " " + ::testing::PrintToString(c.args));
      TempDir dir;
      dir.write("EXCH.LST", kList);
      dir.write("ZDXEXCH.DAT", kOldData);
      const ProgramResult result = runIn(dir, program, c.args);
      EXPECT_EQ(result.output, c.output);
      EXPECT_EQ(result.errors, "");
      EXPECT_EQ(result.status, 0);
      // The exact list of entries also rules out a leftover temporary file.
      EXPECT_EQ(dir.entries(), (std::vector<std::string>{"EXCH.LST", "ZDXEXCH.DAT"}));
      EXPECT_EQ(dir.read("ZDXEXCH.DAT"), kOldData);
    }
  }
}

TEST(CommandLineTest, AnAnswerThatCannotBeWrittenIsAFailure) {
  std::vector<Program> all = programs();
  // zdxlist has no expected help text here, which does no harm because this test compares just the
  // complaint and the status.
  all.push_back({"zdxlist", ZDXLIST_PATH, {}, ""});
  for (const Program& program : all) {
    for (const char* arg : {"--help", "--version"}) {
      TempDir dir;
      RunOptions options;
      // The shell execs the program with its output on /dev/full, where every write fails. The
      // directory is empty, so the complaint must be about the output and not about a file that is
      // absent.
      options.args = {"-c", "exec \"$0\" \"$1\" >/dev/full", program.path, arg};
      const ProgramResult result = runProgram("/bin/sh", dir.path(), options);
      EXPECT_EQ(result.errors, program.name + ": cannot write standard output\n") << arg;
      // The status is 1 for zdxseek too, although losing its answers to telephone numbers gives 2.
      EXPECT_EQ(result.status, 1) << program.name << " " << arg;
    }
  }
}

TEST(CommandLineTest, HelpIsUnixTextThatPointsToTheManualPage) {
  for (const Program& program : programs()) {
    const std::string help(program.help);
    // The text is for a Unix terminal or pipe, so it has no CR and its last line is ended.
    EXPECT_EQ(help.find('\r'), std::string::npos) << program.name;
    EXPECT_EQ(help.back(), '\n') << program.name;
    EXPECT_NE(help.find(program.reads), std::string::npos) << program.name;
    EXPECT_NE(help.find(program.name + "(1)"), std::string::npos) << program.name;
  }
}

// Every program: an unknown option is a usage error that reads and writes no
// file, however many other arguments there are; only the first one is named.
TEST(CommandLineTest, AnUnknownOptionIsAUsageError) {
  // The usage constants have no line end of their own, so it is added here.
  const std::string makeUsage = std::string(zdxmake_messages::kUsage) + "\n";
  const std::string seekUsage = std::string(zdxseek_messages::kUsage) + "\n";
  const std::string listUsage = std::string(zdxlist_messages::kUsage) + "\n";
  const std::string lintUsage = std::string(zdxlint_messages::kUsage) + "\n";
  // "--verbose=1" is named with its value, as typed, and the later -x is not mentioned. "---"
  // counts as an option, not as the end of options. For zdxlist the unknown --csv is reported
  // ahead of the wrong format value, although that comes first. "-" before -q does not get
  // standard input read.
  const struct {
    std::string path;
    std::vector<std::string> args;
    std::string errors;
  } cases[] = {
      {testing::zdxmakePath(), {"-v"}, "zdxmake: unknown option '-v'\n" + makeUsage},
      {testing::zdxmakePath(),
       {"EXCH.LST", "--verbose=1", "-x"},
       "zdxmake: unknown option '--verbose=1'\n" + makeUsage},
      {testing::zdxmakePath(), {"--hex"}, "zdxmake: unknown option '--hex'\n" + makeUsage},
      {testing::zdxseekPath(), {"-", "-q"}, "zdxseek: unknown option '-q'\n" + seekUsage},
      {testing::zdxseekPath(), {"---"}, "zdxseek: unknown option '---'\n" + seekUsage},
      {testing::zdxseekPath(),
       {"--format=csv", "415-392", "--bogus"},
       "zdxseek: unknown option '--bogus'\n" + seekUsage},
      {ZDXLIST_PATH, {"-x"}, "zdxlist: unknown option '-x'\n" + listUsage},
      {ZDXLIST_PATH,
       {"--format=bogus", "ZDXEXCH.DAT", "--csv"},
       "zdxlist: unknown option '--csv'\n" + listUsage},
      {ZDXLINT_PATH, {"--bogus"}, "zdxlint: unknown option '--bogus'\n" + lintUsage},
      {ZDXLINT_PATH, {"EXCH.LST", "-Q"}, "zdxlint: unknown option '-Q'\n" + lintUsage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " " + ::testing::PrintToString(c.args));
    TempDir dir;
    dir.write("EXCH.LST", kList);
    dir.write("ZDXEXCH.DAT", kOldData);
    RunOptions options;
    options.input = kQueries;
    options.args = c.args;
    const ProgramResult result = runProgram(c.path, dir.path(), options);
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(result.output, "");
    // A usage error is 2 in all four programs, apart from the 1 of an answer that cannot be
    // written.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"EXCH.LST", "ZDXEXCH.DAT"}));
    // Comparing the content catches a file rewritten under the same name, which the list of
    // entries would not show.
    EXPECT_EQ(dir.read("ZDXEXCH.DAT"), kOldData);
  }
}

}  // namespace
}  // namespace zdx
