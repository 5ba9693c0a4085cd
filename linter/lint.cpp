#include "linter/lint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "builder/exchange_list.h"
#include "builder/list_input.h"
#include "coverage/failure.h"
#include "coverage/list_format.h"
#include "coverage/memory_source.h"
#include "coverage/node_table.h"
#include "coverage/number_reading.h"
#include "linter/finding_text.h"
#include "linter/list_end_watch.h"

namespace zdx {

namespace {

// Characters kept of a line between nodes: enough for a line of numbers or
// a header's look-alike; a longer line is never taken for numbers.
constexpr std::size_t kLineHeadKept = 256;

// How many fields a line between nodes holds when every one is a number; 0
// otherwise (a remark, a blank line, a line longer than kept).
std::int64_t numbersOnLine(const ListLine& line) {
  if (line.head.size() != line.length || line.length == 0)
    return 0;
  // A small buffer: the first field tells for nearly every line.
  constexpr std::size_t kBuffer = 32;
  // The line's kept characters as a list of their own, to read them as fields.
  MemorySource source(line.head);
  ListInput fields(source, std::min(line.length, kBuffer));
  std::int64_t count = 0;
  try {
    while (!fields.atListEnd()) {
      if (readNumber(fields.readFieldText()).form == NumberForm::kNone)
        return 0;
      ++count;
    }
  } catch (const Failure&) {
    return 0;  // a bad number, or blanks at the end
  }
  return count;
}

bool isDialType(std::int16_t value) {
  return value == kDialNumber || value == kDialAreaCodeAndNumber ||
         value == kDialOneAreaCodeAndNumber;
}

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

// Where a field stands and what it reads as.
struct FieldPlace {
  std::int64_t line = 0;
  std::int64_t column = 0;
};

struct AreaCode {
  FieldPlace place;
  std::int16_t value = 0;
};

// A run of fields without a number at the end of a line.
struct TextRun {
  FieldPlace first;
  std::string text;
  std::int64_t fields = 0;
  std::vector<std::pair<FieldPlace, std::string>> fieldsSeen;  // each with its text
};

struct Node {
  std::string name;
  std::string ref;
  FieldPlace header;
  FieldPlace countPlace;
  std::int16_t count = 0;
  bool hasCount = false;
  std::int64_t exchangeFields = 0;
  std::int64_t exchangesSet = 0;
  std::vector<AreaCode> areaCodes;
  // The line where each exchange was first seen, 0 for none yet.
  std::array<std::int64_t, kLastExchange - kFirstExchange + 1> seen{};
  bool lost = false;             // a header line was read as its fields
  bool lostBeforeCount = false;  // as its dial type or count
  std::string lostName;
  std::int64_t lostLine = 0;
  std::int64_t lostHeaders = 0;
  std::int64_t lookAlikeLine = 0;
  std::int64_t fieldLine = 0;  // of the last field read
  bool lineHasNumber = false;
  TextRun run;
  std::vector<Diagnostic> findings;
};

// Numbers on the lines after a node whose count ran out before them.
struct Skip {
  std::string ref;
  std::int16_t count = 0;
  std::int64_t numbers = 0;
  FieldPlace first;
  std::int64_t lastLine = 0;
};

// The reading loop's events for zdxlint: every line and field seen, the
// findings of one node held until it ends, then handed on in file order.
class LintEvents {
 public:
  static constexpr bool kEveryLine = true;
  static constexpr bool kPlainFields = false;
  static constexpr std::size_t kHeadKept = kLineHeadKept;

  LintEvents(const LintOptions& options, DiagnosticSink& sink, LintSummary& summary)
      : options_(options), sink_(sink), summary_(summary) {}

