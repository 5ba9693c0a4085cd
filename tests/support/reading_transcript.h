// What a reading of the list told its observer, one line for each node and
// end, so that two readings can be compared; the header lines read as fields
// are kept apart, as only readExchangeList looks for them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "list/exchange_list.h"

namespace zdx::testing {

inline std::string nodeFoundLine(std::string_view name) {
  return "node " + std::string(name) + "\n";
}
inline const std::string kEndedInNodeLine = "ended in node\n";
inline const std::string kTooManyNodesLine = "too many nodes\n";

class ReadingTranscript : public ListReadingObserver {
 public:
  void nodeFound(std::string_view name, std::int64_t) override {
    lines += nodeFoundLine(name);
    ++nodes;
  }
  void endedInNode(std::int64_t) override { lines += kEndedInNodeLine; }
  void tooManyNodes(std::string_view name, std::int64_t line, std::int64_t dropped) override {
    lines += kTooManyNodesLine;
    droppedNodes = std::string(name) + " " + std::to_string(line) + " " + std::to_string(dropped);
  }
  void headerReadAsField(std::int64_t line, std::string_view lostName, FieldRole,
                         std::int16_t) override {
    headersAsFields += std::to_string(line) + " " + std::string(lostName) + "\n";
  }

  std::string lines;
  std::int64_t nodes = 0;
  std::string headersAsFields;
  std::string droppedNodes;  // the first one's name and line, and their count
};

}  // namespace zdx::testing
