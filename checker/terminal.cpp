#include "checker/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace zdx {

namespace {

// The state the signal handlers need, process-wide because a handler cannot
// be given an object. Written by the one RawTerminal before its handlers are
// installed and after they are removed.
struct SharedState {
  int fd = -1;
  termios saved{};
  termios raw{};
  int wakeRead = -1;
  int wakeWrite = -1;
  volatile sig_atomic_t rawOn = 0;
  volatile sig_atomic_t interrupt = 0;
  volatile sig_atomic_t stop = 0;
  volatile sig_atomic_t continued = 0;
  volatile sig_atomic_t resized = 0;
};
SharedState shared;

// Async-signal-safe from here to the handlers' end.
void restoreModes() {
  if (shared.rawOn) {
    ::tcsetattr(shared.fd, TCSADRAIN, &shared.saved);
    shared.rawOn = 0;
  }
}

void wake() {
  const int savedErrno = errno;
  const char byte = 0;
  if (::write(shared.wakeWrite, &byte, 1) < 0) {
    // The pipe is full: a wake-up is already waiting.
  }
  errno = savedErrno;
}

void onRecordedSignal(int signal) {
  switch (signal) {
    case SIGINT:
      shared.interrupt = 1;
      break;
    case SIGTSTP:
      shared.stop = 1;
      break;
    case SIGCONT:
      shared.continued = 1;
      break;
    default:
      shared.resized = 1;
      break;
  }
  wake();
}

void onEndingSignal(int signal) {
  restoreModes();
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  ::sigaction(signal, &byDefault, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal);
}

void restoreAtExit() {
  restoreModes();
}

bool take(volatile sig_atomic_t& flag) {
  if (!flag)
    return false;
  flag = 0;
  return true;
}

// SIGPIPE ends the program as it would by default (output to a closed pipe),
// but not before the terminal is restored.
bool endsTheProgram(int signal) {
  return signal == SIGTERM || signal == SIGHUP || signal == SIGQUIT || signal == SIGPIPE;
}

}  // namespace

void SignalTakeover::install(SignalActions& actions, Handler recording, Handler ending) {
  sigset_t none;
  sigemptyset(&none);
  for (const int signal : kSignals)
    taken_.take(actions, signal, endsTheProgram(signal) ? ending : recording, none, SA_RESTART);
}

void SignalTakeover::remove(SignalActions& actions) {
  taken_.giveBackAll(actions);
}

bool SignalTakeover::handles(int signal) const {
  return taken_.taken(signal);
}

bool isTerminal(int fd) {
  return ::isatty(fd) == 1;
}

int terminalWidth(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
    return size.ws_col;
  return 80;
}

bool terminalMovesCursor() {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
}

bool waitUntilReadable(int fd) {
  pollfd ready{fd, POLLIN, 0};
  for (;;) {
    if (::poll(&ready, 1, -1) > 0)
      return true;  // bytes, the end or an error: the next read tells which
    if (errno != EINTR)
      return false;
  }
}

RawTerminal::RawTerminal(int fd) : RawTerminal(fd, systemSignalActions()) {}

RawTerminal::RawTerminal(int fd, SignalActions& actions) : fd_(fd), actions_(actions) {
  termios saved{};
  if (::tcgetattr(fd, &saved) != 0)
    return;
  int wake[2];
  if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
    return;

  termios raw = saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON | INLCR | IGNCR);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // the program writes CR LF itself
  raw.c_cflag = (raw.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS8;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;

  shared.fd = fd;
  shared.saved = saved;
  shared.raw = raw;
  shared.wakeRead = wake[0];
  shared.wakeWrite = wake[1];
  shared.interrupt = 0;
  shared.stop = 0;
  shared.continued = 0;
  shared.resized = 0;
  static const bool registered = std::atexit(restoreAtExit) == 0;
  (void)registered;
  // Handlers first, so that no ending signal can leave the terminal raw.
  takeover_.install(actions_, onRecordedSignal, onEndingSignal);
  if (::tcsetattr(fd, TCSADRAIN, &raw) != 0) {
    takeover_.remove(actions_);
    ::close(wake[0]);
    ::close(wake[1]);
    shared.fd = -1;
    return;
  }
  shared.rawOn = 1;
  active_ = true;
}

RawTerminal::~RawTerminal() {
  if (!active_)
    return;
  restoreModes();
  takeover_.remove(actions_);
  ::close(shared.wakeRead);
  ::close(shared.wakeWrite);
  shared.wakeRead = shared.wakeWrite = -1;
  shared.fd = -1;
}

RawTerminal::Wait RawTerminal::wait(int timeoutMs, std::string& bytes) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int pollMs = -1;
    if (timeoutMs >= 0) {
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollMs = left.count() > 0 ? static_cast<int>(left.count()) : 0;
    }
    pollfd fds[2] = {{fd_, POLLIN, 0}, {shared.wakeRead, POLLIN, 0}};
    const int ready = ::poll(fds, 2, pollMs);
    if (ready < 0)
      return errno == EINTR ? Wait::kSignal : Wait::kEnd;
    if (ready == 0)
      return Wait::kTimeout;
    if (fds[1].revents != 0) {
      char drain[64];
      while (::read(shared.wakeRead, drain, sizeof drain) > 0) {
      }
      return Wait::kSignal;
    }
    char buffer[1 << 16];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      bytes.append(buffer, static_cast<std::size_t>(n));
      return Wait::kInput;
    }
    if (n < 0 && errno == EINTR)
      return Wait::kSignal;
    // A non-blocking terminal that had nothing after all: wait on.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
      continue;
    return Wait::kEnd;  // hung up (EIO) or closed
  }
}

RawTerminal::Signals RawTerminal::takeSignals() {
  Signals signals;
  signals.interrupt = take(shared.interrupt);
  signals.stop = take(shared.stop);
  signals.continued = take(shared.continued);
  signals.resized = take(shared.resized);
  // Modes may have been changed while the program was stopped.
  if (signals.continued && active_)
    ::tcsetattr(fd_, TCSADRAIN, &shared.raw);
  return signals;
}

bool RawTerminal::stoppable() const {
  return active_ && takeover_.handles(SIGTSTP);
}

void RawTerminal::stop(Stop what) {
  if (!stoppable())
    return;
  restoreModes();
  struct sigaction ours {};
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  actions_.get(SIGTSTP, ours);
  actions_.set(SIGTSTP, byDefault);
  if (what == Stop::kJob) {
    ::kill(0, SIGTSTP);  // this process among them, before kill() returns
  } else {
    ::raise(SIGTSTP);
  }
  // Continued (or the stop was refused, as for an orphaned process group).
  actions_.set(SIGTSTP, ours);
  ::tcsetattr(fd_, TCSADRAIN, &shared.raw);
  shared.rawOn = 1;
  shared.continued = 0;
}

void RawTerminal::discardTypedAhead() {
  ::tcflush(fd_, TCIFLUSH);
}

}  // namespace zdx
