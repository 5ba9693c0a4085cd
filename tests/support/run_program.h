// Running the real programs for end-to-end tests: each in a fresh temporary
// directory, with given bytes on standard input, capturing standard output.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zdx::testing {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

  void write(std::string_view name, std::string_view bytes) const;
  // Throws if the file is missing.
  std::string read(std::string_view name) const;
  bool exists(std::string_view name) const;
  // Names of every entry, sorted.
  std::vector<std::string> entries() const;

 private:
  std::string path_;
};

struct ProgramResult {
  std::string output;  // standard output
  std::string errors;  // standard error
  int status = -1;     // exit status, or 128 + signal number
};

struct RunOptions {
  std::string input;              // bytes on standard input (a pipe)
  std::vector<std::string> args;  // arguments after the program name
  long fileSizeLimit = -1;        // RLIMIT_FSIZE in bytes, -1 for none
  long addressSpaceLimit = -1;    // RLIMIT_AS in bytes, -1 for none
  // Descriptors of the test the program gets besides 0, 1 and 2: each first
  // is the program's second (from 3 on).
  std::vector<std::pair<int, int>> passedFds;
  // Runs in the test once the program has started, with its process id,
  // before its output is collected: meanwhile the program must not write
  // more than a pipe holds.
  std::function<void(pid_t)> whileRunning;
  bool closedInput = false;  // standard input closed instead of a pipe
};

inline RunOptions withInput(std::string input) {
  RunOptions options;
  options.input = std::move(input);
  return options;
}

ProgramResult runProgram(const std::string& program, const std::string& directory,
                         const RunOptions& options = {});

// In a child process: replaces it with program and args; exits 127 if that fails.
[[noreturn]] void execProgram(const std::string& program, const std::vector<std::string>& args);

// The built programs, as the build configured them.
std::string zdxmakePath();
std::string zdxseekPath();

}  // namespace zdx::testing
