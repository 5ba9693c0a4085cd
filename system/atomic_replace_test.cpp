#include "system/atomic_replace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "system/failure.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/fresh_directory.h"

namespace zdx {
namespace {

namespace fs = std::filesystem;

// The two paths of a replacement: with O_TMPFILE, and the one for file
// systems without it. atStep, if set, is called at each step.
class ReplacePath : public ReplaceHooks {
 public:
  explicit ReplacePath(bool unnamed) : unnamed_(unnamed) {}
  bool unnamedTemporaryFiles() const override { return unnamed_; }
  void reached(ReplaceStep step) override {
    if (atStep)
      atStep(step);
  }
  const char* name() const { return unnamed_ ? "O_TMPFILE path" : "named path"; }

  std::function<void(ReplaceStep)> atStep;

 private:
  bool unnamed_;
};

// Runs each test in a fresh current directory, as the programs use it.
class AtomicReplaceTest : public testing::FreshDirectoryTest {
 protected:
  static mode_t modeOf(const std::string& name) {
    struct stat st;
    EXPECT_EQ(::stat(name.c_str(), &st), 0);
    return st.st_mode & 07777;
  }
  static std::size_t entries() {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator("."), {}));
  }
  // Every path under the current directory, and where each link leads.
  static std::set<std::string> tree() {
    std::set<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(".")) {
      std::string path = entry.path().string();
      if (entry.is_symlink())
        path += " -> " + fs::read_symlink(entry.path()).string();
      paths.insert(path);
    }
    return paths;
  }
  // Empties the current directory for the next case.
  static void clear() {
    for (const auto& entry : fs::directory_iterator("."))
      fs::remove_all(entry.path());
  }
  void expectWriteFailure(const std::string& name, FailureKind kind = FailureKind::kWrite,
                          bool unnamed = true) {
    ReplacePath path(unnamed);
    try {
      replaceFileAtomically(system_, name, "new", path);
      ADD_FAILURE() << "no failure on the " << path.name();
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), kind) << path.name();
    }
  }

  PosixFileSystem system_;
};

// A data file refused for what it is names the reason too.
TEST_F(AtomicReplaceTest, ARefusedTargetNamesTheReason) {
  const struct {
    const char* what;
    mode_t mode;  // 0: a directory
    const char* detail;
  } cases[] = {
      {"write-protected", 0444, "ZDXEXCH.DAT: Permission denied"},
      {"a directory", 0, "ZDXEXCH.DAT: Is a directory"},
  };
  for (const auto& c : cases) {
    clear();
    if (c.mode == 0) {
      fs::create_directory("ZDXEXCH.DAT");
    } else {
      write("ZDXEXCH.DAT", "old");
      ::chmod("ZDXEXCH.DAT", c.mode);
    }
    ReplacePath path(true);
    try {
      replaceFileAtomically(system_, "ZDXEXCH.DAT", "new", path);
      ADD_FAILURE() << c.what;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), FailureKind::kWrite) << c.what;
      EXPECT_STREQ(failure.what(), c.detail) << c.what;
    }
  }
}

// The new file refused for want of permission: a directory this user may not
// write is named as the cause, whatever the data file's own mode; otherwise
// the system's word. The refusals are faked, as root writes any directory.
// The empty name and one that ends in a slash name no file.
TEST_F(AtomicReplaceTest, ARefusedCreationNamesAReadOnlyDirectory) {
  const struct {
    const char* name;
    bool directoryWritable;
    const char* detail;
  } cases[] = {
      {"ZDXEXCH.DAT", false, "ZDXEXCH.DAT: the directory . is not writable"},
      {"ZDXEXCH.DAT", true, "ZDXEXCH.DAT: Permission denied"},
      {"sub/ZDXEXCH.DAT", false, "sub/ZDXEXCH.DAT: the directory sub is not writable"},
      {"", true, ": No such file or directory"},
      {"sub/", true, "sub/: Is a directory"},
  };
  for (const auto& c : cases) {
    for (bool unnamed : {true, false}) {
      clear();
      fs::create_directory("sub");
      // The directory's own open passes; the new file's fails.
      std::vector<testing::Fault> faults = {{testing::FileCall::kOpen, EACCES, "", 1}};
      if (!c.directoryWritable) {
        const std::string_view directory =
            std::string_view(c.name).starts_with("sub/") ? "sub" : ".";
        faults.push_back({testing::FileCall::kAccess, EACCES, directory});
      }
      testing::FailingFileSystem files(faults);
      ReplacePath path(unnamed);
      try {
        replaceFileAtomically(files, c.name, "new", path);
        ADD_FAILURE() << c.name << ", " << path.name();
      } catch (const Failure& failure) {
        EXPECT_EQ(failure.kind(), FailureKind::kWrite) << c.name << ", " << path.name();
        EXPECT_STREQ(failure.what(), c.detail) << c.name << ", " << path.name();
      }
      EXPECT_EQ(tree(), std::set<std::string>{"./sub"}) << c.name << ", " << path.name();
    }
  }
}

