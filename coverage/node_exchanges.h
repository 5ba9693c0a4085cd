// The exchanges a record's bitmap holds, as numbers, for the writers of
// zdxlist: each of them lists them in rising order.
#pragma once

#include <vector>

#include "coverage/node_table.h"

namespace zdx {

// Every exchange from kFirstExchange to kLastExchange whose bit is set, in
// rising order.
std::vector<int> exchangesOf(const ExchangeBitmap& bitmap);

}  // namespace zdx
