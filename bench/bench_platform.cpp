/*
 * Times two GBK text conversions on short fixed strings holding Chinese and ASCII; DoNotOptimize
 * stops the compiler from dropping the otherwise unused results.
 */
#include <benchmark/benchmark.h>

#include "platform/Text.h"

static void GbkToUtf8Conversion(benchmark::State& state) {
    const std::string text = "黄金期货 AU2612 主力合约";
    for (auto _ : state) benchmark::DoNotOptimize(platform::GbkToUtf8(text));
}
BENCHMARK(GbkToUtf8Conversion);

static void GbkUpperCase(benchmark::State& state) {
    std::string text = "au2612黄金abc";
    for (auto _ : state) benchmark::DoNotOptimize(platform::GbkToUpper(text));
}
BENCHMARK(GbkUpperCase);

BENCHMARK_MAIN();
