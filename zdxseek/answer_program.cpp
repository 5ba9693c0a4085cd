/*
 * Answers telephone numbers, given as operands or on standard input, with the nodes that reach
 * them. runAnswers calls answerAll, which checks the options, loads the data file and passes the
 * operands in order to one Answerer; printEnd then turns the result into an error line and a
 * status. Ends travel as Outcome values: load and answerAll catch a Failure and name the end it
 * means, while std::bad_alloc climbs to runAnswerCommand. The Answerer gathers two flags over the
 * whole run, so one bad number does not stop the ones after it.
 */
#include "zdxseek/answer_program.h"

#include <unistd.h>

#include <algorithm>
#include <new>
#include <optional>
#include <string>

#include "coverage/coverage_file.h"
#include "coverage/node_table.h"
#include "coverage/reaching_nodes.h"
#include "coverage/telephone_number.h"
#include "system/byte_sink.h"
#include "system/case_blind_name.h"
#include "system/end_table.h"
#include "system/exit_status.h"
#include "system/failure.h"
#include "system/input_file.h"
#include "system/message_text.h"
#include "system/quoted_text.h"
#include "system/standard_error.h"
#include "terminal/terminal.h"
#include "zdxseek/answer_writer.h"
#include "zdxseek/messages.h"
#include "zdxseek/number_lines.h"

namespace zdx {

namespace {

namespace messages = zdxseek_messages;

// In the order of AnswerEnd.
constexpr EndTable kEndings{std::to_array<AnswerEnding>({
    // end, error, placeholder, usage, status
    {AnswerEnd::kAllReached, {}, {}, false, kSuccess},
    {AnswerEnd::kSomeUnreached, {}, {}, false, kCheckFailed},
    {AnswerEnd::kNoNumber, {}, {}, false, kTrouble},
    {AnswerEnd::kFormatWithoutNumber, messages::kFormatWithoutNumber, {}, true, kUsage},
    {AnswerEnd::kUnknownFormat, messages::kUnknownFormat, messages::kFormatPlaceholder, true,
     kUsage},
    {AnswerEnd::kFormatWithoutValue, messages::kFormatWithoutValue, {}, true, kUsage},
    {AnswerEnd::kFormatNotBuilt, messages::kFormatNotBuilt, {}, false, kUsage},
    {AnswerEnd::kDataWithoutValue, messages::kDataWithoutValue, {}, true, kUsage},
    {AnswerEnd::kCannotOpen, messages::kFileError, messages::kFileErrorPlaceholder, false,
     kTrouble},
    {AnswerEnd::kCannotLoad, messages::kFileError, messages::kFileErrorPlaceholder, false,
     kTrouble},
    {AnswerEnd::kEndedEarly, messages::kEndsBeforeLastNode, messages::kFilePlaceholder, false,
     kTrouble},
    {AnswerEnd::kTooManyNodes, messages::kHoldsTooManyNodes, messages::kFilePlaceholder, false,
     kTrouble},
    {AnswerEnd::kCannotReadInput, messages::kCause, messages::kCause, false, kTrouble},
    {AnswerEnd::kLostOutput, messages::kCannotWriteOutput, {}, false, kTrouble},
    {AnswerEnd::kOutOfMemory, messages::kOutOfMemory, {}, false, kTrouble},
})};

// Both names are taken by position, so the order of kAnswerOptions matters: swapping its first two
// entries would swap what the two options do here.
constexpr std::string_view kFormatOption = kAnswerOptions[0].name;
constexpr std::string_view kDataOption = kAnswerOptions[1].name;

// The steps before the answers return it as an optional, where nullopt means that the run goes on.
struct Outcome {
  AnswerEnd end = AnswerEnd::kAllReached;
  std::string detail;  // what the end's placeholder stands for
};

// The format asked for, or the end of a wrong one. The last --format counts.
std::optional<Outcome> readFormat(const Arguments& read, AnswerFormat& format) {
  // The order of the checks decides which mistake is reported: an unknown format without any
  // number is reported as unknown.
  if (const GivenOption* option = read.last(kFormatOption)) {
    if (option->valueMissing)
      return Outcome{AnswerEnd::kFormatWithoutValue, {}};
    const std::optional<AnswerFormat> named = answerFormatNamed(option->value);
    if (!named)
      return Outcome{AnswerEnd::kUnknownFormat, std::string(option->value)};
    format = *named;
  }
  // Also checks the caller's default, when no --format was given.
  if (!answerFormatBuilt(format))
    return Outcome{AnswerEnd::kFormatNotBuilt, {}};
  // asksForAnswers sends a run here for an option alone, so a --format without operands is caught
  // at this point.
  if (read.operands.empty())
    return Outcome{AnswerEnd::kFormatWithoutNumber, {}};
  return std::nullopt;
}

// The data file, as the dialogue loads it.
std::optional<Outcome> load(FileSystem& files, const Arguments& read, NodeTable& table) {
  // Follows how far the loading got: a Failure while the file is looked up or opened ends as
  // kCannotOpen, a later one as kCannotLoad.
  AnswerEnd failing = AnswerEnd::kCannotOpen;
  try {
    const std::optional<std::string> given = dataFileOf(read);
    // Only the default name is looked up without regard to case; a name from --data is used as it
    // stands.
    const std::string name = given ? *given : findFileIgnoringCase(files, kCoverageFileName);
    InputFile file(files, name);
    failing = AnswerEnd::kCannotLoad;
    switch (readCoverageFile(file, table)) {
      case LoadResult::kEndedEarly:
        return Outcome{AnswerEnd::kEndedEarly, name};
      case LoadResult::kTooManyNodes:
        return Outcome{AnswerEnd::kTooManyNodes, name};
      case LoadResult::kComplete:
        break;
    }
    // Closed by hand inside the try, so that a Failure on closing is still reported as
    // kCannotLoad.
    file.close();
    return std::nullopt;
  } catch (const Failure& failure) {
    return Outcome{failing, failure.what()};
  }
}

bool isBlankLine(std::string_view head, std::int64_t length) {
  // head may be just the start of a longer line. What was cut off could hold anything, so such a
  // line does not count as blank even if its head does. An empty line does: nothing in it differs
  // from a blank.
  if (static_cast<std::size_t>(length) > head.size())
    return false;
  return head.find_first_not_of(" \t") == std::string_view::npos;
}

// Answers numbers one by one, each written as it is found.
class Answerer {
 public:
  Answerer(const NodeTable& table, AnswerFormat format, ByteSink& out, ByteSink& errors,
           bool outIsTerminal)
      : reaching_(table),
        writer_(table, format, out),
        out_(out),
        errors_(errors),
        outIsTerminal_(outIsTerminal) {}

