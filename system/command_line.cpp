#include "system/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <array>

#include "system/byte_sink.h"
#include "system/end_table.h"
#include "system/exit_status.h"
#include "system/standard_error.h"
#include "system/version.h"

namespace zdx {

namespace {

constexpr std::string_view kHelpOption = "--help";
constexpr std::string_view kHelpLetter = "-h";
constexpr std::string_view kVersionOption = "--version";

// The options a program knows, as getopt_long takes them: every long one
// with an optional value, so that it never takes the next argument. As it
// takes an abbreviation for an option and a cluster of letters for each of
// them too, neither of which the programs accept, the argument read is then
// looked up whole (isKnown).
class OptionTable {
 public:
  explicit OptionTable(std::span<const std::string_view> known)
      : known_(known.begin(), known.end()) {
    known_.insert(known_.end(), {kHelpOption, kHelpLetter, kVersionOption});
    for (std::string_view option : known_) {
      if (option.starts_with("--"))
        names_.emplace_back(option.substr(2, option.find('=') - 2));
      else
        letters_ += option.substr(1);
    }
    for (const std::string& name : names_)
      options_.push_back({name.c_str(), optional_argument, nullptr, 0});
    options_.push_back({});
  }

  const char* letters() const { return letters_.c_str(); }
  const option* options() const { return options_.data(); }

  // arg stands as a known option: whole, or for one ending in '=', up to it.
  bool isKnown(std::string_view arg) const {
    return std::any_of(known_.begin(), known_.end(), [arg](std::string_view option) {
      return option.ends_with('=') ? arg.starts_with(option) : arg == option;
    });
  }

 private:
  std::vector<std::string_view> known_;
  std::string letters_ = "-";  // operands in their places, as option 1
  std::vector<std::string> names_;
  std::vector<option> options_;
};

// The ends of endOfCommandLine, in the order of their rows.
enum class CommandLineEnd { kAnswered, kLostOutput, kUnknownOption };

struct CommandLineEnding {
  CommandLineEnd end;
  bool outputLost;  // the line that says so
  bool refused;     // the unknown option's line, then the usage line
  int status;
};

constexpr EndTable kEndings{std::to_array<CommandLineEnding>({
    // end, output lost, refused, status
    {CommandLineEnd::kAnswered, false, false, kSuccess},
    {CommandLineEnd::kLostOutput, true, false, kFailure},
    {CommandLineEnd::kUnknownOption, false, true, kUsage},
})};

}  // namespace

Arguments readArguments(std::span<const std::string_view> args,
                        std::span<const std::string_view> known) {
  const OptionTable table(known);
  // getopt_long reads a main()'s argv: copies that end in NUL, after a name.
  std::vector<std::string> copies(1);
  copies.insert(copies.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& copy : copies)
    argv.push_back(copy.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(copies.size());

  Arguments read;
  opterr = 0;  // every message is the program's own
  optind = 0;  // a new scan, from the start
  for (;;) {
    const int at = optind == 0 ? 1 : optind;
    const int code = getopt_long(argc, argv.data(), table.letters(), table.options(), nullptr);
    if (code == -1)
      break;
    // The argument as a whole decides, each letter of a cluster in turn.
    const std::string_view arg = args[static_cast<std::size_t>(at - 1)];
    if (code == 1) {
      read.operands.push_back(arg);
    } else if (arg == kHelpOption || arg == kHelpLetter || arg == kVersionOption) {
      if (read.request == Request::kRun)
        read.request = arg == kVersionOption ? Request::kVersion : Request::kHelp;
    } else if (table.isKnown(arg)) {
      read.options.push_back(arg);
    } else if (read.unknownOption.empty()) {
      read.unknownOption = arg;
    }
  }
  // After "--", which getopt_long drops.
  for (int i = optind; i < argc; ++i)
    read.operands.push_back(args[static_cast<std::size_t>(i - 1)]);
  return read;
}

std::vector<std::string_view> argumentsOf(int argc, char** argv) {
  std::vector<std::string_view> args;
  if (argc > 1)
    args.assign(argv + 1, argv + argc);
  return args;
}

std::string unknownOptionError(std::string_view program, std::string_view option) {
  return std::string(program) + ": unknown option '" + std::string(option) + "'";
}

std::string ignoredArgumentWarning(std::string_view program, std::string_view readsFile,
                                   std::string_view arg) {
  std::string warning(program);
  warning += ": ignoring argument '";
  warning += arg;
  warning += "': ";
  warning += program;
  warning += " reads ";
  warning += readsFile;
  warning += " in the current directory (see ";
  warning += program;
  warning += " --help)";
  return warning;
}

std::string versionText(std::string_view program) {
  return std::string(program) + " (ZDX Coverage Tools) " ZDX_VERSION ", MIT licence\n";
}

std::string cannotWriteOutput(std::string_view program) {
  return std::string(program) + ": cannot write standard output";
}

CommandLine takeArguments(std::span<const std::string_view> args, const ProgramOptions& program,
                          ByteSink& out) {
  CommandLine line{CommandLine::kRun, readArguments(args, program.known)};
  if (line.arguments.request != Request::kRun) {
    const bool answered = line.arguments.request == Request::kHelp
                              ? deliver(out, program.help)
                              : deliver(out, versionText(program.name));
    line.reading = answered ? CommandLine::kAnswered : CommandLine::kLostOutput;
  } else if (!line.arguments.unknownOption.empty()) {
    line.reading = CommandLine::kUnknownOption;
  }
  return line;
}

std::optional<int> endOfCommandLine(const CommandLine& line, std::string_view program,
                                    std::string_view usage, ByteSink& errors) {
  const std::optional<CommandLineEnd> end = endOfReading<CommandLineEnd>(
      line.reading,
      {CommandLineEnd::kAnswered, CommandLineEnd::kLostOutput, CommandLineEnd::kUnknownOption});
  if (!end)
    return std::nullopt;
  const CommandLineEnding& ending = kEndings[*end];
  if (ending.outputLost)
    writeErrorLine(errors, cannotWriteOutput(program));
  if (ending.refused) {
    writeErrorLine(errors, unknownOptionError(program, line.arguments.unknownOption));
    writeErrorLine(errors, usage);
  }
  return ending.status;
}

std::optional<int> takeCommandLine(int argc, char** argv, const FixedNameProgram& program) {
  UnbufferedFdSink out(1);
  UnbufferedFdSink errors(2);
  const std::vector<std::string_view> args = argumentsOf(argc, argv);
  const CommandLine line = takeArguments(args, {program.name, program.help, {}}, out);
  if (const std::optional<int> status = endOfCommandLine(line, program.name, program.usage, errors))
    return status;
  for (std::string_view arg : line.arguments.operands)
    writeErrorLine(errors, ignoredArgumentWarning(program.name, program.readsFile, arg));
  return std::nullopt;
}

}  // namespace zdx
