// The programs run for real against faults of their surroundings: files that
// cannot be read or written, input that ends or is closed, output that goes
// nowhere. Each must end with its message and status, leave the files as they
// were, and never hang.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "coverage/coverage_file.h"
#include "tests/support/pty_screen.h"
#include "tests/support/run_program.h"

namespace zdx {
namespace {

using testing::ProgramResult;
using testing::PtyProgram;
using testing::runProgram;
using testing::TempDir;
using testing::withInput;
using testing::zdxseekPath;

const std::string kSeekBanner =
    "\r\n\r\n** ZDXSEEK: Check phone exchanges for accessibility via PC-Pursuit **\r\n\r\n" +
    std::string(22, ' ') + "ZDX Coverage Tools\r\n" + std::string(25, ' ') + "Version " +
    ZDX_TEST_VERSION + "\r\n" + std::string(22, ' ') + "Free software, MIT licence\r\n\r\n\r\n";
const std::string kSeekStart =
    kSeekBanner + std::string(16, ' ') + "Loading data file......please wait\r\n\r\n" + "\r\n\r\n";
const std::string kAborts = "Unspecified error.  Program aborts.\r\n";

bool runningAsRoot() {
  return ::geteuid() == 0;
}

// One node, 303 NODEA, dial type 7, reaching 220.
std::string oneNodeFile() {
  NodeTable table;
  NodeRecord& record = table.records[0];
  record.areaCode = 303;
  record.dialType = 7;
  std::memcpy(record.nodeName.data(), "NODEA", kNodeNameLength);
  setExchange(record.exchangeBits, 220);
  table.count = 1;
  return encodeCoverageFile(table);
}

struct EndedRun {
  int status = -1;  // exit status, or 128 + signal number
  double seconds = 0;
};

// Runs program with its standard output a pipe that nobody reads (the read
// end closed before the start) and an endless supply of input, made of
// prefix and then repeat over and over. Gives up after a few seconds.
EndedRun runIntoClosedPipe(const std::string& directory, const std::string& prefix,
                           const std::string& repeat, bool ignoreSigpipe) {
  int in[2], out[2];
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  ::close(out[0]);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::signal(SIGPIPE, ignoreSigpipe ? SIG_IGN : SIG_DFL);
    if (::chdir(directory.c_str()) != 0)
      ::_exit(126);
    ::execl(zdxseekPath().c_str(), zdxseekPath().c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::signal(SIGPIPE, SIG_IGN);
  ::fcntl(in[1], F_SETFL, O_NONBLOCK);
  EndedRun run;
  std::string pending = prefix;
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (done == pid)
      break;
    if (run.seconds > 10) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    if (pending.size() < repeat.size())
      pending += repeat;
    const ssize_t n = ::write(in[1], pending.data(), pending.size());
    if (n > 0) {
      pending.erase(0, static_cast<std::size_t>(n));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  ::close(in[1]);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

// --- zdxmake ------------------------------------------------------------------

const std::string kList = "*NODEA\r\n7 1 303 220\r\n";
const std::string kOldData = "old data file, must survive";

std::string makeBanner() {
  return "\r\n\r\nZDXMAKE: Build binary data file of PC-Pursuit exchanges for ZDXSEEK\r\n\r\n" +
         std::string(22, ' ') + "ZDX Coverage Tools\r\n" + std::string(25, ' ') + "Version " +
         ZDX_TEST_VERSION + "\r\n" + std::string(22, ' ') +
         "Free software, MIT licence\r\n\r\n\r\n";
}

// A directory that may not be written: no data file is made, an old one stays
// as it was, and no temporary file is left.
TEST(ZdxmakeFaultsTest, UnwritableDirectory) {
  if (runningAsRoot())
    GTEST_SKIP() << "root writes a directory whatever its mode";
  for (bool oldFile : {false, true}) {
    TempDir dir;
    dir.write("EXCH.LST", kList);
    if (oldFile)
      dir.write("ZDXEXCH.DAT", kOldData);
    const std::vector<std::string> before = dir.entries();
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    const ProgramResult result = runProgram(testing::zdxmakePath(), dir.path());
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    EXPECT_EQ(result.output,
              makeBanner() + "Processing node:  NODEA\r\n" + "Cannot write file 'ZDXEXCH.DAT'\r\n");
    // The directory is the cause, not the data file, which may be writable.
    EXPECT_EQ(result.errors, "zdxmake: ZDXEXCH.DAT: the directory . is not writable\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(dir.entries(), before);
    if (oldFile) {
      EXPECT_EQ(dir.read("ZDXEXCH.DAT"), kOldData);
    }
  }
}

TEST(ZdxmakeFaultsTest, UnreadableList) {
  if (runningAsRoot())
    GTEST_SKIP() << "root reads a file whatever its mode";
  TempDir dir;
  dir.write("EXCH.LST", kList);
  dir.write("ZDXEXCH.DAT", kOldData);
  ASSERT_EQ(::chmod(dir.file("EXCH.LST").c_str(), 0), 0);
  const ProgramResult result = runProgram(testing::zdxmakePath(), dir.path());
  EXPECT_EQ(result.output, makeBanner() + "Cannot open file 'EXCH.LST'\r\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"EXCH.LST", "ZDXEXCH.DAT"}));
  EXPECT_EQ(dir.read("ZDXEXCH.DAT"), kOldData);
}

#if defined(__SANITIZE_ADDRESS__)
#define ZDX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZDX_ADDRESS_SANITIZER 1
#endif
#endif

// Memory that runs out: an address-space limit just below what the run needs
// makes its last allocation fail. The limit is found by halving, in pages,
// between one that cannot even load the program and one that is plenty.
TEST(ZdxmakeFaultsTest, OutOfMemoryIsAFailureThatKeepsTheOldDataFile) {
#ifdef ZDX_ADDRESS_SANITIZER
  GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: no limit fits under it";
#endif
  const auto runUnder = [](const TempDir& dir, long limit) {
    dir.write("EXCH.LST", kList);
    dir.write("ZDXEXCH.DAT", kOldData);
    testing::RunOptions options;
    options.addressSpaceLimit = limit;
    return runProgram(testing::zdxmakePath(), dir.path(), options);
  };
  constexpr long kPage = 4096;
  long enough = 1L << 30;
  long tooLittle = 1L << 20;
  ProgramResult normal;
  {
    TempDir dir;
    normal = runUnder(dir, enough);
    ASSERT_EQ(normal.status, 0) << normal.errors;
  }
  while (enough - tooLittle > kPage) {
    const long limit = (tooLittle + (enough - tooLittle) / 2) / kPage * kPage;
    TempDir dir;
    (runUnder(dir, limit).status == 0 ? enough : tooLittle) = limit;
  }
  TempDir dir;
  const ProgramResult result = runUnder(dir, tooLittle);
  EXPECT_EQ(result.errors, "zdxmake: out of memory\n") << "limit " << tooLittle;
  EXPECT_EQ(result.status, 1);
  // What was printed before is printed, and nothing after.
  EXPECT_EQ(normal.output.substr(0, result.output.size()), result.output);
  EXPECT_EQ(result.output.find("Normal termination"), std::string::npos);
  EXPECT_EQ(dir.read("ZDXEXCH.DAT"), kOldData);
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"EXCH.LST", "ZDXEXCH.DAT"}));
}

// Standard output that takes no byte: the run, started as
// "program args... > /dev/full".
ProgramResult runIntoFullDevice(const std::string& program, const TempDir& dir,
                                const std::vector<std::string>& args = {}) {
  testing::RunOptions options;
  options.args = {"-c", "exec \"$0\" \"$@\" >/dev/full", program};
  options.args.insert(options.args.end(), args.begin(), args.end());
  return runProgram("/bin/sh", dir.path(), options);
}

// Output that is lost makes the run a failure, told on standard error in
// place of the end's own lines there (a warning of the reading still comes
// first); the data file is written or refused exactly as with output that
// arrives.
TEST(ZdxmakeFaultsTest, LostOutputIsAFailureAndTheDataFileIsDoneAsEver) {
  const struct {
    const char* what;
    const char* list;       // nullptr: no list at all
    mode_t oldMode;         // 0: no old data file
    std::string dataAfter;  // "" for none
    std::string warnings = "";
  } cases[] = {
      {"new data file", kList.c_str(), 0, oneNodeFile()},
      {"old data file replaced", kList.c_str(), 0644, oneNodeFile()},
      {"read-only data file refused", kList.c_str(), 0444, kOldData},
      {"no list", nullptr, 0644, kOldData},
      {"no complete node", "*NODEA\r\n7 3 303 220\r\n", 0, "",
       "zdxmake: EXCH.LST:2: warning: the list ends inside node 'NODEA' (line 1), which is not "
       "written\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    if (c.list != nullptr)
      dir.write("EXCH.LST", c.list);
    if (c.oldMode != 0) {
      dir.write("ZDXEXCH.DAT", kOldData);
      ASSERT_EQ(::chmod(dir.file("ZDXEXCH.DAT").c_str(), c.oldMode), 0);
    }
    const ProgramResult result = runIntoFullDevice(testing::zdxmakePath(), dir);
    EXPECT_EQ(result.output, "") << c.what;
    EXPECT_EQ(result.errors, c.warnings + "zdxmake: cannot write standard output\n") << c.what;
    EXPECT_EQ(result.status, 1) << c.what;
    if (c.dataAfter.empty()) {
      EXPECT_FALSE(dir.exists("ZDXEXCH.DAT")) << c.what;
    } else {
      EXPECT_EQ(dir.read("ZDXEXCH.DAT"), c.dataAfter) << c.what;
    }
    std::vector<std::string> entries;
    if (c.list != nullptr)
      entries.push_back("EXCH.LST");
    if (!c.dataAfter.empty())
      entries.push_back("ZDXEXCH.DAT");
    EXPECT_EQ(dir.entries(), entries) << c.what;
  }
}

// zdxlist's whole output is the list: lost, it is a failure; an empty list
// loses nothing.
TEST(ZdxlistFaultsTest, LostListIsAFailure) {
  const struct {
    const char* what;
    std::string data;
    std::string errors;
    int status;
  } cases[] = {
      {"one node", oneNodeFile(), "zdxlist: cannot write standard output\n", 1},
      {"no node", std::string(2, '\0'), "", 0},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("ZDXEXCH.DAT", c.data);
    const ProgramResult result = runIntoFullDevice(ZDXLIST_PATH, dir);
    EXPECT_EQ(result.output, "") << c.what;
    EXPECT_EQ(result.errors, c.errors) << c.what;
    EXPECT_EQ(result.status, c.status) << c.what;
    EXPECT_EQ(dir.read("ZDXEXCH.DAT"), c.data) << c.what;
  }
}

// --- zdxmake ended by a signal while it writes the data file ----------------------

// True when the file system under directory has O_TMPFILE.
bool hasUnnamedTemporaryFiles(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0)
    return false;
  ::close(fd);
  return true;
}

const std::vector<std::string> kBefore = {"EXCH.LST", "ZDXEXCH.DAT"};

// held_zdxmake's STEP and PATH, and whether the new file has a name there.
struct HeldStep {
  const char* step;
  const char* path;
  bool named;
};

const HeldStep kHeldSteps[] = {
    {"created", "unnamed", false},  // open with O_TMPFILE, no byte written
    {"linked", "unnamed", true},    // written, linked, not yet renamed
    {"created", "named", true},     // created under its name, no byte written
};

std::string describe(const HeldStep& held) {
  return std::string(held.step) + " on the " + held.path + " path";
}

// What a run of held_zdxmake showed at its step, and how it ended.
struct HeldRun {
  bool reached = false;                    // the run came to the step
  std::vector<std::string> entriesAtStep;  // the directory's, there
  ProgramResult result;
};

// Runs held_zdxmake in dir. When it comes to its step, the directory is
// looked at, atStep is called with its process id, and the run is let go on.
// With hangupIgnored it starts with SIGHUP ignored, as under nohup.
HeldRun runHeld(const TempDir& dir, const HeldStep& held, const std::function<void(pid_t)>& atStep,
                bool hangupIgnored = false) {
  int heldPipe[2], releasePipe[2];
  if (::pipe2(heldPipe, O_CLOEXEC) != 0 || ::pipe2(releasePipe, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  testing::RunOptions options;
  std::string program = HELD_ZDXMAKE_PATH;
  options.args = {held.step, held.path};
  if (hangupIgnored) {
    options.args.insert(options.args.begin(), {"-c", "trap '' HUP; exec \"$0\" \"$@\"", program});
    program = "/bin/sh";
  }
  options.passedFds = {{heldPipe[1], 3}, {releasePipe[0], 4}};
  HeldRun run;
  options.whileRunning = [&](pid_t pid) {
    ::close(heldPipe[1]);
    ::close(releasePipe[0]);
    char byte = 0;
    ssize_t n;
    while ((n = ::read(heldPipe[0], &byte, 1)) < 0 && errno == EINTR) {
    }
    run.reached = n == 1;
    if (run.reached) {
      run.entriesAtStep = dir.entries();
      atStep(pid);
    }
    ::close(releasePipe[1]);  // the end of what it waits for
  };
  run.result = runProgram(program, dir.path(), options);
  ::close(heldPipe[0]);
  return run;
}

// The entries of the directory at the step: the two files, and the
// temporary file where it has a name.
void expectTemporaryFileAtStep(const HeldRun& run, const HeldStep& held) {
  std::vector<std::string> others;
  for (const std::string& entry : run.entriesAtStep) {
    if (entry != "EXCH.LST" && entry != "ZDXEXCH.DAT")
      others.push_back(entry);
  }
  if (!held.named) {
    EXPECT_EQ(others, std::vector<std::string>{}) << describe(held);
    return;
  }
  ASSERT_EQ(others.size(), 1u) << describe(held);
  EXPECT_TRUE(others[0].starts_with(".ZDXEXCH.DAT.") && others[0].size() == 19)
      << describe(held) << ": " << others[0];
}

// SIGINT, SIGTERM, SIGHUP and SIGQUIT while the new file exists, on both
// paths: the run ends by the signal, the old file is whole and nothing else
// is left.
TEST(ZdxmakeSignalsTest, EndingSignalsWhileTheNewFileExistsLeaveNothingBehind) {
  bool unnamedSkipped = false;
  for (const HeldStep& held : kHeldSteps) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
      TempDir dir;
      if (std::string_view(held.path) == "unnamed" && !hasUnnamedTemporaryFiles(dir.path())) {
        unnamedSkipped = true;
        continue;
      }
      SCOPED_TRACE(describe(held) + ", signal " + std::to_string(signal));
      dir.write("EXCH.LST", kList);
      dir.write("ZDXEXCH.DAT", kOldData);
      const HeldRun run = runHeld(dir, held, [signal](pid_t pid) { ::kill(pid, signal); });
      ASSERT_TRUE(run.reached) << run.result.errors;
      expectTemporaryFileAtStep(run, held);
      EXPECT_EQ(run.result.status, 128 + signal);
      EXPECT_EQ(dir.entries(), kBefore);
      EXPECT_EQ(dir.read("ZDXEXCH.DAT"), kOldData);
    }
  }
  if (unnamedSkipped)
    GTEST_SKIP() << "the temporary directory's file system has no O_TMPFILE";
}

// SIGKILL cannot be caught. On the path of O_TMPFILE it leaves nothing while
// the file is written; only in the moment between the link and the rename
// does it leave the temporary file, and then fully written.
TEST(ZdxmakeSignalsTest, SigkillLeavesAFileOnlyBetweenTheLinkAndTheRename) {
  TempDir probe;
  if (!hasUnnamedTemporaryFiles(probe.path()))
    GTEST_SKIP() << "the temporary directory's file system has no O_TMPFILE";
  for (const HeldStep& held : {kHeldSteps[0], kHeldSteps[1]}) {
    SCOPED_TRACE(describe(held));
    TempDir dir;
    dir.write("EXCH.LST", kList);
    dir.write("ZDXEXCH.DAT", kOldData);
    const HeldRun run = runHeld(dir, held, [](pid_t pid) { ::kill(pid, SIGKILL); });
    ASSERT_TRUE(run.reached) << run.result.errors;
    EXPECT_EQ(run.result.status, 128 + SIGKILL);
    EXPECT_EQ(dir.read("ZDXEXCH.DAT"), kOldData);
    if (!held.named) {
      EXPECT_EQ(dir.entries(), kBefore);
      continue;
    }
    ASSERT_EQ(dir.entries(), run.entriesAtStep);
    for (const std::string& entry : dir.entries()) {
      if (entry.starts_with(".ZDXEXCH.DAT.")) {
        EXPECT_EQ(dir.read(entry), oneNodeFile());
      }
    }
  }
}

// Let go on, the held program is zdxmake: each path replaces the data file.
TEST(ZdxmakeSignalsTest, HeldRunLetGoOnEndsAsZdxmakeDoes) {
  for (const HeldStep& held : kHeldSteps) {
    SCOPED_TRACE(describe(held));
    TempDir dir;
    if (std::string_view(held.path) == "unnamed" && !hasUnnamedTemporaryFiles(dir.path()))
      continue;
    dir.write("EXCH.LST", kList);
    dir.write("ZDXEXCH.DAT", kOldData);
    const HeldRun run = runHeld(dir, held, [](pid_t) {});
    ASSERT_TRUE(run.reached) << run.result.errors;
    EXPECT_EQ(run.result.output,
              makeBanner() + "Processing node:  NODEA\r\n" + "\r\nNormal termination\r\n");
    EXPECT_EQ(run.result.errors, "");
    EXPECT_EQ(run.result.status, 0);
    EXPECT_EQ(dir.entries(), kBefore);
    EXPECT_EQ(dir.read("ZDXEXCH.DAT"), oneNodeFile());
  }
}

// Under nohup, SIGHUP is ignored before zdxmake starts: it stays ignored, and
// the run goes on to its end.
TEST(ZdxmakeSignalsTest, AnIgnoredSignalStaysIgnored) {
  const HeldStep& held = kHeldSteps[2];
  TempDir dir;
  dir.write("EXCH.LST", kList);
  dir.write("ZDXEXCH.DAT", kOldData);
  const HeldRun run = runHeld(
      dir, held, [](pid_t pid) { ::kill(pid, SIGHUP); }, true);
  ASSERT_TRUE(run.reached) << run.result.errors;
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(dir.entries(), kBefore);
  EXPECT_EQ(dir.read("ZDXEXCH.DAT"), oneNodeFile());
}

// --- zdxseek -----------------------------------------------------------------

TEST(ZdxseekFaultsTest, UnreadableDataFile) {
  if (runningAsRoot())
    GTEST_SKIP() << "root reads a file whatever its mode";
  TempDir dir;
  dir.write("ZDXEXCH.DAT", oneNodeFile());
  ASSERT_EQ(::chmod(dir.file("ZDXEXCH.DAT").c_str(), 0), 0);
  const ProgramResult result = runProgram(zdxseekPath(), dir.path(), withInput("\r"));
  EXPECT_EQ(result.output, kSeekBanner + "Cannot open file 'ZDXEXCH.DAT'\r\n");
  EXPECT_EQ(result.status, 1);
  ASSERT_EQ(::chmod(dir.file("ZDXEXCH.DAT").c_str(), 0644), 0);
  EXPECT_EQ(dir.read("ZDXEXCH.DAT"), oneNodeFile());
}

// The input ends just as each kind of prompt is shown: that prompt, with
// nothing typed, takes the end as Enter, and so does each prompt after it.
// With a character typed there, the end is inside a line: the failure
// follows the text at the cursor.
TEST(ZdxseekFaultsTest, InputEndingAtEachPrompt) {
  const std::string atAreaCode = "\r\n\r\nNormal termination\r\n";
  const std::string atExchange = "\r\n\r\nArea Code: (" + atAreaCode;
  const struct {
    const char* input;
    const char* screen;  // up to the prompt
    const std::string& rest;
  } cases[] = {
      {"303\r", "Area Code: (303)\r\n  Exch: ", atExchange},
      {"303\r220\r",
       "Area Code: (303)\r\n  Exch: 220     Yes, via NODEA  (dial number)\r\n  Exch: ", atExchange},
      {"303\r221\r", "Area Code: (303)\r\n  Exch: 221     No\r\n  Exch: ", atExchange},
      {"303\r1000\r", "Area Code: (303)\r\n  Exch: 1000\a\r\n  Exch: ", atExchange},
      {"303\r\r", "Area Code: (303)\r\n  Exch: \r\n\r\nArea Code: (", atAreaCode},
      {"412\r", "Area Code: (412)   No\r\n\r\n\r\nArea Code: (", atAreaCode},
      {"99\r", "Area Code: (99\a\r\nArea Code: (", atAreaCode},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("ZDXEXCH.DAT", oneNodeFile());
    const ProgramResult result = runProgram(zdxseekPath(), dir.path(), withInput(c.input));
    EXPECT_EQ(result.output, kSeekStart + c.screen + c.rest) << c.input;
    EXPECT_EQ(result.errors, "") << c.input;
    EXPECT_EQ(result.status, 0) << c.input;
    const ProgramResult inside =
        runProgram(zdxseekPath(), dir.path(), withInput(std::string(c.input) + "2"));
    EXPECT_EQ(inside.output, kSeekStart + c.screen + "2" + kAborts) << c.input;
    EXPECT_EQ(inside.errors, "zdxseek: standard input ended inside a line\n") << c.input;
    EXPECT_EQ(inside.status, 1) << c.input;
    EXPECT_EQ(dir.read("ZDXEXCH.DAT"), oneNodeFile());
  }
}

// A closed standard input cannot be read, which is taken for its end: at
// the first prompt, with nothing typed, the end is Enter.
// A closed input is no script that has ended: it cannot be read at all.
TEST(ZdxseekFaultsTest, ClosedInputIsAReadFailure) {
  TempDir dir;
  dir.write("ZDXEXCH.DAT", oneNodeFile());
  testing::RunOptions options;
  options.closedInput = true;
  const ProgramResult result = runProgram(zdxseekPath(), dir.path(), options);
  EXPECT_EQ(result.output, kSeekStart + "Area Code: (" + kAborts);
  EXPECT_EQ(result.errors, "zdxseek: cannot read standard input: Bad file descriptor\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"ZDXEXCH.DAT"});
  EXPECT_EQ(dir.read("ZDXEXCH.DAT"), oneNodeFile());
}

// Output into a pipe that nobody reads, with input that never ends: the
// program must stop at once, by SIGPIPE as a shell leaves it, or with status
// 1 where SIGPIPE is ignored; never run on answering into nowhere.
TEST(ZdxseekFaultsTest, ClosedOutputPipeEndsTheRunPromptly) {
  TempDir dir;
  dir.write("ZDXEXCH.DAT", oneNodeFile());
  const EndedRun byDefault = runIntoClosedPipe(dir.path(), "303\r", "220\r", false);
  EXPECT_EQ(byDefault.status, 128 + SIGPIPE);
  EXPECT_LT(byDefault.seconds, 5);

  const EndedRun ignoring = runIntoClosedPipe(dir.path(), "303\r", "220\r", true);
  EXPECT_EQ(ignoring.status, 1);
  EXPECT_LT(ignoring.seconds, 5);
  EXPECT_EQ(dir.read("ZDXEXCH.DAT"), oneNodeFile());
}

// --- zdxseek on a terminal ------------------------------------------------------

bool isRaw(const termios& modes) {
  return (modes.c_lflag & (ICANON | ECHO | ISIG)) == 0;
}

// SIGTERM, SIGHUP and SIGQUIT at a prompt give the terminal back as it was and
// end the program by the same signal; the data file is only ever read.
TEST(ZdxseekTerminalFaultsTest, EndingSignalsAtAPromptRestoreTheTerminal) {
  const struct {
    int signal;
    const char* keys;
    const char* prompt;
  } cases[] = {
      {SIGTERM, "30", "Area Code: (30"},
      {SIGHUP, "303\r22", "  Exch: 22"},
      {SIGQUIT, "", "Area Code: ("},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("ZDXEXCH.DAT", oneNodeFile());
    PtyProgram p(zdxseekPath(), dir.path());
    ASSERT_TRUE(p.waitFor("Area Code: (")) << p.screen().text();
    p.send(c.keys);
    ASSERT_TRUE(p.waitFor(c.prompt)) << p.screen().text();
    p.settle(50);
    ASSERT_TRUE(isRaw(p.modes())) << c.signal;
    p.signal(c.signal);
    EXPECT_EQ(p.finish(), 128 + c.signal);
    EXPECT_TRUE(testing::sameModes(p.modes(), p.modesAtStart())) << c.signal;
    EXPECT_EQ(dir.read("ZDXEXCH.DAT"), oneNodeFile());
  }
}

// Stopped at a prompt, the terminal is as the shell left it; continued, raw
// mode is back and the line is edited on from where it stood.
TEST(ZdxseekTerminalFaultsTest, StopAndContinueAtAPrompt) {
  TempDir dir;
  dir.write("ZDXEXCH.DAT", oneNodeFile());
  PtyProgram p(zdxseekPath(), dir.path());
  ASSERT_TRUE(p.waitFor("Area Code: (")) << p.screen().text();
  p.send("40");
  ASSERT_TRUE(p.waitFor("Area Code: (40"));
  p.settle(50);
  p.signal(SIGTSTP);
  ASSERT_TRUE(p.waitStopped());
  p.settle(50);
  EXPECT_TRUE(testing::sameModes(p.modes(), p.modesAtStart()));
  p.signal(SIGCONT);
  p.settle();
  EXPECT_TRUE(isRaw(p.modes()));
  p.send("\x1b[H3\x1b[F3\r");  // Home, overwrite the 4, End, one more digit
  ASSERT_TRUE(p.waitFor("Area Code: (303)")) << p.screen().text();
  p.send("220\r");
  ASSERT_TRUE(p.waitFor("Yes, via NODEA  (dial number)")) << p.screen().text();
  p.send("\r\r");
  ASSERT_TRUE(p.waitFor("Normal termination")) << p.screen().text();
  EXPECT_EQ(p.finish(), 0);
  EXPECT_TRUE(testing::sameModes(p.modes(), p.modesAtStart()));
}

}  // namespace
}  // namespace zdx
