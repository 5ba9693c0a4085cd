#include "builder/list_input.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "coverage/failure.h"

namespace zdx {

ListInput::ListInput(ByteSource& source, std::size_t bufferSize)
    : source_(source),
      buffer_(std::make_unique<char[]>(std::max<std::size_t>(bufferSize, 1))),
      capacity_(std::max<std::size_t>(bufferSize, 1)) {}

bool ListInput::refill() {
  // The line open at the buffer's end goes on in the next one; its start is
  // near the end, so the search backwards is short.
  for (std::size_t i = size_; i > 0; --i) {
    if (isLineEnd(buffer_[i - 1])) {
      carriedLineStart_ = bufferOffset_ + static_cast<std::int64_t>(i);
      break;
    }
  }
  bufferOffset_ += static_cast<std::int64_t>(size_);
  position_ = 0;
  size_ = 0;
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

std::int64_t ListInput::lineStart() const {
  for (std::size_t i = position_; i > 0; --i) {
    if (isLineEnd(buffer_[i - 1]))
      return bufferOffset_ + static_cast<std::int64_t>(i);
  }
  return carriedLineStart_;
}

void ListInput::takeLineEnd(int c) {
  advance();
  ++lineEnds_;
  if (const int next = peek();
      next != kEnd && continuesLineEnd(static_cast<char>(c), static_cast<char>(next)))
    advance();
}

ListLine ListInput::readListLine(std::size_t keep) {
  ListLine line;
  while (peek() != kEnd) {
    const char* start = buffer_.get() + position_;
    const char* stop = list_input_detail::findLineEnd(start, buffer_.get() + size_);
    const auto run = static_cast<std::size_t>(stop - start);
    if (line.head.size() < keep)
      line.head.append(start, std::min(keep - line.head.size(), run));
    line.length += run;
    position_ += run;
    if (position_ < size_) {
      takeLineEnd(*stop);
      return line;
    }
  }
  return line;
}

namespace {

// The header search's fast road, from p where a line begins: passes over the
// lines in the runs of bytes ahead that hold no first at all, so that no line
// passed can begin with it. Adds the line ends passed to lineEnds and returns
// where the line after the last of them begins; p when none was passed.
const char* passPlainLines(const char* p, const char* end, char first, std::int64_t& lineEnds) {
  // Short enough to count in a byte, and a whole number of vectors long so
  // that no run ends in a byte-wise tail: the loop below vectorizes.
  constexpr std::ptrdiff_t kRun = 240;
  std::int64_t ends = 0;
  const char* q = p;
  while (end - q > 1) {  // the byte after each one is looked at too
    const char* const runEnd = q + std::min(end - 1 - q, kRun);
    unsigned char runEnds = 0;
    unsigned char stop = 0;
    for (const char* r = q; r < runEnd; ++r) {
      // A CR ends a line, and so does an LF unless it is the LF of CR LF,
      // counted here as the pair's second byte.
      runEnds = static_cast<unsigned char>(runEnds + isLineEnd(*r) - continuesLineEnd(r[0], r[1]));
      stop = static_cast<unsigned char>(stop | (*r == first));
    }
    if (stop != 0)
      break;
    ends += runEnds;
    q = runEnd;
  }
  // A CR LF across q was counted out with its CR and not back with its LF.
  if (q > p && continuesLineEnd(q[-1], *q))
    ++ends;
  const auto size = static_cast<std::size_t>(q - p);
  const auto* cr = static_cast<const char*>(memrchr(p, kCarriageReturn, size));
  const auto* lf = static_cast<const char*>(memrchr(p, kLineFeed, size));
  const char* const last = cr == nullptr ? lf : lf == nullptr ? cr : std::max(cr, lf);
  if (last == nullptr)
    return p;
  lineEnds += ends;
  return list_input_detail::passLineEnd(last, end);
}

}  // namespace

bool ListInput::skipToLineStartingWith(char first) {
  bool lineStart = true;  // the search stands where a line begins
  while (peek() != kEnd) {
    const char* const base = buffer_.get();
    const char* const end = base + size_;
    const char* p = base + position_;
    int lineEnd = 0;  // a line end at the buffer's end, taken after the refill
    while (p < end) {
      if (lineStart) {
        if (*p == first) {
          position_ = static_cast<std::size_t>(p - base);
          return true;
        }
        if (const char* passed = passPlainLines(p, end, first, lineEnds_); passed != p) {
          p = passed;
          continue;
        }
        lineStart = false;
      }
      // Then line by line, as readListLine, to the next line start.
      const char* stop = list_input_detail::findLineEnd(p, end);
      if (stop == end) {
        p = end;
        break;
      }
      lineStart = true;
      const char* const next = list_input_detail::passLineEnd(stop, end);
      if (next == nullptr) {
        lineEnd = *stop;  // whether an LF follows is in the next buffer
        p = stop;
        break;
      }
      ++lineEnds_;
      p = next;
    }
    position_ = static_cast<std::size_t>(p - base);
    if (lineEnd != 0)
      takeLineEnd(lineEnd);
  }
  return false;
}

std::optional<std::string_view> ListInput::readFieldInBuffer() {
  const char* const start = buffer_.get() + position_;
  const char* const end = buffer_.get() + size_;
  const char* p = start;
  while (p < end && *p != kFieldComma && *p != kFieldBlank && !isLineEnd(*p))
    ++p;
  const auto length = static_cast<std::size_t>(p - start);
  // Longer ones go through FieldText, so that the buffer's size never
  // changes what a field reads as.
  if (p == end || length > kMaxFieldText)
    return std::nullopt;
  const char* const next = list_input_detail::skipSeparator(p, end, lineEnds_);
  if (next == nullptr)
    return std::nullopt;
  position_ = static_cast<std::size_t>(next - buffer_.get());
  return std::string_view(start, length);
}

std::string_view ListInput::readFieldText() {
  while (peek() == kFieldBlank)
    advance();
  if (peek() == kEnd) {
    throw Failure(FailureKind::kUnexpectedEnd, "the list ended where a field must begin", line());
  }
  if (const std::optional<std::string_view> text = readFieldInBuffer())
    return *text;
  field_.clear();
  int c = peek();
  while (c != kEnd && c != kFieldComma && c != kFieldBlank && !isLineEnd(static_cast<char>(c))) {
    field_.push(static_cast<char>(c));
    advance();
    c = peek();
  }
  if (c == kFieldBlank) {
    while (peek() == kFieldBlank)
      advance();
    c = peek();
  }
  if (c == kFieldComma)
    advance();
  else if (c != kEnd && isLineEnd(static_cast<char>(c)))
    takeLineEnd(c);
  return field_.text();
}

}  // namespace zdx
