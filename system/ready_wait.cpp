/*
 * Makes a non-blocking descriptor read like a blocking one: readSomeWithWait does a single read
 * and polls when nothing is there yet, and readWithWait repeats it until the buffer is full or the
 * data ends.
 */
#include "system/ready_wait.h"

#include <poll.h>

#include <cerrno>

#include "system/failure.h"

namespace zdx {

bool waitUntilReady(int fd, ReadyFor what) {
  pollfd ready{fd, static_cast<short>(what == ReadyFor::kReading ? POLLIN : POLLOUT), 0};
  // An interrupted wait counts as ready: the caller reads again, and waits again if there is still
  // nothing.
  return ::poll(&ready, 1, -1) >= 0 || errno == EINTR;
}

ssize_t readSomeWithWait(FileSystem& files, int fd, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = files.read(fd, buffer, size);
    if (n < 0 && errno == EINTR)
      continue;
    // A non-blocking input with nothing yet: waited on, never its end.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
        waitUntilReady(fd, ReadyFor::kReading))
      continue;
    return n;
  }
}

std::size_t readWithWait(FileSystem& files, int fd, char* buffer, std::size_t size,
                         std::string_view name) {
  std::size_t done = 0;
  while (done < size) {
    // A pipe may give less than asked: with size 10 and a first read of 4, the next asks for 6 at
    // buffer + 4.
    const ssize_t n = readSomeWithWait(files, fd, buffer + done, size - done);
    if (n < 0)
      throw fileFailure(FailureKind::kRead, name, errno);
    if (n == 0)
      break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

}  // namespace zdx
