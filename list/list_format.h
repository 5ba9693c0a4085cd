// The exchange list's format as its reader and its writer both see it,
// in one place.
//
// Lines. A line ends at CR LF, at a CR alone or at an LF alone, so lists
// written on any system read alike; the LF of a CR LF is taken with its CR.
// Lists are written with CR LF.
//
// The end. The list ends where the bytes run out or at the first Ctrl-Z,
// wherever it stands.
//
// Nodes. A header line is '*' and the node's five-character name, then
// anything. Fields follow: the dial type, the count of exchanges, and groups
// of an area code and up to kExchangesPerGroup exchanges.
//
// Fields. Blanks before a field are passed over; its text then runs up to a
// comma, a blank or a line end, which begin its separator: a comma; a line
// end; or blanks and then one comma or one line end if one comes next.
#pragma once

#include <cstddef>
#include <string_view>

namespace zdx {

// The list's name, as zdxmake looks for it and zdxlint reads it by default.
inline constexpr std::string_view kListFileName = "EXCH.LST";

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

// Whether a line that begins with head and holds length characters in all
// is a header line.
constexpr bool isHeaderLine(std::string_view head, std::size_t length) {
  return head.starts_with(kHeaderMark) && length >= kMinHeaderLength;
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

// Whether c ends a field's text, beginning its separator.
constexpr bool endsField(char c) {
  return c == kFieldComma || c == kFieldBlank || isLineEnd(c);
}

// A field's separator, taken a byte at a time from the byte that ended the
// field's text: every path through the fields takes it so.
class FieldSeparator {
 public:
  // Whether c, the next byte, belongs to the separator. Once it does not,
  // the separator has ended before c.
  constexpr bool takes(char c) {
    switch (state_) {
      case State::kStart:
      case State::kBlanks:
        if (c == kFieldBlank)
          state_ = State::kBlanks;
        else if (c == kFieldComma || c == kLineFeed)
          state_ = State::kComplete;
        else if (c == kCarriageReturn)
          state_ = State::kAfterCarriageReturn;
        else
          return false;
        return true;
      case State::kAfterCarriageReturn:
        state_ = State::kComplete;
        return c == kLineFeed;
      case State::kComplete:
        return false;
    }
    return false;
  }

  // Whether no byte after those taken can belong to it: the end of the
  // bytes taken so far need not wait for the next one.
  constexpr bool complete() const { return state_ == State::kComplete; }

 private:
  enum class State { kStart, kBlanks, kAfterCarriageReturn, kComplete };
  State state_ = State::kStart;
};

}  // namespace zdx
