// zdxseek: loads the coverage data file and answers, for typed area codes and
// exchanges, which nodes reach them and how to dial. Takes no arguments but
// the requests for help and the version; an unknown option is refused, any
// other argument is ignored with a warning.
// The program itself is in checker/seek_program.h.
#include <optional>

#include "checker/line_input.h"
#include "checker/messages.h"
#include "checker/seek_program.h"
#include "coverage/command_line.h"
#include "coverage/console.h"
#include "coverage/file_system.h"
#include "coverage/files.h"

int main(int argc, char** argv) {
  namespace messages = zdx::zdxseek_messages;
  if (const std::optional<int> answered =
          zdx::takeCommandLine(argc, argv, {messages::kProgram, messages::kReads, messages::kHelp, messages::kUsage}))
    return *answered;
  zdx::FdSink out(1);
  zdx::UnbufferedFdSink errors(2);
  zdx::Console console(out);
  zdx::PosixFileSystem files;
  return zdx::runSeek(console, errors, files,
                      [&console] { return zdx::openStandardLineInput(console); });
}
