/*
 * Carries a run of the command from its arguments to its exit status. run() reads the options and
 * hands over to lint(), or to fixList() when the list is to be fixed or its fixes shown. Either
 * one turns a Failure into an Outcome, and printEnd() looks that up in kEndings for the lines to
 * print and the status. Findings and diffs go to out, while errors, usage and the summary go to
 * errors. runLint() owns the Settings, because run() fills them in and printEnd() still needs them
 * afterwards.
 */
#include "zdxlint/lint_program.h"

#include <array>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "list/list_format.h"
#include "system/atomic_replace.h"
#include "system/case_blind_name.h"
#include "system/command_line.h"
#include "system/console.h"
#include "system/end_table.h"
#include "system/exit_status.h"
#include "system/failure.h"
#include "system/file_system.h"
#include "system/input_file.h"
#include "system/memory_source.h"
#include "system/message_text.h"
#include "system/standard_error.h"
#include "system/standard_input.h"
#include "system/standard_run.h"
#include "zdxlint/fix_planner.h"
#include "zdxlint/lint.h"
#include "zdxlint/list_fixes.h"
#include "zdxlint/messages.h"
#include "zdxlint/unified_diff.h"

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
    {LintEnd::kFixed, {}, false, false, true, kSuccess},
    {LintEnd::kFixedWithFindings, {}, false, false, true, kCheckFailed},
    {LintEnd::kNoChanges, {}, false, false, false, kSuccess},
    {LintEnd::kChanges, {}, false, false, false, kCheckFailed},
    {LintEnd::kCannotWrite, {}, true, false, false, kTrouble},
    {LintEnd::kFixStandardInput, messages::kFixStandardInput, false, true, false, kUsage},
})};

struct Settings {
  LintOptions lint;
  bool quiet = false;  // errors only, no summary
  bool fix = false;    // rewrite the list with its fixes made
  bool diff = false;   // print its fixes as a unified diff
  // Read only by fixList(), so --unsafe-fixes changes nothing in a run without --fix or --diff.
  FixOptions fixes;
};

// How a run ended, with what its lines name.
struct Outcome {
  LintEnd end = LintEnd::kAnswered;
  std::string option;
  LintSummary summary;
  // Set where reading or writing failed; printEnd() takes the reason it prints from its text.
  std::optional<Failure> failure;
  std::int64_t fixes = 0;   // --fix: those made
  std::int64_t remain = 0;  // --fix: the findings printed after them
};

// For ends that carry no failure, option or counts.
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
    // A finding held back here is not counted in printed_ either, so with --quiet a list that has
    // only warnings ends as kClean.
    if (errorsOnly_ && diagnostic.severity != Severity::kError)
      return;
    out_.write(formatDiagnostic(fileName_, diagnostic));
    out_.write("\n");
    // The failure is given no text. fixList() relies on that to tell lost output from a failed
    // rewrite, which names the list.
    if (out_.lost())
      throw Failure(FailureKind::kWrite);
    ++printed_;
  }

  std::int64_t printed() const { return printed_; }

 private:
  ByteSink& out_;
  // Only a view: the string behind it must outlive this sink, as the local name does in lint() and
  // fixList().
  std::string_view fileName_;
  bool errorsOnly_;
  std::int64_t printed_ = 0;
};

// operand: FILE; none: EXCH.LST, found without regard to letter case.
Outcome lint(ByteSink& out, FileSystem& files, std::optional<std::string_view> operand,
             const Settings& settings) {
  // A missing operand compares unequal to any value, so it leads to the default list file and not
  // to standard input.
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
      // Any other kind of Failure counts as trouble with reading. Exceptions that are not a
      // Failure, such as std::bad_alloc, pass through to the caller.
      default:
        outcome.end = LintEnd::kCannotRead;
        break;
    }
    outcome.failure = failure;
    return outcome;
  }
  // Flushed before the end is chosen: output may be lost only at this point, and the run must then
  // not report success.
  out.flush();
  if (out.lost())
    return ended(LintEnd::kLostOutput);
  outcome.end = findings.printed() > 0 ? LintEnd::kFindings : LintEnd::kClean;
  return outcome;
}

// The whole of source.
std::string readWhole(ByteSource& source) {
  std::string bytes;
  // Takes up to 65536 bytes at a time. A short read is appended as it came; only a read of 0 bytes
  // ends the loop.
  std::array<char, std::size_t{1} << 16> buffer;
  while (const std::size_t got = source.read(buffer.data(), buffer.size()))
    bytes.append(buffer.data(), got);
  return bytes;
}

// Findings only counted: whether a list has any, or errors once fixed.
class CountedFindings : public DiagnosticSink {
 public:
  // Nothing to keep: the counts come back in the LintSummary that lintExchangeList returns.
  void report(const Diagnostic&) override {}
};

