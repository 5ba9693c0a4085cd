// The answer to one exchange: the nodes of the area code in force that reach
// it, from the index of a full table, as the checker's dialogue finds them.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "coverage/node_table.h"
#include "coverage/reaching_nodes.h"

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
  const ReachingNodes reaching(table);
  const std::int16_t areaCode = table.records[0].areaCode;
  std::int16_t exchange = kFirstExchange;
  for (auto _ : state) {
    int found = 0;
    reaching.of(areaCode, exchange).forEach([&](int node) { found += node; });
    benchmark::DoNotOptimize(found);
    exchange = exchange == kLastExchange ? kFirstExchange : static_cast<std::int16_t>(exchange + 1);
  }
}
BENCHMARK(answerOneExchange);

}  // namespace
}  // namespace zdx
