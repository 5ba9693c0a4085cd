#include "coverage/exchange_index.h"

namespace zdx {

ExchangeIndex::ExchangeIndex(const NodeTable& table) : table_(table) {
  for (int node = 0; node < table.count; ++node) {
    forEachExchange(table.records[static_cast<std::size_t>(node)].exchangeBits,
                    [&](std::int16_t exchange) {
                      reaching_[static_cast<std::size_t>(exchange - kFirstExchange)].add(node);
                    });
  }
}

NodeSet ExchangeIndex::nodesOf(std::int16_t areaCode) const {
  NodeSet nodes;
  for (int node = 0; node < table_.count; ++node) {
    if (table_.records[static_cast<std::size_t>(node)].areaCode == areaCode)
      nodes.add(node);
  }
  return nodes;
}

}  // namespace zdx
