/*
 * Builds the whole CSV text in one string: the header row, then the rows of each record in turn,
 * joined by appendRow. Name and remark go through csvField once per node, before its rows are
 * made, and are reused on each of them.
 */
#include "zdxlist/csv_writer.h"

#include <cstddef>
#include <string_view>
#include <vector>

#include "coverage/csv_field.h"
#include "coverage/node_exchanges.h"

namespace zdx {

namespace {

constexpr std::string_view kHeaderRow = "node,dial_type,area_code,exchange,remark";
constexpr std::string_view kRowEnd = "\r\n";

// Nothing is quoted here, so name and remark must already be CSV fields. An empty exchange keeps
// both its commas: "EMPTY,10,415,,".
void appendRow(std::string& out, const std::string& name, const NodeRecord& record,
               std::string_view exchange, const std::string& remark) {
  out.append(name);
  for (const std::string& number :
       {std::to_string(record.dialType), std::to_string(record.areaCode)}) {
    out.push_back(',');
    out.append(number);
  }
  out.push_back(',');
  out.append(exchange);
  out.push_back(',');
  out.append(remark);
  out.append(kRowEnd);
}

}  // namespace

std::string csvOfNodes(const NodeTable& table, const NodeRemarks& remarks) {
  std::string out(kHeaderRow);
  out.append(kRowEnd);
  // A negative count, like 0, leaves the header row alone.
  for (int i = 0; i < table.count; ++i) {
    const NodeRecord& record = table.records[static_cast<std::size_t>(i)];
    const std::string name = csvField(record.nodeName);
    const std::string remark = csvField(remarkOf(remarks, i));
    const std::vector<int> exchanges = exchangesOf(record.exchangeBits);
    // Without a row the node, its dial type and its area code would be lost.
    if (exchanges.empty())
      appendRow(out, name, record, {}, remark);
    for (int exchange : exchanges)
      appendRow(out, name, record, std::to_string(exchange), remark);
  }
  return out;
}

}  // namespace zdx
