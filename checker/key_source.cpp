#include "checker/key_source.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace zdx {

namespace {

// Waits without limit until fd has bytes to read, or has ended or failed, so
// that a non-blocking fd whose read found nothing is waited on and never taken
// for ended. False when fd cannot be waited on.
bool waitUntilReadable(int fd) {
  pollfd ready{fd, POLLIN, 0};
  for (;;) {
    if (::poll(&ready, 1, -1) > 0)
      return true;  // bytes, the end or an error: the next read tells which
    if (errno != EINTR)
      return false;
  }
}

}  // namespace

StreamKeySource::StreamKeySource(int fd) : fd_(fd), buffer_(new char[kChunk]) {}

InputEvent StreamKeySource::next(int) {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_.get(), kChunk);
    if (n > 0)
      return InputEvent::of(InputEvent::Kind::kBytes, {buffer_.get(), static_cast<std::size_t>(n)});
    if (n < 0 && errno == EINTR)
      continue;
    // A non-blocking input with nothing yet: waited on, never its end.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitUntilReadable(fd_))
      continue;
    if (n < 0)
      return InputEvent::readError(errno);  // a closed input, a read that fails
    return InputEvent::of(InputEvent::Kind::kEnd);
  }
}

}  // namespace zdx