TEST_F(AtomicReplaceTest, ReplaceCreatesWithTheUmaskMode) {
  for (bool unnamed : {true, false}) {
    clear();
    ReplacePath path(unnamed);
    const mode_t old = ::umask(027);
    replaceFileAtomically(system_, "ZDXEXCH.DAT", "bytes", path);
    ::umask(old);
    EXPECT_EQ(read("ZDXEXCH.DAT"), "bytes") << path.name();
    EXPECT_EQ(modeOf("ZDXEXCH.DAT"), 0640u) << path.name();
    EXPECT_EQ(entries(), 1u) << path.name();
  }
}

TEST_F(AtomicReplaceTest, ReplaceKeepsTheModeOfTheFileItReplaces) {
  for (bool unnamed : {true, false}) {
    ReplacePath path(unnamed);
    write("ZDXEXCH.DAT", "old and longer");
    ::chmod("ZDXEXCH.DAT", 0604);
    replaceFileAtomically(system_, "ZDXEXCH.DAT", "new", path);
    EXPECT_EQ(read("ZDXEXCH.DAT"), "new") << path.name();
    EXPECT_EQ(modeOf("ZDXEXCH.DAT"), 0604u) << path.name();
    EXPECT_EQ(entries(), 1u) << path.name();
  }
}

// The bits above the permissions too: a data file kept set-group-ID, or
// sticky, stays so.
TEST_F(AtomicReplaceTest, ReplaceKeepsTheSetGroupAndStickyBits) {
  for (mode_t mode : {02664u, 01664u}) {
    for (bool unnamed : {true, false}) {
      clear();
      ReplacePath path(unnamed);
      write("ZDXEXCH.DAT", "old");
      ::chmod("ZDXEXCH.DAT", mode);
      if (modeOf("ZDXEXCH.DAT") != mode)
        GTEST_SKIP() << "this user cannot give a file mode 0" << std::oct << mode;
      replaceFileAtomically(system_, "ZDXEXCH.DAT", "new", path);
      EXPECT_EQ(read("ZDXEXCH.DAT"), "new") << path.name();
      EXPECT_EQ(modeOf("ZDXEXCH.DAT"), mode) << std::oct << mode << ", " << path.name();
    }
  }
}

TEST_F(AtomicReplaceTest, ReadOnlyFileIsNotReplacedEvenForRoot) {
  write("ZDXEXCH.DAT", "old");
  ::chmod("ZDXEXCH.DAT", 0444);
  for (bool unnamed : {true, false})
    expectWriteFailure("ZDXEXCH.DAT", FailureKind::kWrite, unnamed);
  EXPECT_EQ(read("ZDXEXCH.DAT"), "old");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicReplaceTest, DirectoryInTheWayIsAWriteFailure) {
  fs::create_directory("ZDXEXCH.DAT");
  for (bool unnamed : {true, false})
    expectWriteFailure("ZDXEXCH.DAT", FailureKind::kWrite, unnamed);
  EXPECT_TRUE(fs::is_directory("ZDXEXCH.DAT"));
  EXPECT_EQ(entries(), 1u);
}

// The temporary file stands beside the file it replaces, and has a name only
// where it must: on the O_TMPFILE path from its link to its rename.
TEST_F(AtomicReplaceTest, TheNewFileIsNamedOnlyWhereItMustBe) {
  const struct {
    bool unnamed;
    std::vector<ReplaceStep> steps;
    std::vector<std::size_t> namedAtStep;  // temporary names in the directory
  } cases[] = {
      {true, {ReplaceStep::kCreated, ReplaceStep::kLinked}, {0, 1}},
      {false, {ReplaceStep::kCreated}, {1}},
  };
  for (const auto& c : cases) {
    clear();
    ReplacePath path(c.unnamed);
    write("ZDXEXCH.DAT", "old");
    std::vector<ReplaceStep> steps;
    std::vector<std::size_t> named;
    path.atStep = [&](ReplaceStep step) {
      steps.push_back(step);
      std::size_t temporary = 0;
      for (const auto& entry : fs::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        temporary += name.starts_with(".ZDXEXCH.DAT.") && name.size() == 19;
      }
      named.push_back(temporary);
      EXPECT_EQ(read("ZDXEXCH.DAT"), "old") << path.name();
    };
    replaceFileAtomically(system_, "ZDXEXCH.DAT", "new", path);
    if (c.unnamed && steps.size() == 1)
      GTEST_SKIP() << "the temporary directory's file system has no O_TMPFILE";
    EXPECT_EQ(steps, c.steps) << path.name();
    EXPECT_EQ(named, c.namedAtStep) << path.name();
    EXPECT_EQ(read("ZDXEXCH.DAT"), "new") << path.name();
    EXPECT_EQ(entries(), 1u) << path.name();
  }
}

