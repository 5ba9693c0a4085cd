#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "system/failure.h"
#include "terminal/prompted_read.h"
#include "tests/support/string_sink.h"

namespace zdx {
namespace {

using Kind = InputEvent::Kind;
using Source = KeyDecoder::Source;

// How a line stands: as its last step says, or as what it threw says.
enum class Outcome { kEditing, kEnter, kStop, kBreak, kEnded, kFailed };

InputEvent bytes(std::string_view text) {
  return InputEvent::of(Kind::kBytes, text);
}

// One line read from keys, what it wrote collected after its prompt.
struct Line {
  Line(KeyQueue& keys, PromptedLine::Setup setup) : console(sink), prompted(console, keys, setup) {
    afterPrompt = mark = sink.bytes().size();
    take([&] { return prompted.start(); });
  }
  void feed(const InputEvent& event) {
    take([&] { return prompted.handle(event); });
  }
  void resume(int width) {
    take([&] { return prompted.resume(width); });
  }
  void show(int width) { prompted.show(width); }
  // What reaches the screen after the prompt, and what since clearOut().
  std::string written() const { return sink.bytes().substr(afterPrompt); }
  std::string out() const { return sink.bytes().substr(mark); }
  void clearOut() { mark = sink.bytes().size(); }

  template <typename Call>
  void take(Call call) {
    try {
      const PromptedLine::Step step = call();
      outcome = step.outcome == PromptedLine::Outcome::kEnter  ? Outcome::kEnter
                : step.outcome == PromptedLine::Outcome::kStop ? Outcome::kStop
                                                               : Outcome::kEditing;
      stopBy = step.stopBy;
    } catch (const BreakRequested&) {
      outcome = Outcome::kBreak;
    } catch (const Failure& failure) {
      outcome = failure.kind() == FailureKind::kRead ? Outcome::kFailed : Outcome::kEnded;
    }
  }

