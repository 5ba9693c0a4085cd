// The exchange list reader: turns the list into the node table, one record
// per node in list order.
//
// A node is a header line, "*" and the five characters of its name (more may
// follow and are not read), then free-form numeric fields: the dial type, the
// count of exchanges, and groups of an area code followed by up to
// kExchangesPerGroup exchanges (15 in every group but the last, whatever is
// left of the count in the last). Lines that are not header lines are skipped
// between nodes.
#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "coverage/node_remarks.h"
#include "coverage/node_table.h"
#include "list/list_format.h"
#include "list/list_scanner.h"
#include "system/byte_source.h"
#include "system/failure.h"

namespace zdx {

// The part a field plays in its node.
enum class FieldRole { kDialType, kCount, kAreaCode, kExchange };

// The value of a field's text, which starts on line: the number at the start
// of the text, rounded halves to even; 0 for an empty text or one without a
// number. Throws Failure(kBadNumber) with line when the number does not
// convert or fit 16 bits, its detail the reason that says which
// (list_messages::kNoValidNumber or kNumberTooLarge).
std::int16_t fieldValue(std::string_view text, std::int64_t line);

// The value of the next field, as fieldValue gives it for the field's text.
// Throws Failure(kUnexpectedEnd) as readFieldText.
std::int16_t readListField(ListScanner& list);

// What the reading tells beside the table, as it comes to it, for a program
// to show; nothing here is needed to read the list.
class ListReadingObserver {
 public:
  virtual ~ListReadingObserver() = default;
  // A header line taken as a node, before its fields are read.
  virtual void nodeFound(std::string_view name, std::int64_t headerLine) = 0;
  // The list ended where a field of the node was due; lastLine is its last.
  virtual void endedInNode(std::int64_t lastLine) = 0;
  // A header line found when kMaxNodes nodes are complete: reading stops.
  // Its node's name and line, and the header lines from it to the end of
  // the list (counted by findHeaderLine), which are the nodes the table drops.
  virtual void tooManyNodes(std::string_view firstName, std::int64_t firstLine,
                            std::int64_t dropped) = 0;
  // A header line read as a field of the node before it, whose own node the
  // table loses: its line, the rest of its first kMinHeaderLength bytes after
  // the mark, the part the field plays and the node's count so far.
  virtual void headerReadAsField(std::int64_t line, std::string_view lostName, FieldRole role,
                                 std::int16_t count) = 0;
};

// Reads the list into table, which must be new, telling observer what it
// meets. Returns at the end of the list, at its first format error (the
// list ends where a field is due; the node cut short is not counted) or at a
// header line found when kMaxNodes nodes are complete. A field that is no
// number or does not fit 16 bits throws Failure(kBadNumber), the list's end
// where a field is due Failure(kUnexpectedEnd), each with the line that says
// where and why for its detail (list_messages.h), the list named by
// listName. Any other trouble is a Failure thrown through. The buffer's size
// changes nothing but the speed.
void readExchangeList(ByteSource& list, NodeTable& table, ListReadingObserver& observer,
                      std::string_view listName, std::size_t bufferSize = kListBufferSize);

// As above, telling no one.
void readExchangeList(ByteSource& list, NodeTable& table, std::size_t bufferSize = kListBufferSize);

// As above, telling observer, and keeping the remark of each node the table
// holds in remarks, which must be new: the rest of its header line after the
// name, as it stands. Only this reading keeps the header lines whole.
void readExchangeList(ByteSource& list, NodeTable& table, NodeRemarks& remarks,
                      ListReadingObserver& observer, std::string_view listName);

// What the reading loop below is told of what it meets, and how it reads:
//   kEveryLine: lines between nodes that may be more than remarks
//     (ListScanner::skipRemarkLines) are read one at a time by readLine(list),
//     which returns the ListLine, and those that are not header lines are
//     shown to passedLine(line, lineNumber, column);
//     otherwise the header search passes over them unseen;
//   kPlainFields: exchange fields may come many at a time through
//     readPlainFields, unseen; otherwise each is read by field();
//   field(list, role): reads the next field (readListField, or its own
//     reading of the same text) and returns its value;
//   node(header, lineNumber, column): a header line is taken as a node (its
//     column is 1 unless the line began where a node's fields ended);
//   nodeEnd(): its fields are complete;
//   endedInNode(): the list ended where a field of the node was due;
//   tooManyNodes(header, lineNumber, column): a header line found when
//     kMaxNodes nodes are complete, where reading stops;
//   headerKeep() (optional, without kEveryLine): how much of a header line
//     its ListLine keeps; kMinHeaderLength when not given.
template <typename Events>
concept ListEvents = requires(Events& events, ListScanner& list, const ListLine& line,
                              std::int64_t at, FieldRole role) {
  typename std::bool_constant<Events::kEveryLine>;
  typename std::bool_constant<Events::kPlainFields>;
  { events.field(list, role) } -> std::same_as<std::int16_t>;
  events.node(line, at, at);
  events.nodeEnd();
  events.endedInNode();
  events.tooManyNodes(line, at, at);
}
&&(!Events::kEveryLine ||
   requires(Events & events, ListScanner& list, const ListLine& line, std::int64_t at) {
     { events.readLine(list) } -> std::same_as<ListLine>;
     events.passedLine(line, at, at);
   });

// The reading loop of readExchangeList, told what it meets through events.
template <ListEvents Events>
void readListNodes(ListScanner& list, NodeTable& table, Events& events);

// The next header line, passing over all other lines unseen, with where it
// starts and up to keep of its characters; false at the end of the list.
bool findHeaderLine(ListScanner& list, ListLine& line, std::int64_t& lineNumber,
                    std::int64_t& column, std::size_t keep = kMinHeaderLength);

namespace list_fast_paths {
struct GroupLine;
}

namespace exchange_list_detail {

// An exchange field's bit; other values have no bit and are passed over.
// Neighbouring exchanges mostly share a word, and setting their bits one
// after another in one place makes each wait for the last: those taken
// together go to kLanes bitmaps in turn, joined into the record's by finish.
class TakeExchanges {
 public:
  void operator()(std::int16_t exchange) { take(lanes_[0], exchange); }
  // Those that ListScanner::readPlainFields hands back, which stand in
  // kPlainValuesRoom values. Out of line: eight at a time where SSE2 is.
  void operator()(std::span<const std::int16_t> exchanges);
  // A group's line read whole, from the lanes it was read into: defined
  // inline beside the reader that reads such lines (exchange_list.cpp).
  void operator()(const list_fast_paths::GroupLine& line);

