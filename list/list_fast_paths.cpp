#include "list/list_fast_paths.h"

#include <string.h>  // memrchr

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zdx::list_fast_paths {

namespace {

// Lanes of 16 or 32 bytes, compared all at once through the vector extension
// of GCC and Clang: the instructions are those of the function the path is
// inlined into. A comparison gives -1 in each lane where it holds, 0 elsewhere.
using Lanes16 = unsigned char __attribute__((vector_size(16)));
using Lanes32 = unsigned char __attribute__((vector_size(32)));

template <typename Lanes>
using LaneTest = decltype(Lanes{} == Lanes{});

constexpr auto kCrByte = static_cast<unsigned char>(kCarriageReturn);
constexpr auto kLfByte = static_cast<unsigned char>(kLineFeed);

template <typename Lanes>
bool anyLane(const LaneTest<Lanes>& test) {
  constexpr std::size_t kWords = sizeof(Lanes) / sizeof(std::uint64_t);
  std::uint64_t words[kWords];
  std::memcpy(words, &test, sizeof words);
  std::uint64_t any = 0;
  for (std::uint64_t word : words)
    any |= word;
  return any != 0;
}

// The sum of the bytes of a word, each at most 252.
std::int64_t byteSum(std::uint64_t word) {
  constexpr std::uint64_t kEvenBytes = 0x00FF00FF00FF00FF;
  // Bytes added in pairs into four 16-bit sums, which the multiplication
  // adds up in its top 16 bits.
  const std::uint64_t pairs = (word & kEvenBytes) + (word >> 8 & kEvenBytes);
  return static_cast<std::int64_t>(pairs * 0x0001000100010001 >> 48);
}

// The lanes where a block stops the header search, from each byte and the
// one after it (by reference: a vector returned by value would change the
// calling convention between the widths). Plain lines: a lane that holds
// first, wherever it stands.
template <typename Lanes>
struct HoldsByte {
  unsigned char first;
  [[gnu::always_inline]] void operator()(const Lanes& here, const Lanes&,
                                         LaneTest<Lanes>& stop) const {
    stop = here == first;
  }
};

// Remark lines: a line end followed by what may begin a line that is read.
template <typename Lanes>
struct StartsLineRead {
  [[gnu::always_inline]] void operator()(const Lanes& here, const Lanes& next,
                                         LaneTest<Lanes>& stop) const {
    const Lanes folded = next | static_cast<unsigned char>(0x20);
    const auto read =
        ((next - kFirstReadRange) < kReadRangeSize) | (next == static_cast<unsigned char>('\t')) |
        (folded == static_cast<unsigned char>('e')) | (folded == static_cast<unsigned char>('d'));
    stop = ((here == kCrByte) | (here == kLfByte)) & read;
  }
};

// Where the line end at p (a CR or an LF) stops, past the LF of a CR LF;
// nullptr for a CR at end, whose next byte is not known yet.
const char* passLineEnd(const char* p, const char* end) {
  if (*p == kLineFeed)
    return p + 1;
  if (p + 1 == end)
    return nullptr;
  return p + (continuesLineEnd(p[0], p[1]) ? 2 : 1);
}

// Line ends counted a block of kLanesPerBlock lanes at a time: each CR and
// LF, less each CR followed by an LF. A lane counts at most kLanesPerBlock a
// block and holds 255, so the lanes are summed every kBlocksPerSum blocks.
template <typename Lanes>
class LineEndCount {
 public:
  static constexpr std::size_t kLanesPerBlock = 8;
  static constexpr auto kBlock = static_cast<std::ptrdiff_t>(kLanesPerBlock * sizeof(Lanes));

  // The line ends of here into block, -1 in a lane for each; next holds the
  // bytes one on.
  [[gnu::always_inline]] static void addLanes(const Lanes& here, const Lanes& next,
                                              LaneTest<Lanes>& block) {
    const LaneTest<Lanes> atCr = here == kCrByte;
    block += (here == kLfByte) | atCr;
    block -= atCr & (next == kLfByte);
  }

  void addBlock(const LaneTest<Lanes>& block) {
    counts_ -= __builtin_convertvector(block, Lanes);
    if (++blocks_ == kBlocksPerSum)
      sumLanes();
  }

  std::int64_t total() {
    sumLanes();
    return ends_;
  }

 private:
  static constexpr int kBlocksPerSum = 255 / kLanesPerBlock;

  void sumLanes() {
    std::uint64_t words[sizeof(Lanes) / sizeof(std::uint64_t)];
    std::memcpy(words, &counts_, sizeof words);
    for (std::uint64_t word : words)
      ends_ += byteSum(word);
    counts_ = Lanes{};
    blocks_ = 0;
  }

  std::int64_t ends_ = 0;
  Lanes counts_ = {};
  int blocks_ = 0;
};

// No block stops countLineEnds.
struct NoStops {
  template <typename Lanes>
  [[gnu::always_inline]] void operator()(const Lanes&, const Lanes&, LaneTest<Lanes>& stop) const {
    stop = LaneTest<Lanes>{};
  }
};

// Passes the whole blocks from q on, up to the first where stops finds a
// lane, into count; returns where it stopped.
template <typename Lanes, typename Stops>
[[gnu::always_inline]] inline const char* passBlocks(const char* q, const char* end,
                                                     LineEndCount<Lanes>& count,
                                                     const Stops& stops) {
  using Count = LineEndCount<Lanes>;
  constexpr std::size_t kLanes = sizeof(Lanes);
  while (end - q > Count::kBlock) {  // the byte after each block is looked at too
    LaneTest<Lanes> marks = {};
    LaneTest<Lanes> blockEnds = {};
    for (std::ptrdiff_t at = 0; at < Count::kBlock; at += static_cast<std::ptrdiff_t>(kLanes)) {
      Lanes here;
      Lanes next;
      std::memcpy(&here, q + at, sizeof here);
      std::memcpy(&next, q + at + 1, sizeof next);
      Count::addLanes(here, next, blockEnds);
      LaneTest<Lanes> stop;
      stops(here, next, stop);
      marks |= stop;
    }
    if (anyLane<Lanes>(marks))
      break;
    count.addBlock(blockEnds);
    q += Count::kBlock;
  }
  return q;
}

// passLinesWithout and passRemarkLines in Lanes, stopping at a block where
// stops finds a lane, counting the line ends of the blocks passed.
template <typename Lanes, typename Stops>
[[gnu::always_inline]] inline PassedLines passLinesIn(const char* p, const char* end,
                                                      const Stops& stops) {
  LineEndCount<Lanes> count;
  const char* const q = passBlocks(p, end, count, stops);
  const auto size = static_cast<std::size_t>(q - p);
  const auto* cr = static_cast<const char*>(memrchr(p, kCarriageReturn, size));
  const auto* lf = static_cast<const char*>(memrchr(p, kLineFeed, size));
  const char* const last = cr == nullptr ? lf : lf == nullptr ? cr : std::max(cr, lf);
  if (last == nullptr)
    return {p, 0};
  // A CR LF across q is counted at its LF, which was not looked at. A CR is
  // never the last byte passed before end: a block's next byte lies before end.
  std::int64_t ends = count.total();
  if (continuesLineEnd(q[-1], *q))
    ++ends;
  return {passLineEnd(last, end), ends};
}

// countLineEnds in Lanes.
template <typename Lanes>
[[gnu::always_inline]] inline std::int64_t countIn(const char* p, const char* end,
                                                   bool afterCarriageReturn) {
  LineEndCount<Lanes> count;
  const char* q = passBlocks(p, end, count, NoStops{});
  std::int64_t ends = count.total();
  if (afterCarriageReturn && p < end && *p == kLineFeed)
    --ends;
  for (; q < end; ++q) {
    if (*q == kLineFeed || (*q == kCarriageReturn && !(q + 1 < end && q[1] == kLineFeed)))
      ++ends;
  }
  return ends;
}

}  // namespace

LaneWidth widestLanes() {
#if defined(__x86_64__)
  __builtin_cpu_init();  // the constructors of other files may ask before libgcc's has run
  return __builtin_cpu_supports("avx2") ? LaneWidth::k32 : LaneWidth::k16;
#else
  return LaneWidth::k16;
#endif
}

const char* findLineEnd(const char* p, const char* end) {
  // Whole blocks tested without a branch per byte, so that the loop
  // vectorizes: long lines pass at memory speed.
  constexpr std::ptrdiff_t kBlock = 32;
  while (end - p >= kBlock) {
    bool any = false;
    for (std::ptrdiff_t i = 0; i < kBlock; ++i)
      any |= isLineEnd(p[i]);
    if (any)
      break;
    p += kBlock;
  }
  while (p < end && !isLineEnd(*p))
    ++p;
  return p;
}

namespace {

// The remark path tests the bytes after line ends: the line at p is tested
// here.
template <typename Lanes>
[[gnu::always_inline]] inline PassedLines passRemarkLinesIn(const char* p, const char* end) {
  if (p < end && startsLineRead(*p))
    return {p, 0};
  return passLinesIn<Lanes>(p, end, StartsLineRead<Lanes>{});
}

#if defined(__x86_64__)
[[gnu::target("avx2")]] PassedLines passLinesWithoutWide(const char* p, const char* end,
                                                         char first) {
  return passLinesIn<Lanes32>(p, end, HoldsByte<Lanes32>{static_cast<unsigned char>(first)});
}

[[gnu::target("avx2")]] PassedLines passRemarkLinesWide(const char* p, const char* end) {
  return passRemarkLinesIn<Lanes32>(p, end);
}

[[gnu::target("avx2")]] std::int64_t countLineEndsWide(const char* p, const char* end,
                                                       bool afterCarriageReturn) {
  return countIn<Lanes32>(p, end, afterCarriageReturn);
}
#else
PassedLines passLinesWithoutWide(const char* p, const char* end, char first) {
  return passLinesIn<Lanes16>(p, end, HoldsByte<Lanes16>{static_cast<unsigned char>(first)});
}

PassedLines passRemarkLinesWide(const char* p, const char* end) {
  return passRemarkLinesIn<Lanes16>(p, end);
}

std::int64_t countLineEndsWide(const char* p, const char* end, bool afterCarriageReturn) {
  return countIn<Lanes16>(p, end, afterCarriageReturn);
}
#endif

}  // namespace

std::int64_t countLineEnds(LaneWidth width, const char* p, const char* end,
                           bool afterCarriageReturn) {
  if (width == LaneWidth::k32)
    return countLineEndsWide(p, end, afterCarriageReturn);
  return countIn<Lanes16>(p, end, afterCarriageReturn);
}

PassedLines passLinesWithout(LaneWidth width, const char* p, const char* end, char first) {
  if (width == LaneWidth::k32)
    return passLinesWithoutWide(p, end, first);
  return passLinesIn<Lanes16>(p, end, HoldsByte<Lanes16>{static_cast<unsigned char>(first)});
}

PassedLines passRemarkLines(LaneWidth width, const char* p, const char* end) {
  if (width == LaneWidth::k32)
    return passRemarkLinesWide(p, end);
  return passRemarkLinesIn<Lanes16>(p, end);
}

}  // namespace zdx::list_fast_paths
