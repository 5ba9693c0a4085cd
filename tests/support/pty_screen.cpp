/*
 * Three processes cooperate here: the test, a session leader forked by the constructor, and the
 * program forked by the leader. Output travels from the pseudo-terminal's master through pump()
 * into the transcript and the emulated screen, and the emulator's replies go back the same way.
 * Nothing is rendered in the background, so the screen changes only while one of the waiting
 * methods runs. One pipe brings the program's pid and then its wait statuses from the leader,
 * another carries continue commands to it. Both sides take end-of-file on a pipe to mean that the
 * other is gone, so unused ends are closed after each fork.
 */
#include "tests/support/pty_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "tests/support/run_program.h"

namespace zdx::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll() takes a negative timeout as "wait for ever". The cast truncates,
// so 0.9 ms left already counts as 0.
int millisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

Clock::time_point after(int milliseconds) {
  return Clock::now() + std::chrono::milliseconds(milliseconds);
}

// False on an error or on end-of-file, even after part of the data has come. A caller blocked on a
// pipe thus learns that its writer has gone.
bool readAll(int fd, void* data, std::size_t size) {
  char* out = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::read(fd, out, size);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    out += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// EAGAIN is retried because the master is non-blocking once the constructor is done. Any other
// error drops the rest without a report.
void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
      continue;
    if (n <= 0)
      return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

[[noreturn]] void runProgram(const std::string& program, const std::string& directory,
                             const PtyProgram::Options& options, int goPipe) {
  ::setpgid(0, 0);
  char go;
  // Blocks until the leader has made this process group the foreground one; a program started
  // earlier could be stopped by SIGTTIN or SIGTTOU on touching the terminal.
  if (!readAll(goPipe, &go, 1))
    ::_exit(125);
  ::close(goPipe);
  // The signal mask and ignored signals survive exec, so the leader's blocked SIGCHLD and its
  // ignored SIGHUP and SIGTTOU would otherwise reach the program.
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int number = 1; number < NSIG; ++number)
    ::signal(number, SIG_DFL);
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  if (::chdir(directory.c_str()) != 0)
    ::_exit(126);
  // The flag belongs to the open terminal, not to the descriptor, so it also holds for 1 and 2,
  // which login_tty duplicated from the same one.
  if (options.nonBlockingInput)
    ::fcntl(0, F_SETFL, ::fcntl(0, F_GETFL) | O_NONBLOCK);
  if (options.term.empty()) {
    ::unsetenv("TERM");
  } else {
    ::setenv("TERM", options.term.c_str(), 1);
  }
  execProgram(program, options.args);
}

// Does nothing, but has to be installed: SIGCHLD is ignored by default and would then not
// interrupt ppoll.
void onChildSignal(int) {}

