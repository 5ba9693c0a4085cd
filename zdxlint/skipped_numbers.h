// Numbers on the lines between nodes, which zdxmake passes over: after a
// node whose count ran out before them, or before the first node. A run of
// such lines is one finding, told when a header line or a look-alike of one
// ends it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "list/list_scanner.h"
#include "zdxlint/findings.h"
#include "zdxlint/leftover_numbers.h"

namespace zdx {

class SkippedNumbers {
 public:
  SkippedNumbers();

  // Reads the line between nodes, its numbers counted where they are looked
  // for: up to the next header after a node, and on a header line after its
  // name.
  ListLine readLine(ListScanner& list);

  // The line read last, not a header line, when it held numbers that are
  // looked for: taken into the run.
  bool tookLine(std::int64_t lineNumber, std::int64_t column);

  // A header's look-alike on the line read last: the run before it is told,
  // and any after it starts again.
  void breakRun(Findings& findings);

  // The numbers after the name on the header line read last.
  std::int64_t onHeaderLine();

  // The run told; no numbers are looked for until afterNode().
  void endRun(Findings& findings);

  // A node ended with its count: numbers from here on are its.
  void afterNode(const std::string& ref, std::int16_t count);

 private:
  struct Run {
    bool beforeNodes = false;
    std::string ref;
    std::int16_t count = 0;
    std::int64_t numbers = 0;
    std::string firstNumber;  // as LeftoverNumbers::first() shows it
    FieldPlace first;
    std::int64_t lastLine = 0;
  };

  std::optional<Run> run_;
  std::optional<LeftoverNumbers> leftover_;  // of the line read last
};

}  // namespace zdx
