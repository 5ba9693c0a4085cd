#include "zdxmake/make_program.h"

#include <signal.h>

#include <array>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "coverage/coverage_file.h"
#include "coverage/node_table.h"
#include "system/case_blind_name.h"
#include "system/command_line.h"
#include "system/end_table.h"
#include "system/exit_status.h"
#include "system/input_file.h"
#include "system/message_text.h"
#include "system/standard_error.h"
#include "zdxmake/list_progress.h"
#include "zdxmake/messages.h"

namespace zdx {

namespace {

namespace messages = zdxmake_messages;

// In the order of MakeEnd.
constexpr EndTable kEndings{std::to_array<MakeEnding>({
    // end, blank line first, output, its line filled in, error, error placeholder, status
    {MakeEnd::kNormal, true, messages::kNormalEnd, false, {}, {}, kSuccess},
    {MakeEnd::kNoCompleteNode, false, messages::kNoCompleteNode, false,
     messages::kNoCompleteNodeCause, messages::kFilePlaceholder, kFailure},
    {MakeEnd::kCannotOpen, false, messages::kCannotOpen, false, messages::kFileError,
     messages::kFileErrorPlaceholder, kFailure},
    {MakeEnd::kCannotRead, false, messages::kCannotRead, false, messages::kFileError,
     messages::kFileErrorPlaceholder, kFailure},
    {MakeEnd::kBadNumber, false, messages::kBadNumber, true, messages::kCause,
     messages::kCausePlaceholder, kFailure},
    {MakeEnd::kUnexpectedEnd, false, messages::kUnexpectedEnd, true, messages::kCause,
     messages::kCausePlaceholder, kFailure},
    {MakeEnd::kCannotWrite, false, messages::kCannotWrite, false, messages::kFileError,
     messages::kFileErrorPlaceholder, kFailure},
    {MakeEnd::kDanglingLink, false, messages::kCannotWrite, false, messages::kDanglingLink,
     messages::kFilePlaceholder, kFailure},
    {MakeEnd::kLostOutput, false, {}, false, messages::kCannotWriteOutput, {}, kFailure},
    {MakeEnd::kOutOfMemory, false, {}, false, messages::kOutOfMemory, {}, kFailure},
})};

// Reads the list and writes the data file; the end it came to, unless a
// Failure or std::bad_alloc ends it first.
// The list's name as found, and the warnings of its reading, go to report.
MakeEnd build(Console& console, FileSystem& files, ReplaceHooks& hooks, ListReport& report) {
  printBanner(console, messages::kTitle);
  NodeTable table;
  {
    report.name = findFileIgnoringCase(files, messages::kReads);
    InputFile list(files, report.name);
    readListShowingProgress(list, table, console, report);
    list.close();
  }
  if (table.count == 0)
    return MakeEnd::kNoCompleteNode;
  replaceFileAtomically(files, findFileIgnoringCase(files, kCoverageFileName),
                        encodeCoverageFile(table), hooks);
  return MakeEnd::kNormal;
}

// What an end's errorPlaceholder stands for.
std::string_view errorValue(const MakeEnding& ending, const Failure* failure,
                            const ListReport& report) {
  if (failure != nullptr)
    return failure->what();
  return ending.errorPlaceholder == messages::kFilePlaceholder ? report.name : std::string_view();
}

// Takes every byte and keeps none: the console of a run that never had one.
class DiscardSink : public ByteSink {
 public:
  void flush() override {}

 private:
  void overflow(std::string_view) override {}
};

}  // namespace

// Lost output outranks every end but the lack of memory: the data file is
// done with either way, and a script must learn that the lines it waits for
// never came. The end of memory allocates nothing here.
int printMakeEnd(Console& console, ByteSink& errors, MakeEnd end, const Failure* failure,
                 const ListReport& report) {
  const MakeEnding& ending = makeEnding(end);
  if (ending.blankLineFirst)
    console.endLine();
  if (ending.namesLine && failure != nullptr) {
    console.printLine(
        fillIn(ending.output, messages::kLinePlaceholder, std::to_string(failure->line())));
  } else if (!ending.output.empty()) {
    console.printLine(ending.output);
  }
  console.flush();
  if (console.outputLost() && end != MakeEnd::kOutOfMemory) {
    const MakeEnding& lost = makeEnding(MakeEnd::kLostOutput);
    writeErrorLine(errors, lost.error);
    return lost.status;
  }
  if (ending.errorPlaceholder.empty() && !ending.error.empty()) {
    writeErrorLine(errors, ending.error);
  } else if (const std::string_view value = errorValue(ending, failure, report);
             !ending.error.empty() && !value.empty()) {
    writeErrorLine(errors, fillIn(ending.error, ending.errorPlaceholder, value));
  }
  if (report.warned && end != MakeEnd::kOutOfMemory)
    writeErrorLine(errors, fillIn(messages::kRunZdxlint, messages::kFilePlaceholder, report.name));
  return ending.status;
}

MakeEnd makeEndOf(FailureKind kind) {
  switch (kind) {
    case FailureKind::kOpen:
      return MakeEnd::kCannotOpen;
    case FailureKind::kRead:
      return MakeEnd::kCannotRead;
    case FailureKind::kBadNumber:
      return MakeEnd::kBadNumber;
    case FailureKind::kUnexpectedEnd:
      return MakeEnd::kUnexpectedEnd;
    case FailureKind::kWrite:
      return MakeEnd::kCannotWrite;
    case FailureKind::kDanglingLink:
      return MakeEnd::kDanglingLink;
  }
  return MakeEnd::kCannotRead;
}

const MakeEnding& makeEnding(MakeEnd end) {
  return kEndings[end];
}

int runMake(Console& console, ByteSink& errors, FileSystem& files, ReplaceHooks& hooks) {
  ListReport report;
  report.warnings = &errors;
  try {
    return printMakeEnd(console, errors, build(console, files, hooks, report), nullptr, report);
  } catch (const Failure& failure) {
    return printMakeEnd(console, errors, makeEndOf(failure.kind()), &failure, report);
  } catch (const std::bad_alloc&) {
    // The old data file is as it was: the replacement cleans up as an
    // exception passes.
    return printMakeEnd(console, errors, MakeEnd::kOutOfMemory, nullptr, report);
  }
}

int runZdxmake(int argc, char** argv, ReplaceHooks& hooks) {
  UnbufferedFdSink errors(2);
  try {
    if (const std::optional<int> answered = takeCommandLine(
            argc, argv, {messages::kProgram, messages::kReads, messages::kHelp, messages::kUsage}))
      return *answered;
    // Past a file-size limit, a write should fail and be reported, not kill us.
    ::signal(SIGXFSZ, SIG_IGN);
    FdSink out(1);
    Console console(out);
    PosixFileSystem files;
    return runMake(console, errors, files, hooks);
  } catch (const std::bad_alloc&) {
    // Before the run had its console: what it printed has gone out as its
    // sink was unwound.
    DiscardSink nothing;
    Console none(nothing);
    return printMakeEnd(none, errors, MakeEnd::kOutOfMemory, nullptr);
  }
}

}  // namespace zdx
