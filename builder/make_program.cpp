#include "builder/make_program.h"

#include <signal.h>

#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "builder/exchange_list.h"
#include "builder/messages.h"
#include "coverage/command_line.h"
#include "coverage/console.h"
#include "coverage/coverage_file.h"
#include "coverage/files.h"
#include "coverage/message_text.h"
#include "coverage/node_table.h"

namespace zdx {

namespace {

namespace messages = zdxmake_messages;

constexpr int kSuccess = 0;
constexpr int kError = 1;

int run(Console& console, ReplaceHooks& hooks) {
  printBanner(console, messages::kTitle);
  NodeTable table;
  FailureTrap trap;
  trap.arm([&console](const Failure& failure) {
    console.printLine(makeFailureMessage(failure));
    if (const std::optional<std::string> reason = makeFailureReason(failure))
      writeAll(2, *reason + "\n");
    return kError;
  });
  return trap.run([&] {
    {
      InputFile list(findFileIgnoringCase(messages::kReads));
      readExchangeList(list, table, console);
      list.close();
    }
    if (table.count == 0) {
      console.printLine(messages::kNoCompleteNode);
      return kError;
    }
    writeCoverageFile(table, findFileIgnoringCase(kCoverageFileName), hooks);
    console.endLine();
    console.printLine(messages::kNormalEnd);
    return kSuccess;
  });
}

int runWithOutput(int argc, char** argv, ReplaceHooks& hooks) {
  if (const std::optional<int> answered =
          takeCommandLine(argc, argv, {messages::kProgram, messages::kReads, messages::kHelp}))
    return *answered;
  // Past a file-size limit, a write should fail and be reported, not kill us.
  ::signal(SIGXFSZ, SIG_IGN);
  FdSink out(1);
  Console console(out);
  const int status = run(console, hooks);
  console.flush();
  // The data file is done with either way; output that was lost makes the
  // run a failure all the same, or a script would never learn of it.
  if (out.lost()) {
    writeAll(2, cannotWriteOutput(messages::kProgram) + "\n");
    return kError;
  }
  return status;
}

}  // namespace

std::string makeFailureMessage(const Failure& failure) {
  const std::string line = std::to_string(failure.line());
  switch (failure.kind()) {
    case FailureKind::kOpen:
      return std::string(messages::kCannotOpen);
    case FailureKind::kRead:
      return std::string(messages::kCannotRead);
    case FailureKind::kWrite:
    case FailureKind::kDanglingLink:
      return std::string(messages::kCannotWrite);
    case FailureKind::kBadNumber:
      return fillIn(messages::kBadNumber, messages::kLinePlaceholder, line);
    case FailureKind::kUnexpectedEnd:
      return fillIn(messages::kUnexpectedEnd, messages::kLinePlaceholder, line);
  }
  return std::string(messages::kCannotRead);
}

std::optional<std::string> makeFailureReason(const Failure& failure) {
  if (failure.kind() == FailureKind::kDanglingLink)
    return fillIn(messages::kDanglingLink, messages::kFilePlaceholder, failure.what());
  return std::nullopt;
}

int runZdxmake(int argc, char** argv, ReplaceHooks& hooks) {
  try {
    return runWithOutput(argc, argv, hooks);
  } catch (const std::bad_alloc&) {
    // The output so far went out as its sink was unwound; the old data file
    // is as it was, for the replacement cleans up as an exception passes.
    // Nothing on this road allocates.
    writeAll(2, messages::kOutOfMemory);
    writeAll(2, "\n");
    return kError;
  }
}

}  // namespace zdx
