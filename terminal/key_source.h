// Where the line input's keys come from: a terminal or a stream, seen as one
// sequence of events from the raw input up (bytes, a wait that ran out, the
// end, a read that failed, a signal, a resize), so that what is done with
// them can be tested without either.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace zdx {

struct InputEvent {
  enum class Kind : std::uint8_t {
    kBytes,       // bytes arrived
    kQuiet,       // no byte within the wait asked for
    kInputEnded,  // the input ended
    kReadError,   // the input cannot be read: error holds the errno
    kInterrupt,   // SIGINT
    kStop,        // SIGTSTP: the program is to stop
    kContinue,    // continued after a stop that was not the program's own
    kResize,      // the screen has a new width
  };
  Kind kind = Kind::kInputEnded;
  std::string_view bytes;  // kBytes: valid until the source is called again
  int width = 0;           // kContinue, kResize: the screen's columns now
  int error = 0;           // kReadError

  static InputEvent of(Kind kind, std::string_view bytes = {}, int width = 0) {
    return {kind, bytes, width, 0};
  }
  static InputEvent readError(int error) { return {Kind::kReadError, {}, 0, error}; }
};

class KeySource {
 public:
  enum class StopBy {
    kSignal,  // after a SIGTSTP: its sender saw to the rest of the job
    kKey,     // the stop key: the whole job, as the terminal's own key
  };

  virtual ~KeySource() = default;

  // The next event, waiting for bytes up to waitMs (negative: without limit).
  virtual InputEvent next(int waitMs) = 0;

  // False when the program cannot be stopped (not a terminal, or SIGTSTP
  // ignored at the start): the stop key then does nothing. Fixed for the
  // source's life.
  virtual bool stoppable() const = 0;
  // Stops the program, the input in its own mode meanwhile, until continued.
  virtual void stop(StopBy by) = 0;

  // Lets ms pass, dropping what is typed meanwhile and stopping on SIGTSTP.
  // False when the input ended, or is no terminal to pause for.
  virtual bool pause(int ms) = 0;
  // Drops the keys typed and not yet read.
  virtual void discardTypedAhead() = 0;
};

// Keys from a file descriptor that is no terminal (a pipe, a file): bytes a
// buffer at a time, no timers, no signals taken over.
class StreamKeySource final : public KeySource {
 public:
  explicit StreamKeySource(int fd);

  // Bytes, the end or a read error; never kQuiet, whatever the wait.
  InputEvent next(int waitMs) override;
  bool stoppable() const override { return false; }
  void stop(StopBy) override {}
  bool pause(int) override { return false; }
  void discardTypedAhead() override {}

 private:
  static constexpr std::size_t kChunk = 1 << 16;

  int fd_;
  std::unique_ptr<char[]> buffer_;
};

}  // namespace zdx
