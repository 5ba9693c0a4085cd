// What an exchange list appears to say, read as a person reads it: the
// plain reading that zdxlint's silence is held to. It knows the format only
// as zdxmake(1) tells it and shares no code with the reader, so that the
// two can disagree.
//
// The text ends at its first Ctrl-Z and falls into lines at CR LF, CR or
// LF. A header line starts with '*' and is at least six characters long; its
// name is characters 2 to 6, the rest a remark. A node's text is every line
// after its header up to the next header line. Its fields, split at commas
// and blanks (a tab is a blank to the eye), must each be an optional sign
// and digits, with one comma at most between two of them: the dial type (7,
// 10 or 11), the count (1 to 32767), then groups of an area code (201 to
// 919, the same in every group) and 15 exchanges, the last group holding the
// rest of the count; every exchange 200 to 999, and none named twice. Count
// 0 with an area code and 15 fields of 0 is a node without exchanges, as
// zdxlist writes one. After a node's last exchange, the rest of its line and
// the lines up to the next header are remarks, and so is every line before
// the first header: a blank line, or one whose first field holds no number
// and does not begin with '*'. At most 76 nodes.
//
// Anything else (a word or an empty field among the numbers, a fraction, a
// count that misses its fields, numbers where no node reads them, a line
// that looks like a header) has no plain reading.
#pragma once

#include <bitset>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zdx::testing {

struct ObviousNode {
  std::string name;  // characters 2 to 6 of the header line
  int dialType = 0;
  int areaCode = 0;
  std::bitset<800> exchanges;  // bit e - 200 for exchange e
};

// Why a list has no plain reading: the first place that does not read plainly.
struct Doubt {
  enum class Kind {
    kNone,
    kNotPlain,                // a field that is not an optional sign and digits
    kEmptyField,              // two commas, or one at a line's start or end among the fields
    kValue,                   // a dial type, count, area code or exchange out of the plain
    kCountMissed,             // the next header or the list's end before the count is used up
    kTooManyNodes,            // a 77th node
    kHeaderLookAlike,         // a line starting with '*' that is no header line
    kHeaderAfterLastField,    // a '*' field after a node's last field on its line
    kNumbersAfterNode,        // numbers after a node's last field, before the next header
    kNumbersBeforeFirstNode,  // a line of numbers before the first header
  };
  Kind kind = Kind::kNone;
  std::size_t line = 0;  // 1-based
  std::string field;     // kNotPlain: the field's text
  std::string what;
  std::optional<long> count;  // of the node it stands in, once read
};

namespace obvious_detail {

inline std::vector<std::string_view> listLines(std::string_view text) {
  text = text.substr(0, text.find('\x1A'));
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n')
      continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
      ++i;
    start = i + 1;
  }
  if (start < text.size())
    lines.push_back(text.substr(start));
  return lines;
}

inline bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

struct Field {
  std::string_view text;
  int commasBefore = 0;  // since the field before it, or the line's start
};

struct LineFields {
  std::vector<Field> fields;
  int commasAfter = 0;  // after the last field
};

inline LineFields fieldsOf(std::string_view line) {
  LineFields result;
  int commas = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    if (isBlank(line[i])) {
      ++i;
    } else if (line[i] == ',') {
      ++commas;
      ++i;
    } else {
      const std::size_t start = i;
      while (i < line.size() && !isBlank(line[i]) && line[i] != ',')
        ++i;
      result.fields.push_back({line.substr(start, i - start), commas});
      commas = 0;
    }
  }
  result.commasAfter = commas;
  return result;
}

inline bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// An optional sign and digits; a value past a million is kept as one.
inline std::optional<long> plainNumber(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '+' || text[0] == '-'))
    text.remove_prefix(1);
  if (text.empty())
    return std::nullopt;
  long value = 0;
  for (char c : text) {
    if (!isDigit(c))
      return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > 1'000'000)
      value = 1'000'000;
  }
  return negative ? -value : value;
}

// Whether a field reads as a number to the eye: digits at its start, after
// a sign or a point, or after "&", "&H" or "&O".
inline bool looksNumeric(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    ++i;
  if (i < text.size() && text[i] == '.')
    ++i;
  if (i < text.size() && isDigit(text[i]))
    return true;
  if (text.size() < 2 || text[0] != '&')
    return false;
  const std::size_t digit =
      (text[1] == 'H' || text[1] == 'h' || text[1] == 'O' || text[1] == 'o') ? 2 : 1;
  return digit < text.size() &&
         (isDigit(text[digit]) ||
          (digit == 2 && (text[1] == 'H' || text[1] == 'h') &&
           std::string_view("abcdefABCDEF").find(text[digit]) != std::string_view::npos));
}

// A remark: no fields, or a first field that holds no number.
inline bool isRemark(const std::vector<Field>& fields) {
  return fields.empty() || !looksNumeric(fields[0].text);
}

class NodeReading {
 public:
  explicit NodeReading(std::string_view name) { node_.name = std::string(name); }

