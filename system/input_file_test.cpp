/*
 * Tests the lookup of a file name whatever its case, and InputFile from opening to closing. Files
 * are made in a fresh current directory, so short relative names serve both as paths and as the
 * start of the expected messages. Failures that a real disk does not give on demand are injected
 * as faults for one call on one path.
 */
#include "system/input_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "system/case_blind_name.h"
#include "system/failure.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/fresh_directory.h"

namespace zdx {
namespace {

namespace fs = std::filesystem;

// Runs each test in a fresh current directory, as the programs use it.
class InputFileTest : public testing::FreshDirectoryTest {
 protected:
  PosixFileSystem system_;
};

TEST_F(InputFileTest, FindsTheExactNameFirstThenTheFirstCaseVariant) {
  EXPECT_EQ(findFileIgnoringCase(system_, "EXCH.LST"), "EXCH.LST");
  write("exch.lst", "");
  write("Exch.Lst", "");
  // The variant made second is expected: in byte order 'E' (0x45) comes before 'e' (0x65),
  // whatever the order of creation.
  EXPECT_EQ(findFileIgnoringCase(system_, "EXCH.LST"), "Exch.Lst");
  write("EXCH.LST", "");
  EXPECT_EQ(findFileIgnoringCase(system_, "EXCH.LST"), "EXCH.LST");
  // With no match, not even for a name one letter shorter than a file's, the name comes back as it
  // was given.
  EXPECT_EQ(findFileIgnoringCase(system_, "EXCH.LS"), "EXCH.LS");
}

TEST_F(InputFileTest, InputFileRefusesMissingFilesAndDirectories) {
  fs::create_directory("ZDXEXCH.DAT");
  for (const char* name : {"missing", "ZDXEXCH.DAT"}) {
    try {
      InputFile file(system_, name);
      ADD_FAILURE() << name;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), FailureKind::kOpen);
    }
  }
}

TEST_F(InputFileTest, InputFileReadsToTheEnd) {
  write("data", "abcdef");
  InputFile file(system_, "data");
  // Smaller than the six bytes of the file, so the reads give 4, then 2, then 0 at the end.
  char buffer[4];
  EXPECT_EQ(file.read(buffer, 4), 4u);
  EXPECT_EQ(file.read(buffer, 4), 2u);
  EXPECT_EQ(file.read(buffer, 4), 0u);
  file.close();
}

// A failure of the file system names the file as the program used it and
// the reason, for a message on standard error.
TEST_F(InputFileTest, InputFileFailuresNameTheFileAndTheReason) {
  write("data", "abcdef");
  fs::create_directory("dir");
  // The first two cases need no fault, since the path itself is refused; a failed close counts as
  // kRead, like a failed read.
  const struct {
    const char* path;
    std::vector<testing::Fault> faults;
    FailureKind kind;
    const char* detail;
  } cases[] = {
      {"missing", {}, FailureKind::kOpen, "missing: No such file or directory"},
      {"dir", {}, FailureKind::kOpen, "dir: Is a directory"},
      {"data",
       {{testing::FileCall::kOpen, EACCES, "data"}},
       FailureKind::kOpen,
       "data: Permission denied"},
      {"data",
       {{testing::FileCall::kRead, EIO, "data"}},
       FailureKind::kRead,
       "data: Input/output error"},
      {"data",
       {{testing::FileCall::kClose, ENOSPC, "data"}},
       FailureKind::kRead,
       "data: No space left on device"},
  };
  for (const auto& c : cases) {
    testing::FailingFileSystem files(c.faults);
    try {
      InputFile file(files, c.path);
      char buffer[8];
      file.read(buffer, sizeof buffer);
      file.close();
      // Reached only when opening, reading and closing all went through, which no case allows.
      ADD_FAILURE() << c.detail;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), c.kind) << c.detail;
      EXPECT_STREQ(failure.what(), c.detail);
    }
  }
}

}  // namespace
}  // namespace zdx
