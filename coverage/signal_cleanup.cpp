#include "coverage/signal_cleanup.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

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
  std::array<struct sigaction, kSignals.size()> previous = {};
  std::array<bool, kSignals.size()> installed = {};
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
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (kSignals[i] == signal) {
      ::sigaction(signal, &record.previous[i], nullptr);
      break;
    }
  }
  // Blocked while this handler runs: delivered, to the action restored, as
  // soon as it returns.
  ::raise(signal);
}

}  // namespace

SignalCleanup::SignalCleanup() {
  record.holding = 0;
  struct sigaction action = {};
  action.sa_handler = removeHeldFile;
  action.sa_mask = endingSignals();
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    record.installed[i] = false;
    if (::sigaction(kSignals[i], nullptr, &record.previous[i]) != 0 ||
        record.previous[i].sa_handler == SIG_IGN)
      continue;
    record.installed[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
  }
}

SignalCleanup::~SignalCleanup() {
  const Blocked blocked;
  record.holding = 0;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (record.installed[i])
      ::sigaction(kSignals[i], &record.previous[i], nullptr);
    record.installed[i] = false;
  }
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
