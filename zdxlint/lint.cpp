#include "zdxlint/lint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "coverage/node_table.h"
#include "coverage/number_reading.h"
#include "list/exchange_list.h"
#include "list/field_text.h"
#include "list/list_format.h"
#include "list/list_scanner.h"
#include "system/failure.h"
#include "system/quoted_text.h"
#include "zdxlint/finding_text.h"
#include "zdxlint/leftover_numbers.h"
#include "zdxlint/list_end_watch.h"

namespace zdx {

namespace {

// Characters kept of a line between nodes: enough to tell a header's
// look-alike.
constexpr std::size_t kLineHeadKept = kMinHeaderLength;

bool isDialType(std::int16_t value) {
  return value == kDialNumber || value == kDialAreaCodeAndNumber ||
         value == kDialOneAreaCodeAndNumber;
}

// The area codes zdxseek asks for.
constexpr std::int16_t kLowestAreaCode = 201;
constexpr std::int16_t kHighestAreaCode = 919;

// A tab with something on either side joins two fields into one.
bool hasInnerTab(std::string_view text) {
  const std::size_t first = text.find_first_not_of('\t');
  const std::size_t last = text.find_last_not_of('\t');
  return first != std::string_view::npos &&
         text.substr(first, last - first).find('\t') != std::string_view::npos;
}

std::string_view withoutLeadingTabs(std::string_view text) {
  const std::size_t first = text.find_first_not_of('\t');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// A sign at most, then digits: a number as lists write them.
bool isPlainDigits(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-'))
    text.remove_prefix(1);
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "-229" after a number: the end of a range.
bool isRangeEnd(std::string_view rest) {
  return rest.size() > 1 && rest.front() == '-' &&
         std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Where a field stands.
struct FieldPlace {
  std::int64_t line = 0;
  std::int64_t column = 0;
};

// A field as read: where it stands, its text as the number reading sees it,
// and its bytes as they stand in the list, for quoting.
struct SeenField {
  FieldPlace place;
  std::string_view text;
  std::string_view head;
  std::int64_t length = 0;
  bool whole = false;  // text is the field's bytes, not a shortened form

  std::string quoted() const { return quotedText(head, length); }
};

// A run of fields without a number on one line: where it starts, its first
// bytes as they stand, and where it ends in the list.
struct TextRun {
  FieldPlace first;
  std::array<char, kQuotedBytes> head{};
  std::size_t headSize = 0;
  std::int64_t startOffset = 0;
  std::int64_t endOffset = 0;
  std::int64_t fields = 0;

  std::string quoted() const {
    return quotedText({head.data(), headSize}, endOffset - startOffset);
  }
};

// Where the reading of a node stands.
enum class NodeState {
  kBeforeCount,  // no field yet, or its dial type
  kCounted,      // its count read, its groups follow
  kLost,         // a header line was read as its fields: what follows is the lost node's
};

// What the line of the field read last has held so far.
enum class FieldLine {
  kNoNumber,   // text at most
  kNumber,     // a number
  kLookAlike,  // a header's look-alike first, which takes the whole line
};

// A group's area code and the line it stands on.
struct AreaCodeSeen {
  std::int16_t value = 0;
  std::int64_t line = 0;
};

struct Node {
  std::string name;
  std::string ref;
  FieldPlace header;
  NodeState state = NodeState::kBeforeCount;
  FieldPlace countPlace;
  std::int16_t count = 0;
  std::int64_t exchangeFields = 0;
  std::int64_t exchangesSet = 0;
  std::optional<AreaCodeSeen> areaCode;  // of the group before
  // The line where each exchange was first seen, 0 for none yet.
  std::array<std::int64_t, kLastExchange - kFirstExchange + 1> seen{};
  std::int64_t fieldLine = 0;  // of the last field read
  FieldLine lineHolds = FieldLine::kNoNumber;
  TextRun run;

  bool lost() const { return state == NodeState::kLost; }
};

// Numbers on the lines after a node whose count ran out before them, or
// before the first node.
struct Skip {
  bool beforeNodes = false;
  std::string ref;
  std::int16_t count = 0;
  std::int64_t numbers = 0;
  FieldPlace first;
  std::int64_t lastLine = 0;
};

// The reading loop's events for zdxlint: every line and field seen. Findings
// go out as they are found, in file order; only those of a node's first
// fields are held until its count is known, and those of a node whose count
// is 0 or less (one group of kExchangesPerGroup fields) until it ends, as a
// finding about the count may still come.
class LintEvents {
 public:
  static constexpr bool kEveryLine = true;
  static constexpr bool kPlainFields = false;

  LintEvents(const LintOptions& options, DiagnosticSink& sink, LintSummary& summary)
      : options_(options), sink_(sink), summary_(summary) {
    skip_.emplace();
    skip_->beforeNodes = true;
  }

  ListLine readLine(ListScanner& list) {
    const std::string_view ahead = list.ahead();
    const bool mark = !ahead.empty() && ahead.front() == kHeaderMark;
    if (!mark && !skip_) {
      leftover_.reset();  // nothing left out is looked for here
      return list.readListLine(kLineHeadKept);
    }
    leftover_.emplace();
    if (!mark)
      return list.readListLine(kLineHeadKept, *leftover_);
    // A header's fields start on the next line: numbers after its name are
    // not read.
    std::size_t name = kMinHeaderLength;
    return list.readListLine(kLineHeadKept, [this, &name](std::string_view run) {
      const std::size_t skipped = std::min(name, run.size());
      name -= skipped;
      (*leftover_)(run.substr(skipped));
    });
  }

  void passedLine(const ListLine& line, std::int64_t lineNumber, std::int64_t column) {
    // Up to the next header, a line of numbers is a node's that its count
    // left out.
    if (skip_ && leftover_) {
      if (const std::int64_t numbers = leftover_->finish(); numbers > 0) {
        if (skip_->numbers == 0)
          skip_->first = {lineNumber, column};
        skip_->numbers += numbers;
        skip_->lastLine = lineNumber;
        return;
      }
    }
    const std::string_view head = line.head;
    const std::size_t mark = head.find_first_not_of(" \t");
    if (mark == std::string_view::npos || head[mark] != kHeaderMark)
      return;
    // Numbers left out before it are reported first; any after it again.
    if (skip_ && skip_->numbers > 0) {
      Skip again;
      again.beforeNodes = skip_->beforeNodes;
      again.ref = skip_->ref;
      again.count = skip_->count;
      endSkip();
      skip_ = std::move(again);
    }
    report({lineNumber, column}, Severity::kWarning,
           finding_text::lookAlikeSkipped(lineNumber, mark > 0));
  }

  void node(const ListLine& header, std::int64_t lineNumber, std::int64_t column) {
    endSkip();
    ++summary_.nodes;
    node_ = Node{};
    holding_ = true;
    node_.name = header.head.substr(1, kNodeNameLength);
    node_.header = {lineNumber, column};
    node_.ref = finding_text::nodeRef(node_.name, lineNumber);
    if (column > 1) {
      add(node_.header, Severity::kWarning,
          finding_text::headerInLine(node_.ref, lineNumber, previousRef_));
    }
    previousRef_ = node_.ref;
    if (const std::int64_t numbers = leftover_ ? leftover_->finish() : 0; numbers > 0) {
      add({lineNumber, column + static_cast<std::int64_t>(kMinHeaderLength)}, Severity::kWarning,
          finding_text::numbersOnHeader(node_.ref, numbers));
    }
    const auto [first, added] = names_.try_emplace(node_.name, lineNumber);
    if (!added)
      add(node_.header, Severity::kWarning, finding_text::sameName(node_.ref, first->second));
  }

  std::int16_t field(ListScanner& list, FieldRole role) {
    list.passBlanks();
    const std::int64_t line = list.line();
    if (line != cachedLine_) {
      cachedLine_ = line;
      cachedLineStart_ = list.lineStart();
    }
    const std::int64_t startOffset = list.offset();
    const FieldPlace place{line, startOffset - cachedLineStart_ + 1};
    const bool firstOnLine = line != node_.fieldLine;
    if (firstOnLine) {
      endLine();
      node_.fieldLine = line;
    }
    const std::string_view ahead = list.ahead();
    // A field's text runs on to its line's end, so a buffer that ends within
    // the header's length leaves the line taken for a header.
    const bool headerHere = place.column == 1 && beginsHeaderLine(ahead);
    // The bytes from here on the line, in case a run of text starts here.
    std::array<char, kQuotedBytes> runHead;
    std::size_t runHeadSize = 0;
    if (node_.run.fields == 0 && !node_.lost()) {
      const std::string_view bytes = ahead.substr(0, std::min(kQuotedBytes, ahead.size()));
      runHeadSize = std::min(bytes.size(), bytes.find_first_of("\r\n"));
      std::copy_n(bytes.begin(), runHeadSize, runHead.begin());
    }
    SeenField seen;
    seen.place = place;
    seen.text = list.readFieldText();
    seen.head = list.lastFieldHead();
    seen.length = list.lastFieldLength();
    seen.whole = seen.length == static_cast<std::int64_t>(seen.text.size());
    NumberReading reading;
    bool converted = false;
    std::int16_t value = 0;
    try {
      reading = readNumber(seen.text);
      converted = true;
      value = roundToInt16(reading.value);
    } catch (const Failure& failure) {
      if (failure.kind() != FailureKind::kBadNumber)
        throw;
      textBetweenNumbers();
      add(place, Severity::kError,
          finding_text::badNumber(seen.quoted(), node_.ref, converted, hasInnerTab(seen.text),
                                  line));
      release();
      throw Failure(FailureKind::kBadNumber, {}, line);
    }
    if (role == FieldRole::kCount) {
      node_.countPlace = place;
      node_.count = value;
      if (!node_.lost())
        node_.state = NodeState::kCounted;
    }
    if (headerHere) {
      const std::string_view lostName = seen.text.substr(1, kNodeNameLength);
      const std::string lostRef = finding_text::nodeRef(lostName, line);
      if (node_.lost()) {
        add(place, Severity::kWarning, finding_text::moreLost(lostRef, lostName, node_.ref));
      } else if (role == FieldRole::kDialType || role == FieldRole::kCount) {
        add(place, Severity::kWarning,
            finding_text::headerAsFields(lostRef, lostName, node_.ref, role));
      } else {
        add(place, Severity::kWarning,
            finding_text::lostHeader(lostRef, lostName, node_.ref, node_.count,
                                     node_.exchangeFields));
      }
      node_.state = NodeState::kLost;
    }
    if (role == FieldRole::kCount && value > 0)
      release();  // nothing found later goes before what is held
    if (node_.lost())
      return value;  // what follows belongs to the node that is lost
    if (role == FieldRole::kExchange)
      ++node_.exchangeFields;
    if (firstOnLine && withoutLeadingTabs(seen.text).starts_with(kHeaderMark)) {
      node_.lineHolds = FieldLine::kLookAlike;
      add(place, Severity::kWarning, finding_text::lookAlikeRead(line, node_.ref));
    }
    if (node_.lineHolds == FieldLine::kLookAlike)
      return value;
    if (reading.form == NumberForm::kNone && !seen.text.empty()) {
      TextRun& run = node_.run;
      if (run.fields == 0) {
        run.first = place;
        run.head = runHead;
        run.headSize = runHeadSize;
        run.startOffset = startOffset;
      }
      run.endOffset = startOffset + seen.length;
      ++run.fields;
      return value;
    }
    textBetweenNumbers();
    classify(seen, role, reading, value);
    return value;
  }

  void nodeEnd() {
    endLine();
    if (!node_.lost() && node_.count <= 0 && node_.exchangesSet > 0) {
      add(node_.countPlace, Severity::kWarning,
          finding_text::emptyCountSets(node_.ref, node_.count, node_.exchangesSet));
    }
    release();
    if (!node_.lost()) {
      skip_.emplace();
      skip_->ref = node_.ref;
      skip_->count = node_.count;
    }
  }

  void endedInNode() {
    endLine();
    endedInNode_ = true;
  }

  // Once the list's end is known: the findings of a node that it cut short.
  void listEnds(FieldPlace end) {
    if (!endedInNode_)
      return;
    endedInNode_ = false;
    if (node_.state == NodeState::kLost) {
      add(end, Severity::kWarning, finding_text::endsInLostNode(node_.ref));
    } else if (node_.state == NodeState::kCounted) {
      add(end, Severity::kWarning,
          finding_text::endsInNode(node_.ref, node_.count, node_.exchangeFields));
    } else {
      add(node_.header, Severity::kWarning, finding_text::noFields(node_.ref));
    }
    release();
  }

  void tooManyNodes(const ListLine& header, std::int64_t lineNumber, std::int64_t column) {
    endSkip();
    dropped(header, lineNumber, column);
  }

  void dropped(const ListLine& header, std::int64_t lineNumber, std::int64_t column) {
    ++summary_.nodes;
    report({lineNumber, column}, Severity::kWarning,
           finding_text::droppedNode(
               finding_text::nodeRef(header.head.substr(1, kNodeNameLength), lineNumber)));
  }

  const std::string& nodeRef() const { return node_.ref; }

  // The findings held, at the end of the list or where zdxmake stops.
  void finish() {
    endLine();
    if (!endedInNode_)
      release();  // else at the list's end, with what it adds about the node
    endSkip();
  }

  void report(FieldPlace place, Severity severity, std::string message) {
    if (severity == Severity::kNote && !options_.pedantic)
      return;
    switch (severity) {
      case Severity::kNote:
        ++summary_.notes;
        break;
      case Severity::kWarning:
        ++summary_.warnings;
        break;
      case Severity::kError:
        ++summary_.errors;
        break;
    }
    sink_.report({place.line, place.column, severity, std::move(message)});
  }

 private:
  void classify(const SeenField& seen, FieldRole role, const NumberReading& reading,
                std::int16_t value) {
    const FieldPlace place = seen.place;
    const std::string_view text = seen.text;
    if (role == FieldRole::kAreaCode)
      checkAreaCode(place, value);
    // The group a count of 0 reads, as zdxlist writes an empty node: zeros.
    const bool emptyGroupZero =
        role == FieldRole::kExchange && node_.count <= 0 && value == 0 && isPlainDigits(text);
    if (emptyGroupZero)
      return;
    if (text.empty()) {
      add(place, Severity::kWarning, finding_text::emptyField(node_.ref, role));
      return;
    }
    if (hasInnerTab(text)) {
      add(place, Severity::kWarning, finding_text::tabInField(seen.quoted(), node_.ref, value));
      return;
    }
    if (reading.length < text.size()) {
      const std::string_view rest = text.substr(reading.length);
      add(place, Severity::kWarning,
          finding_text::textAfterNumber(seen.quoted(), node_.ref, role, value,
                                        seen.whole ? quotedText(rest) : std::string(),
                                        isRangeEnd(rest)));
    } else if (reading.noLeadingDigit) {
      add(place, Severity::kWarning,
          finding_text::noLeadingDigit(seen.quoted(), node_.ref, role, value));
    } else if (reading.value != std::trunc(reading.value)) {
      add(place, Severity::kNote, finding_text::rounded(seen.quoted(), node_.ref, value));
    } else if (reading.form == NumberForm::kDecimal && !isPlainDigits(text)) {
      add(place, Severity::kNote, finding_text::notPlainDigits(seen.quoted(), node_.ref, value));
    }
    if (reading.form == NumberForm::kHexadecimal || reading.form == NumberForm::kOctal) {
      add(place, Severity::kNote,
          finding_text::ampersandForm(seen.quoted(), node_.ref,
                                      reading.form == NumberForm::kHexadecimal, value));
    }
    if (role == FieldRole::kDialType && !isDialType(value))
      add(place, Severity::kWarning, finding_text::unknownDialType(node_.ref, value));
    if (role == FieldRole::kCount && value < 0)
      add(place, Severity::kWarning, finding_text::negativeCount(node_.ref, value));
    if (role == FieldRole::kAreaCode && (value < kLowestAreaCode || value > kHighestAreaCode))
      add(place, Severity::kWarning, finding_text::areaCodeOutside(node_.ref, value));
    if (role != FieldRole::kExchange)
      return;
    if (value < kFirstExchange || value > kLastExchange) {
      add(place, Severity::kWarning, finding_text::outsideExchanges(node_.ref, value));
      return;
    }
    std::int64_t& first = node_.seen[static_cast<std::size_t>(value - kFirstExchange)];
    if (first != 0) {
      add(place, Severity::kWarning, finding_text::sameExchange(node_.ref, value, first));
      return;
    }
    first = place.line;
    ++node_.exchangesSet;
  }

  // A group's area code against the one before it: the node keeps the last.
  void checkAreaCode(FieldPlace place, std::int16_t value) {
    if (node_.areaCode && value != node_.areaCode->value) {
      add(place, Severity::kWarning,
          finding_text::otherAreaCode(node_.ref, value, node_.areaCode->value,
                                      node_.areaCode->line));
    }
    node_.areaCode = AreaCodeSeen{value, place.line};
  }

  // A number after text on the same line: the text stood between numbers.
  void textBetweenNumbers() {
    TextRun& run = node_.run;
    if (run.fields > 0)
      add(run.first, Severity::kWarning,
          finding_text::noNumber(run.quoted(), node_.ref, run.fields));
    run = TextRun{};
    node_.lineHolds = FieldLine::kNumber;
  }

  // The end of the line of fields last read: text after its last number.
  void endLine() {
    TextRun& run = node_.run;
    if (run.fields > 0) {
      add(run.first, Severity::kWarning,
          node_.lineHolds == FieldLine::kNumber
              ? finding_text::textAfterNumbers(run.quoted(), node_.ref, run.fields, run.first.line)
              : finding_text::textLine(run.quoted(), node_.ref, run.fields, run.first.line));
    }
    run = TextRun{};
    node_.lineHolds = FieldLine::kNoNumber;
  }

  void endSkip() {
    if (skip_ && skip_->numbers > 0) {
      report(
          skip_->first, Severity::kWarning,
          skip_->beforeNodes
              ? finding_text::skippedBeforeNodes(skip_->numbers, skip_->first.line, skip_->lastLine)
              : finding_text::skippedNumbers(skip_->ref, skip_->count, skip_->numbers,
                                             skip_->first.line, skip_->lastLine));
    }
    skip_.reset();
  }

  void add(FieldPlace place, Severity severity, std::string message) {
    if (holding_)
      held_.push_back({place.line, place.column, severity, std::move(message)});
    else
      report(place, severity, std::move(message));
  }

  // The findings held, in file order; those found from now on go out at once.
  void release() {
    std::stable_sort(held_.begin(), held_.end(), [](const Diagnostic& a, const Diagnostic& b) {
      return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    for (Diagnostic& finding : held_)
      report({finding.line, finding.column}, finding.severity, std::move(finding.message));
    held_.clear();
    holding_ = false;
  }

  const LintOptions& options_;
  DiagnosticSink& sink_;
  LintSummary& summary_;
  Node node_;
  bool holding_ = false;
  std::vector<Diagnostic> held_;
  bool endedInNode_ = false;
  std::optional<Skip> skip_;
  std::optional<LeftoverNumbers> leftover_;    // of the line read last, after a node
  std::string previousRef_;                    // of the node before
  std::map<std::string, std::int64_t> names_;  // of the nodes taken, with their header lines
  std::int64_t cachedLine_ = 0;
  std::int64_t cachedLineStart_ = 0;
};

// The end of what zdxmake reads: its Ctrl-Z, or else the last byte of the
// last line (line 0 for a list without a byte).
FieldPlace listEnd(ListScanner& list, ListEndWatch& watch) {
  watch.drain();
  if (watch.markFound())
    return {list.line(), list.column()};
  if (watch.empty())
    return {};
  return {watch.endsWithLineEnd() ? list.line() - 1 : list.line(), watch.lastLineEndColumn()};
}

// What ends there: a node cut short, and the bytes after a Ctrl-Z.
FieldPlace reportListEnd(ListScanner& list, ListEndWatch& watch, LintEvents& events) {
  const FieldPlace end = listEnd(list, watch);
  events.listEnds(end);
  if (watch.bytesAfter() > 0) {
    events.report(end, Severity::kWarning,
                  finding_text::listEndMark(watch.bytesAfter(), watch.linesAfter()));
  }
  return end;
}

}  // namespace

LintSummary lintExchangeList(ByteSource& source, const LintOptions& options, DiagnosticSink& sink) {
  LintSummary summary;
  ListEndWatch watch(source);
  ListScanner list(watch);
  LintEvents events(options, sink, summary);
  NodeTable table;
  try {
    readListNodes(list, table, events);
  } catch (const Failure& failure) {
    // zdxmake stops here, the error already among the node's findings or at
    // the list's end.
    if (failure.kind() != FailureKind::kBadNumber && failure.kind() != FailureKind::kUnexpectedEnd)
      throw;
    events.finish();
    if (failure.kind() == FailureKind::kUnexpectedEnd) {
      events.report(reportListEnd(list, watch, events), Severity::kError,
                    finding_text::unexpectedEnd(events.nodeRef(), list.line()));
    }
    return summary;
  }
  events.finish();
  // Past the last node zdxmake reads: the nodes it drops.
  if (table.count >= kMaxNodes) {
    ListLine header;
    std::int64_t line = 0;
    std::int64_t column = 0;
    while (findHeaderLine(list, header, line, column))
      events.dropped(header, line, column);
  }
  const FieldPlace end = reportListEnd(list, watch, events);
  if (table.count == 0)
    events.report(end, Severity::kError, finding_text::noCompleteNode());
  return summary;
}

std::string formatDiagnostic(std::string_view fileName, const Diagnostic& diagnostic) {
  constexpr std::array<std::string_view, 3> kSeverityWords = {"note", "warning", "error"};
  std::string text(fileName);
  if (diagnostic.line > 0) {
    text += ':';
    text += std::to_string(diagnostic.line);
    text += ':';
    text += std::to_string(diagnostic.column);
  }
  text += ": ";
  text += kSeverityWords[static_cast<std::size_t>(diagnostic.severity)];
  text += ": ";
  text += diagnostic.message;
  return text;
}

}  // namespace zdx