// The session's leader: makes the program the terminal's foreground job and
// acts as a job-control shell for it. It reports the program's pid, then
// every wait status (WUNTRACED: each stop, and the end); on a stop it takes
// the terminal back, and on a command byte it gives the terminal to the
// program's group again and continues it.
[[noreturn]] void leadSession(const std::string& program, const std::string& directory,
                              const PtyProgram::Options& options, int slave, int report,
                              int commands) {
  // Starts a new session with the slave as its controlling terminal and puts it on descriptors 0
  // to 2, which is why tcsetpgrp can use 0 below.
  if (::login_tty(slave) != 0)
    ::_exit(124);
  ::signal(SIGHUP, SIG_IGN);
  // tcsetpgrp from the background, as a shell does when its job stops.
  ::signal(SIGTTOU, SIG_IGN);
  struct sigaction onChild {};
  onChild.sa_handler = onChildSignal;
  sigemptyset(&onChild.sa_mask);
  ::sigaction(SIGCHLD, &onChild, nullptr);
  // SIGCHLD comes in only while the leader waits for a command (ppoll), so
  // that no change of the program is missed.
  sigset_t childSignal, waiting;
  sigemptyset(&childSignal);
  sigaddset(&childSignal, SIGCHLD);
  ::sigprocmask(SIG_BLOCK, &childSignal, &waiting);
  int go[2];
  if (::pipe(go) != 0)
    ::_exit(124);
  const pid_t pid = ::fork();
  if (pid < 0)
    ::_exit(124);
  if (pid == 0) {
    ::close(report);
    ::close(commands);
    ::close(go[1]);
    runProgram(program, directory, options, go[0]);
  }
  ::close(go[0]);
  ::setpgid(pid, pid);
  ::tcsetpgrp(0, pid);
  // Releases the program, which now owns the terminal. If the leader died before this, the program
  // would read end-of-file and exit with 125.
  if (::write(go[1], "g", 1) != 1)
    ::_exit(124);
  ::close(go[1]);
  // Sent before the first waitpid, so the pid always comes ahead of any status, as the constructor
  // expects.
  if (::write(report, &pid, sizeof pid) != sizeof pid)
    ::_exit(124);
  // The terminal is kept for tcsetpgrp until the program ends, then let go,
  // so that the test sees the end of its output.
  const int terminal = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
  const int null = ::open("/dev/null", O_RDWR);
  // Copies left on 0 to 2 would keep the terminal open after `terminal` is closed, and the master
  // would not see the end. `terminal` itself is numbered 3 or higher, so dup2 does not overwrite
  // it.
  for (int fd = 0; fd < 3; ++fd)
    ::dup2(null, fd);
  for (;;) {
    int status = 0;
    const pid_t changed = ::waitpid(pid, &status, WNOHANG | WUNTRACED);
    if (changed == pid) {
      if (WIFSTOPPED(status)) {
        ::tcsetpgrp(terminal, ::getpgrp());
      } else {
        ::close(terminal);
      }
      // Reported only after the terminal has been taken back or closed, so a test that reads the
      // status can rely on that having happened.
      if (::write(report, &status, sizeof status) != sizeof status)
        ::_exit(124);
      if (!WIFSTOPPED(status))
        ::_exit(0);
      // Asks waitpid again before sleeping, since several pending SIGCHLDs merge into one.
      continue;
    }
    if (changed < 0 && errno != EINTR)
      ::_exit(124);
    // ppoll unblocks SIGCHLD and waits in one step. A change after the waitpid above leaves the
    // signal pending, which ends this wait at once; revents then stays 0 and the loop returns to
    // waitpid.
    pollfd command{commands, POLLIN, 0};
    ::ppoll(&command, 1, nullptr, &waiting);
    if (command.revents != 0) {
      char byte;
      // A closed pipe reads as 0 bytes and stays ready for ever, so its descriptor must be dropped
      // or the loop would spin.
      const ssize_t n = ::read(commands, &byte, 1);
      if (n == 1) {
        ::tcsetpgrp(terminal, pid);
        ::kill(-pid, SIGCONT);
      } else if (n == 0) {
        commands = -1;  // no more commands; ppoll then waits for SIGCHLD alone
      }
    }
  }
}

}  // namespace

VtScreen::VtScreen(int rows, int columns) : rows_(rows), columns_(columns) {
  vt_ = vterm_new(rows, columns);
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  // Static because libvterm keeps the pointer rather than a copy of the table.
  static VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.bell = &VtScreen::onBell;
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_reset(screen_, 1);
}

VtScreen::~VtScreen() {
  vterm_free(vt_);
}

int VtScreen::onBell(void* user) {
  ++static_cast<VtScreen*>(user)->bells_;
  return 1;
}

void VtScreen::write(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
}

std::string VtScreen::takeReplies() {
  std::string replies;
  char buffer[256];
  std::size_t n;
  while ((n = vterm_output_read(vt_, buffer, sizeof buffer)) > 0)
    replies.append(buffer, n);
  return replies;
}

void VtScreen::resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vt_, rows, columns);
}

