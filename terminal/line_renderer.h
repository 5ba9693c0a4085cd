// Showing a line as it is edited on a terminal that takes VT100 cursor
// movement. Pure: editor states in, terminal bytes out.
//
// The line starts at a screen column and may run over several rows of the
// terminal's real width. Every byte of the line takes one cell: printable
// ASCII shows as itself; a control byte shows in reverse video as its caret
// letter (0x1A as Z, 0x7F as ?); a byte from 0x80 up shows as a reverse-video
// '?', since how the terminal would decode it cannot be known.
//
// Only relative moves are written (CUU, CUF, CUB, CR, LF), so the screen may
// scroll under the line; besides them, ED clears below a line that shrank or
// is drawn afresh, and SGR switches reverse video on and off. The cursor never
// rests in the last column's pending wrap: after a character in the last
// column it is moved to the next row.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zdx {

// Where the cursor stands on a terminal of width columns after count
// characters on a line whose first row started at column 0: 0 to width, width
// meaning the last column was written and the next character wraps.
int terminalColumn(std::size_t count, int width);

class LineRenderer {
 public:
  // startColumn as terminalColumn gives it, for the screen's cursor now.
  LineRenderer(int width, int startColumn);

  // Bytes that bring the screen from what it shows to text with the cursor
  // before character cursor (0 to text.size()).
  std::string update(std::string_view text, std::size_t cursor);

  // The terminal now has width columns and has kept the rows as they were
  // (no reflow): bytes that draw the line afresh at the new width.
  std::string resize(int width);

  int width() const { return width_; }

 private:
  int row(std::size_t index) const;
  int column(std::size_t index) const;
  void moveTo(std::size_t index, std::string& out);
  static void appendCells(std::string_view text, std::string& out);

  int width_;
  int start_;
  bool begun_ = false;
  std::string shown_;
  std::size_t cursor_ = 0;
};

}  // namespace zdx
