/*
 * Drives runList() as a user would, with arguments in and output, errors and status out, but with
 * sinks in memory and a file system that can be told to fail. Each test starts in a fresh
 * directory holding a data file with one node, so expected texts can be written out in full.
 * Between them the tests cover the forms, the file's date, failing input and failing output.
 */
#include "zdxlist/list_program.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "coverage/coverage_file.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/fresh_directory.h"
#include "tests/support/node_fixtures.h"
#include "tests/support/string_sink.h"
#include "zdxlist/messages.h"

namespace zdx {
namespace {

namespace fs = std::filesystem;
using testing::FailingFileSystem;
using testing::Fault;
using testing::FileCall;

// What a run leaves behind; output stays empty when a test passes a sink of its own to run().
struct ListRun {
  std::string output;
  std::string errors;
  int status;
};

// The data file is made by the program's own encoder, so the tests hold no hand-written bytes.
const std::string kOneNode =
    encodeCoverageFile(testing::tableOf({testing::makeNode(303, 7, "NODEA", {220})}));

// runList in a fresh current directory holding ZDXEXCH.DAT.
class RunListTest : public testing::FreshDirectoryTest {
 protected:
  // The base class goes first, because the file has to land in the directory it sets up.
  void SetUp() override {
    FreshDirectoryTest::SetUp();
    write("ZDXEXCH.DAT", kOneNode);
  }

  // A null out collects the output for the result; a test that wants the output to fail passes
  // another sink.
  static ListRun run(std::vector<std::string_view> args, FileSystem& files,
                     ByteSink* out = nullptr) {
    StringSink collected, errors;
    const int status = runList(args, out != nullptr ? *out : collected, errors, files);
    return {collected.bytes(), errors.bytes(), status};
  }
};

// With no arguments at all, both the file and the form are the defaults.
TEST_F(RunListTest, ListsTheDataFile) {
  FailingFileSystem files;
  const ListRun result = run({}, files);
  EXPECT_EQ(result.output, "*NODEA\r\n7 1\r\n303 220\r\n");
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.status, 0);
}

// --format picks the form; the last one given counts, and help still answers.
TEST_F(RunListTest, FormatPicksTheForm) {
  // The list and the CSV end their lines with CR LF, the JSON with LF alone.
  const std::string list = "*NODEA\r\n7 1\r\n303 220\r\n";
  const std::string csv = "node,dial_type,area_code,exchange,remark\r\nNODEA,7,303,220,\r\n";
  const std::string json =
      "[\n{\"name\":\"NODEA\",\"dial_type\":7,\"area_code\":303,\"exchanges\":[220],"
      "\"remark\":\"\"}\n]\n";
  const struct {
    std::vector<std::string_view> args;
    std::string output;
  } cases[] = {
      {{}, list},
      {{"--format=list"}, list},
      {{"--format=csv"}, csv},
      {{"--format=json", "ZDXEXCH.DAT"}, json},
      {{"--format=csv", "--format=json"}, json},
      {{"--format=json", "--format=list"}, list},
      {{"--format=csv", "--help"}, std::string(zdxlist_messages::kHelp)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // A new file system for each case, so that nothing carries over from the one before.
    FailingFileSystem files;
    const ListRun result = run(c.args, files);
    EXPECT_EQ(result.output, c.output);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.status, 0);
  }
}

// The page dates the data file by its modification time as the file system
// tells it, in UTC; a file that has none, or whose time cannot be read, is
// "unknown".
TEST_F(RunListTest, ThePageDatesTheFileAsTheFileSystemTellsIt) {
  // The inherited constructors let the same class also take faults, which the second half of the
  // test uses.
  class DatedFiles : public FailingFileSystem {
   public:
    using FailingFileSystem::FailingFileSystem;
    int stat(const char* path, struct stat* st) override {
      const int result = FailingFileSystem::stat(path, st);
      // A leap day in a year divisible by 400: a conversion that took 2000 for a common year would
      // print 1 March.
      st->st_mtime = 951782400;  // 2000-02-29T00:00:00Z
      // The base result is passed on, so a planned fault still counts as a failure although a time
      // has been filled in.
      return result;
    }
  };
  DatedFiles dated;
  const ListRun result = run({"--format=html"}, dated);
  EXPECT_NE(result.output.find("<dt>Modified<dd>2000-02-29T00:00:00Z\n"), std::string::npos);
  EXPECT_EQ(result.status, 0);
  // Only stat fails here; the data is still read and the page still written, with "unknown" for
  // the date.
  DatedFiles unknown({{FileCall::kStat, EIO, "ZDXEXCH.DAT"}});
  EXPECT_NE(run({"--format=html"}, unknown).output.find("<dt>Modified<dd>unknown\n"),
            std::string::npos);
}

// A file that cannot be opened or read is named with the reason, on one line.
TEST_F(RunListTest, AFileThatFailsIsNamedAndSaysWhy) {
  const struct {
    const char* what;
    std::vector<std::string_view> args;
    Fault fault;
    const char* errors;
  } cases[] = {
      {"refused",
       {},
       {FileCall::kOpen, EACCES, "ZDXEXCH.DAT"},
       "zdxlist: ZDXEXCH.DAT: Permission denied\n"},
      {"unreadable",
       {},
       {FileCall::kRead, EIO, "ZDXEXCH.DAT"},
       "zdxlist: ZDXEXCH.DAT: Input/output error\n"},
      {"fails on closing",
       {"./ZDXEXCH.DAT"},
       {FileCall::kClose, EIO, "./ZDXEXCH.DAT"},
       "zdxlist: ./ZDXEXCH.DAT: Input/output error\n"},
  };
  // The closing case has read a complete table by the time it fails, yet it too must write no
  // output.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FailingFileSystem files({c.fault});
    const ListRun result = run(c.args, files);
    // Shows that the planned fault was really met, and once, so the message comes from that call
    // and no other.
    EXPECT_EQ(files.failed(), 1);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(result.status, 1);
  }
}

// Output that is lost, for the list, the help and the version alike.
TEST_F(RunListTest, LostOutputIsAFailure) {
  // The files are sound in each round, so the sink is the only thing that can fail. The help and
  // the version take a different path to it than the tables do, and all must end with the same
  // line and status.
  for (const std::vector<std::string_view>& args : std::vector<std::vector<std::string_view>>{
           {}, {"--format=csv"}, {"--format=json"}, {"--help"}, {"--version"}}) {
    FailingFileSystem files;
    LostSink out;
    const ListRun result = run(args, files, &out);
    EXPECT_EQ(result.errors, "zdxlist: cannot write standard output\n");
    EXPECT_EQ(result.status, 1);
  }
}

}  // namespace
}  // namespace zdx
