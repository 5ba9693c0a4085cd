// The line input with standard input and output on pipes: bytes are keys,
// CR is Enter, so is an LF but for the LF of CR LF, and the typed line is echoed whole,
// as plain text, when it ends. Exact output bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace zdx {
namespace {

using testing::runProgram;
using testing::TempDir;

testing::ProgramResult runLineEcho(const std::string& input) {
  TempDir dir;
  testing::RunOptions options;
  options.input = input;
  return runProgram(LINE_ECHO_PATH, dir.path(), options);
}

std::string got(const std::string& echoed, const std::string& shown) {
  return "Line: " + echoed + "|\r\ngot [" + shown + "]\r\n";
}

const std::string kLast = got("", "");

TEST(LineInputStreamTest, BytesAreKeysAndEachLineIsEchoedWhenItEnds) {
  struct Case {
    std::string name;
    std::string input;
    std::string output;
  };
  const std::vector<Case> cases = {
      {"CR, LF and CR LF are each one Enter", "303\r\n22\n0\r5\n\r\n",
       got("303", "303") + got("22", "22") + got("0", "0") + got("5", "5")},
      {"editing keys act before the echo", "abc\x1b[D\x1b[DX\x1b[F!\r\r", got("aXc!", "aXc!")},
      {"ESC then another byte is Esc, then that key", "abc\x1bxy\r\r", got("xy", "xy")},
      {"ESC [ begins a sequence", "ab\x1b[Dc\r\r", got("ac", "ac")},
      {"ESC O begins a sequence", "ab\x1bOHc\r\r", got("cb", "cb")},
      {"ESC ESC is Esc twice",
       "ab\x1b\x1b"
       "c\r\r",
       got("c", "c")},
      {"an unsupported key rings the bell", "a\x1b[Ab\r\r",
       "Line: \x07"
       "ab|\r\ngot [ab]\r\n"},
      {"bytes taken into the line, Ctrl-Z and Ctrl-\\ among them, are echoed as they are",
       "a\x1a\x1c\xe9\r\r", got("a\x1a\x1c\xe9", "a\\x1A\\x1C\\xE9")},
      {"Enter in mid-line still echoes the whole line", "abc\x1b[H\r\r", got("abc", "abc")},
      {"a line of 256 characters keeps 255, with the bell", std::string(256, 'x') + "\r\r",
       "Line: \x07" + std::string(255, 'x') + "|\r\ngot [" + std::string(255, 'x') + "]\r\n"},
  };
  for (const Case& c : cases) {
    const testing::ProgramResult result = runLineEcho(c.input);
    EXPECT_EQ(result.output, c.output + kLast) << c.name;
    EXPECT_EQ(result.status, 0) << c.name;
  }
}

TEST(LineInputStreamTest, EndOfInputWithinALineShowsTheTextThenFails) {
  struct Case {
    std::string input;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"abc", "abc"},
      {"abc\x1b[D", "abc"},  // the whole line, wherever the cursor was
      {"abc\x1b[",
       "\x07"
       "abc"},  // a cut-off sequence is one unsupported key
  };
  for (const Case& c : cases) {
    const testing::ProgramResult result = runLineEcho("first\r" + c.input);
    EXPECT_EQ(result.output, got("first", "first") + "Line: " + c.shown +
                                 "Unspecified error.  Program aborts.\r\n")
        << c.input;
    EXPECT_EQ(result.status, 1) << c.input;
  }
}

// On an empty line, nothing typed or all of it erased, the end is Enter.
TEST(LineInputStreamTest, EndOfInputOnAnEmptyLineIsEnter) {
  for (const std::string input : {"", "abc\x7f\x7f\x7f", "abc\x15", "abc\x1b"}) {
    const testing::ProgramResult result = runLineEcho("first\r" + input);
    EXPECT_EQ(result.output, got("first", "first") + kLast) << ::testing::PrintToString(input);
    EXPECT_EQ(result.status, 0) << ::testing::PrintToString(input);
  }
}

TEST(LineInputStreamTest, CtrlCShowsBreakWithoutThePauseWhenNotATerminal) {
  const testing::ProgramResult result = runLineEcho(
      "ab\x1b[D\x03"
      "more keys\r");
  EXPECT_EQ(result.output, "Line: ab*Break*");
  EXPECT_EQ(result.status, 0);
}

TEST(LineInputStreamTest, LongInputIsReadWhole) {
  std::string input, output;
  for (int i = 0; i < 20000; ++i) {
    const std::string line = std::to_string(i);
    input += line + "\r";
    output += got(line, line);
  }
  const testing::ProgramResult result = runLineEcho(input + "\r");
  EXPECT_EQ(result.output, output + kLast);
}

}  // namespace
}  // namespace zdx
