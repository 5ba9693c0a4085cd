// Console output: bytes to a sink, lines ending CR LF, and the 80-column
// line-fit rule applied to every printed piece. The console keeps its own
// column count; it never asks the terminal where the cursor is.
#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "system/byte_sink.h"

namespace zdx {

inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr char kBell = '\x07';

// A whole line recorded to be written again at once (see LineRecorder): its bytes,
// line end included, in a block of fixed size that a sink copies whole.
struct RecordedLine {
  static constexpr std::size_t kCapacity = 64;
  std::array<char, kCapacity> bytes{};
  std::size_t size = 0;
  // The columns its pieces take together; past a line's width when it was
  // too long for the block or not ended, and so is never written whole.
  int width = std::numeric_limits<int>::max();
};

class Console {
 public:
  static constexpr int kLineWidth = 80;

  explicit Console(ByteSink& sink) : sink_(sink) {}

  // A piece longer than the room left on the line starts a new line, unless
  // nothing has been written on the line yet. A piece that exactly fills the
  // room stays.
  void print(std::string_view piece) {
    if (piece.size() > static_cast<std::size_t>(kLineWidth - column_) && column_ > 0)
      endLine();
    writeText(piece);
  }
  void printBlanks(int count);
  void endLine() {
    sink_.write(kLineEnd);
    column_ = 0;
  }
  void printLine(std::string_view piece) {
    print(piece);
    endLine();
  }
  void bell() { sink_.write(std::string_view(&kBell, 1)); }
  // A recorded line, written at once when its pieces together fit the room left
  // on the line, as the line-fit rule then moves none of them. False, with
  // nothing written, when they do not.
  bool printRecorded(const RecordedLine& line) {
    if (line.width > kLineWidth - column_)
      return false;
    sink_.writeBlock(line.bytes, line.size);
    column_ = 0;
    return true;
  }

  // Text that reaches the screen outside the line-fit rule: the column moves
  // on as the screen's cursor would.
  void writeText(std::string_view text) { writeTyped(text, text.size()); }
  // The bytes that end a typed line: they leave the cursor count characters
  // on from the column, past the line however they drew it (plain text, or
  // cursor control among the characters), and the column moves on with it.
  void writeTyped(std::string_view bytes, std::size_t count) {
    sink_.write(bytes);
    column_ = columnAfter(column_, count);
  }
  // Bytes that move no column of ours (the line input's drawing meanwhile).
  void writeControl(std::string_view bytes) { sink_.write(bytes); }

  void flush() { sink_.flush(); }
  // The output goes nowhere any more; see ByteSink::lost().
  bool outputLost() const { return sink_.lost(); }

  // 0 at the start of a line; kLineWidth when the line is full and the next
  // character wraps.
  int column() const { return column_; }

  // The column after writing count characters from column, on lines of
  // kLineWidth that wrap.
  static int columnAfter(int column, std::size_t count) {
    const std::size_t end = static_cast<std::size_t>(column) + count;
    if (end <= static_cast<std::size_t>(kLineWidth))
      return static_cast<int>(end);
    return static_cast<int>((end - 1) % kLineWidth + 1);
  }

 private:
  ByteSink& sink_;
  int column_ = 0;
};

// Records in a RecordedLine what a console over it writes from the start of a line,
// ending with the line end and nothing after it: printed at the start of a
// line, pieces that fit a line's width together are never moved, so their
// bytes are those of the line wherever they fit.
class LineRecorder final : public ByteSink {
 public:
  explicit LineRecorder(RecordedLine& line) : line_(line) {
    next_ = line.bytes.data();
    end_ = next_ + line.bytes.size();
  }
  void flush() override {}
  // The line is written: its size and width are set.
  void finish();

 private:
  void overflow(std::string_view) override { tooLong_ = true; }

  RecordedLine& line_;
  bool tooLong_ = false;
};

// Nine lines: two blank, the title, one blank, three lines about the program
// (its name, version and licence), two blank.
void printBanner(Console& console, std::string_view title);

}  // namespace zdx
