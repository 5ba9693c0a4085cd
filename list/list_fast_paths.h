// The list scanner's fast paths: what ListScanner reads a byte at a time,
// read a block at a time where the bytes ahead allow it. Each gives up where
// the end of the bytes leaves it undecided; the scanner reads on from there.
// Only the scanner and the tests that hold the paths to it see this file; the
// path of a group's line is list_group_line.h, inline where it is taken.
#pragma once

#include <cstddef>
#include <cstdint>

#include "list/list_format.h"

namespace zdx::list_fast_paths {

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

}  // namespace zdx::list_fast_paths
