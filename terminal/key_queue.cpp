/*
 * Keeps one cursor into the undecoded bytes and one into the decoded keys; add() and room()
 * restart a buffer only when its cursor has reached the end.
 */
#include "terminal/key_queue.h"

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
  if (nextKey_ < keys_.size())
    return {};
  // A view into bytes_, so the result must be used before the next add() or clear().
  const std::string_view run = std::string_view(bytes_).substr(nextByte_, max);
  const std::size_t count = decoder_.takeCharacters(run);
  nextByte_ += count;
  return run.substr(0, count);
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
