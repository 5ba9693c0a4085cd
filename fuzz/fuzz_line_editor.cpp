// The key decoder and the line editor on arbitrary key bytes. The first byte
// picks the source (keyboard or stream) and how the rest is split into feeds.
// Every line typed (a new one after each Enter or Ctrl-C) stays within 255
// characters with the cursor inside it or just past its end; no byte of an
// escape sequence becomes a character; and the keys, so the lines, do not
// depend on how the bytes were split across feeds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "terminal/key_decoder.h"
#include "terminal/line_editor.h"

namespace zdx {
namespace {

constexpr unsigned char kEsc = 0x1B;

// What a session of lines came to: every key, and each line as it ended.
struct Session {
  std::vector<Key> keys;
  std::vector<std::string> lines;
};

void type(const std::vector<Key>& keys, Session& session, LineEditor& editor) {
  for (const Key& key : keys) {
    session.keys.push_back(key);
    if (key.code == KeyCode::kCharacter)
      ZDX_FUZZ_CHECK(static_cast<unsigned char>(key.character) != kEsc);
    const LineEditor::Result result = editor.apply(key);
    ZDX_FUZZ_CHECK(editor.line().size() <= kMaxInputLine);
    ZDX_FUZZ_CHECK(editor.cursor() <= editor.line().size());
    ZDX_FUZZ_CHECK(editor.line().find(static_cast<char>(kEsc)) == std::string::npos);
    if (result.outcome != LineEditor::Outcome::kEditing) {
      session.lines.emplace_back(editor.line());
      editor = LineEditor();
    }
  }
}

// One byte at a time, checking where each character key came from: the byte
// that produced it, and never a byte inside a sequence. Inside one (pending,
// and not just after its ESC) every byte from 0x20 to 0x7E is part of it.
Session byteByByte(KeyDecoder::Source source, std::string_view bytes) {
  KeyDecoder decoder(source);
  LineEditor editor;
  Session session;
  std::vector<Key> keys;
  unsigned char previous = 0;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    const bool inSequence = decoder.pending() && previous != kEsc;
    const bool introducer = decoder.pending() && previous == kEsc && (byte == '[' || byte == 'O');
    keys.clear();
    decoder.feed(byte, keys);
    ZDX_FUZZ_CHECK(keys.size() <= 2);
    for (const Key& key : keys) {
      if (key.code != KeyCode::kCharacter)
        continue;
      ZDX_FUZZ_CHECK(static_cast<unsigned char>(key.character) == byte);
      ZDX_FUZZ_CHECK(!introducer);
      ZDX_FUZZ_CHECK(!(inSequence && byte >= 0x20 && byte <= 0x7E));
    }
    type(keys, session, editor);
    previous = byte;
  }
  keys.clear();
  decoder.finish(keys);
  ZDX_FUZZ_CHECK(!decoder.pending());
  type(keys, session, editor);
  session.lines.emplace_back(editor.line());
  return session;
}

// The same bytes in feeds of 1 to 16 bytes, lengths cycling from pattern, with
// the reader's wait for more after each feed.
Session inFeeds(KeyDecoder::Source source, std::string_view bytes, unsigned pattern) {
  KeyDecoder decoder(source);
  LineEditor editor;
  Session session;
  std::vector<Key> keys;
  while (!bytes.empty()) {
    const std::size_t length = std::min<std::size_t>(bytes.size(), (pattern & 0xF) + 1);
    pattern = pattern >> 4 | (pattern & 0xF) << 28;
    keys.clear();
    decoder.feed(bytes.substr(0, length), keys);
    bytes.remove_prefix(length);
    if (!decoder.pending()) {
      decoder.timeout(keys);  // between keys, waiting changes nothing
    }
    type(keys, session, editor);
  }
  keys.clear();
  decoder.finish(keys);
  type(keys, session, editor);
  session.lines.emplace_back(editor.line());
  return session;
}

void check(std::string_view data) {
  if (data.size() < 5)
    return;
  const auto source = (data[0] & 1) ? KeyDecoder::Source::kKeyboard : KeyDecoder::Source::kStream;
  unsigned pattern = 0;
  for (std::size_t i = 1; i < 5; ++i)
    pattern = pattern << 8 | static_cast<unsigned char>(data[i]);
  const std::string_view bytes = data.substr(5);

  const Session whole = byteByByte(source, bytes);
  const Session split = inFeeds(source, bytes, pattern);
  ZDX_FUZZ_CHECK(whole.keys == split.keys);
  ZDX_FUZZ_CHECK(whole.lines == split.lines);
}

}  // namespace
}  // namespace zdx

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zdx::check(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
