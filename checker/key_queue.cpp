/*
 * Queues input bytes and the keys decoded from them, each read through an index that moves
 * forward; storage is emptied for reuse once its index reaches the end.
 */
#include "checker/key_queue.h"

#include <algorithm>

namespace zdx {

void KeyQueue::add(std::string_view bytes) {
  if (nextByte_ == bytes_.size()) {
    bytes_.assign(bytes);
    nextByte_ = 0;
  } else {
    bytes_.append(bytes);
  }
}

std::string_view KeyQueue::nextCharacters(std::size_t max) {
  // Keys already decoded come before the bytes still waiting, so no run may overtake them.
  if (nextKey_ < keys_.size())
    return {};
  const std::size_t start = nextByte_;
  const std::size_t end = start + std::min(max, bytes_.size() - start);
  while (nextByte_ < end && decoder_.isCharacter(static_cast<unsigned char>(bytes_[nextByte_])))
    ++nextByte_;
  if (nextByte_ == start)
    return {};
  decoder_.tookCharacters();
  // The view points into bytes_, so the next add() or clear() can invalidate it.
  return std::string_view(bytes_).substr(start, nextByte_ - start);
}

void KeyQueue::end() {
  decoder_.finish(room());
  ended_ = true;
}

void KeyQueue::clear() {
  bytes_.clear();
  nextByte_ = 0;
  keys_.clear();
  nextKey_ = 0;
}

std::vector<Key>& KeyQueue::room() {
  if (nextKey_ == keys_.size()) {
    keys_.clear();
    nextKey_ = 0;
  }
  return keys_;
}

}  // namespace zdx
