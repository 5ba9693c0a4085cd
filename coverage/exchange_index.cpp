#include "coverage/exchange_index.h"

namespace zdx {

ExchangeIndex::ExchangeIndex(const NodeTable& table) : table_(table) {
  for (int node = 0; node < table.count; ++node) {
    const ExchangeBitmap& bitmap = table.records[static_cast<std::size_t>(node)].exchangeBits;
    for (std::size_t w = 0; w < bitmap.words.size(); ++w) {
      for (unsigned bits = bitmap.words[w]; bits != 0; bits &= bits - 1)
        reaching_[16 * w + static_cast<std::size_t>(std::countr_zero(bits))].add(node);
    }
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
