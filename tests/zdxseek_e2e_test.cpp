// zdxseek run for real in a fresh directory, its input piped, its output
// compared byte for byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "coverage/coverage_file.h"
#include "system/command_line.h"
#include "tests/support/node_fixtures.h"
#include "tests/support/run_program.h"
#include "zdxseek/messages.h"

namespace zdx {
namespace {

using testing::ProgramResult;
using testing::runProgram;
using testing::TempDir;
using testing::zdxseekPath;

// Expected before the data file is opened. Runs that cannot open the file show this text and then
// the error, with no loading line between them.
const std::string kBanner =
    "\r\n\r\n** ZDXSEEK: Check phone exchanges for accessibility via PC-Pursuit **\r\n\r\n" +
    std::string(22, ' ') + "ZDX Coverage Tools\r\n" + std::string(25, ' ') + "Version " +
    ZDX_TEST_VERSION + "\r\n" + std::string(22, ' ') + "Free software, MIT licence\r\n\r\n\r\n";
// Appears once the data file is open, so a file that is cut short or holds too many nodes fails
// after this line, and a missing file fails before it.
const std::string kLoading = std::string(16, ' ') + "Loading data file......please wait\r\n\r\n";
// The screen up to the first area code prompt after a good load; tests add only the dialogue to
// it. Objects in one source file are initialised in the order they are defined, so this one has to
// stay below the two it is built from.
const std::string kStart = kBanner + kLoading + "\r\n\r\n";

using testing::makeNode;

// An empty list is allowed and gives a file without nodes, which answers none of the queries.
std::string fileOf(std::initializer_list<NodeRecord> records) {
  return encodeCoverageFile(testing::tableOf(records));
}

// The four nodes of the documented example session.
std::string exampleFile() {
  // The second argument decides the dialling hint the tests expect: 7 gives "dial number", 10
  // gives "dial 303 + number" and 11 gives "dial 1 + 303 + number". Exchange 220 is held by two
  // nodes of area 303, so one query yields a "Yes, via" line and an "and via" line, in record
  // order. NODEB has the same exchange under 415 and must not show up there.
  return fileOf({makeNode(303, 7, "NODEA", {220}), makeNode(415, 10, "NODEB", {220}),
                 makeNode(303, 10, "NODEC", {220}), makeNode(303, 11, "NODED", {555})});
}

// Each call gets its own directory, so no run sees files left by another. The check on the data
// file comes after the program has ended and is not fatal, so the caller still receives the result
// to compare.
ProgramResult seek(const std::string& data, const std::string& input) {
  TempDir dir;
  dir.write("ZDXEXCH.DAT", data);
  ProgramResult result = runProgram(zdxseekPath(), dir.path(), testing::withInput(input));
  EXPECT_EQ(dir.read("ZDXEXCH.DAT"), data) << "the data file must stay as it was";
  return result;
}

// zdxseek in directory with its standard input a pipe that the test writes
// as the run goes, and its standard output a pipe or the file outputPath.
class SeekRun {
 public:
  struct Setup {
    bool nonBlockingInput = false;  // O_NONBLOCK on the read end it is given
    // The child opens this path before it changes directory, so a relative path counts from the
    // test's own directory. It is opened without O_CREAT, so the file must already exist.
    std::string outputPath;         // standard output; a pipe when empty
  };

