#include "list/list_scanner.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "list/list_fast_paths.h"
#include "list/list_group_line.h"
#include "system/failure.h"

namespace zdx {

namespace fast = list_fast_paths;

ListScanner::ListScanner(ByteSource& source, std::size_t bufferSize)
    : source_(source),
      buffer_(static_cast<char*>(
          ::operator new[](std::max<std::size_t>(bufferSize, 1), kBufferAlignment))),
      capacity_(std::max<std::size_t>(bufferSize, 1)),
      laneWidth_(fast::widestLanes()) {}

bool ListScanner::refill() {
  // The line open at the buffer's end goes on in the next one; its start is
  // near the end, so the search backwards is short.
  for (std::size_t i = size_; i > 0; --i) {
    if (isLineEnd(buffer_[i - 1])) {
      carriedLineStart_ = bufferOffset_ + static_cast<std::int64_t>(i);
      break;
    }
  }
  line();  // counts what is left of the buffer: refills come at its end
  lineEndsBefore_ += lineEndsCounted_;
  if (size_ > 0)
    afterCarriageReturn_ = buffer_[size_ - 1] == kCarriageReturn;
  bufferOffset_ += static_cast<std::int64_t>(size_);
  position_ = 0;
  size_ = 0;
  counted_ = 0;
  lineEndsCounted_ = 0;
  if (sourceDone_)
    return false;
  size_ = source_.read(buffer_.get(), capacity_);
  // A short read means the data has ended; asking again could only repeat that.
  if (size_ < capacity_)
    sourceDone_ = true;
  // Cutting the buffer at a Ctrl-Z makes everything after it unreachable.
  if (const void* mark = std::memchr(buffer_.get(), kListEndMark, size_)) {
    size_ = static_cast<std::size_t>(static_cast<const char*>(mark) - buffer_.get());
    sourceDone_ = true;
  }
  return size_ > 0;
}

void ListScanner::countLineEndsTo(std::size_t at) const {
  if (counted_ < at) {
    const bool afterCr =
        counted_ > 0 ? buffer_[counted_ - 1] == kCarriageReturn : afterCarriageReturn_;
    lineEndsCounted_ +=
        fast::countLineEnds(laneWidth_, buffer_.get() + counted_, buffer_.get() + at, afterCr);
    counted_ = at;
  }
}

std::int64_t ListScanner::line() const {
  countLineEndsTo(position_);
  return lineEndsBefore_ + lineEndsCounted_ + 1;
}

const char* ListScanner::takePassedLines(const char* from, const char* next,
                                         std::int64_t lineEnds) {
  // The path has counted what it passed: the count goes on from there.
  if (next != from) {
    countLineEndsTo(static_cast<std::size_t>(from - buffer_.get()));
    lineEndsCounted_ += lineEnds;
    counted_ = static_cast<std::size_t>(next - buffer_.get());
  }
  return next;
}

std::int64_t ListScanner::lineStart() const {
  for (std::size_t i = position_; i > 0; --i) {
    if (isLineEnd(buffer_[i - 1]))
      return bufferOffset_ + static_cast<std::int64_t>(i);
  }
  return carriedLineStart_;
}

std::size_t ListScanner::lineRunAhead() const {
  const char* const start = buffer_.get() + position_;
  return static_cast<std::size_t>(fast::findLineEnd(start, buffer_.get() + size_) - start);
}

void ListScanner::takeLineEnd(char c) {
  advance();
  if (const int next = peek(); next != kNoByte && continuesLineEnd(c, static_cast<char>(next)))
    advance();
}

template <typename Stops, typename Pass>
bool ListScanner::skipLines(const Stops& stopsAt, const Pass& pass) {
  bool lineStart = true;  // the search stands where a line begins
  while (peek() != kNoByte) {
    const char* const base = buffer_.get();
    const char* const end = base + size_;
    const char* p = base + position_;
    char lineEnd = 0;  // a CR at the buffer's end, taken after the refill
    while (p < end) {
      if (lineStart) {
        if (stopsAt(*p)) {
          position_ = static_cast<std::size_t>(p - base);
          return true;
        }
        if (const char* passed = pass(p, end); passed != p) {
          p = passed;
          continue;
        }
        lineStart = false;
      }
      // Then line by line, as readListLine, to the next line start.
      const char* stop = fast::findLineEnd(p, end);
      if (stop == end) {
        p = end;
        break;
      }
      lineStart = true;
      if (*stop == kCarriageReturn && stop + 1 == end) {
        lineEnd = *stop;  // whether an LF follows is in the next buffer
        p = stop;
        break;
      }
      p = stop + (continuesLineEnd(stop[0], stop + 1 < end ? stop[1] : '\0') ? 2 : 1);
    }
    position_ = static_cast<std::size_t>(p - base);
    if (lineEnd != 0)
      takeLineEnd(lineEnd);
  }
  return false;
}

bool ListScanner::skipToLineStartingWith(char first) {
  return skipLines([first](char c) { return c == first; },
                   [this, first](const char* p, const char* end) {
                     const fast::PassedLines passed =
                         fast::passLinesWithout(laneWidth_, p, end, first);
                     return takePassedLines(p, passed.next, passed.lineEnds);
                   });
}

bool ListScanner::skipRemarkLines() {
  return skipLines(fast::startsLineRead, [this](const char* p, const char* end) {
    const fast::PassedLines passed = fast::passRemarkLines(laneWidth_, p, end);
    return takePassedLines(p, passed.next, passed.lineEnds);
  });
}

[[gnu::always_inline]] inline std::size_t ListScanner::passSeparator(std::size_t at) const {
  // The separators lists are written with, taken at once.
  if (buffer_[at] == kFieldComma)
    return at + 1;
  if (at + 1 < size_ && continuesLineEnd(buffer_[at], buffer_[at + 1]))
    return at + 2;
  FieldSeparator separator;
  for (; at < size_ && separator.takes(buffer_[at]); ++at) {
    if (separator.complete())
      return at + 1;
  }
  // At the buffer's end more of the separator may follow in the next one.
  return at < size_ ? at : kUndecided;
}

std::span<const std::int16_t> ListScanner::readPlainFieldsInBuffer(std::size_t most) {
  std::span<const std::int16_t> read;
  readPlainFields(most, [this, &read](const auto& values) {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(values)>,
                                 std::span<const std::int16_t>>) {
      read = values;
    } else {
#if defined(__SSE2__)
      _mm_store_si128(reinterpret_cast<__m128i*>(plainValues_.data()), values.low);
      _mm_store_si128(reinterpret_cast<__m128i*>(plainValues_.data() + 8), values.high);
      read = {plainValues_.data(), kExchangesPerGroup};
#endif
    }
  });
  return read;
}

