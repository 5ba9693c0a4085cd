/*
 * Checks how a run of zdxmake ends: the bytes on both outputs, the exit status and the files left
 * in the directory. The PrintMakeEndTest cases hand an end, and a Failure where it has one,
 * straight to printMakeEnd with in-memory sinks. The RunMakeTest cases call runMake in a directory
 * that holds a small list and an old data file, while FailingFileSystem makes chosen calls fail or
 * the ReplaceHooks steer the replacement. A new data file is compared with a table built by hand,
 * not with one read from the list. The messages are spelled out here instead of taken from the
 * program's constants, so a changed wording fails a test.
 */
#include "zdxmake/make_program.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "coverage/coverage_file.h"
#include "system/console.h"
#include "system/failure.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/fresh_directory.h"
#include "tests/support/string_sink.h"

namespace zdx {
namespace {

namespace fs = std::filesystem;
using testing::FailingFileSystem;
using testing::Fault;
using testing::FileCall;

// What one end printed, and its status.
struct Printed {
  std::string output;
  std::string errors;
  int status;
};

// The bytes are taken while the Console is still alive, so printMakeEnd itself must have passed
// its text on to the sink; text held back in the Console would be missing from the result.
Printed printEnd(MakeEnd end, const Failure* failure) {
  StringSink out, errors;
  Console console(out);
  const int status = printMakeEnd(console, errors, end, failure);
  return {out.bytes(), errors.bytes(), status};
}

// The cases straddle the limit of a signed 32-bit count: 2147483647 still fits and 2147483648 does
// not, so a line number narrowed on its way to the message would show from the third case on. The
// last case is the largest 64-bit value.
TEST(PrintMakeEndTest, LineNumbersArePrintedInFull) {
  const struct {
    std::int64_t line;
    const char* printed;
  } cases[] = {
      {1, "1"},
      {2'147'483'647, "2147483647"},
      {2'147'483'648, "2147483648"},
      {5'000'000'000, "5000000000"},
      {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
  };
  for (const auto& c : cases) {
    // The detail is left empty, so there is no reason to print and standard error must stay empty.
    const Failure badNumber(FailureKind::kBadNumber, {}, c.line);
    const Failure unexpectedEnd(FailureKind::kUnexpectedEnd, {}, c.line);
    // The end is derived from the Failure's kind, so makeEndOf is tested along with the printing.
    const Printed bad = printEnd(makeEndOf(badNumber.kind()), &badNumber);
    const Printed ended = printEnd(makeEndOf(unexpectedEnd.kind()), &unexpectedEnd);
    EXPECT_EQ(bad.output, std::string("Bad number in file 'EXCH.LST', line ") + c.printed + "\r\n");
    EXPECT_EQ(ended.output,
              std::string("Unexpected end of file 'EXCH.LST', line ") + c.printed + "\r\n");
    EXPECT_EQ(bad.errors + ended.errors, "");
    // Both ends have status 1, hence the sum of 2.
    EXPECT_EQ(bad.status + ended.status, 2);
  }
}

// Each end: its line on standard output as ever, the Failure's detail on
// standard error, and the status.
TEST(PrintMakeEndTest, EachEndHasItsLinesAndStatus) {
  const struct {
    MakeEnd end;
    // Empty for the ends that no Failure leads to. The second kCannotRead case has a Failure
    // without a detail: its line on standard output stays and the one on standard error falls
    // away.
    std::optional<Failure> failure;
    const char* output;
    // This is what tells kCannotWrite and kDanglingLink apart, since both print the same line on
    // standard output.
    const char* errors;
    int status;
  } cases[] = {
      {MakeEnd::kNormal, std::nullopt, "\r\nNormal termination\r\n", "", 0},
      {MakeEnd::kNoCompleteNode, std::nullopt, "Insufficient input data; No ouput file written\r\n",
       "zdxmake: EXCH.LST holds no complete node; the data file is left as it was\n", 1},
      {MakeEnd::kCannotOpen, Failure(FailureKind::kOpen, "EXCH.LST: Permission denied"),
       "Cannot open file 'EXCH.LST'\r\n", "zdxmake: EXCH.LST: Permission denied\n", 1},
      {MakeEnd::kCannotRead, Failure(FailureKind::kRead, "exch.lst: Input/output error"),
       "Cannot read file 'EXCH.LST'\r\n", "zdxmake: exch.lst: Input/output error\n", 1},
      {MakeEnd::kCannotRead, Failure(FailureKind::kRead), "Cannot read file 'EXCH.LST'\r\n", "", 1},
      {MakeEnd::kCannotWrite, Failure(FailureKind::kWrite, "ZDXEXCH.DAT: No space left on device"),
       "Cannot write file 'ZDXEXCH.DAT'\r\n", "zdxmake: ZDXEXCH.DAT: No space left on device\n", 1},
      {MakeEnd::kDanglingLink, Failure(FailureKind::kDanglingLink, "zdxexch.dat"),
       "Cannot write file 'ZDXEXCH.DAT'\r\n",
       "zdxmake: zdxexch.dat is a symbolic link that leads to no file; none is created through "
       "it\n",
       1},
      {MakeEnd::kOutOfMemory, std::nullopt, "", "zdxmake: out of memory\n", 1},
      {MakeEnd::kLostOutput, std::nullopt, "", "zdxmake: cannot write standard output\n", 1},
  };
  for (const auto& c : cases) {
    // Points into the case itself, which outlives the call; null stands for an end without a
    // Failure.
    const Failure* failure = c.failure ? &*c.failure : nullptr;
    if (failure != nullptr) {
      EXPECT_EQ(makeEndOf(failure->kind()), c.end) << c.output;
    }
    const Printed printed = printEnd(c.end, failure);
    EXPECT_EQ(printed.output, c.output);
    EXPECT_EQ(printed.errors, c.errors) << c.output;
    EXPECT_EQ(printed.status, c.status) << c.output;
  }
}

// After warnings of the reading, the line that points to zdxlint ends
// standard error, with the list's name as found, which the end without a
// Failure names too; but not in place of lost output or the lack of memory.
TEST(PrintMakeEndTest, WarningsEndWithThePointerToZdxlint) {
  // The line is given twice, in the detail for standard error and as a number for standard output.
  // 40000 is refused because a signed 16-bit value ends at 32767.
  const Failure badNumber(FailureKind::kBadNumber, "exch.lst:4:5: '40000' does not fit 16 bits", 4);
  const std::string zdxlint =
      "zdxmake: run zdxlint exch.lst to see every place where the data file differs from the "
      "list\n";
  const struct {
    MakeEnd end;
    const Failure* failure;
    bool warned;
    // Sends the output to a LostSink. The status expected is then that of kLostOutput, whatever
    // end the case names.
    bool lost;
    std::string errors;
  } cases[] = {
      {MakeEnd::kNormal, nullptr, false, false, ""},
      {MakeEnd::kNormal, nullptr, true, false, zdxlint},
      {MakeEnd::kNoCompleteNode, nullptr, false, false,
       "zdxmake: exch.lst holds no complete node; the data file is left as it was\n"},
      {MakeEnd::kNoCompleteNode, nullptr, true, false,
       "zdxmake: exch.lst holds no complete node; the data file is left as it was\n" + zdxlint},
      {MakeEnd::kBadNumber, &badNumber, true, false,
       "zdxmake: exch.lst:4:5: '40000' does not fit 16 bits\n" + zdxlint},
      {MakeEnd::kNormal, nullptr, true, true, "zdxmake: cannot write standard output\n"},
      {MakeEnd::kOutOfMemory, nullptr, true, false, "zdxmake: out of memory\n"},
  };
  for (const auto& c : cases) {
    // Filled by hand with what reading a list would report: the name as found and whether any
    // warning was given.
    ListReport report;
    report.name = "exch.lst";
    report.warned = c.warned;
    StringSink out;
    LostSink lost;
    StringSink errors;
    // The cast gives both arms of the conditional the type ByteSink&, so that one expression can
    // choose between two different sink classes.
    Console console(c.lost ? static_cast<ByteSink&>(lost) : out);
    // The status is looked up with makeEnding instead of written out: a warning must not change
    // it, so kNormal after warnings still has the status of kNormal.
    EXPECT_EQ(printMakeEnd(console, errors, c.end, c.failure, report),
              makeEnding(c.lost ? MakeEnd::kLostOutput : c.end).status);
    EXPECT_EQ(errors.bytes(), c.errors);
  }
}

// Output that is lost: one line says so, in place of any other on standard
// error, but for the lack of memory, which is told as ever.
TEST(PrintMakeEndTest, LostOutputIsTheEndButForTheLackOfMemory) {
  // Has a reason of its own, to show that the line about lost output takes its place and is not
  // added to it.
  const Failure unwritable(FailureKind::kWrite, "ZDXEXCH.DAT: Permission denied");
  const struct {
    MakeEnd end;
    const Failure* failure;
    const char* errors;
  } cases[] = {
      {MakeEnd::kNormal, nullptr, "zdxmake: cannot write standard output\n"},
      {MakeEnd::kCannotWrite, &unwritable, "zdxmake: cannot write standard output\n"},
      {MakeEnd::kOutOfMemory, nullptr, "zdxmake: out of memory\n"},
  };
  for (const auto& c : cases) {
    LostSink out;
    StringSink errors;
    Console console(out);
    // Holds for kNormal too, whose status would be 0 if its output had arrived.
    EXPECT_EQ(printMakeEnd(console, errors, c.end, c.failure), 1);
    EXPECT_EQ(errors.bytes(), c.errors);
  }
}

// Two complete nodes. After each header, "7 1 303 220" reads as dial type 7, a count of 1, area
// code 303 and exchange 220. twoNodes() repeats these values by hand, so a change here needs the
// same change there.
const std::string kList = "*NODEA\r\n7 1 303 220\r\n*NODEB\r\n7 1 303 221\r\n";
// Differs from the bytes of twoNodes(), so comparing the file with either one tells whether it was
// replaced.
const std::string kOldData = "old data file, must survive";

std::string banner() {
  StringSink out;
  Console console(out);
  printBanner(console, "ZDXMAKE: Build binary data file of PC-Pursuit exchanges for ZDXSEEK");
  return out.bytes();
}

// Printed while the list is read, before the data file is touched. It therefore also comes before
// the message of a failed write.
const std::string kProgress = "Processing node:  NODEA\r\nProcessing node:  NODEB\r\n";

// runMake in a fresh current directory holding the list and an old data file.
class RunMakeTest : public testing::FreshDirectoryTest {
 protected:
  // The base class goes first: it makes the fresh directory current, and the relative names
  // written after it must land there.
  void SetUp() override {
    FreshDirectoryTest::SetUp();
    write("EXCH.LST", kList);
    write("ZDXEXCH.DAT", kOldData);
  }

  // Sorted because a directory is listed in no fixed order. Names that start with a dot are listed
  // too, so a hidden temporary file left behind would fail the comparison.
  static std::vector<std::string> entries() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("."))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // With a sink of the caller's own in out, nothing reaches collected and the output in the result
  // is empty.
  Printed run(FileSystem& files, ReplaceHooks& hooks, ByteSink* out = nullptr) {
    StringSink collected, errors;
    Console console(out != nullptr ? *out : collected);
    const int status = runMake(console, errors, files, hooks);
    return {collected.bytes(), errors.bytes(), status};
  }
};

// The data file that kList must give, built without the list's reader, so that a mistake in
// reading cannot hide in both sides of the comparison.
std::string twoNodes() {
  NodeTable table;
  for (int i = 0; i < 2; ++i) {
    NodeRecord& record = table.records[static_cast<std::size_t>(i)];
    record.areaCode = 303;
    record.dialType = 7;
    const std::string name = i == 0 ? "NODEA" : "NODEB";
    // Copies the five letters only; the rest of the name field keeps the value a new NodeRecord
    // has.
    std::copy(name.begin(), name.end(), record.nodeName.begin());
    setExchange(record.exchangeBits, i == 0 ? 220 : 221);
  }
  table.count = 2;
  return encodeCoverageFile(table);
}

TEST_F(RunMakeTest, WritesTheDataFileAndEndsNormally) {
  FailingFileSystem files;
  ReplaceHooks hooks;
  const Printed printed = run(files, hooks);
  EXPECT_EQ(printed.output, banner() + kProgress + "\r\nNormal termination\r\n");
  EXPECT_EQ(printed.errors, "");
  EXPECT_EQ(printed.status, 0);
  EXPECT_EQ(read("ZDXEXCH.DAT"), twoNodes());
  EXPECT_EQ(entries(), (std::vector<std::string>{"EXCH.LST", "ZDXEXCH.DAT"}));
}

// Every call of the file system that can fail, failing: the message as ever,
// the file and the reason on standard error, status 1, the old data file
// whole and nothing left beside it.
TEST_F(RunMakeTest, EachFailingCallEndsWithItsMessageAndReason) {
  const std::string cannotOpen = "Cannot open file 'EXCH.LST'\r\n";
  // A list that fails on closing has been read to its end by then, so that case expects the
  // progress lines before this message; the other failures of the list come before any node.
  const std::string cannotRead = "Cannot read file 'EXCH.LST'\r\n";
  const std::string cannotWrite = kProgress + "Cannot write file 'ZDXEXCH.DAT'\r\n";
  const struct {
    const char* what;
    // The call to fail, its errno, the path and, where needed, a number that lets earlier calls of
    // the same kind pass. The open with 2 is the temporary file's, after those of the list and the
    // directory; the close with 1 comes after the list's.
    Fault fault;
    std::string output;  // after the banner
    const char* errors;
  } cases[] = {
      {"list refused",
       {FileCall::kOpen, EACCES, "EXCH.LST"},
       cannotOpen,
       "zdxmake: EXCH.LST: Permission denied\n"},
      {"list not inspected",
       {FileCall::kFstat, EIO, "EXCH.LST"},
       cannotOpen,
       "zdxmake: EXCH.LST: Input/output error\n"},
      {"list unreadable",
       {FileCall::kRead, EIO, "EXCH.LST"},
       cannotRead,
       "zdxmake: EXCH.LST: Input/output error\n"},
      {"list fails on closing",
       {FileCall::kClose, EIO, "EXCH.LST"},
       kProgress + cannotRead,
       "zdxmake: EXCH.LST: Input/output error\n"},
      {"data file not inspected",
       {FileCall::kLstat, EACCES, "ZDXEXCH.DAT"},
       cannotWrite,
       "zdxmake: ZDXEXCH.DAT: Permission denied\n"},
      {"data file may not be written",
       {FileCall::kAccess, EROFS, ""},
       cannotWrite,
       "zdxmake: ZDXEXCH.DAT: Read-only file system\n"},
      {"directory not opened",
       {FileCall::kOpen, EMFILE, "."},
       cannotWrite,
       "zdxmake: ZDXEXCH.DAT: Too many open files\n"},
      {"temporary file not created",
       {FileCall::kOpen, ENOSPC, "", 2},
       cannotWrite,
       "zdxmake: ZDXEXCH.DAT: No space left on device\n"},
      {"mode not set",
       {FileCall::kFchmod, EPERM, ""},
       cannotWrite,
       "zdxmake: ZDXEXCH.DAT: Operation not permitted\n"},
      {"disk full",
       {FileCall::kWrite, ENOSPC, ""},
       cannotWrite,
       "zdxmake: ZDXEXCH.DAT: No space left on device\n"},
      {"sync fails",
       {FileCall::kFsync, EIO, ""},
       cannotWrite,
       "zdxmake: ZDXEXCH.DAT: Input/output error\n"},
      {"late write error on closing",
       {FileCall::kClose, EDQUOT, "", 1},
       cannotWrite,
       "zdxmake: ZDXEXCH.DAT: Disk quota exceeded\n"},
      {"rename refused",
       {FileCall::kRename, EXDEV, "ZDXEXCH.DAT"},
       cannotWrite,
       "zdxmake: ZDXEXCH.DAT: Invalid cross-device link\n"},
  };
  for (const auto& c : cases) {
    // Runs each fault with and without O_TMPFILE, 13 faults in 26 runs. SetUp is not repeated
    // between them: each run has to leave the directory as it found it, which the checks at the
    // end of the loop also secure for the next.
    for (bool unnamed : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (unnamed ? ", O_TMPFILE path" : ", named path"));
      FailingFileSystem files({c.fault});
      struct Path : ReplaceHooks {
        // A member, because a local class cannot use the loop's variable of the same name.
        bool unnamed;
        bool unnamedTemporaryFiles() const override { return unnamed; }
      } path;
      path.unnamed = unnamed;
      const Printed printed = run(files, path);
      // Shows that the fault was really met; without it a case could pass for some other reason
      // than the one it names.
      EXPECT_GE(files.failed(), 1);
      EXPECT_EQ(printed.output, banner() + c.output);
      EXPECT_EQ(printed.errors, c.errors);
      EXPECT_EQ(printed.status, 1);
      EXPECT_EQ(read("ZDXEXCH.DAT"), kOldData);
      EXPECT_EQ(entries(), (std::vector<std::string>{"EXCH.LST", "ZDXEXCH.DAT"}));
    }
  }
}

// A temporary file that cannot be linked (no /proc, no privilege) sends the
// replacement down the path of file systems without O_TMPFILE: the run ends
// as ever.
TEST_F(RunMakeTest, AnUnlinkableTemporaryFileTakesTheNamedPath) {
  FailingFileSystem files({{FileCall::kLink, EPERM, ""}});
  ReplaceHooks hooks;
  const Printed printed = run(files, hooks);
  EXPECT_EQ(printed.output, banner() + kProgress + "\r\nNormal termination\r\n");
  EXPECT_EQ(printed.errors, "");
  EXPECT_EQ(printed.status, 0);
  EXPECT_EQ(read("ZDXEXCH.DAT"), twoNodes());
  EXPECT_EQ(entries(), (std::vector<std::string>{"EXCH.LST", "ZDXEXCH.DAT"}));
}

// Status 1 does not mean that the old data file is still there: here the new one is in place and
// only the messages were lost.
TEST_F(RunMakeTest, LostOutputStillWritesTheDataFile) {
  FailingFileSystem files;
  ReplaceHooks hooks;
  LostSink out;
  const Printed printed = run(files, hooks, &out);
  EXPECT_EQ(printed.errors, "zdxmake: cannot write standard output\n");
  EXPECT_EQ(printed.status, 1);
  EXPECT_EQ(read("ZDXEXCH.DAT"), twoNodes());
}

// Memory that runs out while the new file exists: the lines so far, the
// line on standard error, the old data file and nothing beside it.
TEST_F(RunMakeTest, OutOfMemoryKeepsTheOldDataFile) {
  FailingFileSystem files;
  // Throws at the first step the replacement reports, so no later step is reached. The exception
  // has to be caught inside runMake, after the temporary file is cleared away.
  struct Exhausted : ReplaceHooks {
    void reached(ReplaceStep) override { throw std::bad_alloc(); }
  } hooks;
  const Printed printed = run(files, hooks);
  // Standard output stops after the progress lines, as this end has no line there.
  EXPECT_EQ(printed.output, banner() + kProgress);
  EXPECT_EQ(printed.errors, "zdxmake: out of memory\n");
  EXPECT_EQ(printed.status, 1);
  EXPECT_EQ(read("ZDXEXCH.DAT"), kOldData);
  EXPECT_EQ(entries(), (std::vector<std::string>{"EXCH.LST", "ZDXEXCH.DAT"}));
}

}  // namespace
}  // namespace zdx
