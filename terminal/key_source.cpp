/*
 * Reads a descriptor one chunk at a time and turns the count read, positive, negative or zero,
 * into a bytes, error or end event.
 */
#include "terminal/key_source.h"

#include <cerrno>

#include "system/file_system.h"
#include "system/ready_wait.h"

namespace zdx {

StreamKeySource::StreamKeySource(int fd) : fd_(fd), buffer_(new char[kChunk]) {}

InputEvent StreamKeySource::next(int) {
  PosixFileSystem system;  // holds nothing
  const ssize_t n = readSomeWithWait(system, fd_, buffer_.get(), kChunk);
  if (n > 0)
    return InputEvent::of(InputEvent::Kind::kBytes, {buffer_.get(), static_cast<std::size_t>(n)});
  // errno is taken at once, before another call can change it.
  if (n < 0)
    return InputEvent::readError(errno);  // a closed input, a read that fails
  return InputEvent::of(InputEvent::Kind::kInputEnded);
}

}  // namespace zdx
