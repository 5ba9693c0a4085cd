/*
 * Tests the takeover of signals, the order of their events, and a RawTerminal reading a real
 * pseudo-terminal. Signal actions go into a table instead of the process, so a test raises a
 * signal by calling the handler the table holds. That handler sets the same process-wide flags and
 * writes the same wake-up byte as for a real signal, and next() then picks them up. As that state
 * is shared, each test keeps a single PtyFixture alive.
 */
#include "terminal/terminal.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace zdx {
namespace {

// These three are not called: the tests compare their addresses to tell which action a signal has.
void recording(int) {}
void ending(int) {}
void theCallersOwn(int) {}

// Signal actions in a table; a signal may be made to fail get() or set().
class FakeSignalActions final : public SignalActions {
 public:
  // The table needs an entry for each signal that may be asked about, as get() looks it up with
  // at(), which throws when there is none.
  FakeSignalActions() {
    for (const int signal : SignalTakeover::kSignals)
      handlers_[signal] = SIG_DFL;
  }
  bool get(int signal, struct sigaction& current) override {
    if (failGet.count(signal))
      return false;
    current = {};
    current.sa_handler = handlers_.at(signal);
    return true;
  }
  // Keeps the handler and drops the flags and the mask. A refused call changes neither the table
  // nor the count, so sets counts successful calls.
  bool set(int signal, const struct sigaction& action) override {
    if (failSet.count(signal))
      return false;
    handlers_[signal] = action.sa_handler;
    ++sets[signal];
    return true;
  }
  // Reaches the table past get() and set(), so what a test writes here is neither refused nor
  // counted.
  SignalTakeover::Handler& operator[](int signal) { return handlers_[signal]; }

  std::set<int> failGet, failSet;
  std::map<int, int> sets;

