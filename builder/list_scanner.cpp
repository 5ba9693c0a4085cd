#include "builder/list_scanner.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "coverage/failure.h"

namespace zdx {

ListScanner::ListScanner(ByteSource& source, std::size_t bufferSize)
    : source_(source),
      buffer_(std::make_unique<char[]>(std::max<std::size_t>(bufferSize, 1) +
                                       list_scanner_detail::kWordSize)),
      capacity_(std::max<std::size_t>(bufferSize, 1)),
      wideLanes_(list_scanner_detail::hasWideLanes()) {}

bool ListScanner::refill() {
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

std::int64_t ListScanner::lineStart() const {
  for (std::size_t i = position_; i > 0; --i) {
    if (isLineEnd(buffer_[i - 1]))
      return bufferOffset_ + static_cast<std::int64_t>(i);
  }
  return carriedLineStart_;
}

void ListScanner::takeLineEnd(int c) {
  advance();
  ++lineEnds_;
  if (const int next = peek();
      next != kEnd && continuesLineEnd(static_cast<char>(c), static_cast<char>(next)))
    advance();
}

namespace list_scanner_detail {

namespace {

// The sum of the bytes of a word, each at most 252.
std::int64_t byteSum(std::uint64_t word) {
  constexpr std::uint64_t kEvenBytes = 0x00FF00FF00FF00FF;
  // Bytes added in pairs into four 16-bit sums, which the multiplication
  // adds up in its top 16 bits.
  const std::uint64_t pairs = (word & kEvenBytes) + (word >> 8 & kEvenBytes);
  return static_cast<std::int64_t>(pairs * 0x0001000100010001 >> 48);
}

// Lanes of 16 or 32 bytes, compared all at once through the vector extension
// of GCC and Clang: the instructions are those of the function the search is
// inlined into. A comparison gives -1 in each lane where it holds, 0 elsewhere.
using Lanes16 = unsigned char __attribute__((vector_size(16)));
using Lanes32 = unsigned char __attribute__((vector_size(32)));

// The lanes where a block stops the search, from each byte and the one after
// it. Plain lines: a lane that holds first, wherever it stands.
// Each sets the lanes of stop (by reference: a vector returned by value would
// change the calling convention between the widths).
template <typename Lanes>
struct HoldsByte {
  using LaneTest = decltype(Lanes{} == Lanes{});
  unsigned char first;
  [[gnu::always_inline]] void operator()(const Lanes& here, const Lanes&, LaneTest& stop) const {
    stop = here == first;
  }
};

// Remark lines: a line end followed by what may begin a line that is read.
template <typename Lanes>
struct StartsLineRead {
  using LaneTest = decltype(Lanes{} == Lanes{});
  [[gnu::always_inline]] void operator()(const Lanes& here, const Lanes& next,
                                         LaneTest& stop) const {
    constexpr auto crByte = static_cast<unsigned char>(kCarriageReturn);
    constexpr auto lfByte = static_cast<unsigned char>(kLineFeed);
    const Lanes folded = next | static_cast<unsigned char>(0x20);
    const auto read = ((next - static_cast<unsigned char>(kFirstReadRange)) <
                       static_cast<unsigned char>(kReadRangeSize)) |
                      (next == static_cast<unsigned char>('\t')) |
                      (folded == static_cast<unsigned char>('e')) |
                      (folded == static_cast<unsigned char>('d'));
    stop = ((here == crByte) | (here == lfByte)) & read;
  }
};

// passPlainLines and passRemarkLines, in Lanes, stopping at a block where
// stops finds a lane.
template <typename Lanes, typename Stops>
[[gnu::always_inline]] inline const char* passLinesIn(const char* p, const char* end,
                                                      const Stops& stops, std::int64_t& lineEnds) {
  using LaneTest = decltype(Lanes{} == Lanes{});
  constexpr std::size_t kLanes = sizeof(Lanes);
  constexpr std::size_t kWords = kLanes / sizeof(std::uint64_t);
  constexpr std::size_t kLanesPerBlock = 8;
  constexpr auto kBlock = static_cast<std::ptrdiff_t>(kLanesPerBlock * kLanes);
  // A lane counts at most kLanesPerBlock line ends a block, and holds 255.
  constexpr int kBlocksPerSum = 255 / kLanesPerBlock;
  constexpr auto crByte = static_cast<unsigned char>(kCarriageReturn);
  constexpr auto lfByte = static_cast<unsigned char>(kLineFeed);
  std::int64_t ends = 0;
  Lanes counts = {};
  int blocks = 0;
  const auto addCounts = [&ends](const Lanes& lanes) {
    std::uint64_t words[kWords];
    std::memcpy(words, &lanes, sizeof words);
    for (std::uint64_t word : words)
      ends += byteSum(word);
  };
  const char* q = p;
  while (end - q > kBlock) {  // the byte after each block is looked at too
    LaneTest marks = {};
    LaneTest blockEnds = {};
    for (std::ptrdiff_t at = 0; at < kBlock; at += static_cast<std::ptrdiff_t>(kLanes)) {
      Lanes here;
      Lanes next;
      std::memcpy(&here, q + at, sizeof here);
      std::memcpy(&next, q + at + 1, sizeof next);
      const LaneTest atCr = here == crByte;
      // A CR or an LF ends a line, and CR LF ends one: the LF after a CR is
      // taken back.
      blockEnds += (here == lfByte) | atCr;
      blockEnds -= atCr & (next == lfByte);
      LaneTest stop;
      stops(here, next, stop);
      marks |= stop;
    }
    std::uint64_t markWords[kWords];
    std::memcpy(markWords, &marks, sizeof markWords);
    std::uint64_t anyMark = 0;
    for (std::uint64_t word : markWords)
      anyMark |= word;
    if (anyMark != 0)
      break;
    counts -= __builtin_convertvector(blockEnds, Lanes);
    q += kBlock;
    if (++blocks == kBlocksPerSum) {
      addCounts(counts);
      counts = Lanes{};
      blocks = 0;
    }
  }
  addCounts(counts);
  // A CR LF across q is counted at its LF, which was not looked at.
  if (q > p && continuesLineEnd(q[-1], *q))
    ++ends;
  const auto size = static_cast<std::size_t>(q - p);
  const auto* cr = static_cast<const char*>(memrchr(p, kCarriageReturn, size));
  const auto* lf = static_cast<const char*>(memrchr(p, kLineFeed, size));
  const char* const last = cr == nullptr ? lf : lf == nullptr ? cr : std::max(cr, lf);
  if (last == nullptr)
    return p;
  lineEnds += ends;
  return passLineEnd(last, end);
}

}  // namespace

bool hasWideLanes() {
#if defined(__x86_64__)
  __builtin_cpu_init();  // the constructors of other files may ask before libgcc's has run
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

const char* passPlainLines(const char* p, const char* end, char first, std::int64_t& lineEnds) {
  return passLinesIn<Lanes16>(p, end, HoldsByte<Lanes16>{static_cast<unsigned char>(first)},
                              lineEnds);
}

// The lanes test the bytes after line ends: the line at p is tested here.
const char* passRemarkLines(const char* p, const char* end, std::int64_t& lineEnds) {
  if (p < end && startsLineRead(*p))
    return p;
  return passLinesIn<Lanes16>(p, end, StartsLineRead<Lanes16>{}, lineEnds);
}

#if defined(__x86_64__)
[[gnu::target("avx2")]] const char* passPlainLinesWide(const char* p, const char* end, char first,
                                                       std::int64_t& lineEnds) {
  return passLinesIn<Lanes32>(p, end, HoldsByte<Lanes32>{static_cast<unsigned char>(first)},
                              lineEnds);
}

[[gnu::target("avx2")]] const char* passRemarkLinesWide(const char* p, const char* end,
                                                        std::int64_t& lineEnds) {
  if (p < end && startsLineRead(*p))
    return p;
  return passLinesIn<Lanes32>(p, end, StartsLineRead<Lanes32>{}, lineEnds);
}
#else
const char* passPlainLinesWide(const char* p, const char* end, char first, std::int64_t& lineEnds) {
  return passPlainLines(p, end, first, lineEnds);
}

const char* passRemarkLinesWide(const char* p, const char* end, std::int64_t& lineEnds) {
  return passRemarkLines(p, end, lineEnds);
}
#endif

}  // namespace list_scanner_detail

template <typename Stops, typename Pass>
bool ListScanner::skipLines(const Stops& stopsAt, const Pass& pass) {
  bool lineStart = true;  // the search stands where a line begins
  while (peek() != kEnd) {
    const char* const base = buffer_.get();
    const char* const end = base + size_;
    const char* p = base + position_;
    int lineEnd = 0;  // a line end at the buffer's end, taken after the refill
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
      const char* stop = list_scanner_detail::findLineEnd(p, end);
      if (stop == end) {
        p = end;
        break;
      }
      lineStart = true;
      const char* const next = list_scanner_detail::passLineEnd(stop, end);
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

bool ListScanner::skipToLineStartingWith(char first) {
  return skipLines([first](char c) { return c == first; },
                   [this, first](const char* p, const char* end) {
                     return wideLanes_
                                ? list_scanner_detail::passPlainLinesWide(p, end, first, lineEnds_)
                                : list_scanner_detail::passPlainLines(p, end, first, lineEnds_);
                   });
}

bool ListScanner::skipRemarkLines() {
  return skipLines(list_scanner_detail::startsLineRead, [this](const char* p, const char* end) {
    return wideLanes_ ? list_scanner_detail::passRemarkLinesWide(p, end, lineEnds_)
                      : list_scanner_detail::passRemarkLines(p, end, lineEnds_);
  });
}

std::optional<std::string_view> ListScanner::readFieldInBuffer() {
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
  const char* const next = list_scanner_detail::skipSeparator(p, end, lineEnds_);
  if (next == nullptr)
    return std::nullopt;
  position_ = static_cast<std::size_t>(next - buffer_.get());
  return std::string_view(start, length);
}

std::string_view ListScanner::readFieldText() {
  while (peek() == kFieldBlank)
    advance();
  if (peek() == kEnd) {
    throw Failure(FailureKind::kUnexpectedEnd, "the list ended where a field must begin", line());
  }
  if (const std::optional<std::string_view> text = readFieldInBuffer()) {
    lastFieldHead_ = text->substr(0, kQuotedBytes);
    lastFieldLength_ = static_cast<std::int64_t>(text->size());
    return *text;
  }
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
  lastFieldHead_ = field_.head();
  lastFieldLength_ = field_.length();
  return field_.text();
}

}  // namespace zdx
