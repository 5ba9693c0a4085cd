// Random node tables for round-trip tests: every shape a data file can hold,
// with names that a list can carry.
#pragma once

#include <cstdint>
#include <random>

#include "coverage/node_table.h"
#include "lister/list_writer.h"

namespace zdx::testing {

inline NodeRecord randomRecord(std::mt19937& rng) {
  auto uniform = [&rng](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
  };
  auto anyInt16 = [&] { return static_cast<std::int16_t>(uniform(-32768, 32767)); };
  NodeRecord r;
  r.areaCode = uniform(0, 1) ? static_cast<std::int16_t>(uniform(201, 919)) : anyInt16();
  const DialType usual[] = {kDialNumber, kDialAreaCodeAndNumber, kDialOneAreaCodeAndNumber};
  r.dialType = uniform(0, 2) ? usual[uniform(0, 2)] : anyInt16();
  do {
    for (char& c : r.nodeName)
      c = static_cast<char>(uniform(0, 3) ? uniform(' ', '~') : uniform(0, 255));
  } while (!nameFitsHeaderLine(r.nodeName));
  switch (uniform(0, 4)) {
    case 0:  // no exchange
      break;
    case 1:
      r.exchangeBits.words.fill(0xFFFF);
      break;
    case 2:  // a few, often near the ends and the group boundaries
      for (int k = uniform(1, 31); k > 0; --k)
        setExchange(r.exchangeBits,
                    static_cast<std::int16_t>(
                        uniform(0, 1) ? uniform(200, 999)
                                      : (uniform(0, 1) ? uniform(200, 215) : uniform(984, 999))));
      break;
    case 3:
      for (std::uint16_t& word : r.exchangeBits.words)
        word = static_cast<std::uint16_t>(uniform(0, 0xFFFF));
      break;
    default: {  // a random density
      const int percent = uniform(1, 99);
      for (int e = kFirstExchange; e <= kLastExchange; ++e) {
        if (uniform(0, 99) < percent)
          setExchange(r.exchangeBits, static_cast<std::int16_t>(e));
      }
    }
  }
  return r;
}

// 1 to kMaxNodes records; small tables as often as large ones.
inline NodeTable randomTable(std::mt19937& rng) {
  NodeTable table;
  const int count = std::uniform_int_distribution<int>(0, 1)(rng)
                        ? std::uniform_int_distribution<int>(1, 5)(rng)
                        : std::uniform_int_distribution<int>(1, kMaxNodes)(rng);
  for (int i = 0; i < count; ++i)
    table.records[static_cast<std::size_t>(i)] = randomRecord(rng);
  table.count = static_cast<std::int16_t>(count);
  return table;
}

}  // namespace zdx::testing
