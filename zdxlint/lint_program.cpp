#include "zdxlint/lint_program.h"

#include <array>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "list/list_format.h"
#include "system/case_blind_name.h"
#include "system/command_line.h"
#include "system/console.h"
#include "system/end_table.h"
#include "system/exit_status.h"
#include "system/failure.h"
#include "system/file_system.h"
#include "system/input_file.h"
#include "system/message_text.h"
#include "system/standard_error.h"
#include "system/standard_input.h"
#include "zdxlint/lint.h"
#include "zdxlint/messages.h"

namespace zdx {

namespace {

namespace messages = zdxlint_messages;

// In the order of LintEnd.
constexpr EndTable kEndings{std::to_array<LintEnding>({
    // end, error, reason, usage, summary, status
    {LintEnd::kClean, {}, false, false, true, kSuccess},
    {LintEnd::kFindings, {}, false, false, true, kCheckFailed},
    {LintEnd::kAnswered, {}, false, false, false, kSuccess},
    {LintEnd::kCannotOpen, {}, true, false, false, kTrouble},
    {LintEnd::kCannotRead, {}, true, false, false, kTrouble},
    {LintEnd::kLostOutput, messages::kCannotWriteOutput, false, false, false, kTrouble},
    {LintEnd::kUnknownOption, messages::kUnknownOption, false, true, false, kUsage},
    {LintEnd::kTooManyArguments, messages::kTooManyArguments, false, true, false, kUsage},
    {LintEnd::kOutOfMemory, messages::kOutOfMemory, false, false, false, kTrouble},
})};

struct Settings {
  LintOptions lint;
  bool quiet = false;  // errors only, no summary
};

// How a run ended, with what its lines name.
struct Outcome {
  LintEnd end = LintEnd::kAnswered;
  std::string option;
  LintSummary summary;
  std::optional<Failure> failure;
};

Outcome ended(LintEnd end) {
  Outcome outcome;
  outcome.end = end;
  return outcome;
}

// Each finding a line on out, as it is found, so that memory stays flat
// however long the list. Output that is lost ends the reading at once.
class PrintedFindings : public DiagnosticSink {
 public:
  PrintedFindings(ByteSink& out, std::string_view fileName, bool errorsOnly)
      : out_(out), fileName_(fileName), errorsOnly_(errorsOnly) {}

  void report(const Diagnostic& diagnostic) override {
    if (errorsOnly_ && diagnostic.severity != Severity::kError)
      return;
    out_.write(formatDiagnostic(fileName_, diagnostic));
    out_.write("\n");
    if (out_.lost())
      throw Failure(FailureKind::kWrite);
    ++printed_;
  }

  std::int64_t printed() const { return printed_; }

