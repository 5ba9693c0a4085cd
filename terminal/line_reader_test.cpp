#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "system/failure.h"
#include "terminal/prompted_read.h"
#include "tests/support/string_sink.h"

namespace zdx {
namespace {

using Kind = InputEvent::Kind;

// Events from a script, every call to the source written down in order.
class ScriptedKeySource final : public KeySource {
 public:
  ScriptedKeySource(std::vector<std::string>& calls, bool keyboard)
      : calls_(calls), keyboard_(keyboard) {}

  void add(Kind kind, std::string bytes = {}, int width = 0) {
    script_.push_back({kind, std::move(bytes), width});
  }
  bool pauseEndsInput = false;
  int error = 0;  // of every kReadError

  InputEvent next(int waitMs) override {
    calls_.push_back("next " + std::to_string(waitMs));
    if (script_.empty())
      return InputEvent::of(Kind::kInputEnded);
    current_ = script_.front();
    script_.pop_front();
    if (current_.kind == Kind::kReadError)
      return InputEvent::readError(error);
    return InputEvent::of(current_.kind, current_.bytes, current_.width);
  }
  bool stoppable() const override { return keyboard_; }
  void stop(StopBy by) override {
    calls_.push_back(by == StopBy::kKey ? "stop job" : "stop process");
  }
  bool pause(int ms) override {
    calls_.push_back("pause " + std::to_string(ms));
    return keyboard_ && !pauseEndsInput;
  }
  void discardTypedAhead() override { calls_.push_back("discard"); }

 private:
  struct Scripted {
    Kind kind;
    std::string bytes;
    int width;
  };
  std::vector<std::string>& calls_;
  bool keyboard_;
  std::deque<Scripted> script_;
  Scripted current_{};
};

// Collects what is written, or says, on command, that the output is gone.
class LosingSink final : public StringSink {
 public:
  bool lost() const override { return lose; }
  bool lose = false;
};

// The program's texts for a failed read, which the reader's Failures carry.
constexpr ReadFailureTexts kFailures{"input ended", "cannot read: REASON", "REASON", "output lost"};

struct Fixture {
  explicit Fixture(bool keyboard, bool live = false) : console(sink) {
    auto scripted = std::make_unique<ScriptedKeySource>(calls, keyboard);
    source = scripted.get();
    LineReader::Screen screen{keyboard, live, [this] {
                                calls.push_back("width");
                                const int width = widths.front();
                                if (widths.size() > 1)
                                  widths.pop_front();
                                return width;
                              }};
    input = std::make_unique<LineReader>(
        console, std::move(scripted),
        KeyDecoder(keyboard ? KeyDecoder::Source::kKeyboard : KeyDecoder::Source::kStream),
        std::move(screen), kFailures);
  }

  LosingSink sink;
  Console console;
  std::deque<int> widths{20};  // one a call, the last one kept
  std::vector<std::string> calls;
  ScriptedKeySource* source = nullptr;
  std::unique_ptr<LineReader> input;
};

using Calls = std::vector<std::string>;

TEST(LineReaderTest, ClosingPauseDropsWhatWasTypedAheadBeforeItWaitsForOneKey) {
  Fixture f(true);
  f.source->add(Kind::kBytes, "1\r2\r");
  EXPECT_EQ(f.input->readPromptedLine("? "), "1");
  f.calls.clear();
  f.source->add(Kind::kBytes, "x");
  f.input->closingPause();
  EXPECT_EQ(f.calls, (Calls{"pause 500", "discard", "next -1"}));
  // Nor is the key queued in the program before the pause left for a next line.
  f.calls.clear();
  f.source->add(Kind::kBytes, "3\r");
  EXPECT_EQ(f.input->readPromptedLine("? "), "3");
}

TEST(LineReaderTest, ClosingPauseWaitsThroughAStopForItsKey) {
  Fixture f(true);
  f.source->add(Kind::kStop);
  f.source->add(Kind::kResize, "", 30);
  f.source->add(Kind::kInterrupt);
  f.input->closingPause();
  EXPECT_EQ(f.calls,
            (Calls{"pause 500", "discard", "next -1", "stop process", "next -1", "next -1"}));
}

TEST(LineReaderTest, ClosingPauseEndsAtOnceWhenTheInputEndsOrIsNoKeyboard) {
  Fixture ended(true);
  ended.source->pauseEndsInput = true;
  ended.input->closingPause();
  EXPECT_EQ(ended.calls, (Calls{"pause 500"}));
  Fixture stream(false);
  stream.input->closingPause();
  EXPECT_EQ(stream.calls, (Calls{"pause 500"}));
}

TEST(LineReaderTest, LoneEscWaitIsAskedOfTheSource) {
  Fixture f(true);
  f.source->add(Kind::kBytes, "ab\x1b");
  f.source->add(Kind::kQuiet);
  f.source->add(Kind::kBytes, "c\r");
  EXPECT_EQ(f.input->readPromptedLine("? "), "c");
  EXPECT_EQ(f.calls, (Calls{"next -1", "next 100", "next -1"}));
}

TEST(LineReaderTest, EndsOfALineAreThrownWithTheTextShown) {
  {
    Fixture f(false);
    f.source->add(Kind::kBytes, "ab\x03");
    EXPECT_THROW(f.input->readPromptedLine("? "), BreakRequested);
    EXPECT_EQ(f.sink.bytes(), "? ab");
    EXPECT_EQ(f.console.column(), 4);
  }
  {
    Fixture f(false);
    f.source->add(Kind::kBytes, "abc");
    try {
      f.input->readPromptedLine("? ");
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), FailureKind::kUnexpectedEnd);
      EXPECT_STREQ(failure.what(), "input ended");
    }
    EXPECT_EQ(f.sink.bytes(), "? abc");
  }
  {
    Fixture f(false);
    f.source->add(Kind::kBytes, "ab");
    f.source->add(Kind::kReadError);
    f.source->error = EBADF;
    try {
      f.input->readPromptedLine("? ");
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), FailureKind::kRead);
      EXPECT_STREQ(failure.what(), "cannot read: Bad file descriptor");
    }
    EXPECT_EQ(f.sink.bytes(), "? ab");
  }
}

