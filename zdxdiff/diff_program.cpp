/*
 * Compares two table files and writes what differs between them as text, CSV or JSON. The
 * arguments are read first, then both files become tables, and their difference goes to the output
 * in the chosen form. The steps on that path are not given the error stream: each failure comes
 * back as an Outcome. printEnd then looks its end up in kEndings for the error text, the usage
 * line and the exit status. A new way to end therefore needs its row there, in the order of
 * DiffEnd.
 */
#include "zdxdiff/diff_program.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "system/command_line.h"
#include "system/end_table.h"
#include "system/exit_status.h"
#include "system/failure.h"
#include "system/input_file.h"
#include "system/message_text.h"
#include "system/standard_error.h"
#include "system/standard_input.h"
#include "system/standard_run.h"
#include "tables/table_file.h"
#include "zdxdiff/difference_writer.h"
#include "zdxdiff/messages.h"
#include "zdxdiff/table_difference.h"

namespace zdx {

namespace {

namespace messages = zdxdiff_messages;

// In the order of DiffEnd.
constexpr EndTable kEndings{std::to_array<DiffEnding>({
    // end, error, usage, status
    {DiffEnd::kSame, {}, false, kSuccess},
    {DiffEnd::kDifferent, {}, false, kCheckFailed},
    {DiffEnd::kCannotRead, messages::kFileTrouble, false, kTrouble},
    {DiffEnd::kCannotCompile, messages::kFileTrouble, false, kTrouble},
    {DiffEnd::kLostOutput, messages::kCannotWriteOutput, false, kTrouble},
    {DiffEnd::kUnknownOption, messages::kUnknownOption, true, kUsage},
    {DiffEnd::kNotTwoFiles, messages::kNotTwoFiles, true, kUsage},
    {DiffEnd::kUnknownFormat, messages::kUnknownFormat, true, kUsage},
    {DiffEnd::kFormatWithoutValue, messages::kFormatWithoutValue, true, kUsage},
    {DiffEnd::kOutOfMemory, messages::kOutOfMemory, false, kTrouble},
})};

enum class Form { kText, kCsv, kJson };

constexpr std::string_view kFormatOption = "format";

// Searched two ways: run looks a row up by value, compare by form. Each Form needs a row, since
// compare uses the row it finds without testing for the end of the table.
constexpr struct {
  std::string_view value;
  Form form;
  std::string (*write)(const TableDifference&);
} kForms[] = {{"text", Form::kText, textOfDifference},
              {"csv", Form::kCsv, csvOfDifference},
              {"json", Form::kJson, jsonOfDifference}};

// How a run ended, with what its line names.
struct Outcome {
  DiffEnd end = DiffEnd::kSame;
  std::string value;  // the DETAIL, the OPTION or the FORMAT
};

// The table in the file given, or standard input for "-".
RemarkedTable tableOf(FileSystem& files, std::string_view given) {
  std::string bytes;
  std::string name(given);
  if (given == messages::kStandardInput) {
    name = messages::kStandardInputName;
    StandardInput input(files, name);
    bytes = allBytes(input);
  } else {
    InputFile file(files, name);
    bytes = allBytes(file);
    file.close();
  }
  return tableOfEitherForm(bytes, name);
}

Outcome compare(ByteSink& out, FileSystem& files, std::string_view oldFile,
                std::string_view newFile, Form form) {
  std::array<RemarkedTable, 2> tables;
  try {
    // The old file is read and made a table before the new one is opened, so when both are bad
    // only the old one is reported.
    tables[0] = tableOf(files, oldFile);
    tables[1] = tableOf(files, newFile);
  } catch (const Failure& failure) {
    // Failures of other kinds than these two count as a table that cannot be compiled. Both ends
    // share one message and status, so only the DiffEnd tells them apart.
    const bool unread =
        failure.kind() == FailureKind::kOpen || failure.kind() == FailureKind::kRead;
    return {unread ? DiffEnd::kCannotRead : DiffEnd::kCannotCompile, failure.what()};
  }
  // Only the table member of each RemarkedTable is compared; anything else it holds cannot make
  // the files differ.
  const TableDifference difference = differenceOf(tables[0].table, tables[1].table);
  const auto known = std::find_if(std::begin(kForms), std::end(kForms),
                                  [&](const auto& f) { return f.form == form; });
  // Written even when the tables are the same. Lost output outranks the result: differing tables
  // then end with kTrouble, not kCheckFailed.
  if (!deliver(out, known->write(difference)))
    return {DiffEnd::kLostOutput, {}};
  return {difference.same() ? DiffEnd::kSame : DiffEnd::kDifferent, {}};
}

Outcome run(std::span<const std::string_view> args, ByteSink& out, FileSystem& files) {
  constexpr std::array<KnownOption, 1> kOptions = {{{kFormatOption, '\0', true}}};
  const CommandLine line =
      takeArguments(args, {messages::kProgram, messages::kHelp, kOptions}, out);
  // An end found here finishes the run before any file is opened.
  if (const std::optional<DiffEnd> end = endOfReading<DiffEnd>(
          line.reading, {DiffEnd::kSame, DiffEnd::kLostOutput, DiffEnd::kUnknownOption}))
    return {*end, line.arguments.unknownOption};
  const Arguments& read = line.arguments;
  Form form = Form::kText;
  // The last one given counts.
  if (const GivenOption* option = read.last(kFormatOption)) {
    // Tested before the lookup, so a missing value is not reported as an unknown format. Earlier
    // options go unchecked: xml followed by csv gives CSV.
    if (option->valueMissing)
      return {DiffEnd::kFormatWithoutValue, {}};
    const auto known = std::find_if(std::begin(kForms), std::end(kForms),
                                    [&](const auto& f) { return f.value == option->value; });
    if (known == std::end(kForms))
      return {DiffEnd::kUnknownFormat, std::string(option->value)};
    form = known->form;
  }
  // Checked after the format, so when both are wrong the format is reported.
  if (read.operands.size() != 2)
    return {DiffEnd::kNotTwoFiles, {}};
  return compare(out, files, read.operands[0], read.operands[1], form);
}

// The one place an end is printed.
int printEnd(ByteSink& errors, const Outcome& outcome) {
  const DiffEnding& ending = diffEnding(outcome.end);
  if (outcome.end == DiffEnd::kOutOfMemory) {
    writeErrorLine(errors, ending.error);  // filling in nothing, it allocates nothing
  } else if (!ending.error.empty()) {
    // One value serves all three placeholders, because an Outcome carries only one.
    writeErrorLine(errors, fillIn(ending.error, {{messages::kDetailPlaceholder, outcome.value},
                                                 {messages::kOptionPlaceholder, outcome.value},
                                                 {messages::kFormatPlaceholder, outcome.value}}));
  }
  // For the unknown format xml, the error line comes first, then the usage line, and the status is
  // kUsage.
  if (ending.usage)
    writeErrorLine(errors, messages::kUsage);
  errors.flush();
  return ending.status;
}

}  // namespace

const DiffEnding& diffEnding(DiffEnd end) {
  return kEndings[end];
}

int runDiff(std::span<const std::string_view> args, ByteSink& out, ByteSink& errors,
            FileSystem& files) {
  // run has finished before printEnd starts, so error lines are written after the output has been
  // delivered or lost.
  return printEnd(errors, run(args, out, files));
}

int runZdxdiff(int argc, char** argv) {
  return runOnStandardStreams(argc, argv, runDiff, [](ByteSink& errors) {
    return printEnd(errors, {DiffEnd::kOutOfMemory, {}});
  });
}

}  // namespace zdx
