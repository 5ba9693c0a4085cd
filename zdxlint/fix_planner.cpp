#include "zdxlint/fix_planner.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "coverage/node_table.h"
#include "coverage/number_reading.h"
#include "list/list_format.h"
#include "system/failure.h"
#include "system/memory_source.h"

namespace zdx {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

struct Line {
  std::size_t start = 0;
  std::size_t end = 0;   // where its line end starts
  std::size_t next = 0;  // where the next line starts
};

// The line being read, addressed by offsets in the whole list.
class LineWindow {
 public:
  LineWindow(std::string_view bytes, std::size_t offset) : bytes_(bytes), offset_(offset) {}
  std::string_view substr(std::size_t at, std::size_t size) const {
    return bytes_.substr(at - offset_, size);
  }
  char operator[](std::size_t at) const { return bytes_[at - offset_]; }

 private:
  std::string_view bytes_;
  std::size_t offset_;
};

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// A letter that begins no number ("E" and "D" begin exponents).
bool isRemarkLetter(char c) {
  const char lower = static_cast<char>(c | 0x20);
  return lower >= 'a' && lower <= 'z' && lower != 'e' && lower != 'd';
}

// The separator between two fields with one comma at most: the others are
// empty fields, dropped.
std::string oneComma(std::string_view between) {
  std::string separator;
  bool comma = false;
  for (char c : between) {
    if (c == kFieldComma && std::exchange(comma, true))
      continue;
    separator += c;
  }
  return separator;
}

bool isPlainDigits(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-'))
    text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

// A field of a line as the eye splits it, at commas and blanks.
struct Token {
  std::size_t start = 0;
  std::size_t end = 0;
  std::vector<std::size_t> commasBefore;  // since the token before, or the line's start
};

struct LineTokens {
  std::vector<Token> tokens;
  std::vector<std::size_t> commasAfter;  // after the last token
};

LineTokens tokensOf(const LineWindow& list, const Line& line) {
  LineTokens result;
  std::vector<std::size_t> commas;
  std::size_t i = line.start;
  while (i < line.end) {
    if (list[i] == kFieldBlank) {
      ++i;
    } else if (list[i] == kFieldComma) {
      commas.push_back(i++);
    } else {
      const std::size_t start = i;
      while (i < line.end && list[i] != kFieldBlank && list[i] != kFieldComma)
        ++i;
      result.tokens.push_back({start, i, std::move(commas)});
      commas.clear();
    }
  }
  result.commasAfter = std::move(commas);
  return result;
}

// A numeric field of a node, where it stands and what it is.
struct Item {
  std::size_t start = 0;
  std::size_t end = 0;
  std::size_t line = 0;             // of the node's lines
  std::size_t token = 0;            // of its line's tokens
  std::size_t previousEnd = kNone;  // of the token before on its line
  std::int16_t value = 0;
  std::int16_t rangeLast = 0;       // a range's last value; else value
  std::optional<std::string> form;  // the plain digits, when written otherwise
  std::string separatorBefore;      // for an area code put before it
  bool range = false;
};

class Planner {
 public:
  explicit Planner(const FixOptions& options) : options_(options) {}

  // The next line: its bytes, which start at offset in the list, then its
  // line end (none at the list's end).
  void line(std::string_view bytes, std::size_t offset, std::string_view lineEnd) {
    if (lineEnd_.empty())
      lineEnd_ = lineEnd.empty() ? std::string(kWrittenLineEnd) : std::string(lineEnd);
    const LineWindow window(bytes, offset);
    list_ = &window;
    readLine({offset, offset + bytes.size(), offset + bytes.size() + lineEnd.size()});
    list_ = nullptr;
  }

  PlannedFixes finish() {
    endNode();
    PlannedFixes planned;
    planned.fixes = fixes_;
    planned.edits = orderedEdits(std::move(edits_));
    return planned;
  }

 private:
  void readLine(const Line& line) {
    const std::string_view bytes = list_->substr(line.start, line.end - line.start);
    if (isHeaderLine(bytes, bytes.size())) {
      startNode(line.start, line.end);
      return;
    }
    const std::size_t mark = bytes.find_first_not_of(" \t");
    if (mark != kNone && mark > 0 && isHeaderLine(bytes.substr(mark), bytes.size() - mark)) {
      fix(line.start, line.start + mark, "");
      startNode(line.start + mark, line.end);
      return;
    }
    if (!inNode_)
      return;
    // A remark line, told by its first letter: the fast path over long runs
    // of them.
    const std::size_t first = bytes.find_first_not_of(" ,");
    if (first != kNone && isRemarkLetter(bytes[first])) {
      afterText_ = true;
      return;
    }
    const LineTokens line_tokens = tokensOf(*list_, line);
    const std::vector<Token>& tokens = line_tokens.tokens;
    if (tokens.empty()) {
      // A blank line among the fields is an empty field to zdxmake.
      afterText_ = true;
      return;
    }
    NodeLine& spans = nodeLines_.emplace_back();
    spans.start = line.start;
    spans.next = line.next;
    for (const Token& token : tokens)
      spans.tokens.push_back({token.start, token.end});
    for (std::size_t k = 0; k < tokens.size(); ++k) {
      const Token& token = tokens[k];
      const std::string_view field = list_->substr(token.start, token.end - token.start);
      const std::size_t headerMark =
          token.start + std::min(field.size(), field.find_first_not_of('\t'));
      if (k > 0 && headerMark < line.end && (*list_)[headerMark] == kHeaderMark &&
          line.end - headerMark >= kMinHeaderLength) {
        // A header after the node's last field: on a line of its own.
        fix(tokens[k - 1].end, headerMark, lineEnd_);
        nodeLines_.back().tokens.resize(k);
        nodeLines_.back().header = headerMark;
        startNode(headerMark, line.end);
        return;
      }
      Item item;
      item.start = token.start;
      item.end = token.end;
      item.line = nodeLines_.size() - 1;
      item.token = k;
      item.previousEnd = k > 0 ? tokens[k - 1].end : kNone;
      if (k > 0)
        item.separatorBefore =
            oneComma(list_->substr(item.previousEnd, item.start - item.previousEnd));
      if (!readItem(field, item)) {
        afterText_ = true;  // the rest of the line is a remark
        return;
      }
      if (afterText_)
        doubtful_ = true;
      // Commas more than one between two numbers, or before the line's first.
      const std::vector<std::size_t>& commas = token.commasBefore;
      for (std::size_t c = k == 0 ? 0 : 1; c < commas.size(); ++c)
        emptyFields_.push_back(commas[c]);
      items_.push_back(std::move(item));
    }
    for (std::size_t comma : line_tokens.commasAfter)
      emptyFields_.push_back(comma);
  }

  // The field as a number, a range or text after a number; false when it is
  // none of them, which makes it and the rest of its line a remark.
  bool readItem(std::string_view field, Item& item) {
    const std::size_t first = field.find_first_not_of('\t');
    const std::string_view text = first == kNone ? std::string_view() : field.substr(first);
    NumberReading reading;
    try {
      reading = readNumber(text);
    } catch (const Failure&) {
      doubtful_ = true;
      return true;
    }
    if (reading.form == NumberForm::kNone || text.empty())
      return false;
    if (reading.noLeadingDigit || reading.value != std::trunc(reading.value) ||
        std::fabs(reading.value) > 32767) {
      doubtful_ = true;
      return true;
    }
    item.value = static_cast<std::int16_t>(reading.value);
    item.rangeLast = item.value;
    if (reading.length < text.size()) {
      const std::string_view rest = text.substr(reading.length);
      if (!options_.unsafe || !isPlainDigits(text.substr(0, reading.length))) {
        doubtful_ = true;
        return true;
      }
      if (rest.size() > 1 && rest.front() == '-' &&
          std::all_of(rest.begin() + 1, rest.end(), isDigit) && rest.size() <= 4) {
        const int last = std::stoi(std::string(rest.substr(1)));
        if (last <= item.value) {
          doubtful_ = true;
          return true;
        }
        item.range = true;
        item.rangeLast = static_cast<std::int16_t>(last);
      } else {
        item.form = std::to_string(item.value);  // the text after it cut off
      }
      return true;
    }
    if (!isPlainDigits(field))
      item.form = std::to_string(item.value);
    return true;
  }

  // The header line whose mark stands at mark and which ends at end.
  void startNode(std::size_t mark, std::size_t end) {
    endNode();
    inNode_ = true;
    if (!options_.unsafe)
      return;
    const std::string_view name = list_->substr(
        mark + 1, std::min(static_cast<std::size_t>(kNodeNameLength), end - mark - 1));
    const std::size_t blank = name.find(kFieldBlank);
    if (blank != kNone && name.find_first_not_of(kFieldBlank, blank) != kNone)
      fix(mark + 1 + blank, mark + 1 + blank,
          std::string(static_cast<std::size_t>(kNodeNameLength) - blank, kFieldBlank));
  }

  void endNode() {
    if (inNode_)
      planNode();
    inNode_ = false;
    doubtful_ = false;
    afterText_ = false;
    items_.clear();
    nodeLines_.clear();
    emptyFields_.clear();
  }

  void planNode() {
    if (!doubtful_ && items_.size() >= 3 && planStructure())
      return;
    for (const Item& item : items_) {
      if (item.form && !item.range)
        fix(item.start, item.end, *item.form);
    }
  }

  // The node's fields regrouped as written; false, with nothing planned, when
  // they do not read as a node.
  bool planStructure() {
    const std::int16_t areaCode = items_[2].value;
    if (items_[2].range)
      return false;
    std::vector<std::pair<ListEdit, bool>>
        planned;  // each edit, and whether it is a fix of its own
    auto add = [&](std::size_t start, std::size_t end, std::string replacement, bool counts) {
      planned.push_back({ListEdit{start, end, std::move(replacement)}, counts});
    };
    // zdxlist's node without exchanges: count 0, an area code and 15 zeros.
    const bool allZero = std::all_of(items_.begin() + 3, items_.end(), [](const Item& item) {
      return item.value == 0 && !item.range;
    });
    if (allZero)
      return false;
    std::bitset<kLastExchange - kFirstExchange + 1> seen;
    int inGroup = 0;  // exchanges kept in the group that the last area code kept or added begins
    int written = 0;  // exchange fields since the last area code as written
    std::int64_t kept = 0;
    auto keepExchange = [&](std::int16_t value) {
      if (value < kFirstExchange || value > kLastExchange)
        return false;
      const auto bit = static_cast<std::size_t>(value - kFirstExchange);
      if (seen[bit])
        return false;
      seen[bit] = true;
      ++inGroup;
      ++kept;
      return true;
    };
    const std::string separator = ",";
    // The line and token of each field dropped.
    std::vector<std::pair<std::size_t, std::size_t>> removed;
    for (std::size_t k = 3; k < items_.size(); ++k) {
      const Item& item = items_[k];
      if (!item.range && item.value == areaCode &&
          (inGroup == kExchangesPerGroup || written == kExchangesPerGroup)) {
        written = 0;
        if (inGroup == kExchangesPerGroup) {
          inGroup = 0;
          if (item.form)
            add(item.start, item.end, *item.form, true);
        } else {
          removed.push_back({item.line, item.token});
        }
        continue;
      }
      if (item.range) {
        std::string replacement;
        for (int value = item.value; value <= item.rangeLast; ++value) {
          ++written;
          if (value < kFirstExchange || value > kLastExchange)
            return false;
          if (inGroup == kExchangesPerGroup) {
            replacement += (replacement.empty() ? "" : separator) + std::to_string(areaCode);
            inGroup = 0;
          }
          if (keepExchange(static_cast<std::int16_t>(value)))
            replacement += (replacement.empty() ? "" : separator) + std::to_string(value);
        }
        if (replacement.empty())
          removed.push_back({item.line, item.token});
        else
          add(item.start, item.end, replacement, true);
        continue;
      }
      ++written;
      if (item.value < kFirstExchange || item.value > kLastExchange)
        return false;
      if (inGroup == kExchangesPerGroup &&
          !seen[static_cast<std::size_t>(item.value - kFirstExchange)]) {
        add(item.start, item.start,
            std::to_string(areaCode) + (item.previousEnd == kNone ? "," : item.separatorBefore),
            true);
        inGroup = 0;
      }
      if (!keepExchange(item.value)) {
        removed.push_back({item.line, item.token});
        continue;
      }
      if (item.form)
        add(item.start, item.end, *item.form, true);
    }
    if (kept == 0)
      return false;
    removeTokens(std::move(removed), add);
    for (std::size_t k = 0; k < 3; ++k) {
      const Item& item = items_[k];
      if (k == 1) {
        if (item.value != kept || item.form)
          add(item.start, item.end, std::to_string(kept), true);
      } else if (item.form) {
        add(item.start, item.end, *item.form, true);
      }
    }
    for (std::size_t comma : emptyFields_)
      add(comma, comma + 1, "", true);
    for (auto& [one, counts] : planned) {
      if (counts)
        ++fixes_;
      edits_.push_back(std::move(one));
    }
    return true;
  }

  // The fields dropped, each run of them on a line with the separator
  // before it, or else after it; a line left without a field goes whole.
  template <typename Add>
  void removeTokens(std::vector<std::pair<std::size_t, std::size_t>> removed, Add& add) {
    std::sort(removed.begin(), removed.end());
    for (std::size_t first = 0; first < removed.size();) {
      std::size_t last = first;
      while (last + 1 < removed.size() && removed[last + 1].first == removed[first].first &&
             removed[last + 1].second == removed[last].second + 1)
        ++last;
      const NodeLine& line = nodeLines_[removed[first].first];
      const std::size_t from = removed[first].second;
      const std::size_t to = removed[last].second;
      if (from > 0)
        add(line.tokens[from - 1].second, line.tokens[to].second, "", true);
      else if (to + 1 < line.tokens.size())
        add(line.tokens[from].first, line.tokens[to + 1].first, "", true);
      else if (line.header != kNone)
        add(line.start, line.header, "", true);  // the header then begins the line
      else
        add(line.start, line.next, "", true);
      first = last + 1;
    }
  }

  void edit(std::size_t start, std::size_t end, std::string replacement) {
    edits_.push_back({start, end, std::move(replacement)});
  }
  void fix(std::size_t start, std::size_t end, std::string replacement) {
    edit(start, end, std::move(replacement));
    ++fixes_;
  }

  const LineWindow* list_ = nullptr;  // the line being read
  const FixOptions& options_;
  std::string lineEnd_;
  std::vector<ListEdit> edits_;
  std::int64_t fixes_ = 0;
  bool inNode_ = false;
  bool doubtful_ = false;
  bool afterText_ = false;  // a remark, a blank line or text after numbers, since the node began
  std::vector<Item> items_;
  // The lines of the node's fields, with where their tokens stand and the
  // mark of a header in mid-line.
  struct NodeLine {
    std::size_t start = 0;
    std::size_t next = 0;
    std::vector<std::pair<std::size_t, std::size_t>> tokens;
    std::size_t header = kNone;
  };
  std::vector<NodeLine> nodeLines_;
  std::vector<std::size_t> emptyFields_;  // the commas that make them
};

}  // namespace

PlannedFixes planListFixes(ByteSource& source, const FixOptions& options) {
  Planner planner(options);
  std::string line;             // the bytes of the line so far
  std::size_t offset = 0;       // of the line's first byte
  bool carriageReturn = false;  // the line read ended in a CR, and an LF may follow
  std::string buffer(std::size_t{1} << 16, '\0');
  auto endLine = [&](std::string_view lineEnd) {
    planner.line(line, offset, lineEnd);
    offset += line.size() + lineEnd.size();
    line.clear();
  };
  bool ended = false;
  while (!ended) {
    const std::size_t got = source.read(buffer.data(), buffer.size());
    if (got == 0)
      break;
    std::string_view bytes(buffer.data(), got);
    if (carriageReturn) {
      carriageReturn = false;
      endLine(bytes.front() == kLineFeed ? "\r\n" : "\r");
      if (bytes.front() == kLineFeed)
        bytes.remove_prefix(1);
    }
    while (!bytes.empty()) {
      const std::size_t stop = bytes.find_first_of("\r\n\x1A");
      if (stop == kNone) {
        line.append(bytes);
        break;
      }
      line.append(bytes.substr(0, stop));
      const char c = bytes[stop];
      bytes.remove_prefix(stop + 1);
      if (c == kListEndMark) {
        ended = true;
        break;
      }
      if (c == kLineFeed) {
        endLine("\n");
      } else if (bytes.empty()) {
        carriageReturn = true;
      } else if (bytes.front() == kLineFeed) {
        bytes.remove_prefix(1);
        endLine("\r\n");
      } else {
        endLine("\r");
      }
    }
  }
  if (carriageReturn)
    endLine("\r");
  else if (!line.empty())
    endLine("");
  return planner.finish();
}

PlannedFixes planListFixes(std::string_view list, const FixOptions& options) {
  MemorySource source(list);
  return planListFixes(source, options);
}

}  // namespace zdx