  StringSink sink;
  Console console;
  PromptedLine prompted;
  std::size_t afterPrompt = 0;
  std::size_t mark = 0;
  Outcome outcome = Outcome::kEditing;
  KeySource::StopBy stopBy = KeySource::StopBy::kSignal;
};

const PromptedLine::Setup kPlain{"P> ", false, 0, false};
const PromptedLine::Setup kLive{"P> ", true, 10, true};

TEST(PromptedLineTest, KeySplitAcrossReadsIsOneKey) {
  struct Case {
    Source source;
    std::vector<std::string> reads;
    std::string line;
  };
  const std::vector<Case> cases = {
      {Source::kKeyboard, {"ab\x1b", "[DX\r"}, "aX"},
      {Source::kKeyboard, {"ab\x1b[", "DX\r"}, "aX"},
      {Source::kKeyboard, {"ab\x1b[1;", "5", "DX\r"}, "Xb"},            // Ctrl-Left
      {Source::kKeyboard, {"ab\x1b", "\x1b", "[", "D", "X\r"}, "abX"},  // Alt-Left: the bell
      {Source::kStream, {"ab\x1b", "[DX\r"}, "aX"},
      {Source::kStream, {"ab\x1bO", "HX\r"}, "Xb"},
  };
  for (const Case& c : cases) {
    KeyQueue keys{KeyDecoder(c.source)};
    Line line(keys, kPlain);
    for (const std::string& read : c.reads) {
      ASSERT_EQ(line.outcome, Outcome::kEditing) << c.line;
      line.feed(bytes(read));
    }
    EXPECT_EQ(line.outcome, Outcome::kEnter) << c.line;
    EXPECT_EQ(line.prompted.line(), c.line);
  }
}

TEST(PromptedLineTest, LoneEscFromTheKeyboardWaitsForTheQuietBeforeItErases) {
  KeyQueue keys{KeyDecoder(Source::kKeyboard)};
  Line line(keys, kPlain);
  EXPECT_EQ(line.prompted.waitMs(), -1);
  line.feed(bytes("abc\x1b"));
  EXPECT_EQ(line.outcome, Outcome::kEditing);
  EXPECT_EQ(line.prompted.line(), "abc");
  EXPECT_EQ(line.prompted.waitMs(), PromptedLine::kEscapeWaitMs);
  line.feed(InputEvent::of(Kind::kQuiet));
  EXPECT_EQ(line.prompted.line(), "");
  EXPECT_EQ(line.prompted.waitMs(), -1);
  line.feed(bytes("x\r"));
  EXPECT_EQ(line.outcome, Outcome::kEnter);
  EXPECT_EQ(line.prompted.line(), "x");
}

TEST(PromptedLineTest, EscWithAKeyInTheNextReadIsAltFromTheKeyboardAndEscFromAStream) {
  struct Case {
    Source source;
    std::string line;
    std::string out;
  };
  const std::vector<Case> cases = {
      {Source::kKeyboard, "abc",
       "\x07"
       "abc"},  // Alt-x: the bell, nothing typed
      {Source::kStream, "x", "x"},
  };
  for (const Case& c : cases) {
    KeyQueue keys{KeyDecoder(c.source)};
    Line line(keys, kPlain);
    line.feed(bytes("abc\x1b"));
    line.feed(bytes("x\r"));
    EXPECT_EQ(line.outcome, Outcome::kEnter);
    EXPECT_EQ(line.prompted.line(), c.line);
    EXPECT_EQ(line.written(), c.out);
  }
}

TEST(PromptedLineTest, PlainOutputIsTheBellsThenTheWholeLineWhenItEnds) {
  const std::string fullRow = std::string(80, 'x') + "\r";
  struct Case {
    std::vector<InputEvent> events;
    Outcome outcome;
    std::string out;
    int column;
  };
  const std::vector<Case> cases = {
      {{bytes("a\x1b[Ab"), bytes("\x1b[H\r")},
       Outcome::kEnter,
       "\x07"
       "ab",
       5},
      {{bytes("abc\x03"
              "def\r")},
       Outcome::kBreak,
       "abc",
       6},
      {{bytes("abc"), InputEvent::of(Kind::kInterrupt)}, Outcome::kBreak, "abc", 6},
      {{bytes("abc"), InputEvent::of(Kind::kInputEnded)}, Outcome::kEnded, "abc", 6},
      {{bytes("abc\x1b[D"), InputEvent::of(Kind::kInputEnded)}, Outcome::kEnded, "abc", 6},
      // The end on an empty line is Enter: nothing typed, or all of it erased.
      {{InputEvent::of(Kind::kInputEnded)}, Outcome::kEnter, "", 3},
      {{bytes("ab\x7f\x7f"), InputEvent::of(Kind::kInputEnded)}, Outcome::kEnter, "", 3},
      {{bytes("abc\x1b"), InputEvent::of(Kind::kInputEnded)}, Outcome::kEnter, "", 3},
      {{bytes("abc\x1b["), InputEvent::of(Kind::kInputEnded)},
       Outcome::kEnded,
       "\x07"
       "abc",
       6},
      {{bytes(fullRow)}, Outcome::kEnter, std::string(80, 'x'), 3},
      // An input that cannot be read fails the line, empty or not.
      {{InputEvent::readError(EBADF)}, Outcome::kFailed, "", 3},
      {{bytes("abc\x1b[D"), InputEvent::readError(EIO)}, Outcome::kFailed, "abc", 6},
  };
  for (const Case& c : cases) {
    KeyQueue keys{KeyDecoder(Source::kStream)};
    Line line(keys, kPlain);
    for (const InputEvent& event : c.events)
      line.feed(event);
    EXPECT_EQ(line.outcome, c.outcome) << c.out;
    EXPECT_EQ(line.written(), c.out);
    EXPECT_EQ(line.console.column(), c.column) << c.out;
  }
}

TEST(PromptedLineTest, KeysAfterEnterWaitForTheNextLine) {
  KeyQueue keys{KeyDecoder(Source::kStream)};
  std::vector<std::string> lines;
  Line first(keys, kPlain);
  first.feed(bytes("12\r34\r"));
  ASSERT_EQ(first.outcome, Outcome::kEnter);
  EXPECT_EQ(first.prompted.line(), "12");
  Line second(keys, kPlain);
  ASSERT_EQ(second.outcome, Outcome::kEnter);
  EXPECT_EQ(second.prompted.line(), "34");
  // The LF of a CR LF split between two reads, and between two lines, is no Enter.
  Line third(keys, kPlain);
  third.feed(bytes("5\r"));
  ASSERT_EQ(third.outcome, Outcome::kEnter);
  Line fourth(keys, kPlain);
  fourth.feed(bytes("\n6\r"));
  EXPECT_EQ(fourth.outcome, Outcome::kEnter);
  EXPECT_EQ(fourth.prompted.line(), "6");
}

TEST(PromptedLineTest, LiveLineIsShownWhenTheKeysRunOutAndEnterLeavesTheCursorAtItsEnd) {
  KeyQueue keys{KeyDecoder(Source::kKeyboard)};
  Line line(keys, kLive);
  line.feed(bytes("abcd\x1b[D\x1b[D"));
  EXPECT_EQ(line.out(), "");  // nothing drawn key by key
  line.show(10);
  EXPECT_EQ(line.out(), "abcd\x1b[2D");
  line.clearOut();
  line.show(10);
  EXPECT_EQ(line.out(), "");  // nothing changed
  line.feed(bytes("\r"));
  EXPECT_EQ(line.outcome, Outcome::kEnter);
  // Before anything else is written, the cursor goes to the end of the text,
  // as for Ctrl-C: what follows goes after the text, never over it.
  EXPECT_EQ(line.out(), "\x1b[2C");
  EXPECT_EQ(line.console.column(), 7);
}

// The cursor may stand rows above the end of the text: it goes down to it.
TEST(PromptedLineTest, EnterOnAnEarlierRowOfTheLineMovesDownToItsEnd) {
  KeyQueue keys{KeyDecoder(Source::kKeyboard)};
  Line line(keys, kLive);
  line.feed(bytes("abcdefghijkl\x1b[HX"));
  line.show(10);
  // "P> Xbcdefg" on the first row, "hijkl" on the second, the cursor back on
  // the first, after the X.
  ASSERT_EQ(line.out(), "Xbcdefghijkl\x1b[1A\r\x1b[4C");
  line.clearOut();
  line.feed(bytes("\r"));
  EXPECT_EQ(line.outcome, Outcome::kEnter);
  EXPECT_EQ(line.prompted.line(), "Xbcdefghijkl");
  EXPECT_EQ(line.out(), "\n\r\x1b[5C");
  EXPECT_EQ(line.console.column(), 15);  // the 80-column count after the whole line
}

// At the keyboard as from a pipe: the end on an empty line is Enter, and
// inside a typed line it ends the line with the cursor after the text.
TEST(PromptedLineTest, LiveEndOfInputIsEnterOnAnEmptyLineOnly) {
  {
    KeyQueue keys{KeyDecoder(Source::kKeyboard)};
    Line line(keys, kLive);
    line.feed(bytes("ab\x15"));
    line.show(10);
    line.clearOut();
    line.feed(InputEvent::of(Kind::kInputEnded));
    EXPECT_EQ(line.outcome, Outcome::kEnter);
    EXPECT_EQ(line.prompted.line(), "");
    EXPECT_EQ(line.out(), "");
    EXPECT_EQ(line.console.column(), 3);
  }
  {
    KeyQueue keys{KeyDecoder(Source::kKeyboard)};
    Line line(keys, kLive);
    line.feed(bytes("abc\x1b[D\x1b[D"));
    line.show(10);
    line.clearOut();
    line.feed(InputEvent::of(Kind::kInputEnded));
    EXPECT_EQ(line.outcome, Outcome::kEnded);
    EXPECT_EQ(line.out(), "\x1b[2C");
    EXPECT_EQ(line.console.column(), 6);
  }
}

// Once the input has ended, every line after it is an empty Enter at once,
// without a wait: the prompts that follow end the dialogue.
TEST(PromptedLineTest, LinesAfterTheEndOfInputAreEmptyEnters) {
  for (const PromptedLine::Setup& setup : {kPlain, kLive}) {
    KeyQueue keys{KeyDecoder(setup.live ? Source::kKeyboard : Source::kStream)};
    Line first(keys, setup);
    first.feed(bytes("12\r"));
    ASSERT_EQ(first.outcome, Outcome::kEnter);
    Line second(keys, setup);
    ASSERT_EQ(second.outcome, Outcome::kEditing);
    second.feed(InputEvent::of(Kind::kInputEnded));
    EXPECT_EQ(second.outcome, Outcome::kEnter);
    for (int i = 0; i < 2; ++i) {
      const Line later(keys, setup);
      EXPECT_EQ(later.outcome, Outcome::kEnter);
      EXPECT_EQ(later.prompted.line(), "");
      EXPECT_EQ(later.written(), "");
      EXPECT_EQ(later.console.column(), 3);
    }
  }
}

TEST(PromptedLineTest, ResizeInMidLineDrawsTheLineAgainAtTheNewWidth) {
  KeyQueue keys{KeyDecoder(Source::kKeyboard)};
  Line line(keys, kLive);
  line.feed(bytes("abcdefghijkl"));
  line.show(10);
  // "P> abcdefg" on the first row, "hijkl" on the second, the cursor after it.
  ASSERT_EQ(line.out(), "abcdefghijkl");
  line.clearOut();
  line.feed(InputEvent::of(Kind::kResize, {}, 6));
  // Up to the first row, past the prompt, the rest cleared, the text again.
  EXPECT_EQ(line.out(), "\x1b[1A\r\x1b[3C\x1b[Jabcdefghijkl");
  line.clearOut();
  line.feed(bytes("\x1b[H"));
  line.show(6);
  // From row 2 (of "P> abc", "defghi", "jkl") back up to column 3 of the first.
  EXPECT_EQ(line.out(), "\x1b[2A\r\x1b[3C");
}

TEST(PromptedLineTest, WidthFoundChangedBeforeAWaitRedrawsBeforeTheNewKeysAreShown) {
  KeyQueue keys{KeyDecoder(Source::kKeyboard)};
  Line line(keys, kLive);
  line.feed(bytes("abcdefghijkl"));
  line.show(10);
  line.clearOut();
  line.feed(bytes("m"));
  line.show(6);
  EXPECT_EQ(line.out(), "\x1b[1A\r\x1b[3C\x1b[Jabcdefghijklm");
}

TEST(PromptedLineTest, StopLeavesTheScreenBelowTheTextAndResumeDrawsPromptAndLineAgain) {
  struct Case {
    InputEvent event;
    KeySource::StopBy by;
  };
  const std::vector<Case> cases = {
      {bytes("\x1a"
             "d"),
       KeySource::StopBy::kKey},
      {InputEvent::of(Kind::kStop), KeySource::StopBy::kSignal},
  };
  for (const Case& c : cases) {
    KeyQueue keys{KeyDecoder(Source::kKeyboard)};
    Line line(keys, kLive);
    line.feed(bytes("abc\x1b[D"));
    line.show(10);
    line.clearOut();
    line.feed(c.event);
    ASSERT_EQ(line.outcome, Outcome::kStop);
    EXPECT_EQ(line.stopBy, c.by);
    EXPECT_EQ(line.out(), "\x1b[1C\r\n");
    line.clearOut();
    line.resume(8);
    line.show(8);
    // The keys after the stop key are taken after the return.
    const bool byKey = c.by == KeySource::StopBy::kKey;
    EXPECT_EQ(line.out(), byKey ? "\r\x1b[JP> abd" : "\r\x1b[JP> abc\x1b[1D");
    EXPECT_EQ(line.prompted.line(), byKey ? "abd" : "abc");
  }
}

TEST(PromptedLineTest, StopKeyDoesNothingWhenTheProgramCannotStop) {
  KeyQueue keys{KeyDecoder(Source::kKeyboard)};
  PromptedLine::Setup setup = kLive;
  setup.stoppable = false;
  Line line(keys, setup);
  line.feed(
      bytes("ab\x1a"
            "c"));
  line.feed(InputEvent::of(Kind::kStop));
  EXPECT_EQ(line.outcome, Outcome::kEditing);
  EXPECT_EQ(line.prompted.line(), "abc");
  EXPECT_EQ(line.out(), "");
}

TEST(PromptedLineTest, ContinueAfterAStopOfOthersDrawsTheLineOnTheNextRow) {
  KeyQueue keys{KeyDecoder(Source::kKeyboard)};
  Line line(keys, kLive);
  line.feed(bytes("abc"));
  line.show(10);
  line.clearOut();
  line.feed(InputEvent::of(Kind::kContinue, {}, 8));
  line.show(8);
  EXPECT_EQ(line.out(), "\r\n\r\x1b[JP> abc");
}

}  // namespace
}  // namespace zdx
