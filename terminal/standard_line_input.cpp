/*
 * Picks the key source, the decoder and the way of drawing from what the two standard descriptors
 * are. A keyboard in raw mode is tried first, and a stream source takes its place when there is
 * none. Input and output are judged separately, so piped input can still be shown live on a
 * terminal.
 */
#include "terminal/standard_line_input.h"

#include <cstdlib>
#include <memory>
#include <utility>

#include "terminal/key_decoder.h"
#include "terminal/key_source.h"
#include "terminal/key_table.h"
#include "terminal/session_line_input.h"
#include "terminal/terminal.h"

namespace zdx {
namespace {

constexpr int kInputFd = 0;
constexpr int kOutputFd = 1;

int outputWidth() {
  return terminalWidth(kOutputFd);
}

std::unique_ptr<RawTerminal> openRawTerminal() {
  if (!isTerminal(kInputFd))
    return nullptr;
  auto terminal = std::make_unique<RawTerminal>(kInputFd, outputWidth);
  // A terminal that refuses raw mode is read as a stream, like a pipe.
  if (!terminal->active())
    return nullptr;
  return terminal;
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
    // Leaves terminal null, so the decoder has to be chosen before this.
    source = std::move(terminal);
  } else {
    source = std::make_unique<StreamKeySource>(kInputFd);
  }
  SessionLineInput::Screen screen{isTerminal(kInputFd) && isTerminal(kOutputFd),
                                  isTerminal(kOutputFd) && terminalMovesCursor(), outputWidth};
  return std::make_unique<SessionLineInput>(console, std::move(source), std::move(decoder),
                                            std::move(screen));
}

}  // namespace zdx
