// The exchange list reader on arbitrary bytes. The reading loop either throws
// a Failure of the number reading or of the list's end, or returns a table
// of 0 to 76 nodes that is written in 2 + 109 * count bytes and reads back
// equal, with nothing stored past the record being filled and one node told
// for each node found. Through a buffer of a few bytes, and one of
// about a group's line, it must do the same, and so must the loop written
// plainly, every field through the number reading, and the loop as zdxlint
// drives it: its fast paths for plain fields must never change the result.
// zdxlint itself must report an error exactly where zdxmake fails or writes
// nothing, in file order. Then the same bytes are read line by line and
// field by field through a small buffer and through the full one: the list
// input's refills must never change what it reads, nor its fast path for
// plain fields what the number reading gives. Then the header search's fast
// paths, both widths, on the bytes from their first: what they pass must be
// whole lines, none starting with the mark, and the line ends among the
// bytes must be counted as reading them one by one counts them. Last, the bytes as one field's
// text: what FieldText keeps of them must read as they do.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "coverage/coverage_file.h"
#include "coverage/number_reading.h"
#include "fuzz/fuzz_check.h"
#include "list/exchange_list.h"
#include "list/field_text.h"
#include "list/list_fast_paths.h"
#include "list/list_scanner.h"
#include "system/failure.h"
#include "system/memory_source.h"
#include "tests/support/every_field_reading.h"
#include "tests/support/reading_transcript.h"
#include "zdxlint/lint.h"

