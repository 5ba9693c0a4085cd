// The reading loop driven as zdxlint drives it: every line between
// nodes read on its own and every field through its text, printing zdxmake's
// lines. Tests and fuzzing hold it to readExchangeList: the same table, the
// same lines, the same failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "list/exchange_list.h"
#include "list/list_scanner.h"
#include "system/console.h"
#include "zdxmake/messages.h"

namespace zdx::testing {

struct EveryFieldEvents {
  static constexpr bool kEveryLine = true;
  static constexpr bool kPlainFields = false;
  Console& console;

  ListLine readLine(ListScanner& list) { return list.readListLine(9); }
  void passedLine(const ListLine&, std::int64_t, std::int64_t) {}
  std::int16_t field(ListScanner& list, FieldRole) {
    const std::int64_t line = list.line();
    return fieldValue(list.readFieldText(), line);
  }
  void node(const ListLine& header, std::int64_t, std::int64_t) {
    console.print(zdxmake_messages::kProgress);
    console.print(std::string_view(header.head).substr(1, kNodeNameLength));
    console.endLine();
  }
  void nodeEnd() {}
  void endedInNode() { console.printLine(zdxmake_messages::kFormatError); }
  void tooManyNodes(const ListLine&, std::int64_t, std::int64_t) {
    console.printLine(zdxmake_messages::kTooManyNodes);
  }
};

inline void readEveryField(ByteSource& source, NodeTable& table, Console& console,
                           std::size_t bufferSize) {
  ListScanner list(source, bufferSize);
  EveryFieldEvents events{console};
  readListNodes(list, table, events);
}

}  // namespace zdx::testing
