/*
 * Runs the program from its arguments to its exit status. run() settles the form and the source,
 * list() reads the table through load() or readText(), written() turns it into text, and that text
 * goes out in one delivery. Each step that cannot go on returns an Outcome, or throws a Failure
 * that list() makes into one, so nothing below printEnd() writes an error line. printEnd() then
 * looks the end up in kEndings for its message and status. Output is produced only after the whole
 * input has been read and converted.
 */
#include "zdxlist/list_program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "coverage/coverage_file.h"
#include "coverage/node_remarks.h"
#include "coverage/node_table.h"
#include "list/list_format.h"
#include "list/list_writer.h"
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
#include "system/standard_run.h"
#include "tables/table_file.h"
#include "zdxlist/csv_reader.h"
#include "zdxlist/csv_writer.h"
#include "zdxlist/html_writer.h"
#include "zdxlist/json_reader.h"
#include "zdxlist/json_writer.h"
#include "zdxlist/messages.h"

namespace zdx {

namespace {

namespace messages = zdxlist_messages;

// A new limit stops the build here until the wording of the message has been looked at.
static_assert(kMaxNodes == 76, "the message on too many nodes names the limit");

// In the order of ListEnd.
constexpr EndTable kEndings{std::to_array<ListEnding>({
    // end, error, reason, usage, status
    {ListEnd::kListed, {}, false, false, kSuccess},
    {ListEnd::kCannotOpen, messages::kFileError, true, false, kFailure},
    {ListEnd::kCannotRead, messages::kFileError, true, false, kFailure},
    {ListEnd::kEndedEarly, messages::kEndedEarly, false, false, kFailure},
    {ListEnd::kTooManyNodes, messages::kTooManyNodes, false, false, kFailure},
    {ListEnd::kUnlistable, messages::kUnlistableName, false, false, kFailure},
    {ListEnd::kBadInput, messages::kBadInput, true, false, kFailure},
    {ListEnd::kLostOutput, messages::kCannotWriteOutput, false, false, kFailure},
    {ListEnd::kUnknownOption, messages::kUnknownOption, false, true, kUsage},
    {ListEnd::kTooManyArguments, messages::kTooManyArguments, false, true, kUsage},
    {ListEnd::kUnknownFormat, messages::kUnknownFormat, false, true, kUsage},
    {ListEnd::kFormatWithoutValue, messages::kFormatWithoutValue, false, true, kUsage},
    {ListEnd::kUnknownSource, messages::kUnknownSource, false, true, kUsage},
    {ListEnd::kSourceWithoutValue, messages::kSourceWithoutValue, false, true, kUsage},
    {ListEnd::kOutOfMemory, messages::kOutOfMemory, false, false, kFailure},
})};

// What --format names; kList unless it is given.
enum class Form { kList, kCsv, kJson, kHtml };

constexpr std::string_view kFormatOption = "format";
constexpr std::string_view kFromOption = "from";

// The lookup goes by value, so the order of the entries does not matter.
constexpr struct {
  std::string_view value;
  Form form;
} kForms[] = {
    {"list", Form::kList}, {"csv", Form::kCsv}, {"json", Form::kJson}, {"html", Form::kHtml}};

// What --from names; kData unless it is given.
enum class Source { kData, kList, kCsv, kJson };

constexpr struct {
  std::string_view value;
  Source source;
} kSources[] = {{"data", Source::kData},
                {"list", Source::kList},
                {"csv", Source::kCsv},
                {"json", Source::kJson}};

// How a run ended, with what its lines name.
struct Outcome {
  // A fresh Outcome is a success; each failing path sets its own end.
  ListEnd end = ListEnd::kListed;
  // The name as messages show it, which for standard input is kStandardInputName.
  std::string file;
  std::string option;        // for kUnknownOption; the value for kUnknownFormat
  std::vector<int> records;  // for kUnlistable
  // Set where list() catches one; printEnd() prefers its text to the file name.
  std::optional<Failure> failure;
};

Outcome ended(ListEnd end, std::string file = {}) {
  Outcome outcome;
  outcome.end = end;
  outcome.file = std::move(file);
  return outcome;
}

// The table in the form asked for; names that a list cannot carry leave
// unlistable filled and the text empty. CSV, JSON and HTML carry every name.
ExchangeList written(const RemarkedTable& read, Form form, const PageSource& source) {
  // The three forms that carry every name return an empty unlistable, which list() takes as leave
  // to write the text.
  switch (form) {
    case Form::kHtml:
      return {htmlOfNodes(read.table, source, read.remarks), {}};
    case Form::kCsv:
      return {csvOfNodes(read.table, read.remarks), {}};
    case Form::kJson:
      return {jsonOfNodes(read.table, read.remarks), {}};
    case Form::kList:
      break;
  }
  return listExchanges(read.table, read.remarks);
}

// A list, CSV or JSON, read whole from the file or from standard input and
// made a table.
RemarkedTable readText(FileSystem& files, std::string_view given, const std::string& name,
                       Source source) {
  std::string bytes;
  // The test is on given, since name already holds the words shown for standard input.
  if (given == messages::kStandardInput) {
    StandardInput input(files, name);
    bytes = allBytes(input);
  } else {
    InputFile file(files, name);
    bytes = allBytes(file);
    // Closed by hand so that a close that fails is reported like a failed read, before a table is
    // made of the bytes.
    file.close();
  }
  // list() sends kData to load() instead, so that case is here only to make the switch complete.
  // With no default, a compiler that warns of unhandled enumerators points here when a Source is
  // added.
  switch (source) {
    case Source::kCsv:
      return tableOfCsv(bytes, name);
    case Source::kJson:
      return tableOfJson(bytes, name);
    case Source::kList:
    case Source::kData:
      break;
  }
  return tableOfList(bytes, name);
}

// The file read when none is given: the data file or the list in the
// current directory, or standard input for CSV and JSON.
std::string_view defaultFile(Source source) {
  switch (source) {
    case Source::kData:
      return kCoverageFileName;
    case Source::kList:
      return kListFileName;
    case Source::kCsv:
    case Source::kJson:
      break;
  }
  return messages::kStandardInput;
}

// Reads the table from the file, or from standard input; an end other than
// a complete table.
std::optional<ListEnd> load(FileSystem& files, std::string_view given, const std::string& name,
                            NodeTable& table) {
  // Fills table in place. Open and read errors leave as a Failure, while a file that is cut short
  // or too long comes back as a ListEnd, so the caller has to handle both.
  LoadResult loaded = LoadResult::kComplete;
  if (given == messages::kStandardInput) {
    StandardInput input(files, name);
    loaded = readCoverageFile(input, table);
  } else {
    InputFile file(files, name);
    loaded = readCoverageFile(file, table);
    // Only a complete table is worth the check on closing. After an early end or too many nodes, a
    // close error raised here would hide the end that matters more.
    if (loaded == LoadResult::kComplete)
      file.close();
  }
  switch (loaded) {
    case LoadResult::kEndedEarly:
      return ListEnd::kEndedEarly;
    case LoadResult::kTooManyNodes:
      return ListEnd::kTooManyNodes;
    case LoadResult::kComplete:
      break;
  }
  return std::nullopt;
}

// When the data file was last changed; none for standard input that is no file.
std::optional<std::time_t> modified(FileSystem& files, std::string_view given,
                                    const std::string& name) {
  struct stat st;
  // Standard input has no path to ask about, so its descriptor is asked; when it is redirected
  // from a regular file, that file's time is found.
  const int result = given == messages::kStandardInput ? files.fstat(STDIN_FILENO, &st)
                                                       : files.stat(name.c_str(), &st);
  // The result is tested first, because st holds nothing to go by when the call fails. Pipes and
  // terminals are not regular files and give no time.
  if (result != 0 || !S_ISREG(st.st_mode))
    return std::nullopt;
  return st.st_mtime;
}

// operand: FILE; none: the data file or the list in the current directory,
// found without regard to letter case, or standard input for CSV and JSON.
Outcome list(ByteSink& out, FileSystem& files, std::optional<std::string_view> operand,
             Source source, Form form) {
  // The operand and the default share one variable, so naming standard input and falling back to
  // it for CSV or JSON take the same path from here on.
  const std::string_view given = operand.value_or(defaultFile(source));
  // A name the user typed is used exactly as given; only the default file is searched for without
  // regard to case. "./ZDXEXCH.DAT" therefore appears in messages with its "./".
  const std::string name = given == messages::kStandardInput
                               ? std::string(messages::kStandardInputName)
                           : operand ? std::string(given)
                                     : findFileIgnoringCase(files, given);
  RemarkedTable read;
  try {
    // load() is handed the table alone, so remarks stay empty for a data file; the text sources
    // return table and remarks together.
    if (source != Source::kData)
      read = readText(files, given, name, source);
    else if (const std::optional<ListEnd> end = load(files, given, name, read.table))
      return ended(*end, name);
  } catch (const Failure& failure) {
    // Whatever is neither an open nor a read failure counts as bad input. The kBadNumber that
    // tableOfJson throws for a missing member, for example, ends as kBadInput.
    const FailureKind kind = failure.kind();
    Outcome outcome = ended(kind == FailureKind::kOpen   ? ListEnd::kCannotOpen
                            : kind == FailureKind::kRead ? ListEnd::kCannotRead
                                                         : ListEnd::kBadInput,
                            name);
    // Copied into the Outcome, since the caught object is gone once the handler is left.
    outcome.failure = failure;
    return outcome;
  }
  // The time is asked for whatever the form is, though only the HTML page receives it.
  ExchangeList exchangeList = written(read, form, {name, modified(files, given, name)});
  // Tested before anything is delivered, so one name that a list cannot carry means no output at
  // all, not a partial list.
  if (!exchangeList.unlistable.empty()) {
    Outcome outcome = ended(ListEnd::kUnlistable, name);
    outcome.records = std::move(exchangeList.unlistable);
    return outcome;
  }
  return ended(deliver(out, exchangeList.text) ? ListEnd::kListed : ListEnd::kLostOutput);
}

// Checks go in a fixed order: unknown options, --format, --from, then the number of operands. The
// first fault found is the one reported, and no input is opened until all of them pass.
Outcome run(std::span<const std::string_view> args, ByteSink& out, FileSystem& files) {
  constexpr std::array<KnownOption, 2> kOptions = {
      {{kFormatOption, '\0', true}, {kFromOption, '\0', true}}};
  const CommandLine line =
      takeArguments(args, {messages::kProgram, messages::kHelp, kOptions}, out);
  // An end here means the run is over before any table is read: the help or the version was
  // written, writing it failed, or an option is unknown. That is why --format=csv --help answers
  // with the help.
  if (const std::optional<ListEnd> end = endOfReading<ListEnd>(
          line.reading, {ListEnd::kListed, ListEnd::kLostOutput, ListEnd::kUnknownOption})) {
    Outcome outcome = ended(*end);
    outcome.option = line.arguments.unknownOption;
    return outcome;
  }
  const Arguments& read = line.arguments;
  Form form = Form::kList;
  // The last one given counts.
  if (const GivenOption* option = read.last(kFormatOption)) {
    // Looked at before the value: when the last --format has none, the run ends here even if an
    // earlier one named a form.
    if (option->valueMissing)
      return ended(ListEnd::kFormatWithoutValue);
    // The comparison is exact, so --format=CSV is an unknown format.
    const auto known = std::find_if(std::begin(kForms), std::end(kForms),
                                    [&](const auto& f) { return f.value == option->value; });
    if (known == std::end(kForms)) {
      Outcome outcome = ended(ListEnd::kUnknownFormat);
      outcome.option = option->value;
      return outcome;
    }
    form = known->form;
  }
  Source source = Source::kData;
  if (const GivenOption* option = read.last(kFromOption)) {
    if (option->valueMissing)
      return ended(ListEnd::kSourceWithoutValue);
    // The same steps as for --format, with a table and ends of its own.
    const auto known = std::find_if(std::begin(kSources), std::end(kSources),
                                    [&](const auto& f) { return f.value == option->value; });
    if (known == std::end(kSources)) {
      Outcome outcome = ended(ListEnd::kUnknownSource);
      outcome.option = option->value;
      return outcome;
    }
    source = known->source;
  }
  const std::vector<std::string_view>& names = read.operands;
  // Counted after the options are checked, so two files together with a bad --from are reported as
  // the bad --from.
  if (names.size() > 1)
    return ended(ListEnd::kTooManyArguments);
  return list(out, files, names.empty() ? std::nullopt : std::optional(names[0]), source, form);
}

std::string aboutFile(std::string_view message, const std::string& name) {
  return fillIn(message, messages::kFilePlaceholder, name);
}

// The one place an end is printed.
int printEnd(ByteSink& errors, const Outcome& outcome) {
  // The branches below differ only in what they fill into the message; the usage line and the
  // status come from the table for all ends.
  const ListEnding& ending = listEnding(outcome.end);
  if (outcome.end == ListEnd::kUnlistable) {
    // N before FILE: a file name may hold an N of its own.
    for (int record : outcome.records)
      writeErrorLine(errors, aboutFile(fillIn(ending.error, messages::kRecordPlaceholder,
                                              std::to_string(record)),
                                       outcome.file));
  } else if (outcome.end == ListEnd::kUnknownOption) {
    writeErrorLine(errors, fillIn(ending.error, messages::kOptionPlaceholder, outcome.option));
  } else if (outcome.end == ListEnd::kUnknownFormat || outcome.end == ListEnd::kUnknownSource) {
    // Both ends keep the refused value in option and fill it in at the same placeholder.
    writeErrorLine(errors, fillIn(ending.error, messages::kFormatPlaceholder, outcome.option));
  } else if (outcome.end == ListEnd::kOutOfMemory) {
    writeErrorLine(errors, ending.error);  // filling in nothing, it allocates nothing
  } else if (ending.reason) {
    // A Failure without text would leave the line with no subject, so the file name stands in for
    // it.
    const bool said = outcome.failure && *outcome.failure->what() != '\0';
    writeErrorLine(errors, fillIn(ending.error, messages::kFileErrorPlaceholder,
                                  said ? std::string(outcome.failure->what()) : outcome.file));
  } else if (!ending.error.empty()) {
    // kListed has no message, so a successful run prints nothing here.
    writeErrorLine(errors, aboutFile(ending.error, outcome.file));
  }
  if (ending.usage)
    writeErrorLine(errors, messages::kUsage);
  // Flushed before the status is returned, so that no message is still held back when the caller
  // goes on to exit.
  errors.flush();
  return ending.status;
}

}  // namespace

// The table lives as long as the program, so callers may keep the reference.
const ListEnding& listEnding(ListEnd end) {
  return kEndings[end];
}

int runList(std::span<const std::string_view> args, ByteSink& out, ByteSink& errors,
            FileSystem& files) {
  return printEnd(errors, run(args, out, files));
}

// The callback prints the end for a run that is out of memory. The Outcome it builds holds only
// empty strings and an empty vector, which take nothing from the heap.
int runZdxlist(int argc, char** argv) {
  return runOnStandardStreams(argc, argv, runList, [](ByteSink& errors) {
    return printEnd(errors, ended(ListEnd::kOutOfMemory));
  });
}

}  // namespace zdx