std::string VtScreen::row(int row) const {
  // Four bytes for each cell, the longest UTF-8 form of one character: 80 columns give 321 bytes,
  // of which 320 are offered to libvterm.
  std::string text(static_cast<std::size_t>(columns_) * 4 + 1, '\0');
  VTermRect rect{};
  rect.start_row = row;
  rect.end_row = row + 1;
  rect.start_col = 0;
  rect.end_col = columns_;
  text.resize(vterm_screen_get_text(screen_, text.data(), text.size() - 1, rect));
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  return text;
}

// Blank rows above the last text stay, so an index into the result is still the screen row.
std::vector<std::string> VtScreen::lines() const {
  std::vector<std::string> lines;
  for (int r = 0; r < rows_; ++r)
    lines.push_back(row(r));
  while (!lines.empty() && lines.back().empty())
    lines.pop_back();
  return lines;
}

std::string VtScreen::text() const {
  std::string text;
  for (const std::string& line : lines()) {
    if (!text.empty())
      text.push_back('\n');
    text.append(line);
  }
  return text;
}

ScreenPosition VtScreen::cursor() const {
  VTermPos position;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &position);
  return {position.row, position.col};
}

// False also for a position outside the screen.
bool VtScreen::reverse(int row, int column) const {
  VTermScreenCell cell;
  if (!vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell))
    return false;
  return cell.attrs.reverse != 0;
}

// Line speeds held outside the flags are not compared.
bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