  // The next field's value; false with why set when the node has no plain reading.
  bool take(long value, std::string& why) {
    switch (step_) {
      case Step::kDialType:
        if (value != 7 && value != 10 && value != 11)
          return fail(why, "dial type " + std::to_string(value));
        node_.dialType = static_cast<int>(value);
        step_ = Step::kCount;
        return true;
      case Step::kCount:
        count_ = value;
        if (value < 0 || value > 32767)
          return fail(why, "count " + std::to_string(value));
        empty_ = value == 0;
        left_ = empty_ ? 15 : value;
        step_ = Step::kAreaCode;
        return true;
      case Step::kAreaCode:
        if (value < 201 || value > 919)
          return fail(why, "area code " + std::to_string(value));
        if (node_.areaCode != 0 && node_.areaCode != value)
          return fail(why, "area codes " + std::to_string(node_.areaCode) + " and " +
                               std::to_string(value));
        node_.areaCode = static_cast<int>(value);
        inGroup_ = left_ < 15 ? left_ : 15;
        step_ = Step::kExchange;
        return true;
      case Step::kExchange:
        if (empty_ ? value != 0 : value < 200 || value > 999)
          return fail(why, "exchange " + std::to_string(value));
        if (!empty_) {
          const auto bit = static_cast<std::size_t>(value - 200);
          if (node_.exchanges[bit])
            return fail(why, "exchange " + std::to_string(value) + " twice");
          node_.exchanges[bit] = true;
        }
        --left_;
        if (--inGroup_ == 0)
          step_ = left_ == 0 ? Step::kDone : Step::kAreaCode;
        return true;
      case Step::kDone:
        return fail(why, "a number after the count is used up");
    }
    return false;
  }

  bool done() const { return step_ == Step::kDone; }
  std::optional<long> count() const { return count_; }
  const ObviousNode& node() const { return node_; }

 private:
  enum class Step { kDialType, kCount, kAreaCode, kExchange, kDone };

  bool fail(std::string& why, const std::string& what) {
    why = "node '" + node_.name + "': " + what;
    return false;
  }

  ObviousNode node_;
  Step step_ = Step::kDialType;
  std::optional<long> count_;
  bool empty_ = false;
  long left_ = 0;
  long inGroup_ = 0;
};

}  // namespace obvious_detail

// The nodes the list plainly says, or none when some part of it does not
// read plainly; doubt, when given, then says where and why.
inline std::optional<std::vector<ObviousNode>> obviousReading(std::string_view list,
                                                              Doubt* doubt = nullptr) {
  using namespace obvious_detail;
  using Kind = Doubt::Kind;
  std::string why;
  std::optional<NodeReading> reading;
  auto fail = [&](std::size_t line, Kind kind, const std::string& what,
                  std::string_view field = {}) {
    if (doubt != nullptr) {
      *doubt = {kind, line + 1, std::string(field),
                "line " + std::to_string(line + 1) + ": " + what, std::nullopt};
      if (reading)
        doubt->count = reading->count();
    }
    return std::nullopt;
  };
  const std::vector<std::string_view> lines = listLines(list);
  auto isHeader = [](std::string_view line) { return line.size() >= 6 && line[0] == '*'; };
  std::vector<ObviousNode> nodes;
  for (std::size_t at = 0; at < lines.size(); ++at) {
    const std::string_view line = lines[at];
    if (isHeader(line)) {
      if (reading && !reading->done())
        return fail(at, Kind::kCountMissed, "the count of the node before is not used up");
      if (reading)
        nodes.push_back(reading->node());
      if (nodes.size() == 76)
        return fail(at, Kind::kTooManyNodes, "a 77th node");
      reading.emplace(line.substr(1, 5));
      continue;
    }
    const LineFields fields = fieldsOf(line);
    std::size_t next = 0;
    if (reading && !reading->done()) {
      for (; next < fields.fields.size() && !reading->done(); ++next) {
        const Field& field = fields.fields[next];
        if (field.commasBefore > 1 || (next == 0 && field.commasBefore > 0))
          return fail(at, Kind::kEmptyField, "an empty field");
        const std::optional<long> value = plainNumber(field.text);
        if (!value)
          return fail(at, Kind::kNotPlain, "field '" + std::string(field.text.substr(0, 24)) + "'",
                      field.text);
        if (!reading->take(*value, why))
          return fail(at, Kind::kValue, why);
      }
      if (!reading->done()) {
        if (fields.commasAfter > 0)
          return fail(at, Kind::kEmptyField, "an empty field at the end of the line");
        continue;
      }
    }
    // The rest of the line, past the fields of a node, is a remark.
    const std::vector<Field> rest(fields.fields.begin() + static_cast<std::ptrdiff_t>(next),
                                  fields.fields.end());
    const std::size_t first = line.find_first_not_of(" \t");
    if (next == 0 && first != std::string_view::npos && line[first] == '*')
      return fail(at, Kind::kHeaderLookAlike, "a header's look-alike");
    if (!rest.empty() && rest[0].text[0] == '*')
      return fail(at, Kind::kHeaderAfterLastField, "a header's mark after the node's last field");
    if (!isRemark(rest))
      return reading ? fail(at, Kind::kNumbersAfterNode, "numbers after the node's last field")
                     : fail(at, Kind::kNumbersBeforeFirstNode, "numbers before the first node");
  }
  if (reading && !reading->done())
    return fail(lines.size() - 1, Kind::kCountMissed, "the list ends before the count is used up");
  if (reading)
    nodes.push_back(reading->node());
  return nodes;
}

}  // namespace zdx::testing
