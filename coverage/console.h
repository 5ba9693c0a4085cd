// Console output: bytes to a sink, lines ending CR LF, and the 80-column
// line-fit rule applied to every printed piece. The console keeps its own
// column count; it never asks the terminal where the cursor is.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace zdx {

// Where console output goes. The console writes many short pieces, so a sink
// may give it room to copy them into (as a stream buffer does); what does not
// fit goes to the sink's overflow().
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  void write(std::string_view bytes) {
    // Strictly less: a sink that gives no room takes every write itself.
    if (bytes.size() < static_cast<std::size_t>(end_ - next_)) {
      std::memcpy(next_, bytes.data(), bytes.size());
      next_ += bytes.size();
      return;
    }
    overflow(bytes);
  }
  virtual void flush() = 0;
  // True once bytes could not be delivered (a closed pipe, a terminal gone).
  virtual bool lost() const { return false; }

 protected:
  ByteSink() = default;
  ByteSink(const ByteSink&) = delete;
  ByteSink& operator=(const ByteSink&) = delete;

  // Takes bytes when they do not fit in the room left.
  virtual void overflow(std::string_view bytes) = 0;
  // The room write() copies into: from next_ to end_, not yet delivered.
  char* next_ = nullptr;
  char* end_ = nullptr;
};

// Buffered writes to a file descriptor (standard output in the programs): the
// bytes go out whenever the buffer is full, and at flush().
class FdSink : public ByteSink {
 public:
  static constexpr std::size_t kDefaultCapacity = 1 << 16;

  explicit FdSink(int fd, std::size_t capacity = kDefaultCapacity);
  ~FdSink() override;

  void flush() override;
  bool lost() const override { return lost_; }

 private:
  void overflow(std::string_view bytes) override;

  int fd_;
  std::unique_ptr<char[]> buffer_;
  bool lost_ = false;
};

inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr char kBell = '\x07';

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

  // Text that reaches the screen outside the line-fit rule (typed text echoed
  // by the line input): the column moves on as the screen's cursor would.
  void writeText(std::string_view text) {
    sink_.write(text);
    column_ = columnAfter(column_, text.size());
  }
  // Bytes that move no column of ours (cursor control of the line input).
  void writeControl(std::string_view bytes) { sink_.write(bytes); }
  // The line input left the cursor elsewhere on the line than its text ends.
  void setColumn(int column) { column_ = column; }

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

// Nine lines: two blank, the title, one blank, three lines about the program
// (its name, version and licence), two blank.
void printBanner(Console& console, std::string_view title);

}  // namespace zdx