  SeekRun(const std::string& directory, const Setup& setup) {
    int in[2], out[2], err[2];
    // O_CLOEXEC keeps the original pipe ends out of the program; dup2 clears the flag on its
    // copies, so just 0, 1 and 2 survive the exec. If the program inherited the write end of its
    // own input, closing the test's end would never give it an end of input.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe failed");
    // The flag belongs to the open pipe end, so it stays in force on the child's descriptor 0
    // after dup2. The write end is a separate open file and goes on blocking for the test.
    if (setup.nonBlockingInput)
      ::fcntl(in[0], F_SETFL, ::fcntl(in[0], F_GETFL) | O_NONBLOCK);
    pid_ = ::fork();
    if (pid_ < 0)
      throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      if (setup.outputPath.empty()) {
        ::dup2(out[1], 1);
      } else {
        const int fd = ::open(setup.outputPath.c_str(), O_WRONLY);
        // The child leaves with _exit, which skips the exit handlers and the unflushed stdio
        // buffers it copied from the test process. Status 125 marks an output that could not be
        // set up, 126 a directory that could not be entered.
        if (fd < 0 || ::dup2(fd, 1) != 1)
          ::_exit(125);
      }
      ::dup2(err[1], 2);
      ::signal(SIGPIPE, SIG_DFL);
      // The change of directory comes before the exec because the program looks for ZDXEXCH.DAT in
      // its working directory.
      if (::chdir(directory.c_str()) != 0)
        ::_exit(126);
      testing::execProgram(zdxseekPath(), {});
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    // From here the object owns these three ends. The test process ignores SIGPIPE, so that
    // writing to a program that has ended returns an error to write() and does not kill the tests.
    // An ignored signal stays ignored across fork and exec, which is why the child puts the
    // default back for itself.
    input_ = in[1];
    output_ = out[0];
    errors_ = err[0];
    ::signal(SIGPIPE, SIG_IGN);
  }
  ~SeekRun() {
    // pid_ is positive only until finish() has reaped the program. A test that leaves early
    // through a failed ASSERT gets here with it still running; the kill comes first because
    // finish() waits without limit for the output to end.
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      finish();
    }
  }
  // A copy would hold the same descriptors and process id, and both objects would close and reap
  // them.
  SeekRun(const SeekRun&) = delete;
  SeekRun& operator=(const SeekRun&) = delete;

  // Reads standard output until it ends with text; false if it ends first,
  // or nothing comes for a long while.
  bool outputEndsWith(std::string_view text) {
    // The test is on all output gathered so far and comes before any reading, so text that is
    // already at the end succeeds at once, even if an earlier call matched the same text.
    while (!result_.output.ends_with(text)) {
      // The limit of 5000 ms starts anew with each piece that arrives, and bytes on standard error
      // count as progress too.
      if (!readSome(5000))
        return false;
    }
    return true;
  }

  // True once the program sleeps (in its wait for input, here); false once
  // it has ended.
  bool sleeps() {
    const std::string stat = "/proc/" + std::to_string(pid_) + "/stat";
    for (;;) {
      std::ifstream in(stat);
      std::string line;
      std::getline(in, line);
      // The state letter follows the command name, which stands in parentheses and may itself
      // contain one, hence the search from the right. In "1234 (zdxseek) S 1" the letter S is two
      // places after the last parenthesis. A process that is gone gives an empty line, so nothing
      // is found and the answer is false.
      const std::size_t close = line.rfind(')');
      if (close == std::string::npos || close + 2 >= line.size())
        return false;
      const char state = line[close + 2];
      if (state == 'S')
        return true;
      // A program that has ended stays a zombie, state Z, until finish() calls waitpid.
      if (state == 'Z' || state == 'X')
        return false;
      // Waits up to a millisecond between two looks and empties the pipes meanwhile, so a program
      // blocked on a full pipe can go on to its prompt.
      readSome(1);
    }
  }

