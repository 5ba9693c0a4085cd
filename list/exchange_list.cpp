#include "list/exchange_list.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "coverage/number_reading.h"
#include "list/list_group_line.h"
#include "list/list_messages.h"
#include "system/failure.h"
#include "system/message_text.h"
#include "system/quoted_text.h"

namespace zdx {

namespace {

namespace messages = list_messages;

// The line a message names for the end of the list: the last one, also when
// a line end closes it, after which no line begins.
std::int64_t lastLine(ListScanner& list) {
  const std::int64_t line = list.line();
  return line > 1 && list.column() == 1 ? line - 1 : line;
}

// readExchangeList's events: fields read by the fast paths, the observer told
// of each node and each end the loop comes to and of the header lines read
// as fields, and a failing field's Failure given its place.
class ObservedEvents {
 public:
  static constexpr bool kEveryLine = false;
  static constexpr bool kPlainFields = true;

  ObservedEvents(ListScanner& list, ListReadingObserver& observer, std::string_view listName,
                 NodeRemarks* remarks = nullptr)
      : list_(list), observer_(observer), listName_(listName), remarks_(remarks) {}

  // The whole header line where remarks are kept.
  std::size_t headerKeep() const {
    return remarks_ != nullptr ? std::string::npos : kMinHeaderLength;
  }

  std::int16_t field(ListScanner& list, FieldRole role) {
    const std::span<const std::int16_t> plain = list.readPlainFields(1);
    const std::int16_t value = plain.empty() ? fieldThroughText(list, role) : plain.front();
    if (role == FieldRole::kCount)
      count_ = value;
    return value;
  }

  void node(const ListLine& header, std::int64_t lineNumber, std::int64_t) {
    const std::string_view name = std::string_view(header.head).substr(1, kNodeNameLength);
    nodeName_ = name;
    nodeLine_ = lineNumber;
    if (remarks_ != nullptr)
      remark_ = header.head.substr(kMinHeaderLength);
    observer_.nodeFound(name, lineNumber);
  }
  void nodeEnd() {
    if (remarks_ != nullptr)
      remarks_->push_back(std::move(remark_));
  }
  void endedInNode() { observer_.endedInNode(lastLine(list_)); }
  void tooManyNodes(const ListLine& header, std::int64_t lineNumber, std::int64_t) {
    const std::string name(std::string_view(header.head).substr(1, kNodeNameLength));
    std::int64_t dropped = 1;
    ListLine line;
    std::int64_t at = 0;
    std::int64_t column = 0;
    while (findHeaderLine(list_, line, at, column))
      ++dropped;
    observer_.tooManyNodes(name, lineNumber, dropped);
  }

 private:
  // A field that is not plain, through its text; out of line, so that the
  // plain path's calls stay lean. Its column is known only from the start of
  // its line, and the separator may take the line's end before the number is
  // read: the start is found once for each line that holds such a field, so
  // that a failure can name the column.
  [[gnu::noinline]] std::int16_t fieldThroughText(ListScanner& list, FieldRole role) {
    list.passBlanks();
    const std::int64_t line = list.line();
    const std::int64_t start = list.offset();
    if (line != startsLine_) {
      startsLine_ = line;
      lineStart_ = list.lineStart();
    }
    // Only a field at a line's start that begins with the mark can be a
    // header line, and never a plain one.
    std::string headerStart;
    const bool markFirst = list.ahead().starts_with(kHeaderMark) && start == lineStart_;
    if (markFirst) [[unlikely]]
      headerStart = list.ahead().substr(0, kMinHeaderLength);
    std::int16_t value = 0;
    try {
      value = fieldValue(list.readFieldText(), line);
    } catch (const Failure& failure) {
      if (failure.kind() == FailureKind::kBadNumber)
        throw badNumber(failure, list, line, start - lineStart_ + 1);
      if (failure.kind() == FailureKind::kUnexpectedEnd)
        throw fieldDue(failure, list);
      throw;
    }
    if (markFirst) [[unlikely]]
      headerRead(list, headerStart, line, role);
    return value;
  }

  Failure badNumber(const Failure& failure, const ListScanner& list, std::int64_t line,
                    std::int64_t column) const {
    return Failure(
        failure.kind(),
        fillIn(messages::kBadField, {{messages::kFilePlaceholder, listName_},
                                     {messages::kLinePlaceholder, std::to_string(line)},
                                     {messages::kColumnPlaceholder, std::to_string(column)},
                                     {messages::kTextPlaceholder,
                                      quotedText(list.lastFieldHead(), list.lastFieldLength())},
                                     {messages::kWhyPlaceholder, failure.what()}}),
        failure.line());
  }

