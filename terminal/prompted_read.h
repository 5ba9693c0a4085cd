// The prompted read: one typed line read after a prompt, from a key source's
// events to the line on the console. A PromptedLine is one line being read:
// the prompt, the editing (LineEditor), the keys (KeyQueue, shared from line
// to line), the live drawing (LineRenderer), the drawing again after a stop
// or a resize, the echo, and the console's column once the line has ended.
// A LineReader is the loop that reads each line: the source's events fed to
// a PromptedLine, the program stopped and resumed when it asks, the console
// flushed before every wait, and the closing pause.
//
// Live, the line is drawn as it is edited; otherwise nothing but the bell is
// written while editing, and the line is echoed whole, as plain text, when it
// ends. Either way the cursor then stands after the whole line, wherever it
// was in it, so that what follows is written after the text and never over it.
//
// openStandardLineInput gives the reader of this process's standard input and
// output.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "system/console.h"
#include "terminal/key_decoder.h"
#include "terminal/key_source.h"
#include "terminal/line_editor.h"
#include "terminal/line_renderer.h"

namespace zdx {

// Thrown when Ctrl-C (or SIGINT) ends the input; the cursor already stands at
// the end of the typed text. What is printed for it is the program's.
struct BreakRequested {};

// What a failed read says, in the program's own words: each text is the whole
// detail of the Failure thrown. The texts must outlive the reader.
struct ReadFailureTexts {
  std::string_view inputEnded;         // kUnexpectedEnd: the input ended inside a typed line
  std::string_view cannotRead;         // kRead: the input cannot be read
  std::string_view reasonPlaceholder;  // in cannotRead, stands for the system's reason
  std::string_view outputLost;         // kWrite: the output is gone
};

inline constexpr ReadFailureTexts kNoFailureTexts{};

// Reading one typed line after a prompt: what a dialogue asks of its input.
class LineInput {
 public:
  virtual ~LineInput() = default;

  // Prints the prompt at the cursor, lets the user type and edit one line and
  // returns it, without the Enter, when Enter is pressed, wherever the cursor
  // was: the cursor is first moved to the end of the text. Writes no line
  // end: the console's column is left after the typed text. The end of the
  // input on an empty line (nothing typed, or all of it erased) is Enter, so
  // that this and every later call return an empty line. Throws
  // BreakRequested on Ctrl-C and Failure(kUnexpectedEnd) when the input ends
  // inside a typed line, after showing the text typed so far;
  // Failure(kRead) when the input cannot be read, Failure(kWrite) when the
  // output is gone.
  virtual std::string readPromptedLine(std::string_view prompt) = 0;

  // True when standard input and standard output are both a terminal.
  virtual bool interactive() const = 0;

  // The closing pause after Ctrl-C, for interactive() input: a short pause,
  // keys typed meanwhile dropped, then one key.
  virtual void closingPause() = 0;
};

class PromptedLine {
 public:
  // Long enough for the rest of a key's sequence over a slow link.
  static constexpr int kEscapeWaitMs = 100;

  struct Setup {
    std::string_view prompt;
    bool live = false;       // the screen takes cursor movement
    int width = 0;           // the screen's columns, when live
    bool stoppable = false;  // the stop key and SIGTSTP stop the program
    // Referred to, not copied: a line is read for every answer.
    const ReadFailureTexts* failures = &kNoFailureTexts;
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

  // Prints the prompt. console and keys must outlive the line. Inline, as
  // the plain end of a line: a piped line costs little more than its keys.
  PromptedLine(Console& console, KeyQueue& keys, const Setup& setup)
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

// The line input over a key source.
class LineReader final : public LineInput {
 public:
  static constexpr int kClosingPauseMs = 500;

  struct Screen {
    bool interactive = false;    // input and output are both a terminal
    bool live = false;           // the output takes cursor movement
    std::function<int()> width;  // its columns, asked when live
  };

  LineReader(Console& console, std::unique_ptr<KeySource> source, KeyDecoder decoder, Screen screen,
             ReadFailureTexts failures);

  std::string readPromptedLine(std::string_view prompt) override;
  bool interactive() const override { return screen_.interactive; }
  void closingPause() override;

 private:
  int width() const { return screen_.live ? screen_.width() : 0; }

  Console& console_;
  std::unique_ptr<KeySource> source_;
  KeyQueue keys_;
  Screen screen_;
  ReadFailureTexts failures_;
  const bool stoppable_;  // asked once: it holds for the source's life
};

// The line input of this process's standard input and output: the one place
// the key sources and the decoder are built. Raw mode, where used, lasts as
// long as the object and is restored at every end.
//
// Standard input a terminal: raw mode, keys decoded as from a keyboard (a lone
// ESC is told from a sequence by a short wait; Ctrl-Z stops the job, as the
// terminal's own stop key would), and the terminal's signals handled
// (RawTerminal). Otherwise its bytes are keys, read a buffer at a time, with
// no timers; no signal is taken over, as no mode needs restoring.
//
// Standard output a terminal that takes cursor movement: the line is shown
// live as it is edited. Otherwise no escape sequence is ever written: the
// typed line is echoed whole, as plain text, when Enter (or Ctrl-C, or the end
// of input) ends it.
//
// The console's column stays the program's own 80-column count; the terminal's
// real width is used only to move the cursor over the typed text.
std::unique_ptr<LineInput> openStandardLineInput(Console& console,
                                                 const ReadFailureTexts& failures);

}  // namespace zdx
