// The command line of every program. One reading sorts the arguments: the
// requests for help and for the version, which touch no file wherever they
// stand, the options a program takes, unknown options, and operands. The
// programs that work on fixed file names take no operands, so an operand
// changes nothing but a warning.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "system/byte_sink.h"

namespace zdx {

enum class Request { kRun, kHelp, kVersion };

struct Arguments {
  Request request = Request::kRun;         // the first request, which outranks the rest
  std::vector<std::string_view> options;   // the known options, in their order
  std::string_view unknownOption;          // the first unknown one; empty when none
  std::vector<std::string_view> operands;  // in their order
};

// Read by getopt_long. Before "--", an argument that begins with a dash, but
// "-" alone, is an option: "--help" or "-h" asks for help, "--version" for
// the version, and any other is known when it stands in known or, for an
// entry that ends in '=', begins with it (its value follows the '='). An
// entry is a long option ("--quiet", "--format=") or a letter ("-q"), each
// taken only as it stands: an abbreviation or a cluster of letters is an
// unknown option. The first "--" ends the options and is dropped.
Arguments readArguments(std::span<const std::string_view> args,
                        std::span<const std::string_view> known = {});

// main()'s arguments after the program's name.
std::vector<std::string_view> argumentsOf(int argc, char** argv);

// The line for an unknown option, without its line end.
std::string unknownOptionError(std::string_view program, std::string_view option);

// The warning for an ignored argument, a line without its line end.
std::string ignoredArgumentWarning(std::string_view program, std::string_view readsFile,
                                   std::string_view arg);

// The answer to --version, with its line end.
std::string versionText(std::string_view program);

// The line on standard error when standard output cannot be written, without
// its line end.
std::string cannotWriteOutput(std::string_view program);

// What a program's command line may hold, for takeArguments.
struct ProgramOptions {
  std::string_view name;
  std::string_view help;                    // the answer to --help
  std::span<const std::string_view> known;  // as readArguments takes them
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

struct FixedNameProgram {
  std::string_view name;
  std::string_view readsFile;
  std::string_view help;
  std::string_view usage;  // the line after an unknown option
};

// The command line of main(argc, argv): answers a request, or refuses an
// unknown option, and gives its exit status; or warns on standard error about
// each operand the run goes on without and gives nothing.
std::optional<int> takeCommandLine(int argc, char** argv, const FixedNameProgram& program);

}  // namespace zdx
