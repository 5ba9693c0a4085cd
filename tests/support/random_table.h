// Random node tables for round-trip tests: every shape a data file can hold,
// with names that a list can carry.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "coverage/node_table.h"
#include "list/list_writer.h"

namespace zdx::testing {

inline NodeRecord randomRecord(std::mt19937& rng) {
  auto uniform = [&rng](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
  };
  auto anyInt16 = [&] { return static_cast<std::int16_t>(uniform(-32768, 32767)); };
  NodeRecord r;
  // Half the area codes are answered; the rest lie near the range on both
  // sides, below zero, or anywhere, and no node of them answers a number.
  switch (uniform(0, 7)) {
    case 0:
      r.areaCode = static_cast<std::int16_t>(uniform(0, kFirstAreaCode - 1));
      break;
    case 1:
      r.areaCode = static_cast<std::int16_t>(uniform(kLastAreaCode + 1, 999));
      break;
    case 2:
      r.areaCode = static_cast<std::int16_t>(uniform(-999, -1));
      break;
    case 3:
      r.areaCode = anyInt16();
      break;
    default:
      r.areaCode = static_cast<std::int16_t>(uniform(kFirstAreaCode, kLastAreaCode));
  }
  const DialType usual[] = {kDialNumber, kDialAreaCodeAndNumber, kDialOneAreaCodeAndNumber};
  r.dialType = uniform(0, 2) ? usual[uniform(0, 2)] : anyInt16();
  do {
    for (char& c : r.nodeName)
      c = static_cast<char>(uniform(0, 3) ? uniform(' ', '~') : uniform(0, 255));
  } while (!nameFitsHeaderLine(r.nodeName));
  const int shape = uniform(0, 19);
  if (shape < 2) {
    // no exchange
  } else if (shape < 3) {
    r.exchangeBits.words.fill(0xFFFF);
  } else if (shape < 5) {
    for (std::uint16_t& word : r.exchangeBits.words)
      word = static_cast<std::uint16_t>(uniform(0, 0xFFFF));
  } else if (shape < 7) {
    const int percent = uniform(1, 99);
    for (int e = kFirstExchange; e <= kLastExchange; ++e) {
      if (uniform(0, 99) < percent)
        setExchange(r.exchangeBits, static_cast<std::int16_t>(e));
    }
  } else {
    // A few, up to four groups of them, often at the ends of the range.
    for (int k = uniform(1, 46); k > 0; --k) {
      const int e = uniform(0, 1) ? uniform(kFirstExchange, kLastExchange)
                                  : (uniform(0, 1) ? uniform(kFirstExchange, kFirstExchange + 15)
                                                   : uniform(kLastExchange - 15, kLastExchange));
      setExchange(r.exchangeBits, static_cast<std::int16_t>(e));
    }
  }
  return r;
}

// 1 to kMaxNodes records, most tables small to keep the tests quick.
inline NodeTable randomTable(std::mt19937& rng) {
  auto uniform = [&rng](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
  };
  const int size = uniform(0, 19);
  const int count =
      size < 14 ? uniform(1, 4) : (size < 19 ? uniform(5, 20) : uniform(21, kMaxNodes));
  NodeTable table;
  for (int i = 0; i < count; ++i)
    table.records[static_cast<std::size_t>(i)] = randomRecord(rng);
  table.count = static_cast<std::int16_t>(count);
  return table;
}

// A table as real lists are: nodes spread over a few area codes, each with
// plain names ("N" and four digits) and usual dial types, reaching runs of
// exchanges, so that nodes of one area code overlap and leave gaps.
inline NodeTable coverageLikeTable(std::mt19937& rng, int nodes, int areaCodes) {
  auto uniform = [&rng](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
  };
  // One in four outside 201 to 919, where a table may have nodes but no number
  // is answered; 0 to 200 and 920 to 999 are still three digits to type.
  auto areaCode = [&] {
    return uniform(0, 3)   ? uniform(kFirstAreaCode, kLastAreaCode)
           : uniform(0, 1) ? uniform(0, kFirstAreaCode - 1)
                           : uniform(kLastAreaCode + 1, 999);
  };
  std::vector<std::int16_t> codes;
  while (static_cast<int>(codes.size()) < areaCodes) {
    const auto code = static_cast<std::int16_t>(areaCode());
    if (std::find(codes.begin(), codes.end(), code) == codes.end())
      codes.push_back(code);
  }
  const DialType usual[] = {kDialNumber, kDialAreaCodeAndNumber, kDialOneAreaCodeAndNumber};
  NodeTable table;
  for (int i = 0; i < nodes; ++i) {
    NodeRecord& r = table.records[static_cast<std::size_t>(i)];
    // Every area code has a node; the rest fall on them at random.
    r.areaCode = codes[static_cast<std::size_t>(i < areaCodes ? i : uniform(0, areaCodes - 1))];
    r.dialType = usual[uniform(0, 2)];
    const std::string name = "N" + std::to_string(1000 + i);
    std::copy_n(name.begin(), kNodeNameLength, r.nodeName.begin());
    for (int run = uniform(1, 6); run > 0; --run) {
      const int first = uniform(kFirstExchange, kLastExchange);
      const int last = std::min<int>(kLastExchange, first + uniform(0, 60));
      for (int e = first; e <= last; ++e)
        setExchange(r.exchangeBits, static_cast<std::int16_t>(e));
    }
  }
  table.count = static_cast<std::int16_t>(nodes);
  return table;
}

}  // namespace zdx::testing