  Failure fieldDue(const Failure& failure, ListScanner& list) const {
    const std::string node =
        "node " + quotedText(nodeName_) + " (line " + std::to_string(nodeLine_) + ")";
    return Failure(failure.kind(),
                   fillIn(messages::kListEnd,
                          {{messages::kFilePlaceholder, listName_},
                           {messages::kLinePlaceholder, std::to_string(lastLine(list))},
                           {messages::kWhyPlaceholder,
                            fillIn(messages::kFieldDue, messages::kNodePlaceholder, node)}}),
                   failure.line());
  }

  // The field just read began a line with the mark; start holds up to the
  // header's length of what the buffer held of it. A header line when no line
  // end comes within that length: decided by start when the buffer held that
  // much, else by the field's text.
  void headerRead(const ListScanner& list, std::string_view start, std::int64_t line,
                  FieldRole role) {
    if (!beginsHeaderLine(start))
      return;
    if (start.size() < kMinHeaderLength) {
      if (list.lastFieldLength() < static_cast<std::int64_t>(kMinHeaderLength))
        return;
      start = list.lastFieldHead().substr(0, kMinHeaderLength);
    }
    observer_.headerReadAsField(line, start.substr(1), role, count_);
  }

  ListScanner& list_;
  ListReadingObserver& observer_;
  std::string_view listName_;
  NodeRemarks* remarks_;
  std::string remark_;  // of the node being read
  std::string nodeName_;
  std::int64_t nodeLine_ = 0;
  std::int16_t count_ = 0;       // the node's
  std::int64_t startsLine_ = 0;  // whose start lineStart_ is
  std::int64_t lineStart_ = 0;
};

}  // namespace

std::int16_t fieldValue(std::string_view text, std::int64_t line) {
  return readInt16(text, [line](bool tooLarge) {
    return Failure(FailureKind::kBadNumber,
                   std::string(tooLarge ? messages::kNumberTooLarge : messages::kNoValidNumber),
                   line);
  });
}

namespace exchange_list_detail {

void TakeExchanges::operator()(std::span<const std::int16_t> exchanges) {
#if defined(__SSE2__)
  // exchangeBit's rule (coverage/node_table.h) in vector form, held to it by
  // TakeExchangesTest and GroupLinesSetTheBitOfTheOneRule.
  // Each value's word and bit, eight at a time as they were stored, and its
  // mask 1 << bit as the float 2^bit made from its exponent. A value without
  // a bit, or past the last, has the exponent 0, which makes the float 0 and
  // so the mask: it sets nothing.
  static_assert(kPlainValuesRoom == 16);
  const __m128i places = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
  const auto count = static_cast<std::int16_t>(exchanges.size());
  for (std::int16_t first = 0; first < count; first += 8) {
    alignas(16) std::uint16_t words[8];
    alignas(16) std::int32_t masks[8];
    const __m128i values =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(exchanges.data() + first));
    const __m128i hasBit = _mm_and_si128(
        _mm_and_si128(_mm_cmpgt_epi16(values, _mm_set1_epi16(kFirstExchange - 1)),
                      _mm_cmplt_epi16(values, _mm_set1_epi16(kLastExchange + 1))),
        _mm_cmplt_epi16(places, _mm_set1_epi16(static_cast<std::int16_t>(count - first))));
    const __m128i offset =
        _mm_and_si128(_mm_sub_epi16(values, _mm_set1_epi16(kFirstExchange)), hasBit);
    const __m128i bit = _mm_and_si128(offset, _mm_set1_epi16(15));
    const __m128i exponent = _mm_and_si128(_mm_add_epi16(bit, _mm_set1_epi16(127)), hasBit);
    const __m128i zero = _mm_setzero_si128();
    _mm_store_si128(reinterpret_cast<__m128i*>(words), _mm_srli_epi16(offset, 4));
    _mm_store_si128(
        reinterpret_cast<__m128i*>(masks),
        _mm_cvttps_epi32(_mm_castsi128_ps(_mm_slli_epi32(_mm_unpacklo_epi16(exponent, zero), 23))));
    _mm_store_si128(
        reinterpret_cast<__m128i*>(masks + 4),
        _mm_cvttps_epi32(_mm_castsi128_ps(_mm_slli_epi32(_mm_unpackhi_epi16(exponent, zero), 23))));
    for (std::size_t field = 0; field < 8; ++field)
      lanes_[field % kLanes].words[words[field]] |= static_cast<std::uint16_t>(masks[field]);
  }
#else
  for (std::size_t at = 0; at < exchanges.size(); ++at)
    take(lanes_[at % kLanes], exchanges[at]);
#endif
}

#if defined(__SSE2__)
// As the values above, all fifteen of them, from the line's lanes; the lane
// after the last is never taken.
[[gnu::always_inline]] inline void TakeExchanges::operator()(
    const list_fast_paths::GroupLine& line) {
  static_assert(kLastExchange == 999, "three digits are never past the last exchange");
  // exchangeBit's rule again, as above.
  // The masks packed to 16 bits less 0x8000, so that 1 << 15 does not
  // saturate, and raised again.
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi32(0x8000);
  const auto masksOf = [&](__m128i exponents) {
    const __m128i low =
        _mm_cvttps_epi32(_mm_castsi128_ps(_mm_slli_epi32(_mm_unpacklo_epi16(exponents, zero), 23)));
    const __m128i high =
        _mm_cvttps_epi32(_mm_castsi128_ps(_mm_slli_epi32(_mm_unpackhi_epi16(exponents, zero), 23)));
    return _mm_xor_si128(_mm_packs_epi32(_mm_sub_epi32(low, half), _mm_sub_epi32(high, half)),
                         _mm_set1_epi16(-0x8000));
  };
  const auto take = [&](__m128i values, int fields, std::size_t first) {
    const __m128i hasBit = _mm_cmpgt_epi16(values, _mm_set1_epi16(kFirstExchange - 1));
    const __m128i offset =
        _mm_and_si128(_mm_sub_epi16(values, _mm_set1_epi16(kFirstExchange)), hasBit);
    const __m128i bit = _mm_and_si128(offset, _mm_set1_epi16(15));
    const __m128i masks = masksOf(_mm_and_si128(_mm_add_epi16(bit, _mm_set1_epi16(127)), hasBit));
    const __m128i words = _mm_srli_epi16(offset, 4);
    alignas(16) std::uint16_t wordAt[8];
    alignas(16) std::uint16_t maskAt[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(wordAt), words);
    _mm_store_si128(reinterpret_cast<__m128i*>(maskAt), masks);
    for (int field = 0; field < fields; ++field)
      lanes_[(first + static_cast<std::size_t>(field)) % kLanes].words[wordAt[field]] |=
          maskAt[field];
  };
  take(line.low, 8, 0);
  take(line.high, kExchangesPerGroup - 8, 8);
}
#endif

}  // namespace exchange_list_detail

