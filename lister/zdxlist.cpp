// zdxlist: writes the exchange list that a coverage data file holds, in the
// form that zdxmake compiles back into the same file. The list keeps its CR
// LF line ends; help and messages are ordinary Unix text lines.
#include <string>
#include <string_view>
#include <vector>

#include "coverage/coverage_file.h"
#include "coverage/failure.h"
#include "coverage/files.h"
#include "coverage/node_table.h"
#include "coverage/version.h"
#include "lister/list_writer.h"

namespace zdx {
namespace {

constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

constexpr std::string_view kUsage = "Usage: zdxlist [--help] [--version] [FILE]\n";
constexpr std::string_view kHelp =
    "Usage: zdxlist [FILE]\n"
    "Writes the exchange list held in the coverage data file FILE to standard\n"
    "output, in the form that zdxmake compiles back into the same file.\n"
    "Without FILE, reads ZDXEXCH.DAT in the current directory, found without\n"
    "regard to letter case.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

int fail(std::string_view message) {
  writeAll(2, "zdxlist: " + std::string(message) + "\n");
  return kFailed;
}

int badUsage(std::string_view message) {
  writeAll(2, "zdxlist: " + std::string(message) + "\n" + std::string(kUsage));
  return kBadUsage;
}

int list(const std::string& name) {
  NodeTable table;
  try {
    InputFile file(name);
    switch (readCoverageFile(file, table)) {
      case LoadResult::kEndedEarly:
        return fail(name + " ends before its last record");
      case LoadResult::kTooManyNodes:
        return fail(name + " holds more than " + std::to_string(kMaxNodes) + " nodes");
      case LoadResult::kComplete:
        break;
    }
    file.close();
  } catch (const Failure& failure) {
    return fail((failure.kind() == FailureKind::kOpen ? "cannot open " : "cannot read ") + name);
  }
  const ExchangeList exchangeList = listExchanges(table);
  if (!exchangeList.unlistable.empty()) {
    for (int index : exchangeList.unlistable) {
      fail(name + ": record " + std::to_string(index) +
           ": the node name holds a CR or Ctrl-Z that a list cannot carry");
    }
    return kFailed;
  }
  if (!writeAll(1, exchangeList.text))
    return fail("cannot write standard output");
  return 0;
}

int run(const std::vector<std::string_view>& args) {
  std::vector<std::string_view> files;
  bool options = true;
  for (std::string_view arg : args) {
    if (options && arg == "--") {
      options = false;
    } else if (options && (arg == "--help" || arg == "-h")) {
      return writeAll(1, kHelp) ? 0 : kFailed;
    } else if (options && arg == "--version") {
      return writeAll(1, "zdxlist (ZDX Coverage Tools) " ZDX_VERSION "\n") ? 0 : kFailed;
    } else if (options && arg.size() > 1 && arg.front() == '-') {
      return badUsage("unknown option '" + std::string(arg) + "'");
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() > 1)
    return badUsage("too many arguments");
  return list(files.empty() ? findFileIgnoringCase(kCoverageFileName) : std::string(files[0]));
}

}  // namespace
}  // namespace zdx

int main(int argc, char** argv) {
  return zdx::run(std::vector<std::string_view>(argv + (argc > 0 ? 1 : 0), argv + argc));
}
