/*
 * Fills a buffer from standard input, over as many reads as it takes.
 */
#include "coverage/standard_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "coverage/failure.h"

namespace zdx {

std::size_t StandardInput::read(char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = files_.read(STDIN_FILENO, buffer + done, size - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{STDIN_FILENO, POLLIN, 0};
      // When poll itself fails, control falls to the throw below, which reports poll's errno.
      if (::poll(&ready, 1, -1) >= 0 || errno == EINTR)
        continue;
    }
    if (n < 0)
      throw fileFailure(FailureKind::kRead, name_, errno);
    if (n == 0)
      break;
    done += static_cast<std::size_t>(n);
  }
  // Less than size only when the input has ended.
  return done;
}

}  // namespace zdx
