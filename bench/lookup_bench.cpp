// The answer to one exchange: every record of a full table scanned for the
// area code in force and the exchange's bit, as the checker's dialogue does.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "coverage/node_table.h"

namespace zdx {
namespace {

// 76 nodes over 19 area codes, four to each, every node reaching a quarter of
// the exchanges.
NodeTable fullTable() {
  NodeTable table;
  table.count = kMaxNodes;
  for (int i = 0; i < kMaxNodes; ++i) {
    NodeRecord& record = table.records[static_cast<std::size_t>(i)];
    record.areaCode = static_cast<std::int16_t>(201 + 37 * (i % 19));
    record.dialType = 10;
    for (int e = kFirstExchange + i % 4; e <= kLastExchange; e += 4)
      setExchange(record.exchangeBits, static_cast<std::int16_t>(e));
  }
  return table;
}

void answerOneExchange(benchmark::State& state) {
  const NodeTable table = fullTable();
  const std::int16_t areaCode = table.records[0].areaCode;
  std::int16_t exchange = kFirstExchange;
  for (auto _ : state) {
    int found = 0;
    for (int i = 0; i < table.count; ++i) {
      const NodeRecord& record = table.records[static_cast<std::size_t>(i)];
      if (record.areaCode == areaCode && hasExchange(record.exchangeBits, exchange))
        ++found;
    }
    benchmark::DoNotOptimize(found);
    exchange = exchange == kLastExchange ? kFirstExchange : static_cast<std::int16_t>(exchange + 1);
  }
}
BENCHMARK(answerOneExchange);

}  // namespace
}  // namespace zdx