 private:
  ByteSink& out_;
  std::string_view fileName_;
  bool errorsOnly_;
  std::int64_t printed_ = 0;
};

// operand: FILE; none: EXCH.LST, found without regard to letter case.
Outcome lint(ByteSink& out, FileSystem& files, std::optional<std::string_view> operand,
             const Settings& settings) {
  const bool standardInput = operand == messages::kStandardInput;
  const std::string name = standardInput ? std::string(messages::kStandardInputName)
                           : operand     ? std::string(*operand)
                                         : findFileIgnoringCase(files, kListFileName);
  PrintedFindings findings(out, name, settings.quiet);
  Outcome outcome;
  try {
    if (standardInput) {
      StandardInput input(files, name);
      outcome.summary = lintExchangeList(input, settings.lint, findings);
    } else {
      InputFile file(files, name);
      outcome.summary = lintExchangeList(file, settings.lint, findings);
      file.close();
    }
  } catch (const Failure& failure) {
    out.flush();  // what was found before the failure
    switch (failure.kind()) {
      case FailureKind::kWrite:
        return ended(LintEnd::kLostOutput);
      case FailureKind::kOpen:
        outcome.end = LintEnd::kCannotOpen;
        break;
      default:
        outcome.end = LintEnd::kCannotRead;
        break;
    }
    outcome.failure = failure;
    return outcome;
  }
  out.flush();
  if (out.lost())
    return ended(LintEnd::kLostOutput);
  outcome.end = findings.printed() > 0 ? LintEnd::kFindings : LintEnd::kClean;
  return outcome;
}

Outcome run(std::span<const std::string_view> args, ByteSink& out, FileSystem& files,
            Settings& settings) {
  constexpr std::array<OptionSpec, 2> kOptions = {{{"pedantic"}, {"quiet", 'q'}}};
  const CommandLine line =
      takeArguments(args, {messages::kProgram, messages::kHelp, kOptions}, out);
  if (const std::optional<LintEnd> end = endOfReading<LintEnd>(
          line.reading, {LintEnd::kAnswered, LintEnd::kLostOutput, LintEnd::kUnknownOption})) {
    Outcome outcome = ended(*end);
    outcome.option = line.arguments.unknownOption;
    return outcome;
  }
  const Arguments& read = line.arguments;
  for (const GivenOption& option : read.options) {
    if (option.name == "pedantic")
      settings.lint.pedantic = true;
    else
      settings.quiet = true;
  }
  const std::vector<std::string_view>& names = read.operands;
  if (names.size() > 1)
    return ended(LintEnd::kTooManyArguments);
  return lint(out, files, names.empty() ? std::nullopt : std::optional(names[0]), settings);
}

std::string counted(std::int64_t count, std::string_view noun) {
  std::string text = std::to_string(count) + " " + std::string(noun);
  if (count != 1)
    text += 's';
  return text;
}

std::string summaryLine(const LintSummary& summary, const Settings& settings) {
  std::string line(settings.lint.pedantic ? messages::kPedanticSummary : messages::kSummary);
  line = fillIn(line, messages::kNotesPlaceholder, counted(summary.notes, messages::kNote));
  line =
      fillIn(line, messages::kWarningsPlaceholder, counted(summary.warnings, messages::kWarning));
  line = fillIn(line, messages::kErrorsPlaceholder, counted(summary.errors, messages::kError));
  return fillIn(line, messages::kNodesPlaceholder, counted(summary.nodes, messages::kNode));
}

// The one place an end is printed.
int printEnd(ByteSink& errors, const Outcome& outcome, const Settings& settings) {
  const LintEnding& ending = lintEnding(outcome.end);
  if (outcome.end == LintEnd::kUnknownOption) {
    writeErrorLine(errors, fillIn(ending.error, messages::kOptionPlaceholder, outcome.option));
  } else if (!ending.error.empty()) {
    writeErrorLine(errors, ending.error);
  }
  if (ending.reason && outcome.failure && *outcome.failure->what() != '\0')
    writeErrorLine(errors, fillIn(messages::kFileError, messages::kFileErrorPlaceholder,
                                  outcome.failure->what()));
  if (ending.usage)
    writeErrorLine(errors, messages::kUsage);
  if (ending.summary && !settings.quiet)
    writeErrorLine(errors, summaryLine(outcome.summary, settings));
  errors.flush();
  return ending.status;
}

}  // namespace

const LintEnding& lintEnding(LintEnd end) {
  return kEndings[end];
}

int runLint(std::span<const std::string_view> args, ByteSink& out, ByteSink& errors,
            FileSystem& files) {
  Settings settings;
  const Outcome outcome = run(args, out, files, settings);
  return printEnd(errors, outcome, settings);
}

int runZdxlint(int argc, char** argv) {
  UnbufferedFdSink errors(2);
  try {
    const std::vector<std::string_view> args = argumentsOf(argc, argv);
    FdSink out(1);
    PosixFileSystem files;
    return runLint(args, out, errors, files);
  } catch (const std::bad_alloc&) {
    // Standard output, flushed as it was unwound, keeps the findings so far.
    return printEnd(errors, ended(LintEnd::kOutOfMemory), Settings());
  }
}

}  // namespace zdx
