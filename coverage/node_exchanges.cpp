#include "coverage/node_exchanges.h"

#include <cstdint>

namespace zdx {

std::vector<int> exchangesOf(const ExchangeBitmap& bitmap) {
  std::vector<int> exchanges;
  for (int e = kFirstExchange; e <= kLastExchange; ++e) {
    if (hasExchange(bitmap, static_cast<std::int16_t>(e)))
      exchanges.push_back(e);
  }
  return exchanges;
}

}  // namespace zdx
