// The command line of the programs that work on fixed file names. They take
// no arguments, so an argument changes nothing but a warning, except the
// one-word requests for help and for the version, which touch no file.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zdx {

enum class Request { kRun, kHelp, kVersion };

struct CommandLine {
  Request request = Request::kRun;
  std::vector<std::string_view> ignored;  // arguments the run goes on without
};

// Exactly one argument "--help" or "-h" asks for help, exactly "--version"
// for the version; anything else is ignored as a whole.
CommandLine readCommandLine(std::span<const std::string_view> args);

// The warning for an ignored argument, a line without its line end.
std::string ignoredArgumentWarning(std::string_view program, std::string_view readsFile,
                                   std::string_view arg);

// The answer to --version, with its line end.
std::string versionText(std::string_view program);

// The line on standard error when standard output cannot be written, without
// its line end.
std::string cannotWriteOutput(std::string_view program);

struct FixedNameProgram {
  std::string_view name;
  std::string_view readsFile;
  std::string_view help;
};

// The command line of main(argc, argv): answers a request and gives its exit
// status, or warns on standard error about each argument the run goes on
// without and gives nothing.
std::optional<int> takeCommandLine(int argc, char** argv, const FixedNameProgram& program);

}  // namespace zdx
