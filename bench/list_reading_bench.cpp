// The list reader over lists held in memory: one field at a time, the header
// search's fast paths, and the whole reading loop on a dense node, written
// with commas and as zdxlist writes it, and on remark lines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "list/exchange_list.h"
#include "list/list_fast_paths.h"
#include "list/list_scanner.h"
#include "system/memory_source.h"

namespace zdx {
namespace {

// Exchange fields, 15 to a line, as a dense list holds them.
std::string exchangeLines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += std::to_string(200 + i % 800);
    text += (i % 15 == 14) ? "\r\n" : ",";
  }
  return text;
}

void readFields(benchmark::State& state) {
  const std::string text = exchangeLines(15 * 1000);
  for (auto _ : state) {
    MemorySource source(text);
    ListScanner list(source);
    int sum = 0;
    while (!list.atListEnd())
      sum += readListField(list);
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(readFields);

void readList(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    MemorySource source(text);
    NodeTable table;
    readExchangeList(source, table);
    benchmark::DoNotOptimize(table.count);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

const std::string kDenseNode = "*DENSE\r\n7,32767\r\n" + [] {
  std::string groups;
  const std::string line = exchangeLines(15);
  for (int group = 0; group * 15 < 32767; ++group)
    groups += "303\r\n" + line;
  return groups;
}();

// The same node as zdxlist writes it: blanks between the fields, each area
// code on its group's line.
const std::string kListedNode = "*DENSE\r\n7 32767\r\n" + [] {
  std::string line = exchangeLines(15);
  std::replace(line.begin(), line.end(), ',', ' ');
  std::string groups;
  for (int group = 0; group * 15 < 32767; ++group)
    groups += "303 " + line;
  return groups;
}();

const std::string kRemarks = "*NODEA\r\n7 1 303 220\r\n" + [] {
  std::string lines;
  for (int i = 0; i < 20000; ++i)
    lines += "Remarks between the nodes: opening hours, history and the like.\r\n";
  return lines;
}() + "*NODEB\r\n7 1 303 221\r\n";

// The header search over remark lines alone: all but the last few bytes are
// passed.
void passLinesWithout(benchmark::State& state, bool wide) {
  using list_fast_paths::LaneWidth;
  if (wide && list_fast_paths::widestLanes() != LaneWidth::k32) {
    state.SkipWithError("the processor has no AVX2");
    return;
  }
  const LaneWidth width = wide ? LaneWidth::k32 : LaneWidth::k16;
  std::string lines;
  while (lines.size() < (1u << 20))
    lines += "Remarks between the nodes: opening hours, history and the like.\r\n";
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        list_fast_paths::passLinesWithout(width, lines.data(), lines.data() + lines.size(), '*'));
    benchmark::DoNotOptimize(
        list_fast_paths::countLineEnds(width, lines.data(), lines.data() + lines.size(), false));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK_CAPTURE(passLinesWithout, lanes16, false);
BENCHMARK_CAPTURE(passLinesWithout, lanes32, true);

BENCHMARK_CAPTURE(readList, denseNode, kDenseNode);
BENCHMARK_CAPTURE(readList, listedNode, kListedNode);
BENCHMARK_CAPTURE(readList, remarkLines, kRemarks);

}  // namespace
}  // namespace zdx