// The end of the input on an empty line is Enter, and so is every line after
// it, without the source being asked again.
TEST(LineReaderTest, EndOfInputOnAnEmptyLineIsEnterForEveryLineAfterIt) {
  Fixture f(false);
  f.source->add(Kind::kBytes, "1\r");
  EXPECT_EQ(f.input->readPromptedLine("? "), "1");
  EXPECT_EQ(f.input->readPromptedLine("? "), "");
  EXPECT_EQ(f.input->readPromptedLine("? "), "");
  EXPECT_EQ(f.calls, (Calls{"next -1", "next -1"}));
  EXPECT_EQ(f.sink.bytes(), "? 1? ? ");
  EXPECT_EQ(f.console.column(), 7);
}

TEST(LineReaderTest, OutputThatIsGoneEndsTheLineBeforeTheInputIsWaitedOn) {
  Fixture f(true);
  f.source->add(Kind::kBytes, "1\r2\r");
  EXPECT_EQ(f.input->readPromptedLine("? "), "1");
  f.sink.lose = true;
  // A line the keys already read complete still ends as usual.
  EXPECT_EQ(f.input->readPromptedLine("? "), "2");
  try {
    f.input->readPromptedLine("? ");
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::kWrite);
    EXPECT_STREQ(failure.what(), "output lost");
  }
  EXPECT_EQ(f.calls, (Calls{"next -1"}));
}

TEST(LineReaderTest, LiveLineFollowsTheWidthAskedBeforeEveryWait) {
  Fixture f(true, true);
  f.widths = {10, 10, 6};  // narrowed while the program waits for the second read
  f.source->add(Kind::kBytes, "abcdefghijkl");
  f.source->add(Kind::kBytes, "\r");
  EXPECT_EQ(f.input->readPromptedLine("P> "), "abcdefghijkl");
  EXPECT_EQ(f.calls, (Calls{"width", "width", "next -1", "width", "next -1"}));
  // The empty line at the old width, and then, before the text is drawn, the
  // move back to its start at the new width.
  EXPECT_EQ(f.sink.bytes(), "P> \r\x1b[3C\x1b[Jabcdefghijkl");
  EXPECT_EQ(f.console.column(), 15);
}

TEST(LineReaderTest, StopKeyStopsTheJobAndTheLineIsDrawnAgainOnReturn) {
  Fixture f(true, true);
  f.source->add(Kind::kBytes,
                "ab\x1a"
                "c\r");
  EXPECT_EQ(f.input->readPromptedLine("P> "), "abc");
  EXPECT_EQ(f.calls, (Calls{"width", "width", "next -1", "stop job", "width"}));
  EXPECT_EQ(f.sink.bytes(), "P> ab\r\n\r\x1b[JP> abc");
}

}  // namespace
}  // namespace zdx
