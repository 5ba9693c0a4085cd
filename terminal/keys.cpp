#include "terminal/keys.h"

#include <algorithm>
#include <optional>

namespace zdx {

// The bytes accepted, with ESC = 0x1B:
//
//   key      ::= byte | ESC | ESC byte | ESC ESC | [ESC] ESC intro body
//   intro    ::= '[' ['['] | 'O'
//   body     ::= parameter* intermediate* final
//   parameter ::= 0x30-0x3F      intermediate ::= 0x20-0x2F except '$'
//   final    ::= 0x40-0x7E | '$'
//
// Meaningful bodies are "n;m~" (n: 1 7 Home, 4 8 End, 2 Ins, 3 Del, 5 6 PgUp PgDn,
// 11-15 17-21 23 24 F1-F12), rxvt's "n^" "n$" "n@" (Ctrl, Shift, Ctrl-Shift), and
// "1;m X", "m X" or "X" for X in A-D H F P-S (SS3 also c d: rxvt Ctrl-Right, Ctrl-Left);
// m is the xterm modifier, 1 + (1 Shift, 2 Alt, 4 Ctrl). After ESC [ [ the Linux console
// sends A-E for F1-F5. Any other body, and any sequence with an intermediate, is one
// unsupported key. A byte that fits no part of a body ends it as an unsupported key and
// is then decoded as a key of its own, so a stray CSI never swallows an Enter or a Ctrl-C.
// From the keyboard, ESC then a byte other than '[' 'O' ESC is Alt with that byte, and
// ESC ESC before a sequence is Alt with the sequence; a lone ESC is only known by timeout().
// From a stream, ESC not followed by '[' or 'O' is the Esc key.
//
// CR is Enter, and so is LF, but for an LF right after a CR: CR LF is one Enter.
// Ctrl-Z (0x1A) from the keyboard is the stop key; from a stream it is a
// character, as every other control byte without an action is.
//
// A described sequence is looked up only when the rules above know no key by
// its bytes (an unsupported key, they would say), and never after ESC ESC: it
// adds keys, and changes none the rules know, Up and PgUp among them.

namespace {

constexpr std::size_t kMaxParameters = 16;

constexpr unsigned kShift = 1;
constexpr unsigned kAlt = 2;
constexpr unsigned kCtrl = 4;

Key keyOf(KeyCode code) {
  return Key{code, 0};
}

bool isParameter(unsigned char byte) {
  return byte >= 0x30 && byte <= 0x3F;
}
bool isIntermediate(unsigned char byte) {
  return byte >= 0x20 && byte <= 0x2F;
}
bool isFinal(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || byte == '$';
}

// The numbers of "a;b": none, one or two, each empty (absent) or decimal.
struct Parameters {
  std::optional<unsigned> first;
  std::optional<unsigned> second;
  int count = 0;
};

std::optional<Parameters> parseParameters(const std::string& text) {
  Parameters result;
  if (text.empty()) {
    return result;
  }
  std::optional<unsigned>* slots[] = {&result.first, &result.second};
  std::optional<unsigned> number;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ';') {
      if (result.count == 2) {
        return std::nullopt;
      }
      *slots[result.count++] = number;
      number.reset();
    } else if (text[i] >= '0' && text[i] <= '9') {
      // Capped: any number this large means no key.
      number = std::min(number.value_or(0) * 10 + static_cast<unsigned>(text[i] - '0'), 10000u);
    } else {
      return std::nullopt;  // private markers, sub-parameters
    }
  }
  return result;
}

// The modifier bits of an xterm modifier parameter, or nothing when out of range.
std::optional<unsigned> modifierBits(std::optional<unsigned> parameter) {
  unsigned value = parameter.value_or(1);
  if (value < 1 || value > 16) {
    return std::nullopt;
  }
  return value - 1;
}

bool isFunctionKeyNumber(unsigned n) {
  return (n >= 11 && n <= 15) || (n >= 17 && n <= 21) || n == 23 || n == 24;
}