  void write(std::string_view bytes) {
    while (!bytes.empty()) {
      // A pipe may take only part of the bytes; what was written is cut from the front and the
      // loop sends the rest.
      const ssize_t n = ::write(input_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0)
        return;  // the program is gone
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  // Closes the input, collects the rest of the output and the exit status.
  ProgramResult finish() {
    // The input has to be closed before the output is drained: a program still waiting for input
    // would otherwise never end, and the loop below would wait for ever.
    if (input_ >= 0)
      ::close(input_);
    input_ = -1;
    // Both streams are read to their end before waitpid, since a program stuck on a full pipe
    // could not exit. The timeout of -1 waits without limit.
    while (output_ >= 0 || errors_ >= 0)
      readSome(-1);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // Tells the destructor that there is no process left to kill or reap.
    pid_ = -1;
    // Death by a signal is reported as shells do it, 128 plus the signal number, so SIGKILL gives
    // 128 + 9 = 137.
    result_.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result_;
  }

 private:
  // Takes what standard output and standard error give within timeoutMs;
  // false when neither gave anything.
  bool readSome(int timeoutMs) {
    // poll skips negative descriptors and sets their revents to 0, so a stream already closed
    // needs no special case.
    pollfd fds[2] = {{output_, POLLIN, 0}, {errors_, POLLIN, 0}};
    if (::poll(fds, 2, timeoutMs) <= 0)
      return false;
    bool any = false;
    for (pollfd& ready : fds) {
      // Any event leads to a read, a hang-up without POLLIN included, because only a read that
      // returns 0 shows the end of the stream.
      if (ready.revents == 0)
        continue;
      std::string& into = ready.fd == output_ ? result_.output : result_.errors;
      int& fd = ready.fd == output_ ? output_ : errors_;
      char buffer[4096];
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) {
        into.append(buffer, static_cast<std::size_t>(n));
        // Set only for real bytes. A call that finds nothing but the end of a stream returns
        // false, which is how outputEndsWith() learns that no more will come.
        any = true;
      } else if (n == 0 || errno != EINTR) {
        ::close(fd);
        // Closed at the end of the stream or on an error other than EINTR. The -1 is what lets the
        // loop in finish() stop.
        fd = -1;
      }
    }
    return any;
  }

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  int errors_ = -1;
  ProgramResult result_;
};

TEST(ZdxseekTest, ExampleSessionTranscript) {
  // Walks through each kind of reply: two nodes, one node, none, then 1000, which is out of range
  // and gets a bell and a new prompt. The empty line returns to the area code, 412 has no nodes
  // and never reaches an exchange prompt, 99 is refused, and the last empty line ends the run.
  const ProgramResult result = seek(exampleFile(), "303\r220\r555\r999\r1000\r\r412\r99\r\r");
  EXPECT_EQ(result.output, kStart +
                               "Area Code: (303)\r\n"
                               "  Exch: 220     Yes, via NODEA  (dial number)\r\n"
                               "                 and via NODEC  (dial 303 + number)\r\n"
                               "  Exch: 555     Yes, via NODED  (dial 1 + 303 + number)\r\n"
                               "  Exch: 999     No\r\n"
                               "  Exch: 1000\a\r\n"
                               "  Exch: \r\n"
                               "\r\n"
                               "Area Code: (412)   No\r\n"
                               "\r\n"
                               "\r\n"
                               "Area Code: (99\a\r\n"
                               "Area Code: (\r\n"
                               "\r\n"
                               "Normal termination\r\n");
  EXPECT_EQ(result.status, 0);
}

// A query file from any editor, a here-document or printf with \n: each line
// end is one Enter.
TEST(ZdxseekTest, PipedLinesEndingInCrOrLfOrCrLfAnswerAlike) {
  const std::vector<std::string> lines = {"303", "220", "555", "999", "", "412", ""};
  const auto joined = [&lines](const std::string& end) {
    std::string input;
    for (const std::string& line : lines)
      input += line + end;
    return input;
  };
  const ProgramResult byCr = seek(exampleFile(), joined("\r"));
  // The CR run is the yardstick for the others, so it must succeed first; otherwise runs that all
  // fail alike would pass.
  ASSERT_EQ(byCr.status, 0) << byCr.output;
  for (const char* end : {"\n", "\r\n"}) {
    const ProgramResult result = seek(exampleFile(), joined(end));
    EXPECT_EQ(result.output, byCr.output) << ::testing::PrintToString(end);
    EXPECT_EQ(result.status, 0);
  }
  // The same seven lines with the ends mixed. "999\n\r\n" is 999 and an empty line, and
  // "412\r\r\n" is 412 and an empty line: a CR pairs only with an LF directly after it.
  const ProgramResult mixed = seek(exampleFile(), "303\n220\r\n555\r999\n\r\n412\r\r\n");
  EXPECT_EQ(mixed.output, byCr.output);
}

TEST(ZdxseekTest, TypedNumberFormsAllReadAs303) {
  // Blanks, leading zeros, trailing letters and an exponent without digits do not change the
  // value; 3.03E2 is 3.03 x 100, and &H12F is 256 + 32 + 15 = 303. The screen repeats the text as
  // typed, while the dialling hint shows the number read.
  for (const char* typed : {" 303", "0303", "3 0 3", "303abc", "3.03E2", "303E", "&H12F"}) {
    const ProgramResult result = seek(exampleFile(), std::string(typed) + "\r555\r\r\r");
    EXPECT_EQ(result.output, kStart + "Area Code: (" + typed +
                                 ")\r\n  Exch: 555     Yes, via NODED  (dial 1 + 303 + number)\r\n"
                                 "  Exch: \r\n\r\nArea Code: (\r\n\r\nNormal termination\r\n")
        << typed;
    EXPECT_EQ(result.status, 0);
  }
}

TEST(ZdxseekTest, RangeEdgesAndRounding) {
  // Halves go to the even neighbour. Area code 200.5 becomes 200 and is refused, and 201.5 becomes
  // 202, which is why EVENS sits at 202. For exchanges, 199.5 becomes 200 and is found, while
  // 999.5 becomes 1000 and is refused. A line of blanks is refused with a bell and does not count
  // as a bare Enter.
  const std::string data =
      fileOf({makeNode(201, 7, "LOWER", {200, 999}), makeNode(919, 7, "UPPER", {200}),
              makeNode(202, 7, "EVENS", {200})});
  const struct {
    const char* input;
    const char* screen;
  } cases[] = {
      {"200\r\r", "Area Code: (200\a\r\nArea Code: ("},
      {"920\r\r", "Area Code: (920\a\r\nArea Code: ("},
      {"200.5\r\r", "Area Code: (200.5\a\r\nArea Code: ("},
      {"   \r\r", "Area Code: (   \a\r\nArea Code: ("},
      {"abc\r\r", "Area Code: (abc\a\r\nArea Code: ("},
      {"919\r\r\r", "Area Code: (919)\r\n  Exch: \r\n\r\nArea Code: ("},
      {"201.5\r200\r\r\r",
       "Area Code: (201.5)\r\n  Exch: 200     Yes, via EVENS  (dial number)\r\n  Exch: \r\n\r\n"
       "Area Code: ("},
      {"201\r199\r199.5\r999\r999.5\r1000\r\r\r",
       "Area Code: (201)\r\n"
       "  Exch: 199\a\r\n"
       "  Exch: 199.5     Yes, via LOWER  (dial number)\r\n"
       "  Exch: 999     Yes, via LOWER  (dial number)\r\n"
       "  Exch: 999.5\a\r\n"
       "  Exch: 1000\a\r\n"
       "  Exch: \r\n\r\nArea Code: ("},
  };
  for (const auto& c : cases) {
    const ProgramResult result = seek(data, c.input);
    EXPECT_EQ(result.output, kStart + c.screen + "\r\n\r\nNormal termination\r\n") << c.input;
    EXPECT_EQ(result.status, 0);
  }
}

TEST(ZdxseekTest, DialTypesWithoutDiallingFormAndDuplicateNames) {
  // Types 0 and -5 have no dialling form, so their lines end after the name. ODDNO stands in two
  // records and is listed twice: answers follow the records and are not merged by name.
  const std::string data =
      fileOf({makeNode(303, 0, "ODDNO", {220}), makeNode(303, 7, "ODDNO", {220}),
              makeNode(303, -5, "TWICE", {220})});
  const ProgramResult result = seek(data, "303\r220\r\r\r");
  EXPECT_EQ(result.output, kStart +
                               "Area Code: (303)\r\n"
                               "  Exch: 220     Yes, via ODDNO\r\n"
                               "                 and via ODDNO  (dial number)\r\n"
                               "                 and via TWICE\r\n"
                               "  Exch: \r\n\r\nArea Code: (\r\n\r\nNormal termination\r\n");
}

TEST(ZdxseekTest, EmptyTableAnswersNo) {
  // The length is given because a plain literal would stop at its first zero byte and yield an
  // empty file, which is a load error and not a table without nodes.
  const ProgramResult result = seek(std::string("\0\0", 2), "303\r\r");
  EXPECT_EQ(result.output,
            kStart + "Area Code: (303)   No\r\n\r\n\r\nArea Code: (\r\n\r\nNormal termination\r\n");
  EXPECT_EQ(result.status, 0);
}

// Standard error quotes the number as typed and says why.
TEST(ZdxseekTest, NumberThatDoesNotFitAbortsAtTheCursor) {
  const std::string failure = "Unspecified error.  Program aborts.\r\n";
  const std::string outOfRange = " is no number from -32768 to 32767\n";
  // The screen shows the typed text raw, but standard error writes the control character as \x1C
  // and cuts 70 nines to the first 24 plus the count. After those 70 digits the failure text
  // starts on a new row; after the shorter entries it follows on the same one. 2.5% is refused for
  // its form, not its size, and gets a different reason.
  const struct {
    std::string input;
    std::string screen;
    std::string errors;
  } cases[] = {
      {"40000\r", "Area Code: (40000" + failure, "zdxseek: '40000'" + outOfRange},
      {"1E6\r", "Area Code: (1E6" + failure, "zdxseek: '1E6'" + outOfRange},
      {"303\r40000\x1C\r", "Area Code: (303)\r\n  Exch: 40000\x1C" + failure,
       "zdxseek: '40000\\x1C'" + outOfRange},
      {"303\r" + std::string(70, '9') + "\r",
       "Area Code: (303)\r\n  Exch: " + std::string(70, '9') + "\r\n" + failure,
       "zdxseek: '" + std::string(24, '9') + "...' (70 characters)" + outOfRange},
      {"2.5%\r", "Area Code: (2.5%" + failure, "zdxseek: '2.5%' is no valid number\n"},
  };
  for (const auto& c : cases) {
    const ProgramResult result = seek(exampleFile(), c.input);
    EXPECT_EQ(result.output, kStart + c.screen) << c.input;
    EXPECT_EQ(result.errors, c.errors) << c.input;
    EXPECT_EQ(result.status, 1);
  }
}

// The end of the input at a prompt whose line is empty (nothing typed, or
// all of it erased) is Enter, at that prompt and every one after it: a script
// may leave out the empty lines that end the dialogue.
TEST(ZdxseekTest, EndOfInputAtAnEmptyPromptActsAsEnter) {
  const std::string answer220 =
      "  Exch: 220     Yes, via NODEA  (dial number)\r\n"
      "                 and via NODEC  (dial 303 + number)\r\n";
  // What two Enters supplied by the end of input produce: the first leaves the exchange prompt,
  // the second ends the program at the area code prompt.
  const std::string toTheEnd = "  Exch: \r\n\r\nArea Code: (\r\n\r\nNormal termination\r\n";
  const struct {
    const char* input;
    std::string screen;
  } cases[] = {
      {"", "Area Code: (\r\n\r\nNormal termination\r\n"},
      {"303\n220\n\n", "Area Code: (303)\r\n" + answer220 + toTheEnd},  // at the area code
      {"303\n220\n", "Area Code: (303)\r\n" + answer220 + toTheEnd},    // at an exchange
      {"303\r\n220\r\n", "Area Code: (303)\r\n" + answer220 + toTheEnd},
      {"303\n220\n22\x7f\x7f", "Area Code: (303)\r\n" + answer220 + toTheEnd},  // erased
      {"303\n220\n555\x15", "Area Code: (303)\r\n" + answer220 + toTheEnd},
      {"303\n220\n9\x1b", "Area Code: (303)\r\n" + answer220 + toTheEnd},  // Esc erases
      {"412\n", "Area Code: (412)   No\r\n\r\n\r\nArea Code: (\r\n\r\nNormal termination\r\n"},
  };
  for (const auto& c : cases) {
    const ProgramResult result = seek(exampleFile(), c.input);
    EXPECT_EQ(result.output, kStart + c.screen) << ::testing::PrintToString(c.input);
    EXPECT_EQ(result.errors, "") << ::testing::PrintToString(c.input);
    EXPECT_EQ(result.status, 0) << ::testing::PrintToString(c.input);
  }
}

// A here-document, as a shell gives it, that ends after its last query with
// one empty line: the area code prompt that follows takes the end as Enter.
TEST(ZdxseekTest, HereDocumentEndingAfterItsLastQueryEndsNormally) {
  TempDir dir;
  dir.write("ZDXEXCH.DAT", exampleFile());
  testing::RunOptions options;
  // With -c, the argument after the script becomes $0, so the program's path reaches the shell
  // without being pasted into the script, and the quotes keep a path with blanks whole.
  options.args = {"-c", "\"$0\" <<EOF\n303\n555\n\nEOF\n", zdxseekPath()};
  const ProgramResult result = runProgram("/bin/sh", dir.path(), options);
  EXPECT_EQ(result.output, kStart +
                               "Area Code: (303)\r\n"
                               "  Exch: 555     Yes, via NODED  (dial 1 + 303 + number)\r\n"
                               "  Exch: \r\n\r\nArea Code: (\r\n\r\nNormal termination\r\n");
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.status, 0);
}

// Inside a typed line the end is no Enter: the program ends after the text
// typed so far, whole, wherever the cursor was.
TEST(ZdxseekTest, EndOfInputInsideATypedLineAborts) {
  // In the third case Esc begins the left arrow sequence, so unlike a lone Esc it does not erase
  // the line, and the 22 must still appear in full.
  const struct {
    const char* input;
    const char* screen;
  } cases[] = {
      {"30", "Area Code: (30"},
      {"303\r22", "Area Code: (303)\r\n  Exch: 22"},
      {"303\n220\n22\x1b[D",
       "Area Code: (303)\r\n"
       "  Exch: 220     Yes, via NODEA  (dial number)\r\n"
       "                 and via NODEC  (dial 303 + number)\r\n"
       "  Exch: 22"},
      {"303\n\n4\x01", "Area Code: (303)\r\n  Exch: \r\n\r\nArea Code: (4"},
  };
  for (const auto& c : cases) {
    const ProgramResult result = seek(exampleFile(), c.input);
    EXPECT_EQ(result.output, kStart + c.screen + "Unspecified error.  Program aborts.\r\n")
        << ::testing::PrintToString(c.input);
    EXPECT_EQ(result.errors, "zdxseek: standard input ended inside a line\n")
        << ::testing::PrintToString(c.input);
    EXPECT_EQ(result.status, 1);
  }
}

TEST(ZdxseekTest, CtrlCEndsWithBreakAndNoPauseWhenPiped) {
  // The literal is split because a hex escape takes every hex digit that follows: "\x030" would be
  // the single character 0x30, not Ctrl-C and a zero.
  const ProgramResult result = seek(exampleFile(),
                                    "303\r22\x03"
                                    "0\r");
  // The 0 and the Enter sent after Ctrl-C leave no trace on the screen.
  EXPECT_EQ(result.output, kStart + "Area Code: (303)\r\n  Exch: 22*Break*");
  EXPECT_EQ(result.status, 130) << "a run the user interrupted, as for SIGINT";
}

// A non-blocking standard input is waited on, never taken for its end: each
// part of the input is written only once the program shows its prompt and
// waits.
TEST(ZdxseekTest, NonBlockingInputIsWaitedOn) {
  TempDir dir;
  dir.write("ZDXEXCH.DAT", exampleFile());
  SeekRun run(dir.path(), {.nonBlockingInput = true, .outputPath = ""});
  // The first two steps send 303 in two parts. Nothing is echoed for "30", so the output still
  // ends with the same prompt when the second step checks it.
  const struct {
    const char* prompt;
    const char* typed;
  } steps[] = {
      {"Area Code: (", "30"}, {"Area Code: (", "3\r"},  // a piped line is echoed when it ends
      {"  Exch: ", "220\r"},  {"  Exch: ", "\r"},      {"Area Code: (", "\r"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.typed);
    // Both checks come before the write, so the program has to meet an empty pipe that is still
    // open. If either fails the test returns, and the destructor of run ends the program.
    ASSERT_TRUE(run.outputEndsWith(step.prompt));
    ASSERT_TRUE(run.sleeps()) << "ended before its input came";
    run.write(step.typed);
  }
  const ProgramResult result = run.finish();
  EXPECT_EQ(result.output, kStart +
                               "Area Code: (303)\r\n"
                               "  Exch: 220     Yes, via NODEA  (dial number)\r\n"
                               "                 and via NODEC  (dial 303 + number)\r\n"
                               "  Exch: \r\n\r\nArea Code: (\r\n\r\nNormal termination\r\n");
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.status, 0);
}

