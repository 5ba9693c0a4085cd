// zdxmake: compiles the exchange list EXCH.LST into the coverage data file
// ZDXEXCH.DAT, both in the current directory. Takes no arguments.
//
// Exit status 0 after "Normal termination"; 1 at every other end.

#include <signal.h>

#include <string>
#include <string_view>

#include "builder/exchange_list.h"
#include "coverage/console.h"
#include "coverage/coverage_file.h"
#include "coverage/failure.h"
#include "coverage/files.h"
#include "coverage/node_table.h"

namespace zdx {
namespace {

constexpr std::string_view kTitle =
    "ZDXMAKE: Build binary data file of PC-Pursuit exchanges for ZDXSEEK";
constexpr std::string_view kListName = "EXCH.LST";
constexpr int kSuccess = 0;
constexpr int kError = 1;

std::string failureMessage(const Failure& failure) {
  const std::string line = std::to_string(failure.line());
  switch (failure.kind()) {
    case FailureKind::kOpen:
      return "Cannot open file 'EXCH.LST'";
    case FailureKind::kRead:
      return "Cannot read file 'EXCH.LST'";
    case FailureKind::kWrite:
      return "Cannot write file 'ZDXEXCH.DAT'";
    case FailureKind::kBadNumber:
      return "Bad number in file 'EXCH.LST', line " + line;
    case FailureKind::kUnexpectedEnd:
      return "Unexpected end of file 'EXCH.LST', line " + line;
  }
  return "Cannot read file 'EXCH.LST'";
}

int run(Console& console) {
  printBanner(console, kTitle);
  NodeTable table;
  FailureTrap trap;
  trap.arm([&console](const Failure& failure) {
    console.printLine(failureMessage(failure));
    return kError;
  });
  return trap.run([&] {
    {
      InputFile list(findFileIgnoringCase(kListName));
      readExchangeList(list, table, console);
      list.close();
    }
    if (table.count == 0) {
      console.printLine("Insufficient input data; No ouput file written");
      return kError;
    }
    writeCoverageFile(table, findFileIgnoringCase(kCoverageFileName));
    console.endLine();
    console.printLine("Normal termination");
    return kSuccess;
  });
}

}  // namespace
}  // namespace zdx

int main() {
  // Past a file-size limit, a write should fail and be reported, not kill us.
  ::signal(SIGXFSZ, SIG_IGN);
  zdx::FdSink out(1);
  zdx::Console console(out);
  const int status = zdx::run(console);
  console.flush();
  return status;
}
