// The reading of one typed line: input events in, the line on the console.
// Owns all that the line shows: the prompt, the editing (LineEditor), the
// feeding of the keys (KeyQueue, shared from line to line), the live drawing
// (LineRenderer), the drawing again after a stop or a resize, the echo, and
// the console's column once the line has ended.
//
// Live, the line is drawn as it is edited; otherwise nothing but the bell is
// written while editing, and the line is echoed whole, as plain text, when it
// ends. Either way the cursor then stands after the whole line, wherever it
// was in it, so that what follows is written after the text and never over it.
#pragma once

#include <optional>
#include <string_view>

#include "system/console.h"
#include "terminal/key_decoder.h"
#include "terminal/key_source.h"
#include "terminal/line_editor.h"
#include "terminal/line_renderer.h"

namespace zdx {

class LineSession {
 public:
  // Long enough for the rest of a key's sequence over a slow link.
  static constexpr int kEscapeWaitMs = 100;

  struct Setup {
    std::string_view prompt;
    bool live = false;       // the screen takes cursor movement
    int width = 0;           // the screen's columns, when live
    bool stoppable = false;  // the stop key and SIGTSTP stop the program
  };

  enum class Outcome {
    kEditing,  // wait for the next event
    kEnter,    // line() is the line: Enter, or the input's end on an empty line
    kStop,     // stop the program as stopBy says, then resume()
  };

  struct Step {
    Outcome outcome = Outcome::kEditing;
    KeySource::StopBy stopBy = KeySource::StopBy::kSignal;  // kStop
  };

  // Prints the prompt. console and keys must outlive the session. Inline, as
  // the plain end of a line: a piped line costs little more than its keys.
  LineSession(Console& console, KeyQueue& keys, const Setup& setup)
      : console_(console), keys_(keys), setup_(setup) {
    console_.print(setup.prompt);
    if (setup.live)
      startRenderer(static_cast<std::size_t>(console_.column()), setup.width);
  }

  // Each call writes what the line needs to the console, and each may end the
  // line, with its text shown: by Enter (Outcome::kEnter); by Ctrl-C or SIGINT
  // (throws BreakRequested); by the end of the input inside a typed line
  // (throws Failure(kUnexpectedEnd)); by an input that cannot be read (throws
  // Failure(kRead)).

  // Takes the keys already queued.
  Step start() { return run(); }
  Step handle(const InputEvent& event);
  // Back from the stop that Outcome::kStop asked for, on a screen of width.
  Step resume(int width);
  // About to wait: the screen, now of width columns, shows the line as it
  // stands, after a whole burst of keys rather than after each.
  void show(int width);

  // How long the next wait for bytes may last (negative: without limit).
  int waitMs() const { return keys_.waitingForRest() ? kEscapeWaitMs : -1; }
  std::string_view line() const { return editor_.line(); }

 private:
  Step run();
  // The line has ended: the cursor goes to its end, the column with it.
  void finish() {
    if (renderer_) {
      finishLive();
    } else {
      console_.writeTyped(editor_.line(), editor_.line().size());
    }
  }
  void finishLive();
  Step suspend(KeySource::StopBy by);
  void redraw(bool onFreshRow, int width);
  // For a screen of width, its cursor count characters into its row.
  void startRenderer(std::size_t count, int width);

  Console& console_;
  KeyQueue& keys_;
  Setup setup_;
  LineEditor editor_;
  std::optional<LineRenderer> renderer_;  // when live
};

}  // namespace zdx
