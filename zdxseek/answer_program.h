// zdxseek answering telephone numbers for scripts: the NUMBER operands, and
// "-" for the numbers of standard input, each answered in the order given,
// without the dialogue, its banner or its terminal modes. Standard output
// holds answers only; every message goes to standard error.
//
// Every end of a run stands in one table (answerEnding), with its line on
// standard error and its exit status, as grep's: 0 when some node reaches
// every number, 1 when at least one is reached by none, 2 when one is no
// number (the others still answered) and at every failure. A number that is
// no number outranks one that no node reaches.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "system/byte_sink.h"
#include "system/command_line.h"
#include "system/file_system.h"

namespace zdx {

enum class AnswerEnd {
  kAllReached,
  kSomeUnreached,
  kNoNumber,             // some NUMBER or line was none; its lines were written as found
  kFormatWithoutNumber,  // --format with nothing to answer
  kUnknownFormat,        // --format=FORMAT names none
  kFormatWithoutValue,   // --format without "="
  kFormatNotBuilt,       // --format=json in a build without the JSON library
  kDataWithoutValue,     // -d or --data last, without its FILE
  kCannotOpen,           // a Failure while opening the data file
  kCannotLoad,           // a Failure while reading it
  kEndedEarly,           // LoadResult::kEndedEarly
  kTooManyNodes,         // LoadResult::kTooManyNodes
  kCannotReadInput,      // standard input failed
  kLostOutput,           // standard output could not be written, whatever the end before
  kOutOfMemory,          // std::bad_alloc, anywhere in the run
};

struct AnswerEnding {
  AnswerEnd end;
  // On standard error, with placeholder standing for the detail (FILE:
  // REASON, FILE, FORMAT or CAUSE); empty: none.
  std::string_view error;
  std::string_view placeholder;
  bool usage;  // the usage line follows
  int status;
};

const AnswerEnding& answerEnding(AnswerEnd end);

// The options zdxseek reads besides the requests for help and the version.
inline constexpr std::array<KnownOption, 2> kAnswerOptions = {
    {{"format", '\0', true}, {"data", 'd', true}}};

// Whether a command line, read with kAnswerOptions, asks for answers rather
// than the dialogue: it has operands or options, but for a --data that has
// its FILE, which the dialogue loads too.
bool asksForAnswers(const Arguments& read);

// The data file that --data names, as given (the last one counts); none
// without it: ZDXEXCH.DAT, found without regard to letter case.
std::optional<std::string> dataFileOf(const Arguments& read);

// The answers to the command line read, on out and errors; the data file
// through files, standard input through files too. With outIsTerminal every
// answer goes out at once. Returns the exit status.
int runAnswers(const Arguments& read, ByteSink& out, ByteSink& errors, FileSystem& files,
               bool outIsTerminal);

// runAnswers() on the standard streams, out of memory included.
int runAnswerCommand(const Arguments& read);

}  // namespace zdx
