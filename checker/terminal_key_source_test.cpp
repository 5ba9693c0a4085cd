#include "checker/terminal_key_source.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace zdx {
namespace {

using Kind = InputEvent::Kind;
using Wait = RawInput::Wait;
using Signals = RawInput::Signals;

// A raw terminal whose waits give what the script says; each call written down.
class ScriptedRawInput final : public RawInput {
 public:
  explicit ScriptedRawInput(std::vector<std::string>& calls) : calls_(calls) {}

  void add(Wait wait, std::string bytes = {}, Signals signals = {}) {
    script_.push_back({wait, std::move(bytes), signals});
  }

  Wait wait(int timeoutMs, std::string& bytes) override {
    calls_.push_back("wait " + std::to_string(timeoutMs));
    if (script_.empty())
      return Wait::kEnd;
    const Scripted next = script_.front();
    script_.pop_front();
    bytes.append(next.bytes);
    signals_ = next.signals;
    return next.wait;
  }
  Signals takeSignals() override {
    const Signals taken = signals_;
    signals_ = {};
    return taken;
  }
  void stop(Stop what) override { calls_.push_back(what == Stop::kJob ? "stop job" : "stop"); }
  bool stoppable() const override { return true; }
  void discardTypedAhead() override { calls_.push_back("discard"); }

 private:
  struct Scripted {
    Wait wait;
    std::string bytes;
    Signals signals;
  };
  std::vector<std::string>& calls_;
  std::deque<Scripted> script_;
  Signals signals_;
};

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

TEST(TerminalKeySourceTest, WaitsGiveBytesTheQuietAndTheEnd) {
  Fixture f;
  f.terminal->add(Wait::kInput, "ab");
  f.terminal->add(Wait::kTimeout);
  f.terminal->add(Wait::kInput, "c");
  f.terminal->add(Wait::kEnd);
  InputEvent event = f.source->next(-1);
  EXPECT_EQ(event.kind, Kind::kBytes);
  EXPECT_EQ(event.bytes, "ab");
  EXPECT_EQ(f.source->next(100).kind, Kind::kQuiet);
  event = f.source->next(-1);
  EXPECT_EQ(event.bytes, "c");  // only the bytes of this read
  EXPECT_EQ(f.source->next(-1).kind, Kind::kEnd);
  EXPECT_EQ(f.calls, (Calls{"wait -1", "wait 100", "wait -1", "wait -1"}));
}

TEST(TerminalKeySourceTest, SignalsRecordedTogetherComeOneByOneStopFirstInterruptLast) {
  struct Case {
    Signals signals;
    std::vector<Kind> events;
  };
  const std::vector<Case> cases = {
      {{true, true, false, true}, {Kind::kStop, Kind::kResize, Kind::kInterrupt}},
      {{false, true, true, false}, {Kind::kStop}},  // the stop draws again itself
      {{false, false, true, true}, {Kind::kContinue, Kind::kResize}},
      {{true, false, false, false}, {Kind::kInterrupt}},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.terminal->add(Wait::kSignal, "", c.signals);
    f.terminal->add(Wait::kInput, "x");
    std::vector<Kind> events;
    for (;;) {
      const InputEvent event = f.source->next(-1);
      if (event.kind == Kind::kBytes)
        break;
      events.push_back(event.kind);
    }
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(f.calls, (Calls{"wait -1", "wait -1"}));
  }
}

TEST(TerminalKeySourceTest, WidthIsAskedWhenTheEventIsTakenNotWhenTheSignalCame) {
  Fixture f;
  f.terminal->add(Wait::kSignal, "", {false, true, false, true});
  EXPECT_EQ(f.source->next(-1).kind, Kind::kStop);
  f.width = 40;  // changed while stopped
  const InputEvent resize = f.source->next(-1);
  EXPECT_EQ(resize.kind, Kind::kResize);
  EXPECT_EQ(resize.width, 40);
}

TEST(TerminalKeySourceTest, WakeWithoutASignalOfItsOwnWaitsOn) {
  Fixture f;
  f.terminal->add(Wait::kSignal);
  f.terminal->add(Wait::kInput, "x");
  EXPECT_EQ(f.source->next(100).bytes, "x");
  EXPECT_EQ(f.calls, (Calls{"wait 100", "wait 100"}));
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
