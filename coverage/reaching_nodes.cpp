/*
 * Sorts a table's nodes into one set per answered area code, which a lookup intersects with the
 * exchange's set.
 */
#include "coverage/reaching_nodes.h"

namespace zdx {

bool reaches(const NodeRecord& record, std::int16_t areaCode, std::int16_t exchange) {
  return isAnsweredAreaCode(areaCode) && isAnsweredExchange(exchange) &&
         record.areaCode == areaCode && hasExchange(record.exchangeBits, exchange);
}

ReachingNodes::ReachingNodes(const NodeTable& table) : exchanges_(table) {
  for (int node = 0; node < table.count; ++node) {
    const std::int16_t areaCode = table.records[static_cast<std::size_t>(node)].areaCode;
    // Without this check area code 200 would give index -1, outside the array.
    if (isAnsweredAreaCode(areaCode))
      areas_[static_cast<std::size_t>(areaCode - kFirstAreaCode)].add(node);
  }
}

}  // namespace zdx