// Standard output that cannot be written: status 1 and one line on standard
// error, whatever the run would have ended with.
TEST(ZdxseekTest, UnwritableOutputEndsWithOneLineOnStandardError) {
  // On Linux, writes to /dev/full fail as if the disk were full, which gives an unwritable output
  // without filling anything.
  if (::access("/dev/full", W_OK) != 0)
    GTEST_SKIP() << "no /dev/full to write to";
  namespace messages = zdxseek_messages;
  EXPECT_EQ(messages::kCannotWriteOutput, cannotWriteOutput(messages::kProgram));
  // With a working output these runs would end with status 0, 130, 0, 1 and 1. Here each must end
  // with 1, and the load failures must not add their usual line on standard error.
  const struct {
    const char* name;
    std::string data;  // no data file when empty
    std::string input;
  } cases[] = {
      {"a whole session", exampleFile(), "303\r220\r\r\r"},
      {"Ctrl-C at a prompt", exampleFile(), "303\r\x03"},
      {"the end of input", exampleFile(), ""},
      {"no data file", "", "\r"},
      {"a data file cut short", exampleFile().substr(0, 50), "\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (!c.data.empty())
      dir.write("ZDXEXCH.DAT", c.data);
    SeekRun run(dir.path(), {.nonBlockingInput = false, .outputPath = "/dev/full"});
    // The program may have ended already; write() then simply returns, and the checks use what
    // finish() collects.
    run.write(c.input);
    const ProgramResult result = run.finish();
    EXPECT_EQ(result.errors, std::string(messages::kCannotWriteOutput) + "\n");
    EXPECT_EQ(result.status, 1);
    if (!c.data.empty()) {
      EXPECT_EQ(dir.read("ZDXEXCH.DAT"), c.data);
    }
  }
}

TEST(ZdxseekTest, LoadEnds) {
  const std::string oneNode = fileOf({makeNode(303, 7, "NODEA", {220})});
  const std::string endedEarly = "zdxseek: ZDXEXCH.DAT ends before its last node\n";
  // The first two bytes give the node count, low byte first. "\1\0" promises one node that never
  // comes. 0x4D is 77, one over the limit of 76, and is refused for the count although no node
  // data follows. For one node the edge lies between 108 bytes, too short, and 109, enough to
  // load.
  const struct {
    std::string data;
    std::string after;
    int status;
    std::string errors;
  } cases[] = {
      {"", kLoading + "Premature end of input file.  Program aborts.\r\n", 1, endedEarly},
      {std::string("\1\0", 2), kLoading + "Premature end of input file.  Program aborts.\r\n", 1,
       endedEarly},
      {oneNode.substr(0, 108), kLoading + "Premature end of input file.  Program aborts.\r\n", 1,
       endedEarly},
      {oneNode.substr(0, 109), kLoading + "\r\n\r\nArea Code: (\r\n\r\nNormal termination\r\n", 0,
       ""},
      {std::string("\x4D\0", 2), kLoading + "Too many nodes in input file.  Program aborts.\r\n", 1,
       "zdxseek: ZDXEXCH.DAT holds more than 76 nodes\n"},
  };
  for (const auto& c : cases) {
    const ProgramResult result = seek(c.data, "\r");
    EXPECT_EQ(result.output, kBanner + c.after) << c.data.size();
    EXPECT_EQ(result.errors, c.errors) << c.data.size();
    EXPECT_EQ(result.status, c.status) << c.data.size();
  }
}

TEST(ZdxseekTest, MissingOrUnreadableDataFile) {
  TempDir dir;
  ProgramResult result = runProgram(zdxseekPath(), dir.path(), testing::withInput("\r"));
  EXPECT_EQ(result.output, kBanner + "Cannot open file 'ZDXEXCH.DAT'\r\n");
  EXPECT_EQ(result.errors, "zdxseek: ZDXEXCH.DAT: No such file or directory\n");
  EXPECT_EQ(result.status, 1);
  // Must come before the mkdir below, which uses the same directory: it shows that a failed run
  // does not create the data file.
  EXPECT_TRUE(dir.entries().empty());

  // Linux lets a directory be opened for reading and fails only at the read, yet the screen must
  // say the same as for a missing file.
  ASSERT_EQ(::mkdir(dir.file("ZDXEXCH.DAT").c_str(), 0755), 0);
  result = runProgram(zdxseekPath(), dir.path(), testing::withInput("\r"));
  EXPECT_EQ(result.output, kBanner + "Cannot open file 'ZDXEXCH.DAT'\r\n");
  EXPECT_EQ(result.errors, "zdxseek: ZDXEXCH.DAT: Is a directory\n");
  EXPECT_EQ(result.status, 1);
}

// The dialogue with --data loads the file named, as given, and answers as
// the same file under the default name does; ZDXEXCH.DAT beside it answers
// nothing. A file that cannot be opened is named as given.
TEST(ZdxseekTest, DataLoadsTheFileNamedForTheDialogue) {
  // Only the example file has a node for 415 and 220. ZDXEXCH.DAT is written without nodes in each
  // case, so loading it by mistake would answer No.
  const std::string queries = "415\r220\r\r\r";
  const ProgramResult plain = seek(exampleFile(), queries);
  ASSERT_EQ(plain.status, 0);
  // A name given by option is matched exactly: OTHER.DAT fails although other.dat exists, unlike
  // the default name, which is found in any case. An empty name is tried as it stands and does not
  // fall back to the default.
  const struct {
    std::vector<std::string> args;
    std::string output;
    std::string errors;
    int status;
  } cases[] = {
      {{"--data=other.dat"}, plain.output, "", 0},
      {{"-d", "other.dat"}, plain.output, "", 0},
      {{"--data", "other.dat"}, plain.output, "", 0},
      {{"--data=OTHER.DAT"},
       kBanner + "Cannot open file 'OTHER.DAT'\r\n",
       "zdxseek: OTHER.DAT: No such file or directory\n",
       1},
      {{"--data="},
       kBanner + "Cannot open file ''\r\n",
       "zdxseek: : No such file or directory\n",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    TempDir dir;
    dir.write("ZDXEXCH.DAT", fileOf({}));
    dir.write("other.dat", exampleFile());
    testing::RunOptions options = testing::withInput(queries);
    options.args = c.args;
    const ProgramResult result = runProgram(zdxseekPath(), dir.path(), options);
    EXPECT_EQ(result.output, c.output);
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(result.status, c.status);
  }
}

TEST(ZdxseekTest, FindsTheDataFileWithoutRegardToCaseAndReadOnly) {
  TempDir dir;
  dir.write("zdxexch.dat", exampleFile());
  // Mode 0444 takes away write permission, so the load has to manage with opening the file for
  // reading.
  ASSERT_EQ(::chmod(dir.file("zdxexch.dat").c_str(), 0444), 0);
  const ProgramResult result =
      runProgram(zdxseekPath(), dir.path(), testing::withInput("303\r555\r\r\r"));
  EXPECT_EQ(result.output, kStart +
                               "Area Code: (303)\r\n"
                               "  Exch: 555     Yes, via NODED  (dial 1 + 303 + number)\r\n"
                               "  Exch: \r\n\r\nArea Code: (\r\n\r\nNormal termination\r\n");
  EXPECT_EQ(result.status, 0);
}

}  // namespace
}  // namespace zdx
