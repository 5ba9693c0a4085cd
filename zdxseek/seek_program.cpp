#include "zdxseek/seek_program.h"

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
#include "system/console.h"
#include "system/end_table.h"
#include "system/exit_status.h"
#include "system/file_system.h"
#include "system/input_file.h"
#include "system/message_text.h"
#include "system/standard_error.h"
#include "terminal/prompted_read.h"
#include "zdxseek/answer_program.h"
#include "zdxseek/dialogue.h"
#include "zdxseek/messages.h"

namespace zdx {

namespace {

namespace messages = zdxseek_messages;

// In the order of SeekEnd.
constexpr EndTable kEndings{std::to_array<SeekEnding>({
    // end, output, error, error placeholder, status
    {SeekEnd::kNormal, {}, {}, {}, kSuccess},
    // Standard error says why the file could not be opened or read.
    {SeekEnd::kCannotOpen, messages::kCannotOpen, messages::kFileError,
     messages::kFileErrorPlaceholder, kFailure},
    {SeekEnd::kCannotLoad, messages::kUnspecified, messages::kFileError,
     messages::kFileErrorPlaceholder, kFailure},
    {SeekEnd::kEndedEarly, messages::kEndedEarly, messages::kEndsBeforeLastNode,
     messages::kFilePlaceholder, kFailure},
    {SeekEnd::kTooManyNodes, messages::kTooManyNodes, messages::kHoldsTooManyNodes,
     messages::kFilePlaceholder, kFailure},
    {SeekEnd::kDialogueFailure, messages::kUnspecified, messages::kCause, messages::kCause,
     kFailure},
    {SeekEnd::kBreak, messages::kBreak, {}, {}, kInterrupted},
    {SeekEnd::kLostOutput, {}, messages::kCannotWriteOutput, {}, kFailure},
    {SeekEnd::kOutOfMemory, {}, messages::kOutOfMemory, {}, kFailure},
})};

// How far a run came, and how it ended.
struct Outcome {
  SeekEnd end = SeekEnd::kNormal;
  std::optional<Failure> failure;
  std::string file;       // the data file's name as found
  int status = kSuccess;  // the dialogue's, for kNormal
};

Outcome endOf(LoadResult result, const std::string& file) {
  switch (result) {
    case LoadResult::kEndedEarly:
      return {SeekEnd::kEndedEarly, std::nullopt, file};
    case LoadResult::kTooManyNodes:
      return {SeekEnd::kTooManyNodes, std::nullopt, file};
    case LoadResult::kComplete:
      break;
  }
  return {};
}

// The data file is loaded with the terminal in its own mode: its keys end,
// interrupt or stop a load that waits (a FIFO in the file's place, a hung
// mount) as for any program, and a load that fails never changes it. The
// line input, with raw mode where it is used, starts with the dialogue.
Outcome seek(Console& console, FileSystem& files, const LineInputOpener& openInput,
             const std::optional<std::string>& dataFile, std::unique_ptr<LineInput>& input) {
  SeekPhase phase = SeekPhase::kOpening;
  try {
    printBanner(console, messages::kTitle);
    console.flush();  // shown before an open that may wait
    NodeTable table;
    {
      const std::string name =
          dataFile ? *dataFile : findFileIgnoringCase(files, kCoverageFileName);
      InputFile file(files, name);
      phase = SeekPhase::kLoading;
      console.printBlanks(16);
      console.printLine(messages::kLoading);
      console.endLine();
      console.flush();  // shown while the file is read
      const LoadResult loaded = readCoverageFile(file, table);
      if (loaded != LoadResult::kComplete)
        return endOf(loaded, name);
      file.close();
    }
    phase = SeekPhase::kDialogue;
    input = openInput();
    return {SeekEnd::kNormal, std::nullopt, {}, runDialogue(table, console, *input)};
  } catch (const Failure& failure) {
    return {seekEndOf(phase), failure, {}};
  } catch (const BreakRequested&) {
    return {SeekEnd::kBreak, std::nullopt, {}};
  }
}

// The one place an end is printed. The line input lives until every byte of
// standard output is written, so that raw mode, where used, lasts as long,
// and goes before standard error is written, so that its line reads as on any
// terminal. Lost output outranks every other end.
int printEnd(Console& console, ByteSink& errors, const Outcome& outcome,
             std::unique_ptr<LineInput>& input, const std::optional<std::string>& dataFile) {
  const SeekEnding& ending = seekEnding(outcome.end);
  if (!ending.output.empty()) {
    if (outcome.end == SeekEnd::kBreak) {
      // The cursor already stands after the typed text.
      console.print(ending.output);
      if (input != nullptr && input->interactive()) {
        console.endLine();
        console.print(messages::kHitAnyKey);
        console.flush();
        input->closingPause();
        console.endLine();
      }
    } else if (outcome.end == SeekEnd::kCannotOpen && dataFile) {
      console.printLine(fillIn(ending.output, messages::kReads, *dataFile));
    } else {
      console.printLine(ending.output);
    }
  }
  console.flush();
  input.reset();
  if (console.outputLost()) {
    const SeekEnding& lost = seekEnding(SeekEnd::kLostOutput);
    writeErrorLine(errors, lost.error);
    return lost.status;
  }
  const std::string_view value =
      outcome.failure ? std::string_view(outcome.failure->what()) : outcome.file;
  if (!ending.error.empty() && !value.empty())
    writeErrorLine(errors, fillIn(ending.error, ending.errorPlaceholder, value));
  return outcome.end == SeekEnd::kNormal ? outcome.status : ending.status;
}

// What the line input's failures say: the details the dialogue's end prints.
constexpr ReadFailureTexts kReadFailures{messages::kInputEnded, messages::kCannotReadInput,
                                         messages::kReasonPlaceholder,
                                         messages::kCannotWriteOutput};

}  // namespace

SeekEnd seekEndOf(SeekPhase phase) {
  switch (phase) {
    case SeekPhase::kOpening:
      return SeekEnd::kCannotOpen;
    case SeekPhase::kLoading:
      return SeekEnd::kCannotLoad;
    case SeekPhase::kDialogue:
      break;
  }
  return SeekEnd::kDialogueFailure;
}

const SeekEnding& seekEnding(SeekEnd end) {
  return kEndings[end];
}

int runSeek(Console& console, ByteSink& errors, FileSystem& files, const LineInputOpener& openInput,
            const std::optional<std::string>& dataFile) {
  std::unique_ptr<LineInput> input;
  const Outcome outcome = seek(console, files, openInput, dataFile, input);
  return printEnd(console, errors, outcome, input, dataFile);
}

int runZdxseek(int argc, char** argv) {
  UnbufferedFdSink errors(2);
  // Arguments ask for answers but for a request or a wrong option, so the
  // lack of memory before they are sorted ends as it ends the answers.
  const bool answering = argc > 1;
  try {
    const std::vector<std::string_view> args = argumentsOf(argc, argv);
    UnbufferedFdSink requestOut(1);
    const CommandLine line =
        takeArguments(args, {messages::kProgram, messages::kHelp, kAnswerOptions}, requestOut);
    if (const std::optional<int> status =
            endOfCommandLine(line, messages::kProgram, messages::kUsage, errors))
      return *status;
    if (asksForAnswers(line.arguments))
      return runAnswerCommand(line.arguments);
    FdSink out(1);
    Console console(out);
    PosixFileSystem files;
    return runSeek(
        console, errors, files,
        [&console] { return openStandardLineInput(console, kReadFailures); },
        dataFileOf(line.arguments));
  } catch (const std::bad_alloc&) {
    // The unwinding has flushed standard output and closed the line input,
    // which restores the terminal, before this line is written.
    writeErrorLine(errors, seekEnding(SeekEnd::kOutOfMemory).error);
    return answering ? answerEnding(AnswerEnd::kOutOfMemory).status
                     : seekEnding(SeekEnd::kOutOfMemory).status;
  }
}

}  // namespace zdx
