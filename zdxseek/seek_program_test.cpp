/*
 * Runs runSeek() from the banner to the exit status, with a data file on disk, faults injected
 * into file calls, typed lines taken from a script, and the output collected or lost. Each test
 * walks a table of cases, sets up the data file for one, calls RunSeekTest::run() and compares
 * what came back. The scripted input and printEnd() write to the same error sink, so one string
 * comparison checks both the error line and that the input closed before it.
 */
#include "zdxseek/seek_program.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "coverage/coverage_file.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/fresh_directory.h"
#include "tests/support/node_fixtures.h"
#include "tests/support/string_sink.h"
#include "zdxseek/messages.h"

namespace zdx {
namespace {

namespace fs = std::filesystem;
using testing::FailingFileSystem;
using testing::Fault;
using testing::FileCall;

// Typed lines handed out in order, echoed as the plain line input echoes
// them; after the last, the input ends, or Ctrl-C is typed. Its end is
// marked on standard error, to show what comes after it.
class ScriptedInput : public LineInput {
 public:
  ScriptedInput(Console& console, ByteSink& errors, std::vector<std::string> lines, bool breakAtEnd,
                bool interactive, int& pauses)
      : console_(console),
        errors_(errors),
        lines_(lines.begin(), lines.end()),
        breakAtEnd_(breakAtEnd),
        interactive_(interactive),
        pauses_(pauses) {}
  ~ScriptedInput() override { errors_.write("[input closed]"); }

  std::string readPromptedLine(std::string_view prompt) override {
    console_.print(prompt);
    // The prompt is out before the script is found empty, so expected outputs show it just before
    // the message: after the one line "303" the next call prints "  Exch: " and throws.
    if (lines_.empty()) {
      if (breakAtEnd_)
        throw BreakRequested{};
      throw Failure(FailureKind::kUnexpectedEnd, std::string(zdxseek_messages::kInputEnded));
    }
    std::string line = lines_.front();
    lines_.pop_front();
    // No line end follows the echo, which is why "Area Code: (40000" runs straight into
    // "Unspecified error." below.
    console_.writeText(line);
    return line;
  }
  bool interactive() const override { return interactive_; }
  void closingPause() override { ++pauses_; }

