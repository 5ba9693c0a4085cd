/*
 * Builds the JSON text by appending, with jsonName quoting and escaping the two strings and the
 * numbers written as they are. jsonOfNodes sets the brackets, commas and line ends around what
 * jsonNode gives for each record.
 */
#include "zdxlist/json_writer.h"

#include <cstddef>
#include <string_view>

#include "coverage/json_name.h"
#include "coverage/node_exchanges.h"

namespace zdx {

std::string jsonNode(const NodeRecord& record, std::string_view remark) {
  std::string text = "{\"name\":";
  text += jsonName(std::string_view(record.nodeName.data(), record.nodeName.size()));
  text += ",\"dial_type\":" + std::to_string(record.dialType);
  text += ",\"area_code\":" + std::to_string(record.areaCode);
  text += ",\"exchanges\":[";
  // Empty before the first exchange and a comma after it, so no exchanges give [] and two give
  // [220,221].
  const char* separator = "";
  for (int exchange : exchangesOf(record.exchangeBits)) {
    text += separator + std::to_string(exchange);
    separator = ",";
  }
  text += "],\"remark\":" + jsonName(remark) + "}";
  return text;
}

std::string jsonOfNodes(const NodeTable& table, const NodeRemarks& remarks) {
  if (table.count <= 0)
    return "[]\n";
  std::string out = "[\n";
  for (int i = 0; i < table.count; ++i) {
    out.append(jsonNode(table.records[static_cast<std::size_t>(i)], remarkOf(remarks, i)));
    out.append(i + 1 < table.count ? ",\n" : "\n");
  }
  out.append("]\n");
  return out;
}

}  // namespace zdx
