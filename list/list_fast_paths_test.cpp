#include "list/list_fast_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "list/list_format.h"

namespace zdx::list_fast_paths {
namespace {

// The lane widths this processor runs.
std::vector<LaneWidth> laneWidths() {
  std::vector<LaneWidth> widths = {LaneWidth::k16};
  if (widestLanes() == LaneWidth::k32)
    widths.push_back(LaneWidth::k32);
  return widths;
}

// The header search's fast paths, each run from p to end over bytes of their
// own (so that AddressSanitizer sees any look past end): what they pass must
// be whole lines, none of them starting with the mark. The remark paths stop
// at the mark as at any byte that may begin a line read. The line ends they
// pass, and those among the same bytes from any byte, after a CR or not,
// must be counted as reading character by character finds them.
struct FastPath {
  std::string name;
  LaneWidth width;
  std::function<PassedLines(const char*, const char*)> pass;
  bool (*stopsAt)(char);
};

std::vector<FastPath> headerSearchPaths() {
  const auto isMark = [](char c) { return c == '*'; };
  std::vector<FastPath> paths;
  for (const LaneWidth width : laneWidths()) {
    const std::string bytes = width == LaneWidth::k16 ? "16 bytes" : "32 bytes";
    paths.push_back(
        {bytes, width,
         [width](const char* p, const char* end) { return passLinesWithout(width, p, end, '*'); },
         isMark});
    paths.push_back(
        {"remarks, " + bytes, width,
         [width](const char* p, const char* end) { return passRemarkLines(width, p, end); },
         startsLineRead});
  }
  return paths;
}

// The line ends from byte from to end, read one by one.
std::int64_t lineEndsIn(std::string_view bytes, std::size_t from, bool afterCarriageReturn) {
  std::int64_t ends = 0;
  for (std::size_t i = from; i < bytes.size(); ++i) {
    const bool continues = i > from ? bytes[i - 1] == kCarriageReturn : afterCarriageReturn;
    ends += bytes[i] == kCarriageReturn || (bytes[i] == kLineFeed && !continues);
  }
  return ends;
}

// "" when the path did right on bytes up to end, else what it did wrong.
std::string checkFastPath(const FastPath& path, std::string_view bytes, std::size_t end) {
  const auto copy = std::make_unique<char[]>(end);
  std::copy_n(bytes.begin(), end, copy.get());
  const char* const p = copy.get();
  const PassedLines passedLines = path.pass(p, p + end);
  const char* const passed = passedLines.next;
  const auto length = static_cast<std::size_t>(passed - p);
  if (passed < p || length > end)
    return "passed outside the bytes";
  bool lineStart = true;
  for (std::size_t i = 0; i < length; ++i) {
    if (lineStart && path.stopsAt(p[i]))
      return "passed a line starting with '" + std::string(1, p[i]) + "' at " + std::to_string(i);
    lineStart =
        p[i] == kLineFeed || (p[i] == kCarriageReturn && !(i + 1 < end && p[i + 1] == kLineFeed));
  }
  if (length > 0 && !lineStart)
    return "stopped inside a line at " + std::to_string(length);
  const std::string_view held(p, end);
  if (const std::int64_t expected = lineEndsIn(held.substr(0, length), 0, false);
      passedLines.lineEnds != expected) {
    return "passed " + std::to_string(passedLines.lineEnds) + " line ends, not " +
           std::to_string(expected);
  }
  // The count from the start, and from where the path stopped, as the
  // scanner counts a buffer in pieces.
  for (const std::size_t from : {std::size_t{0}, length}) {
    for (const bool afterCr : {false, true}) {
      const std::int64_t ends = countLineEnds(path.width, p + from, p + end, afterCr);
      const std::int64_t expected = lineEndsIn(held, from, afterCr);
      if (ends != expected) {
        return "counted " + std::to_string(ends) + " line ends from " + std::to_string(from) +
               ", not " + std::to_string(expected);
      }
    }
  }
  return "";
}

TEST(ListFastPathsTest, HeaderSearchFastPathsPassWholeLinesWithoutTheMark) {
  std::vector<std::pair<std::string, std::vector<std::size_t>>> cases;  // bytes, the ends tried
  // Lines of 0 to 70 characters with every kind of line end, a mark put at
  // each of the first 600 places in turn: block edges of both paths fall
  // before, on and after the mark and the line ends.
  for (const std::string lineEnd : {"\r\n", "\n", "\r", "\n\r", "\r\r\n", "\n\n"}) {
    std::string lines;
    for (int i = 0; lines.size() < 1400; ++i)
      lines += std::string(static_cast<std::size_t>(i * 29 % 71), 'r') + lineEnd;
    cases.push_back({lines, {lines.size(), lines.size() - 1, 513, 257, 256, 129, 65, 64}});
    for (std::size_t at = 0; at < 600; ++at) {
      std::string marked = lines;
      marked[at] = '*';
      cases.push_back({marked, {marked.size()}});
      // And what begins a number or a look-alike, for the remark paths.
      marked[at] = " \t5-.&,eD"[at % 9];
      cases.push_back({marked, {marked.size()}});
    }
  }
  // One line end at each place of a run without any, its end just after a
  // CR too: whether an LF follows is not known there.
  for (const std::string lineEnd : {"\r", "\n", "\r\n"}) {
    for (std::size_t at = 0; at < 600; ++at) {
      std::string run(600, 'x');
      run.replace(at, lineEnd.size(), lineEnd);
      cases.push_back(
          {run, {run.size(), std::min(at + 1, run.size()), std::min(at + 2, run.size())}});
    }
  }
  // Nothing but line ends, more than the count of one lane holds.
  for (const std::string lineEnd : {"\r\n", "\n", "\r"}) {
    std::string lines;
    while (lines.size() < 20000)
      lines += lineEnd;
    cases.push_back({lines, {lines.size()}});
  }
  for (const FastPath& path : headerSearchPaths()) {
    for (const auto& [bytes, ends] : cases) {
      for (std::size_t end : ends) {
        EXPECT_EQ(checkFastPath(path, bytes, end), "")
            << path.name << " on " << ::testing::PrintToString(bytes.substr(0, 80)) << " to "
            << end;
      }
    }
  }
}

TEST(ListFastPathsTest, HeaderSearchFastPathsPassLinesWithoutTheMark) {
  // The paths give up at any mark, so a list must have runs without one.
  std::string lines;
  for (int i = 0; i < 100; ++i)
    lines += "Remarks between the nodes.\r\n";
  for (const FastPath& path : headerSearchPaths()) {
    const char* const passed = path.pass(lines.data(), lines.data() + lines.size()).next;
    EXPECT_GT(passed - lines.data(), 2000) << path.name;
  }
}

}  // namespace
}  // namespace zdx::list_fast_paths
