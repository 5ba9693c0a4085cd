#include "system/byte_sink.h"

#include <algorithm>
#include <cerrno>

#include "system/ready_wait.h"

namespace zdx {

bool writeAll(FileSystem& files, int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = files.write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A non-blocking descriptor (often shared with a terminal's input):
      // wait until it takes more, as a blocking one would.
      if (!waitUntilReady(fd, ReadyFor::kWriting))
        return false;
      continue;
    }
    if (n < 0)
      return false;
    if (n == 0) {
      errno = EIO;  // took nothing, said no error: never retried for ever
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool writeAll(int fd, std::string_view bytes) {
  PosixFileSystem system;
  return writeAll(system, fd, bytes);
}

bool deliver(ByteSink& out, std::string_view text) {
  out.write(text);
  out.flush();
  return !out.lost();
}

FdSink::FdSink(int fd, std::size_t capacity) : fd_(fd) {
  capacity = std::max<std::size_t>(capacity, 1);
  buffer_ = std::make_unique_for_overwrite<char[]>(capacity);
  next_ = buffer_.get();
  end_ = next_ + capacity;
}

FdSink::~FdSink() {
  flush();
}

void FdSink::overflow(std::string_view bytes) {
  // The buffer is filled and handed on as often as the bytes need; the rest
  // waits in it, so that it is never left full.
  while (bytes.size() >= static_cast<std::size_t>(end_ - next_)) {
    const auto room = static_cast<std::size_t>(end_ - next_);
    std::memcpy(next_, bytes.data(), room);
    next_ = end_;
    bytes.remove_prefix(room);
    flush();
  }
  std::memcpy(next_, bytes.data(), bytes.size());
  next_ += bytes.size();
}

void FdSink::flush() {
  const std::string_view pending(buffer_.get(), static_cast<std::size_t>(next_ - buffer_.get()));
  if (!pending.empty() && !writeAll(fd_, pending))
    lost_ = true;  // Nowhere to write: the output is lost; the run decides.
  next_ = buffer_.get();
}

}  // namespace zdx
