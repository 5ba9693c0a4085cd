// The line input of this process's standard input and output: the one
// place the key sources and the decoder are built.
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
#pragma once

#include <memory>

#include "system/console.h"
#include "terminal/line_input.h"

namespace zdx {

// Raw mode, where used, lasts as long as the object and is restored at every
// end.
std::unique_ptr<LineInput> openStandardLineInput(Console& console);

}  // namespace zdx
