#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace zdx {

void PrintTo(const Key& key, std::ostream* os) {
  *os << "Key{" << static_cast<int>(key.code);
  if (key.code == KeyCode::kCharacter) {
    *os << ", 0x" << std::hex << static_cast<int>(static_cast<unsigned char>(key.character))
        << std::dec;
  }
  *os << "}";
}

namespace {

using Keys = std::vector<Key>;
using Source = KeyDecoder::Source;

Key k(KeyCode code) {
  return Key{code, 0};
}
Key ch(char c) {
  return Key{KeyCode::kCharacter, c};
}

const Key kUnsupported = k(KeyCode::kUnsupported);
const Key kNothing = k(KeyCode::kNothing);

struct Case {
  std::string bytes;
  Keys keys;
};

// Every case ends on a whole key, so nothing is pending after it.
std::vector<Case> keyboardTable() {
  std::vector<Case> table = {
      // Single bytes.
      {"\r", {k(KeyCode::kEnter)}},
      {"\n", {k(KeyCode::kEnter)}},
      // The LF of CR LF does nothing; any other LF is an Enter of its own.
      {"\r\n", {k(KeyCode::kEnter), kNothing}},
      {"\r\n\n", {k(KeyCode::kEnter), kNothing, k(KeyCode::kEnter)}},
      {"\n\r", {k(KeyCode::kEnter), k(KeyCode::kEnter)}},
      {"\r\r\n", {k(KeyCode::kEnter), k(KeyCode::kEnter), kNothing}},
      {"\ra\n", {k(KeyCode::kEnter), ch('a'), k(KeyCode::kEnter)}},
      {"\r\x1b[D\n", {k(KeyCode::kEnter), k(KeyCode::kLeft), k(KeyCode::kEnter)}},
      {"\x7f", {k(KeyCode::kBackspace)}},
      {"\x08", {k(KeyCode::kBackspace)}},
      {"\t", {k(KeyCode::kTab)}},
      {"\x03", {k(KeyCode::kBreak)}},
      {"\x01", {k(KeyCode::kHome)}},
      {"\x05", {k(KeyCode::kEnd)}},
      {"\x02", {k(KeyCode::kLeft)}},
      {"\x06", {k(KeyCode::kRight)}},
      {"\x04", {k(KeyCode::kDelete)}},
      {"\x0b", {k(KeyCode::kEraseToEnd)}},
      {"\x15", {k(KeyCode::kEraseLine)}},
      {"a ~", {ch('a'), ch(' '), ch('~')}},
      {"\x1c\x7e", {ch('\x1c'), ch('~')}},  // Ctrl-Z: see CtrlZ... below
      {std::string(1, '\0'), {ch('\0')}},
      {"\x80\xff\x9b", {ch('\x80'), ch('\xff'), ch('\x9b')}},

      // Home, End, Ins, Del, PgUp, PgDn in all their forms.
      {"\x1b[H", {k(KeyCode::kHome)}},
      {"\x1bOH", {k(KeyCode::kHome)}},
      {"\x1b[1~", {k(KeyCode::kHome)}},
      {"\x1b[7~", {k(KeyCode::kHome)}},
      {"\x1b[F", {k(KeyCode::kEnd)}},
      {"\x1bOF", {k(KeyCode::kEnd)}},
      {"\x1b[4~", {k(KeyCode::kEnd)}},
      {"\x1b[8~", {k(KeyCode::kEnd)}},
      {"\x1b[2~", {k(KeyCode::kToggleInsert)}},
      {"\x1b[3~", {k(KeyCode::kDelete)}},
      {"\x1b[5~", {kUnsupported}},
      {"\x1b[6~", {kUnsupported}},

      // Arrows.
      {"\x1b[A", {kUnsupported}},
      {"\x1b[B", {kUnsupported}},
      {"\x1b[C", {k(KeyCode::kRight)}},
      {"\x1b[D", {k(KeyCode::kLeft)}},
      {"\x1bOA", {kUnsupported}},
      {"\x1bOB", {kUnsupported}},
      {"\x1bOC", {k(KeyCode::kRight)}},
      {"\x1bOD", {k(KeyCode::kLeft)}},

      // Ctrl-Left, Ctrl-Right, Ctrl-End: xterm, rxvt, older and SS3 forms.
      {"\x1b[1;5D", {k(KeyCode::kWordLeft)}},
      {"\x1b[1;5C", {k(KeyCode::kWordRight)}},
      {"\x1b[1;5F", {k(KeyCode::kEraseToEnd)}},
      {"\x1bOd", {k(KeyCode::kWordLeft)}},
      {"\x1bOc", {k(KeyCode::kWordRight)}},
      {"\x1b[8^", {k(KeyCode::kEraseToEnd)}},
      {"\x1b[4;5~", {k(KeyCode::kEraseToEnd)}},
      {"\x1b[5D", {k(KeyCode::kWordLeft)}},
      {"\x1b[5C", {k(KeyCode::kWordRight)}},
      {"\x1bO1;5D", {k(KeyCode::kWordLeft)}},
      {"\x1bO5C", {k(KeyCode::kWordRight)}},

      // Modified keys without a meaning.
      {"\x1b[1;2D", {kUnsupported}},  // Shift-Left
      {"\x1b[1;3C", {kUnsupported}},  // Alt-Right
      {"\x1b[1;2A", {kUnsupported}},
      {"\x1b[1;5H", {kUnsupported}},  // Ctrl-Home
      {"\x1b[7^", {kUnsupported}},
      {"\x1b[3;5~", {kUnsupported}},  // Ctrl-Del
      {"\x1b[3^", {kUnsupported}},
      {"\x1b[7$", {kUnsupported}},  // rxvt Shift-Home
      {"\x1b[2@", {kUnsupported}},
      {"\x1b[a", {kUnsupported}},  // rxvt Shift-Up
      {"\x1bOa", {kUnsupported}},  // rxvt Ctrl-Up
      {"\x1b[Z", {kUnsupported}},  // Shift-Tab

      // Unknown sequences are consumed whole.
      {"\x1b[200~", {kUnsupported}},
      {"\x1b[?25h", {kUnsupported}},
      {"\x1b[1;5;7D", {kUnsupported}},
      {"\x1b[2;5D", {kUnsupported}},
      {"\x1b[1;99D", {kUnsupported}},
      {"\x1b[99~", {kUnsupported}},
      {"\x1b[~", {kUnsupported}},
      {"\x1b[1 q", {kUnsupported}},
      {"\x1b[2*/x", {kUnsupported}},
      {"\x1b[1:5D", {kUnsupported}},
      {"\x1b[[Z", {kUnsupported}},
      {"\x1b[[1A", {kUnsupported}},
      {"\x1bO[", {kUnsupported}},
      {"\x1b[" + std::string(40, '9') + "~", {kUnsupported}},
      {"\x1b[" + std::string(40, ';') + "C", {kUnsupported}},
      {"\x1b[1;5Dab", {k(KeyCode::kWordLeft), ch('a'), ch('b')}},
      {"\x1b[3~\x1b[3~", {k(KeyCode::kDelete), k(KeyCode::kDelete)}},

      // A byte that cannot continue a sequence ends it and is a key of its own.
      {"\x1b[1\r", {kUnsupported, k(KeyCode::kEnter)}},
      {"\x1b[\x03", {kUnsupported, k(KeyCode::kBreak)}},
      {"\x1bO\x7f", {kUnsupported, k(KeyCode::kBackspace)}},
      {"\x1b[1;\x1b[D", {kUnsupported, k(KeyCode::kLeft)}},
      {"\x1b[1 \n", {kUnsupported, k(KeyCode::kEnter)}},
      {"\x1b[1\r\n", {kUnsupported, k(KeyCode::kEnter), kNothing}},
      {"\x1b[2\xe9", {kUnsupported, ch('\xe9')}},

      // Keyboard: ESC at once followed by a key is Alt with it.
      {"\x1bx", {kUnsupported}},
      {"\x1b\r", {kUnsupported}},
      {"\x1b\x1b[D", {kUnsupported}},  // rxvt Alt-Left
      {"\x1b\x1bOc", {kUnsupported}},
      {"\x1b\x1b[11~", {kNothing}},  // Alt-F1: F-keys do nothing, however modified
      {"\x1b\x1bx", {kUnsupported, ch('x')}},
  };

  // F1 to F12 in every form.
  for (const char* f :
       {"\x1bOP",     "\x1bOQ",   "\x1bOR",   "\x1bOS",    "\x1b[11~",  "\x1b[12~",
        "\x1b[13~",   "\x1b[14~", "\x1b[15~", "\x1b[17~",  "\x1b[18~",  "\x1b[19~",
        "\x1b[20~",   "\x1b[21~", "\x1b[23~", "\x1b[24~",  "\x1b[[A",   "\x1b[[B",
        "\x1b[[C",    "\x1b[[D",  "\x1b[[E",  "\x1b[1;5P", "\x1b[1;2S", "\x1b[15;5~",
        "\x1b[24;2~", "\x1b[11^", "\x1b[P",   "\x1bO1;5Q"}) {
    table.push_back({f, {kNothing}});
  }
  return table;
}

bool pendingAfter(KeyDecoder& decoder, const std::string& bytes, Keys& keys) {
  decoder.feed(bytes, keys);
  return decoder.pending();
}

TEST(KeyDecoderTest, TableWholeByteByByteAndSplitAnywhere) {
  for (const Case& c : keyboardTable()) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));

    KeyDecoder whole(Source::kKeyboard);
    Keys keys;
    EXPECT_FALSE(pendingAfter(whole, c.bytes, keys));
    EXPECT_EQ(keys, c.keys);

    KeyDecoder single(Source::kKeyboard);
    keys.clear();
    for (char byte : c.bytes) {
      single.feed(static_cast<unsigned char>(byte), keys);
    }
    EXPECT_FALSE(single.pending());
    EXPECT_EQ(keys, c.keys);

    for (std::size_t at = 1; at < c.bytes.size(); ++at) {
      SCOPED_TRACE(at);
      KeyDecoder split(Source::kKeyboard);
      keys.clear();
      split.feed(c.bytes.substr(0, at), keys);
      split.feed(c.bytes.substr(at), keys);
      EXPECT_FALSE(split.pending());
      EXPECT_EQ(keys, c.keys);
    }
  }
}

