#include "checker/terminal_key_source.h"

#include <chrono>
#include <utility>

namespace zdx {

TerminalKeySource::TerminalKeySource(std::unique_ptr<RawInput> terminal,
                                     std::function<int()> screenWidth)
    : terminal_(std::move(terminal)), screenWidth_(std::move(screenWidth)) {}

InputEvent TerminalKeySource::next(int waitMs) {
  for (;;) {
    if (!signals_.empty()) {
      InputEvent event = signals_.back();
      signals_.pop_back();
      // Asked now: the screen may have changed while a stop before it lasted.
      if (event.kind == InputEvent::Kind::kResize || event.kind == InputEvent::Kind::kContinue)
        event.width = screenWidth_();
      return event;
    }
    bytes_.clear();
    switch (terminal_->wait(waitMs, bytes_)) {
      case RawInput::Wait::kInput:
        return InputEvent::of(InputEvent::Kind::kBytes, bytes_);
      case RawInput::Wait::kTimeout:
        return InputEvent::of(InputEvent::Kind::kQuiet);
      case RawInput::Wait::kEnd:
        return InputEvent::of(InputEvent::Kind::kEnd);
      case RawInput::Wait::kSignal:
        queueSignals();
        break;
    }
  }
}

void TerminalKeySource::queueSignals() {
  const RawInput::Signals signals = terminal_->takeSignals();
  // Handled in this order: a stop (which redraws on return) or else a
  // continue, a resize, and last the interrupt, which ends the line.
  if (signals.interrupt)
    signals_.push_back(InputEvent::of(InputEvent::Kind::kInterrupt));
  if (signals.resized)
    signals_.push_back(InputEvent::of(InputEvent::Kind::kResize));
  if (signals.stop) {
    signals_.push_back(InputEvent::of(InputEvent::Kind::kStop));
  } else if (signals.continued) {
    signals_.push_back(InputEvent::of(InputEvent::Kind::kContinue));
  }
}

void TerminalKeySource::stop(StopBy by) {
  terminal_->stop(by == StopBy::kKey ? RawInput::Stop::kJob : RawInput::Stop::kProcess);
}

bool TerminalKeySource::pause(int ms) {
  signals_.clear();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  std::string dropped;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      return true;
    const RawInput::Wait wait = terminal_->wait(static_cast<int>(left.count()) + 1, dropped);
    if (wait == RawInput::Wait::kEnd)
      return false;
    if (wait == RawInput::Wait::kSignal && terminal_->takeSignals().stop)
      terminal_->stop(RawInput::Stop::kProcess);
    dropped.clear();
  }
}

}  // namespace zdx