std::span<const std::int16_t> ListScanner::readPlainFieldsOneByOne(std::size_t most) {
  std::size_t count = 0;
  while (count < most && size_ - position_ >= kPlainRoom) {
    std::size_t at = position_;
    unsigned value = 0;
    for (unsigned digit = 0;
         at < position_ + kPlainDigits && (digit = digitValue(buffer_[at])) <= 9; ++at)
      value = value * 10 + digit;
    if (at == position_ || !endsField(buffer_[at]))
      break;
    const std::size_t next = passSeparator(at);
    if (next == kUndecided)
      break;
    plainValues_[count++] = static_cast<std::int16_t>(value);
    position_ = next;
  }
  return {plainValues_.data(), count};
}

std::string_view ListScanner::readFieldText() {
  passBlanks();
  if (peek() == kNoByte) {
    throw Failure(FailureKind::kUnexpectedEnd, "the list ended where a field must begin", line());
  }
  // Nearly every field lies in the buffer with its separator: its text is
  // where it lies. Longer ones go through FieldText, so that the buffer's
  // size never changes what a field reads as.
  std::size_t end = position_;
  while (end < size_ && !endsField(buffer_[end]))
    ++end;
  if (const std::size_t next = end < size_ ? passSeparator(end) : kUndecided;
      next != kUndecided && end - position_ <= kMaxFieldText) {
    const std::string_view text(buffer_.get() + position_, end - position_);
    position_ = next;
    lastFieldHead_ = text.substr(0, kQuotedBytes);
    lastFieldLength_ = static_cast<std::int64_t>(text.size());
    return text;
  }
  field_.clear();
  int c = peek();
  while (c != kNoByte && !endsField(static_cast<char>(c))) {
    field_.push(static_cast<char>(c));
    advance();
    c = peek();
  }
  FieldSeparator separator;
  while (c != kNoByte && separator.takes(static_cast<char>(c))) {
    advance();
    if (separator.complete())
      break;
    c = peek();
  }
  lastFieldHead_ = field_.head();
  lastFieldLength_ = field_.length();
  return field_.text();
}

}  // namespace zdx
