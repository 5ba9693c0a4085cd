/*
 * Runs TerminalKeySource over a scripted terminal, so no real terminal or signal is needed. A test
 * queues events on the fixture's terminal, calls the source, then checks the events that come back
 * and the log of calls that reached the terminal. The log and the width live in the fixture, where
 * a test can read the one and change the other between calls.
 */
#include "checker/terminal_key_source.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace zdx {
namespace {

using Kind = InputEvent::Kind;

// A raw terminal whose waits give what the script says; each call written down.
class ScriptedRawInput final : public RawInput {
 public:
  explicit ScriptedRawInput(std::vector<std::string>& calls) : calls_(calls) {}

  void add(Kind kind, std::string bytes = {}) { script_.push_back({kind, std::move(bytes)}); }

  InputEvent wait(int timeoutMs) override {
    // Logged before the script is looked at, so a wait that finds it empty counts too. An empty
    // script gives the end of input, which also ends a pause() early.
    calls_.push_back("wait " + std::to_string(timeoutMs));
    if (script_.empty())
      return InputEvent::of(Kind::kEnd);
    // Kept in a member so that the bytes outlast the pop, until the next scripted event replaces
    // them.
    current_ = script_.front();
    script_.pop_front();
    return InputEvent::of(current_.kind, current_.bytes);
  }
  void stop(KeySource::StopBy by) override {
    calls_.push_back(by == KeySource::StopBy::kKey ? "stop job" : "stop");
  }
  bool stoppable() const override { return true; }
  void discardTypedAhead() override { calls_.push_back("discard"); }

 private:
  struct Scripted {
    Kind kind;
    std::string bytes;
  };
  std::vector<std::string>& calls_;
  std::deque<Scripted> script_;
  Scripted current_{};
};

// The scripted terminal refers to calls and the lambda to this, so a Fixture must stay where it
// was built. The terminal pointer only borrows: source owns the object.
struct Fixture {
  Fixture() {
    auto scripted = std::make_unique<ScriptedRawInput>(calls);
    terminal = scripted.get();
    source = std::make_unique<TerminalKeySource>(std::move(scripted), [this] { return width; });
  }
  std::vector<std::string> calls;
  int width = 80;
  ScriptedRawInput* terminal = nullptr;
  std::unique_ptr<TerminalKeySource> source;
};

using Calls = std::vector<std::string>;

TEST(TerminalKeySourceTest, EventsComeAsTheTerminalGivesThem) {
  Fixture f;
  f.terminal->add(Kind::kBytes, "ab");
  f.terminal->add(Kind::kQuiet);
  f.terminal->add(Kind::kInterrupt);
  f.terminal->add(Kind::kEnd);
  const InputEvent event = f.source->next(-1);
  EXPECT_EQ(event.kind, Kind::kBytes);
  EXPECT_EQ(event.bytes, "ab");
  EXPECT_EQ(f.source->next(100).kind, Kind::kQuiet);
  EXPECT_EQ(f.source->next(-1).kind, Kind::kInterrupt);
  EXPECT_EQ(f.source->next(-1).kind, Kind::kEnd);
  EXPECT_EQ(f.calls, (Calls{"wait -1", "wait 100", "wait -1", "wait -1"}));
}

// The three events are queued while the width is 80, yet the resize reports 40 and the continue
// 30, the values at the moment each is taken.
TEST(TerminalKeySourceTest, WidthIsAskedWhenTheEventIsTakenNotWhenTheSignalCame) {
  Fixture f;
  f.terminal->add(Kind::kStop);
  f.terminal->add(Kind::kResize);
  f.terminal->add(Kind::kContinue);
  EXPECT_EQ(f.source->next(-1).kind, Kind::kStop);
  f.width = 40;  // changed while stopped
  const InputEvent resize = f.source->next(-1);
  EXPECT_EQ(resize.kind, Kind::kResize);
  EXPECT_EQ(resize.width, 40);
  f.width = 30;
  EXPECT_EQ(f.source->next(-1).width, 30);
}

TEST(TerminalKeySourceTest, PauseStopsOnSigtstpAndEndsWithTheInput) {
  Fixture f;
  f.terminal->add(Kind::kBytes, "x");
  f.terminal->add(Kind::kStop);
  f.terminal->add(Kind::kInterrupt);
  f.terminal->add(Kind::kEnd);
  // The log becomes wait, wait, stop, wait, wait: the typed byte and the interrupt are dropped,
  // the stop is carried out at index 2, and the end gives false long before the ten seconds are
  // up. The wait times depend on the clock, so they are not compared.
  EXPECT_FALSE(f.source->pause(10000));
  ASSERT_EQ(f.calls.size(), 5u);
  EXPECT_EQ(f.calls[2], "stop");
}

TEST(TerminalKeySourceTest, StopKeyStopsTheJobAndSigtstpTheProcess) {
  Fixture f;
  f.source->stop(KeySource::StopBy::kKey);
  f.source->stop(KeySource::StopBy::kSignal);
  f.source->discardTypedAhead();
  EXPECT_EQ(f.calls, (Calls{"stop job", "stop", "discard"}));
}

}  // namespace
}  // namespace zdx
