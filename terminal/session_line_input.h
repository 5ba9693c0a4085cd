// The line input over a key source: each line read by a LineSession fed
// with the source's events, stopped and resumed when it asks, the console
// flushed before every wait.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "system/console.h"
#include "terminal/key_decoder.h"
#include "terminal/key_source.h"
#include "terminal/line_input.h"

namespace zdx {

class SessionLineInput final : public LineInput {
 public:
  static constexpr int kClosingPauseMs = 500;

  struct Screen {
    bool interactive = false;    // input and output are both a terminal
    bool live = false;           // the output takes cursor movement
    std::function<int()> width;  // its columns, asked when live
  };

  SessionLineInput(Console& console, std::unique_ptr<KeySource> source, KeyDecoder decoder,
                   Screen screen);

  std::string readPromptedLine(std::string_view prompt) override;
  bool interactive() const override { return screen_.interactive; }
  void closingPause() override;

 private:
  int width() const { return screen_.live ? screen_.width() : 0; }

  Console& console_;
  std::unique_ptr<KeySource> source_;
  KeyQueue keys_;
  Screen screen_;
  const bool stoppable_;  // asked once: it holds for the source's life
};

}  // namespace zdx
