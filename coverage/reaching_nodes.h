// Which nodes reach a telephone number, the rule that the dialogue and the
// answers share: its area code is one the dialogue asks for (kFirstAreaCode
// to kLastAreaCode), its exchange one the dialogue answers (kFirstExchange to
// kLastExchange), and the nodes are those of that area code whose bitmap has
// the exchange, in table order. No node reaches any other number.
#pragma once

#include <array>
#include <cstdint>

#include "coverage/exchange_index.h"
#include "coverage/node_table.h"

namespace zdx {

constexpr bool isAnsweredAreaCode(std::int16_t areaCode) {
  return areaCode >= kFirstAreaCode && areaCode <= kLastAreaCode;
}

constexpr bool isAnsweredExchange(std::int16_t exchange) {
  return exchange >= kFirstExchange && exchange <= kLastExchange;
}

// The rule for one record, tested alone. ReachingNodes gives the same nodes
// for a whole table without visiting them.
bool reaches(const NodeRecord& record, std::int16_t areaCode, std::int16_t exchange);

// The nodes of a table that reach each number, found once: the nodes of each
// answered area code and those of each exchange.
class ReachingNodes {
 public:
  explicit ReachingNodes(const NodeTable& table);

  // The nodes of the area code; none for an area code not answered.
  NodeSet ofAreaCode(std::int16_t areaCode) const {
    if (!isAnsweredAreaCode(areaCode))
      return {};
    return areas_[static_cast<std::size_t>(areaCode - kFirstAreaCode)];
  }

  // The nodes that reach the number.
  NodeSet of(std::int16_t areaCode, std::int16_t exchange) const {
    if (!isAnsweredAreaCode(areaCode) || !isAnsweredExchange(exchange))
      return {};
    return exchanges_.reaching(exchange) &
           areas_[static_cast<std::size_t>(areaCode - kFirstAreaCode)];
  }

 private:
  ExchangeIndex exchanges_;
  std::array<NodeSet, kLastAreaCode - kFirstAreaCode + 1> areas_;
};

}  // namespace zdx