namespace zdx {
namespace {

// A field's value by the number reading itself, as readListField gives it.
std::int16_t referenceField(ListScanner& list) {
  const std::int64_t line = list.line();
  return fieldValue(list.readFieldText(), line);
}

bool referenceNodeFields(ListScanner& list, NodeRecord& record) {
  if (list.atListEnd())
    return false;
  record.dialType = referenceField(list);
  std::int16_t remaining = referenceField(list);
  while (true) {
    if (list.atListEnd())
      return false;
    record.areaCode = referenceField(list);
    for (int place = 1; place <= kExchangesPerGroup; ++place) {
      if (list.atListEnd())
        return false;
      const std::int16_t exchange = referenceField(list);
      remaining = static_cast<std::int16_t>(remaining - 1);
      if (exchange >= kFirstExchange && exchange <= kLastExchange)
        setExchange(record.exchangeBits, exchange);
      if (remaining == 0)
        return true;
    }
    if (remaining <= 0)
      return true;
  }
}

void referenceReadingLoop(ByteSource& source, NodeTable& table, ListReadingObserver& observer,
                          std::size_t bufferSize) {
  ListScanner list(source, bufferSize);
  while (!list.atListEnd()) {
    const std::int64_t lineNumber = list.line();
    const ListLine line = list.readListLine(kMinHeaderLength);
    if (line.length < kMinHeaderLength || line.head.front() != kHeaderMark)
      continue;
    if (table.count >= kMaxNodes) {
      std::int64_t dropped = 1;
      while (!list.atListEnd()) {
        const ListLine rest = list.readListLine(kMinHeaderLength);
        dropped += rest.length >= kMinHeaderLength && rest.head.front() == kHeaderMark;
      }
      observer.tooManyNodes(line.head.substr(1, kNodeNameLength), lineNumber, dropped);
      return;
    }
    NodeRecord& record = table.records[static_cast<std::size_t>(table.count)];
    std::copy_n(line.head.begin() + 1, kNodeNameLength, record.nodeName.begin());
    observer.nodeFound(std::string_view(record.nodeName.data(), record.nodeName.size()),
                       lineNumber);
    if (!referenceNodeFields(list, record)) {
      observer.endedInNode(list.line());
      return;
    }
    ++table.count;
  }
}

struct LoopResult {
  NodeTable table;
  std::string output;  // the nodes and ends told, as ReadingTranscript writes them
  std::int64_t nodes = 0;
  std::string failure;  // kind and line, or empty
};

template <typename ReadingLoop>
LoopResult runLoop(std::string_view bytes, ReadingLoop readingLoop) {
  MemorySource source(bytes);
  LoopResult result;
  testing::ReadingTranscript transcript;
  try {
    readingLoop(source, result.table, transcript);
  } catch (const Failure& failure) {
    ZDX_FUZZ_CHECK(failure.kind() == FailureKind::kBadNumber ||
                   failure.kind() == FailureKind::kUnexpectedEnd);
    ZDX_FUZZ_CHECK(failure.line() >= 1);
    result.failure =
        std::to_string(static_cast<int>(failure.kind())) + "@" + std::to_string(failure.line());
  }
  result.output = transcript.lines + transcript.droppedNodes;
  result.nodes = transcript.nodes;
  return result;
}

void checkReadingLoop(std::string_view bytes, std::size_t smallBuffer) {
  const LoopResult full =
      runLoop(bytes, [](ByteSource& source, NodeTable& table, ListReadingObserver& observer) {
        readExchangeList(source, table, observer, kListFileName);
      });
  const NodeTable& table = full.table;
  ZDX_FUZZ_CHECK(table.count >= 0 && table.count <= kMaxNodes);
  for (int i = table.count + 1; i < kMaxNodes; ++i)
    ZDX_FUZZ_CHECK(table.records[static_cast<std::size_t>(i)] == NodeRecord{});
  ZDX_FUZZ_CHECK(full.nodes == table.count || full.nodes == table.count + 1);

  const std::string file = encodeCoverageFile(table);
  ZDX_FUZZ_CHECK(file.size() == coverageFileSize(table.count));
  MemorySource written(file);
  NodeTable loaded;
  ZDX_FUZZ_CHECK(readCoverageFile(written, loaded) == LoadResult::kComplete);
  ZDX_FUZZ_CHECK(loaded.count == table.count);
  for (int i = 0; i < table.count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    ZDX_FUZZ_CHECK(loaded.records[at] == table.records[at]);
  }

  const LoopResult small = runLoop(
      bytes, [smallBuffer](ByteSource& source, NodeTable& t, ListReadingObserver& observer) {
        readExchangeList(source, t, observer, kListFileName, smallBuffer);
      });
  // One about a group's line long, which the group-line path's blocks cross.
  const std::size_t lineBuffer = 5 * smallBuffer + 50;
  const LoopResult lines =
      runLoop(bytes, [lineBuffer](ByteSource& source, NodeTable& t, ListReadingObserver& observer) {
        readExchangeList(source, t, observer, kListFileName, lineBuffer);
      });
  const LoopResult reference = runLoop(
      bytes, [smallBuffer](ByteSource& source, NodeTable& t, ListReadingObserver& observer) {
        referenceReadingLoop(source, t, observer, smallBuffer);
      });
  const LoopResult everyField = runLoop(
      bytes, [smallBuffer](ByteSource& source, NodeTable& t, ListReadingObserver& observer) {
        testing::readEveryField(source, t, observer, smallBuffer);
      });
  for (const LoopResult* other : {&small, &lines, &reference, &everyField}) {
    ZDX_FUZZ_CHECK(other->output == full.output);
    ZDX_FUZZ_CHECK(other->failure == full.failure);
    ZDX_FUZZ_CHECK(other->table.count == table.count);
    ZDX_FUZZ_CHECK(other->table.records == table.records);
  }
}

class CollectingSink : public DiagnosticSink {
 public:
  void report(const Diagnostic& diagnostic) override { diagnostics.push_back(diagnostic); }
  std::vector<Diagnostic> diagnostics;
};

// zdxlint reads as zdxmake: an error exactly where zdxmake fails or
// writes nothing, every node it takes counted, and the findings in file order.
void checkLint(std::string_view bytes) {
  const LoopResult made =
      runLoop(bytes, [](ByteSource& source, NodeTable& table, ListReadingObserver& observer) {
        readExchangeList(source, table, observer, kListFileName);
      });
  MemorySource source(bytes);
  CollectingSink sink;
  const LintSummary summary = lintExchangeList(source, LintOptions{true}, sink);
  const bool fails = !made.failure.empty() || made.table.count == 0;
  ZDX_FUZZ_CHECK((summary.errors > 0) == fails);
  ZDX_FUZZ_CHECK(summary.errors <= 1);
  ZDX_FUZZ_CHECK(summary.nodes >= made.table.count);
  ZDX_FUZZ_CHECK(summary.notes + summary.warnings + summary.errors ==
                 static_cast<std::int64_t>(sink.diagnostics.size()));
  const Diagnostic* previous = nullptr;
  for (const Diagnostic& d : sink.diagnostics) {
    // Line 0 only for a finding about the whole list, which has no byte.
    ZDX_FUZZ_CHECK((d.line >= 1 && d.column >= 1) || (d.line == 0 && bytes.empty()));
    ZDX_FUZZ_CHECK(d.message.find_first_of("\r\n") == std::string::npos);
    if (previous != nullptr) {
      ZDX_FUZZ_CHECK(previous->line < d.line ||
                     (previous->line == d.line && previous->column <= d.column));
    }
    previous = &d;
  }
}

// What FieldText keeps of text.
std::string kept(std::string_view text) {
  FieldText field;
  for (char c : text)
    field.push(c);
  return std::string(field.text());
}

enum class Read { kLine, kFieldText, kFieldValue };

// What one read of the list gave: a line, a field's text or value, or a
// failure, with the line numbers before and after. A field's value comes from
// readListField, or, where reference is set, from its text by the number
// reading itself, which readListField must agree with.
std::string readOne(ListScanner& list, Read read, bool reference) {
  std::string result = std::to_string(list.line()) + (list.atListEnd() ? "E" : "-");
  try {
    switch (read) {
      case Read::kLine: {
        const ListLine got = list.readListLine(kMinHeaderLength + 3);
        result += "L" + std::to_string(got.length) + ":" + got.head;
        break;
      }
      case Read::kFieldText:
        // A field cut by a refill comes as what FieldText keeps of it.
        result += "T:" + kept(list.readFieldText());
        break;
      case Read::kFieldValue: {
        int value = 0;
        if (reference) {
          const std::int64_t line = list.line();
          value = fieldValue(list.readFieldText(), line);
        } else {
          value = readListField(list);
        }
        result += "V:" + std::to_string(value);
        break;
      }
    }
  } catch (const Failure& failure) {
    result += "!" + std::to_string(static_cast<int>(failure.kind())) + "@" +
              std::to_string(failure.line());
  }
  return result + "/" + std::to_string(list.line());
}

// Lines and fields in an order picked by plan, through a small buffer and
// through the full one, until the list ends.
void checkBuffering(std::string_view bytes, std::size_t smallBuffer, std::uint32_t plan) {
  MemorySource smallSource(bytes), fullSource(bytes);
  ListScanner small(smallSource, smallBuffer), full(fullSource);
  for (int reads = 0; !full.atListEnd() && reads < 10000; ++reads) {
    const auto read = static_cast<Read>(plan % 3);
    plan = plan / 3 + (plan % 3) * 1431655765u;
    ZDX_FUZZ_CHECK(readOne(small, read, false) == readOne(full, read, true));
  }
  ZDX_FUZZ_CHECK(small.atListEnd());
  ZDX_FUZZ_CHECK(small.line() == full.line());
}

// A header search path from the first of the bytes to their end, and the
// count of the line ends it passed; the count of those among the bytes, from
// the first byte and from where the path stopped.
template <typename Pass, typename Stops>
void checkFastPath(std::string_view bytes, list_fast_paths::LaneWidth width, const Pass& pass,
                   const Stops& stopsAt) {
  const auto copy = std::make_unique<char[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), copy.get());
  const char* const p = copy.get();
  const char* const end = p + bytes.size();
  const list_fast_paths::PassedLines passedLines = pass(p, end);
  const char* const passed = passedLines.next;
  ZDX_FUZZ_CHECK(passed >= p && passed <= end);
  std::int64_t expected = 0;
  std::int64_t expectedPassed = 0;
  std::int64_t expectedAfter = 0;
  bool lineStart = true;
  for (const char* c = p; c < end; ++c) {
    ZDX_FUZZ_CHECK(c >= passed || !lineStart || !stopsAt(*c));
    if (c == passed)
      ZDX_FUZZ_CHECK(passed == p || lineStart);
    lineStart = *c == kLineFeed || (*c == kCarriageReturn && !(c + 1 < end && c[1] == kLineFeed));
    expected += lineStart;
    expectedPassed += lineStart && c < passed;
    expectedAfter += lineStart && c >= passed;
  }
  ZDX_FUZZ_CHECK(passed != end || passed == p || lineStart);
  ZDX_FUZZ_CHECK(passedLines.lineEnds == expectedPassed);
  ZDX_FUZZ_CHECK(list_fast_paths::countLineEnds(width, p, end, false) == expected);
  const bool afterCr = passed > p && passed[-1] == kCarriageReturn;
  ZDX_FUZZ_CHECK(list_fast_paths::countLineEnds(width, passed, end, afterCr) == expectedAfter);
}

void checkFastPaths(std::string_view bytes) {
  using list_fast_paths::LaneWidth;
  const auto isMark = [](char c) { return c == kHeaderMark; };
  for (const LaneWidth width : {LaneWidth::k16, LaneWidth::k32}) {
    if (width == LaneWidth::k32 && list_fast_paths::widestLanes() != LaneWidth::k32)
      continue;
    checkFastPath(
        bytes, width,
        [width](const char* p, const char* end) {
          return list_fast_paths::passLinesWithout(width, p, end, kHeaderMark);
        },
        isMark);
    checkFastPath(
        bytes, width,
        [width](const char* p, const char* end) {
          return list_fast_paths::passRemarkLines(width, p, end);
        },
        list_fast_paths::startsLineRead);
  }
}

// The list's outcome of a field's text: its value, or -1 - 65536 for a bad number.
int fieldOutcome(std::string_view text) {
  try {
    return fieldValue(text, 0);
  } catch (const Failure& failure) {
    ZDX_FUZZ_CHECK(failure.kind() == FailureKind::kBadNumber);
    return -1 - 65536;
  }
}

void checkFieldText(std::string_view data) {
  // A field's text holds no blank, comma, line end or Ctrl-Z: they end it.
  const std::string_view text =
      data.substr(0, data.find_first_of(std::string_view(" ,\r\n\x1A", 5)));
  if (text.size() > kMaxFieldText)
    return;  // what is cut need not read alike
  const std::string once = kept(text);
  ZDX_FUZZ_CHECK(once.size() <= text.size());
  ZDX_FUZZ_CHECK(fieldOutcome(once) == fieldOutcome(text));
  ZDX_FUZZ_CHECK(kept(once) == once);
}

void check(std::string_view data) {
  checkFieldText(data);
  const std::size_t smallBuffer = data.empty() ? 1 : static_cast<unsigned char>(data[0]) % 16u + 1u;
  checkReadingLoop(data, smallBuffer);
  checkLint(data);
  checkFastPaths(data);
  if (data.size() < 5)
    return;
  std::uint32_t plan = 0;
  for (std::size_t i = 1; i < 5; ++i)
    plan = plan << 8 | static_cast<unsigned char>(data[i]);
  checkBuffering(data.substr(5), smallBuffer, plan);
}

}  // namespace
}  // namespace zdx

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zdx::check(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
