#include "coverage/console.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "coverage/files.h"
#include "coverage/version.h"

namespace zdx {

void writeErrorLine(ByteSink& errors, std::string_view line) {
  errors.write(line);
  errors.write("\n");
  errors.flush();
}

bool deliver(ByteSink& out, std::string_view text) {
  out.write(text);
  out.flush();
  return !out.lost();
}

FdSink::FdSink(int fd, std::size_t capacity) : fd_(fd) {
  capacity = std::max<std::size_t>(capacity, 1);
  buffer_ = std::make_unique_for_overwrite<char[]>(capacity);
  next_ = buffer_.get();
  end_ = next_ + capacity;
}

FdSink::~FdSink() {
  flush();
}

void FdSink::overflow(std::string_view bytes) {
  // The buffer is filled and handed on as often as the bytes need; the rest
  // waits in it, so that it is never left full.
  while (bytes.size() >= static_cast<std::size_t>(end_ - next_)) {
    const auto room = static_cast<std::size_t>(end_ - next_);
    std::memcpy(next_, bytes.data(), room);
    next_ = end_;
    bytes.remove_prefix(room);
    flush();
  }
  std::memcpy(next_, bytes.data(), bytes.size());
  next_ += bytes.size();
}

void FdSink::flush() {
  const std::string_view pending(buffer_.get(), static_cast<std::size_t>(next_ - buffer_.get()));
  if (!pending.empty() && !writeAll(fd_, pending))
    lost_ = true;  // Nowhere to write: the output is lost; the run decides.
  next_ = buffer_.get();
}

// What the block holds fits a line's width: kept from the start of a line, its
// pieces were never moved.
static_assert(KeptLine::kCapacity <= static_cast<std::size_t>(Console::kLineWidth));

void LineKeeper::finish() {
  line_.size = static_cast<std::size_t>(next_ - line_.bytes.data());
  const std::string_view kept(line_.bytes.data(), line_.size);
  if (!tooLong_ && kept.ends_with(kLineEnd))
    line_.width = static_cast<int>(kept.size() - kLineEnd.size());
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
