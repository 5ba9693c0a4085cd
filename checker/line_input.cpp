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

#include <cstdlib>
#include <memory>
#include <utility>

#include "checker/keys.h"
#include "checker/session_line_input.h"
#include "checker/stream_key_source.h"
#include "checker/terminal.h"
#include "checker/terminal_key_source.h"
#include "checker/terminal_keys.h"

namespace zdx {
namespace {

constexpr int kInputFd = 0;
constexpr int kOutputFd = 1;

std::unique_ptr<RawTerminal> openRawTerminal() {
  if (!isTerminal(kInputFd))
    return nullptr;
  auto terminal = std::make_unique<RawTerminal>(kInputFd);
  if (!terminal->active())
    return nullptr;
  return terminal;
}

int outputWidth() {
  return terminalWidth(kOutputFd);
}

}  // namespace

std::unique_ptr<LineInput> openStandardLineInput(Console& console) {
  std::unique_ptr<RawTerminal> terminal = openRawTerminal();
  // Only the keyboard reads the terminal's description: a pipe gets the built-in keys.
  KeyDecoder decoder = terminal ? KeyDecoder(KeyDecoder::Source::kKeyboard,
                                             terminalKeySequences(std::getenv("TERM")))
                                : KeyDecoder(KeyDecoder::Source::kStream);
  std::unique_ptr<KeySource> source;
  if (terminal) {
    source = std::make_unique<TerminalKeySource>(std::move(terminal), outputWidth);
  } else {
    source = std::make_unique<StreamKeySource>(kInputFd);
  }
  SessionLineInput::Screen screen{isTerminal(kInputFd) && isTerminal(kOutputFd),
                                  isTerminal(kOutputFd) && terminalMovesCursor(), outputWidth};
  return std::make_unique<SessionLineInput>(console, std::move(source), std::move(decoder),
                                            std::move(screen));
}

}  // namespace zdx