// Where ESC is followed by '[' or 'O', a stream decodes as the keyboard does.
TEST(KeyDecoderTest, StreamDecodesSequencesAsKeyboard) {
  for (const Case& c : keyboardTable()) {
    bool altFree = true;
    for (std::size_t i = 0; i < c.bytes.size(); ++i) {
      if (c.bytes[i] == '\x1b' &&
          (i + 1 == c.bytes.size() || (c.bytes[i + 1] != '[' && c.bytes[i + 1] != 'O'))) {
        altFree = false;
      }
    }
    if (!altFree) {
      continue;
    }
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    KeyDecoder decoder(Source::kStream);
    Keys keys;
    EXPECT_FALSE(pendingAfter(decoder, c.bytes, keys));
    EXPECT_EQ(keys, c.keys);
  }
}

TEST(KeyDecoderTest, StreamEscapeIsEscUnlessASequenceFollows) {
  const Key esc = k(KeyCode::kEraseLine);
  const std::vector<Case> table = {
      {"\x1b", {esc}},
      {"\x1bx", {esc, ch('x')}},
      {"\x1b\r", {esc, k(KeyCode::kEnter)}},
      {"\x1b\x03", {esc, k(KeyCode::kBreak)}},
      {"\x1b\x1b", {esc, esc}},
      {"\x1b\x1b[D", {esc, k(KeyCode::kLeft)}},
      {"\x1b\x1bOH", {esc, k(KeyCode::kHome)}},
      {"ab\x1b", {ch('a'), ch('b'), esc}},
      {"\x1b[", {kUnsupported}},  // cut off by the end of input
      {"\x1b[1;5", {kUnsupported}},
      {"\x1bO", {kUnsupported}},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    KeyDecoder decoder(Source::kStream);
    Keys keys;
    decoder.feed(c.bytes, keys);
    decoder.finish(keys);
    EXPECT_FALSE(decoder.pending());
    EXPECT_EQ(keys, c.keys);
  }
}

