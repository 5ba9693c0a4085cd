// The line input of this process's standard input and output.
//
// Standard input a terminal: raw mode, keys decoded as from a keyboard (a lone
// ESC is told from a sequence by a short wait; Ctrl-Z stops the job, as the
// terminal's own stop key would), and the terminal's signals handled
// (RawTerminal). Otherwise its bytes are keys, read a buffer at a
// time, with no timers; no signal is taken over, as no mode needs restoring.
//
// Standard output a terminal that takes cursor movement: the line is shown
// live as it is edited. Otherwise no escape sequence is ever written: the
// typed line is echoed whole, as plain text, when Enter (or Ctrl-C, or the end
// of input) ends it.
//
// The console's column stays the program's own 80-column count; the terminal's
// real width is used only to move the cursor over the typed text.
#include "checker/line_input.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "checker/keys.h"
#include "checker/line_editor.h"
#include "checker/line_render.h"
#include "checker/terminal.h"
#include "coverage/failure.h"

namespace zdx {
namespace {

constexpr int kInputFd = 0;
constexpr int kOutputFd = 1;
// Long enough for the rest of a key's sequence over a slow link.
constexpr int kEscapeWaitMs = 100;
constexpr auto kClosingPause = std::chrono::milliseconds(500);
constexpr std::size_t kStreamChunk = 1 << 16;

std::unique_ptr<RawTerminal> openRawTerminal() {
  if (!isTerminal(kInputFd))
    return nullptr;
  auto terminal = std::make_unique<RawTerminal>(kInputFd);
  if (!terminal->active())
    return nullptr;
  return terminal;
}

class StandardLineInput final : public LineInput {
 public:
  explicit StandardLineInput(Console& console)
      : console_(console),
        terminal_(openRawTerminal()),
        interactive_(isTerminal(kInputFd) && isTerminal(kOutputFd)),
        live_(isTerminal(kOutputFd) && terminalMovesCursor()),
        decoder_(terminal_ ? KeyDecoder::Source::kKeyboard : KeyDecoder::Source::kStream) {}

  std::string readPromptedLine(std::string_view prompt) override;
  bool interactive() const override { return interactive_; }
  void closingPause() override;

 private:
  // One line being read.
  struct Session {
    std::string_view prompt;
    int promptEnd = 0;  // the console's column after the prompt
    LineEditor editor;
    std::optional<LineRenderer> renderer;
  };

  std::optional<Key> nextKey();
  void push(const std::vector<Key>& keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }
  void startRenderer(Session& session, int consoleColumn);
  void show(Session& session);
  void finishAt(Session& session, std::size_t cursor);
  void waitForInput(Session& session);
  void readStream();
  void handleSignals(Session& session);
  void suspend(Session& session, RawTerminal::Stop what);
  void redraw(Session& session, bool onFreshRow);

