// The narrow seam through which files are read: bytes in order, fewer than
// asked for only where the data ends.
#pragma once

#include <cstddef>

namespace zdx {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills buffer with up to size bytes and returns how many it got; fewer
  // than size only when the data has ended. Throws Failure(kRead) on an error
  // of the file system.
  virtual std::size_t read(char* buffer, std::size_t size) = 0;
};

}  // namespace zdx