// Ctrl-Z is the stop key from a keyboard only, wherever it stands; from a
// stream it is a character. Ctrl-\ is a character from both.
TEST(KeyDecoderTest, CtrlZStopsFromAKeyboardAndIsACharacterFromAStream) {
  const Key stop = k(KeyCode::kStop);
  const Key enter = k(KeyCode::kEnter);
  const Key z = ch('\x1a');
  const struct {
    std::string bytes;
    Keys keyboard;
    Keys stream;
  } table[] = {
      {"\x1a", {stop}, {z}},
      {"a\x1a"
       "b",
       {ch('a'), stop, ch('b')},
       {ch('a'), z, ch('b')}},
      {"\x1a\x1a", {stop, stop}, {z, z}},
      {"\x1c", {ch('\x1c')}, {ch('\x1c')}},
      // Between a CR and an LF it parts them: the LF is an Enter of its own.
      {"\r\x1a\n", {enter, stop, enter}, {enter, z, enter}},
      {"\x1b[D\x1a", {k(KeyCode::kLeft), stop}, {k(KeyCode::kLeft), z}},
      // Straight after ESC from a keyboard: Alt-Ctrl-Z, no stop.
      {"\x1b\x1a", {kUnsupported}, {k(KeyCode::kEraseLine), z}},
      // Inside a sequence it ends the sequence and is then a key of its own.
      {"\x1b[1\x1a", {kUnsupported, stop}, {kUnsupported, z}},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    for (const Source source : {Source::kKeyboard, Source::kStream}) {
      KeyDecoder decoder(source);
      Keys keys;
      decoder.feed(c.bytes, keys);
      decoder.finish(keys);
      EXPECT_EQ(keys, source == Source::kKeyboard ? c.keyboard : c.stream);
    }
  }
}

