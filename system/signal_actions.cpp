/*
 * Keeps a small table of signals and the actions they had. take reads the old action, installs the
 * handler and records the pair; giveBack and giveBackAll put the old actions back from that table.
 */
#include "system/signal_actions.h"

namespace zdx {

namespace {

class SystemSignalActions final : public SignalActions {
 public:
  bool get(int signal, struct sigaction& current) override {
    return ::sigaction(signal, nullptr, &current) == 0;
  }
  bool set(int signal, const struct sigaction& action) override {
    return ::sigaction(signal, &action, nullptr) == 0;
  }
};

// Made before main(), never in a handler.
SystemSignalActions systemActions;

}  // namespace

SignalActions& systemSignalActions() {
  return systemActions;
}

void TakenSignals::take(SignalActions& actions, int signal, Handler handler, const sigset_t& mask,
                        int flags) {
  // A signal taken twice would record our own handler as its previous action, so the second call
  // does nothing.
  if (count_ == kMaxSignals || taken(signal))
    return;
  Taken& next = taken_[count_];
  if (!actions.get(signal, next.previous) || next.previous.sa_handler == SIG_IGN)
    return;
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_mask = mask;
  action.sa_flags = flags;
  if (!actions.set(signal, action))
    return;
  // Counted only once the handler is in place, so a slot whose set failed is used again by the
  // next take.
  next.signal = signal;
  ++count_;
}

void TakenSignals::giveBackAll(SignalActions& actions) {
  for (std::size_t i = 0; i < count_; ++i)
    actions.set(taken_[i].signal, taken_[i].previous);
  count_ = 0;
}

void TakenSignals::giveBack(SignalActions& actions, int signal) {
  for (std::size_t i = 0; i < count_; ++i) {
    if (taken_[i].signal == signal) {
      // The entry stays in the table, so taken() still says true for this signal until giveBackAll
      // empties it.
      actions.set(signal, taken_[i].previous);
      return;
    }
  }
}

bool TakenSignals::taken(int signal) const {
  for (std::size_t i = 0; i < count_; ++i) {
    if (taken_[i].signal == signal)
      return true;
  }
  return false;
}

}  // namespace zdx
