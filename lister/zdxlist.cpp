// zdxlist: writes the exchange list that a coverage data file holds, in the
// form that zdxmake compiles back into the same file. The list keeps its CR
// LF line ends; help and messages are ordinary Unix text lines.
#include <string>
#include <string_view>
#include <vector>

#include "coverage/command_line.h"
#include "coverage/coverage_file.h"
#include "coverage/failure.h"
#include "coverage/files.h"
#include "coverage/message_text.h"
#include "coverage/node_table.h"
#include "lister/list_writer.h"
#include "lister/messages.h"

namespace zdx {
namespace {

namespace messages = zdxlist_messages;

constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

static_assert(kMaxNodes == 76, "the message on too many nodes names the limit");

int fail(std::string_view message) {
  writeAll(2, std::string(message) + "\n");
  return kFailed;
}

int badUsage(std::string_view message) {
  writeAll(2, std::string(message) + "\n" + std::string(messages::kUsage) + "\n");
  return kBadUsage;
}

std::string aboutFile(std::string_view message, const std::string& name) {
  return fillIn(message, messages::kFilePlaceholder, name);
}

int list(const std::string& name) {
  NodeTable table;
  try {
    PosixFileSystem files;
    InputFile file(files, name);
    switch (readCoverageFile(file, table)) {
      case LoadResult::kEndedEarly:
        return fail(aboutFile(messages::kEndedEarly, name));
      case LoadResult::kTooManyNodes:
        return fail(aboutFile(messages::kTooManyNodes, name));
      case LoadResult::kComplete:
        break;
    }
    file.close();
  } catch (const Failure& failure) {
    return fail(aboutFile(
        failure.kind() == FailureKind::kOpen ? messages::kCannotOpen : messages::kCannotRead,
        name));
  }
  const ExchangeList exchangeList = listExchanges(table);
  if (!exchangeList.unlistable.empty()) {
    for (int index : exchangeList.unlistable) {
      const std::string record = std::to_string(index);
      fail(
          aboutFile(fillIn(messages::kUnlistableName, messages::kRecordPlaceholder, record), name));
    }
    return kFailed;
  }
  if (!writeAll(1, exchangeList.text))
    return fail(messages::kCannotWriteOutput);
  return 0;
}

int run(const std::vector<std::string_view>& args) {
  std::vector<std::string_view> files;
  bool options = true;
  for (std::string_view arg : args) {
    if (options && arg == "--") {
      options = false;
    } else if (options && (arg == "--help" || arg == "-h")) {
      return answerRequest(Request::kHelp, messages::kProgram, messages::kHelp);
    } else if (options && arg == "--version") {
      return answerRequest(Request::kVersion, messages::kProgram, messages::kHelp);
    } else if (options && arg.size() > 1 && arg.front() == '-') {
      return badUsage(fillIn(messages::kUnknownOption, messages::kOptionPlaceholder, arg));
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() > 1)
    return badUsage(messages::kTooManyArguments);
  PosixFileSystem system;
  return list(files.empty() ? findFileIgnoringCase(system, kCoverageFileName)
                            : std::string(files[0]));
}

}  // namespace
}  // namespace zdx

int main(int argc, char** argv) {
  return zdx::run(std::vector<std::string_view>(argv + (argc > 0 ? 1 : 0), argv + argc));
}
