// Reading one typed line after a prompt: what the dialogue asks of the line
// input. openStandardLineInput (standard_line_input.h) gives the real one.
#pragma once

#include <string>
#include <string_view>

namespace zdx {

// Thrown when Ctrl-C (or SIGINT) ends the input; the cursor already stands at
// the end of the typed text.
struct BreakRequested {};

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
  // inside a typed line (its detail zdxseek_messages::kInputEnded), after
  // showing the text typed so far; Failure(kRead) when the input cannot be
  // read, Failure(kWrite) when the output is gone.
  virtual std::string readPromptedLine(std::string_view prompt) = 0;

  // True when standard input and standard output are both a terminal.
  virtual bool interactive() const = 0;

  // The closing pause after Ctrl-C, for interactive() input: a short pause,
  // keys typed meanwhile dropped, then one key.
  virtual void closingPause() = 0;
};

}  // namespace zdx
