// The command line of zdxmake and zdxseek, run for real: a lone request for
// help or the version is answered and touches no file; any other argument is
// warned about and changes nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/messages.h"
#include "checker/messages.h"
#include "tests/support/run_program.h"

namespace zdx {
namespace {

using testing::ProgramResult;
using testing::RunOptions;
using testing::runProgram;
using testing::TempDir;

const std::string kList =
    "*NODEA\r\n"
    "7 2 303 220 221\r\n";
const std::string kOldData = "an old data file, never read or written here";
// Queries that would answer, were the input read.
const std::string kQueries = "303\r220\r\r\r";

struct Program {
  std::string name;
  std::string path;
  std::string_view help;
  std::string reads;
};

std::vector<Program> programs() {
  return {{"zdxmake", testing::zdxmakePath(), zdxmake_messages::kHelp, "EXCH.LST"},
          {"zdxseek", testing::zdxseekPath(), zdxseek_messages::kHelp, "ZDXEXCH.DAT"}};
}

ProgramResult runIn(const TempDir& dir, const Program& program, std::vector<std::string> args) {
  RunOptions options;
  options.input = kQueries;
  options.args = std::move(args);
  return runProgram(program.path, dir.path(), options);
}

TEST(CommandLineTest, HelpAndVersionAnswerAndTouchNoFile) {
  for (const Program& program : programs()) {
    const std::string version =
        program.name + " (ZDX Coverage Tools) " ZDX_TEST_VERSION ", MIT licence\n";
    const struct {
      std::string arg;
      std::string output;
    } cases[] = {{"--help", std::string(program.help)},
                 {"-h", std::string(program.help)},
                 {"--version", version}};
    for (const auto& c : cases) {
      SCOPED_TRACE(program.name + " " + c.arg);
      TempDir dir;
      dir.write("EXCH.LST", kList);
      dir.write("ZDXEXCH.DAT", kOldData);
      const ProgramResult result = runIn(dir, program, {c.arg});
      EXPECT_EQ(result.output, c.output);
      EXPECT_EQ(result.errors, "");
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(dir.entries(), (std::vector<std::string>{"EXCH.LST", "ZDXEXCH.DAT"}));
      EXPECT_EQ(dir.read("ZDXEXCH.DAT"), kOldData);
    }
  }
}

TEST(CommandLineTest, AnAnswerThatCannotBeWrittenIsAFailure) {
  std::vector<Program> all = programs();
  all.push_back({"zdxlist", ZDXLIST_PATH, {}, ""});
  for (const Program& program : all) {
    for (const char* arg : {"--help", "--version"}) {
      TempDir dir;
      RunOptions options;
      options.args = {"-c", "exec \"$0\" \"$1\" >/dev/full", program.path, arg};
      const ProgramResult result = runProgram("/bin/sh", dir.path(), options);
      EXPECT_EQ(result.errors, program.name + ": cannot write standard output\n") << arg;
      EXPECT_EQ(result.status, 1) << program.name << " " << arg;
    }
  }
}

TEST(CommandLineTest, HelpIsUnixTextThatPointsToTheManualPage) {
  for (const Program& program : programs()) {
    const std::string help(program.help);
    EXPECT_EQ(help.find('\r'), std::string::npos) << program.name;
    EXPECT_EQ(help.back(), '\n') << program.name;
    EXPECT_NE(help.find(program.reads), std::string::npos) << program.name;
    EXPECT_NE(help.find(program.name + "(1)"), std::string::npos) << program.name;
  }
}

TEST(CommandLineTest, AnyOtherArgumentsAreWarnedAboutAndChangeNothingElse) {
  for (const Program& program : programs()) {
    // The run without arguments, in a directory where both programs work.
    TempDir plainDir;
    plainDir.write("EXCH.LST", kList);
    const ProgramResult made = runProgram(testing::zdxmakePath(), plainDir.path());
    ASSERT_EQ(made.status, 0);
    const std::string data = plainDir.read("ZDXEXCH.DAT");
    const ProgramResult plain = runIn(plainDir, program, {});
    ASSERT_EQ(plain.errors, "");

    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"EXCH.LST"}, {"-f"}, {"--help", "--version"}, {""}, {"-h", "x y"}}) {
      SCOPED_TRACE(program.name + " " + ::testing::PrintToString(args));
      TempDir dir;
      dir.write("EXCH.LST", kList);
      dir.write("ZDXEXCH.DAT", data);
      const ProgramResult result = runIn(dir, program, args);
      std::string warnings;
      for (const std::string& arg : args) {
        warnings += program.name + ": ignoring argument '" + arg + "': " + program.name +
                    " reads " + program.reads + " in the current directory (see " + program.name +
                    " --help)\n";
      }
      EXPECT_EQ(result.errors, warnings);
      EXPECT_EQ(result.output, plain.output);
      EXPECT_EQ(result.status, plain.status);
      EXPECT_EQ(dir.read("ZDXEXCH.DAT"), data);
      EXPECT_EQ(dir.entries(), (std::vector<std::string>{"EXCH.LST", "ZDXEXCH.DAT"}));
    }
  }
}

}  // namespace
}  // namespace zdx