  // Blank text gets no exception here, unlike a blank line of standard input: whatever
  // readTelephoneNumber turns down is refused.
  void answerOperand(std::string_view text) {
    if (const std::optional<TelephoneNumber> number = readTelephoneNumber(text))
      answer(*number);
    else
      refuse(fillIn(messages::kNoTelephoneNumber, messages::kTextPlaceholder, quotedText(text)));
  }

  // Standard input, until its end or lost output.
  void answerInput(FileSystem& files) {
    ArrivingInput input(files, [this] { out_.flush(); });
    const auto onLine = [this](const InputLine& line) { answerLine(line); };
    for (;;) {
      const std::string_view bytes = input.read();
      if (bytes.empty())
        break;
      // The splitter keeps an unfinished line from one read to the next, so a number cut in two by
      // a read is still seen as one line.
      splitter_.feed(bytes, onLine);
      if (out_.lost())
        return;
    }
    // Hands over a last line that has no line end. After lost output it is skipped, as its answer
    // could not be delivered.
    splitter_.finish(onLine);
  }

  // A refused number outranks an unreached one: a run with both ends as kNoNumber. With neither
  // flag set, as after empty input, the end is kAllReached.
  AnswerEnd end() const {
    if (noNumber_)
      return AnswerEnd::kNoNumber;
    return unreached_ ? AnswerEnd::kSomeUnreached : AnswerEnd::kAllReached;
  }

 private:
  void answerLine(const InputLine& line) {
    // A line longer than its head is not read as a number, or its first part could be answered as
    // if it were the whole.
    const bool whole = static_cast<std::size_t>(line.length) == line.head.size();
    if (whole) {
      if (const std::optional<TelephoneNumber> number = readTelephoneNumber(line.head)) {
        answer(*number);
        return;
      }
    }
    if (isBlankLine(line.head, line.length))
      return;
    refuse(fillIn(messages::kNoTelephoneNumberOnLine,
                  {{messages::kLinePlaceholder, std::to_string(line.number)},
                   {messages::kTextPlaceholder, quotedText(line.head, line.length)}}));
  }

