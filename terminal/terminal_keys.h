// The key sequences of a terminal type, read from its terminfo description.
#pragma once

#include <vector>

#include "terminal/keys.h"

namespace zdx {

// The sequences that the terminfo entry of term gives for the editing keys,
// the arrows, PgUp, PgDn, F1 to F12 and, where the entry has them, Ctrl-Left,
// Ctrl-Right and Ctrl-End, each with its key, in that order; capabilities the
// entry lacks are left out. Empty when term is null, empty or unknown, and
// when the program is built without the terminfo library. Prints nothing and
// keeps no terminal description once it returns.
std::vector<KeySequence> terminalKeySequences(const char* term);

}  // namespace zdx
