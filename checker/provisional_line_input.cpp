// Plain line input over standard input until the terminal line input lands.
#include <unistd.h>

#include "checker/line_input.h"
#include "coverage/failure.h"

namespace zdx {
namespace {

// Takes standard input a byte at a time, so nothing past the end of a line is read and no state is
// kept between lines.
class PlainLineInput : public LineInput {
 public:
  explicit PlainLineInput(Console& console) : console_(console) {}

  std::string readPromptedLine(std::string_view prompt) override {
    console_.print(prompt);
    console_.flush();
    std::string line;
    for (;;) {
      char c;
      const ssize_t n = ::read(0, &c, 1);
      if (n <= 0) {
        console_.writeText(line);
        throw Failure(FailureKind::kUnexpectedEnd);
      }
      if (c == '\r')
        break;
      // CR ends a line and its LF is still unread, so it is skipped at the start of the next:
      // "303\r\n220\r" gives "303", then "220", with no empty line between.
      if (c == '\n')
        continue;
      if (c == '\x03') {
        console_.writeText(line);
        throw BreakRequested{};
      }
      line.push_back(c);
    }
    console_.writeText(line);
    return line;
  }
  bool interactive() const override { return false; }
  void closingPause() override {}

 private:
  Console& console_;
};

}  // namespace

std::unique_ptr<LineInput> openStandardLineInput(Console& console) {
  return std::make_unique<PlainLineInput>(console);
}

}  // namespace zdx
