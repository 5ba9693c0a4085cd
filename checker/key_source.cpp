#include "checker/key_source.h"

#include <unistd.h>

#include <cerrno>

#include "coverage/ready_wait.h"

namespace zdx {

StreamKeySource::StreamKeySource(int fd) : fd_(fd), buffer_(new char[kChunk]) {}

InputEvent StreamKeySource::next(int) {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_.get(), kChunk);
    if (n > 0)
      return InputEvent::of(InputEvent::Kind::kBytes, {buffer_.get(), static_cast<std::size_t>(n)});
    if (n < 0 && errno == EINTR)
      continue;
    // A non-blocking input with nothing yet: waited on, never its end.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
        waitUntilReady(fd_, ReadyFor::kReading))
      continue;
    if (n < 0)
      return InputEvent::readError(errno);  // a closed input, a read that fails
    return InputEvent::of(InputEvent::Kind::kInputEnded);
  }
}

}  // namespace zdx
