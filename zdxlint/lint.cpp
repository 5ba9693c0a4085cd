#include "zdxlint/lint.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "coverage/node_table.h"
#include "coverage/number_reading.h"
#include "list/exchange_list.h"
#include "list/list_format.h"
#include "list/list_scanner.h"
#include "system/failure.h"
#include "system/quoted_text.h"
#include "zdxlint/field_checks.h"
#include "zdxlint/finding_text.h"
#include "zdxlint/findings.h"
#include "zdxlint/list_end_watch.h"
#include "zdxlint/skipped_numbers.h"

namespace zdx {

namespace {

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

struct Node {
  std::string name;
  std::string ref;
  FieldPlace header;
  NodeState state = NodeState::kBeforeCount;
  FieldPlace countPlace;
  std::int16_t count = 0;
  std::int64_t exchangeFields = 0;
  std::int64_t fieldLine = 0;  // of the last field read
  FieldLine lineHolds = FieldLine::kNoNumber;
  TextRun run;
  // Once lost: the first header read as fields, the fields read from it on
  // and where the last stands, the exchanges they set, and the area code of
  // that header's node when it is read as an exchange.
  std::string lostRef;
  FieldPlace lostLast;
  std::int64_t lostFields = 0;
  std::int64_t lostSet = 0;
  std::optional<std::int16_t> lostAreaCode;

  bool lost() const { return state == NodeState::kLost; }
};

// The reading loop's events for zdxlint: every line and field seen, each
// field's place found and its findings made (field_checks.h), numbers
// between nodes taken (skipped_numbers.h), the node's own findings made
// here. Findings go out as they are found, in file order (findings.h); only
// those of a node's first fields are held until its count is known, and
// those of a node whose count is 0 or less (one group of kExchangesPerGroup
// fields) until it ends, as a finding about the count may still come.
class LintEvents {
 public:
  static constexpr bool kEveryLine = true;
  static constexpr bool kPlainFields = false;

  explicit LintEvents(Findings& findings) : findings_(findings), checks_(findings) {}

  ListLine readLine(ListScanner& list) { return skipped_.readLine(list); }

  void passedLine(const ListLine& line, std::int64_t lineNumber, std::int64_t column) {
    // Up to the next header, a line of numbers is a node's that its count
    // left out.
    if (skipped_.tookLine(lineNumber, column))
      return;
    const std::string_view head = line.head;
    const std::size_t mark = head.find_first_not_of(" \t");
    if (mark == std::string_view::npos || head[mark] != kHeaderMark)
      return;
    // Numbers left out before it are reported first; any after it again.
    skipped_.breakRun(findings_);
    findings_.report({lineNumber, column}, Severity::kWarning,
                     finding_text::lookAlikeSkipped(lineNumber, mark > 0));
  }

  void node(const ListLine& header, std::int64_t lineNumber, std::int64_t column) {
    skipped_.endRun(findings_);
    ++nodes_;
    node_ = Node{};
    checks_.startNode();
    findings_.hold();
    node_.name = header.head.substr(1, kNodeNameLength);
    node_.header = {lineNumber, column};
    node_.ref = finding_text::nodeRef(node_.name, lineNumber);
    if (column > 1) {
      findings_.add(node_.header, Severity::kWarning,
                    finding_text::headerInLine(node_.ref, lineNumber, previousRef_));
    }
    previousRef_ = node_.ref;
    if (const std::int64_t numbers = skipped_.onHeaderLine(); numbers > 0) {
      findings_.add({lineNumber, column + static_cast<std::int64_t>(kMinHeaderLength)},
                    Severity::kWarning, finding_text::numbersOnHeader(node_.ref, numbers));
    }
    const std::size_t blank = node_.name.find(kFieldBlank);
    if (blank != std::string::npos &&
        node_.name.find_first_not_of(kFieldBlank, blank) != std::string::npos)
      findings_.add(node_.header, Severity::kWarning, finding_text::nameRunsIntoRemark(node_.ref));
    const auto [first, added] = names_.try_emplace(node_.name, lineNumber);
    if (!added) {
      findings_.add(node_.header, Severity::kWarning,
                    finding_text::sameName(node_.ref, first->second));
    }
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
    // The empty line of a CR CR LF: a lone CR before it, a CR LF after.
    const bool doubled =
        place.column == 1 && ahead.starts_with("\r\n") && list.previousByte() == kCarriageReturn;
    if (doubled && !doubledReported_) {
      doubledReported_ = true;
      findings_.add(place, Severity::kWarning, finding_text::doubledLineEnd(line - 1));
    }
    SeenField seen;
    seen.place = place;
    seen.inDoubledLineEnd = doubled;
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
      findings_.add(place, Severity::kError,
                    finding_text::badNumber(seen.quoted(), node_.ref, converted,
                                            hasInnerTab(seen.text), line));
      findings_.release();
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
        findings_.add(place, Severity::kWarning,
                      finding_text::moreLost(lostRef, lostName, node_.ref));
      } else if (role == FieldRole::kDialType || role == FieldRole::kCount) {
        findings_.add(place, Severity::kWarning,
                      finding_text::headerAsFields(lostRef, lostName, node_.ref, role));
      } else {
        findings_.add(place, Severity::kWarning,
                      finding_text::lostHeader(lostRef, lostName, node_.ref, node_.count,
                                               node_.exchangeFields));
      }
      if (!node_.lost())
        node_.lostRef = lostRef;
      node_.state = NodeState::kLost;
    }
    if (node_.lost()) {
      // The lost node's dial type, count and area code follow its header.
      ++node_.lostFields;
      node_.lostLast = place;
      if (role == FieldRole::kExchange && value >= kFirstExchange && value <= kLastExchange) {
        ++node_.lostSet;
        if (node_.lostFields == 4)
          node_.lostAreaCode = value;
      }
    }
    if (role == FieldRole::kCount && value > 0)
      findings_.release();  // nothing found later goes before what is held
    if (node_.lost())
      return value;  // what follows belongs to the node that is lost
    if (role == FieldRole::kExchange)
      ++node_.exchangeFields;
    if (firstOnLine && withoutLeadingTabs(seen.text).starts_with(kHeaderMark)) {
      node_.lineHolds = FieldLine::kLookAlike;
      findings_.add(place, Severity::kWarning, finding_text::lookAlikeRead(line, node_.ref));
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
    checks_.check(seen, role, reading, value, node_.ref, node_.count);
    return value;
  }

