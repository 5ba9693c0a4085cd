#include "lister/json_writer.h"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

#include "lister/node_exchanges.h"

namespace zdx {

namespace {

using Json = nlohmann::ordered_json;  // the keys in the order written

constexpr int kNoIndent = -1;

std::string latin1AsUtf8(std::string_view bytes) {
  std::string text;
  for (char c : bytes) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x80) {
      text.push_back(c);
    } else {
      text.push_back(static_cast<char>(0xC0 | (code >> 6)));
      text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return text;
}

// The name as a JSON string. A string alone: destroying a JSON array or
// object allocates, and out of memory that would end the program.
std::string jsonName(std::string_view name) {
  try {
    // The library decides what is UTF-8 (overlong forms and surrogates are not).
    return Json(std::string(name)).dump(kNoIndent, ' ', false, Json::error_handler_t::strict);
  } catch (const Json::type_error&) {
    return Json(latin1AsUtf8(name)).dump(kNoIndent, ' ', true);
  }
}

}  // namespace

std::string jsonNode(const NodeRecord& record) {
  std::string text = "{\"name\":";
  text += jsonName(std::string_view(record.nodeName.data(), record.nodeName.size()));
  text += ",\"dial_type\":" + std::to_string(record.dialType);
  text += ",\"area_code\":" + std::to_string(record.areaCode);
  text += ",\"exchanges\":[";
  const char* separator = "";
  for (int exchange : exchangesOf(record.exchangeBits)) {
    text += separator + std::to_string(exchange);
    separator = ",";
  }
  text += "]}";
  return text;
}

std::string jsonOfNodes(const NodeTable& table) {
  // Takes in negative counts too.
  if (table.count <= 0)
    return "[]\n";
  std::string out = "[\n";
  for (int i = 0; i < table.count; ++i) {
    out.append(jsonNode(table.records[static_cast<std::size_t>(i)]));
    // JSON allows no comma after the last element.
    out.append(i + 1 < table.count ? ",\n" : "\n");
  }
  out.append("]\n");
  return out;
}

}  // namespace zdx
