#include "system/signal_cleanup.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include "system/signal_actions.h"

namespace zdx {

namespace {

constexpr std::array kSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The one record the handler reads. It is written only while the signals are
// blocked (while a Blocked lives) or before the handler is installed, so the handler
// never sees it half written.
struct Record {
  volatile sig_atomic_t holding = 0;
  int dirFd = -1;
  char name[SignalCleanup::kMaxName + 1] = {};
  TakenSignals taken;
};

Record record;

sigset_t endingSignals() {
  sigset_t set;
  ::sigemptyset(&set);
  for (int signal : kSignals)
    ::sigaddset(&set, signal);
  return set;
}

// Async-signal-safe throughout: unlinkat, sigaction and raise.
extern "C" void removeHeldFile(int signal) {
  if (record.holding != 0) {
    ::unlinkat(record.dirFd, record.name, 0);
    record.holding = 0;
  }
  record.taken.giveBack(systemSignalActions(), signal);
  // Blocked while this handler runs: delivered, to the action restored, as
  // soon as it returns.
  ::raise(signal);
}

}  // namespace

SignalCleanup::SignalCleanup() {
  record.holding = 0;
  record.taken = TakenSignals();
  for (int signal : kSignals)
    record.taken.take(systemSignalActions(), signal, removeHeldFile, endingSignals(), 0);
}

SignalCleanup::~SignalCleanup() {
  const Blocked blocked;
  record.holding = 0;
  record.taken.giveBackAll(systemSignalActions());
}

SignalCleanup::Blocked::Blocked() {
  const sigset_t set = endingSignals();
  ::sigprocmask(SIG_BLOCK, &set, &previous_);
}

SignalCleanup::Blocked::~Blocked() {
  ::sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

void SignalCleanup::hold(int dirFd, std::string_view name) {
  if (name.size() > kMaxName)
    return;  // never made so: see kMaxName
  record.dirFd = dirFd;
  std::memcpy(record.name, name.data(), name.size());
  record.name[name.size()] = '\0';
  record.holding = 1;
}

void SignalCleanup::release() {
  record.holding = 0;
}

}  // namespace zdx
