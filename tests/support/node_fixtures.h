// Small node tables written out in tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "coverage/node_table.h"

namespace zdx::testing {

// name gives the five bytes of the node name (a shorter one is padded with zero bytes).
inline NodeRecord makeNode(std::int16_t areaCode, DialType dialType, std::string_view name,
                           std::initializer_list<std::int16_t> exchanges = {}) {
  NodeRecord r;
  r.areaCode = areaCode;
  r.dialType = dialType;
  std::copy_n(name.begin(), std::min<std::size_t>(name.size(), kNodeNameLength),
              r.nodeName.begin());
  for (std::int16_t e : exchanges)
    setExchange(r.exchangeBits, e);
  return r;
}

inline NodeTable tableOf(std::initializer_list<NodeRecord> records) {
  NodeTable table;
  for (const NodeRecord& r : records)
    table.records[static_cast<std::size_t>(table.count++)] = r;
  return table;
}

}  // namespace zdx::testing
