// Bytes in, keys out: the decoder that turns the bytes a terminal or a pipe
// sends into keys (key_table.h says which key each sequence is), and the
// queue that feeds it from one line to the next.
//
// The bytes accepted, with ESC = 0x1B:
//
//   key       ::= byte | ESC | ESC byte | ESC ESC | [ESC] ESC intro body
//   intro     ::= '[' ['['] | 'O'
//   body      ::= parameter* intermediate* final
//   parameter ::= 0x30-0x3F      intermediate ::= 0x20-0x2F except '$'
//   final     ::= 0x40-0x7E | '$'
//
// Meaningful bodies are "n;m~" (n: the key's number), rxvt's "n^" "n$" "n@"
// (Ctrl, Shift, Ctrl-Shift), and "1;m X", "m X" or "X" for a key's letter X
// (SS3 also c d: rxvt Ctrl-Right, Ctrl-Left); m is the xterm modifier,
// 1 + (1 Shift, 2 Alt, 4 Ctrl). After ESC [ [ the Linux console sends A-E for
// F1-F5. Any other body, and any sequence with an intermediate, is one
// unsupported key. A byte that fits no part of a body ends it as an
// unsupported key and is then decoded as a key of its own, so a stray CSI
// never swallows an Enter or a Ctrl-C. From the keyboard, ESC then a byte
// other than '[' 'O' ESC is Alt with that byte, and ESC ESC before a sequence
// is Alt with the sequence; a lone ESC is only known by timeout(). From a
// stream, ESC not followed by '[' or 'O' is the Esc key.
//
// CR is Enter, and so is LF, but for an LF right after a CR: CR LF is one
// Enter. Ctrl-Z (0x1A) from the keyboard is the stop key; from a stream it is
// a character, as every other control byte without an action is.
//
// A described sequence (a terminfo entry's) is looked up only when the rules
// above know no key by its bytes (an unsupported key, they would say), and
// never after ESC ESC: it adds keys, and changes none the rules know, Up and
// PgUp among them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/key_table.h"

namespace zdx {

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
    const KeyCode code = singleByteKey(byte, source_ == Source::kKeyboard);
    return Key{code, code == KeyCode::kCharacter ? static_cast<char>(byte) : '\0'};
  }

  // True when byte, outside a sequence (not pending()), is a key by itself
  // that is a character. Printable and 8-bit bytes, nearly all that are typed,
  // are decided without the table.
  bool isCharacter(unsigned char byte) const {
    return (byte >= 0x20 && byte != 0x7F) ||
           (byte != kEsc &&
            singleByteKey(byte, source_ == Source::kKeyboard) == KeyCode::kCharacter);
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

// The decoder fed from one line to the next: bytes are added as they are
// read, keys taken one at a time, and what was read after one line's Enter
// waits for the next line.
class KeyQueue {
 public:
  explicit KeyQueue(KeyDecoder decoder) : decoder_(std::move(decoder)) {}

  void add(std::string_view bytes);

  // The next key the bytes so far complete.
  std::optional<Key> next() {
    if (nextKey_ < keys_.size())
      return keys_[nextKey_++];
    while (nextByte_ < bytes_.size()) {
      const auto byte = static_cast<unsigned char>(bytes_[nextByte_++]);
      // Nearly every byte is a key of its own, which needs no queue.
      if (decoder_.isSingleKey(byte))
        return decoder_.singleKey(byte);
      decoder_.feed(byte, keysToFill());
      if (nextKey_ < keys_.size())
        return keys_[nextKey_++];
    }
    return std::nullopt;
  }

  // The bytes next in line that are each a character key, at most max of
  // them, taken as next() would take them one by one. None while decoded keys
  // wait: they come first.
  std::string_view nextCharacters(std::size_t max);

  // A key's sequence has begun and waits for the rest of its bytes.
  bool waitingForRest() const { return decoder_.pending(); }
  // No further byte came in time: the sequence begun is decided.
  void timeout() { decoder_.timeout(keysToFill()); }
  // The input has ended: the sequence begun is decided, and no byte follows.
  void end();
  bool ended() const { return ended_; }

  // Drops every byte and key not yet taken.
  void clear();

 private:
  // Where decoded keys go, emptied first when every key in it was taken.
  std::vector<Key>& keysToFill();

  KeyDecoder decoder_;
  std::string bytes_;  // from nextByte_ on, not yet decoded
  std::size_t nextByte_ = 0;
  std::vector<Key> keys_;  // from nextKey_ on, decoded and not yet taken
  std::size_t nextKey_ = 0;
  bool ended_ = false;
};

}  // namespace zdx