// The editing keys that sequences name, before their modifiers are applied.
enum class Named : std::uint8_t {
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEndKey,
  kInsert,
  kDelete,
  kPageUp,
  kPageDown,
  kFunction,
  kOther,
};

KeyCode withModifiers(Named named, unsigned bits) {
  if (named == Named::kFunction) {
    return KeyCode::kNothing;  // F-keys do nothing, however modified
  }
  if (bits == 0) {
    switch (named) {
      case Named::kLeft:
        return KeyCode::kLeft;
      case Named::kRight:
        return KeyCode::kRight;
      case Named::kHome:
        return KeyCode::kHome;
      case Named::kEndKey:
        return KeyCode::kEndKey;
      case Named::kInsert:
        return KeyCode::kToggleInsert;
      case Named::kDelete:
        return KeyCode::kDelete;
      default:
        return KeyCode::kUnsupported;
    }
  }
  if (bits == kCtrl) {
    switch (named) {
      case Named::kLeft:
        return KeyCode::kWordLeft;
      case Named::kRight:
        return KeyCode::kWordRight;
      case Named::kEndKey:
        return KeyCode::kEraseToEnd;
      default:
        return KeyCode::kUnsupported;
    }
  }
  return KeyCode::kUnsupported;
}

Named tildeKey(unsigned n) {
  switch (n) {
    case 1:
    case 7:
      return Named::kHome;
    case 4:
    case 8:
      return Named::kEndKey;
    case 2:
      return Named::kInsert;
    case 3:
      return Named::kDelete;
    case 5:
      return Named::kPageUp;
    case 6:
      return Named::kPageDown;
    default:
      return isFunctionKeyNumber(n) ? Named::kFunction : Named::kOther;
  }
}

Named letterKey(unsigned char finalByte) {
  switch (finalByte) {
    case 'A':
      return Named::kUp;
    case 'B':
      return Named::kDown;
    case 'C':
      return Named::kRight;
    case 'D':
      return Named::kLeft;
    case 'H':
      return Named::kHome;
    case 'F':
      return Named::kEndKey;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return Named::kFunction;
    default:
      return Named::kOther;
  }
}

}  // namespace

KeyDecoder::KeyDecoder(Source source, const std::vector<KeySequence>& described) : source_(source) {
  // Only whole sequences after an ESC are looked up, so an entry of another
  // shape is never found.
  for (const KeySequence& sequence : described) {
    if (sequence.bytes.size() > 1 && sequence.bytes[0] == kEsc) {
      described_.push_back({sequence.bytes.substr(1), sequence.code});
    }
  }
}

void KeyDecoder::feed(std::string_view bytes, std::vector<Key>& keys) {
  for (char byte : bytes) {
    feed(static_cast<unsigned char>(byte), keys);
  }
}

void KeyDecoder::feed(unsigned char byte, std::vector<Key>& keys) {
  switch (state_) {
    case State::kGround:
      feedGround(byte, keys);
      return;
    case State::kEscape:
      if (byte == '[' || byte == 'O') {
        state_ = byte == '[' ? State::kCsi : State::kSs3;
      } else if (source_ == Source::kStream) {
        reset();
        keys.push_back(keyOf(KeyCode::kEraseLine));
        feedGround(byte, keys);
      } else if (byte == kEsc) {
        state_ = State::kEscapeEscape;
      } else {
        reset();
        keys.push_back(keyOf(KeyCode::kUnsupported));  // Alt with a key
      }
      return;
    case State::kEscapeEscape:
      if (byte == '[' || byte == 'O') {
        state_ = byte == '[' ? State::kCsi : State::kSs3;
        alt_ = true;
      } else {
        reset();
        keys.push_back(keyOf(KeyCode::kUnsupported));  // Alt-Esc
        feedGround(byte, keys);
      }
      return;
    case State::kCsi:
    case State::kSs3:
      feedSequence(byte, keys);
      return;
  }
}

void KeyDecoder::feedGround(unsigned char byte, std::vector<Key>& keys) {
  if (byte == kEsc) {
    state_ = State::kEscape;
    afterCr_ = false;
    return;
  }
  keys.push_back(singleKey(byte));
}

