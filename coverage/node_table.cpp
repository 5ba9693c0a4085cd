/*
 * Tests an exchange's bit at the place exchangeBit gives, as setExchange does.
 */
#include "coverage/node_table.h"

namespace zdx {

bool hasExchange(const ExchangeBitmap& bitmap, std::int16_t exchange) {
  const ExchangeBit bit = exchangeBit(exchange);
  return (bitmap.words[static_cast<std::size_t>(bit.word)] & bit.mask) != 0;
}

}  // namespace zdx
