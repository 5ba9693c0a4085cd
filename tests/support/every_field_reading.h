// The reading loop driven as zdxlint drives it: every line between
// nodes read on its own and every field through its text, telling an
// observer of nodes and ends as readExchangeList does. Tests and fuzzing hold
// it to readExchangeList: the same table, the same nodes and ends, the same
// failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "list/exchange_list.h"
#include "list/list_scanner.h"

namespace zdx::testing {

struct EveryFieldEvents {
  static constexpr bool kEveryLine = true;
  static constexpr bool kPlainFields = false;
  ListScanner& list;
  ListReadingObserver& observer;

  ListLine readLine(ListScanner& scanner) { return scanner.readListLine(9); }
  void passedLine(const ListLine&, std::int64_t, std::int64_t) {}
  std::int16_t field(ListScanner& scanner, FieldRole) {
    const std::int64_t line = scanner.line();
    return fieldValue(scanner.readFieldText(), line);
  }
  void node(const ListLine& header, std::int64_t lineNumber, std::int64_t) {
    observer.nodeFound(std::string_view(header.head).substr(1, kNodeNameLength), lineNumber);
  }
  void nodeEnd() {}
  // The list's last line: the one before, when a line end closed it.
  void endedInNode() {
    observer.endedInNode(list.line() > 1 && list.column() == 1 ? list.line() - 1 : list.line());
  }
  void tooManyNodes(const ListLine& header, std::int64_t lineNumber, std::int64_t) {
    std::int64_t dropped = 1;
    while (!list.atListEnd()) {
      const ListLine line = list.readListLine(kMinHeaderLength);
      if (isHeaderLine(line.head, line.length))
        ++dropped;
    }
    observer.tooManyNodes(header.head.substr(1, kNodeNameLength), lineNumber, dropped);
  }
};

inline void readEveryField(ByteSource& source, NodeTable& table, ListReadingObserver& observer,
                           std::size_t bufferSize) {
  ListScanner list(source, bufferSize);
  EveryFieldEvents events{list, observer};
  readListNodes(list, table, events);
}

}  // namespace zdx::testing
