/*
 * Sorts the words of a command line into operands, known options, the first unknown option and a
 * request for help or the version, and builds the texts that answer them. takeCommandLine runs the
 * whole path in a fixed order: a request is answered first, then an unknown option is refused, and
 * only then is each operand warned about. The arguments stay views into argv's strings until a
 * message is built from them.
 */
#include "coverage/command_line.h"

#include <algorithm>

#include "coverage/files.h"
#include "coverage/version.h"

namespace zdx {

namespace {

bool isKnown(std::string_view arg, std::span<const std::string_view> known) {
  return std::any_of(known.begin(), known.end(), [arg](std::string_view option) {
    // An entry that ends in '=' takes a value and matches by its beginning: "--x=" accepts "--x=5"
    // and also a bare "--x=". Any other entry must match whole.
    return option.ends_with('=') ? arg.starts_with(option) : arg == option;
  });
}

}  // namespace

Arguments readArguments(std::span<const std::string_view> args,
                        std::span<const std::string_view> known) {
  Arguments read;
  bool options = true;
  for (std::string_view arg : args) {
    // A lone "-" and an empty argument are operands. After "--" so is everything else, even
    // "--help".
    if (!options || arg == "-" || !arg.starts_with('-')) {
      read.operands.push_back(arg);
    } else if (arg == "--") {
      options = false;
    } else if (arg == "--help" || arg == "-h" || arg == "--version") {
      // The first request wins: "--version --help" asks for the version.
      if (read.request == Request::kRun)
        read.request = arg == "--version" ? Request::kVersion : Request::kHelp;
    } else if (isKnown(arg, known)) {
      read.options.push_back(arg);
    } else if (read.unknownOption.empty()) {
      // Empty can stand for "none yet", because an unknown option has at least its '-'.
      read.unknownOption = arg;
    }
  }
  return read;
}

std::vector<std::string_view> argumentsOf(int argc, char** argv) {
  std::vector<std::string_view> args;
  // With argc 0, argv + 1 would lie past argv + argc, an invalid range.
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

namespace {

// Answers a request for help or the version on standard output; the exit
// status: 0, or 1 when standard output cannot be written.
int answerRequest(Request request, std::string_view program, std::string_view help) {
  const std::string text = request == Request::kHelp ? std::string(help) : versionText(program);
  if (writeAll(1, text))
    return 0;
  // The result is not looked at: with standard error gone too, the exit status is all that is left
  // to tell the caller.
  writeAll(2, cannotWriteOutput(program) + "\n");
  return 1;
}

}  // namespace

std::optional<int> takeCommandLine(int argc, char** argv, const FixedNameProgram& program) {
  const std::vector<std::string_view> args = argumentsOf(argc, argv);
  const Arguments read = readArguments(args);
  if (read.request != Request::kRun)
    return answerRequest(read.request, program.name, program.help);
  if (!read.unknownOption.empty()) {
    writeAll(2, unknownOptionError(program.name, read.unknownOption) + "\n" +
                    std::string(program.usage) + "\n");
    return kBadUsage;
  }
  for (std::string_view arg : read.operands)
    writeAll(2, ignoredArgumentWarning(program.name, program.readsFile, arg) + "\n");
  return std::nullopt;
}

}  // namespace zdx
