// Keys from a terminal in raw mode (RawInput): its events, with the screen's
// width asked when a resize or a continue is taken, and the closing pause.
#pragma once

#include <functional>
#include <memory>

#include "checker/key_source.h"
#include "checker/terminal.h"

namespace zdx {

class TerminalKeySource final : public KeySource {
 public:
  // screenWidth gives the columns of the screen the line is shown on.
  TerminalKeySource(std::unique_ptr<RawInput> terminal, std::function<int()> screenWidth);

  InputEvent next(int waitMs) override;
  bool stoppable() const override { return terminal_->stoppable(); }
  void stop(StopBy by) override { terminal_->stop(by); }
  bool pause(int ms) override;
  void discardTypedAhead() override { terminal_->discardTypedAhead(); }

 private:
  std::unique_ptr<RawInput> terminal_;
  std::function<int()> screenWidth_;
};

}  // namespace zdx
