// Bytes in, keys out, from one line to the next: the decoder is fed a byte at
// a time, and what was read after one line's Enter waits for the next line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/keys.h"

namespace zdx {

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
      decoder_.feed(byte, room());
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
  void timeout() { decoder_.timeout(room()); }
  // The input has ended: the sequence begun is decided, and no byte follows.
  void end();
  bool ended() const { return ended_; }

  // Drops every byte and key not yet taken.
  void clear();

 private:
  // Where decoded keys go, emptied first when every key in it was taken.
  std::vector<Key>& room();

  KeyDecoder decoder_;
  std::string bytes_;  // from nextByte_ on, not yet decoded
  std::size_t nextByte_ = 0;
  std::vector<Key> keys_;  // from nextKey_ on, decoded and not yet taken
  std::size_t nextKey_ = 0;
  bool ended_ = false;
};

}  // namespace zdx
