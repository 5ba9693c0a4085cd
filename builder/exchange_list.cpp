/*
 * Hands the list to readListNodes, which calls back a ProgressEvents object for what it meets.
 * That object supplies the field values through readListField and prints the progress and end
 * messages on the console. readListField tries the plain-field road for one field first, and
 * leaves whatever that does not take to fieldValue, which adds the line to a bad number's failure.
 */
#include "builder/exchange_list.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "builder/messages.h"
#include "coverage/failure.h"
#include "coverage/number_reading.h"

namespace zdx {

namespace {

namespace messages = zdxmake_messages;
static_assert(kMaxNodes == 76, "kTooManyNodes names the limit");

// zdxmake's events: a progress line for each node and a line for each end
// the loop comes to; fields read by the fast roads.
struct ProgressEvents {
  static constexpr bool kEveryLine = false;
  static constexpr bool kPlainFields = true;
  Console& console;

  std::int16_t field(ListInput& list, FieldRole) { return readListField(list); }
  void node(const ListLine& header, std::int64_t, std::int64_t) {
    console.print(messages::kProgress);
    console.print(std::string_view(header.head).substr(1, kNodeNameLength));
    console.endLine();
  }
  void nodeEnd() {}
  void endedInNode() { console.printLine(messages::kFormatError); }
  void tooManyNodes(const ListLine&, std::int64_t, std::int64_t) {
    console.printLine(messages::kTooManyNodes);
  }
};

}  // namespace

std::int16_t fieldValue(std::string_view text, std::int64_t line) {
  try {
    return roundToInt16(parseNumber(text));
  } catch (const Failure& failure) {
    // parseNumber is given no line, so a bad number is thrown again with one; other kinds pass
    // unchanged.
    if (failure.kind() != FailureKind::kBadNumber)
      throw;
    throw Failure(FailureKind::kBadNumber, failure.what(), line);
  }
}

std::int16_t readListField(ListInput& list) {
  std::int16_t value = 0;
  if (list.readPlainFields(1, [&value](std::int16_t plain) { value = plain; }) == 1)
    return value;
  const std::int64_t line = list.line();
  return fieldValue(list.readFieldText(), line);
}

void readExchangeList(ByteSource& source, NodeTable& table, Console& console,
                      std::size_t bufferSize) {
  ListInput list(source, bufferSize);
  ProgressEvents events{console};
  readListNodes(list, table, events);
}

}  // namespace zdx
