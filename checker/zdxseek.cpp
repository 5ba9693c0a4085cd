// zdxseek: loads the coverage data file and answers, for typed area codes and
// exchanges, which nodes reach them and how to dial. Takes no arguments but
// the requests for help and the version; any other is ignored with a warning.
//
// Exit status 0 after "Normal termination", 130 after Ctrl-C at a prompt (as
// for a run the user interrupted), 1 at every other end, and whenever
// standard output could not be written (with one line on standard error).
#include <functional>
#include <memory>
#include <optional>
#include <string>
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

// The data file is loaded with the terminal in its own mode: its keys end,
// interrupt or stop a load that waits (a FIFO in the file's place, a hung
// mount) as for any program, and a load that fails never changes it. The
// line input, with raw mode where it is used, starts with the dialogue.
int run(Console& console, const std::function<LineInput&()>& startDialogue) {
  printBanner(console, messages::kTitle);
  console.flush();  // shown before an open that may wait
  FailureTrap trap;
  trap.arm([&](const Failure&) { return endWith(console, messages::kCannotOpen); });
  return trap.run([&] {
    NodeTable table;
    {
      PosixFileSystem files;
      InputFile file(files, findFileIgnoringCase(files, kCoverageFileName));
      console.printBlanks(16);
      console.printLine(messages::kLoading);
      console.endLine();
      console.flush();  // shown while the file is read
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
    LineInput& input = startDialogue();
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
  // Lives on after run(), so that raw mode, where used, lasts until every
  // byte is written.
  std::unique_ptr<zdx::LineInput> input;
  int status = zdx::run(console, [&]() -> zdx::LineInput& {
    input = zdx::openStandardLineInput(console);
    return *input;
  });
  console.flush();
  input.reset();  // the terminal in its own mode again, for standard error
  if (console.outputLost()) {
    zdx::writeAll(2, std::string(messages::kCannotWriteOutput) + "\n");
    status = zdx::kError;
  }
  return status;
}