PtyProgram::PtyProgram(const std::string& program, const std::string& directory,
                       const Options& options)
    : screen_(options.rows, options.columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  int slave;
  if (::openpty(&master_, &slave, nullptr, nullptr, &size) != 0) {
    throw std::runtime_error("openpty failed");
  }
  ::tcgetattr(master_, &modesAtStart_);
  int report[2], commands[2];
  if (::pipe2(report, O_CLOEXEC) != 0 || ::pipe2(commands, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  session_ = ::fork();
  if (session_ < 0)
    throw std::runtime_error("fork failed");
  // The child drops the test's ends; its own copy of commands[1] would keep it from ever seeing
  // the command pipe close.
  if (session_ == 0) {
    ::close(master_);
    ::close(report[0]);
    ::close(commands[1]);
    leadSession(program, directory, options, slave, report[1], commands[0]);
  }
  ::close(slave);
  ::close(report[1]);
  ::close(commands[0]);
  statusPipe_ = report[0];
  commandPipe_ = commands[1];
  // Waits for the leader's first report. A leader that fails earlier exits, and the read then ends
  // with end-of-file instead of hanging.
  if (!readAll(statusPipe_, &pid_, sizeof pid_))
    throw std::runtime_error("no program started");
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyProgram::~PtyProgram() {
  if (!reaped_ && pid_ > 0)
    kill();
  ::close(commandPipe_);
  // The program's end has been dealt with by now; the leader exits by itself after reporting it,
  // so this wait is short.
  if (session_ > 0) {
    while (::waitpid(session_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  ::close(statusPipe_);
  ::close(master_);
}

// Stops reported earlier may still be queued, so statuses are taken until the end appears or the
// pipe closes.
void PtyProgram::kill() {
  ::kill(pid_, SIGKILL);
  int status;
  while (!reaped_ && readAll(statusPipe_, &status, sizeof status))
    take(status);
  reaped_ = true;
}

// A stop leaves the program unreaped. At the end, exit code 3 gives 3, while death by SIGTERM (15)
// gives 128 + 15 = 143.
void PtyProgram::take(int status) {
  if (WIFSTOPPED(status)) {
    stopSignal_ = WSTOPSIG(status);
    return;
  }
  reaped_ = true;
  waitStatus_ = status;
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool PtyProgram::nextStatus(Clock::time_point deadline, int& status) {
  for (;;) {
    // Output is watched too, since a program blocked on a full terminal would neither stop nor
    // end. Once output has closed, -1 makes poll skip that entry, which would otherwise be ready
    // every time.
    pollfd fds[2] = {{statusPipe_, POLLIN, 0}, {outputOpen_ ? master_ : -1, POLLIN, 0}};
    if (::poll(fds, 2, millisecondsLeft(deadline)) <= 0)
      return false;
    if (fds[1].revents != 0)
      pump(0);
    if (fds[0].revents != 0)
      return readAll(statusPipe_, &status, sizeof status);
  }
}

bool PtyProgram::pump(int timeoutMs) {
  if (!outputOpen_)
    return false;
  pollfd ready{master_, POLLIN, 0};
  if (::poll(&ready, 1, timeoutMs) <= 0)
    return false;
  char buffer[1 << 16];
  const ssize_t n = ::read(master_, buffer, sizeof buffer);
  if (n > 0) {
    const std::string_view bytes(buffer, static_cast<std::size_t>(n));
    transcript_.append(bytes);
    screen_.write(bytes);
    // A program that queries the terminal may wait for the answer, so replies go back at once.
    writeAll(master_, screen_.takeReplies());
    return true;
  }
  if (n < 0 && (errno == EAGAIN || errno == EINTR))
    return false;
  outputOpen_ = false;  // EIO: no one holds the terminal any more
  return false;
}

void PtyProgram::send(std::string_view bytes) {
  writeAll(master_, bytes);
}

// Looks at the screen before waiting, so text already shown succeeds at once. Rows are joined with
// newlines, so a phrase wrapped over two rows is not found without one.
bool PtyProgram::waitFor(std::string_view text, int timeoutMs) {
  const auto deadline = after(timeoutMs);
  for (;;) {
    if (screen_.text().find(text) != std::string::npos)
      return true;
    const int left = millisecondsLeft(deadline);
    if (left == 0 || !outputOpen_)
      return false;
    pump(left);
  }
}

bool PtyProgram::waitUntil(const std::function<bool()>& condition, int timeoutMs) {
  const auto deadline = after(timeoutMs);
  while (!condition()) {
    if (millisecondsLeft(deadline) == 0)
      return false;
    // Short waits let a condition that does not depend on output be tested again about every 10
    // ms.
    pump(10);
  }
  return true;
}

// Each pump that renders something starts a new quiet period: with output at 0, 100 and 200 ms and
// quietMs 150, it returns at about 350 ms.
void PtyProgram::settle(int quietMs, int timeoutMs) {
  const auto deadline = after(timeoutMs);
  while (millisecondsLeft(deadline) > 0 && pump(quietMs)) {
  }
}

// SIGCONT goes through the leader, which can hand over the terminal first. Other signals reach the
// program alone, not its group.
void PtyProgram::signal(int number) {
  if (number == SIGCONT) {
    continueJob();
  } else {
    ::kill(pid_, number);
  }
}

void PtyProgram::continueJob() {
  writeAll(commandPipe_, "c");
}

// The emulator changes first, so that what the program redraws after SIGWINCH lands on a grid of
// the new size.
void PtyProgram::resize(int rows, int columns) {
  screen_.resize(rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

// Also false when the program ends instead; that end is recorded, and finish() then returns it at
// once.
bool PtyProgram::waitStopped(int timeoutMs) {
  const auto deadline = after(timeoutMs);
  int status;
  while (!reaped_ && nextStatus(deadline, status)) {
    take(status);
    if (WIFSTOPPED(status))
      return true;
  }
  return false;
}

int PtyProgram::finish(int timeoutMs) {
  if (reaped_)
    return status_;
  const auto deadline = after(timeoutMs);
  // Output is drained first; it closes when nobody holds the terminal. If a descendant keeps it
  // open until the deadline, nextStatus() still polls with timeout 0 and picks up a status already
  // reported.
  while (outputOpen_ && millisecondsLeft(deadline) > 0)
    pump(millisecondsLeft(deadline));
  int status;
  while (!reaped_ && nextStatus(deadline, status))
    take(status);
  if (!reaped_) {
    kill();
    // Replaces the 137 that kill() recorded, so later calls return -1 too, while waitStatus()
    // still shows the SIGKILL.
    return status_ = -1;
  }
  return status_;
}

termios PtyProgram::modes() const {
  termios modes{};
  ::tcgetattr(master_, &modes);
  return modes;
}

}  // namespace zdx::testing
