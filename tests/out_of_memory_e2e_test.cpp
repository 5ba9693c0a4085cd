// Each program on a real case, with its allocations failed one at a time and,
// again, every one from some call on (tests/support/failing_malloc.cpp): a
// run either succeeds as without failures or ends with its out-of-memory
// line and status, never by a signal, and leaves the data file old or new and
// no temporary file behind. zdxseek reads piped queries, with no terminal.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/source_file.h"

namespace zdx {
namespace {

using testing::ProgramResult;
using testing::RunOptions;
using testing::runProgram;
using testing::TempDir;

const std::string kOldData = "an old data file";

struct Case {
  std::string name;
  std::string path;
  std::vector<std::string> args;
  std::string input;
  int outOfMemoryStatus;
};

// The program run with the Nth allocation failed (0: none), or every one
// from the Nth on; count gets the allocations it asked for.
ProgramResult runFailing(const Case& c, const TempDir& dir, const TempDir& countDir,
                         unsigned long n, bool fromThenOn, unsigned long& count) {
  RunOptions options;
  options.input = c.input;
  options.args = {"LD_PRELOAD=" FAILING_MALLOC_PATH, "ZDX_FAIL_ALLOCATION=" + std::to_string(n),
                  std::string("ZDX_FAIL_FROM_THEN_ON=") + (fromThenOn ? "1" : "0"),
                  "ZDX_ALLOCATION_COUNT=" + countDir.path() + "/count", c.path};
  options.args.insert(options.args.end(), c.args.begin(), c.args.end());
  const ProgramResult result = runProgram("/usr/bin/env", dir.path(), options);
  std::ifstream in(countDir.path() + "/count");
  count = 0;
  in >> count;
  return result;
}

const std::string& exampleList() {
  static const std::string list = testing::sourceFile("examples/EXCH.LST");
  return list;
}

// The data file that zdxmake makes of the example list.
const std::string& exampleData() {
  static const std::string data = [] {
    TempDir dir;
    dir.write("EXCH.LST", exampleList());
    EXPECT_EQ(runProgram(testing::zdxmakePath(), dir.path()).status, 0);
    return dir.read("ZDXEXCH.DAT");
  }();
  return data;
}

// Runs c for N = 1, 2, ... until a run asks for fewer than N allocations,
// failing the Nth alone and then every one from the Nth on, in a directory
// with the example list and a data file: the old one, for zdxmake to replace.
void expectCleanEnds(const Case& c) {
  const std::string& list = exampleList();
  const std::string& data = exampleData();
  const bool makes = c.name == "zdxmake";
  const std::string before = makes ? kOldData : data;
  TempDir countDir;
  unsigned long count = 0;
  ProgramResult normal;
  {
    TempDir dir;
    dir.write("EXCH.LST", list);
    dir.write("ZDXEXCH.DAT", before);
    normal = runFailing(c, dir, countDir, 0, false, count);
    ASSERT_LT(normal.status, 2) << c.name << ": " << normal.errors;
  }
  ASSERT_GT(count, 0u) << c.name << ": the allocations are not counted";
  for (const bool fromThenOn : {false, true}) {
    for (unsigned long n = 1;; ++n) {
      SCOPED_TRACE(c.name + ::testing::PrintToString(c.args) + " allocation " + std::to_string(n) +
                   (fromThenOn ? " and on" : " alone"));
      TempDir dir;
      dir.write("EXCH.LST", list);
      dir.write("ZDXEXCH.DAT", before);
      const ProgramResult result = runFailing(c, dir, countDir, n, fromThenOn, count);
      if (result.status == normal.status) {
        EXPECT_EQ(result.output, normal.output);
        EXPECT_EQ(result.errors, normal.errors);
      } else {
        ASSERT_EQ(result.status, c.outOfMemoryStatus) << result.errors;
        EXPECT_TRUE(result.errors.ends_with(c.name + ": out of memory\n")) << result.errors;
      }
      const std::string after = dir.read("ZDXEXCH.DAT");
      EXPECT_TRUE(after == before || (makes && after == data));
      EXPECT_EQ(dir.entries(), (std::vector<std::string>{"EXCH.LST", "ZDXEXCH.DAT"}));
      if (count < n)
        break;
    }
  }
}

TEST(OutOfMemoryTest, Zdxmake) {
  expectCleanEnds({"zdxmake", testing::zdxmakePath(), {}, "", 1});
}

TEST(OutOfMemoryTest, Zdxseek) {
  expectCleanEnds({"zdxseek", testing::zdxseekPath(), {}, "201\r258\r768\r\r\r", 1});
  // Answers, the names written as JSON strings; one number reached by no node.
  expectCleanEnds({"zdxseek",
                   testing::zdxseekPath(),
                   {"--format=json", "303-511", "-"},
                   "415-392-1234\n415-555\n",
                   2});
  expectCleanEnds({"zdxseek", testing::zdxseekPath(), {"--format=csv", "-"}, "415 392\n", 2});
}

TEST(OutOfMemoryTest, Zdxlist) {
  expectCleanEnds({"zdxlist", ZDXLIST_PATH, {}, "", 1});
  expectCleanEnds({"zdxlist", ZDXLIST_PATH, {"--format=json", "-"}, exampleData(), 1});
}

TEST(OutOfMemoryTest, Zdxlint) {
  expectCleanEnds({"zdxlint", ZDXLINT_PATH, {"--pedantic"}, "", 2});
  expectCleanEnds({"zdxlint", ZDXLINT_PATH, {"-"}, exampleList(), 2});
}

}  // namespace
}  // namespace zdx
