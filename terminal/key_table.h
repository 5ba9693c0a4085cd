// The one key table: the keys, which bytes a terminal sends for each, and how
// the names of a terminfo entry map onto the same keys. The decoder
// (key_decoder.h) holds the grammar that splits bytes into sequences; what
// each sequence means is looked up here.
//
//   CR, LF (but for the LF of CR LF)   Enter       0x7F, 0x08       Backspace
//   Tab                                Tab         Ctrl-C           Break
//   Ctrl-A, Home                       Home        Ctrl-E, End      End
//   Ctrl-B, Left                       Left        Ctrl-F, Right    Right
//   Ctrl-D, Del                        Delete      Ins              ToggleInsert
//   Ctrl-U, Esc                        EraseLine   Ctrl-K, Ctrl-End EraseToEnd
//   Ctrl-Left                          WordLeft    Ctrl-Right       WordRight
//   Ctrl-Z from a keyboard             Stop        F1 to F12        Nothing
//   Up, Down, PgUp, PgDn, Alt with a key, any other sequence        Unsupported
//   any other byte                     Character
//
// Sequences: ESC [ n ~ (n: 1 7 Home, 4 8 End, 2 Ins, 3 Del, 5 6 PgUp PgDn,
// 11-15 17-21 23 24 F1-F12); ESC [ X or ESC O X (X: A Up, B Down, C Right,
// D Left, H Home, F End, P-S F1-F4), each with a modifier as the decoder
// reads it; rxvt's ESC O c and ESC O d (Ctrl-Right, Ctrl-Left); the Linux
// console's ESC [ [ A to E (F1-F5).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zdx {

enum class KeyCode : std::uint8_t {
  kCharacter,  // a byte taken into the line: printable, 8-bit or a control byte without action
  kEnter,
  kBackspace,
  kDelete,
  kLeft,
  kRight,
  kWordLeft,
  kWordRight,
  kHome,
  kEnd,
  kEraseLine,
  kEraseToEnd,
  kToggleInsert,
  kTab,
  kBreak,
  kStop,         // from a keyboard: the terminal's stop key (from a stream, a character)
  kNothing,      // no effect at all: F-keys, the LF of CR LF
  kUnsupported,  // gives no character: the bell
};

struct Key {
  KeyCode code = KeyCode::kNothing;
  char character = 0;  // for kCharacter only
  friend bool operator==(const Key&, const Key&) = default;
};

// A key's bytes as a terminal's own description names them.
struct KeySequence {
  std::string bytes;
  KeyCode code = KeyCode::kUnsupported;
  friend bool operator==(const KeySequence&, const KeySequence&) = default;
};

// The key of a byte other than ESC outside a sequence. Inline: nearly every
// byte typed or piped is looked up here.
constexpr KeyCode singleByteKey(unsigned char byte, bool fromKeyboard) {
  switch (byte) {
    case 0x0D:
    case 0x0A:
      return KeyCode::kEnter;
    case 0x7F:
    case 0x08:
      return KeyCode::kBackspace;
    case 0x09:
      return KeyCode::kTab;
    case 0x03:
      return KeyCode::kBreak;
    case 0x01:
      return KeyCode::kHome;
    case 0x05:
      return KeyCode::kEnd;
    case 0x02:
      return KeyCode::kLeft;
    case 0x06:
      return KeyCode::kRight;
    case 0x04:
      return KeyCode::kDelete;
    case 0x0B:
      return KeyCode::kEraseToEnd;
    case 0x15:
      return KeyCode::kEraseLine;
    case 0x1A:
      return fromKeyboard ? KeyCode::kStop : KeyCode::kCharacter;
    default:
      return KeyCode::kCharacter;
  }
}

// The keys that sequences name, before their modifiers are applied.
enum class NamedKey : std::uint8_t {
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kInsert,
  kDelete,
  kPageUp,
  kPageDown,
  kFunction,
  kOther,  // no key
};

// The modifier bits of a sequence.
inline constexpr unsigned kShift = 1;
inline constexpr unsigned kAlt = 2;
inline constexpr unsigned kCtrl = 4;

// ESC [ n ~: the key numbered n.
NamedKey tildeKey(unsigned n);
// ESC [ X and ESC O X: the key of final byte X.
NamedKey letterKey(unsigned char finalByte);
// rxvt's ESC O c and ESC O d, each with Ctrl: the key of final byte c or d.
NamedKey rxvtCtrlLetterKey(unsigned char finalByte);
// The Linux console's ESC [ [ X: true for its F-keys.
bool isLinuxFunctionKey(unsigned char finalByte);
// What a named key does with modifiers: Ctrl moves by words and erases to the
// end; every other combination rings the bell, and F-keys do nothing.
KeyCode namedKeyCode(NamedKey named, unsigned modifiers);

// The sequences that the terminfo entry of term gives for the editing keys,
// the arrows, PgUp, PgDn, F1 to F12 and, where the entry has them, Ctrl-Left,
// Ctrl-Right and Ctrl-End, each with its key, in that order; capabilities the
// entry lacks are left out. Empty when term is null, empty or unknown, and
// when the program is built without the terminfo library. Prints nothing and
// keeps no terminal description once it returns.
std::vector<KeySequence> terminalKeySequences(const char* term);

}  // namespace zdx
