#include "terminal/terminal_keys.h"

#if ZDX_HAVE_TERMINFO

#include <cstdint>

// Last: term.h defines a macro for every capability name.
#include <term.h>

namespace zdx {
namespace {

struct Capability {
  const char* name;
  KeyCode code;
};

// Up, Down, PgUp and PgDn ring the bell, as their built-in forms do.
constexpr Capability kCapabilities[] = {
    {"khome", KeyCode::kHome},
    {"kend", KeyCode::kEndKey},
    {"kich1", KeyCode::kToggleInsert},
    {"kdch1", KeyCode::kDelete},
    {"kcub1", KeyCode::kLeft},
    {"kcuf1", KeyCode::kRight},
    {"kcuu1", KeyCode::kUnsupported},
    {"kcud1", KeyCode::kUnsupported},
    {"kpp", KeyCode::kUnsupported},
    {"knp", KeyCode::kUnsupported},
    {"kf1", KeyCode::kNothing},
    {"kf2", KeyCode::kNothing},
    {"kf3", KeyCode::kNothing},
    {"kf4", KeyCode::kNothing},
    {"kf5", KeyCode::kNothing},
    {"kf6", KeyCode::kNothing},
    {"kf7", KeyCode::kNothing},
    {"kf8", KeyCode::kNothing},
    {"kf9", KeyCode::kNothing},
    {"kf10", KeyCode::kNothing},
    {"kf11", KeyCode::kNothing},
    {"kf12", KeyCode::kNothing},
    // Extended capabilities: xterm's names for Ctrl-Left, Ctrl-Right, Ctrl-End.
    {"kLFT5", KeyCode::kWordLeft},
    {"kRIT5", KeyCode::kWordRight},
    {"kEND5", KeyCode::kEraseToEnd},
};

}  // namespace

std::vector<KeySequence> terminalKeySequences(const char* term) {
  std::vector<KeySequence> sequences;
  if (term == nullptr || *term == '\0')
    return sequences;
  // With an error out-parameter setupterm reports an unknown type instead of
  // printing and exiting; descriptor -1 keeps it away from the terminal.
  int error = 0;
  if (setupterm(term, -1, &error) != 0)  // curses' OK, which term.h leaves out
    return sequences;
  TERMINAL* const description = cur_term;
  // tigetstr's "not a string capability".
  char* const notString = reinterpret_cast<char*>(static_cast<std::intptr_t>(-1));
  for (const Capability& capability : kCapabilities) {
    const char* const value = tigetstr(capability.name);
    if (value != nullptr && value != notString && *value != '\0')
      sequences.push_back({value, capability.code});
  }
  del_curterm(description);
  return sequences;
}

}  // namespace zdx

#else

namespace zdx {

std::vector<KeySequence> terminalKeySequences(const char*) {
  return {};
}

}  // namespace zdx

#endif