bool findHeaderLine(ListScanner& list, ListLine& line, std::int64_t& lineNumber,
                    std::int64_t& column, std::size_t keep) {
  // Only a line that starts with the mark can be a header line; it is read
  // whole and its length decides.
  while (list.skipToLineStartingWith(kHeaderMark)) {
    lineNumber = list.line();
    column = list.column();
    line = list.readListLine(keep);
    if (isHeaderLine(line.head, line.length))
      return true;
  }
  return false;
}

std::int16_t readListField(ListScanner& list) {
  if (const std::span<const std::int16_t> plain = list.readPlainFields(1); !plain.empty())
    return plain.front();
  const std::int64_t line = list.line();
  return fieldValue(list.readFieldText(), line);
}

void readExchangeList(ByteSource& source, NodeTable& table, ListReadingObserver& observer,
                      std::string_view listName, std::size_t bufferSize) {
  ListScanner list(source, bufferSize);
  ObservedEvents events(list, observer, listName);
  readListNodes(list, table, events);
}

void readExchangeList(ByteSource& source, NodeTable& table, NodeRemarks& remarks,
                      ListReadingObserver& observer, std::string_view listName) {
  ListScanner list(source);
  ObservedEvents events(list, observer, listName, &remarks);
  readListNodes(list, table, events);
}

void readExchangeList(ByteSource& source, NodeTable& table, std::size_t bufferSize) {
  class : public ListReadingObserver {
    void nodeFound(std::string_view, std::int64_t) override {}
    void endedInNode(std::int64_t) override {}
    void tooManyNodes(std::string_view, std::int64_t, std::int64_t) override {}
    void headerReadAsField(std::int64_t, std::string_view, FieldRole, std::int16_t) override {}
  } nobody;
  readExchangeList(source, table, nobody, kListFileName, bufferSize);
}

}  // namespace zdx
