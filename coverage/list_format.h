// The exchange list's format as its reader (builder/) and its writer
// (lister/) both see it.
//
// Lines. A line ends at CR LF, at a CR alone or at an LF alone, so lists
// written on any system read alike; the LF of a CR LF is taken with its CR.
// Lists are written with CR LF.
//
// The end. The list ends where the bytes run out or at the first Ctrl-Z,
// wherever it stands.
//
// Nodes. A header line is '*' and the node's five-character name, then
// anything. Fields follow, separated by a comma, blanks or a line end: the
// dial type, the count of exchanges, and groups of an area code and up to
// kExchangesPerGroup exchanges.
#pragma once

#include <cstddef>
#include <string_view>

namespace zdx {

inline constexpr char kListEndMark = '\x1A';  // Ctrl-Z
inline constexpr char kCarriageReturn = '\r';
inline constexpr char kLineFeed = '\n';
inline constexpr std::string_view kWrittenLineEnd = "\r\n";

inline constexpr char kHeaderMark = '*';
inline constexpr std::size_t kMinHeaderLength = 6;  // the mark and the name

inline constexpr char kFieldComma = ',';
inline constexpr char kFieldBlank = ' ';
inline constexpr int kExchangesPerGroup = 15;

constexpr bool isLineEnd(char c) {
  return c == kCarriageReturn || c == kLineFeed;
}

// Whether second is the LF of the CR LF that first begins: one line end.
constexpr bool continuesLineEnd(char first, char second) {
  return first == kCarriageReturn && second == kLineFeed;
}

// Whether bytes, where a line starts, begin a header line as far as they
// go: the mark, then no line end within the header's length.
constexpr bool beginsHeaderLine(std::string_view bytes) {
  if (bytes.empty() || bytes.front() != kHeaderMark)
    return false;
  for (char c : bytes.substr(0, kMinHeaderLength)) {
    if (isLineEnd(c))
      return false;
  }
  return true;
}

}  // namespace zdx