TEST(KeyDecoderTest, LoneEscFromKeyboardWaitsForTimeout) {
  KeyDecoder decoder(Source::kKeyboard);
  Keys keys;
  decoder.timeout(keys);  // nothing pending: no key
  decoder.feed("\x1b", keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(decoder.pending());
  decoder.timeout(keys);
  EXPECT_FALSE(decoder.pending());
  decoder.feed("x\x1b", keys);
  decoder.finish(keys);
  EXPECT_EQ(keys, (Keys{k(KeyCode::kEraseLine), ch('x'), k(KeyCode::kEraseLine)}));
}

// A sequence cut off by the timeout is dropped as one unsupported key, and the
// decoder starts afresh.
TEST(KeyDecoderTest, EveryCutOffSequenceIsOneUnsupportedKey) {
  for (Source source : {Source::kKeyboard, Source::kStream}) {
    for (const Case& c : keyboardTable()) {
      for (std::size_t at = 1; at < c.bytes.size(); ++at) {
        std::string prefix = c.bytes.substr(0, at);
        KeyDecoder decoder(source);
        Keys keys;
        decoder.feed(prefix, keys);
        if (!keys.empty() || !decoder.pending()) {
          continue;  // the prefix holds whole keys, or is no sequence
        }
        SCOPED_TRACE(testing::PrintToString(prefix));
        decoder.timeout(keys);
        decoder.feed("a", keys);
        Key expected = prefix == "\x1b" ? k(KeyCode::kEraseLine) : kUnsupported;
        EXPECT_EQ(keys, (Keys{expected, ch('a')}));
      }
    }
  }
}

// Key tables as terminals' own descriptions give them: the Sun console, an
// SCO console, a VT100 keypad.
std::vector<KeySequence> sunKeys() {
  return {{"\x1b[214z", KeyCode::kHome},
          {"\x1b[220z", KeyCode::kEnd},
          {"\x1b[247z", KeyCode::kToggleInsert},
          {"\x7f", KeyCode::kDelete},
          {"\x1b[D", KeyCode::kLeft},
          {"\x1b[C", KeyCode::kRight},
          {"\x1b[216z", KeyCode::kUnsupported},
          {"\x1b[224z", KeyCode::kNothing},
          {"\x1b[235z", KeyCode::kNothing}};
}
std::vector<KeySequence> scoKeys() {
  std::vector<KeySequence> keys = {{"\x1b[H", KeyCode::kHome},
                                   {"\x1b[F", KeyCode::kEnd},
                                   {"\x1b[L", KeyCode::kToggleInsert},
                                   {"\x1b[I", KeyCode::kUnsupported},
                                   {"\x08", KeyCode::kLeft}};
  for (const char f : std::string("MNOPQRSTUVWX")) {
    keys.push_back({std::string("\x1b[") + f, KeyCode::kNothing});
  }
  return keys;
}
std::vector<KeySequence> vt100Keys() {
  std::vector<KeySequence> keys;
  for (const char f : std::string("PQRStuvlwx")) {
    keys.push_back({std::string("\x1bO") + f, KeyCode::kNothing});
  }
  return keys;
}

TEST(KeyDecoderTest, DescribedSequencesDecodeWhatTheRulesLeaveUnknown) {
  const struct {
    std::vector<KeySequence> described;
    std::string bytes;
    Keys keys;
  } table[] = {
      {sunKeys(), "\x1b[214z", {k(KeyCode::kHome)}},
      {sunKeys(), "\x1b[220z", {k(KeyCode::kEnd)}},
      {sunKeys(), "\x1b[247z", {k(KeyCode::kToggleInsert)}},
      {sunKeys(), "\x1b[224z\x1b[235z", {kNothing, kNothing}},
      {sunKeys(), "a\x1b[214zb", {ch('a'), k(KeyCode::kHome), ch('b')}},
      {scoKeys(), "\x1b[L", {k(KeyCode::kToggleInsert)}},
      {scoKeys(), "\x1b[M\x1b[N\x1b[O", {kNothing, kNothing, kNothing}},
      {scoKeys(), "\x1b[T\x1b[X", {kNothing, kNothing}},
      {vt100Keys(), "\x1bOt\x1bOu\x1bOv\x1bOl\x1bOw\x1bOx", Keys(6, kNothing)},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    for (const Source source : {Source::kKeyboard, Source::kStream}) {
      KeyDecoder builtIn(source);
      Keys keys;
      builtIn.feed(c.bytes, keys);
      EXPECT_NE(keys, c.keys) << "the built-in rules decode it already";

      for (std::size_t at = 0; at <= c.bytes.size(); ++at) {
        KeyDecoder decoder(source, c.described);
        keys.clear();
        decoder.feed(c.bytes.substr(0, at), keys);
        decoder.feed(c.bytes.substr(at), keys);
        EXPECT_FALSE(decoder.pending());
        EXPECT_EQ(keys, c.keys) << "split at " << at;
      }
    }
  }
}

// A description adds keys and takes none away: what the built-in rules know
// stays as they decode it, control bytes included; entries of another shape,
// Alt with a described key, a longer or cut-off form are not looked up.
TEST(KeyDecoderTest, DescribedSequencesChangeNoBuiltInKey) {
  std::vector<KeySequence> described = sunKeys();
  const std::vector<KeySequence> clashing = {
      {"\x1b[D", KeyCode::kHome},   {"\x1b[5~", KeyCode::kHome},  {"\x1b[11~", KeyCode::kHome},
      {"\x7f", KeyCode::kDelete},   {"\x08", KeyCode::kLeft},     {"\r", KeyCode::kNothing},
      {"\x1bx", KeyCode::kHome},    {"\x1b[1 q", KeyCode::kHome}, {"\x1b[", KeyCode::kHome},
      {"\x1b[9z ", KeyCode::kHome}, {"", KeyCode::kHome},         {"x", KeyCode::kHome},
      {"x[217z", KeyCode::kHome},
  };
  described.insert(described.end(), clashing.begin(), clashing.end());
  for (const std::string bytes :
       {"\x1b[D", "\x1b[5~", "\x1b[11~", "\x7f", "\x08", "\r", "x", "\x1bx", "\x1b[1 q", "\x1b[9z ",
        "\x1b[217z", "\x1b\x1b[214z", "\x1b[214;5z", "\x1b[2144z", "\x1bO214z", "\x1b[[214z",
        "\x1b[214"}) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    for (const Source source : {Source::kKeyboard, Source::kStream}) {
      if (source == Source::kStream && bytes.starts_with("\x1b\x1b"))
        continue;  // from a stream the Esc key, then a described key
      KeyDecoder builtIn(source);
      KeyDecoder withDescription(source, described);
      Keys expected;
      Keys keys;
      builtIn.feed(bytes, expected);
      builtIn.finish(expected);
      withDescription.feed(bytes, keys);
      withDescription.finish(keys);
      EXPECT_EQ(keys, expected);
    }
  }
}

