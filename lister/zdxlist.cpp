// zdxlist: writes the exchange list that a coverage data file holds, in the
// form that zdxmake compiles back into the same file. The list keeps its CR
// LF line ends; help and messages are ordinary Unix text lines. The program
// itself is in lister/list_program.h.
#include <string_view>
#include <vector>

#include "coverage/console.h"
#include "coverage/file_system.h"
#include "coverage/files.h"
#include "lister/list_program.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  zdx::FdSink out(1);
  zdx::UnbufferedFdSink errors(2);
  zdx::PosixFileSystem files;
  return zdx::runList(args, out, errors, files);
}
