// The line input at a keyboard whose TERM names a terminal with keys of its
// own: the sequences of its terminfo entry act as the keys they stand for,
// where the built-in rules alone would ring the bell.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/pty_screen.h"
#include "tests/support/run_program.h"

namespace zdx {
namespace {

using testing::PtyProgram;
using testing::TempDir;

// Where Debian keeps compiled terminfo entries.
bool hasEntry(const std::string& term) {
  for (const char* directory : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    if (std::filesystem::exists(std::filesystem::path(directory) / term.substr(0, 1) / term))
      return true;
  }
  return false;
}

struct Typing {
  std::string name;
  std::string term;
  std::string keys;
  std::string line;
  int bells;
};

void PrintTo(const Typing& typing, std::ostream* os) {
  *os << typing.name;
}

const Typing kTypings[] = {
    // Home, then a character overwritten; Ins, End, F1 and F12.
    {"SunHome", "sun", "abc\x1b[214zX", "Xbc", 0},
    {"SunInsEndF1F12", "sun", "abc\x1b[214z\x1b[247zX\x1b[220z!\x1b[224z\x1b[235z", "Xabc!", 0},
    {"ScoInsF1F3F8F12", "scoansi", "abc\x1b[H\x1b[LX\x1b[M\x1b[O\x1b[T\x1b[X", "Xabc", 0},
    {"Cons25Ins", "cons25", "ab\x1b[D\x1b[LX", "aXb", 0},
    {"Vt100F5ToF10", "vt100", "ab\x1bOt\x1bOu\x1bOv\x1bOl\x1bOw\x1bOx", "ab", 0},
    // The same bytes where TERM names a terminal without them: the bell.
    {"XtermSunHomeRings", "xterm", "abc\x1b[214zX", "abcX", 1},
    {"XtermVt100F5Rings", "xterm", "ab\x1bOt", "ab", 1},
};

class KeyTablePtyTest : public ::testing::TestWithParam<Typing> {};

TEST_P(KeyTablePtyTest, KeysOfTheTerminalsOwnEntryAct) {
  const Typing& c = GetParam();
  if (!hasEntry(c.term))
    GTEST_SKIP() << "no terminfo entry " << c.term << " (Debian package ncurses-term)";
  TempDir dir;
  PtyProgram::Options options;
  options.term = c.term;
  PtyProgram p(LINE_ECHO_PATH, dir.path(), options);
  ASSERT_TRUE(p.waitFor("Line:")) << p.screen().text();
  p.send(c.keys + "\r");
  ASSERT_TRUE(p.waitFor("got [")) << p.screen().text();
  p.settle(50);
  const std::string& transcript = p.transcript();
  const std::size_t at = transcript.find("got [");
  EXPECT_EQ(transcript.substr(at, transcript.find("\r\n", at) - at), "got [" + c.line + "]");
  EXPECT_EQ(p.screen().bells(), c.bells);
  p.send("\r");
  EXPECT_EQ(p.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeyTablePtyTest, ::testing::ValuesIn(kTypings),
                         [](const ::testing::TestParamInfo<Typing>& instance) {
                           return instance.param.name;
                         });

}  // namespace
}  // namespace zdx
