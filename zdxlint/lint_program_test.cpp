#include "zdxlint/lint_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/failing_file_system.h"
#include "tests/support/fresh_directory.h"
#include "tests/support/string_sink.h"

namespace zdx {
namespace {

using testing::FailingFileSystem;
using testing::Fault;
using testing::FileCall;

struct LintRun {
  std::string output;
  std::string errors;
  int status;
};

const std::string kCleanList = "*NODEA\r\n7 1 303 220\r\n";
// A warning in the first node, then more than one read of the list.
const std::string kWarnedThenLong =
    "*NODEA\r\n7 2 303 220 1500\r\n*NODEB\r\n7 1 303 220\r\n" + std::string(1 << 20, 'x') + "\r\n";

// runLint in a fresh current directory holding EXCH.LST.
class RunLintTest : public testing::FreshDirectoryTest {
 protected:
  void SetUp() override {
    FreshDirectoryTest::SetUp();
    write("EXCH.LST", kCleanList);
  }

  static LintRun run(std::vector<std::string_view> args, FileSystem& files,
                     ByteSink* out = nullptr) {
    StringSink collected, errors;
    const int status = runLint(args, out != nullptr ? *out : collected, errors, files);
    return {collected.bytes(), errors.bytes(), status};
  }
};

// A list that cannot be opened, read or closed is named with the reason, and
// no count follows: the list was not read to its end.
TEST_F(RunLintTest, AListThatFailsIsNamedWithTheReason) {
  const struct {
    const char* what;
    std::vector<std::string_view> args;
    Fault fault;
    const char* errors;
  } cases[] = {
      {"refused",
       {},
       {FileCall::kOpen, EACCES, "EXCH.LST"},
       "zdxlint: EXCH.LST: Permission denied\n"},
      {"unreadable",
       {},
       {FileCall::kRead, EIO, "EXCH.LST"},
       "zdxlint: EXCH.LST: Input/output error\n"},
      {"fails on closing",
       {"./EXCH.LST"},
       {FileCall::kClose, EIO, "./EXCH.LST"},
       "zdxlint: ./EXCH.LST: Input/output error\n"},
      {"standard input unreadable",
       {"-"},
       {FileCall::kRead, EIO, ""},
       "zdxlint: <stdin>: Input/output error\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FailingFileSystem files({c.fault});
    const LintRun result = run(c.args, files);
    EXPECT_EQ(files.failed(), 1);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(result.status, 2);
  }
}

// A read that fails further on: what was found before it stays printed.
TEST_F(RunLintTest, FindingsBeforeAReadErrorArePrinted) {
  write("EXCH.LST", kWarnedThenLong);
  FailingFileSystem files({{FileCall::kRead, EIO, "EXCH.LST", 1}});
  const LintRun result = run({}, files);
  EXPECT_EQ(files.failed(), 1);
  EXPECT_TRUE(result.output.starts_with("EXCH.LST:2:13: warning: ")) << result.output;
  EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1);
  EXPECT_EQ(result.errors, "zdxlint: EXCH.LST: Input/output error\n");
  EXPECT_EQ(result.status, 2);
}

// So are those held for a node until its count is known, when the read
// fails before the count: here the number on the header line.
TEST_F(RunLintTest, FindingsHeldForANodeArePrintedBeforeAReadError) {
  write("EXCH.LST", "*NODEA 5\r\n7 " + std::string(1 << 20, ' ') + "1 303 220\r\n");
  FailingFileSystem files({{FileCall::kRead, EIO, "EXCH.LST", 1}});
  const LintRun result = run({}, files);
  EXPECT_EQ(files.failed(), 1);
  EXPECT_TRUE(result.output.starts_with("EXCH.LST:1:7: warning: ")) << result.output;
  EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1);
  EXPECT_EQ(result.errors, "zdxlint: EXCH.LST: Input/output error\n");
  EXPECT_EQ(result.status, 2);
}

// Findings that cannot be written end the run at once, with no count: the
// read that would fail further on is never made.
TEST_F(RunLintTest, LostFindingsEndTheRun) {
  write("EXCH.LST", kWarnedThenLong);
  FailingFileSystem files({{FileCall::kRead, EIO, "EXCH.LST", 1}});
  LostSink out;
  const LintRun result = run({}, files, &out);
  EXPECT_EQ(files.failed(), 0);
  EXPECT_EQ(result.errors, "zdxlint: cannot write standard output\n");
  EXPECT_EQ(result.status, 2);
}

// A rewrite that fails at any step leaves the list as it was, and names it
// with the reason.
TEST_F(RunLintTest, AFailedRewriteLeavesTheListAsItWas) {
  const std::string miscounted = "*NODEA\r\n7 2 303 220\r\n";
  for (const Fault& fault : {Fault{FileCall::kWrite, ENOSPC, ""}, Fault{FileCall::kFsync, EIO, ""},
                             Fault{FileCall::kRename, EACCES, ""}}) {
    write("EXCH.LST", miscounted);
    FailingFileSystem files({fault});
    const LintRun result = run({"--fix"}, files);
    EXPECT_EQ(files.failed(), 1);
    EXPECT_EQ(result.output, "");
    EXPECT_TRUE(result.errors.starts_with("zdxlint: cannot write EXCH.LST: ")) << result.errors;
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(read("EXCH.LST"), miscounted);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
      names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"EXCH.LST"}) << "no temporary file is left";
  }
}

}  // namespace
}  // namespace zdx