void KeyDecoder::feedSequence(unsigned char byte, std::vector<Key>& keys) {
  if (byte == '[' && state_ == State::kCsi && parameters_.empty() && !linuxBracket_ &&
      !malformed_) {
    linuxBracket_ = true;
  } else if (isParameter(byte)) {
    if (parameters_.size() < kMaxParameters) {
      parameters_.push_back(static_cast<char>(byte));
    } else {
      malformed_ = true;
    }
  } else if (isFinal(byte)) {
    KeyCode code = sequenceKey(byte);
    reset();
    keys.push_back(keyOf(code));
  } else if (isIntermediate(byte)) {
    malformed_ = true;  // no key this decoder knows has one
  } else {
    reset();
    keys.push_back(keyOf(KeyCode::kUnsupported));
    feedGround(byte, keys);
  }
}

KeyCode KeyDecoder::sequenceKey(unsigned char finalByte) const {
  if (const std::optional<KeyCode> builtIn = builtInSequenceKey(finalByte)) {
    return *builtIn;
  }
  if (described_.empty() || alt_ || malformed_) {
    return KeyCode::kUnsupported;
  }
  return describedKey(finalByte);
}

// The first described sequence with these bytes gives the key.
KeyCode KeyDecoder::describedKey(unsigned char finalByte) const {
  std::string body(1, state_ == State::kCsi ? '[' : 'O');
  if (linuxBracket_) {
    body += '[';
  }
  body += parameters_;
  body += static_cast<char>(finalByte);
  const auto found =
      std::find_if(described_.begin(), described_.end(),
                   [&](const KeySequence& sequence) { return sequence.bytes == body; });
  return found == described_.end() ? KeyCode::kUnsupported : found->code;
}

std::optional<KeyCode> KeyDecoder::builtInSequenceKey(unsigned char finalByte) const {
  std::optional<Parameters> parameters = parseParameters(parameters_);
  if (malformed_ || !parameters) {
    return std::nullopt;
  }
  if (linuxBracket_) {
    if (parameters->count == 0 && finalByte >= 'A' && finalByte <= 'E') {
      return KeyCode::kNothing;
    }
    return std::nullopt;
  }

  Named named = Named::kOther;
  std::optional<unsigned> bits;
  if (finalByte == '~' || finalByte == '^' || finalByte == '$' || finalByte == '@') {
    if (!parameters->first || (finalByte != '~' && parameters->count > 1)) {
      return std::nullopt;
    }
    named = tildeKey(*parameters->first);
    if (finalByte == '~') {
      bits = modifierBits(parameters->second);
    } else {
      bits = finalByte == '^' ? kCtrl : finalByte == '$' ? kShift : kCtrl | kShift;
    }
  } else if (state_ == State::kSs3 && (finalByte == 'c' || finalByte == 'd') &&
             parameters->count == 0) {
    named = finalByte == 'c' ? Named::kRight : Named::kLeft;
    bits = kCtrl;
  } else {
    named = letterKey(finalByte);
    if (parameters->count == 2) {
      // "1;m X"; the 1 may be left out.
      if (parameters->first.value_or(1) != 1) {
        return std::nullopt;
      }
      bits = modifierBits(parameters->second);
    } else {
      bits = modifierBits(parameters->first);  // "m X", an older form
    }
  }
  if (!bits || named == Named::kOther) {
    return std::nullopt;
  }
  return withModifiers(named, *bits | (alt_ ? kAlt : 0u));
}

void KeyDecoder::timeout(std::vector<Key>& keys) {
  switch (state_) {
    case State::kGround:
      return;
    case State::kEscape:
      keys.push_back(keyOf(KeyCode::kEraseLine));
      break;
    case State::kEscapeEscape:
    case State::kCsi:
    case State::kSs3:
      keys.push_back(keyOf(KeyCode::kUnsupported));
      break;
  }
  reset();
}

void KeyDecoder::reset() {
  state_ = State::kGround;
  alt_ = false;
  linuxBracket_ = false;
  malformed_ = false;
  parameters_.clear();
}

}  // namespace zdx
