// The narrow seam through which files are read: bytes in order, fewer than
// asked for only where the data ends.
#pragma once

#include <cstddef>
#include <string_view>

namespace zdx {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills buffer with up to size bytes and returns how many it got; fewer
  // than size only when the data has ended. Throws Failure(kRead) on an error
  // of the file system.
  virtual std::size_t read(char* buffer, std::size_t size) = 0;
};

// Bytes held in memory; for tests and fuzzing.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::size_t read(char* buffer, std::size_t size) override;
  // How far reading has gone; nothing past it was looked at.
  std::size_t position() const { return position_; }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
};

}  // namespace zdx
