// The number reading, as every list field and typed line goes through it.
#include <benchmark/benchmark.h>

#include <string_view>

#include "coverage/number_reading.h"

namespace zdx {
namespace {

void readNumber(benchmark::State& state, std::string_view text) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(roundToInt16(parseNumber(text)));
  }
}

BENCHMARK_CAPTURE(readNumber, exchange, std::string_view("220"));
BENCHMARK_CAPTURE(readNumber, largest, std::string_view("32767"));
BENCHMARK_CAPTURE(readNumber, blanksBetween, std::string_view(" 3 0 3"));
BENCHMARK_CAPTURE(readNumber, halfway, std::string_view("199.5"));
BENCHMARK_CAPTURE(readNumber, exponent, std::string_view("3.03E2"));
BENCHMARK_CAPTURE(readNumber, hexadecimal, std::string_view("&H12F"));
BENCHMARK_CAPTURE(readNumber, word, std::string_view("remark"));

}  // namespace
}  // namespace zdx