  Console& console_;
  std::unique_ptr<RawTerminal> terminal_;
  const bool interactive_;
  const bool live_;
  KeyDecoder decoder_;
  std::string bytes_;  // read and not yet decoded, from nextByte_ on
  std::size_t nextByte_ = 0;
  // Decoded, and from nextKey_ on not yet applied; kept for the next line.
  std::vector<Key> keys_;
  std::size_t nextKey_ = 0;
  std::vector<Key> decoded_;  // the decoder's output, its room kept from byte to byte
  bool ended_ = false;
};

std::string StandardLineInput::readPromptedLine(std::string_view prompt) {
  console_.print(prompt);
  Session session;
  session.prompt = prompt;
  session.promptEnd = console_.column();
  if (live_)
    startRenderer(session, session.promptEnd);
  for (;;) {
    if (const std::optional<Key> key = nextKey()) {
      const LineEditor::Result result = session.editor.apply(*key);
      if (result.bell)
        console_.bell();
      if (result.outcome == LineEditor::Outcome::kEnter) {
        finishAt(session, session.editor.cursor());
        return std::string(session.editor.line());
      }
      if (result.outcome == LineEditor::Outcome::kBreak) {
        finishAt(session, session.editor.line().size());
        throw BreakRequested{};
      }
      // The stop key edits nothing. Checked last, where Enter and Ctrl-C,
      // which leave the loop, do not pass.
      if (key->code == KeyCode::kStop)
        suspend(session, RawTerminal::Stop::kJob);
      continue;
    }
    if (ended_) {
      finishAt(session, session.editor.line().size());
      throw Failure(FailureKind::kUnexpectedEnd, "standard input ended within a line");
    }
    // About to wait: the screen shows the line as it stands, after a whole
    // burst of keys rather than after each.
    show(session);
    console_.flush();
    // Answering into an output that is gone would last as long as the input.
    if (console_.outputLost())
      throw Failure(FailureKind::kWrite, "standard output cannot be written");
    waitForInput(session);
  }
}

std::optional<Key> StandardLineInput::nextKey() {
  if (nextKey_ < keys_.size())
    return keys_[nextKey_++];
  keys_.clear();
  nextKey_ = 0;
  while (nextByte_ < bytes_.size()) {
    const auto byte = static_cast<unsigned char>(bytes_[nextByte_++]);
    // Nearly every byte is a key of its own, which needs no queue.
    if (decoder_.isSingleKey(byte))
      return decoder_.singleKey(byte);
    decoded_.clear();
    decoder_.feed(byte, decoded_);
    if (!decoded_.empty()) {
      push(decoded_);
      return keys_[nextKey_++];
    }
  }
  bytes_.clear();
  nextByte_ = 0;
  return std::nullopt;
}

void StandardLineInput::startRenderer(Session& session, int consoleColumn) {
  const int width = terminalWidth(kOutputFd);
  // The console's column counts the characters since the line's start.
  session.renderer.emplace(width, terminalColumn(static_cast<std::size_t>(consoleColumn), width));
}

void StandardLineInput::show(Session& session) {
  if (!session.renderer)
    return;
  const int width = terminalWidth(kOutputFd);
  if (width != session.renderer->width())
    console_.writeControl(session.renderer->resize(width));
  console_.writeControl(session.renderer->update(session.editor.line(), session.editor.cursor()));
}

void StandardLineInput::finishAt(Session& session, std::size_t cursor) {
  if (session.renderer) {
    console_.writeControl(session.renderer->update(session.editor.line(), cursor));
    console_.setColumn(Console::columnAfter(session.promptEnd, cursor));
  } else {
    console_.writeText(session.editor.line());
  }
}

void StandardLineInput::waitForInput(Session& session) {
  if (!terminal_) {
    readStream();
    return;
  }
  std::vector<Key> keys;
  switch (terminal_->wait(decoder_.pending() ? kEscapeWaitMs : -1, bytes_)) {
    case RawTerminal::Wait::kInput:
      break;
    case RawTerminal::Wait::kTimeout:
      decoder_.timeout(keys);
      break;
    case RawTerminal::Wait::kEnd:
      decoder_.finish(keys);
      ended_ = true;
      break;
    case RawTerminal::Wait::kSignal:
      handleSignals(session);
      break;
  }
  push(keys);
}

void StandardLineInput::readStream() {
  std::string chunk(kStreamChunk, '\0');
  for (;;) {
    const ssize_t n = ::read(kInputFd, chunk.data(), chunk.size());
    if (n > 0) {
      bytes_.append(chunk, 0, static_cast<std::size_t>(n));
      return;
    }
    if (n < 0 && errno == EINTR)
      continue;
    // A non-blocking input with nothing yet: waited on, never its end.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitUntilReadable(kInputFd))
      continue;
    break;  // the end, or an input that cannot be read: both end the input
  }
  std::vector<Key> keys;
  decoder_.finish(keys);
  push(keys);
  ended_ = true;
}

void StandardLineInput::handleSignals(Session& session) {
  const RawTerminal::Signals signals = terminal_->takeSignals();
  if (signals.stop) {
    suspend(session, RawTerminal::Stop::kProcess);
  } else if (signals.continued) {
    redraw(session, false);
  }
  if (signals.interrupt) {
    finishAt(session, session.editor.line().size());
    throw BreakRequested{};
  }
}

// Stopped by the stop key or by SIGTSTP: the screen is left below the whole
// text for the shell's lines, and on return the line is drawn again.
void StandardLineInput::suspend(Session& session, RawTerminal::Stop what) {
  if (!terminal_ || !terminal_->stoppable())
    return;
  if (session.renderer) {
    console_.writeControl(
        session.renderer->update(session.editor.line(), session.editor.line().size()));
    console_.writeControl(kLineEnd);
  }
  console_.flush();
  terminal_->stop(what);
  redraw(session, true);
}

// After a stop the screen is the shell's: the prompt and the line are drawn
// again on a row of their own.
void StandardLineInput::redraw(Session& session, bool onFreshRow) {
  if (!session.renderer)
    return;
  if (!onFreshRow)
    console_.writeControl(kLineEnd);
  console_.writeControl("\r\x1b[J");
  console_.writeControl(session.prompt);
  startRenderer(session, static_cast<int>(session.prompt.size()));
}

void StandardLineInput::closingPause() {
  console_.flush();
  if (!terminal_)
    return;
  bytes_.clear();
  nextByte_ = 0;
  keys_.clear();
  nextKey_ = 0;
  std::string dropped;
  const auto deadline = std::chrono::steady_clock::now() + kClosingPause;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      break;
    const RawTerminal::Wait wait = terminal_->wait(static_cast<int>(left.count()) + 1, dropped);
    if (wait == RawTerminal::Wait::kEnd)
      return;
    if (wait == RawTerminal::Wait::kSignal && terminal_->takeSignals().stop)
      terminal_->stop(RawTerminal::Stop::kProcess);
    dropped.clear();
  }
  terminal_->discardTypedAhead();
  for (;;) {
    const RawTerminal::Wait wait = terminal_->wait(-1, dropped);
    if (wait == RawTerminal::Wait::kInput || wait == RawTerminal::Wait::kEnd)
      return;
    if (wait == RawTerminal::Wait::kSignal) {
      const RawTerminal::Signals signals = terminal_->takeSignals();
      if (signals.stop)
        terminal_->stop(RawTerminal::Stop::kProcess);
      if (signals.interrupt)
        return;
    }
  }
}

}  // namespace

std::unique_ptr<LineInput> openStandardLineInput(Console& console) {
  return std::make_unique<StandardLineInput>(console);
}

}  // namespace zdx
