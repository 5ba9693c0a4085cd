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

// getopt_long's codes for the requests and for a long option, which is told
// by its place in the table.
constexpr int kHelpCode = 'h';
constexpr int kVersionCode = 0x100;
constexpr int kFirstLongCode = 0x101;

// The options a program knows, as getopt_long takes them.
class OptionTable {
 public:
  explicit OptionTable(std::span<const KnownOption> known) : known_(known) {
    names_.reserve(known.size());
    for (const KnownOption& entry : known)
      names_.emplace_back(entry.name);
    for (std::size_t i = 0; i < known.size(); ++i) {
      options_.push_back({names_[i].c_str(), known[i].takesValue ? required_argument : no_argument,
                          nullptr, kFirstLongCode + static_cast<int>(i)});
      if (known[i].letter != '\0') {
        letters_ += known[i].letter;
        if (known[i].takesValue)
          letters_ += ':';
      }
    }
    options_.push_back({"help", no_argument, nullptr, kHelpCode});
    options_.push_back({"version", no_argument, nullptr, kVersionCode});
    options_.push_back({});
  }

  const char* letters() const { return letters_.c_str(); }
  const option* options() const { return options_.data(); }

  // The option getopt_long returned code for; none for another code.
  const KnownOption* optionOf(int code) const {
    if (code >= kFirstLongCode && code < kFirstLongCode + static_cast<int>(known_.size()))
      return &known_[static_cast<std::size_t>(code - kFirstLongCode)];
    for (const KnownOption& entry : known_) {
      if (entry.letter != '\0' && code == static_cast<unsigned char>(entry.letter))
        return &entry;
    }
    return nullptr;
  }

 private:
  std::span<const KnownOption> known_;
  // "-": operands in their places, as code 1; ":": a missing value is ':'.
  std::string letters_ = "-:h";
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

const GivenOption* Arguments::last(std::string_view name) const {
  for (auto option = options.rbegin(); option != options.rend(); ++option) {
    if (option->name == name)
      return &*option;
  }
  return nullptr;
}

Arguments readArguments(std::span<const std::string_view> args,
                        std::span<const KnownOption> known) {
  const OptionTable table(known);
  // getopt_long reads a main()'s argv: copies that end in NUL, after a name.
  std::vector<std::string> copies(1);
  copies.insert(copies.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& copy : copies)
    argv.push_back(copy.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(copies.size());
  // What getopt_long points into a copy stands in the argument itself.
  const auto inArgs = [&](const char* text) {
    for (std::size_t i = 1; i < copies.size(); ++i) {
      const char* start = copies[i].data();
      if (text >= start && text <= start + copies[i].size())
        return args[i - 1].substr(static_cast<std::size_t>(text - start));
    }
    return std::string_view();
  };

  Arguments read;
  opterr = 0;  // every message is the program's own
  optind = 0;  // a new scan, from the start
  int refusedCluster = 0;
  for (;;) {
    const int at = optind == 0 ? 1 : optind;
    const int code = getopt_long(argc, argv.data(), table.letters(), table.options(), nullptr);
    if (code == -1)
      break;
    // Past an unknown letter a cluster is no options but a word, such as a
    // file name that begins with a dash: "-dash" asks for no help.
    if (at == refusedCluster)
      continue;
    if (code == 1) {
      read.operands.push_back(inArgs(optarg));
    } else if (code == kHelpCode || code == kVersionCode) {
      if (read.request == Request::kRun)
        read.request = code == kHelpCode ? Request::kHelp : Request::kVersion;
    } else if (code == ':') {
      // A value missing at the end: the option is the last argument.
      if (const KnownOption* missing = table.optionOf(optopt))
        read.options.push_back({missing->name, {}, true});
    } else if (const KnownOption* given = table.optionOf(code)) {
      read.options.push_back(
          {given->name, given->takesValue ? inArgs(optarg) : std::string_view()});
    } else {
      // A letter of a cluster alone; a long option as written.
      const std::string_view arg = args[static_cast<std::size_t>(at - 1)];
      const bool letter = optopt != 0 && !arg.starts_with("--");
      if (letter)
        refusedCluster = at;
      if (read.unknownOption.empty())
        read.unknownOption =
            letter ? std::string("-") + static_cast<char>(optopt) : std::string(arg);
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

}  // namespace zdx
