// Bytes held in memory as a ByteSource: a line read again as fields, and the
// lists of tests, fuzzing and benchmarks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "system/byte_source.h"

namespace zdx {

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}

  std::size_t read(char* buffer, std::size_t size) override {
    const std::size_t n = std::min(size, bytes_.size() - position_);
    if (n > 0)
      std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
  }

  // How far reading has gone; nothing past it was looked at.
  std::size_t position() const { return position_; }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
};

}  // namespace zdx
