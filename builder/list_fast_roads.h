// The list scanner's fast roads: what ListScanner reads a byte at a time,
// read a block at a time where the bytes ahead allow it. Each gives up where
// the end of the bytes leaves it undecided; the scanner reads on from there.
// Only the scanner and the tests that hold the roads to it see this file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "coverage/list_format.h"

namespace zdx::list_fast_roads {

// How many bytes one comparison looks at: 16, or 32 on a processor with
// AVX2 (k32 is k16 elsewhere).
enum class LaneWidth { k16, k32 };
LaneWidth widestLanes();

// The first CR or LF from p on, or end.
const char* findLineEnd(const char* p, const char* end);

// The line ends among the bytes from p to end, a CR LF counted once. An LF
// at p ends no line when the byte before p was a CR.
std::int64_t countLineEnds(LaneWidth width, const char* p, const char* end,
                           bool afterCarriageReturn);

// Where the line after the lines passed begins, and the line ends passed.
struct PassedLines {
  const char* next;
  std::int64_t lineEnds;
};

// The header search, from p where a line begins: passes over the lines in
// the blocks of bytes ahead that hold no first at all, so that no line passed
// can begin with it, counting them as it goes (the scanner need not count
// them again). next is p when none was passed.
PassedLines passLinesWithout(LaneWidth width, const char* p, const char* end, char first);

// What may begin a line that is more than a remark: the bytes from a blank to
// '9' (the header's mark, signs, '&', '.', ',' and the digits among them), a
// tab, and the letters of an exponent. A few more than that, never fewer.
inline constexpr unsigned char kFirstReadRange = ' ';
inline constexpr unsigned char kReadRangeSize = '9' - ' ' + 1;
constexpr bool startsLineRead(char c) {
  const auto byte = static_cast<unsigned char>(c);
  const auto folded = static_cast<unsigned char>(byte | 0x20);
  return static_cast<unsigned char>(byte - kFirstReadRange) < kReadRangeSize || c == '\t' ||
         folded == 'e' || folded == 'd';
}

// passLinesWithout for the lines that startsLineRead passes over: none passed
// begins with a byte it accepts.
PassedLines passRemarkLines(LaneWidth width, const char* p, const char* end);

// A group's line as lists are written: kExchangesPerGroup fields of three
// digits, each separated by a comma or a blank, the last ending the line with
// CR LF. kGroupLineRoom bytes must lie from p, the last few of them the next
// line's, which are not looked at.
inline constexpr std::size_t kGroupLineLength = 4 * kExchangesPerGroup + 1;
inline constexpr std::size_t kGroupLineRoom = 64;
// Room for the line's values and one more, stored 16 bytes at a time.
using GroupLine = std::array<std::int16_t, 16>;

// Reads into values the fields of the kGroupLineLength bytes at p and returns
// true when they are such a line; false too where SSE2 is not. The value
// after the last is the next line's bytes, not a field's.
bool readGroupLine(const char* p, GroupLine& values);

}  // namespace zdx::list_fast_roads
