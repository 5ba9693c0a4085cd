// The command line of every program. One reading sorts the arguments: the
// requests for help and for the version, which touch no file wherever they
// stand, the options a program takes, unknown options, and operands.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "system/byte_sink.h"

namespace zdx {

enum class Request { kRun, kHelp, kVersion };

// An option a program takes besides --help, -h and --version.
struct KnownOption {
  std::string_view name;    // the long name, without its dashes: "format"
  char letter = '\0';       // the short one, if any: 'q'
  bool takesValue = false;  // "--format=csv", "--format csv", "-fcsv", "-f csv"
};

struct GivenOption {
  std::string_view name;      // KnownOption::name, however it was written
  std::string_view value;     // empty when it takes none, or when it is missing
  bool valueMissing = false;  // it takes a value and the command line ended first
  friend bool operator==(const GivenOption&, const GivenOption&) = default;
};

struct Arguments {
  Request request = Request::kRun;         // the first request, which outranks the rest
  std::vector<GivenOption> options;        // the known options, in their order
  std::string unknownOption;               // the first unknown one, as written; empty when none
  std::vector<std::string_view> operands;  // in their order

  // The value of the last option named, which is the one that counts; none
  // when it is not given.
  const GivenOption* last(std::string_view name) const;
};

// Read as getopt_long reads a command line, operands left in their places:
// before "--", an argument that begins with a dash, but "-" alone, is an
// option. "--help" or "-h" asks for help, "--version" for the version; long
// options may be abbreviated while that names one alone, letters may be
// clustered ("-qh"), and a value follows its option after '=' or as the next
// argument. The first "--" ends the options and is dropped.
Arguments readArguments(std::span<const std::string_view> args,
                        std::span<const KnownOption> known = {});

// main()'s arguments after the program's name.
std::vector<std::string_view> argumentsOf(int argc, char** argv);

// The line for an unknown option, without its line end.
std::string unknownOptionError(std::string_view program, std::string_view option);

// The answer to --version, with its line end.
std::string versionText(std::string_view program);

// The line on standard error when standard output cannot be written, without
// its line end.
std::string cannotWriteOutput(std::string_view program);

// What a program's command line may hold, for takeArguments.
struct ProgramOptions {
  std::string_view name;
  std::string_view help;               // the answer to --help
  std::span<const KnownOption> known;  // as readArguments takes them
};

struct CommandLine {
  enum Reading {
    kRun,            // no request and no unknown option: the run goes on
    kAnswered,       // the help or the version written
    kLostOutput,     // the help or the version could not be written
    kUnknownOption,  // arguments.unknownOption, and the run must not go on
  };
  Reading reading;
  Arguments arguments;
};

// The shared reading of every program's command line: args read, and a
// request for help or the version answered on out, wherever it stands and
// touching no file; a request outranks an unknown option.
CommandLine takeArguments(std::span<const std::string_view> args, const ProgramOptions& program,
                          ByteSink& out);

// The readings that end a run, each as one of a program's own ends (End, the
// enum of its end table).
template <typename End>
struct CommandLineEnds {
  End answered;       // CommandLine::kAnswered
  End lostOutput;     // CommandLine::kLostOutput
  End unknownOption;  // CommandLine::kUnknownOption
};

// The program's end for a reading that ends the run; none for kRun.
template <typename End>
constexpr std::optional<End> endOfReading(CommandLine::Reading reading,
                                          const CommandLineEnds<End>& ends) {
  switch (reading) {
    case CommandLine::kAnswered:
      return ends.answered;
    case CommandLine::kLostOutput:
      return ends.lostOutput;
    case CommandLine::kUnknownOption:
      return ends.unknownOption;
    case CommandLine::kRun:
      break;
  }
  return std::nullopt;
}

// For a program whose end table has no rows for its command line (zdxmake,
// zdxseek): a reading that ends the run printed on errors, the line that says
// the output was lost or the unknown option's line and usage, and its exit
// status (kSuccess, kFailure, kUsage); none when the run goes on.
std::optional<int> endOfCommandLine(const CommandLine& line, std::string_view program,
                                    std::string_view usage, ByteSink& errors);

}  // namespace zdx
