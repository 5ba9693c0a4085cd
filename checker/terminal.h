// The terminal layer: raw mode on a terminal input, the signals that must
// give the terminal back, waiting for bytes with a timeout, the width.
// POSIX only.
#pragma once

#include <signal.h>

#include <cstddef>
#include <iterator>
#include <string>

#include "coverage/signal_actions.h"

namespace zdx {

bool isTerminal(int fd);

// The columns of the terminal on fd; 80 when it does not tell.
int terminalWidth(int fd);

// TERM names a terminal that takes cursor movement (set, and not "dumb").
bool terminalMovesCursor();

// Waits without limit until fd has bytes to read, or has ended or failed, so
// that a non-blocking fd whose read found nothing is waited on and never taken
// for ended. False when fd cannot be waited on.
bool waitUntilReadable(int fd);

// The signals a RawTerminal takes over, with the actions they had, so that
// each is given back as it was. A signal ignored at the start (nohup, a
// background job) is left ignored.
class SignalTakeover {
 public:
  using Handler = TakenSignals::Handler;

  // Installs recording for the signals the line input handles (SIGINT,
  // SIGTSTP, SIGCONT, SIGWINCH) and ending for the others (SIGTERM, SIGHUP,
  // SIGQUIT, SIGPIPE).
  void install(SignalActions& actions, Handler recording, Handler ending);
  // Puts back what install() replaced.
  void remove(SignalActions& actions);
  // True when install() put a handler on signal.
  bool handles(int signal) const;

  static constexpr int kSignals[] = {SIGINT,  SIGTSTP, SIGCONT, SIGWINCH,
                                     SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE};
  static constexpr std::size_t kCount = std::size(kSignals);

 private:
  TakenSignals taken_;
};

// What reading keys needs of a terminal in raw mode: RawTerminal, or a fake
// in tests.
class RawInput {
 public:
  enum class Wait { kInput, kTimeout, kEnd, kSignal };
  struct Signals {
    bool interrupt = false;
    bool stop = false;
    bool continued = false;
    bool resized = false;
  };
  enum class Stop {
    kProcess,  // after a SIGTSTP was received: its sender saw to the rest of the job
    kJob,      // the stop key: the whole process group, as the terminal's own key
  };

  virtual ~RawInput() = default;

  // Waits up to timeoutMs (negative: without limit) for bytes or a signal; on
  // kInput appends what one read gave to bytes.
  virtual Wait wait(int timeoutMs, std::string& bytes) = 0;
  // The signals recorded since the last call.
  virtual Signals takeSignals() = 0;
  // Stops as SIGTSTP would, the terminal in its own modes while stopped.
  virtual void stop(Stop what) = 0;
  // False when the program cannot be stopped: the stop key then does nothing.
  virtual bool stoppable() const = 0;
  // Drops the keys typed and not yet read.
  virtual void discardTypedAhead() = 0;
};

// Raw mode on the terminal fd for the object's lifetime: no echo, no line
// buffering, no signals from keys, no translation of CR, LF or output. Modes
// are changed with TCSADRAIN, never discarding keys typed ahead. Ctrl-C,
// Ctrl-\ and Ctrl-Z arrive as bytes; the line input takes Ctrl-C for its
// break and Ctrl-Z for the stop key (stop(Stop::kJob)).
//
// Signals while it lives (none is taken over that was ignored at the start):
//   SIGINT   recorded: Signals::interrupt (Ctrl-C itself arrives as 0x03);
//   SIGTSTP  recorded: Signals::stop; the owner calls stop(Stop::kProcess) at
//            its next wait;
//   SIGCONT  recorded: Signals::continued; takeSignals() applies raw mode again;
//   SIGWINCH recorded: Signals::resized;
//   SIGTERM, SIGHUP, SIGQUIT, SIGPIPE: the terminal is restored in the handler
//            and the program ends by the same signal.
// The handlers share one static state, so only one RawTerminal may exist at a
// time; an atexit backstop restores the terminal when exit() skips the
// destructor.
class RawTerminal final : public RawInput {
 public:
  explicit RawTerminal(int fd);
  // As above, with the signal actions read and set through actions, which
  // must outlive the object.
  RawTerminal(int fd, SignalActions& actions);
  ~RawTerminal() override;
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

  // False when the terminal refused raw mode; nothing else is then changed.
  bool active() const { return active_; }

  // A non-blocking terminal is waited on as a blocking one is.
  Wait wait(int timeoutMs, std::string& bytes) override;
  Signals takeSignals() override;
  // Raw mode again on return.
  void stop(Stop what) override;
  // False when SIGTSTP was ignored at the start, as it would then do nothing
  // in the terminal's own mode either.
  bool stoppable() const override;
  void discardTypedAhead() override;

 private:
  int fd_;
  SignalActions& actions_;
  bool active_ = false;
  SignalTakeover takeover_;
};

}  // namespace zdx
