// Keys, and the decoder that turns the bytes a terminal sends into them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zdx {

enum class KeyCode : std::uint8_t {
  kCharacter,     // a byte taken into the line: printable, 8-bit or a control byte without action
  kEnter,         // CR; LF, but for the LF of CR LF
  kBackspace,     // 0x7F, 0x08
  kDelete,        // Del, Ctrl-D
  kLeft,          // Left, Ctrl-B
  kRight,         // Right, Ctrl-F
  kWordLeft,      // Ctrl-Left
  kWordRight,     // Ctrl-Right
  kHome,          // Home, Ctrl-A
  kEndKey,        // End, Ctrl-E
  kEraseLine,     // Esc, Ctrl-U
  kEraseToEnd,    // Ctrl-End, Ctrl-K
  kToggleInsert,  // Ins
  kTab,           // Tab
  kBreak,         // Ctrl-C
  kStop,          // Ctrl-Z from a keyboard: the terminal's stop key (from a stream, a character)
  kNothing,       // F1 to F12, the LF of CR LF: no effect at all
  kUnsupported,   // other keys that give no character (Up, Down, PgUp, PgDn, Alt-x, unknown
                  // sequences): the bell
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

// Bytes in, keys out. Holds the bytes of an escape sequence until it is whole;
// the bytes of one key may come in separate feeds.
class KeyDecoder {
 public:
  enum class Source {
    kKeyboard,  // ESC then another key at once is an Alt combination; a lone ESC needs timeout()
    kStream,    // redirected input, no timers: ESC not followed by '[' or 'O' is the Esc key
  };

  explicit KeyDecoder(Source source) : source_(source) {}
  // Also decodes described: a sequence the built-in rules do not know (which
  // would ring the bell) takes the key given there. A key the rules know keeps
  // their meaning, and only sequences of the built-in grammar's shape (ESC '['
  // or 'O', parameter bytes, a final byte) are looked up: a single control
  // byte (a Del key sending 0x7F) keeps its built-in meaning.
  KeyDecoder(Source source, const std::vector<KeySequence>& described);

  // Appends the keys that byte completes to keys (none, one or two).
  void feed(unsigned char byte, std::vector<Key>& keys);
  // As feed() for each byte in turn.
  void feed(std::string_view bytes, std::vector<Key>& keys);

  // True when byte is a key by itself: no sequence has begun and byte does
  // not begin one. feed() would then give just singleKey(byte).
  bool isSingleKey(unsigned char byte) const { return state_ == State::kGround && byte != kEsc; }
  // Takes byte, for which isSingleKey() holds, as feed() would.
  Key singleKey(unsigned char byte) {
    const bool lineFeedOfCrLf = byte == kLf && afterCr_;
    afterCr_ = byte == kCr;
    if (lineFeedOfCrLf)
      return Key{KeyCode::kNothing, '\0'};
    const KeyCode code = singleKeyCode(byte, source_);
    return Key{code, code == KeyCode::kCharacter ? static_cast<char>(byte) : '\0'};
  }

  // True when byte, outside a sequence (not pending()), is a key by itself
  // that is a character. Printable and 8-bit bytes, nearly all that are typed,
  // are decided without the table.
  bool isCharacter(unsigned char byte) const {
    return (byte >= 0x20 && byte != 0x7F) ||
           (byte != kEsc && singleKeyCode(byte, source_) == KeyCode::kCharacter);
  }
  // Takes the leading bytes of bytes that are each a character key (as
  // isCharacter() says), as singleKey() would take each; returns how many.
  // None while a sequence is pending.
  std::size_t takeCharacters(std::string_view bytes) {
    if (pending())
      return 0;
    std::size_t count = 0;
    while (count < bytes.size() && isCharacter(static_cast<unsigned char>(bytes[count])))
      ++count;
    if (count > 0)
      afterCr_ = false;
    return count;
  }

  // True while a sequence has begun and is not finished; the keyboard reader
  // then waits a short time for more before calling timeout().
  bool pending() const { return state_ != State::kGround; }

  // No further byte came in time: a lone ESC is the Esc key, a cut-off
  // sequence is consumed whole as one unsupported key.
  void timeout(std::vector<Key>& keys);

  // The input has ended: as timeout().
  void finish(std::vector<Key>& keys) { timeout(keys); }

 private:
  static constexpr unsigned char kEsc = 0x1B;
  static constexpr unsigned char kCr = 0x0D;
  static constexpr unsigned char kLf = 0x0A;

  // The key of a byte other than ESC outside a sequence.
  static constexpr KeyCode singleKeyCode(unsigned char byte, Source source) {
    switch (byte) {
      case kCr:
      case kLf:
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
        return KeyCode::kEndKey;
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
        return source == Source::kKeyboard ? KeyCode::kStop : KeyCode::kCharacter;
      default:
        return KeyCode::kCharacter;
    }
  }

  enum class State : std::uint8_t {
    kGround,
    kEscape,        // after ESC
    kEscapeEscape,  // after ESC ESC from the keyboard: Alt with what follows
    kCsi,           // after ESC [
    kSs3,           // after ESC O
  };

  void feedGround(unsigned char byte, std::vector<Key>& keys);
  void feedSequence(unsigned char byte, std::vector<Key>& keys);
  KeyCode sequenceKey(unsigned char finalByte) const;
  // Nothing for a sequence the built-in rules do not know.
  std::optional<KeyCode> builtInSequenceKey(unsigned char finalByte) const;
  KeyCode describedKey(unsigned char finalByte) const;
  void reset();

  Source source_;
  State state_ = State::kGround;
  // The byte before was a CR: an Enter of its own, whose LF (CR LF) is none.
  bool afterCr_ = false;
  bool alt_ = false;           // the sequence came after ESC ESC
  bool linuxBracket_ = false;  // ESC [ [: the Linux console's F1 to F5
  bool malformed_ = false;     // an intermediate byte, or too many parameter bytes
  std::string parameters_;     // the parameter bytes so far, at most kMaxParameters
  // The described sequences taken, each without its ESC.
  std::vector<KeySequence> described_;
};

}  // namespace zdx
