/*
 * Finds the node set of every area code once, so a lookup only intersects two sets.
 */
#include "coverage/number_index.h"

namespace zdx {

NumberIndex::NumberIndex(const NodeTable& table) : exchanges_(table) {
  for (int areaCode = kFirstAreaCode; areaCode <= kLastAreaCode; ++areaCode)
    areas_[static_cast<std::size_t>(areaCode - kFirstAreaCode)] =
        exchanges_.nodesOf(static_cast<std::int16_t>(areaCode));
}

}  // namespace zdx
