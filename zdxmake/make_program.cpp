#include "zdxmake/make_program.h"

#include <signal.h>

#include <array>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // end, blank line first, output, the file it names, its line filled in, error,
    // error placeholder, usage, status
    {MakeEnd::kNormal, true, messages::kNormalEnd, {}, false, {}, {}, false, kSuccess},
    {MakeEnd::kNoCompleteNode,
     false,
     messages::kNoCompleteNode,
     {},
     false,
     messages::kNoCompleteNodeCause,
     messages::kFilePlaceholder,
     false,
     kFailure},
    {MakeEnd::kCannotOpen, false, messages::kCannotOpen, messages::kReads, false,
     messages::kFileError, messages::kFileErrorPlaceholder, false, kFailure},
    {MakeEnd::kCannotRead, false, messages::kCannotRead, messages::kReads, false,
     messages::kFileError, messages::kFileErrorPlaceholder, false, kFailure},
    {MakeEnd::kBadNumber, false, messages::kBadNumber, messages::kReads, true, messages::kCause,
     messages::kCausePlaceholder, false, kFailure},
    {MakeEnd::kUnexpectedEnd, false, messages::kUnexpectedEnd, messages::kReads, true,
     messages::kCause, messages::kCausePlaceholder, false, kFailure},
    {MakeEnd::kCannotWrite, false, messages::kCannotWrite, messages::kWrites, false,
     messages::kFileError, messages::kFileErrorPlaceholder, false, kFailure},
    {MakeEnd::kDanglingLink, false, messages::kCannotWrite, messages::kWrites, false,
     messages::kDanglingLink, messages::kFilePlaceholder, false, kFailure},
    {MakeEnd::kTooManyArguments,
     false,
     {},
     {},
     false,
     messages::kTooManyArguments,
     {},
     true,
     kUsage},
    {MakeEnd::kOutputWithoutValue,
     false,
     {},
     {},
     false,
     messages::kOutputWithoutValue,
     {},
     true,
     kUsage},
    {MakeEnd::kLostOutput, false, {}, {}, false, messages::kCannotWriteOutput, {}, false, kFailure},
    {MakeEnd::kOutOfMemory, false, {}, {}, false, messages::kOutOfMemory, {}, false, kFailure},
})};

// The options zdxmake takes besides the requests for help and the version.
constexpr std::array<KnownOption, 1> kOptions = {{{"output", 'o', true}}};
constexpr std::string_view kOutputOption = kOptions[0].name;

// The files the command line names, or the end of one that zdxmake does not
// take. The last --output counts.
std::optional<MakeEnd> readMakeFiles(const Arguments& read, MakeFiles& given) {
  if (const GivenOption* output = read.last(kOutputOption)) {
    if (output->valueMissing)
      return MakeEnd::kOutputWithoutValue;
    given.data = std::string(output->value);
  }
  if (read.operands.size() > 1)
    return MakeEnd::kTooManyArguments;
  if (!read.operands.empty())
    given.list = std::string(read.operands.front());
  return std::nullopt;
}

// Reads the list and writes the data file; the end it came to, unless a
// Failure or std::bad_alloc ends it first.
// The list's name as found, and the warnings of its reading, go to report.
MakeEnd build(Console& console, FileSystem& files, ReplaceHooks& hooks, const MakeFiles& given,
              ListReport& report) {
  printBanner(console, messages::kTitle);
  NodeTable table;
  {
    report.name = given.list ? *given.list : findFileIgnoringCase(files, messages::kReads);
    InputFile list(files, report.name);
    readListShowingProgress(list, table, console, report);
    list.close();
  }
  if (table.count == 0)
    return MakeEnd::kNoCompleteNode;
  replaceFileAtomically(files,
                        given.data ? *given.data : findFileIgnoringCase(files, messages::kWrites),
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
                 const ListReport& report, const MakeFiles& given) {
  const MakeEnding& ending = makeEnding(end);
  if (ending.blankLineFirst)
    console.endLine();
  if (!ending.output.empty()) {
    std::string output(ending.output);
    if (const std::optional<std::string>& named =
            ending.outputFile == messages::kReads ? given.list : given.data;
        named && !ending.outputFile.empty())
      output = fillIn(output, ending.outputFile, *named);
    // The line is the last N, after the file's name, which may hold an N of its own.
    if (ending.namesLine && failure != nullptr)
      output.replace(output.rfind(messages::kLinePlaceholder), messages::kLinePlaceholder.size(),
                     std::to_string(failure->line()));
    console.printLine(output);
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
  if (ending.usage)
    writeErrorLine(errors, messages::kUsage);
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

int runMake(Console& console, ByteSink& errors, FileSystem& files, ReplaceHooks& hooks,
            const MakeFiles& given) {
  ListReport report;
  report.warnings = &errors;
  try {
    return printMakeEnd(console, errors, build(console, files, hooks, given, report), nullptr,
                        report, given);
  } catch (const Failure& failure) {
    return printMakeEnd(console, errors, makeEndOf(failure.kind()), &failure, report, given);
  } catch (const std::bad_alloc&) {
    // The old data file is as it was: the replacement cleans up as an
    // exception passes.
    return printMakeEnd(console, errors, MakeEnd::kOutOfMemory, nullptr, report, given);
  }
}

int runZdxmake(int argc, char** argv, ReplaceHooks& hooks) {
  UnbufferedFdSink errors(2);
  try {
    const std::vector<std::string_view> args = argumentsOf(argc, argv);
    UnbufferedFdSink requestOut(1);
    const CommandLine line =
        takeArguments(args, {messages::kProgram, messages::kHelp, kOptions}, requestOut);
    if (const std::optional<int> status =
            endOfCommandLine(line, messages::kProgram, messages::kUsage, errors))
      return *status;
    MakeFiles given;
    if (const std::optional<MakeEnd> refused = readMakeFiles(line.arguments, given)) {
      DiscardSink nothing;
      Console none(nothing);
      return printMakeEnd(none, errors, *refused, nullptr);
    }
    // Past a file-size limit, a write should fail and be reported, not kill us.
    ::signal(SIGXFSZ, SIG_IGN);
    FdSink out(1);
    Console console(out);
    PosixFileSystem files;
    return runMake(console, errors, files, hooks, given);
  } catch (const std::bad_alloc&) {
    // Before the run had its console: what it printed has gone out as its
    // sink was unwound.
    DiscardSink nothing;
    Console none(nothing);
    return printMakeEnd(none, errors, MakeEnd::kOutOfMemory, nullptr);
  }
}

}  // namespace zdx
