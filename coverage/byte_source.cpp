/*
 * Copies out of bytes held in memory, moving a position on until reads return 0 at the end.
 */
#include "coverage/byte_source.h"

#include <algorithm>
#include <cstring>

namespace zdx {

std::size_t MemorySource::read(char* buffer, std::size_t size) {
  const std::size_t n = std::min(size, bytes_.size() - position_);
  if (n > 0)
    std::memcpy(buffer, bytes_.data() + position_, n);
  position_ += n;
  return n;
}

}  // namespace zdx
