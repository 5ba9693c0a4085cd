/*
 * Turns node records into list text by appending to one string, entry after entry. A first pass
 * over the table gathers the records whose names would break a header line, and text is built only
 * when it finds none, so a caller gets either a whole list or the indexes. Each entry takes its
 * count and its groups from the same exchange vector, which keeps the two in step.
 */
#include "list/list_writer.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "coverage/node_exchanges.h"
#include "list/list_format.h"

namespace zdx {

namespace {

void appendNumber(std::string& out, int value) {
  // The longest 32-bit value, -2147483648, takes 11 characters, so the conversion fits and its
  // error can be dropped.
  char digits[12];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  (void)error;
  out.append(digits, end);
}

void appendHeaderLine(std::string& out, const std::array<char, kNodeNameLength>& name,
                      std::string_view remark) {
  out.push_back(kHeaderMark);
  out.append(name.data(), name.size());
  out.append(remark);
  out.append(kWrittenLineEnd);
}

void appendGroup(std::string& out, std::int16_t areaCode, const std::vector<int>& exchanges) {
  appendNumber(out, areaCode);
  for (int exchange : exchanges) {
    out.push_back(kFieldBlank);
    appendNumber(out, exchange);
  }
  out.append(kWrittenLineEnd);
}

void appendNode(std::string& out, const NodeRecord& record, std::string_view remark) {
  appendHeaderLine(out, record.nodeName, remark);
  const std::vector<int> exchanges = exchangesOf(record.exchangeBits);
  appendNumber(out, record.dialType);
  out.push_back(kFieldBlank);
  appendNumber(out, static_cast<int>(exchanges.size()));
  out.append(kWrittenLineEnd);
  if (exchanges.empty()) {
    // A count of 0 still reads one area code and a full group of exchanges.
    appendGroup(out, record.areaCode, std::vector<int>(kExchangesPerGroup, 0));
    return;
  }
  // Seventeen exchanges give the ranges 0 to 15 and 15 to 17, the end not included; min keeps the
  // last range inside the vector.
  for (std::size_t first = 0; first < exchanges.size(); first += kExchangesPerGroup) {
    const std::size_t last = std::min(exchanges.size(), first + kExchangesPerGroup);
    appendGroup(out, record.areaCode,
                std::vector<int>(exchanges.begin() + static_cast<std::ptrdiff_t>(first),
                                 exchanges.begin() + static_cast<std::ptrdiff_t>(last)));
  }
}

}  // namespace

bool nameFitsHeaderLine(const std::array<char, kNodeNameLength>& name) {
  return std::none_of(name.begin(), name.end(),
                      [](char c) { return c == kListEndMark || isLineEnd(c); });
}

ExchangeList listExchanges(const NodeTable& table, const NodeRemarks& remarks) {
  ExchangeList list;
  for (int i = 0; i < table.count; ++i) {
    if (!nameFitsHeaderLine(table.records[static_cast<std::size_t>(i)].nodeName))
      list.unlistable.push_back(i);
  }
  // An empty table gets past this check and also gives empty text, so a caller tells a refused
  // table by unlistable, not by text.
  if (!list.unlistable.empty())
    return list;
  for (int i = 0; i < table.count; ++i)
    appendNode(list.text, table.records[static_cast<std::size_t>(i)], remarkOf(remarks, i));
  return list;
}

}  // namespace zdx
