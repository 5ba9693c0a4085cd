#include "coverage/command_line.h"

#include "coverage/files.h"
#include "coverage/version.h"

namespace zdx {

CommandLine readCommandLine(std::span<const std::string_view> args) {
  CommandLine commandLine;
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    commandLine.request = Request::kHelp;
  } else if (args.size() == 1 && args[0] == "--version") {
    commandLine.request = Request::kVersion;
  } else {
    commandLine.ignored.assign(args.begin(), args.end());
  }
  return commandLine;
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
  writeAll(2, cannotWriteOutput(program) + "\n");
  return 1;
}

}  // namespace

std::optional<int> takeCommandLine(int argc, char** argv, const FixedNameProgram& program) {
  std::vector<std::string_view> args;
  if (argc > 1)
    args.assign(argv + 1, argv + argc);
  const CommandLine commandLine = readCommandLine(args);
  if (commandLine.request != Request::kRun)
    return answerRequest(commandLine.request, program.name, program.help);
  for (std::string_view arg : commandLine.ignored)
    writeAll(2, ignoredArgumentWarning(program.name, program.readsFile, arg) + "\n");
  return std::nullopt;
}

}  // namespace zdx
