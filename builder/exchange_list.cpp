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

bool isHeader(const ListLine& line) {
  return line.length >= kMinHeaderLength && line.head.front() == kHeaderMark;
}

// The fields after a header line: dial type, count, then groups of an area
// code and exchanges until the count is used up. False when the list ended
// where a field was due.
bool readNodeFields(ListInput& list, NodeRecord& record) {
  if (list.atListEnd())
    return false;
  record.dialType = readListField(list);
  auto remaining = readListField(list);
  // An exchange field's bit; other values have no bit and are passed over.
  const auto takeExchange = [&record](std::int16_t exchange) {
    if (exchange >= kFirstExchange && exchange <= kLastExchange)
      setExchange(record.exchangeBits, exchange);
  };
  while (true) {
    if (list.atListEnd())
      return false;
    record.areaCode = readListField(list);
    for (int place = 0; place < kExchangesPerGroup;) {
      // Plain fields come many at a time, but never past the group's end nor
      // past the one that brings the count to 0, so the count need only be
      // tested after the last of them. A field that starts in the buffer is
      // never at the list's end.
      int most = kExchangesPerGroup - place;
      if (remaining > 0 && remaining < most)
        most = remaining;
      auto got =
          static_cast<int>(list.readPlainFields(static_cast<std::size_t>(most), takeExchange));
      if (got == 0) {
        if (list.atListEnd())
          return false;
        takeExchange(readListField(list));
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

}  // namespace

std::int16_t readListField(ListInput& list) {
  std::int16_t value = 0;
  if (list.readPlainFields(1, [&value](std::int16_t plain) { value = plain; }) == 1)
    return value;
  const std::int64_t line = list.line();
  const std::string_view text = list.readFieldText();
  try {
    return roundToInt16(parseNumber(text));
  } catch (const Failure& failure) {
    if (failure.kind() != FailureKind::kBadNumber)
      throw;
    throw Failure(FailureKind::kBadNumber, failure.what(), line);
  }
}

void readExchangeList(ByteSource& source, NodeTable& table, Console& console,
                      std::size_t bufferSize) {
  ListInput list(source, bufferSize);
  // Only a line that starts with the mark can be a header line; it is read whole
  // and its length decides.
  while (list.skipToLineStartingWith(kHeaderMark)) {
    const ListLine line = list.readListLine(kMinHeaderLength);
    if (!isHeader(line))
      continue;
    if (table.count >= kMaxNodes) {
      console.printLine(messages::kTooManyNodes);
      return;
    }
    NodeRecord& record = table.records[static_cast<std::size_t>(table.count)];
    std::copy_n(line.head.begin() + 1, kNodeNameLength, record.nodeName.begin());
    console.print(messages::kProgress);
    console.print(std::string_view(record.nodeName.data(), record.nodeName.size()));
    console.endLine();
    if (!readNodeFields(list, record)) {
      console.printLine(messages::kFormatError);
      return;
    }
    ++table.count;
  }
}

}  // namespace zdx
