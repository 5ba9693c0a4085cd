#include "terminal/key_table.h"

namespace zdx {

NamedKey tildeKey(unsigned n) {
  switch (n) {
    case 1:
    case 7:
      return NamedKey::kHome;
    case 4:
    case 8:
      return NamedKey::kEnd;
    case 2:
      return NamedKey::kInsert;
    case 3:
      return NamedKey::kDelete;
    case 5:
      return NamedKey::kPageUp;
    case 6:
      return NamedKey::kPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 23:
    case 24:
      return NamedKey::kFunction;
    default:
      return NamedKey::kOther;
  }
}

NamedKey letterKey(unsigned char finalByte) {
  switch (finalByte) {
    case 'A':
      return NamedKey::kUp;
    case 'B':
      return NamedKey::kDown;
    case 'C':
      return NamedKey::kRight;
    case 'D':
      return NamedKey::kLeft;
    case 'H':
      return NamedKey::kHome;
    case 'F':
      return NamedKey::kEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return NamedKey::kFunction;
    default:
      return NamedKey::kOther;
  }
}

NamedKey rxvtCtrlLetterKey(unsigned char finalByte) {
  switch (finalByte) {
    case 'c':
      return NamedKey::kRight;
    case 'd':
      return NamedKey::kLeft;
    default:
      return NamedKey::kOther;
  }
}

bool isLinuxFunctionKey(unsigned char finalByte) {
  return finalByte >= 'A' && finalByte <= 'E';
}

KeyCode namedKeyCode(NamedKey named, unsigned modifiers) {
  if (named == NamedKey::kFunction)
    return KeyCode::kNothing;
  if (modifiers == 0) {
    switch (named) {
      case NamedKey::kLeft:
        return KeyCode::kLeft;
      case NamedKey::kRight:
        return KeyCode::kRight;
      case NamedKey::kHome:
        return KeyCode::kHome;
      case NamedKey::kEnd:
        return KeyCode::kEnd;
      case NamedKey::kInsert:
        return KeyCode::kToggleInsert;
      case NamedKey::kDelete:
        return KeyCode::kDelete;
      default:
        return KeyCode::kUnsupported;
    }
  }
  if (modifiers == kCtrl) {
    switch (named) {
      case NamedKey::kLeft:
        return KeyCode::kWordLeft;
      case NamedKey::kRight:
        return KeyCode::kWordRight;
      case NamedKey::kEnd:
        return KeyCode::kEraseToEnd;
      default:
        return KeyCode::kUnsupported;
    }
  }
  return KeyCode::kUnsupported;
}

namespace {

struct Capability {
  const char* name;
  KeyCode code;
};

// The terminfo entry's names for the keys above, in the order of
// terminalKeySequences. Up, Down, PgUp and PgDn ring the bell, as their built-in forms do.
[[maybe_unused]] constexpr Capability kCapabilities[] = {
    {"khome", KeyCode::kHome},
    {"kend", KeyCode::kEnd},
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

}  // namespace zdx

// Last in the file: term.h defines a macro for every capability name.
#if ZDX_HAVE_TERMINFO

#include <term.h>

#include <cstdint>

namespace zdx {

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
