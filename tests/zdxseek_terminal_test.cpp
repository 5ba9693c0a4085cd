// The line input on a real terminal: programs run on a pseudo-terminal,
// xterm's key bytes go in, and the screen that libvterm renders from their
// output is compared with the expected one. After every end the terminal's
// modes must be those the program found.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "coverage/coverage_file.h"
#include "coverage/node_table.h"
#include "tests/support/node_fixtures.h"
#include "tests/support/pty_screen.h"
#include "tests/support/run_program.h"

namespace zdx {
namespace {

using testing::PtyProgram;
using testing::ScreenPosition;
using testing::TempDir;

// xterm's bytes for the keys.
const std::string kHome = "\x1b[H", kEnd = "\x1b[F", kLeft = "\x1b[D", kRight = "\x1b[C";
const std::string kIns = "\x1b[2~", kDel = "\x1b[3~";
const std::string kCtrlLeft = "\x1b[1;5D", kCtrlRight = "\x1b[1;5C", kCtrlEnd = "\x1b[1;5F";

std::string times(int count, const std::string& key) {
  std::string keys;
  for (int i = 0; i < count; ++i)
    keys += key;
  return keys;
}

// A lone Esc must be told from the start of a sequence by waiting.
void pauseAfterEsc() {
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

bool isRaw(const termios& modes) {
  return (modes.c_lflag & (ICANON | ECHO | ISIG)) == 0;
}

class LineEchoTest : public ::testing::Test {
 protected:
  PtyProgram& start(PtyProgram::Options options = {}) {
    program_ = std::make_unique<PtyProgram>(LINE_ECHO_PATH, dir_.path(), options);
    EXPECT_TRUE(program_->waitFor("Line:")) << program_->screen().text();
    program_->settle(50);
    return *program_;
  }

  // Sends keys and Enter; returns the "got" line that follows, as written.
  std::string enter(const std::string& keys) {
    PtyProgram& p = *program_;
    const int before = countGot();
    p.send(keys + "\r");
    for (int tries = 0; tries < 100 && countGot() == before; ++tries)
      p.settle(20, 100);
    p.settle(30);
    const std::string& transcript = p.transcript();
    const std::size_t at = transcript.rfind("got [");
    if (at == std::string::npos)
      return "(none)";
    return transcript.substr(at, transcript.find("\r\n", at) - at);
  }

  int countGot() const {
    int count = 0;
    const std::string& transcript = program_->transcript();
    for (std::size_t at = transcript.find("got ["); at != std::string::npos;
         at = transcript.find("got [", at + 1)) {
      ++count;
    }
    return count;
  }

  void expectEndRestoresModes(int status) {
    EXPECT_EQ(program_->finish(), status);
    EXPECT_TRUE(testing::sameModes(program_->modes(), program_->modesAtStart()));
  }

  TempDir dir_;
  std::unique_ptr<PtyProgram> program_;
};

TEST_F(LineEchoTest, LongLineEditedInItsMiddleInInsertAndOverwrite) {
  PtyProgram& p = start();
  EXPECT_TRUE(isRaw(p.modes()));
  std::string typed;
  for (int i = 0; i < 10; ++i)
    typed += "0123456789";
  // Into the middle: three characters inserted, then one overwritten.
  p.send(typed + kHome + times(40, kRight) + kIns + "ABC" + kIns + "Z");
  p.settle();
  const std::string line = typed.substr(0, 40) + "ABCZ" + typed.substr(41);
  const std::string shown = "Line: " + line;
  EXPECT_EQ(p.screen().lines(), (std::vector<std::string>{shown.substr(0, 80), shown.substr(80)}));
  EXPECT_EQ(p.screen().cursor(), (ScreenPosition{0, 50}));

  // Enter in mid-line: the cursor goes to the end of the text, on its second
  // row, and the next output starts there; the text stays whole.
  p.send("\r");
  ASSERT_TRUE(p.waitFor("]\nLine:"));
  p.settle(50);
  const std::string got = "got [" + line + "]";
  EXPECT_EQ(p.screen().lines(),
            (std::vector<std::string>{shown.substr(0, 80), shown.substr(80) + "|",
                                      got.substr(0, 80), got.substr(80), "Line:"}));
  p.send("\r");
  expectEndRestoresModes(0);
}

TEST_F(LineEchoTest, EnterAtTheEndLeavesTheOutputRightAfterTheText) {
  PtyProgram& p = start();
  EXPECT_EQ(enter("303"), "got [303]");
  EXPECT_EQ(p.screen().row(0), "Line: 303|");
  EXPECT_EQ(p.transcript().find("\r\r\n"), std::string::npos);
}

// Every key of the table, as xterm sends it, and the line it leaves.
TEST_F(LineEchoTest, EveryKeyDoesWhatItsTableSays) {
  struct Case {
    std::string name;
    std::string keys;
    std::string got;
    int bells = 0;
  };
  const std::vector<Case> cases = {
      {"overwrite by default", "abc" + kLeft + kLeft + "X", "aXc"},
      {"Ins switches to insert", "abc" + kHome + kIns + "XY", "XYabc"},
      {"Backspace 0x7F", "abc\x7f", "ab"},
      {"Backspace 0x08", "abc\x08" + kLeft + "\x08", "b"},
      {"Del under the cursor", "abc" + kHome + kDel, "bc"},
      {"Del at the end does nothing", "abc" + kDel, "abc"},
      {"Ctrl-D deletes", "abc" + kHome + "\x04", "bc"},
      {"Left stops at the start", "ab" + times(3, kLeft) + "X", "Xb"},
      {"Right at the end types a blank", "ab" + kRight + "c", "ab c"},
      {"Ctrl-B and Ctrl-F", "abc\x02\x02\x06X", "abX"},
      {"Ctrl-Left to word starts", "one two three" + kCtrlLeft + kCtrlLeft + "X", "one Xwo three"},
      {"Ctrl-Right to the next word", "one two three" + kHome + kCtrlRight + "X", "one Xwo three"},
      {"Home and End", "abc" + kHome + "X" + kEnd + "Y", "XbcY"},
      {"Home and End, SS3 forms", "abc\x1bOHX\x1bOFY", "XbcY"},
      {"Home and End, VT220 forms", "abc\x1b[1~X\x1b[4~Y", "XbcY"},
      {"Ctrl-A and Ctrl-E", "abc\x01X\x05Y", "XbcY"},
      {"Ctrl-End erases to the end", "abcdef" + kHome + kRight + kRight + kCtrlEnd, "ab"},
      {"Ctrl-K erases to the end", "abcdef" + kHome + kRight + "\x0b", "a"},
      {"Ctrl-U erases the line", "abcdef" + kLeft + "\x15" + "x", "x"},
      {"Tab to the next multiple of 8", "ab\tc\td", "ab      c       d"},
      {"F1, F5 and F12 do nothing", "a\x1bOP\x1b[15~\x1b[24~b", "ab"},
      {"Up, Down, PgUp, PgDn ring the bell", "a\x1b[A\x1b[B\x1b[5~\x1b[6~b", "ab", 4},
      {"Alt-x rings the bell", "a\x1bxb", "ab", 1},
      {"an unknown sequence is consumed whole", "a\x1b[1;5Wb\x1b[99;9yc", "abc", 2},
      {"control bytes, Ctrl-\\ among them, are taken into the line",
       "a\x1c\x0f"
       "b",
       "a\\x1C\\x0Fb"},
      {"the 256th character is refused", std::string(256, 'x'), std::string(255, 'x'), 1},
  };
  for (const Case& c : cases) {
    PtyProgram& p = start();
    EXPECT_EQ(enter(c.keys), "got [" + c.got + "]") << c.name;
    EXPECT_EQ(p.screen().bells(), c.bells) << c.name;
    p.send("\r");
    EXPECT_EQ(p.finish(), 0) << c.name;
  }
}

TEST_F(LineEchoTest, LineFeedIsEnterUnlessItFollowsACarriageReturn) {
  PtyProgram& p = start();
  p.send("ab\ncd\r\nef\r\r");
  EXPECT_EQ(p.finish(), 0);
  const std::string& transcript = p.transcript();
  std::vector<std::string> got;
  for (std::size_t at = transcript.find("got ["); at != std::string::npos;
       at = transcript.find("got [", at + 1)) {
    got.push_back(transcript.substr(at, transcript.find('\r', at) - at));
  }
  EXPECT_EQ(got, (std::vector<std::string>{"got [ab]", "got [cd]", "got [ef]", "got []"}));
}

TEST_F(LineEchoTest, ControlByteShowsAsAReverseLetter) {
  PtyProgram& p = start();
  p.send(
      "a\x1c"
      "b");
  p.settle();
  EXPECT_EQ(p.screen().row(0), "Line: a\\b");
  EXPECT_FALSE(p.screen().reverse(0, 6));
  EXPECT_TRUE(p.screen().reverse(0, 7));
  EXPECT_FALSE(p.screen().reverse(0, 8));
}

TEST_F(LineEchoTest, LoneEscErasesTheLineButEscWithAKeyIsAlt) {
  PtyProgram& p = start();
  p.send(
      "def\x01"
      "abc");
  p.send("\x1b");
  pauseAfterEsc();
  p.send("A");
  p.send(
      "B\x1b"
      "AC");  // Alt-A: bell, no character
  EXPECT_EQ(enter(""), "got [ABC]");
  EXPECT_EQ(p.screen().bells(), 1);
}

TEST_F(LineEchoTest, SequenceSplitAcrossReadsIsOneKey) {
  PtyProgram& p = start();
  p.send("abc\x1b");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  p.send("[");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  p.send("1;5");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  p.send("D");
  EXPECT_EQ(enter("X"), "got [Xbc]");
  EXPECT_EQ(p.screen().bells(), 0);
}

TEST_F(LineEchoTest, CtrlCShowsBreakAtTheEndOfTheTextThenPausesForOneKey) {
  PtyProgram& p = start();
  p.send("abc" + kLeft + kLeft + "\x03");
  ASSERT_TRUE(p.waitFor("Hit any key to return to system"));
  // Typed within the pause: dropped.
  p.send("x");
  p.settle(800, 2000);
  EXPECT_TRUE(p.outputOpen()) << "the key typed within the pause ended it";
  EXPECT_EQ(p.screen().lines(),
            (std::vector<std::string>{"Line: abc*Break*", "Hit any key to return to system"}));
  p.send("y");
  expectEndRestoresModes(0);
  EXPECT_EQ(p.screen().cursor(), (ScreenPosition{2, 0}));
}

TEST_F(LineEchoTest, SigintAtAPromptActsAsCtrlC) {
  PtyProgram& p = start();
  p.send("ab");
  p.settle();
  p.signal(SIGINT);
  ASSERT_TRUE(p.waitFor("Hit any key to return to system"));
  EXPECT_EQ(p.screen().row(0), "Line: ab*Break*");
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  p.send("y");
  expectEndRestoresModes(0);
}

TEST_F(LineEchoTest, EndingSignalsRestoreTheTerminalAndEndTheProgramBySameSignal) {
  for (const int number : {SIGTERM, SIGHUP, SIGQUIT}) {
    PtyProgram& p = start();
    p.send("ab");
    p.settle();
    ASSERT_TRUE(isRaw(p.modes()));
    p.signal(number);
    expectEndRestoresModes(128 + number);
  }
}

TEST_F(LineEchoTest, StopRestoresTheTerminalAndContinueResumesEditing) {
  PtyProgram& p = start();
  p.send("abc");
  p.settle();
  p.signal(SIGTSTP);
  ASSERT_TRUE(p.waitStopped());
  p.settle(50);
  EXPECT_TRUE(testing::sameModes(p.modes(), p.modesAtStart()));
  p.signal(SIGCONT);
  p.settle();
  EXPECT_TRUE(isRaw(p.modes()));
  EXPECT_EQ(p.screen().lines(), (std::vector<std::string>{"Line: abc", "Line: abc"}));
  EXPECT_EQ(p.screen().cursor(), (ScreenPosition{1, 9}));
  EXPECT_EQ(enter(kLeft + "X"), "got [abX]");
  p.send("\r");
  expectEndRestoresModes(0);
}

TEST_F(LineEchoTest, ResizeRedrawsTheLineAtTheNewWidth) {
  PtyProgram& p = start();
  const std::string typed = std::string(50, 'a') + std::string(50, 'b');
  p.send(typed);
  p.settle();
  const std::string shown = "Line: " + typed;
  p.resize(25, 60);
  p.settle();
  EXPECT_EQ(p.screen().lines(), (std::vector<std::string>{shown.substr(0, 60), shown.substr(60)}));
  EXPECT_EQ(p.screen().cursor(), (ScreenPosition{1, 46}));
  p.resize(25, 100);
  p.settle();
  EXPECT_EQ(p.screen().lines(),
            (std::vector<std::string>{shown.substr(0, 100), shown.substr(100)}));
  p.send(kHome + "X");
  p.settle();
  EXPECT_EQ(p.screen().row(0), "Line: X" + shown.substr(7, 93));
  EXPECT_EQ(enter(""), "got [X" + typed.substr(1) + "]");
}

TEST_F(LineEchoTest, DumbTerminalGetsThePlainLineWhenEnterEndsIt) {
  PtyProgram::Options options;
  options.term = "dumb";
  PtyProgram& p = start(options);
  p.send("ab" + kLeft + "X");
  p.settle();
  EXPECT_EQ(p.screen().text(), "Line:");
  EXPECT_EQ(enter(""), "got [aX]");
  EXPECT_EQ(p.screen().row(0), "Line: aX|");
  EXPECT_EQ(p.transcript().find('\x1b'), std::string::npos);
}

TEST_F(LineEchoTest, KeysTypedAheadOfThePromptAreKept) {
  PtyProgram& p = start();
  p.send("one\rtwo\rthree\r");
  ASSERT_TRUE(p.waitFor("got [three]"));
  p.settle(50);
  EXPECT_EQ(p.screen().lines(),
            (std::vector<std::string>{"Line: one|", "got [one]", "Line: two|", "got [two]",
                                      "Line: three|", "got [three]", "Line:"}));
}

// The four nodes of the documented example session.
std::string exampleData() {
  using testing::makeNode;
  return encodeCoverageFile(
      testing::tableOf({makeNode(303, 7, "NODEA", {220}), makeNode(415, 10, "NODEB", {220}),
                        makeNode(303, 10, "NODEC", {220}), makeNode(303, 11, "NODED", {555})}));
}

// The worked example of the dialogue, typed on the terminal.
TEST(ZdxseekTerminalTest, WorkedExampleScreen) {
  TempDir dir;
  dir.write("ZDXEXCH.DAT", exampleData());

  PtyProgram p(testing::zdxseekPath(), dir.path());
  ASSERT_TRUE(p.waitFor("Area Code: (")) << p.screen().text();
  p.send("303\r220\r555\r999\r1000\r\r412\r99\r\r");
  ASSERT_TRUE(p.waitFor("Normal termination")) << p.screen().text();
  EXPECT_EQ(p.finish(), 0);
  EXPECT_TRUE(testing::sameModes(p.modes(), p.modesAtStart()));

  const std::vector<std::string> expected = {
      "Area Code: (303)",
      "  Exch: 220     Yes, via NODEA  (dial number)",
      "                 and via NODEC  (dial 303 + number)",
      "  Exch: 555     Yes, via NODED  (dial 1 + 303 + number)",
      "  Exch: 999     No",
      "  Exch: 1000",
      "  Exch:",
      "",
      "Area Code: (412)   No",
      "",
      "",
      "Area Code: (99",
      "Area Code: (",
      "",
      "Normal termination",
  };
  std::vector<std::string> lines = p.screen().lines();
  ASSERT_GE(lines.size(), expected.size());
  lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(expected.size()));
  EXPECT_EQ(lines, expected) << p.screen().text();
  EXPECT_EQ(p.screen().cursor(), (ScreenPosition{static_cast<int>(p.screen().lines().size()), 0}));
  EXPECT_EQ(p.screen().bells(), 2);
}

// Numbers typed at the terminal for zdxseek - are answered line by line in
// the terminal's own mode, its echo and editing; Ctrl-D at the start of a
// line ends them.
TEST(ZdxseekTerminalTest, NumbersTypedAtTheTerminalAreAnsweredInItsOwnMode) {
  TempDir dir;
  dir.write("ZDXEXCH.DAT", exampleData());
  PtyProgram::Options options;
  options.args = {"-"};
  PtyProgram p(testing::zdxseekPath(), dir.path(), options);
  p.send("303 220\r");
  ASSERT_TRUE(p.waitFor("303-220: NODEA dial number; NODEC dial 303 + number"))
      << p.screen().text();
  EXPECT_TRUE(testing::sameModes(p.modes(), p.modesAtStart()));
  const char erase = static_cast<char>(p.modesAtStart().c_cc[VERASE]);
  p.send("303 5x" + std::string(1, erase) + "55\r");  // the terminal's own erase
  ASSERT_TRUE(p.waitFor("303-555: NODED dial 1 + 303 + number")) << p.screen().text();
  p.send("\x04");
  EXPECT_EQ(p.finish(), 0);
  EXPECT_EQ(p.screen().lines(), (std::vector<std::string>{
                                    "303 220",
                                    "303-220: NODEA dial number; NODEC dial 303 + number",
                                    "303 555",
                                    "303-555: NODED dial 1 + 303 + number",
                                }));
}

// Enter with the cursor inside the typed text: the cursor goes to the end of
// the text first, so the answer follows the whole line, and the line-fit rule
// counts from there.
TEST(ZdxseekTerminalTest, EnterInsideTheTypedTextAnswersAfterTheWholeLine) {
  TempDir dir;
  dir.write("ZDXEXCH.DAT", exampleData());
  PtyProgram p(testing::zdxseekPath(), dir.path());
  ASSERT_TRUE(p.waitFor("Area Code: (")) << p.screen().text();
  p.send("303\r");
  ASSERT_TRUE(p.waitFor("  Exch:")) << p.screen().text();
  p.send("221" + kHome + "9\r");  // overwrite mode: 921
  ASSERT_TRUE(p.waitFor("     No")) << p.screen().text();
  p.settle(50);
  std::vector<std::string> lines = p.screen().lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "  Exch: 921     No") << p.screen().text();
  EXPECT_EQ(lines.back(), "  Exch:");

