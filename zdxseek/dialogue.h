// The dialogue of the exchange checker: area codes and exchanges asked for,
// each exchange answered with every node that reaches it, or with "No".
#pragma once

#include <array>
#include <cstdint>

#include "coverage/exchange_index.h"
#include "coverage/node_table.h"
#include "system/console.h"
#include "terminal/prompted_read.h"

namespace zdx {

// Runs until an empty area code and returns the exit status. A typed number
// that does not convert or fit 16 bits throws Failure(kBadNumber), its detail
// the line that says which (zdxseek_messages::kTypedNoNumber or
// kTypedOutOfRange); Ctrl-C throws BreakRequested.
int runDialogue(const NodeTable& table, Console& console, LineInput& input);

// One result line: "Yes," for the first node of an exchange, " and" after it,
// then the node name and its dialling form in its area code.
void printNodeLine(Console& console, const NodeRecord& record, bool firstLine);

// The answer lines of the nodes of one area code, made once for all its
// exchanges by printNodeLine and written again whole wherever the line-fit
// rule moves none of their pieces: always for the lines after the first,
// which start a line, and for the first unless the typed exchange is long.
class AreaAnswers {
 public:
  // table must outlive the answers.
  AreaAnswers(const NodeTable& table, const NodeSet& nodes);

  // As printNodeLine for the record at the position node, one of nodes.
  void print(Console& console, int node, bool firstLine) const {
    const Lines& lines = lines_[static_cast<std::size_t>(node)];
    if (!console.printRecorded(firstLine ? lines.first : lines.later))
      printNodeLine(console, table_.records[static_cast<std::size_t>(node)], firstLine);
  }

 private:
  struct Lines {
    RecordedLine first;
    RecordedLine later;
  };
  const NodeTable& table_;
  std::array<Lines, kMaxNodes> lines_;  // made for the nodes of the area code only
};

void ringBell(Console& console);

}  // namespace zdx
