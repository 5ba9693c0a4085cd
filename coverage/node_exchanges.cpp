/*
 * Appends each exchange that forEachExchange visits to a vector, so its rising order carries over.
 */
#include "coverage/node_exchanges.h"

#include <cstdint>

namespace zdx {

std::vector<int> exchangesOf(const ExchangeBitmap& bitmap) {
  std::vector<int> exchanges;
  forEachExchange(bitmap, [&exchanges](std::int16_t exchange) { exchanges.push_back(exchange); });
  return exchanges;
}

}  // namespace zdx