  void nodeEnd() {
    endLine();
    if (!node_.lost() && node_.count <= 0 && checks_.exchangesSet() > 0) {
      findings_.add(node_.countPlace, Severity::kWarning,
                    finding_text::emptyCountSets(node_.ref, node_.count, checks_.exchangesSet()));
    }
    if (node_.lost() && node_.lostSet > 0) {
      findings_.add(node_.lostLast, Severity::kWarning,
                    finding_text::lostCascade(node_.ref, node_.lostRef, node_.lostFields,
                                              node_.lostSet, node_.lostAreaCode));
    }
    findings_.release();
    skipped_.afterNode(node_.ref, node_.count);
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
      findings_.add(end, Severity::kWarning, finding_text::endsInLostNode(node_.ref));
    } else if (node_.state == NodeState::kCounted) {
      findings_.add(end, Severity::kWarning,
                    finding_text::endsInNode(node_.ref, node_.count, node_.exchangeFields));
    } else {
      findings_.add(node_.header, Severity::kWarning, finding_text::noFields(node_.ref));
    }
    findings_.release();
  }

  void tooManyNodes(const ListLine& header, std::int64_t lineNumber, std::int64_t column) {
    skipped_.endRun(findings_);
    dropped(header, lineNumber, column);
  }

  void dropped(const ListLine& header, std::int64_t lineNumber, std::int64_t column) {
    ++nodes_;
    findings_.report({lineNumber, column}, Severity::kWarning,
                     finding_text::droppedNode(finding_text::nodeRef(
                         header.head.substr(1, kNodeNameLength), lineNumber)));
  }

  const std::string& nodeRef() const { return node_.ref; }
  std::int64_t nodes() const { return nodes_; }

  // The findings held, at the end of the list or where zdxmake stops.
  void finish() {
    endLine();
    if (!endedInNode_)
      findings_.release();  // else at the list's end, with what it adds about the node
    skipped_.endRun(findings_);
  }

 private:
  // A number after text on the same line: the text stood between numbers.
  void textBetweenNumbers() {
    TextRun& run = node_.run;
    if (run.fields > 0) {
      findings_.add(run.first, Severity::kWarning,
                    finding_text::noNumber(run.quoted(), node_.ref, run.fields));
    }
    run = TextRun{};
    node_.lineHolds = FieldLine::kNumber;
  }

  // The end of the line of fields last read: text after its last number.
  void endLine() {
    TextRun& run = node_.run;
    if (run.fields > 0) {
      findings_.add(
          run.first, Severity::kWarning,
          node_.lineHolds == FieldLine::kNumber
              ? finding_text::textAfterNumbers(run.quoted(), node_.ref, run.fields, run.first.line)
              : finding_text::textLine(run.quoted(), node_.ref, run.fields, run.first.line));
    }
    run = TextRun{};
    node_.lineHolds = FieldLine::kNoNumber;
  }

  Findings& findings_;
  FieldChecks checks_;
  SkippedNumbers skipped_;
  Node node_;
  std::int64_t nodes_ = 0;
  bool endedInNode_ = false;
  bool doubledReported_ = false;               // a CR CR LF among the fields, told once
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
FieldPlace reportListEnd(ListScanner& list, ListEndWatch& watch, LintEvents& events,
                         Findings& findings) {
  const FieldPlace end = listEnd(list, watch);
  events.listEnds(end);
  if (watch.bytesAfter() > 0) {
    findings.report(end, Severity::kWarning,
                    finding_text::listEndMark(watch.bytesAfter(), watch.linesAfter()));
  }
  return end;
}

// Reads the list with events, its findings to findings.
void lint(ListScanner& list, ListEndWatch& watch, LintEvents& events, Findings& findings) {
  NodeTable table;
  try {
    readListNodes(list, table, events);
  } catch (const Failure& failure) {
    // The list cannot be read on: what was found goes out before the failure,
    // unless the findings themselves cannot.
    if (failure.kind() == FailureKind::kWrite)
      throw;
    if (failure.kind() != FailureKind::kBadNumber &&
        failure.kind() != FailureKind::kUnexpectedEnd) {
      findings.release();
      throw;
    }
    // zdxmake stops here, the error already among the node's findings or at
    // the list's end.
    events.finish();
    if (failure.kind() == FailureKind::kUnexpectedEnd) {
      findings.report(reportListEnd(list, watch, events, findings), Severity::kError,
                      finding_text::unexpectedEnd(events.nodeRef(), list.line()));
    }
    return;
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
  const FieldPlace end = reportListEnd(list, watch, events, findings);
  if (table.count == 0)
    findings.report(end, Severity::kError, finding_text::noCompleteNode());
}

}  // namespace

LintSummary lintExchangeList(ByteSource& source, const LintOptions& options, DiagnosticSink& sink) {
  LintSummary summary;
  ListEndWatch watch(source);
  ListScanner list(watch);
  Findings findings(options, sink, summary);
  LintEvents events(findings);
  lint(list, watch, events, findings);
  summary.nodes = events.nodes();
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