// --fix and --diff: the list read whole, its fixes planned, then either the
// diff printed, or the list rewritten and what remains reported.
Outcome fixList(ByteSink& out, FileSystem& files, std::optional<std::string_view> operand,
                const Settings& settings) {
  const bool standardInput = operand == messages::kStandardInput;
  // Standard input has no file to write back to, so this is refused before a byte is read. --diff
  // alone still accepts it.
  if (standardInput && settings.fix)
    return ended(LintEnd::kFixStandardInput);
  const std::string name = standardInput ? std::string(messages::kStandardInputName)
                           : operand     ? std::string(*operand)
                                         : findFileIgnoringCase(files, kListFileName);
  Outcome outcome;
  try {
    // A file is read for its fixes a line at a time, and whole again only
    // when it has some: a list without one takes memory that does not grow
    // with its length. Standard input is read once, whole.
    std::string list;
    PlannedFixes planned;
    if (standardInput) {
      StandardInput input(files, name);
      list = readWhole(input);
      planned = planListFixes(list, settings.fixes);
    } else {
      // A list in which zdxlint finds nothing, notes included, has nothing
      // to fix: one reading, as fast as zdxlint's own.
      {
        // A copy, so that turning notes on for this check leaves the user's own setting in force
        // for later readings and the summary.
        LintOptions everything = settings.lint;
        everything.pedantic = true;
        InputFile file(files, name);
        CountedFindings counted;
        const LintSummary found = lintExchangeList(file, everything, counted);
        file.close();
        if (found.notes + found.warnings + found.errors == 0) {
          outcome.summary = found;
          // With --fix the run still prints its summary, with 0 fixes and 0 remaining; with --diff
          // alone it ends without a line.
          outcome.end = settings.fix ? LintEnd::kFixed : LintEnd::kNoChanges;
          return outcome;
        }
      }
      // Opened anew, as the check above has read its own InputFile to the end.
      InputFile file(files, name);
      planned = planListFixes(file, settings.fixes);
      file.close();
      // With nothing to rewrite, lint() reports straight from the file, and its end is then recast
      // as one of --fix's. It gets the name already found, so the default is not searched for
      // again.
      if (planned.edits.empty() && settings.fix) {
        const Outcome linted = lint(out, files, name, settings);
        // An end other than these two is a failure of lint() and is passed on as it is, with its
        // reason.
        if (linted.end != LintEnd::kClean && linted.end != LintEnd::kFindings)
          return linted;
        outcome = linted;
        outcome.end = linted.end == LintEnd::kClean ? LintEnd::kFixed : LintEnd::kFixedWithFindings;
        const LintSummary& found = linted.summary;
        // The sink that counted the printed lines is gone with lint(), so the number is worked out
        // from the summary. No notes, 3 warnings and 1 error give 4, or 1 with --quiet.
        outcome.remain =
            settings.quiet ? found.errors : found.notes + found.warnings + found.errors;
        return outcome;
      }
      // Without edits, which only a run without --fix brings here, list stays empty. Applying no
      // edits leaves it equal to fixed, and the run ends as kNoChanges.
      if (!planned.edits.empty()) {
        InputFile again(files, name);
        list = readWhole(again);
        again.close();
      }
    }
    std::string fixed = applyEdits(list, planned.edits);
    // This comes before any rewriting and returns, so with both --fix and --diff a list that has
    // edits is shown as a diff and its file left alone.
    if (settings.diff) {
      out.write(unifiedDiff(name, list, planned.edits));
      out.flush();
      if (out.lost())
        return ended(LintEnd::kLostOutput);
      // The texts are compared, not the edits counted: edits that leave the same bytes are no
      // change.
      return ended(fixed == list ? LintEnd::kNoChanges : LintEnd::kChanges);
    }
    if (fixed != list) {
      // A list is rewritten only when zdxmake reads it fixed without an
      // error: fixes that leave an error, or bring one to light, are not made.
      LintSummary after;
      {
        MemorySource source(fixed);
        CountedFindings counted;
        after = lintExchangeList(source, settings.lint, counted);
      }
      if (after.errors > 0) {
        // Takes back the original bytes, so that the findings printed below describe the file as
        // it still stands and no fix is claimed. list is moved from and must not be read after
        // this.
        fixed = std::move(list);
        planned.fixes = 0;
      } else {
        // The file is replaced before any finding is printed. If that throws, no line has gone out
        // about a text that was not stored.
        ReplaceHooks hooks;
        replaceFileAtomically(files, name, fixed, hooks);
      }
    }
    PrintedFindings findings(out, name, settings.quiet);
    MemorySource source(fixed);
    // Read from memory, so places in the findings are those of the text as it is after the fixes.
    outcome.summary = lintExchangeList(source, settings.lint, findings);
    out.flush();
    if (out.lost())
      return ended(LintEnd::kLostOutput);
    outcome.fixes = planned.fixes;
    outcome.remain = findings.printed();
    outcome.end = findings.printed() > 0 ? LintEnd::kFixedWithFindings : LintEnd::kFixed;
    return outcome;
  } catch (const Failure& failure) {
    out.flush();
    switch (failure.kind()) {
      case FailureKind::kWrite:
        // The list's own rewrite names the list; standard output names none.
        outcome.end = *failure.what() == '\0' ? LintEnd::kLostOutput : LintEnd::kCannotWrite;
        break;
      case FailureKind::kDanglingLink:
        outcome.end = LintEnd::kCannotWrite;
        // Returns from inside the switch, because the assignment after it would put the failure
        // without the added words in place of this one.
        outcome.failure = Failure(
            failure.kind(), std::string(failure.what()) + ": the symbolic link leads to no file");
        return outcome;
      case FailureKind::kOpen:
        outcome.end = LintEnd::kCannotOpen;
        break;
      default:
        outcome.end = LintEnd::kCannotRead;
        break;
    }
    // Kept for each kind that gets here, but printed only where the end's row in kEndings asks for
    // a reason; the row of kLostOutput does not.
    outcome.failure = failure;
    return outcome;
  }
}

