#include "checker/terminal_key_source.h"

#include <chrono>
#include <utility>

namespace zdx {

TerminalKeySource::TerminalKeySource(std::unique_ptr<RawInput> terminal,
                                     std::function<int()> screenWidth)
    : terminal_(std::move(terminal)), screenWidth_(std::move(screenWidth)) {}

InputEvent TerminalKeySource::next(int waitMs) {
  InputEvent event = terminal_->wait(waitMs);
  // Asked now: the screen may have changed while a stop before it lasted.
  if (event.kind == InputEvent::Kind::kResize || event.kind == InputEvent::Kind::kContinue)
    event.width = screenWidth_();
  return event;
}

bool TerminalKeySource::pause(int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      return true;
    switch (terminal_->wait(static_cast<int>(left.count()) + 1).kind) {
      case InputEvent::Kind::kEnd:
        return false;
      case InputEvent::Kind::kStop:
        terminal_->stop(StopBy::kSignal);
        break;
      default:
        break;  // typed meanwhile, or a signal the pause has no use for
    }
  }
}

}  // namespace zdx
