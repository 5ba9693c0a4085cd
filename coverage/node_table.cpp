#include "coverage/node_table.h"

#include <cassert>

namespace zdx {

ExchangeBit exchangeBit(std::int16_t exchange) {
  assert(exchange >= kFirstExchange && exchange <= kLastExchange);
  const int offset = exchange - kFirstExchange;
  return {offset / 16, static_cast<std::uint16_t>(1u << (offset % 16))};
}

void setExchange(ExchangeBitmap& bitmap, std::int16_t exchange) {
  const ExchangeBit bit = exchangeBit(exchange);
  bitmap.words[static_cast<std::size_t>(bit.word)] |= bit.mask;
}

bool hasExchange(const ExchangeBitmap& bitmap, std::int16_t exchange) {
  const ExchangeBit bit = exchangeBit(exchange);
  return (bitmap.words[static_cast<std::size_t>(bit.word)] & bit.mask) != 0;
}

}  // namespace zdx