 private:
  Console& console_;
  ByteSink& errors_;
  std::deque<std::string> lines_;
  bool breakAtEnd_;
  bool interactive_;
  // The counter belongs to the caller, since runSeek() destroys the input before it returns.
  int& pauses_;
};

struct Script {
  std::vector<std::string> lines;
  bool breakAtEnd = false;
  bool interactive = false;
};

// What one run left behind. output stays empty when the test passes a sink of its own; pauses
// counts the calls of closingPause().
struct SeekRun {
  std::string output;
  std::string errors;
  int status;
  int pauses;
};

const std::string kOneNode =
    encodeCoverageFile(testing::tableOf({testing::makeNode(303, 7, "NODEA", {220})}));

// Printed through the same printBanner() that runSeek() uses, so the tests fix the title and its
// place but leave the layout to printBanner().
std::string banner() {
  StringSink out;
  Console console(out);
  printBanner(console, "** ZDXSEEK: Check phone exchanges for accessibility via PC-Pursuit **");
  return out.bytes();
}

// The output up to the reading of the file: a run that gives kStart and then a message got past
// opening and failed while loading.
const std::string kStart =
    banner() + std::string(16, ' ') + "Loading data file......please wait\r\n\r\n";
const std::string kAborts = "Unspecified error.  Program aborts.\r\n";

// runSeek in a fresh current directory.
class RunSeekTest : public testing::FreshDirectoryTest {
 protected:
  static SeekRun run(FileSystem& files, const Script& script, ByteSink* out = nullptr) {
    StringSink collected, errors;
    Console console(out != nullptr ? *out : collected);
    int pauses = 0;
    // The opener runs once the data file has loaded, so errors without "[input closed]" show that
    // no line input was made.
    const int status = runSeek(console, errors, files, [&]() -> std::unique_ptr<LineInput> {
      return std::make_unique<ScriptedInput>(console, errors, script.lines, script.breakAtEnd,
                                             script.interactive, pauses);
    });
    return {collected.bytes(), errors.bytes(), status, pauses};
  }
};

// A data file that cannot be opened: the message as ever and nothing else;
// one that cannot be read: the message, then the file and the reason on
// standard error. Status 1, the line input never opened.
TEST_F(RunSeekTest, AFileThatFailsEndsWithItsMessageAndReason) {
  // Opening fails before the loading line is printed, so the message follows the banner directly;
  // read and close faults strike later and give kStart and kAborts.
  const std::string cannotOpen = banner() + "Cannot open file 'ZDXEXCH.DAT'\r\n";
  const struct {
    const char* what;
    const char* name;  // "" for no data file
    std::vector<Fault> faults;
    std::string output;
    const char* errors;
  } cases[] = {
      {"no data file", "", {}, cannotOpen, "zdxseek: ZDXEXCH.DAT: No such file or directory\n"},
      {"refused",
       "ZDXEXCH.DAT",
       {{FileCall::kOpen, EACCES, "ZDXEXCH.DAT"}},
       cannotOpen,
       "zdxseek: ZDXEXCH.DAT: Permission denied\n"},
      {"unreadable under another case",
       "zdxexch.dat",
       {{FileCall::kRead, EIO, "zdxexch.dat"}},
       kStart + kAborts,
       "zdxseek: zdxexch.dat: Input/output error\n"},
      {"unreadable",
       "ZDXEXCH.DAT",
       {{FileCall::kRead, EIO, "ZDXEXCH.DAT"}},
       kStart + kAborts,
       "zdxseek: ZDXEXCH.DAT: Input/output error\n"},
      {"fails on closing",
       "ZDXEXCH.DAT",
       {{FileCall::kClose, EIO, "ZDXEXCH.DAT"}},
       kStart + kAborts,
       "zdxseek: ZDXEXCH.DAT: Input/output error\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one directory, and the name is matched without regard to letter case, so a
    // zdxexch.dat left by one case could be found in the next.
    for (const auto& entry : fs::directory_iterator("."))
      fs::remove_all(entry.path());
    if (*c.name != '\0')
      write(c.name, kOneNode);
    FailingFileSystem files(c.faults);
    const SeekRun result = run(files, {});
    EXPECT_EQ(result.output, c.output);
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(result.status, 1);
    if (*c.name != '\0') {
      EXPECT_EQ(read(c.name), kOneNode);
    }
  }
}

// The data file loads, or not, and the dialogue ends: each end with its line,
// on standard error the line input's end and why the run ends, and its status.
TEST_F(RunSeekTest, EachEndOfTheLoadAndTheDialogue) {
  std::string tooMany = kOneNode;
  // The first byte is the node count: 77 is one more than the 76 that the message names, while the
  // lone byte 1 in "cut short" promises a node that never comes.
  tooMany[0] = 77;
  // outputEnd is matched against the tail of the output. The load failures start it with kStart
  // and so fix the whole output; the dialogue cases give just the last prompt or lines.
  const struct {
    const char* what;
    std::string data;
    Script script;
    std::string outputEnd;
    const char* errors;
    int status;
    int pauses;
  } cases[] = {
      {"normal", kOneNode, {{"", ""}}, "\r\nNormal termination\r\n", "[input closed]", 0, 0},
      {"cut short",
       "\x01",
       {},
       kStart + "Premature end of input file.  Program aborts.\r\n",
       "zdxseek: ZDXEXCH.DAT ends before its last node\n",
       1,
       0},
      {"too many nodes",
       tooMany,
       {},
       kStart + "Too many nodes in input file.  Program aborts.\r\n",
       "zdxseek: ZDXEXCH.DAT holds more than 76 nodes\n",
       1,
       0},
      {"input ended",
       kOneNode,
       {{"303"}},
       "  Exch: " + kAborts,
       "[input closed]zdxseek: standard input ended inside a line\n",
       1,
       0},
      {"number too large",
       kOneNode,
       {{"40000"}},
       "Area Code: (40000" + kAborts,
       "[input closed]zdxseek: '40000' is no number from -32768 to 32767; the area code is three "
       "digits, 201 to 919; zdxseek NUMBER answers a whole number\n",
       1,
       0},
      {"exchange that does not convert",
       kOneNode,
       {{"303", "2.5%"}},
       "  Exch: 2.5%" + kAborts,
       "[input closed]zdxseek: '2.5%' is no valid number; the exchange is three digits, 200 to "
       "999; zdxseek NUMBER answers a whole number\n",
       1,
       0},
      {"Ctrl-C from a pipe",
       kOneNode,
       {{"303"}, true},
       "  Exch: *Break*",
       "[input closed]",
       130,
       0},
      {"Ctrl-C at the keyboard",
       kOneNode,
       {{"303"}, true, true},
       "  Exch: *Break*\r\nHit any key to return to system\r\n",
       "[input closed]",
       130,
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write("ZDXEXCH.DAT", c.data);
    FailingFileSystem files;
    const SeekRun result = run(files, c.script);
    EXPECT_TRUE(result.output.starts_with(kStart.substr(0, banner().size()))) << result.output;
    EXPECT_TRUE(result.output.ends_with(c.outputEnd)) << result.output;
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(result.status, c.status);
    // printEnd() calls closingPause() for a break on an interactive input, hence 1 in the last
    // case and 0 in the others.
    EXPECT_EQ(result.pauses, c.pauses);
    EXPECT_EQ(read("ZDXEXCH.DAT"), c.data);
  }
}

// Output that is lost: one line says so, in place of any other, and only
// after the line input has given the terminal back.
TEST_F(RunSeekTest, LostOutputIsTheEndAfterTheLineInputCloses) {
  // With working output these cases would return 0, 130 and 1, and the last would name the missing
  // file. printEnd() looks at outputLost() after its flush and gives kLostOutput's line and status
  // instead.
  const struct {
    const char* what;
    bool dataFile;
    Script script;
    const char* errors;
  } cases[] = {
      {"a whole session",
       true,
       {{"", ""}},
       "[input closed]zdxseek: cannot write standard output\n"},
      {"Ctrl-C", true, {{}, true}, "[input closed]zdxseek: cannot write standard output\n"},
      {"no data file", false, {}, "zdxseek: cannot write standard output\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A missing file is no error for remove(), so the first round passes; the last case needs the
    // file of the round before gone.
    fs::remove("ZDXEXCH.DAT");
    if (c.dataFile)
      write("ZDXEXCH.DAT", kOneNode);
    FailingFileSystem files;
    LostSink out;
    const SeekRun result = run(files, c.script, &out);
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(result.status, 1);
  }
}

}  // namespace
}  // namespace zdx
