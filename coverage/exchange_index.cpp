/*
 * Turns the table's bitmaps round, from exchanges per node to nodes per exchange.
 */
#include "coverage/exchange_index.h"

namespace zdx {

ExchangeIndex::ExchangeIndex(const NodeTable& table) {
  for (int node = 0; node < table.count; ++node) {
    forEachExchange(table.records[static_cast<std::size_t>(node)].exchangeBits,
                    [&](std::int16_t exchange) {
                      // The same offset as in reaching(): kFirstExchange has slot 0.
                      reaching_[static_cast<std::size_t>(exchange - kFirstExchange)].add(node);
                    });
  }
}

}  // namespace zdx
