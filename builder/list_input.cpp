#include "builder/list_input.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

#include "coverage/failure.h"

namespace zdx {

ListInput::ListInput(ByteSource& source, std::size_t bufferSize)
    : source_(source),
      buffer_(std::make_unique<char[]>(std::max<std::size_t>(bufferSize, 1))),
      capacity_(std::max<std::size_t>(bufferSize, 1)) {}

bool ListInput::refill() {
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

void ListInput::endLine() {
  ++lineEnds_;
  if (peek() == '\n')
    advance();
}

int ListInput::line() const {
  // Only a list of more than two thousand million lines could reach the cap.
  return static_cast<int>(std::min<std::int64_t>(lineEnds_ + 1, INT_MAX));
}

ListLine ListInput::readListLine(std::size_t keep) {
  ListLine line;
  bool afterLf = false;  // the character before, in this line, was an LF
  while (peek() != kEnd) {
    // Whole runs up to the next CR at once: remark lines pass at memory speed.
    const char* start = buffer_.get() + position_;
    const std::size_t available = size_ - position_;
    const auto* cr = static_cast<const char*>(std::memchr(start, '\r', available));
    const std::size_t run = cr != nullptr ? static_cast<std::size_t>(cr - start) : available;
    if (run > 0)
      afterLf = start[run - 1] == '\n';
    if (line.head.size() < keep)
      line.head.append(start, std::min(keep - line.head.size(), run));
    line.length += run;
    position_ += run;
    if (cr == nullptr)
      continue;
    advance();
    if (!afterLf) {
      endLine();
      return line;
    }
    // A CR right after an LF of the line is part of the line.
    if (line.head.size() < keep)
      line.head.push_back('\r');
    ++line.length;
    afterLf = false;
  }
  return line;
}

namespace {

// The header search's fast road, from p where a line begins: passes over the
// lines up to the last CR in the runs of bytes ahead that hold neither first
// nor an LF right before a CR. Each CR passed then ends a line, and no line
// passed begins with first. Adds the line ends passed to lineEnds and returns
// that last CR, left to end its line as any other; p when there is none.
const char* passPlainLines(const char* p, const char* end, char first, std::int64_t& lineEnds) {
  // Short enough to count in a byte, and a whole number of vectors long so
  // that no run ends in a byte-wise tail: the loop below vectorizes.
  constexpr std::ptrdiff_t kRun = 240;
  std::int64_t crs = 0;
  const char* q = p;
  while (end - q > 1) {  // the byte after each one is looked at too
    const char* const runEnd = q + std::min(end - 1 - q, kRun);
    unsigned char runCrs = 0;
    unsigned char stop = 0;
    for (const char* r = q; r < runEnd; ++r) {
      runCrs = static_cast<unsigned char>(runCrs + (*r == '\r'));
      stop = static_cast<unsigned char>(stop | (*r == first) | ((*r == '\n') & (r[1] == '\r')));
    }
    if (stop != 0)
      break;
    crs += runCrs;
    q = runEnd;
  }
  const auto* last = static_cast<const char*>(memrchr(p, '\r', static_cast<std::size_t>(q - p)));
  if (last == nullptr)
    return p;
  lineEnds += crs - 1;
  return last;
}

}  // namespace

bool ListInput::skipToLineStartingWith(char first) {
  bool lineStart = true;  // the search stands where a line begins
  bool afterLf = false;   // the character before, in this line, was an LF
  while (peek() != kEnd) {
    const char* const base = buffer_.get();
    const char* const end = base + size_;
    const char* p = base + position_;
    const char* cr = nullptr;
    while (true) {
      if (lineStart) {
        if (*p == first) {
          position_ = static_cast<std::size_t>(p - base);
          return true;
        }
        p = passPlainLines(p, end, first, lineEnds_);
        lineStart = false;
      }
      // Then line by line, as readListLine, to the next line start.
      cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)));
      if (cr == nullptr)
        break;
      if (cr != p)
        afterLf = cr[-1] == '\n';
      p = cr + 1;
      if (afterLf) {
        afterLf = false;  // a CR right after an LF of the line is part of it
        continue;
      }
      ++lineEnds_;
      if (end - p < 2)
        break;  // the LF after the CR, or the next line's start, may need a refill
      if (*p == '\n')
        ++p;
      lineStart = true;
    }
    if (cr == nullptr) {
      if (p != end)
        afterLf = end[-1] == '\n';
      position_ = size_;
    } else {
      position_ = static_cast<std::size_t>(p - base);
      if (peek() == '\n')
        advance();
      lineStart = true;
    }
  }
  return false;
}

std::optional<std::string_view> ListInput::readFieldInBuffer() {
  const char* start = buffer_.get() + position_;
  const char* end = buffer_.get() + size_;
  const char* p = start;
  while (p < end && *p != ',' && *p != ' ' && *p != '\r' && *p != '\n')
    ++p;
  // The separator, found without a refill: blanks, then one comma or one CR
  // (and the LF after it) if one comes next.
  const char* q = p;
  while (q < end && *q == ' ')
    ++q;
  if (q == end || *q == '\n')
    return std::nullopt;
  bool lineEnds = false;
  if (*q == ',') {
    ++q;
  } else if (*q == '\r') {
    if (q + 1 == end)
      return std::nullopt;  // whether an LF follows is in the next buffer
    lineEnds = true;
    q += q[1] == '\n' ? 2 : 1;
  }
  position_ = static_cast<std::size_t>(q - buffer_.get());
  if (lineEnds)
    ++lineEnds_;
  return std::string_view(start, static_cast<std::size_t>(p - start));
}

std::string_view ListInput::readFieldText() {
  while (peek() == ' ')
    advance();
  if (peek() == kEnd) {
    throw Failure(FailureKind::kUnexpectedEnd, "the list ended where a field must begin", line());
  }
  if (const std::optional<std::string_view> text = readFieldInBuffer())
    return *text;
  field_.clear();
  bool afterLf = false;  // the character before, in this field, was an LF
  int c = peek();
  while (c != kEnd && c != ',' && c != ' ') {
    if (c == '\r') {
      if (!afterLf)
        break;
      afterLf = false;  // dropped
    } else {
      afterLf = c == '\n';
      if (field_.size() < kMaxFieldText)
        field_.push_back(static_cast<char>(c));
    }
    advance();
    c = peek();
  }

  if (c == ' ') {
    while (peek() == ' ')
      advance();
    c = peek();
  }
  if (c == ',') {
    advance();
  } else if (c == '\r') {
    advance();
    endLine();
  }
  return field_;
}

}  // namespace zdx
