// Keys from a terminal in raw mode (RawInput): bytes with a timeout, and the
// signals it records as events of their own.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "checker/key_source.h"
#include "checker/terminal.h"

namespace zdx {

class TerminalKeySource final : public KeySource {
 public:
  // screenWidth gives the columns of the screen the line is shown on.
  TerminalKeySource(std::unique_ptr<RawInput> terminal, std::function<int()> screenWidth);

  InputEvent next(int waitMs) override;
  bool stoppable() const override { return terminal_->stoppable(); }
  void stop(StopBy by) override;
  bool pause(int ms) override;
  void discardTypedAhead() override { terminal_->discardTypedAhead(); }

 private:
  // The events of the signals recorded since the last look, in the order
  // they are to be handled.
  void queueSignals();

  std::unique_ptr<RawInput> terminal_;
  std::function<int()> screenWidth_;
  std::string bytes_;
  std::vector<InputEvent> signals_;  // from the back
};

}  // namespace zdx
