/*
 * Turns a JSON text into a node table and names the line of whatever it refuses. The parsed tree
 * keeps no positions, so tableOfJson scans the same bytes again with elementStarts and pairs the
 * i-th offset with the i-th node. A NodeReader made for that line checks the node and fills one
 * record, and its fail() throws the Failure(kBadNumber). The scan counts brackets without matching
 * their kinds, so it relies on running after a parse that succeeded.
 */
#include "zdxlist/json_reader.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "coverage/json_name.h"
#include "system/failure.h"

namespace zdx {

namespace {

using Json = nlohmann::json;

std::int64_t lineAt(std::string_view bytes, std::size_t offset) {
  const std::string_view before = bytes.substr(0, std::min(offset, bytes.size()));
  return 1 + static_cast<std::int64_t>(std::count(before.begin(), before.end(), '\n'));
}

// The offsets where the elements of the outer array begin, found by passing
// over strings and counting brackets.
std::vector<std::size_t> elementStarts(std::string_view bytes) {
  std::vector<std::size_t> starts;
  int depth = 0;
  bool inString = false;
  bool expectElement = false;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const char c = bytes[at];
    if (inString) {
      // A backslash takes the next byte with it, so an escaped quote does not end the string.
      if (c == '\\')
        ++at;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
      continue;
    // Tested before the depth changes, while a node's own '{' is still met at depth 1. The test
    // for ']' keeps an empty array from giving a start.
    if (depth == 1 && expectElement && c != ']') {
      starts.push_back(at);
      expectElement = false;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth == 1)
        expectElement = true;
    } else if (c == ']' || c == '}') {
      --depth;
    } else if (c == ',' && depth == 1) {
      expectElement = true;
    }
  }
  return starts;
}

class NodeReader {
 public:
  NodeReader(std::string_view name, std::int64_t line) : name_(name), line_(line) {}

  // Being noreturn, it lets member() go on to use found without a branch for the missing key.
  [[noreturn]] void fail(const std::string& reason) const {
    throw Failure(FailureKind::kBadNumber,
                  std::string(name_) + ":" + std::to_string(line_) + ": " + reason);
  }

  const Json& member(const Json& node, const char* key) const {
    const auto found = node.find(key);
    if (found == node.end())
      fail(std::string("the node has no \"") + key + "\"");
    return *found;
  }

  std::int16_t number(const Json& node, const char* key) const {
    const Json& value = member(node, key);
    // The type is tested first because get() throws the library's own type_error on a string or an
    // object. A 7.0 is refused too, as the parser keeps it as a floating-point value.
    if (!value.is_number_integer() || value.get<std::int64_t>() < INT16_MIN ||
        value.get<std::int64_t>() > INT16_MAX)
      fail(std::string("\"") + key + "\" is no number from -32768 to 32767");
    return static_cast<std::int16_t>(value.get<std::int64_t>());
  }

  void read(const Json& node, NodeRecord& record, std::string& remark) const {
    if (!node.is_object())
      fail("a node is not an object");
    const Json& name = member(node, "name");
    if (!name.is_string())
      fail("\"name\" is not a string");
    const auto bytes = nameOfJson(name.get_ref<const std::string&>());
    if (!bytes)
      fail("the node name is not five bytes");
    record.nodeName = *bytes;
    record.dialType = number(node, "dial_type");
    record.areaCode = number(node, "area_code");
    const Json& exchanges = member(node, "exchanges");
    if (!exchanges.is_array())
      fail("\"exchanges\" is not an array");
    for (const Json& exchange : exchanges) {
      if (!exchange.is_number_integer() || exchange.get<std::int64_t>() < kFirstExchange ||
          exchange.get<std::int64_t>() > kLastExchange)
        fail("an exchange is no number from 200 to 999");
      setExchange(record.exchangeBits, static_cast<std::int16_t>(exchange.get<std::int64_t>()));
    }
    if (const auto found = node.find("remark"); found != node.end()) {
      if (!found->is_string())
        fail("\"remark\" is not a string");
      remark = found->get<std::string>();
      if (remark.find_first_of(std::string_view("\r\n\x1A", 3)) != std::string::npos)
        fail("the remark holds a CR, LF or Ctrl-Z that a list cannot carry");
    }
  }

 private:
  std::string_view name_;
  std::int64_t line_;
};

}  // namespace

RemarkedTable tableOfJson(std::string_view bytes, std::string_view name) {
  Json nodes;
  try {
    nodes = Json::parse(bytes);
  } catch (const Json::parse_error& error) {
    // The parser counts bytes from 1, so one is taken off to make an offset.
    NodeReader(name, lineAt(bytes, error.byte > 0 ? error.byte - 1 : 0)).fail("no JSON here");
  }
  if (!nodes.is_array())
    NodeReader(name, 1).fail("the nodes are not an array");
  const std::vector<std::size_t> starts = elementStarts(bytes);
  RemarkedTable read;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const NodeReader reader(name, lineAt(bytes, i < starts.size() ? starts[i] : 0));
    // Checked before records is indexed: i = 75 is the 76th node and passes, i = 76 fails. The
    // message spells the limit out, so it has to change along with kMaxNodes.
    if (i >= static_cast<std::size_t>(kMaxNodes))
      reader.fail("more than 76 nodes");
    std::string remark;
    reader.read(nodes[i], read.table.records[i], remark);
    read.remarks.push_back(std::move(remark));
    read.table.count = static_cast<std::int16_t>(i + 1);
  }
  return read;
}

}  // namespace zdx