  void passedLine(const ListLine& line, std::int64_t lineNumber, std::int64_t column) {
    // Up to the next header, a line of numbers is a node's that its count
    // left out.
    if (skip_) {
      if (const std::int64_t numbers = numbersOnLine(line); numbers > 0) {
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
    node_.name = header.head.substr(1, kNodeNameLength);
    node_.header = {lineNumber, column};
    node_.ref = finding_text::nodeRef(node_.name, lineNumber);
    const auto [first, added] = names_.try_emplace(node_.name, lineNumber);
    if (!added)
      add(node_.header, Severity::kWarning, finding_text::sameName(node_.ref, first->second));
  }

  std::int16_t field(ListInput& list, FieldRole role) {
    list.passBlanks();
    const std::int64_t line = list.line();
    if (line != cachedLine_) {
      cachedLine_ = line;
      cachedLineStart_ = list.lineStart();
    }
    const FieldPlace place{line, list.offset() - cachedLineStart_ + 1};
    const bool firstOnLine = line != node_.fieldLine;
    if (firstOnLine) {
      endLine();
      node_.fieldLine = line;
    }
    const bool headerHere = place.column == 1 && startsHeaderLine(list.ahead());
    const std::string_view text = list.readFieldText();
    NumberReading reading;
    bool converted = false;
    std::int16_t value = 0;
    try {
      reading = readNumber(text);
      converted = true;
      value = roundToInt16(reading.value);
    } catch (const Failure& failure) {
      if (failure.kind() != FailureKind::kBadNumber)
        throw;
      textBetweenNumbers();
      add(place, Severity::kError,
          finding_text::badNumber(text, node_.ref, converted, hasInnerTab(text), line));
      throw Failure(FailureKind::kBadNumber, {}, line);
    }
    if (headerHere && !node_.lost) {
      node_.lost = true;
      node_.lostBeforeCount = role == FieldRole::kDialType || role == FieldRole::kCount;
      node_.lostName = std::string(text.substr(1, kNodeNameLength));
      node_.lostLine = line;
    }
    if (headerHere)
      ++node_.lostHeaders;
    if (role == FieldRole::kCount) {
      node_.countPlace = place;
      node_.count = value;
      node_.hasCount = true;
    }
    if (node_.lost)
      return value;  // what follows belongs to the node that is lost
    if (role == FieldRole::kExchange)
      ++node_.exchangeFields;
    if (role == FieldRole::kAreaCode)
      node_.areaCodes.push_back({place, value});
    if (firstOnLine && withoutLeadingTabs(text).starts_with(kHeaderMark)) {
      node_.lookAlikeLine = line;
      add(place, Severity::kWarning, finding_text::lookAlikeRead(line, node_.ref));
    }
    if (node_.lookAlikeLine == line)
      return value;
    classify(place, role, text, reading, value);
    return value;
  }

  void nodeEnd() {
    endLine();
    checkAreaCodes();
    if (node_.lost) {
      addLost(false);
    } else {
      if (node_.count <= 0 && node_.exchangesSet > 0) {
        add(node_.countPlace, Severity::kWarning,
            finding_text::emptyCountSets(node_.ref, node_.count, node_.exchangesSet));
      }
      skip_.emplace();
      skip_->ref = node_.ref;
      skip_->count = node_.count;
    }
    flush();
  }

  void endedInNode() {
    endLine();
    checkAreaCodes();
    if (node_.lost) {
      addLost(true);
    } else if (node_.hasCount) {
      add(node_.countPlace, Severity::kWarning,
          finding_text::endsInNode(node_.ref, node_.count, node_.exchangeFields));
    } else {
      add(node_.header, Severity::kWarning, finding_text::noFields(node_.ref));
    }
    flush();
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
    endSkip();
    flush();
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
  // Whether the characters ahead, where a line starts, are a header line.
  // When the buffer ends first with fewer than the header's length, the
  // line is taken for one: a field's text runs on to its end.
  static bool startsHeaderLine(std::string_view ahead) {
    if (ahead.empty() || ahead.front() != kHeaderMark)
      return false;
    const std::string_view start = ahead.substr(0, kMinHeaderLength);
    return std::none_of(start.begin(), start.end(), [](char c) { return isLineEnd(c); });
  }

  void classify(FieldPlace place, FieldRole role, std::string_view text,
                const NumberReading& reading, std::int16_t value) {
    const bool emptyGroupZero = role == FieldRole::kExchange && node_.count <= 0 && value == 0 &&
                                (text.empty() || reading.form != NumberForm::kNone);
    if (reading.form == NumberForm::kNone && !text.empty()) {
      TextRun& run = node_.run;
      if (run.fields == 0)
        run.first = place;
      // Only what the finding shows is kept, however long the line.
      if (run.text.size() <= finding_text::kTextShown) {
        if (run.fields > 0)
          run.text += ' ';
        run.text += text.substr(0, finding_text::kTextShown);
      }
      ++run.fields;
      run.fieldsSeen.emplace_back(place, text.substr(0, finding_text::kTextShown + 1));
      return;
    }
    textBetweenNumbers();
    if (emptyGroupZero)
      return;
    if (text.empty()) {
      add(place, Severity::kWarning, finding_text::emptyField(node_.ref, role));
      return;
    }
    if (hasInnerTab(text)) {
      add(place, Severity::kWarning, finding_text::tabInField(text, node_.ref, value));
      return;
    }
    if (reading.value != std::trunc(reading.value))
      add(place, Severity::kNote, finding_text::rounded(text, node_.ref, value));
    if (reading.form == NumberForm::kHexadecimal || reading.form == NumberForm::kOctal) {
      add(place, Severity::kNote,
          finding_text::ampersandForm(text, node_.ref, reading.form == NumberForm::kHexadecimal,
                                      value));
    }
    if (role == FieldRole::kDialType && !isDialType(value))
      add(place, Severity::kWarning, finding_text::unknownDialType(node_.ref, value));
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

  // A number after text on the same line: the text stood between numbers.
  void textBetweenNumbers() {
    for (const auto& [at, seen] : node_.run.fieldsSeen)
      add(at, Severity::kWarning, finding_text::noNumber(seen, node_.ref));
    node_.run = TextRun{};
    node_.lineHasNumber = true;
  }

  // The end of the line of fields last read: text after its last number.
  void endLine() {
    TextRun& run = node_.run;
    if (run.fields > 0) {
      add(run.first, Severity::kWarning,
          node_.lineHasNumber
              ? finding_text::textAfterNumbers(run.text, node_.ref, run.fields, run.first.line)
              : finding_text::textLine(run.text, node_.ref, run.fields, run.first.line));
    }
    run = TextRun{};
    node_.lineHasNumber = false;
  }

  void checkAreaCodes() {
    if (node_.areaCodes.empty())
      return;
    const std::int16_t kept = node_.areaCodes.back().value;
    for (const AreaCode& code : node_.areaCodes) {
      if (code.value != kept) {
        add(code.place, Severity::kWarning,
            finding_text::otherAreaCode(node_.ref, code.value, kept));
        return;
      }
    }
  }

  // At the count, or at the header when the lost line took its place.
  void addLost(bool listEnds) {
    if (node_.lostBeforeCount) {
      add(node_.header, Severity::kWarning,
          finding_text::lostForFields(node_.ref,
                                      finding_text::nodeRef(node_.lostName, node_.lostLine),
                                      node_.lostHeaders - 1, listEnds));
    } else {
      add(node_.countPlace, Severity::kWarning, lostText(listEnds));
    }
  }

  std::string lostText(bool listEnds) const {
    return finding_text::lostNode(node_.ref, node_.count, node_.exchangeFields,
                                  finding_text::nodeRef(node_.lostName, node_.lostLine),
                                  node_.lostHeaders - 1, listEnds);
  }

  void endSkip() {
    if (skip_ && skip_->numbers > 0) {
      report(skip_->first, Severity::kWarning,
             finding_text::skippedNumbers(skip_->ref, skip_->count, skip_->numbers,
                                          skip_->first.line, skip_->lastLine));
    }
    skip_.reset();
  }

  void add(FieldPlace place, Severity severity, std::string message) {
    node_.findings.push_back({place.line, place.column, severity, std::move(message)});
  }

  void flush() {
    std::stable_sort(node_.findings.begin(), node_.findings.end(),
                     [](const Diagnostic& a, const Diagnostic& b) {
                       return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    for (Diagnostic& finding : node_.findings)
      report({finding.line, finding.column}, finding.severity, std::move(finding.message));
    node_.findings.clear();
  }

  const LintOptions& options_;
  DiagnosticSink& sink_;
  LintSummary& summary_;
  Node node_;
  std::optional<Skip> skip_;
  std::map<std::string, std::int64_t> names_;  // of the nodes taken, with their header lines
  std::int64_t cachedLine_ = 0;
  std::int64_t cachedLineStart_ = 0;
};

}  // namespace

namespace {

// The end of what zdxmake reads, and why it is there when a Ctrl-Z stood
// before the end of the file.
FieldPlace reportListEnd(ListInput& list, ListEndWatch& watch, LintEvents& events) {
  watch.drain();
  const FieldPlace end{list.line(), list.column()};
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
  ListInput list(watch);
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
    while (!list.atListEnd()) {
      const std::int64_t line = list.line();
      const std::int64_t column = list.column();
      const ListLine header = list.readListLine(kMinHeaderLength);
      if (exchange_list_detail::isHeader(header))
        events.dropped(header, line, column);
    }
  }
  const FieldPlace end = reportListEnd(list, watch, events);
  if (table.count == 0)
    events.report(end, Severity::kError, finding_text::noCompleteNode());
  return summary;
}

std::string formatDiagnostic(std::string_view fileName, const Diagnostic& diagnostic) {
  constexpr std::array<std::string_view, 3> kSeverityWords = {"note", "warning", "error"};
  std::string text(fileName);
  text += ':';
  text += std::to_string(diagnostic.line);
  text += ':';
  text += std::to_string(diagnostic.column);
  text += ": ";
  text += kSeverityWords[static_cast<std::size_t>(diagnostic.severity)];
  text += ": ";
  text += diagnostic.message;
  return text;
}

}  // namespace zdx
