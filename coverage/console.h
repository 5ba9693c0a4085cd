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

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void write(std::string_view bytes) = 0;
  virtual void flush() = 0;
  // True once bytes could not be delivered (a closed pipe, a terminal gone).
  virtual bool lost() const { return false; }
};

// Collects everything written; for tests and for in-memory output.
class StringSink : public ByteSink {
 public:
  void write(std::string_view bytes) override { bytes_.append(bytes); }
  void flush() override {}
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// Buffered writes to a file descriptor (standard output in the programs): the
// bytes go out whenever the buffer is full, and at flush().
class FdSink : public ByteSink {
 public:
  static constexpr std::size_t kDefaultCapacity = 1 << 16;

  explicit FdSink(int fd, std::size_t capacity = kDefaultCapacity);
  ~FdSink() override;
  FdSink(const FdSink&) = delete;
  FdSink& operator=(const FdSink&) = delete;

  void write(std::string_view bytes) override {
    // The console writes many short pieces: they only need copying.
    if (bytes.size() <= capacity_ - used_) {
      std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
      return;
    }
    writeOverflowing(bytes);
  }
  void flush() override;
  bool lost() const override { return lost_; }

 private:
  void writeOverflowing(std::string_view bytes);

  int fd_;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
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
  void print(std::string_view piece);
  void printBlanks(int count);
  void endLine();
  void printLine(std::string_view piece) {
    print(piece);
    endLine();
  }
  void bell() { sink_.write(std::string_view(&kBell, 1)); }

  // Text that reaches the screen outside the line-fit rule (typed text echoed
  // by the line input): the column moves on as the screen's cursor would.
  void writeText(std::string_view text);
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
  static int columnAfter(int column, std::size_t count);

 private:
  ByteSink& sink_;
  int column_ = 0;
};

// Nine lines: two blank, the title, one blank, three lines about the program
// (its name, version and licence), two blank.
void printBanner(Console& console, std::string_view title);

}  // namespace zdx
