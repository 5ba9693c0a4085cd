// Which nodes reach a telephone number, by the dialogue's own rule: an area
// code the dialogue asks for (kFirstAreaCode to kLastAreaCode) and an
// exchange it answers (kFirstExchange to kLastExchange), then the nodes of
// the area code whose bitmap has the exchange, in table order. Outside those
// ranges the dialogue names no node, and neither does the index.
#pragma once

#include <array>
#include <cstdint>

#include "coverage/exchange_index.h"
#include "coverage/node_table.h"

namespace zdx {

class NumberIndex {
 public:
  // table must outlive the index.
  explicit NumberIndex(const NodeTable& table);

  NodeSet reaching(std::int16_t areaCode, std::int16_t exchange) const {
    if (areaCode < kFirstAreaCode || areaCode > kLastAreaCode || exchange < kFirstExchange ||
        exchange > kLastExchange)
      return {};
    return exchanges_.reaching(exchange) &
           areas_[static_cast<std::size_t>(areaCode - kFirstAreaCode)];
  }

 private:
  ExchangeIndex exchanges_;
  // ExchangeIndex::nodesOf for every area code, found once.
  std::array<NodeSet, kLastAreaCode - kFirstAreaCode + 1> areas_;
};

}  // namespace zdx