// The line input takes a byte without feed() whenever isSingleKey() allows:
// the key must be just what feed() would give, in every state; and
// isCharacter() must say whether that key is a character.
TEST(KeyDecoderTest, SingleKeyIsWhatFeedGives) {
  for (Source source : {Source::kKeyboard, Source::kStream}) {
    for (const std::string before :
         {"", "a\x1b[D", "\x1b", "\x1b\x1b", "\x1b[", "\x1b[[", "\x1b[1;", "\x1bO", "\r", "\r\n"}) {
      for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<unsigned char>(value);
        SCOPED_TRACE(testing::PrintToString(before) + " then " + std::to_string(value));
        KeyDecoder decoder(source);
        Keys keys;
        decoder.feed(before, keys);
        const bool single = decoder.isSingleKey(byte);
        EXPECT_EQ(single, !decoder.pending() && byte != 0x1B);
        KeyDecoder shortcut = decoder;
        keys.clear();
        decoder.feed(byte, keys);
        // A run of characters, outside a sequence, takes the byte without either.
        if (!shortcut.pending()) {
          EXPECT_EQ(shortcut.isCharacter(byte),
                    keys.size() == 1 && keys[0].code == KeyCode::kCharacter);
        }
        if (single) {
          EXPECT_EQ(keys, Keys{shortcut.singleKey(byte)});
          EXPECT_FALSE(decoder.pending());
          // And both go on alike: the LF of CR LF is told by the byte before.
          keys.clear();
          decoder.feed('\n', keys);
          EXPECT_EQ(keys, Keys{shortcut.singleKey('\n')});
        }
      }
    }
  }
}

}  // namespace
}  // namespace zdx
