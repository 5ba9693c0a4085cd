// The terminal layer: raw mode on a terminal input, the signals that must
// give the terminal back, waiting for bytes with a timeout, the width.
// POSIX only.
#pragma once

#include <signal.h>

#include <cstddef>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "system/signal_actions.h"
#include "terminal/key_source.h"

namespace zdx {

bool isTerminal(int fd);

// The columns of the terminal on fd; 80 when it does not tell.
int terminalWidth(int fd);

// TERM names a terminal that takes cursor movement (set, and not "dumb").
bool terminalMovesCursor();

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

// The signals a RawTerminal recorded since it last looked.
struct RecordedSignals {
  bool interrupt = false;
  bool stop = false;
  bool continued = false;
  bool resized = false;
};

// Their events, in the order they are handled: a stop (which draws again on
// return) or else a continue, then a resize, and last the interrupt, which
// ends the line.
std::vector<InputEvent::Kind> signalEvents(const RecordedSignals& signals);

// Raw mode on the terminal fd for the object's lifetime: no echo, no line
// buffering, no signals from keys, no translation of CR, LF or output. Modes
// are changed with TCSADRAIN, never discarding keys typed ahead. Ctrl-C,
// Ctrl-\ and Ctrl-Z arrive as bytes; the line input takes Ctrl-C for its
// break and Ctrl-Z for the stop key (stop(StopBy::kKey)).
//
// Signals while it lives (none is taken over that was ignored at the start):
//   SIGINT   recorded: kInterrupt (Ctrl-C itself arrives as 0x03);
//   SIGTSTP  recorded: kStop; the owner calls stop(StopBy::kSignal);
//   SIGCONT  recorded: kContinue, raw mode applied again when it is taken;
//   SIGWINCH recorded: kResize;
//   SIGTERM, SIGHUP, SIGQUIT, SIGPIPE: the terminal is restored in the handler
//            and the program ends by the same signal.
// The handlers share one static state, so only one RawTerminal may exist at a
// time; an atexit backstop restores the terminal when exit() skips the
// destructor.
//
// As a key source: the bytes of each read, kQuiet when the wait ran out,
// kInputEnded when the terminal hung up, and the event of each signal recorded;
// signals recorded together come one a call, in signalEvents() order,
// before any further wait. A resize or a continue carries the width that
// screenWidth gives when the event is taken.
class RawTerminal final : public KeySource {
 public:
  RawTerminal(int fd, std::function<int()> screenWidth);
  // As above, with the signal actions read and set through actions, which
  // must outlive the object.
  RawTerminal(int fd, std::function<int()> screenWidth, SignalActions& actions);
  ~RawTerminal() override;
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

  // False when the terminal refused raw mode; nothing else is then changed.
  bool active() const { return active_; }

  // A non-blocking terminal is waited on as a blocking one is; a wake-up
  // that recorded no signal waits on.
  InputEvent next(int waitMs) override;
  // Raw mode again on return.
  void stop(StopBy by) override;
  // False when SIGTSTP was ignored at the start, as it would then do nothing
  // in the terminal's own mode either.
  bool stoppable() const override;
  bool pause(int ms) override;
  void discardTypedAhead() override;

 private:
  int fd_;
  std::function<int()> screenWidth_;
  SignalActions& actions_;
  // The signals recorded since the last look; raw mode again after a SIGCONT.
  RecordedSignals takeSignals();

  bool active_ = false;
  SignalTakeover takeover_;
  std::string bytes_;                        // of the last read
  std::vector<InputEvent::Kind> signalled_;  // from the back
};

}  // namespace zdx
