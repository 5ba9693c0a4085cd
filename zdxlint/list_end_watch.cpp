/*
 * Hands on the bytes of another source unchanged while tracking where the list's last line ends
 * and what follows the first end mark. read() gives the bytes before the mark to followLines() and
 * counts those after it itself. All state carries over between reads, so chunks may split
 * anywhere; totals after the mark cover only what has been read, which drain() completes.
 */
#include "zdxlint/list_end_watch.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "list/list_format.h"

namespace zdx {

std::size_t ListEndWatch::read(char* buffer, std::size_t size) {
  const std::size_t got = source_.read(buffer, size);
  std::size_t i = 0;
  if (!found_) {
    const void* mark = std::memchr(buffer, kListEndMark, got);
    if (mark == nullptr) {
      followLines(buffer, got);
      return got;
    }
    found_ = true;
    i = static_cast<std::size_t>(static_cast<const char*>(mark) - buffer);
    followLines(buffer, i);
    // The mark belongs to neither side: at index 2 of 5 bytes, 2 go to the list and 2 are counted
    // after it.
    ++i;
  }
  for (; i < got; ++i) {
    const char c = buffer[i];
    ++bytesAfter_;
    if (isLineEnd(c) && !continuesLineEnd(last_, c))
      ++lineEnds_;
    last_ = c;
  }
  return got;
}

// Offsets run from the start of the list. For "*BZKOG\r\n7\r\n" in one chunk the last line starts
// at 8 and ends at its CR, 9, giving column 2; the open line starts at 11.
void ListEndWatch::followLines(const char* bytes, std::size_t size) {
  if (size == 0)
    return;
  const std::int64_t base = listBytes_;
  const auto* cr = static_cast<const char*>(memrchr(bytes, kCarriageReturn, size));
  const auto* lf = static_cast<const char*>(memrchr(bytes, kLineFeed, size));
  const char* last = cr == nullptr ? lf : lf == nullptr ? cr : std::max(cr, lf);
  if (last != nullptr) {
    const auto at = static_cast<std::size_t>(last - bytes);
    const char before = at > 0 ? bytes[at - 1] : lastListByte_;
    if (at == 0 && continuesLineEnd(before, *last)) {
      // The LF of a CR LF whose CR ended the last chunk: that line is known.
    } else {
      const std::size_t endAt = at > 0 && continuesLineEnd(before, *last) ? at - 1 : at;
      // Stands when the line began in an earlier chunk, so it must be read before openLineStart_
      // moves on below.
      std::int64_t start = openLineStart_;
      for (std::size_t j = endAt; j > 0; --j) {
        if (isLineEnd(bytes[j - 1])) {
          start = base + static_cast<std::int64_t>(j);
          break;
        }
      }
      endedLineStart_ = start;
      endedLineEnd_ = base + static_cast<std::int64_t>(endAt);
    }
    openLineStart_ = base + static_cast<std::int64_t>(at) + 1;
  }
  listBytes_ += static_cast<std::int64_t>(size);
  lastListByte_ = bytes[size - 1];
}

std::int64_t ListEndWatch::lastLineEndColumn() const {
  if (endsWithLineEnd())
    return endedLineEnd_ - endedLineStart_ + 1;
  return listBytes_ - openLineStart_;
}

void ListEndWatch::drain() {
  std::array<char, std::size_t{1} << 14> chunk;
  // A read shorter than the chunk is taken as the end of the source.
  while (read(chunk.data(), chunk.size()) == chunk.size()) {
  }
}

std::int64_t ListEndWatch::linesAfter() const {
  // A last line without a line end counts too: "a\r\nb" is 2 lines, "a\r\n" is 1.
  return lineEnds_ + (bytesAfter_ > 0 && !isLineEnd(last_) ? 1 : 0);
}

}  // namespace zdx
