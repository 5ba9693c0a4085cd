// A node made from 9 bytes of a fuzz input: its area code and dial type
// chosen by the first two from the target's own lists, the next five its
// name, then the share of the exchanges it reaches and a seed for which.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "coverage/node_table.h"

namespace zdx {

inline constexpr std::size_t kFuzzNodeBytes = 9;

inline NodeRecord fuzzNode(std::string_view bytes, const std::array<std::int16_t, 8>& areaCodes) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  constexpr DialType kDialTypes[] = {kDialNumber, kDialAreaCodeAndNumber, kDialOneAreaCodeAndNumber,
                                     0, -10};
  NodeRecord record;
  record.areaCode = areaCodes[byte(0) % 8];
  record.dialType = kDialTypes[byte(1) % 5];
  for (std::size_t i = 0; i < kNodeNameLength; ++i)
    record.nodeName[i] = bytes[2 + i];
  const unsigned share = byte(7);
  std::uint32_t state = byte(8) * 2654435761u + 1;
  for (int e = kFirstExchange; e <= kLastExchange; ++e) {
    state = state * 1103515245u + 12345u;
    if (((state >> 16) & 0xFF) < share)
      setExchange(record.exchangeBits, static_cast<std::int16_t>(e));
  }
  return record;
}

}  // namespace zdx
