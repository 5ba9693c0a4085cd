#include "system/console.h"

#include "system/version.h"

namespace zdx {

// What the block holds fits a line's width: recorded from the start of a line, its
// pieces were never moved.
static_assert(RecordedLine::kCapacity <= static_cast<std::size_t>(Console::kLineWidth));

void LineRecorder::finish() {
  line_.size = static_cast<std::size_t>(next_ - line_.bytes.data());
  const std::string_view recorded(line_.bytes.data(), line_.size);
  if (!tooLong_ && recorded.ends_with(kLineEnd))
    line_.width = static_cast<int>(recorded.size() - kLineEnd.size());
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
