// The reading of one typed line, pure: input events in; the bytes to write
// and the outcome out. Owns the editing (LineEditor), the feeding of the keys
// (KeyQueue, shared from line to line), the live drawing (LineRenderer) and
// the drawing again after a stop or a resize.
//
// Live, the line is drawn as it is edited; otherwise nothing but the bell is
// written while editing, and the line is echoed whole, as plain text, when it
// ends.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "checker/key_queue.h"
#include "checker/key_source.h"
#include "checker/line_editor.h"
#include "checker/line_render.h"
#include "coverage/console.h"

namespace zdx {

class LineSession {
 public:
  // Long enough for the rest of a key's sequence over a slow link.
  static constexpr int kEscapeWaitMs = 100;

  struct Setup {
    std::string_view prompt;  // already written
    int promptColumn = 0;     // the console's column after the prompt
    bool live = false;        // the screen takes cursor movement
    int width = 0;            // the screen's columns, when live
    bool stoppable = false;   // the stop key and SIGTSTP stop the program
  };

  enum class Outcome {
    kEditing,  // wait for the next event
    kEnter,    // line() is the line: Enter, or the input's end on an empty line
    kBreak,    // Ctrl-C or SIGINT
    kEnded,    // the input ended inside a typed line
    kFailed,   // the input cannot be read: Step::error holds the errno
    kStop,     // stop the program as stopBy says, then resume()
  };

  struct Step {
    Outcome outcome = Outcome::kEditing;
    KeySource::StopBy stopBy = KeySource::StopBy::kSignal;  // kStop
    // kEnter, kBreak, kEnded: the console's column once out is written, and,
    // when echo is set, line() after it as text. The cursor then stands after
    // the whole line, wherever it was in it, so that what follows is written
    // after the text and never over it.
    int column = 0;
    bool echo = false;
    int error = 0;  // kFailed
  };

  // keys must outlive the session. Inline: a piped line costs little more
  // than its keys.
  LineSession(KeyQueue& keys, const Setup& setup) : keys_(keys), setup_(setup) {
    if (setup.live)
      startRenderer(static_cast<std::size_t>(setup.promptColumn), setup.width);
  }

  // Every method appends what is to be written to out.

  // Takes the keys already queued.
  Step start(std::string& out) { return run(out); }
  Step handle(const InputEvent& event, std::string& out);
  // Back from the stop that Outcome::kStop asked for, on a screen of width.
  Step resume(int width, std::string& out);
  // About to wait: the screen, now of width columns, shows the line as it
  // stands, after a whole burst of keys rather than after each.
  void show(int width, std::string& out);

  // How long the next wait for bytes may last (negative: without limit).
  int waitMs() const { return keys_.waitingForRest() ? kEscapeWaitMs : -1; }
  std::string_view line() const { return editor_.line(); }

 private:
  Step run(std::string& out);
  // The line has ended: the cursor goes to its end.
  Step finish(Outcome outcome, std::string& out) {
    if (renderer_)
      return finishLive(outcome, out);
    // Not copied into out: the echo is written straight from the line.
    return {outcome, KeySource::StopBy::kSignal, endColumn(), true};
  }
  Step finishLive(Outcome outcome, std::string& out);
  // The console's column after the whole line.
  int endColumn() const { return Console::columnAfter(setup_.promptColumn, editor_.line().size()); }
  Step suspend(KeySource::StopBy by, std::string& out);
  void redraw(bool onFreshRow, int width, std::string& out);
  // For a screen of width, its cursor count characters into its row.
  void startRenderer(std::size_t count, int width);

  KeyQueue& keys_;
  Setup setup_;
  LineEditor editor_;
  std::optional<LineRenderer> renderer_;  // when live
};

}  // namespace zdx
