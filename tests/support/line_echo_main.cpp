// line_echo: reads lines with the standard line input and shows each as the
// program got it, for tests of the line input on a terminal and on a pipe.
// Usage: line_echo [prompt]. An empty line ends it.
#include <cstdio>
#include <memory>
#include <string>

#include "system/console.h"
#include "system/failure.h"
#include "terminal/prompted_read.h"

namespace {

std::string visible(const std::string& line) {
  std::string shown;
  for (const char c : line) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '\\') {
      shown.push_back(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown.append(escaped);
    }
  }
  return shown;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string prompt = argc > 1 ? argv[1] : "Line: ";
  zdx::FdSink out(1);
  zdx::Console console(out);
  int status = 0;
  {
    const std::unique_ptr<zdx::LineInput> input = zdx::openStandardLineInput(
        console, {"line_echo: input ended inside a line", "line_echo: cannot read: REASON",
                  "REASON", "line_echo: cannot write"});
    try {
      for (;;) {
        const std::string line = input->readPromptedLine(prompt);
        console.print("|");  // at the cursor, as the dialogue's answers are
        console.endLine();
        console.printLine("got [" + visible(line) + "]");
        if (line.empty())
          break;
      }
    } catch (const zdx::BreakRequested&) {
      console.print("*Break*");
      if (input->interactive()) {
        console.endLine();
        console.print("Hit any key to return to system");
        input->closingPause();
        console.endLine();
      }
    } catch (const zdx::Failure&) {
      console.printLine("Unspecified error.  Program aborts.");
      status = 1;
    }
  }
  console.flush();
  return status;
}