  void answer(const TelephoneNumber& number) {
    const NodeSet reached = reaching_.of(number.areaCode(), number.exchange());
    // Once set, the flag stays set. A number that no node reaches is still written as an answer.
    unreached_ |= reached.empty();
    writer_.write(number, reached);
    if (outIsTerminal_)
      out_.flush();
  }

  // The answers before it go first, so that a terminal shows both in order.
  void refuse(const std::string& line) {
    noNumber_ = true;
    out_.flush();
    writeErrorLine(errors_, line);
  }

  ReachingNodes reaching_;
  AnswerWriter writer_;
  LineSplitter splitter_;
  ByteSink& out_;
  ByteSink& errors_;
  bool outIsTerminal_;
  bool unreached_ = false;
  bool noNumber_ = false;
};

Outcome answerAll(const Arguments& read, ByteSink& out, ByteSink& errors, FileSystem& files,
                  bool outIsTerminal) {
  // Has to come before load: dataFileOf returns nullopt for a missing value just as for no --data,
  // and the default file would be read without a word.
  if (const GivenOption* data = read.last(kDataOption); data != nullptr && data->valueMissing)
    return {AnswerEnd::kDataWithoutValue, {}};
  AnswerFormat format = AnswerFormat::kText;
  if (std::optional<Outcome> wrong = readFormat(read, format))
    return *wrong;
  NodeTable table;
  if (std::optional<Outcome> failed = load(files, read, table))
    return *failed;
  Answerer answerer(table, format, out, errors, outIsTerminal);
  try {
    for (std::string_view operand : read.operands) {
      // Standard input takes its place among the operands and shares their Answerer, so answers
      // keep the order of the command line and one end covers them all.
      if (operand == messages::kStandardInput)
        answerer.answerInput(files);
      else
        answerer.answerOperand(operand);
      if (out.lost())
        break;
    }
  } catch (const Failure& failure) {
    // Answers already written stay written; the flags gathered so far give way to this end.
    return {AnswerEnd::kCannotReadInput, failure.what()};
  }
  return {answerer.end(), {}};
}

// The one place an end is printed. Lost output outranks every other end.
int printEnd(ByteSink& out, ByteSink& errors, const Outcome& outcome) {
  // Flushed first, so that lost() also counts what was still held back, and the answers come
  // before the error line.
  out.flush();
  const AnswerEnding& ending = answerEnding(out.lost() ? AnswerEnd::kLostOutput : outcome.end);
  if (!ending.error.empty()) {
    // For kCannotReadInput the text and its placeholder are the same, so the detail becomes the
    // whole line.
    writeErrorLine(errors, ending.placeholder.empty()
                               ? std::string(ending.error)
                               : fillIn(ending.error, ending.placeholder, outcome.detail));
  }
  if (ending.usage)
    writeErrorLine(errors, messages::kUsage);
  return ending.status;
}

}  // namespace

const AnswerEnding& answerEnding(AnswerEnd end) {
  return kEndings[end];
}

// False for no arguments and for --data with a value alone, which only names the file. A --data
// without its value counts as true, so that answerAll can report it.
bool asksForAnswers(const Arguments& read) {
  return !read.operands.empty() ||
         std::any_of(read.options.begin(), read.options.end(), [](const GivenOption& option) {
           return option.name != kDataOption || option.valueMissing;
         });
}

std::optional<std::string> dataFileOf(const Arguments& read) {
  if (const GivenOption* data = read.last(kDataOption); data != nullptr && !data->valueMissing)
    return std::string(data->value);
  return std::nullopt;
}

int runAnswers(const Arguments& read, ByteSink& out, ByteSink& errors, FileSystem& files,
               bool outIsTerminal) {
  return printEnd(out, errors, answerAll(read, out, errors, files, outIsTerminal));
}

int runAnswerCommand(const Arguments& read) {
  // Made outside the try because the handler still writes to it.
  UnbufferedFdSink errors(2);
  try {
    FdSink out(1);
    PosixFileSystem files;
    return runAnswers(read, out, errors, files, isTerminal(STDOUT_FILENO));
  } catch (const std::bad_alloc&) {
    // Standard output, flushed as it was unwound, keeps what was delivered.
    const AnswerEnding& ending = answerEnding(AnswerEnd::kOutOfMemory);
    // Written here and not by printEnd, which needs the output sink that is already gone.
    writeErrorLine(errors, ending.error);
    return ending.status;
  }
}

}  // namespace zdx
