/*
 * Pins down when readCommandLine takes an argument as a request and when it ignores it, and the
 * exact wording of the warning.
 */
#include "coverage/command_line.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace zdx {
namespace {

// A request counts only when it stands alone: "--help" with "--version" runs the program and
// ignores both. Shortened forms such as "--he" and an empty argument are ignored as well.
TEST(CommandLineTest, OnlyALoneRequestIsAnswered) {
  const struct {
    std::vector<std::string_view> args;
    Request request;
    std::size_t ignored;
  } cases[] = {
      {{}, Request::kRun, 0},
      {{"--help"}, Request::kHelp, 0},
      {{"-h"}, Request::kHelp, 0},
      {{"--version"}, Request::kVersion, 0},
      {{"-V"}, Request::kRun, 1},
      {{"--help", "--version"}, Request::kRun, 2},
      {{"EXCH.LST", "-h"}, Request::kRun, 2},
      {{"--he"}, Request::kRun, 1},
      {{""}, Request::kRun, 1},
  };
  for (const auto& c : cases) {
    const CommandLine commandLine = readCommandLine(c.args);
    EXPECT_EQ(commandLine.request, c.request) << testing::PrintToString(c.args);
    EXPECT_EQ(commandLine.ignored.size(), c.ignored) << testing::PrintToString(c.args);
  }
}

TEST(CommandLineTest, IgnoredArgumentsKeepTheirOrder) {
  const std::vector<std::string_view> args = {"b", "a"};
  // Comparing whole vectors checks the order too; "b" before "a" would expose sorting.
  EXPECT_EQ(readCommandLine(args).ignored, args);
}

TEST(CommandLineTest, WarningNamesTheArgumentAndTheFileRead) {
  EXPECT_EQ(ignoredArgumentWarning("zdxmake", "EXCH.LST", "-f"),
            "zdxmake: ignoring argument '-f': zdxmake reads EXCH.LST in the current directory "
            "(see zdxmake --help)");
}

}  // namespace
}  // namespace zdx
