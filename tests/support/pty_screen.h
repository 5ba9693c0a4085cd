// Running a program on a pseudo-terminal whose output a terminal emulator
// (libvterm) renders, for tests of what the screen shows. Needs no terminal
// of the test's own.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace zdx::testing {

struct ScreenPosition {
  int row = 0;
  int column = 0;
  friend bool operator==(const ScreenPosition&, const ScreenPosition&) = default;
};

// An emulated screen, as xterm would show it, of rows x columns cells.
class VtScreen {
 public:
  VtScreen(int rows, int columns);
  ~VtScreen();
  VtScreen(const VtScreen&) = delete;
  VtScreen& operator=(const VtScreen&) = delete;

  // Bytes a program wrote.
  void write(std::string_view bytes);
  // The emulator's answers to queries, to be written back to the program.
  std::string takeReplies();
  void resize(int rows, int columns);

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  // One row's text, trailing blanks trimmed.
  std::string row(int row) const;
  // Every row, down to the last one that is not blank.
  std::vector<std::string> lines() const;
  // lines() joined with '\n'.
  std::string text() const;
  ScreenPosition cursor() const;
  bool reverse(int row, int column) const;
  int bells() const { return bells_; }

 private:
  static int onBell(void* user);

  VTerm* vt_;
  VTermScreen* screen_;
  int rows_;
  int columns_;
  int bells_ = 0;
};

// Two sets of modes agree in every flag and in the control characters.
bool sameModes(const termios& a, const termios& b);

// A program on a pseudo-terminal of 25 x 80 (or the given size) as the
// foreground job of a session of its own, with TERM set, started in
// directory. The session's leader is the program's parent and does what a
// job-control shell does: it waits for the program with WUNTRACED and
// reports each stop and the end; when the program stops it takes the terminal
// back (tcsetpgrp), and it gives the terminal to the program again before it
// continues it, as fg does.
class PtyProgram {
 public:
  struct Options {
    std::vector<std::string> args;
    std::string term = "xterm";
    int rows = 25;
    int columns = 80;
    bool nonBlockingInput = false;  // O_NONBLOCK set on the terminal before the start
  };

  PtyProgram(const std::string& program, const std::string& directory, const Options& options);
  PtyProgram(const std::string& program, const std::string& directory)
      : PtyProgram(program, directory, Options{}) {}
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // Key bytes, as one write.
  void send(std::string_view bytes);
  // Renders output until the screen contains text, or timeoutMs passes.
  bool waitFor(std::string_view text, int timeoutMs = 5000);
  // Renders output until condition() holds, or timeoutMs passes.
  bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
  // Renders output until none comes for quietMs (at most timeoutMs in all).
  void settle(int quietMs = 150, int timeoutMs = 5000);
  // Sends a signal to the program; SIGCONT as continueJob().
  void signal(int number);
  // The terminal changes size, as a window would.
  void resize(int rows, int columns);
  // False once no one holds the terminal's other end any more.
  bool outputOpen() const { return outputOpen_; }
  // True once the leader has seen the program stop (waitpid with
  // WUNTRACED) and has taken the terminal back; renders output meanwhile.
  bool waitStopped(int timeoutMs = 5000);
  // The signal that stopped the program last.
  int stopSignal() const { return stopSignal_; }
  // As fg: the terminal goes back to the program's process group, which is
  // then sent SIGCONT.
  void continueJob();
  // Renders the rest of the output and returns the exit status, or 128 plus
  // the signal that ended the program; -1 if it does not end in time (it is
  // then killed).
  int finish(int timeoutMs = 5000);
  // The wait status of the program's end, once finish() has seen it.
  int waitStatus() const { return waitStatus_; }

  // The pseudo-terminal's modes: as the program found them, and now.
  const termios& modesAtStart() const { return modesAtStart_; }
  termios modes() const;

  const VtScreen& screen() const { return screen_; }
  // Every byte the program wrote.
  const std::string& transcript() const { return transcript_; }
  pid_t pid() const { return pid_; }

 private:
  // Renders what arrives within timeoutMs; false when nothing came.
  bool pump(int timeoutMs);
  // The next wait status the leader reports, rendering output meanwhile;
  // false when none comes by the deadline.
  bool nextStatus(std::chrono::steady_clock::time_point deadline, int& status);
  void take(int status);
  // Kills the program and takes the reports up to its end.
  void kill();

  VtScreen screen_;
  int master_ = -1;
  int statusPipe_ = -1;   // the program's pid, then each wait status
  int commandPipe_ = -1;  // to the leader: continue the job
  pid_t session_ = -1;    // the process that holds the session, as a shell would
  pid_t pid_ = -1;
  bool outputOpen_ = true;
  int status_ = -1;
  int waitStatus_ = -1;
  int stopSignal_ = 0;
  bool reaped_ = false;
  termios modesAtStart_{};
  std::string transcript_;
};

}  // namespace zdx::testing
