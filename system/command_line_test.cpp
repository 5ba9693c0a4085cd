#include "system/command_line.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string_view>
#include <vector>

namespace zdx {
namespace {

using Args = std::vector<std::string_view>;

TEST(CommandLineTest, ArgumentsAreSortedAsOptionsAndOperands) {
  const std::vector<std::string_view> known = {"--quiet", "--format="};
  const struct {
    Args args;
    Request request;
    Args options;
    std::string_view unknown;
    Args operands;
  } cases[] = {
      {{}, Request::kRun, {}, "", {}},
      {{"--help"}, Request::kHelp, {}, "", {}},
      {{"-h"}, Request::kHelp, {}, "", {}},
      {{"--version"}, Request::kVersion, {}, "", {}},
      // A request anywhere outranks what else is there; the first one counts.
      {{"x", "-V", "--help", "--version"}, Request::kHelp, {}, "-V", {"x"}},
      {{"--version", "-h"}, Request::kVersion, {}, "", {}},
      {{"--he", "-x"}, Request::kRun, {}, "--he", {}},
      // "-" is an operand, and so is all after the first "--".
      {{"-", "--", "--help", "--", "-x"}, Request::kRun, {}, "", {"-", "--help", "--", "-x"}},
      {{"", "a b"}, Request::kRun, {}, "", {"", "a b"}},
      // A known entry ending in '=' takes what follows it.
      {{"--quiet", "--format=", "--format=csv", "--format", "--quiet="},
       Request::kRun,
       {"--quiet", "--format=", "--format=csv"},
       "--format",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Arguments read = readArguments(c.args, known);
    EXPECT_EQ(read.request, c.request);
    EXPECT_EQ(read.options, c.options);
    EXPECT_EQ(read.unknownOption, c.unknown);
    EXPECT_EQ(read.operands, c.operands);
  }
}

// getopt_long would take these as options the programs know: each is
// unknown whole, and an environment asking for POSIX order changes nothing.
TEST(CommandLineTest, OnlyAnOptionAsItStandsIsKnown) {
  const std::vector<std::string_view> known = {"--quiet", "-q", "--format="};
  const struct {
    Args args;
    Request request;
    Args options;
    std::string_view unknown;
    Args operands;
  } cases[] = {
      {{"--qui", "--quiet"}, Request::kRun, {"--quiet"}, "--qui", {}},
      {{"--form=csv", "--format=csv"}, Request::kRun, {"--format=csv"}, "--form=csv", {}},
      {{"--vers"}, Request::kRun, {}, "--vers", {}},
      {{"-qx", "-q"}, Request::kRun, {"-q"}, "-qx", {}},
      {{"-hq", "x"}, Request::kRun, {}, "-hq", {"x"}},
      {{"-qh"}, Request::kRun, {}, "-qh", {}},
      {{"--help=x"}, Request::kRun, {}, "--help=x", {}},
      {{"x", "-q", "y", "--", "-q"}, Request::kRun, {"-q"}, "", {"x", "y", "-q"}},
  };
  for (const bool posixOrder : {false, true}) {
    if (posixOrder)
      ::setenv("POSIXLY_CORRECT", "1", 1);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::PrintToString(c.args) + (posixOrder ? " POSIXLY_CORRECT" : ""));
      const Arguments read = readArguments(c.args, known);
      EXPECT_EQ(read.request, c.request);
      EXPECT_EQ(read.options, c.options);
      EXPECT_EQ(read.unknownOption, c.unknown);
      EXPECT_EQ(read.operands, c.operands);
    }
  }
  ::unsetenv("POSIXLY_CORRECT");
}

TEST(CommandLineTest, WarningNamesTheArgumentAndTheFileRead) {
  EXPECT_EQ(ignoredArgumentWarning("zdxmake", "EXCH.LST", "f"),
            "zdxmake: ignoring argument 'f': zdxmake reads EXCH.LST in the current directory "
            "(see zdxmake --help)");
  EXPECT_EQ(unknownOptionError("zdxseek", "-v"), "zdxseek: unknown option '-v'");
}

}  // namespace
}  // namespace zdx