// The rename is made durable: the directory is synced after it, as its
// entry is what the rename changed.
TEST_F(AtomicReplaceTest, TheDirectoryIsSyncedAfterTheRename) {
  for (bool unnamed : {true, false}) {
    clear();
    ReplacePath path(unnamed);
    write("ZDXEXCH.DAT", "old");
    testing::FailingFileSystem files;
    replaceFileAtomically(files, "ZDXEXCH.DAT", "new", path);
    // The syncs and renames, each with the path it was made on.
    std::vector<std::string> made;
    for (const testing::LoggedCall& call : files.calls()) {
      if (call.call == testing::FileCall::kFsync)
        made.push_back("fsync " + call.path);
      else if (call.call == testing::FileCall::kRename)
        made.push_back("rename to " + call.path);
    }
    ASSERT_GE(made.size(), 2u) << path.name();
    const std::vector<std::string> last(made.end() - 2, made.end());
    EXPECT_EQ(last, (std::vector<std::string>{"rename to ZDXEXCH.DAT", "fsync ."})) << path.name();
    EXPECT_EQ(read("ZDXEXCH.DAT"), "new") << path.name();
  }
}

// A failure while the new file is written (here thrown from the step, as a
// failing allocation would be) takes the temporary file with it.
TEST_F(AtomicReplaceTest, AFailureWhileWritingLeavesNoTemporaryFile) {
  for (bool unnamed : {true, false}) {
    for (ReplaceStep at : {ReplaceStep::kCreated, ReplaceStep::kLinked}) {
      if (!unnamed && at == ReplaceStep::kLinked)
        continue;
      clear();
      ReplacePath path(unnamed);
      write("ZDXEXCH.DAT", "old");
      path.atStep = [at](ReplaceStep step) {
        if (step == at)
          throw std::bad_alloc();
      };
      EXPECT_THROW(replaceFileAtomically(system_, "ZDXEXCH.DAT", "new", path), std::bad_alloc)
          << path.name();
      EXPECT_EQ(read("ZDXEXCH.DAT"), "old") << path.name();
      EXPECT_EQ(entries(), 1u) << path.name();
    }
  }
}

// A data file that is a symbolic link (to a copy shared by several
// directories, say) is written through: the file at the end of the links is
// replaced in its own directory, keeping its mode, and every link stays.
TEST_F(AtomicReplaceTest, ReplaceWritesThroughSymbolicLinks) {
  const std::string here = fs::current_path().string();
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // link, where it leads
    std::string target;
  } cases[] = {
      {"into another directory", {{"ZDXEXCH.DAT", "shared/DATA"}}, "shared/DATA"},
      {"by an absolute path", {{"ZDXEXCH.DAT", here + "/shared/DATA"}}, "shared/DATA"},
      {"through a chain of links",
       {{"ZDXEXCH.DAT", "ALIAS"}, {"ALIAS", "shared/LINK"}, {"shared/LINK", "../other/DATA"}},
       "other/DATA"},
      {"through a linked directory",
       {{"ZDXEXCH.DAT", "dir/DATA"}, {"dir", "shared"}},
       "shared/DATA"},
  };
  for (const auto& c : cases) {
    for (bool unnamed : {true, false}) {
      clear();
      ReplacePath path(unnamed);
      fs::create_directory("shared");
      fs::create_directory("other");
      write(c.target, "old and longer");
      ::chmod(c.target.c_str(), 0640);
      for (const auto& [link, to] : c.links)
        fs::create_symlink(to, link);
      const std::set<std::string> before = tree();
      std::string where;
      path.atStep = [&](ReplaceStep) {
        for (const auto& entry : fs::recursive_directory_iterator(".")) {
          if (entry.path().filename().string().starts_with(".DATA."))
            where = entry.path().parent_path().string();
        }
      };
      replaceFileAtomically(system_, "ZDXEXCH.DAT", "new", path);
      EXPECT_EQ(read(c.target), "new") << c.what << ", " << path.name();
      EXPECT_EQ(modeOf(c.target), 0640u) << c.what << ", " << path.name();
      EXPECT_EQ(tree(), before) << c.what << ", " << path.name();
      if (!unnamed) {
        EXPECT_EQ(where, "./" + fs::path(c.target).parent_path().string()) << c.what;
      }
    }
  }
}