// settings is filled for the caller too. When reading the arguments already ends the run, it keeps
// its defaults.
Outcome run(std::span<const std::string_view> args, ByteSink& out, FileSystem& files,
            Settings& settings) {
  // An option added here needs its own branch in the loop below, whose last else takes whatever is
  // left as --quiet.
  constexpr std::array<KnownOption, 5> kOptions = {
      {{"pedantic"}, {"quiet", 'q'}, {"fix"}, {"diff"}, {"unsafe-fixes"}}};
  const CommandLine line =
      takeArguments(args, {messages::kProgram, messages::kHelp, kOptions}, out);
  if (const std::optional<LintEnd> end = endOfReading<LintEnd>(
          line.reading, {LintEnd::kAnswered, LintEnd::kLostOutput, LintEnd::kUnknownOption})) {
    Outcome outcome = ended(*end);
    // Only the message for kUnknownOption prints this.
    outcome.option = line.arguments.unknownOption;
    return outcome;
  }
  const Arguments& read = line.arguments;
  for (const GivenOption& option : read.options) {
    if (option.name == "pedantic")
      settings.lint.pedantic = true;
    else if (option.name == "fix")
      settings.fix = true;
    else if (option.name == "diff")
      settings.diff = true;
    else if (option.name == "unsafe-fixes")
      settings.fixes.unsafe = true;
    else
      settings.quiet = true;
  }
  const std::vector<std::string_view>& names = read.operands;
  if (names.size() > 1)
    return ended(LintEnd::kTooManyArguments);
  // No operand is kept apart from an empty name: only nullopt makes lint() and fixList() look for
  // kListFileName.
  const std::optional<std::string_view> operand =
      names.empty() ? std::nullopt : std::optional(names[0]);
  if (settings.fix || settings.diff)
    return fixList(out, files, operand, settings);
  return lint(out, files, operand, settings);
}

// With the noun "error", 1 gives "1 error", while 0 and 2 give "0 errors" and "2 errors". The noun
// must be one whose plural only adds an s.
std::string counted(std::int64_t count, std::string_view noun) {
  std::string text = std::to_string(count) + " " + std::string(noun);
  if (count != 1)
    text += 's';
  return text;
}

std::string summaryLine(const Outcome& outcome, const Settings& settings) {
  const LintSummary& summary = outcome.summary;
  if (settings.fix) {
    std::string line =
        fillIn(messages::kFixSummary, messages::kFixesPlaceholder, std::to_string(outcome.fixes));
    line = fillIn(line, messages::kRemainPlaceholder, std::to_string(outcome.remain));
    // These are the errors of the last reading, after any rewrite, not those the list began with.
    return fillIn(line, messages::kErrorsPlaceholder, counted(summary.errors, messages::kError));
  }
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
  // A row may ask for a reason, but a failure without text has none to show, and the line would
  // name nothing.
  if (ending.reason && outcome.failure && *outcome.failure->what() != '\0')
    writeErrorLine(errors, fillIn(outcome.end == LintEnd::kCannotWrite ? messages::kCannotWrite
                                                                       : messages::kFileError,
                                  messages::kFileErrorPlaceholder, outcome.failure->what()));
  if (ending.usage)
    writeErrorLine(errors, messages::kUsage);
  // --quiet drops the summary alone; error and usage lines are still printed and the status stays
  // the same.
  if (ending.summary && !settings.quiet)
    writeErrorLine(errors, summaryLine(outcome, settings));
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
  // run() must finish before printEnd() is called, as it fills settings on the way.
  const Outcome outcome = run(args, out, files, settings);
  return printEnd(errors, outcome, settings);
}

int runZdxlint(int argc, char** argv) {
  // Nothing of the interrupted run is at hand here, so default Settings stand in. They do not
  // show, because the row of kOutOfMemory prints no summary.
  return runOnStandardStreams(argc, argv, runLint, [](ByteSink& errors) {
    return printEnd(errors, ended(LintEnd::kOutOfMemory), Settings());
  });
}

}  // namespace zdx
