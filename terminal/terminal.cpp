#include "terminal/terminal.h"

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
#include <utility>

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

std::vector<InputEvent::Kind> signalEvents(const RecordedSignals& signals) {
  using Kind = InputEvent::Kind;
  std::vector<Kind> events;
  if (signals.stop) {
    events.push_back(Kind::kStop);
  } else if (signals.continued) {
    events.push_back(Kind::kContinue);
  }
  if (signals.resized)
    events.push_back(Kind::kResize);
  if (signals.interrupt)
    events.push_back(Kind::kInterrupt);
  return events;
}

RawTerminal::RawTerminal(int fd, std::function<int()> screenWidth)
    : RawTerminal(fd, std::move(screenWidth), systemSignalActions()) {}

RawTerminal::RawTerminal(int fd, std::function<int()> screenWidth, SignalActions& actions)
    : fd_(fd), screenWidth_(std::move(screenWidth)), actions_(actions) {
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

InputEvent RawTerminal::next(int waitMs) {
  using Kind = InputEvent::Kind;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    if (!signalled_.empty()) {
      const Kind kind = signalled_.back();
      signalled_.pop_back();
      // Asked now: the screen may have changed while a stop before it lasted.
      const bool widened = kind == Kind::kResize || kind == Kind::kContinue;
      return InputEvent::of(kind, {}, widened ? screenWidth_() : 0);
    }
    int pollMs = -1;
    if (waitMs >= 0) {
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollMs = left.count() > 0 ? static_cast<int>(left.count()) : 0;
    }
    pollfd fds[2] = {{fd_, POLLIN, 0}, {shared.wakeRead, POLLIN, 0}};
    const int ready = ::poll(fds, 2, pollMs);
    if (ready < 0 && errno != EINTR)
      return InputEvent::of(Kind::kInputEnded);
    if (ready == 0)
      return InputEvent::of(Kind::kQuiet);
    if (ready > 0 && fds[1].revents == 0) {
      char buffer[1 << 16];
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n > 0) {
        bytes_.assign(buffer, static_cast<std::size_t>(n));
        return InputEvent::of(Kind::kBytes, bytes_);
      }
      // A non-blocking terminal that had nothing after all: wait on.
      if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
        return InputEvent::of(Kind::kInputEnded);  // hung up (EIO) or closed
      if (errno != EINTR)
        continue;
    }
    // Woken by a signal: its events, from the back.
    char drain[64];
    while (::read(shared.wakeRead, drain, sizeof drain) > 0) {
    }
    const std::vector<Kind> events = signalEvents(takeSignals());
    signalled_.assign(events.rbegin(), events.rend());
  }
}

RecordedSignals RawTerminal::takeSignals() {
  RecordedSignals signals;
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

bool RawTerminal::pause(int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      return true;
    switch (next(static_cast<int>(left.count()) + 1).kind) {
      case InputEvent::Kind::kInputEnded:
        return false;
      case InputEvent::Kind::kStop:
        stop(StopBy::kSignal);
        break;
      default:
        break;  // typed meanwhile, or a signal the pause has no use for
    }
  }
}

void RawTerminal::stop(StopBy by) {
  if (!stoppable())
    return;
  restoreModes();
  struct sigaction ours {};
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  actions_.get(SIGTSTP, ours);
  actions_.set(SIGTSTP, byDefault);
  if (by == StopBy::kKey) {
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
