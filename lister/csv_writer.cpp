/*
 * Builds the whole CSV text in one string. For each record, csvOfNodes makes the quoted name and
 * the list of exchanges once, then hands both to appendRow for each row. Only the name goes
 * through the quoting check, as the other columns are plain integers or empty.
 */
#include "lister/csv_writer.h"

#include <cstddef>
#include <string_view>
#include <vector>

#include "lister/node_exchanges.h"

namespace zdx {

namespace {

constexpr std::string_view kHeaderRow = "node,dial_type,area_code,exchange";
constexpr std::string_view kRowEnd = "\r\n";
constexpr char kQuote = '"';

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// The empty test must come before front() and back(), which are undefined on an empty view.
bool needsQuotes(std::string_view text) {
  return text.find_first_of(",\"\r\n") != std::string_view::npos ||
         (!text.empty() && (isBlank(text.front()) || isBlank(text.back())));
}

// Appends name as it stands, so the caller must pass it through csvField first. An empty exchange
// leaves the row ending in its third comma.
void appendRow(std::string& out, const std::string& name, const NodeRecord& record,
               std::string_view exchange) {
  out.append(name);
  for (const std::string& number :
       {std::to_string(record.dialType), std::to_string(record.areaCode)}) {
    out.push_back(',');
    out.append(number);
  }
  out.push_back(',');
  out.append(exchange);
  out.append(kRowEnd);
}

}  // namespace

std::string csvField(const std::array<char, kNodeNameLength>& name) {
  // The length comes from the array, so a NUL byte is kept and no terminator is needed.
  const std::string_view text(name.data(), name.size());
  if (!needsQuotes(text))
    return std::string(text);
  std::string field(1, kQuote);
  for (char c : text) {
    if (c == kQuote)
      field.push_back(kQuote);
    field.push_back(c);
  }
  field.push_back(kQuote);
  return field;
}

std::string csvOfNodes(const NodeTable& table) {
  std::string out(kHeaderRow);
  out.append(kRowEnd);
  for (int i = 0; i < table.count; ++i) {
    const NodeRecord& record = table.records[static_cast<std::size_t>(i)];
    const std::string name = csvField(record.nodeName);
    const std::vector<int> exchanges = exchangesOf(record.exchangeBits);
    // Without a row the node, its dial type and its area code would be lost.
    if (exchanges.empty())
      appendRow(out, name, record, {});
    for (int exchange : exchanges)
      appendRow(out, name, record, std::to_string(exchange));
  }
  return out;
}

}  // namespace zdx