 private:
  std::map<int, SignalTakeover::Handler> handlers_;
};

TEST(SignalTakeoverTest, EachSignalGetsItsHandlerButAnIgnoredOneStaysIgnored) {
  FakeSignalActions actions;
  actions[SIGHUP] = SIG_IGN;   // nohup
  actions[SIGINT] = SIG_IGN;   // a background job of a shell without job control
  actions[SIGTSTP] = SIG_IGN;  // the stop key then stops nothing
  SignalTakeover takeover;
  takeover.install(actions, recording, ending);

  struct Expected {
    int signal;
    SignalTakeover::Handler handler;
  };
  const Expected table[] = {
      {SIGINT, SIG_IGN}, {SIGTSTP, SIG_IGN}, {SIGCONT, recording}, {SIGWINCH, recording},
      {SIGTERM, ending}, {SIGHUP, SIG_IGN},  {SIGQUIT, ending},    {SIGPIPE, ending},
  };
  for (const Expected& e : table) {
    EXPECT_EQ(actions[e.signal], e.handler) << strsignal(e.signal);
    EXPECT_EQ(takeover.handles(e.signal), e.handler != SIG_IGN) << strsignal(e.signal);
  }
}

TEST(SignalTakeoverTest, RemoveGivesEverySignalBackTheActionItHad) {
  FakeSignalActions actions;
  actions[SIGHUP] = SIG_IGN;
  actions[SIGTERM] = theCallersOwn;
  SignalTakeover takeover;
  takeover.install(actions, recording, ending);
  // Shows that the takeover happened; without it, an install() that did nothing would pass the
  // checks below.
  ASSERT_EQ(actions[SIGTERM], ending);
  takeover.remove(actions);
  for (const int signal : SignalTakeover::kSignals) {
    const SignalTakeover::Handler before = signal == SIGHUP    ? SIG_IGN
                                           : signal == SIGTERM ? theCallersOwn
                                                               : SIG_DFL;
    EXPECT_EQ(actions[signal], before) << strsignal(signal);
    EXPECT_FALSE(takeover.handles(signal)) << strsignal(signal);
  }
}

TEST(SignalTakeoverTest, ASignalWhoseActionCannotBeReadOrSetIsNotHandled) {
  FakeSignalActions actions;
  actions.failGet = {SIGWINCH};
  actions.failSet = {SIGQUIT};
  SignalTakeover takeover;
  takeover.install(actions, recording, ending);
  EXPECT_FALSE(takeover.handles(SIGWINCH));
  EXPECT_EQ(actions[SIGWINCH], SIG_DFL);
  EXPECT_FALSE(takeover.handles(SIGQUIT));
  EXPECT_TRUE(takeover.handles(SIGINT));
  // Nothing is set back on a signal that was never taken over.
  actions.failSet.clear();
  // An action set after the failed install(): if remove() wrote back an earlier one, this would be
  // lost. set() has to work again by now, or such a write would be refused and go unseen.
  actions[SIGQUIT] = theCallersOwn;
  takeover.remove(actions);
  EXPECT_EQ(actions[SIGQUIT], theCallersOwn);
  EXPECT_EQ(actions[SIGINT], SIG_DFL);
}

TEST(SignalTakeoverTest, NotASignalOfItsOwnIsNeverHandled) {
  FakeSignalActions actions;
  SignalTakeover takeover;
  takeover.install(actions, recording, ending);
  EXPECT_FALSE(takeover.handles(SIGUSR1));
}

using Kind = InputEvent::Kind;

TEST(SignalEventsTest, StopFirstInterruptLastAndAContinueOnlyWithoutAStop) {
  struct Case {
    RecordedSignals signals;
    std::vector<Kind> events;
  };
  // The flags stand in the order interrupt, stop, continued, resized. The first case is thus an
  // interrupt, a stop and a resize, which come out as stop, resize, interrupt.
  const std::vector<Case> cases = {
      {{true, true, false, true}, {Kind::kStop, Kind::kResize, Kind::kInterrupt}},
      {{false, true, true, false}, {Kind::kStop}},  // the stop draws again itself
      {{false, false, true, true}, {Kind::kContinue, Kind::kResize}},
      {{true, false, false, false}, {Kind::kInterrupt}},
      {{}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(signalEvents(c.signals), c.events);
}

// A raw terminal on a pseudo-terminal of its own, its signal handlers called
// as the signals would call them.
struct PtyFixture {
  PtyFixture() {
    // When no pseudo-terminal can be opened, terminal stays empty, which is why the tests check it
    // before use. The width is read through this at each call, so a test can change it later.
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0)
      terminal.emplace(
          slave, [this] { return width; }, actions);
  }
  ~PtyFixture() {
    // Before the slave is closed, because the destructor of RawTerminal still restores the modes
    // on that descriptor.
    terminal.reset();
    ::close(slave);
    if (master >= 0)
      ::close(master);
  }
  void type(std::string_view bytes) {
    ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Runs the handler to its end before returning, so the flag and the wake-up byte are in place
  // for the following next(). The terminal must be active, or the table still holds SIG_DFL, which
  // cannot be called.
  void signal(int number) { actions[number](number); }
  void hangUp() {
    ::close(master);
    // Keeps the destructor from closing the same number twice.
    master = -1;
  }

  FakeSignalActions actions;
  int master = -1;
  int slave = -1;
  int width = 80;
  std::optional<RawTerminal> terminal;
};

TEST(RawTerminalTest, EventsAreTheBytesOfAReadTheQuietAndTheEnd) {
  PtyFixture f;
  ASSERT_TRUE(f.terminal && f.terminal->active());
  f.type("ab");
  const InputEvent typed = f.terminal->next(1000);
  EXPECT_EQ(typed.kind, Kind::kBytes);
  EXPECT_EQ(typed.bytes, "ab");
  EXPECT_EQ(f.terminal->next(20).kind, Kind::kQuiet);
  f.hangUp();
  // With the master closed, the read on the slave fails or gives no bytes, and next() reports
  // either as the end.
  EXPECT_EQ(f.terminal->next(1000).kind, Kind::kInputEnded);
}

TEST(RawTerminalTest, SignalsRecordedTogetherComeOneACallBeforeTheBytes) {
  PtyFixture f;
  ASSERT_TRUE(f.terminal && f.terminal->active());
  // Raised in another order than they are reported: the flags keep no order, so signalEvents()
  // alone decides it.
  f.signal(SIGINT);
  f.signal(SIGWINCH);
  f.signal(SIGTSTP);
  f.type("x");
  std::vector<Kind> events;
  for (int i = 0; i < 4; ++i)
    events.push_back(f.terminal->next(1000).kind);
  EXPECT_EQ(events,
            (std::vector<Kind>{Kind::kStop, Kind::kResize, Kind::kInterrupt, Kind::kBytes}));
  // The first call drained all three wake-up bytes and cleared the flags, so no event is left
  // over.
  EXPECT_EQ(f.terminal->next(0).kind, Kind::kQuiet);
}

// A handler is needed even with nothing to do, as an ignored signal would not interrupt poll().
void nothing(int) {}

// A signal of no concern to it (here SIGALRM, whose handler returns) breaks
// into the wait, which goes on to its end.
TEST(RawTerminalTest, AWakeThatRecordedNoSignalWaitsOn) {
  PtyFixture f;
  ASSERT_TRUE(f.terminal && f.terminal->active());
  struct sigaction interrupting {};
  interrupting.sa_handler = nothing;  // no SA_RESTART: the poll is broken into
  ASSERT_EQ(::sigaction(SIGALRM, &interrupting, nullptr), 0);
  itimerval soon{};
  // Fires once, after 10 ms, well inside the wait of 200 ms. poll() then fails with EINTR, no flag
  // is found set, and next() polls again for the roughly 190 ms that remain.
  soon.it_value.tv_usec = 10000;
  ASSERT_EQ(::setitimer(ITIMER_REAL, &soon, nullptr), 0);
  EXPECT_EQ(f.terminal->next(200).kind, Kind::kQuiet);
}

TEST(RawTerminalTest, WidthIsAskedWhenTheEventIsTakenNotWhenTheSignalCame) {
  PtyFixture f;
  ASSERT_TRUE(f.terminal && f.terminal->active());
  f.signal(SIGTSTP);
  f.signal(SIGWINCH);
  EXPECT_EQ(f.terminal->next(1000).kind, Kind::kStop);
  f.width = 40;  // changed while stopped
  const InputEvent resize = f.terminal->next(1000);
  EXPECT_EQ(resize.kind, Kind::kResize);
  EXPECT_EQ(resize.width, 40);
  f.signal(SIGCONT);
  // Set after the handler has run but before next(), so getting 30 shows that the width is read
  // when the event is taken.
  f.width = 30;
  EXPECT_EQ(f.terminal->next(1000).width, 30);
}

TEST(RawTerminalTest, PauseDropsWhatIsTypedStopsOnSigtstpAndEndsWithTheInput) {
  PtyFixture f;
  ASSERT_TRUE(f.terminal && f.terminal->active());
  // Ignored for real, so that the stop stops nothing here; it still sets the
  // actions around it.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before {};
  // Set on the process itself, as the table does not reach it: stop() raises a real SIGTSTP, which
  // would otherwise suspend the test program.
  ASSERT_EQ(::sigaction(SIGTSTP, &ignore, &before), 0);
  // Includes what install() has already set, so the check below looks at the difference alone.
  const int setsBefore = f.actions.sets[SIGTSTP];
  f.type("x");
  f.signal(SIGTSTP);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(f.terminal->pause(50));
  // The stop and the typed x each cut a wait inside pause() short, so this shows that it goes on
  // waiting after them.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
  EXPECT_EQ(f.actions.sets[SIGTSTP], setsBefore + 2);  // the default, then its own again
  EXPECT_EQ(f.terminal->next(0).kind, Kind::kQuiet);   // the x was dropped
  ::sigaction(SIGTSTP, &before, nullptr);
  f.hangUp();
  EXPECT_FALSE(f.terminal->pause(1000));
}

}  // namespace
}  // namespace zdx
