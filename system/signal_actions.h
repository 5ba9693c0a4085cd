// Signals taken over from the actions they had, and given each back as it
// was: the one table under the terminal's signals and the replacement's
// cleanup. A signal ignored at the start (nohup, a background job) is left
// ignored.
#pragma once

#include <signal.h>

#include <array>
#include <cstddef>

namespace zdx {

// Where signal actions are read and changed: sigaction(2) in the programs, a
// fake in tests.
class SignalActions {
 public:
  virtual ~SignalActions() = default;
  // Both false when the call failed.
  virtual bool get(int signal, struct sigaction& current) = 0;
  virtual bool set(int signal, const struct sigaction& action) = 0;
};

// sigaction(2) itself; safe to call from a signal handler.
SignalActions& systemSignalActions();

class TakenSignals {
 public:
  using Handler = void (*)(int);
  static constexpr std::size_t kMaxSignals = 8;

  // Puts handler on signal, with mask blocked while it runs and flags, and
  // keeps the action it had; unless the signal is ignored, or its action
  // cannot be read or set, which leaves it as it is.
  void take(SignalActions& actions, int signal, Handler handler, const sigset_t& mask, int flags);
  // Gives every signal taken its action back.
  void giveBackAll(SignalActions& actions);
  // Gives signal its action back, if it was taken. Async-signal-safe with
  // systemSignalActions(): a handler ends by it before it raises signal again.
  void giveBack(SignalActions& actions, int signal);
  bool taken(int signal) const;

 private:
  struct Taken {
    int signal = 0;
    struct sigaction previous {};
  };
  std::array<Taken, kMaxSignals> taken_{};
  std::size_t count_ = 0;
};

}  // namespace zdx
