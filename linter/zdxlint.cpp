// zdxlint: reports where an exchange list does not say what its author
// meant, one finding a line in the form compilers use. The findings and
// every message are ordinary Unix text lines. The program itself is in
// linter/lint_program.h.
#include <string_view>
#include <vector>

#include "coverage/console.h"
#include "coverage/file_system.h"
#include "coverage/files.h"
#include "linter/lint_program.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  zdx::FdSink out(1);
  zdx::UnbufferedFdSink errors(2);
  zdx::PosixFileSystem files;
  return zdx::runLint(args, out, errors, files);
}
