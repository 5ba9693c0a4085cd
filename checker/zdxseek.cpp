// zdxseek: loads the coverage data file and answers, for typed area codes and
// exchanges, which nodes reach them and how to dial.
#include <memory>

#include "checker/line_input.h"
#include "checker/lookup.h"
#include "coverage/console.h"
#include "coverage/coverage_file.h"
#include "coverage/failure.h"
#include "coverage/files.h"
#include "coverage/node_table.h"

namespace zdx {
namespace {

constexpr std::string_view kTitle =
    "** ZDXSEEK: Check phone exchanges for accessibility via PC-Pursuit **";

int endWith(Console& console, std::string_view message) {
  console.printLine(message);
  return 1;
}

// Ctrl-C at a prompt: the cursor already stands after the typed text.
int endOnBreak(Console& console, LineInput& input) {
  console.print("*Break*");
  if (input.interactive()) {
    console.endLine();
    console.print("Hit any key to return to system");
    console.flush();
    input.closingPause();
    console.endLine();
  }
  return 0;
}

int run(Console& console, LineInput& input) {
  printBanner(console, kTitle);
  FailureTrap trap;
  trap.arm([&](const Failure&) { return endWith(console, "Cannot open file 'ZDXEXCH.DAT'"); });
  return trap.run([&] {
    NodeTable table;
    {
      InputFile file(findFileIgnoringCase(kCoverageFileName));
      console.printBlanks(16);
      console.printLine("Loading data file......please wait");
      console.endLine();
      trap.arm(
          [&](const Failure&) { return endWith(console, "Unspecified error.  Program aborts."); });
      switch (readCoverageFile(file, table)) {
        case LoadResult::kEndedEarly:
          return endWith(console, "Premature end of input file.  Program aborts.");
        case LoadResult::kTooManyNodes:
          return endWith(console, "Too many nodes in input file.  Program aborts.");
        case LoadResult::kComplete:
          break;
      }
      file.close();
    }
    try {
      return runLookup(table, console, input);
    } catch (const BreakRequested&) {
      return endOnBreak(console, input);
    }
  });
}

}  // namespace
}  // namespace zdx

int main() {
  zdx::FdSink out(1);
  zdx::Console console(out);
  int status;
  {
    const std::unique_ptr<zdx::LineInput> input = zdx::openStandardLineInput(console);
    status = zdx::run(console, *input);
    console.flush();
  }
  return status;
}