  void finish(ExchangeBitmap& bits) const {
    for (const ExchangeBitmap& lane : lanes_) {
      for (std::size_t word = 0; word < lane.words.size(); ++word)
        bits.words[word] |= lane.words[word];
    }
  }

 private:
  static constexpr std::size_t kLanes = 4;
  static void take(ExchangeBitmap& lane, std::int16_t exchange) {
    if (exchange >= kFirstExchange && exchange <= kLastExchange)
      setExchange(lane, exchange);
  }
  std::array<ExchangeBitmap, kLanes> lanes_{};
};

// readNodeFields below, the exchanges' bits taken into takeExchange.
template <typename Events>
bool readNodeFields(ListScanner& list, NodeRecord& record, TakeExchanges& takeExchange,
                    Events& events) {
  if (list.atListEnd())
    return false;
  record.dialType = events.field(list, FieldRole::kDialType);
  auto remaining = events.field(list, FieldRole::kCount);
  while (true) {
    if (list.atListEnd())
      return false;
    record.areaCode = events.field(list, FieldRole::kAreaCode);
    for (int place = 0; place < kExchangesPerGroup;) {
      // Plain fields come many at a time, but never past the group's end nor
      // past the one that brings the count to 0, so the count need only be
      // tested after the last of them. A field that starts in the buffer is
      // never at the list's end.
      int got = 0;
      if constexpr (Events::kPlainFields) {
        int most = kExchangesPerGroup - place;
        if (remaining > 0 && remaining < most)
          most = remaining;
        got = static_cast<int>(list.readPlainFields(static_cast<std::size_t>(most), takeExchange));
      }
      if (got == 0) {
        if (list.atListEnd())
          return false;
        takeExchange(events.field(list, FieldRole::kExchange));
        got = 1;
      }
      // Counted in 16-bit arithmetic, as one at a time: one below -32768 is 32767.
      remaining = static_cast<std::int16_t>(remaining - got);
      if (remaining == 0)
        return true;
      place += got;
    }
    // The sign is tested only after a full group.
    if (remaining <= 0)
      return true;
  }
}

// The fields after a header line: dial type, count, then groups of an area
// code and exchanges until the count is used up. False when the list ended
// where a field was due.
// A field's Failure leaves the record as read up to it, as do the other ends.
template <typename Events>
bool readNodeFields(ListScanner& list, NodeRecord& record, Events& events) {
  TakeExchanges takeExchange;
  bool complete = false;
  try {
    complete = readNodeFields(list, record, takeExchange, events);
  } catch (const Failure&) {
    takeExchange.finish(record.exchangeBits);
    throw;
  }
  takeExchange.finish(record.exchangeBits);
  return complete;
}

// The next header line, or none at the end of the list, with where it starts.
template <typename Events>
bool findHeader(ListScanner& list, Events& events, ListLine& line, std::int64_t& lineNumber,
                std::int64_t& column) {
  if constexpr (Events::kEveryLine) {
    // Lines that can be nothing but remarks are passed unseen.
    while (list.skipRemarkLines()) {
      lineNumber = list.line();
      column = list.column();
      line = events.readLine(list);
      if (isHeaderLine(line.head, line.length))
        return true;
      events.passedLine(line, lineNumber, column);
    }
    return false;
  } else if constexpr (requires { events.headerKeep(); }) {
    return findHeaderLine(list, line, lineNumber, column, events.headerKeep());
  } else {
    return findHeaderLine(list, line, lineNumber, column);
  }
}

}  // namespace exchange_list_detail

template <ListEvents Events>
void readListNodes(ListScanner& list, NodeTable& table, Events& events) {
  ListLine line;
  std::int64_t lineNumber = 0;
  std::int64_t column = 0;
  while (exchange_list_detail::findHeader(list, events, line, lineNumber, column)) {
    if (table.count >= kMaxNodes) {
      events.tooManyNodes(line, lineNumber, column);
      return;
    }
    NodeRecord& record = table.records[static_cast<std::size_t>(table.count)];
    std::copy_n(line.head.begin() + 1, kNodeNameLength, record.nodeName.begin());
    events.node(line, lineNumber, column);
    if (!exchange_list_detail::readNodeFields(list, record, events)) {
      events.endedInNode();
      return;
    }
    events.nodeEnd();
    ++table.count;
  }
}

}  // namespace zdx
