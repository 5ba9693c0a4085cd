/*
 * Counts what follows the first Ctrl-Z as the bytes pass through, keeping its place between reads.
 */
#include "linter/list_end_watch.h"

#include <array>
#include <cstring>

#include "coverage/list_format.h"

namespace zdx {

std::size_t ListEndWatch::read(char* buffer, std::size_t size) {
  const std::size_t got = source_.read(buffer, size);
  std::size_t i = 0;
  if (!found_) {
    const void* mark = std::memchr(buffer, kListEndMark, got);
    if (mark == nullptr)
      return got;
    found_ = true;
    i = static_cast<std::size_t>(static_cast<const char*>(mark) - buffer) + 1;
  }
  for (; i < got; ++i) {
    const char c = buffer[i];
    ++bytesAfter_;
    // last_ outlives the call, so a CR LF split between two reads counts once.
    if (isLineEnd(c) && !continuesLineEnd(last_, c))
      ++lineEnds_;
    last_ = c;
  }
  return got;
}

void ListEndWatch::drain() {
  std::array<char, std::size_t{1} << 14> chunk;
  // A read shorter than the chunk is taken as the source's end.
  while (read(chunk.data(), chunk.size()) == chunk.size()) {
  }
}

std::int64_t ListEndWatch::linesAfter() const {
  // "a", CR LF, "b" gives one line end plus the open line, 2.
  return lineEnds_ + (bytesAfter_ > 0 && !isLineEnd(last_) ? 1 : 0);
}

}  // namespace zdx