// A link that leads to no file is not followed into a new one: nothing is
// created anywhere, and the failure names the link.
TEST_F(AtomicReplaceTest, ALinkThatLeadsToNoFileIsNotFollowed) {
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;
  } cases[] = {
      {"to a missing file", {{"ZDXEXCH.DAT", "shared/DATA"}}},
      {"into a missing directory", {{"ZDXEXCH.DAT", "missing/DATA"}}},
      {"to a link to a missing file", {{"ZDXEXCH.DAT", "shared/LINK"}, {"shared/LINK", "DATA"}}},
      {"to itself", {{"ZDXEXCH.DAT", "ZDXEXCH.DAT"}}},
      {"in a loop", {{"ZDXEXCH.DAT", "shared/LINK"}, {"shared/LINK", "../ZDXEXCH.DAT"}}},
      {"through a file", {{"ZDXEXCH.DAT", "shared/FILE/DATA"}}},
  };
  for (const auto& c : cases) {
    for (bool unnamed : {true, false}) {
      clear();
      fs::create_directory("shared");
      write("shared/FILE", "a file, not a directory");
      for (const auto& [link, to] : c.links)
        fs::create_symlink(to, link);
      const std::set<std::string> before = tree();
      ReplacePath path(unnamed);
      try {
        replaceFileAtomically(system_, "ZDXEXCH.DAT", "new", path);
        ADD_FAILURE() << c.what << ": no failure on the " << path.name();
      } catch (const Failure& failure) {
        EXPECT_EQ(failure.kind(), FailureKind::kDanglingLink) << c.what << ", " << path.name();
        EXPECT_STREQ(failure.what(), "ZDXEXCH.DAT") << c.what;
      }
      EXPECT_EQ(tree(), before) << c.what << ", " << path.name();
    }
  }
}

// The rules for the file replaced hold for the file at the end of the link.
TEST_F(AtomicReplaceTest, ALinkedFileIsReplacedOnlyAsItWouldBeItself) {
  fs::create_directory("shared");
  write("shared/DATA", "old");
  ::chmod("shared/DATA", 0444);
  fs::create_directory("shared/DIR");
  for (const char* to : {"shared/DATA", "shared/DIR"}) {
    fs::remove("ZDXEXCH.DAT");
    fs::create_symlink(to, "ZDXEXCH.DAT");
    const std::set<std::string> before = tree();
    for (bool unnamed : {true, false})
      expectWriteFailure("ZDXEXCH.DAT", FailureKind::kWrite, unnamed);
    EXPECT_EQ(tree(), before) << to;
  }
  EXPECT_EQ(read("shared/DATA"), "old");
}

// The new file keeps the owner and group of the one it replaces, which only
// root may give.
TEST_F(AtomicReplaceTest, ReplaceKeepsTheOwnerWhereItMay) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "only root may give a file to another user";
  constexpr uid_t kOwner = 12345;
  constexpr gid_t kGroup = 12346;
  for (const char* target : {"ZDXEXCH.DAT", "shared/DATA"}) {
    for (bool unnamed : {true, false}) {
      clear();
      ReplacePath path(unnamed);
      fs::create_directory("shared");
      write(target, "old");
      if (std::string_view(target) != "ZDXEXCH.DAT")
        fs::create_symlink(target, "ZDXEXCH.DAT");
      ASSERT_EQ(::chown(target, kOwner, kGroup), 0);
      ASSERT_EQ(::chmod(target, 0640), 0);
      replaceFileAtomically(system_, "ZDXEXCH.DAT", "new", path);
      struct stat st;
      ASSERT_EQ(::stat(target, &st), 0);
      EXPECT_EQ(st.st_uid, kOwner) << target << ", " << path.name();
      EXPECT_EQ(st.st_gid, kGroup) << target << ", " << path.name();
      EXPECT_EQ(st.st_mode & 07777, 0640u) << target << ", " << path.name();
      EXPECT_EQ(read(target), "new") << target << ", " << path.name();
    }
  }
}

TEST_F(AtomicReplaceTest, UnwritableDirectoryIsAWriteFailure) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "root may write any directory";
  write("ZDXEXCH.DAT", "old");
  fs::permissions(".", fs::perms::owner_write, fs::perm_options::remove);
  expectWriteFailure("ZDXEXCH.DAT");
  fs::permissions(".", fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(read("ZDXEXCH.DAT"), "old");
}

}  // namespace
}  // namespace zdx
