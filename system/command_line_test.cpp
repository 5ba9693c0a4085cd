#include "system/command_line.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string_view>
#include <vector>

namespace zdx {
namespace {

using Args = std::vector<std::string_view>;

using Given = std::vector<GivenOption>;

constexpr KnownOption kKnown[] = {{"quiet", 'q'}, {"pedantic"}, {"format", '\0', true}};

struct Case {
  Args args;
  Request request;
  Given options;
  std::string_view unknown;
  Args operands;
};

void expectRead(const Case& c) {
  const Arguments read = readArguments(c.args, kKnown);
  EXPECT_EQ(read.request, c.request);
  EXPECT_EQ(read.options, c.options);
  EXPECT_EQ(read.unknownOption, c.unknown);
  EXPECT_EQ(read.operands, c.operands);
}

TEST(CommandLineTest, ArgumentsAreSortedAsOptionsAndOperands) {
  const Case cases[] = {
      {{}, Request::kRun, {}, "", {}},
      {{"--help"}, Request::kHelp, {}, "", {}},
      {{"-h"}, Request::kHelp, {}, "", {}},
      {{"--version"}, Request::kVersion, {}, "", {}},
      // A request anywhere outranks what else is there; the first one counts.
      {{"x", "-V", "--help", "--version"}, Request::kHelp, {}, "-V", {"x"}},
      {{"--version", "-h"}, Request::kVersion, {}, "", {}},
      // "-" is an operand, and so is all after the first "--".
      {{"-", "--", "--help", "--", "-x"}, Request::kRun, {}, "", {"-", "--help", "--", "-x"}},
      {{"", "a b"}, Request::kRun, {}, "", {"", "a b"}},
      // A value after '=' or as the next argument, which may begin with a dash.
      {{"--format=csv", "--format", "json", "--format=", "--format", "-q"},
       Request::kRun,
       {{"format", "csv"}, {"format", "json"}, {"format", ""}, {"format", "-q"}},
       "",
       {}},
      {{"x", "--format"}, Request::kRun, {{"format", "", true}}, "", {"x"}},
      // Letters together, and long options shortened while they name one alone.
      {{"-qh"}, Request::kHelp, {{"quiet", ""}}, "", {}},
      {{"--qu", "--ped", "--form", "csv", "--he"},
       Request::kHelp,
       {{"quiet", ""}, {"pedantic", ""}, {"format", "csv"}},
       "",
       {}},
      // The unknown one as written, a letter of a cluster alone.
      {{"-qx", "-y"}, Request::kRun, {{"quiet", ""}}, "-x", {}},
      // Past an unknown letter a cluster is a word: its letters ask for nothing.
      {{"-dash", "-ahq"}, Request::kRun, {}, "-d", {}},
      {{"--formats=csv"}, Request::kRun, {}, "--formats=csv", {}},
      {{"--quiet=1"}, Request::kRun, {}, "--quiet=1", {}},
      {{"--help=x"}, Request::kRun, {}, "--help=x", {}},
      {{"x", "-q", "y", "--", "-q"}, Request::kRun, {{"quiet", ""}}, "", {"x", "y", "-q"}},
  };
  for (const bool posixOrder : {false, true}) {
    // An environment asking for POSIX order changes nothing.
    if (posixOrder)
      ::setenv("POSIXLY_CORRECT", "1", 1);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::PrintToString(c.args) + (posixOrder ? " POSIXLY_CORRECT" : ""));
      expectRead(c);
    }
  }
  ::unsetenv("POSIXLY_CORRECT");
}

TEST(CommandLineTest, TheLastOptionOfANameCounts) {
  const Arguments read = readArguments(Args{"--format=bogus", "-q", "--format", "csv"}, kKnown);
  ASSERT_NE(read.last("format"), nullptr);
  EXPECT_EQ(read.last("format")->value, "csv");
  EXPECT_EQ(read.last("pedantic"), nullptr);
}

TEST(CommandLineTest, AnUnknownOptionIsNamedAsWritten) {
  EXPECT_EQ(unknownOptionError("zdxseek", "-v"), "zdxseek: unknown option '-v'");
}

}  // namespace
}  // namespace zdx
