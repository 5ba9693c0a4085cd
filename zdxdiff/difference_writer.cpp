/*
 * Turns a finished TableDifference into text, CSV or JSON Lines, each writer walking the changes
 * once, in the order they stand, and returning the whole output as one string. CSV and JSON share
 * columnsOf(), which decides the numbers a change carries, and csvChange(), which gives its word,
 * so the two forms agree on both. Text and CSV share exchangeRanges(), while JSON lists exchanges
 * one by one. Nothing is kept between calls, and a difference without changes gives an empty
 * string in all three forms, so CSV then has no header row either.
 */
#include "zdxdiff/difference_writer.h"

#include <charconv>
#include <cstddef>
#include <string_view>

#include "coverage/csv_field.h"
#include "coverage/json_name.h"

namespace zdx {

namespace {

constexpr std::string_view kCsvHeader = "node,change,area_code,old,new,exchanges\r\n";
constexpr std::string_view kCsvRowEnd = "\r\n";

// The view points into change and spans the whole array whatever bytes it holds, so it must not
// outlive the change.
std::string_view nameOf(const NodeChange& change) {
  return {change.name.data(), change.name.size()};
}

void appendNumber(std::string& out, int value) {
  // Twelve characters hold any 32-bit int, the longest being -2147483648 with eleven, so the error
  // can be dropped. to_chars writes no terminating zero, hence the append up to end.
  char digits[12];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  (void)error;
  out.append(digits, end);
}

void appendRanges(std::string& out, char sign, const std::vector<int>& exchanges) {
  // Needs rising exchanges, as a run grows only while the next one is exactly one more. From 392,
  // 393, 394, 399 the first run stops at index 2 and gives +392-394; first then moves to 3 and 399
  // stands alone as +399.
  for (std::size_t first = 0; first < exchanges.size();) {
    std::size_t last = first;
    while (last + 1 < exchanges.size() && exchanges[last + 1] == exchanges[last] + 1)
      ++last;
    // Looks at the whole string rather than at this call's part, so the first lost range is also
    // parted from the gained ones before it.
    if (!out.empty())
      out.push_back(' ');
    out.push_back(sign);
    appendNumber(out, exchanges[first]);
    if (last > first) {
      out.push_back('-');
      appendNumber(out, exchanges[last]);
    }
    first = last + 1;
  }
}

std::string_view csvChange(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::kAdded:
      return "added";
    case ChangeKind::kRemoved:
      return "removed";
    case ChangeKind::kDialType:
      return "dial_type";
    case ChangeKind::kAreaCode:
      return "area_code";
    case ChangeKind::kExchanges:
      break;
  }
  return "exchanges";
}

std::string textLine(const NodeChange& change) {
  std::string line(nameOf(change));
  const std::string ranges = exchangeRanges(change.gained, change.lost);
  switch (change.kind) {
    case ChangeKind::kAdded:
    case ChangeKind::kRemoved:
      line += change.kind == ChangeKind::kAdded ? " added: area code " : " removed: area code ";
      line += std::to_string(change.areaCode) + ", dial type ";
      // The side not chosen was left at 0 by the comparison, so reading the wrong one would print
      // dial type 0.
      line += std::to_string(change.kind == ChangeKind::kAdded ? change.newValue : change.oldValue);
      line += ", " + (ranges.empty() ? std::string("no exchanges") : ranges);
      break;
    case ChangeKind::kDialType:
    case ChangeKind::kAreaCode:
      line += change.kind == ChangeKind::kDialType ? " dial type: " : " area code: ";
      line += std::to_string(change.oldValue) + " -> " + std::to_string(change.newValue);
      break;
    case ChangeKind::kExchanges:
      line += " " + std::to_string(change.areaCode) + ": " + ranges;
      break;
  }
  return line + "\n";
}

// Only a count of exactly 1 takes the singular; 0 reads "0 nodes added".
std::string plural(int count, std::string_view one, std::string_view many) {
  return std::to_string(count) + std::string(count == 1 ? one : many);
}

// Flags are needed because a number that a change does not use stands at 0 in NodeChange, which
// cannot be told from a real 0.
struct Columns {
  bool areaCode = false;
  bool oldValue = false;
  bool newValue = false;
};

Columns columnsOf(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::kAdded:
      return {true, false, true};
    case ChangeKind::kRemoved:
      return {true, true, false};
    case ChangeKind::kDialType:
    // The area code column stays empty for both: an area code change already has its two codes in
    // old and new, as in 303 and 720.
    case ChangeKind::kAreaCode:
      return {false, true, true};
    case ChangeKind::kExchanges:
      break;
  }
  return {true, false, false};
}

std::string numberOr(bool given, int value, std::string_view absent) {
  return given ? std::to_string(value) : std::string(absent);
}

std::string jsonArray(const std::vector<int>& exchanges) {
  std::string out = "[";
  for (std::size_t i = 0; i < exchanges.size(); ++i) {
    if (i > 0)
      out.push_back(',');
    appendNumber(out, exchanges[i]);
  }
  return out + "]";
}

}  // namespace

std::string exchangeRanges(const std::vector<int>& gained, const std::vector<int>& lost) {
  std::string out;
  appendRanges(out, '+', gained);
  appendRanges(out, '-', lost);
  return out;
}

std::string textOfDifference(const TableDifference& difference) {
  if (difference.same())
    return {};
  std::string out;
  for (const NodeChange& change : difference.changes)
    out += textLine(change);
  out += plural(difference.added, " node added, ", " nodes added, ");
  out += std::to_string(difference.removed) + " removed, ";
  out += std::to_string(difference.changed) + " changed: +";
  out += std::to_string(difference.gainedExchanges) + " exchanges, -";
  out += std::to_string(difference.lostExchanges) + "\n";
  return out;
}

std::string csvOfDifference(const TableDifference& difference) {
  if (difference.same())
    return {};
  std::string out(kCsvHeader);
  for (const NodeChange& change : difference.changes) {
    const Columns columns = columnsOf(change.kind);
    out += csvField(change.name);
    out += "," + std::string(csvChange(change.kind));
    out += "," + numberOr(columns.areaCode, change.areaCode, "");
    out += "," + numberOr(columns.oldValue, change.oldValue, "");
    out += "," + numberOr(columns.newValue, change.newValue, "");
    // Ranges hold only digits, signs and spaces, so unlike the name they need no CSV quoting.
    out += "," + exchangeRanges(change.gained, change.lost);
    out += kCsvRowEnd;
  }
  return out;
}

std::string jsonOfDifference(const TableDifference& difference) {
  std::string out;
  for (const NodeChange& change : difference.changes) {
    const Columns columns = columnsOf(change.kind);
    out += "{\"node\":" + jsonName(nameOf(change));
    out += ",\"change\":\"" + std::string(csvChange(change.kind)) + "\"";
    out += ",\"area_code\":" + numberOr(columns.areaCode, change.areaCode, "null");
    out += ",\"old\":" + numberOr(columns.oldValue, change.oldValue, "null");
    out += ",\"new\":" + numberOr(columns.newValue, change.newValue, "null");
    out += ",\"gained\":" + jsonArray(change.gained);
    out += ",\"lost\":" + jsonArray(change.lost) + "}\n";
  }
  return out;
}

}  // namespace zdx
