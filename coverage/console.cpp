#include "coverage/console.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "coverage/files.h"
#include "coverage/version.h"

namespace zdx {

FdSink::FdSink(int fd, std::size_t capacity)
    : fd_(fd), capacity_(std::max<std::size_t>(capacity, 1)), buffer_(new char[capacity_]) {}

FdSink::~FdSink() {
  flush();
}

void FdSink::writeOverflowing(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t part = std::min(bytes.size(), capacity_ - used_);
    std::memcpy(buffer_.get() + used_, bytes.data(), part);
    used_ += part;
    bytes.remove_prefix(part);
    if (used_ == capacity_)
      flush();
  }
}

void FdSink::flush() {
  if (used_ > 0 && !writeAll(fd_, std::string_view(buffer_.get(), used_)))
    lost_ = true;  // Nowhere to write: the output is lost; the run decides.
  used_ = 0;
}

int Console::columnAfter(int column, std::size_t count) {
  const std::size_t end = static_cast<std::size_t>(column) + count;
  if (end <= static_cast<std::size_t>(kLineWidth))
    return static_cast<int>(end);
  return static_cast<int>((end - 1) % kLineWidth + 1);
}

void Console::print(std::string_view piece) {
  const std::size_t room = static_cast<std::size_t>(kLineWidth - column_);
  if (piece.size() > room && column_ > 0)
    endLine();
  writeText(piece);
}

void Console::printBlanks(int count) {
  // The usual runs, up to a line's width, need no string of their own.
  static constexpr std::string_view kBlanks =
      "                                                                                ";
  static_assert(kBlanks.size() == kLineWidth);
  const auto size = static_cast<std::size_t>(count < 0 ? 0 : count);
  if (size <= kBlanks.size()) {
    print(kBlanks.substr(0, size));
  } else {
    print(std::string(size, ' '));
  }
}

void Console::endLine() {
  sink_.write(kLineEnd);
  column_ = 0;
}

void Console::writeText(std::string_view text) {
  sink_.write(text);
  column_ = columnAfter(column_, text.size());
}

void printBanner(Console& console, std::string_view title) {
  console.endLine();
  console.endLine();
  console.printLine(title);
  console.endLine();
  console.printBlanks(22);
  console.printLine("ZDX Coverage Tools");
  console.printBlanks(25);
  console.printLine("Version " ZDX_VERSION);
  console.printBlanks(22);
  console.printLine("Free software, MIT licence");
  console.endLine();
  console.endLine();
}

}  // namespace zdx
