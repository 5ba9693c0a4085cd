// zdxmake's lines as it reads the list: "Processing node:  NAME" for each
// node, a line at each end the reading comes to, and on standard error a
// warning for each node that the data file loses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "coverage/node_table.h"
#include "list/exchange_list.h"
#include "list/list_format.h"
#include "list/list_scanner.h"
#include "system/byte_source.h"
#include "system/console.h"

namespace zdx {

// What the reading tells beyond the console, for zdxmake's standard error.
struct ListReport {
  // The list as found, as its lines and the details of its failures name it.
  std::string name{kListFileName};
  // Where a line for each node that the data file loses goes as it is found
  // (zdxmake_messages::kHeaderAs..., kEndsInsideNode, kNodesDropped); none:
  // nowhere.
  ByteSink* warnings = nullptr;
  bool warned = false;  // set by the first of them
};

// The observer that prints those lines on console and tells report.
class ListProgress : public ListReadingObserver {
 public:
  ListProgress(Console& console, ListReport& report) : console_(console), report_(report) {}

  void nodeFound(std::string_view name, std::int64_t headerLine) override;
  void endedInNode(std::int64_t lastLine) override;
  void tooManyNodes(std::string_view firstName, std::int64_t firstLine,
                    std::int64_t dropped) override;
  void headerReadAsField(std::int64_t line, std::string_view lostName, FieldRole role,
                         std::int16_t count) override;

 private:
  void warn(std::string_view line);

  Console& console_;
  ListReport& report_;
  std::string nodeName_;
  std::int64_t nodeLine_ = 0;
};

// readExchangeList with zdxmake's lines: the progress on console, and report
// told of the nodes that the data file loses. A Failure(kBadNumber) or
// Failure(kUnexpectedEnd) of the list names it by report's name.
void readListShowingProgress(ByteSource& list, NodeTable& table, Console& console,
                             ListReport& report, std::size_t bufferSize = kListBufferSize);

}  // namespace zdx
