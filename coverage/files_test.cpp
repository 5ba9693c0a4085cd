/*
 * Exercises case-blind lookup, InputFile and replaceFileAtomically against the real file system.
 * The fixture makes a new temporary directory current, so the bare names used by the tests resolve
 * there. After a replacement, an entry count of 1 shows that no temporary file was left beside the
 * target.
 */
#include "coverage/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "coverage/failure.h"

namespace zdx {
namespace {

namespace fs = std::filesystem;

// Runs each test in a fresh current directory, as the programs use it.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so the pattern must be a writable string;
    // afterwards it holds the directory's real name.
    std::string pattern = (fs::temp_directory_path() / "zdx-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    previous_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    std::error_code ignored;
    // A test that stops early may leave the directory without its write bit, and remove_all could
    // not then empty it. Errors are dropped because cleanup must not throw.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
  }

  static void write(const std::string& name, const std::string& bytes) {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the caller looks at it.
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  static mode_t modeOf(const std::string& name) {
    struct stat st;
    EXPECT_EQ(::stat(name.c_str(), &st), 0);
    // Drops the file type bits, leaving the permission, set-id and sticky bits.
    return st.st_mode & 07777;
  }
  static std::size_t entries() {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator("."), {}));
  }
  static void expectWriteFailure(const std::string& name) {
    try {
      replaceFileAtomically(name, "new");
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), FailureKind::kWrite);
    }
  }

  fs::path dir_, previous_;
};

TEST_F(FilesTest, FindsTheExactNameFirstThenTheFirstCaseVariant) {
  EXPECT_EQ(findFileIgnoringCase("EXCH.LST"), "EXCH.LST");
  write("exch.lst", "");
  write("Exch.Lst", "");
  // Upper case sorts before lower case in byte order, so at the second letter 'x' ties and at the
  // first 'E' (0x45) beats 'e' (0x65).
  EXPECT_EQ(findFileIgnoringCase("EXCH.LST"), "Exch.Lst");
  write("EXCH.LST", "");
  EXPECT_EQ(findFileIgnoringCase("EXCH.LST"), "EXCH.LST");
  EXPECT_EQ(findFileIgnoringCase("EXCH.LS"), "EXCH.LS");
}

TEST_F(FilesTest, InputFileRefusesMissingFilesAndDirectories) {
  fs::create_directory("ZDXEXCH.DAT");
  for (const char* name : {"missing", "ZDXEXCH.DAT"}) {
    try {
      InputFile file(name);
      ADD_FAILURE() << name;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), FailureKind::kOpen);
    }
  }
}

TEST_F(FilesTest, InputFileReadsToTheEnd) {
  write("data", "abcdef");
  InputFile file("data");
  char buffer[4];
  EXPECT_EQ(file.read(buffer, 4), 4u);
  EXPECT_EQ(file.read(buffer, 4), 2u);
  EXPECT_EQ(file.read(buffer, 4), 0u);
  file.close();
}

TEST_F(FilesTest, ReplaceCreatesWithTheUmaskMode) {
  // 0666 less 027 gives 0640. The umask belongs to the whole process, so it is put back before any
  // check runs.
  const mode_t old = ::umask(027);
  replaceFileAtomically("ZDXEXCH.DAT", "bytes");
  ::umask(old);
  EXPECT_EQ(read("ZDXEXCH.DAT"), "bytes");
  EXPECT_EQ(modeOf("ZDXEXCH.DAT"), 0640u);
  EXPECT_EQ(entries(), 1u);
}

TEST_F(FilesTest, ReplaceKeepsTheModeOfTheFileItReplaces) {
  // The old contents are longer than the new, so writing over them without truncating would leave
  // a visible tail.
  write("ZDXEXCH.DAT", "old and longer");
  ::chmod("ZDXEXCH.DAT", 0604);
  replaceFileAtomically("ZDXEXCH.DAT", "new");
  EXPECT_EQ(read("ZDXEXCH.DAT"), "new");
  EXPECT_EQ(modeOf("ZDXEXCH.DAT"), 0604u);
  EXPECT_EQ(entries(), 1u);
}

TEST_F(FilesTest, ReadOnlyFileIsNotReplacedEvenForRoot) {
  write("ZDXEXCH.DAT", "old");
  ::chmod("ZDXEXCH.DAT", 0444);
  // Renaming over a file needs write permission on the directory, not on the file, so only an
  // explicit check of the mode can refuse here.
  expectWriteFailure("ZDXEXCH.DAT");
  EXPECT_EQ(read("ZDXEXCH.DAT"), "old");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(FilesTest, DirectoryInTheWayIsAWriteFailure) {
  fs::create_directory("ZDXEXCH.DAT");
  expectWriteFailure("ZDXEXCH.DAT");
  EXPECT_TRUE(fs::is_directory("ZDXEXCH.DAT"));
  EXPECT_EQ(entries(), 1u);
}

TEST_F(FilesTest, UnwritableDirectoryIsAWriteFailure) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "root may write any directory";
  write("ZDXEXCH.DAT", "old");
  fs::permissions(".", fs::perms::owner_write, fs::perm_options::remove);
  // The old file itself is writable; what fails is creating an entry in the directory.
  expectWriteFailure("ZDXEXCH.DAT");
  fs::permissions(".", fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(read("ZDXEXCH.DAT"), "old");
}

}  // namespace
}  // namespace zdx
