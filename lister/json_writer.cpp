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

}  // namespace

std::string jsonNode(const NodeRecord& record) {
  const std::string_view name(record.nodeName.data(), record.nodeName.size());
  Json node = {{"name", std::string(name)},
               {"dial_type", record.dialType},
               {"area_code", record.areaCode},
               {"exchanges", exchangesOf(record.exchangeBits)}};
  try {
    // The library decides what is UTF-8 (overlong forms and surrogates are not).
    return node.dump(kNoIndent, ' ', false, Json::error_handler_t::strict);
  } catch (const Json::type_error&) {
    // Everything but the name is ASCII, so ensure_ascii escapes the name alone.
    node["name"] = latin1AsUtf8(name);
    return node.dump(kNoIndent, ' ', true);
  }
}

std::string jsonOfNodes(const NodeTable& table) {
  if (table.count <= 0)
    return "[]\n";
  std::string out = "[\n";
  for (int i = 0; i < table.count; ++i) {
    out.append(jsonNode(table.records[static_cast<std::size_t>(i)]));
    out.append(i + 1 < table.count ? ",\n" : "\n");
  }
  out.append("]\n");
  return out;
}

}  // namespace zdx