  // 66 characters after the prompt's 8 leave 6 columns, too few for "     No":
  // the answer starts a new line, as it would after Enter at the end.
  p.send("221" + std::string(63, ' ') + kHome + "9\r");
  ASSERT_TRUE(p.waitUntil([&p] {
    const std::vector<std::string> now = p.screen().lines();
    return now.size() >= 3 && now.back() == "  Exch:" && now[now.size() - 2] == "     No";
  })) << p.screen().text();
  p.settle(50);
  lines = p.screen().lines();
  EXPECT_EQ(lines[lines.size() - 3], "  Exch: 921") << p.screen().text();
  p.send("\r\r");
  ASSERT_TRUE(p.waitFor("Normal termination")) << p.screen().text();
  EXPECT_EQ(p.finish(), 0);
  EXPECT_TRUE(testing::sameModes(p.modes(), p.modesAtStart()));
}

// In raw mode Ctrl-D is no end of the input but a key, Del: at an empty
// prompt it deletes nothing, rings no bell, and the prompt waits on.
TEST(ZdxseekTerminalTest, CtrlDAtAnEmptyPromptIsDelAndEndsNothing) {
  TempDir dir;
  dir.write("ZDXEXCH.DAT", exampleData());
  PtyProgram p(testing::zdxseekPath(), dir.path());
  ASSERT_TRUE(p.waitFor("Area Code: (")) << p.screen().text();
  p.settle(50);
  p.send("\x04\x04");
  p.settle(300);
  EXPECT_EQ(::kill(p.pid(), 0), 0) << "Ctrl-D ended the program";
  EXPECT_EQ(p.screen().lines().back(), "Area Code: (");
  EXPECT_EQ(p.screen().bells(), 0);
  // Del at the end deletes nothing; at the start "30" is made "0", then typed over.
  p.send("30\x04" + kHome + "\x04" + "303\r");
  ASSERT_TRUE(p.waitFor("Area Code: (303)")) << p.screen().text();
  p.send("\r\r");
  ASSERT_TRUE(p.waitFor("Normal termination")) << p.screen().text();
  EXPECT_EQ(p.finish(), 0);
}

TEST(ZdxseekTerminalTest, CtrlCPausesForOneKeyAndRestoresTheTerminal) {
  TempDir dir;
  dir.write("ZDXEXCH.DAT", exampleData());
  PtyProgram p(testing::zdxseekPath(), dir.path());
  ASSERT_TRUE(p.waitFor("Area Code: (")) << p.screen().text();
  p.send("303\r22");
  p.send(kLeft + "\x03");
  ASSERT_TRUE(p.waitFor("Hit any key to return to system")) << p.screen().text();
  p.settle(700);
  EXPECT_EQ(::kill(p.pid(), 0), 0) << "the pause must wait for a key";
  p.send("x");
  EXPECT_EQ(p.finish(), 130);
  EXPECT_TRUE(testing::sameModes(p.modes(), p.modesAtStart()));
  std::vector<std::string> lines = p.screen().lines();
  ASSERT_GE(lines.size(), 3u);
  lines.erase(lines.begin(), lines.end() - 3);
  EXPECT_EQ(lines, (std::vector<std::string>{"Area Code: (303)", "  Exch: 22*Break*",
                                             "Hit any key to return to system"}));
}

// Ctrl-Z at a prompt stops the program as the terminal's stop key stops any
// program: the terminal is as the shell left it while it is stopped; after
// fg, raw mode is back, the prompt and the typed text are drawn again and the
// editing goes on.
TEST(ZdxseekTerminalTest, CtrlZAtAPromptStopsItAndFgDrawsTheLineAgain) {
  TempDir dir;
  dir.write("ZDXEXCH.DAT", exampleData());
  PtyProgram p(testing::zdxseekPath(), dir.path());
  ASSERT_TRUE(p.waitFor("Area Code: (")) << p.screen().text();
  p.send("42");
  ASSERT_TRUE(p.waitFor("Area Code: (42")) << p.screen().text();
  p.settle(50);
  p.send("\x1a");
  ASSERT_TRUE(p.waitStopped()) << p.screen().text();
  EXPECT_EQ(p.stopSignal(), SIGTSTP);
  EXPECT_TRUE(testing::sameModes(p.modes(), p.modesAtStart()));
  p.continueJob();
  ASSERT_TRUE(p.waitFor("Area Code: (42\nArea Code: (42")) << p.screen().text();
  p.settle(50);
  EXPECT_TRUE(isRaw(p.modes()));
  const std::vector<std::string> lines = p.screen().lines();
  EXPECT_EQ(p.screen().cursor(), (ScreenPosition{static_cast<int>(lines.size()) - 1, 14}));
  p.send(kLeft + "1" + kEnd + "5\r");  // 42 made 415
  ASSERT_TRUE(p.waitFor("Area Code: (415)")) << p.screen().text();
  p.send("220\r");
  ASSERT_TRUE(p.waitFor("  Exch: 220     Yes, via NODEB  (dial 415 + number)"))
      << p.screen().text();
  p.send("\r\r");
  ASSERT_TRUE(p.waitFor("Normal termination")) << p.screen().text();
  EXPECT_EQ(p.finish(), 0);
  EXPECT_TRUE(testing::sameModes(p.modes(), p.modesAtStart()));
}

// The stop key stops the whole job, as the terminal's own would: here a shell
// without job control running zdxseek into cat, all in one process group.
TEST(ZdxseekTerminalTest, CtrlZStopsTheWholeJob) {
  TempDir dir;
  dir.write("ZDXEXCH.DAT", exampleData());
  PtyProgram::Options options;
  options.args = {"-c", "\"$0\" | cat", testing::zdxseekPath()};
  PtyProgram p("/bin/sh", dir.path(), options);
  ASSERT_TRUE(p.waitFor("Loading data file......please wait")) << p.screen().text();
  p.settle(100);
  p.send("303\r");
  ASSERT_TRUE(p.waitFor("Area Code: (303)")) << p.screen().text();
  p.settle(50);
  p.send("\x1a");
  ASSERT_TRUE(p.waitStopped()) << "the shell of the job did not stop";
  EXPECT_TRUE(testing::sameModes(p.modes(), p.modesAtStart()));
  p.continueJob();
  ASSERT_TRUE(p.waitUntil([&p] { return isRaw(p.modes()); }));
  p.send("555\r\r\r");
  ASSERT_TRUE(p.waitFor("Normal termination")) << p.screen().text();
  EXPECT_EQ(p.finish(), 0);
  EXPECT_NE(p.screen().text().find("  Exch: 555     Yes, via NODED  (dial 1 + 303 + number)"),
            std::string::npos)
      << p.screen().text();
  EXPECT_TRUE(testing::sameModes(p.modes(), p.modesAtStart()));
}

// Standard output that cannot be written while standard input and standard
// error are the terminal: the one line on standard error comes after the
// terminal is back in its own mode, so its line feed ends the line there.
TEST(ZdxseekTerminalTest, UnwritableOutputIsReportedWithTheTerminalRestored) {
  if (::access("/dev/full", W_OK) != 0)
    GTEST_SKIP() << "no /dev/full to write to";
  TempDir dir;
  dir.write("ZDXEXCH.DAT", exampleData());
  PtyProgram::Options options;
  options.args = {"-c", "exec \"$0\" > /dev/full", testing::zdxseekPath()};
  PtyProgram p("/bin/sh", dir.path(), options);
  EXPECT_EQ(p.finish(), 1);
  EXPECT_EQ(p.transcript(), "zdxseek: cannot write standard output\r\n");
  EXPECT_TRUE(testing::sameModes(p.modes(), p.modesAtStart()));
}

// A terminal whose file is non-blocking is waited on as a blocking one is.
TEST(ZdxseekTerminalTest, NonBlockingTerminalIsWaitedOn) {
  TempDir dir;
  dir.write("ZDXEXCH.DAT", exampleData());
  PtyProgram::Options options;
  options.nonBlockingInput = true;
  PtyProgram p(testing::zdxseekPath(), dir.path(), options);
  ASSERT_TRUE(p.waitFor("Area Code: (")) << p.screen().text();
  p.settle(50);
  p.send("30");
  ASSERT_TRUE(p.waitFor("Area Code: (30")) << p.screen().text();
  p.settle(50);
  p.send("3\r555\r");
  ASSERT_TRUE(p.waitFor("Yes, via NODED  (dial 1 + 303 + number)")) << p.screen().text();
  p.settle(50);
  p.send("\r\r");
  ASSERT_TRUE(p.waitFor("Normal termination")) << p.screen().text();
  EXPECT_EQ(p.finish(), 0);
  EXPECT_TRUE(testing::sameModes(p.modes(), p.modesAtStart()));
}

// Signals at a prompt are covered with the other faults.
TEST(ZdxseekTerminalTest, FailureAtAPromptRestoresTheTerminal) {
  TempDir dir;
  dir.write("ZDXEXCH.DAT", exampleData());
  PtyProgram p(testing::zdxseekPath(), dir.path());
  ASSERT_TRUE(p.waitFor("Area Code: (")) << p.screen().text();
  p.send("40000\r");
  ASSERT_TRUE(p.waitFor("Area Code: (40000Unspecified error.  Program aborts."))
      << p.screen().text();
  EXPECT_EQ(p.finish(), 1);
  EXPECT_TRUE(testing::sameModes(p.modes(), p.modesAtStart()));
}

// What reaches a terminal in its own mode of the bytes a program writes: its
// output processing (ONLCR) makes each LF a CR LF.
std::string throughOutputProcessing(std::string_view written) {
  std::string shown;
  for (const char c : written) {
    if (c == '\n')
      shown.push_back('\r');
    shown.push_back(c);
  }
  return shown;
}

// The data file is loaded with the terminal in its own mode, and a load that
// fails never leaves it: every byte the program writes passes the terminal's
// own output processing, and the modes at the end are those it found.
TEST(ZdxseekTerminalTest, LoadFailureLeavesTheTerminalInItsOwnMode) {
  const struct {
    const char* name;
    std::string data;  // the data file; none when empty
    bool directory = false;
  } cases[] = {
      {"no data file", ""},
      {"a directory in its place", "", true},
      {"the count alone", std::string("\1\0", 2)},
      {"a record cut short", exampleData().substr(0, 100)},
      {"too many nodes", std::string("\x4D\0", 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (c.directory) {
      ASSERT_EQ(::mkdir(dir.file("ZDXEXCH.DAT").c_str(), 0755), 0);
    } else if (!c.data.empty()) {
      dir.write("ZDXEXCH.DAT", c.data);
    }
    const testing::ProgramResult piped = testing::runProgram(testing::zdxseekPath(), dir.path());
    ASSERT_EQ(piped.status, 1) << piped.output;
    PtyProgram p(testing::zdxseekPath(), dir.path());
    EXPECT_EQ(p.finish(), 1);
    EXPECT_TRUE(testing::sameModes(p.modes(), p.modesAtStart()));
    // The reason, when there is one, follows the screen's message.
    EXPECT_EQ(p.transcript(), throughOutputProcessing(piped.output + piped.errors));
  }
}

// A load that waits (a FIFO in the data file's place, as a hung mount would)
// ends with Ctrl-C as any program does: the terminal, in its own mode, turns
// the key into SIGINT, which ends the program by its default action.
TEST(ZdxseekTerminalTest, CtrlCEndsALoadThatWaits) {
  const struct {
    const char* name;
    bool writer;        // the FIFO held open for writing: the open passes, a read waits
    const char* shown;  // on the screen by then
  } cases[] = {
      {"the open waits for a writer", false, "** ZDXSEEK: Check phone exchanges"},
      {"a read waits for bytes", true, "Loading data file......please wait"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string fifo = dir.file("ZDXEXCH.DAT");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int writer = -1;
    if (c.writer) {
      writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
      ASSERT_GE(writer, 0);
      ASSERT_EQ(::write(writer, "\1\0", 2), 2);  // a count of one node, and no node
    }
    PtyProgram p(testing::zdxseekPath(), dir.path());
    EXPECT_TRUE(p.waitFor(c.shown)) << p.screen().text();
    EXPECT_TRUE(testing::sameModes(p.modes(), p.modesAtStart()));
    p.send("\x03");
    EXPECT_EQ(p.finish(), 128 + SIGINT) << p.screen().text();
    EXPECT_TRUE(WIFSIGNALED(p.waitStatus()) && WTERMSIG(p.waitStatus()) == SIGINT);
    EXPECT_TRUE(testing::sameModes(p.modes(), p.modesAtStart()));
    if (writer >= 0)
      ::close(writer);
  }
}

// Output into a pipe whose reader is gone: SIGPIPE ends the program, and the
// keyboard's terminal is restored first.
TEST(ZdxseekTerminalTest, ClosedOutputPipeRestoresTheTerminal) {
  TempDir dir;
  dir.write("ZDXEXCH.DAT", exampleData());
  PtyProgram::Options options;
  options.args = {"-c", "exec \"$0\" > >(exit 0)", testing::zdxseekPath()};
  PtyProgram p("/bin/bash", dir.path(), options);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  p.send("303\r220\r\r\r");
  EXPECT_EQ(p.finish(), 128 + SIGPIPE);
  EXPECT_TRUE(testing::sameModes(p.modes(), p.modesAtStart()));
}

}  // namespace
}  // namespace zdx
