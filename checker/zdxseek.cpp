// zdxseek: loads the coverage data file and answers, for typed area codes and
// exchanges, which nodes reach them and how to dial. Takes no arguments but
// the requests for help and the version; any other is ignored with a warning.
//
// Exit status 0 after "Normal termination", 130 after Ctrl-C at a prompt (as
// for a run the user interrupted), 1 at every other end.
#include <memory>
#include <optional>
#include <string_view>

#include "checker/line_input.h"
#include "checker/lookup.h"
#include "checker/messages.h"
#include "coverage/command_line.h"
#include "coverage/console.h"
#include "coverage/coverage_file.h"
#include "coverage/failure.h"
#include "coverage/files.h"
#include "coverage/node_table.h"

namespace zdx {
namespace {

namespace messages = zdxseek_messages;

constexpr int kError = 1;
constexpr int kInterrupted = 128 + 2;  // as if ended by SIGINT

int endWith(Console& console, std::string_view message) {
  console.printLine(message);
  return kError;
}

// Ctrl-C at a prompt: the cursor already stands after the typed text.
int endOnBreak(Console& console, LineInput& input) {
  console.print(messages::kBreak);
  if (input.interactive()) {
    console.endLine();
    console.print(messages::kHitAnyKey);
    console.flush();
    input.closingPause();
    console.endLine();
  }
  return kInterrupted;
}

int run(Console& console, LineInput& input) {
  printBanner(console, messages::kTitle);
  FailureTrap trap;
  trap.arm([&](const Failure&) { return endWith(console, messages::kCannotOpen); });
  return trap.run([&] {
    NodeTable table;
    {
      InputFile file(findFileIgnoringCase(kCoverageFileName));
      console.printBlanks(16);
      console.printLine(messages::kLoading);
      console.endLine();
      trap.arm([&](const Failure&) { return endWith(console, messages::kUnspecified); });
      switch (readCoverageFile(file, table)) {
        case LoadResult::kEndedEarly:
          return endWith(console, messages::kEndedEarly);
        case LoadResult::kTooManyNodes:
          return endWith(console, messages::kTooManyNodes);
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

int main(int argc, char** argv) {
  namespace messages = zdx::zdxseek_messages;
  if (const std::optional<int> answered =
          zdx::takeCommandLine(argc, argv, {messages::kProgram, messages::kReads, messages::kHelp}))
    return *answered;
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
