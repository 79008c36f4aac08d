// The indicator formulas over 10,000 and 1,000,000 bars, each beside the
// fastest plain loop of the same work over the same records (running sums,
// outputs written in place), and the whole catalogue as a chart recomputes it
// when its data changes. Where a plain loop's definition is the project's,
// its values are checked against the project's before it is timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/BenchGoals.h"
#include "indicators/AverageFormulas.h"
#include "indicators/IndicatorCatalogue.h"
#include "indicators/IndicatorParameterRows.h"
#include "indicators/MovingAverage.h"
#include "indicators/Oscillators.h"
#include "indicators/TargetData.h"
#include "market/DrawViewInfo.h"
#include "platform/TestSupport.h"

namespace {

// The chart records read their parameter files as in the program.
const bool kParameterFiles = (RegisterIndicatorParameterFiles(), true);

constexpr int kBars = 10000;
constexpr int kManyBars = 1000000;
// NOTE: a pass over the 1,000,000 bars streams their 46 MB from memory, so
// their goals' benchmarks call the project and the reference alternately
// (benchgoals::Alternately), for a second a run.
constexpr double kManyBarsSeconds = 1.0;

// A random walk around 3045.00 in raw units, as a gold contract quotes.
BarSeries MakeBars(int count, int32_t level = 304500) {
    BarSeries bars(static_cast<size_t>(count));
    uint32_t state = 2026;
    int32_t price = level;
    for (stock& bar : bars) {
        state = state * 1664525u + 1013904223u;
        price += static_cast<int32_t>(state >> 24) % 41 - 20;
        bar = stock{};
        bar.open = price;
        bar.close = price + static_cast<int32_t>(state >> 8) % 31 - 15;
        bar.high = std::max(bar.open, bar.close) + static_cast<int32_t>(state >> 16) % 9;
        bar.low = std::min(bar.open, bar.close) - static_cast<int32_t>(state >> 4) % 9;
        bar.volume = 10 + static_cast<int64_t>(state % 5000);
        bar.amount = bar.volume * price;
    }
    return bars;
}

// NOTE: at the walk's level BOLL(20,2)'s middle line, a chain of means each
// rounded from the one before, meets the window's integer sum at every step
// and takes its fast path; around 500.00 in raw units (a stock's level) it
// drifts from it at most steps, so the chain's own path runs; around
// 25000.00 (an index's level) BOLL(26,2)'s chain runs past 2^25 raw units.
// The walk's closes stay within about 1.28 of their window's middle, where
// every band square is exact and the bands take their sliding sums; around
// 500.00 the middle's last place is 1/256 and they do not, so the bands sum
// every window's rounded squares as a chart's daily bars make them.
const BarSeries& ChainBars(int32_t level = 50000) {
    static const BarSeries bars = MakeBars(kBars, 50000);
    static const BarSeries indexBars = MakeBars(kBars, 2500000);
    return level == 2500000 ? indexBars : bars;
}

// The walk's first `count` bars: 10,000 or 1,000,000.
const BarSeries& Bars(int64_t count = kBars) {
    static const BarSeries bars = MakeBars(kBars);
    static const BarSeries manyBars = MakeBars(kManyBars);
    return count == kManyBars ? manyBars : bars;
}

// Whether the last values of two lines ending at the same bar agree within
// `tolerance` of their size; a benchmark whose reference disagrees is
// skipped with the first bar that differs.
// `share` of the common tail is compared: the reference's seed may differ.
bool SameTail(benchmark::State& state, const std::vector<float>& project, const std::vector<float>& reference,
              double tolerance, double share = 1.0) {
    const size_t count = static_cast<size_t>(static_cast<double>(std::min(project.size(), reference.size())) * share);
    if (count == 0) {
        state.SkipWithError("a line is empty");
        return false;
    }
    for (size_t k = 1; k <= count; ++k) {
        const double a = project[project.size() - k];
        const double b = reference[reference.size() - k];
        if (std::fabs(a - b) > tolerance * std::max(std::fabs(a), 1.0)) {
            static char text[128];
            std::snprintf(text, sizeof text, "the reference differs %zu bars from the end: %.9g against %.9g", k, b, a);
            state.SkipWithError(text);
            return false;
        }
    }
    return true;
}

// The plain references: what a straightforward loop of each definition does,
// into reused single-precision outputs.

void PlainSma(const BarSeries& bars, int n, std::vector<float>& out) {
    const size_t size = bars.size();
    out.resize(size - n + 1);
    const stock* bar = bars.data();
    int64_t sum = 0;
    for (int i = 0; i < n; ++i) sum += bar[i].close;
    float* into = out.data();
    into[0] = static_cast<float>(static_cast<double>(sum) / n);
    for (size_t i = n; i < size; ++i) {
        sum += bar[i].close - bar[i - n].close;
        into[i - n + 1] = static_cast<float>(static_cast<double>(sum) / n);
    }
}

void PlainEma(const BarSeries& bars, int n, std::vector<float>& out) {
    const size_t size = bars.size();
    out.resize(size);
    const stock* bar = bars.data();
    float* into = out.data();
    const float weight = 2.0f / static_cast<float>(n + 1);
    float average = static_cast<float>(bar[0].close);
    into[0] = average;
    for (size_t i = 1; i < size; ++i) {
        average += (static_cast<float>(bar[i].close) - average) * weight;
        into[i] = average;
    }
}

// NOTE: the running EMA's step as fast as a loop can take it: the old
// value's share and the new value's are one fused multiply-add where the
// processor has it (one operation in the loop-carried chain), else a
// multiplication and an addition. The project's formulas may not take it:
// their results are those of the definition's own roundings.
struct EmaStep {
    explicit EmaStep(int n) : keep(static_cast<float>(n - 1) / static_cast<float>(n + 1)), take(1.0f - keep) {}
    template <bool Fused>
    [[gnu::always_inline]] float Next(float average, float value) const {
        if constexpr (Fused)
            return __builtin_fmaf(average, keep, value * take);
        else
            return average * keep + value * take;
    }
    float keep;
    float take;
};

#if defined(__x86_64__)
#define FASTEST_EMA_TARGET [[gnu::target("avx2,fma")]]
bool HasFusedMultiplyAdd() {
    static const bool fused = __builtin_cpu_supports("fma");
    return fused;
}
#else
#define FASTEST_EMA_TARGET
bool HasFusedMultiplyAdd() { return false; }
#endif

// The EMA of the closes seeded with the mean of the first n, one element a
// bar from the n-th on.
template <bool Fused>
[[gnu::always_inline]] inline void SeededEmaLoop(const BarSeries& bars, int n, float* into) {
    const stock* bar = bars.data();
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) sum += static_cast<float>(bar[i].close);
    float average = sum / static_cast<float>(n);
    into[0] = average;
    const EmaStep step(n);
    for (size_t i = n; i < bars.size(); ++i) {
        average = step.Next<Fused>(average, static_cast<float>(bar[i].close));
        into[i - n + 1] = average;
    }
}

FASTEST_EMA_TARGET void FusedSeededEma(const BarSeries& bars, int n, float* into) { SeededEmaLoop<true>(bars, n, into); }

// Seeded with the mean of the first n closes, weight 2 / (n + 1).
void PlainSeededEma(const BarSeries& bars, int n, std::vector<float>& out) {
    out.resize(bars.size() - n + 1);
    if (HasFusedMultiplyAdd())
        FusedSeededEma(bars, n, out.data());
    else
        SeededEmaLoop<false>(bars, n, out.data());
}

// The closes as a ready array, as an outside library's MACD takes them.
const std::vector<float>& ReadyCloses() {
    static const std::vector<float> closes = [] {
        std::vector<float> out;
        for (const stock& bar : Bars()) out.push_back(static_cast<float>(bar.close));
        return out;
    }();
    return closes;
}

struct PlainMacdLines {
    std::vector<float> dif, dea;
};

// Three running EMAs over the ready closes: the short and the long one
// seeded with their means, DIF their difference from the long one's first
// bar, DEA the signal EMA of DIF seeded with its first values' mean; the
// three stepped in one loop once all are seeded.
template <bool Fused>
[[gnu::always_inline]] inline void ThreeEmaLoop(const float* close, size_t size, int shortDays, int longDays,
                                                int signal, PlainMacdLines& lines) {
    const size_t longStart = static_cast<size_t>(longDays) - 1;
    lines.dif.resize(size - longStart);
    lines.dea.resize(lines.dif.size() - signal + 1);
    float* dif = lines.dif.data();
    float* dea = lines.dea.data();
    const EmaStep shortStep(shortDays), longStep(longDays), signalStep(signal);
    float shortSum = 0.0f, longSum = 0.0f;
    for (int i = 0; i < shortDays; ++i) shortSum += close[i];
    for (int i = 0; i < longDays; ++i) longSum += close[i];
    float shortEma = shortSum / static_cast<float>(shortDays);
    float longEma = longSum / static_cast<float>(longDays);
    for (size_t i = shortDays; i <= longStart; ++i) shortEma = shortStep.Next<Fused>(shortEma, close[i]);
    dif[0] = shortEma - longEma;
    float difSum = dif[0];
    size_t i = longStart + 1;
    for (; i < longStart + signal; ++i) {
        shortEma = shortStep.Next<Fused>(shortEma, close[i]);
        longEma = longStep.Next<Fused>(longEma, close[i]);
        difSum += dif[i - longStart] = shortEma - longEma;
    }
    float signalEma = difSum / static_cast<float>(signal);
    dea[0] = signalEma;
    for (; i < size; ++i) {
        shortEma = shortStep.Next<Fused>(shortEma, close[i]);
        longEma = longStep.Next<Fused>(longEma, close[i]);
        const float d = shortEma - longEma;
        signalEma = signalStep.Next<Fused>(signalEma, d);
        dif[i - longStart] = d;
        dea[i - longStart - signal + 1] = signalEma;
    }
}

FASTEST_EMA_TARGET void FusedThreeEma(const std::vector<float>& closes, int shortDays, int longDays, int signal,
                                      PlainMacdLines& lines) {
    ThreeEmaLoop<true>(closes.data(), closes.size(), shortDays, longDays, signal, lines);
}

void PlainMacd(const std::vector<float>& closes, int shortDays, int longDays, int signal, PlainMacdLines& lines) {
    if (HasFusedMultiplyAdd())
        FusedThreeEma(closes, shortDays, longDays, signal, lines);
    else
        ThreeEmaLoop<false>(closes.data(), closes.size(), shortDays, longDays, signal, lines);
}

struct PlainBandLines {
    std::vector<float> middle, upper, lower;
};

// Running sums of the closes and of their squares, exact in integers.
void PlainBoll(const BarSeries& bars, int n, int width, PlainBandLines& lines) {
    const size_t size = bars.size();
    const size_t count = size - n + 1;
    lines.middle.resize(count);
    lines.upper.resize(count);
    lines.lower.resize(count);
    const stock* bar = bars.data();
    int64_t sum = 0;
    int64_t squares = 0;
    for (int i = 0; i < n - 1; ++i) {
        sum += bar[i].close;
        squares += int64_t{bar[i].close} * bar[i].close;
    }
    for (size_t i = n - 1; i < size; ++i) {
        const int64_t close = bar[i].close;
        sum += close;
        squares += close * close;
        const double mean = static_cast<double>(sum) / n;
        const double deviation = std::sqrt(std::max(static_cast<double>(squares) / n - mean * mean, 0.0));
        const size_t at = i + 1 - n;
        lines.middle[at] = static_cast<float>(mean);
        lines.upper[at] = static_cast<float>(mean + width * deviation);
        lines.lower[at] = static_cast<float>(mean - width * deviation);
        const int64_t leaving = bar[i + 1 - n].close;
        sum -= leaving;
        squares -= leaving * leaving;
    }
}

// MA(range(0)) over range(1) bars. NOTE: at the walk's level (3045.00 in
// raw units) the window sums of 30 closes stay below 2^24 and those of 60 and
// 120 (two of the chart's default lines) do not, so that every step of
// theirs rounds: the three lengths run both paths of the formula.
void MovingAverage(benchmark::State& state) {
    INDEX_LINE line;
    line.m_nDays = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CalculateMAL(&Bars(state.range(1)), &line, false, AVERAGE_PRICE);
        benchmark::DoNotOptimize(line.m_arValue.data());
    }
}
BENCHMARK(MovingAverage)->Args({30, kBars})->Args({60, kBars})->Args({120, kBars})->Unit(benchmark::kMicrosecond);

void PlainMovingAverage(benchmark::State& state) {
    const BarSeries& bars = Bars(state.range(1));
    const int days = static_cast<int>(state.range(0));
    std::vector<float> out;
    INDEX_LINE line;
    line.m_nDays = days;
    CalculateMAL(&bars, &line, false, AVERAGE_PRICE);
    PlainSma(bars, days, out);
    // The project's sum drifts from the exact one where its steps round.
    if (!SameTail(state, line.m_arValue, out, 1e-5)) return;
    for (auto _ : state) {
        PlainSma(bars, days, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(PlainMovingAverage)->Args({30, kBars})->Args({60, kBars})->Args({120, kBars})->Unit(benchmark::kMicrosecond);

void ExponentialAverage(benchmark::State& state) {
    INDEX_LINES<2> block;
    block.m_Line[0].m_nDays = 30;
    block.m_Line[1].m_nDays = 0;  // left empty: one line against the reference's one
    for (auto _ : state) {
        CalculateEXPMA(&Bars(state.range(0)), &block);
        benchmark::DoNotOptimize(block.m_Line[0].m_arValue.data());
    }
}
BENCHMARK(ExponentialAverage)->Arg(kBars)->Unit(benchmark::kMicrosecond);

void PlainExponentialAverage(benchmark::State& state) {
    const BarSeries& bars = Bars(state.range(0));
    std::vector<float> out;
    INDEX_LINES<2> block;
    block.m_Line[0].m_nDays = 30;
    block.m_Line[1].m_nDays = 0;
    CalculateEXPMA(&bars, &block);
    PlainEma(bars, 30, out);
    if (!SameTail(state, block.m_Line[0].m_arValue, out, 1e-5)) return;
    for (auto _ : state) {
        PlainEma(bars, 30, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(PlainExponentialAverage)->Arg(kBars)->Unit(benchmark::kMicrosecond);

void SeededExponentialAverage(benchmark::State& state) {
    INDEX_LINE line;
    line.m_nDays = 30;
    for (auto _ : state) {
        CalculateMAL(&Bars(), &line, true, AVERAGE_PRICE);
        benchmark::DoNotOptimize(line.m_arValue.data());
    }
}
BENCHMARK(SeededExponentialAverage)->Unit(benchmark::kMicrosecond);

void PlainSeededExponentialAverage(benchmark::State& state) {
    std::vector<float> out;
    INDEX_LINE line;
    line.m_nDays = 30;
    CalculateMAL(&Bars(), &line, true, AVERAGE_PRICE);
    PlainSeededEma(Bars(), 30, out);
    if (!SameTail(state, line.m_arValue, out, 1e-6)) return;
    for (auto _ : state) {
        PlainSeededEma(Bars(), 30, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(PlainSeededExponentialAverage)->Unit(benchmark::kMicrosecond);

void Macd(benchmark::State& state) {
    INDEX_MACD block;
    block.m_nShort = 12;
    block.m_nLong = 26;
    block.m_nSignal = 9;
    for (auto _ : state) {
        CalculateMACD(&Bars(), &block);
        benchmark::DoNotOptimize(block.m_arDea.data());
    }
}
BENCHMARK(Macd)->Unit(benchmark::kMicrosecond);

// Checked against the project's lines where its seeds no longer show: the
// reference's roundings differ by a few last places of the averages (0.03
// raw units at the walk's level), so within a fifth of a raw unit or of the value.
void PlainMacdLoop(benchmark::State& state) {
    PlainMacdLines lines;
    INDEX_MACD block;
    block.m_nShort = 12;
    block.m_nLong = 26;
    block.m_nSignal = 9;
    CalculateMACD(&Bars(), &block);
    PlainMacd(ReadyCloses(), 12, 26, 9, lines);
    if (!SameTail(state, block.m_arDif, lines.dif, 0.2, 0.9) || !SameTail(state, block.m_arDea, lines.dea, 0.2, 0.9))
        return;
    for (auto _ : state) {
        PlainMacd(ReadyCloses(), 12, 26, 9, lines);
        benchmark::DoNotOptimize(lines.dea.data());
    }
}
BENCHMARK(PlainMacdLoop)->Unit(benchmark::kMicrosecond);

// BOLL(N, 2) for N = range(0): 20, and the catalogue's default 26, over
// range(1) bars.
void Boll(benchmark::State& state) {
    INDEX_BAND block;
    block.m_nDays = static_cast<int>(state.range(0));
    block.m_nWidth = 2;
    for (auto _ : state) {
        CalculateBLJ(&Bars(state.range(1)), &block);
        benchmark::DoNotOptimize(block.m_arLower.data());
    }
}
BENCHMARK(Boll)->Args({20, kBars})->Args({26, kBars})->Unit(benchmark::kMicrosecond);

// The middle line is the same mean; the bands are the deviation otherwise
// defined, so only the middle is checked.
void PlainBollLoop(benchmark::State& state) {
    const BarSeries& bars = Bars(state.range(1));
    const int days = static_cast<int>(state.range(0));
    PlainBandLines lines;
    INDEX_BAND block;
    block.m_nDays = days;
    block.m_nWidth = 2;
    CalculateBLJ(&bars, &block);
    PlainBoll(bars, days, 2, lines);
    if (!SameTail(state, block.m_arMid, lines.middle, 1e-6)) return;
    for (auto _ : state) {
        PlainBoll(bars, days, 2, lines);
        benchmark::DoNotOptimize(lines.lower.data());
    }
}
BENCHMARK(PlainBollLoop)->Args({20, kBars})->Args({26, kBars})->Unit(benchmark::kMicrosecond);

// BOLL(range(0), 2) on the walk around range(1) raw units.
void BollOnChainBars(benchmark::State& state) {
    INDEX_BAND block;
    block.m_nDays = static_cast<int>(state.range(0));
    block.m_nWidth = 2;
    const BarSeries& bars = ChainBars(static_cast<int32_t>(state.range(1)));
    for (auto _ : state) {
        CalculateBLJ(&bars, &block);
        benchmark::DoNotOptimize(block.m_arLower.data());
    }
}
BENCHMARK(BollOnChainBars)->Args({20, 50000})->Args({26, 50000})->Args({26, 2500000})->Unit(benchmark::kMicrosecond);

void PlainBollOnChainBars(benchmark::State& state) {
    PlainBandLines lines;
    INDEX_BAND block;
    const int days = static_cast<int>(state.range(0));
    block.m_nDays = days;
    block.m_nWidth = 2;
    const BarSeries& bars = ChainBars(static_cast<int32_t>(state.range(1)));
    CalculateBLJ(&bars, &block);
    PlainBoll(bars, days, 2, lines);
    if (!SameTail(state, block.m_arMid, lines.middle, 1e-6)) return;
    for (auto _ : state) {
        PlainBoll(bars, days, 2, lines);
        benchmark::DoNotOptimize(lines.lower.data());
    }
}
BENCHMARK(PlainBollOnChainBars)->Args({20, 50000})->Args({26, 50000})->Args({26, 2500000})->Unit(benchmark::kMicrosecond);

// The 1,000,000-bar goals: the project's formula and its plain loop alternately.
void MovingAverageBesidePlain(benchmark::State& state) {
    const BarSeries& bars = Bars(kManyBars);
    INDEX_LINE line;
    line.m_nDays = 30;
    std::vector<float> out;
    CalculateMAL(&bars, &line, false, AVERAGE_PRICE);
    PlainSma(bars, 30, out);
    if (!SameTail(state, line.m_arValue, out, 1e-6)) return;
    benchgoals::Alternately(
        state,
        [&] {
            CalculateMAL(&bars, &line, false, AVERAGE_PRICE);
            benchmark::DoNotOptimize(line.m_arValue.data());
        },
        [&] {
            PlainSma(bars, 30, out);
            benchmark::DoNotOptimize(out.data());
        });
}
BENCHMARK(MovingAverageBesidePlain)->MinTime(kManyBarsSeconds)->Unit(benchmark::kMicrosecond);

void ExponentialAverageBesidePlain(benchmark::State& state) {
    const BarSeries& bars = Bars(kManyBars);
    INDEX_LINES<2> block;
    block.m_Line[0].m_nDays = 30;
    block.m_Line[1].m_nDays = 0;
    std::vector<float> out;
    CalculateEXPMA(&bars, &block);
    PlainEma(bars, 30, out);
    if (!SameTail(state, block.m_Line[0].m_arValue, out, 1e-5)) return;
    benchgoals::Alternately(
        state,
        [&] {
            CalculateEXPMA(&bars, &block);
            benchmark::DoNotOptimize(block.m_Line[0].m_arValue.data());
        },
        [&] {
            PlainEma(bars, 30, out);
            benchmark::DoNotOptimize(out.data());
        });
}
BENCHMARK(ExponentialAverageBesidePlain)->MinTime(kManyBarsSeconds)->Unit(benchmark::kMicrosecond);

void SeededExponentialAverageBesidePlain(benchmark::State& state) {
    const BarSeries& bars = Bars(kManyBars);
    INDEX_LINE line;
    line.m_nDays = 30;
    std::vector<float> out;
    CalculateMAL(&bars, &line, true, AVERAGE_PRICE);
    PlainSeededEma(bars, 30, out);
    // The reference's roundings differ: a few last places where the walk comes near zero.
    if (!SameTail(state, line.m_arValue, out, 1e-5)) return;
    benchgoals::Alternately(
        state,
        [&] {
            CalculateMAL(&bars, &line, true, AVERAGE_PRICE);
            benchmark::DoNotOptimize(line.m_arValue.data());
        },
        [&] {
            PlainSeededEma(bars, 30, out);
            benchmark::DoNotOptimize(out.data());
        });
}
BENCHMARK(SeededExponentialAverageBesidePlain)->MinTime(kManyBarsSeconds)->Unit(benchmark::kMicrosecond);

void BollBesidePlain(benchmark::State& state) {
    const BarSeries& bars = Bars(kManyBars);
    INDEX_BAND block;
    block.m_nDays = 20;
    block.m_nWidth = 2;
    PlainBandLines lines;
    CalculateBLJ(&bars, &block);
    PlainBoll(bars, 20, 2, lines);
    if (!SameTail(state, block.m_arMid, lines.middle, 1e-6)) return;
    benchgoals::Alternately(
        state,
        [&] {
            CalculateBLJ(&bars, &block);
            benchmark::DoNotOptimize(block.m_arLower.data());
        },
        [&] {
            PlainBoll(bars, 20, 2, lines);
            benchmark::DoNotOptimize(lines.lower.data());
        });
}
BENCHMARK(BollBesidePlain)->MinTime(kManyBarsSeconds)->Unit(benchmark::kMicrosecond);

// RSI's three lines (6, 12, 24).
void Rsi(benchmark::State& state) {
    INDEX_RSI block;
    const int days[3] = {6, 12, 24};
    std::copy(days, days + 3, block.m_nDays);
    for (auto _ : state) {
        CalculateRSI(&Bars(), &block);
        benchmark::DoNotOptimize(block.m_arRsi[2].data());
    }
}
BENCHMARK(Rsi)->Unit(benchmark::kMicrosecond);

// Wilder's smoothing of the rises and falls as the definition reads, in
// double precision, one line at a time.
void PlainRsi(const BarSeries& bars, int n, std::vector<float>& out) {
    out.clear();
    double up = 0.0, down = 0.0;
    for (int i = 1; i <= n; ++i) {
        const double d = static_cast<double>(bars[i].close) - bars[i - 1].close;
        (d > 0 ? up : down) += std::fabs(d);
    }
    up /= n;
    down /= n;
    out.push_back(up + down == 0 ? 0.0f : static_cast<float>(100 * up / (up + down)));
    for (size_t i = n + 1; i < bars.size(); ++i) {
        const double d = static_cast<double>(bars[i].close) - bars[i - 1].close;
        up = ((d > 0 ? d : 0) + (n - 1) * up) / n;
        down = ((d < 0 ? -d : 0) + (n - 1) * down) / n;
        out.push_back(up + down == 0 ? 50.0f : static_cast<float>(100 * up / (up + down)));
    }
}

void PlainRsiLoop(benchmark::State& state) {
    std::vector<float> lines[3];
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) PlainRsi(Bars(), 6 << k, lines[k]);
        benchmark::DoNotOptimize(lines[2].data());
    }
}
BENCHMARK(PlainRsiLoop)->Unit(benchmark::kMicrosecond);

// Every indicator with a formula on one chart of 10,000 day bars, with the
// parameters a new chart reads, recomputed as when its data changes.
void WholeCatalogue(benchmark::State& state) {
    platform::ScopedInstallFolder folder;
    CDrawViewInfo chart;
    chart.m_aDayBars = Bars();
    chart.m_pCurBars = &chart.m_aDayBars;
    chart.m_aPane.clear();
    for (int id = 0; id <= INDICATOR_PRICE_AVERAGES; ++id)
        if (HasIndicatorFormula(id) && id != INDICATOR_PRICE_AVERAGES) {
            PANE pane{};
            pane.m_nIndexId = id;
            chart.m_aPane.push_back(pane);
        }
    for (auto _ : state) {
        LoadTargetData(chart, true);
        benchmark::DoNotOptimize(chart.m_IndexBOLL.m_arLower.data());
    }
    state.counters["indicators"] = static_cast<double>(chart.m_aPane.size());
}
BENCHMARK(WholeCatalogue)->Unit(benchmark::kMicrosecond);

// One catalogue indicator alone, by id: where the catalogue's time goes.
void EachIndicator(benchmark::State& state) {
    platform::ScopedInstallFolder folder;
    CDrawViewInfo chart;
    chart.m_aDayBars = Bars();
    chart.m_pCurBars = &chart.m_aDayBars;
    PANE pane{};
    pane.m_nIndexId = static_cast<int>(state.range(0));
    chart.m_aPane = {pane};
    for (auto _ : state) {
        LoadTargetData(chart, true);
        benchmark::ClobberMemory();
    }
}
// The ids that compute: all below the tick ones but the open and close lines.
BENCHMARK(EachIndicator)
    ->Apply([](benchmark::internal::Benchmark* bench) {
        for (int id = INDICATOR_MA; id < INDICATOR_TIK; ++id)
            if (id != INDICATOR_OPEN_CLOSE) bench->Arg(id);
    })
    ->Unit(benchmark::kMicrosecond);

// The same lines with the plain loops: six price averages, two volume
// averages, MACD, BOLL, %BB, BBI, CDP, two EXPMA lines, MIKE, the price and
// volume average differences and the price channel; then the oscillators.
struct PlainCatalogueLines {
    std::vector<float> averages[6], volumes[2], expma[2], bbi[5], cdp[5], mike[6], bias[8], percentBB, channel[3];
    PlainMacdLines macd;
    PlainBandLines boll, bands;
};

void PlainVolumeSma(const BarSeries& bars, int n, std::vector<float>& out) {
    const size_t size = bars.size();
    out.resize(size - n + 1);
    const stock* bar = bars.data();
    int64_t sum = 0;
    for (int i = 0; i < n - 1; ++i) sum += bar[i].volume;
    for (size_t i = n - 1; i < size; ++i) {
        sum += bar[i].volume;
        out[i + 1 - n] = static_cast<float>(static_cast<double>(sum) / n);
        sum -= bar[i + 1 - n].volume;
    }
}

// The oscillators and volume indicators with textbook loops and their usual
// lengths: the lines a chart of every catalogue indicator also computes.
struct PlainOscillatorLines {
    std::vector<float> rsi[3], k, d, j, kdK, kdD, mtm, mtmMa, bias[2], wms[2], pdi, mdi, adx, adxr, vrsi[3], psy[2],
        ar, br, vr, obv, obvMa, cash[2], sar, tapi, dk[3], mass, cho, sm, smi, osc, hotpoint, scratch[4];
};

// The highest high and lowest low of each window of N bars, by monotonic
// queues of the bars' indices: each bar enters and leaves each queue once.
class WindowExtremes {
public:
    // Calls `take(first, highest, lowest)` for every window [first, first + n).
    template <typename Take>
    void Each(const BarSeries& bars, int n, Take&& take) {
        const int size = static_cast<int>(bars.size());
        highs_.resize(bars.size());
        lows_.resize(bars.size());
        int highHead = 0, highTail = 0, lowHead = 0, lowTail = 0;
        for (int i = 0; i < size; ++i) {
            while (highTail > highHead && bars[highs_[highTail - 1]].high <= bars[i].high) --highTail;
            highs_[highTail++] = i;
            while (lowTail > lowHead && bars[lows_[lowTail - 1]].low >= bars[i].low) --lowTail;
            lows_[lowTail++] = i;
            const int first = i + 1 - n;
            if (first < 0) continue;
            if (highs_[highHead] < first) ++highHead;
            if (lows_[lowHead] < first) ++lowHead;
            take(first, bars[highs_[highHead]].high, bars[lows_[lowHead]].low);
        }
    }

private:
    std::vector<int> highs_, lows_;
};

void PlainStochastic(const BarSeries& bars, int n, std::vector<float>& out) {
    static WindowExtremes extremes;
    out.resize(bars.size() - n + 1);
    extremes.Each(bars, n, [&](int first, int32_t high, int32_t low) {
        const int32_t close = bars[first + n - 1].close;
        out[first] = high > low ? static_cast<float>(100.0 * (close - low) / (high - low)) : 50.0f;
    });
}

void PlainSmoothed(const std::vector<float>& in, int m, std::vector<float>& out) {
    out.clear();
    float value = 50.0f;
    for (float x : in) out.push_back(value = (value * (m - 1) + x) / m);
}

void PlainSmaOf(const std::vector<float>& in, int n, std::vector<float>& out) {
    const size_t size = in.size();
    out.resize(size >= static_cast<size_t>(n) ? size - n + 1 : 0);
    double sum = 0.0;
    for (size_t i = 0; i < size; ++i) {
        sum += in[i];
        if (i >= static_cast<size_t>(n)) sum -= in[i - n];
        if (i + 1 >= static_cast<size_t>(n)) out[i + 1 - n] = static_cast<float>(sum / n);
    }
}

void PlainOscillators(const BarSeries& bars, PlainOscillatorLines& l) {
    const size_t size = bars.size();
    for (int k = 0; k < 3; ++k) PlainRsi(bars, 6 << k, l.rsi[k]);
    PlainStochastic(bars, 9, l.scratch[0]);
    PlainSmoothed(l.scratch[0], 3, l.k);
    PlainSmoothed(l.k, 3, l.d);
    l.j.clear();
    for (size_t i = 0; i < l.k.size(); ++i) l.j.push_back(3 * l.k[i] - 2 * l.d[i]);
    PlainSmoothed(l.scratch[0], 3, l.kdK);
    PlainSmoothed(l.kdK, 3, l.kdD);
    l.mtm.clear();
    for (size_t i = 12; i < size; ++i) l.mtm.push_back(static_cast<float>(bars[i].close - bars[i - 12].close));
    PlainSmaOf(l.mtm, 6, l.mtmMa);
    for (int k = 0; k < 2; ++k) {
        const int n = 6 << k;
        PlainSma(bars, n, l.scratch[1]);
        l.bias[k].clear();
        for (size_t i = 0; i < l.scratch[1].size(); ++i)
            l.bias[k].push_back(static_cast<float>(100.0 * (bars[i + n - 1].close - l.scratch[1][i]) / l.scratch[1][i]));
        PlainStochastic(bars, k == 0 ? 10 : 40, l.wms[k]);
        for (float& value : l.wms[k]) value = 100.0f - value;
    }
    // DMI(14): smoothed directional movement and true range.
    l.pdi.clear(), l.mdi.clear(), l.adx.clear(), l.adxr.clear();
    double plus = 0, minus = 0, range = 0, adx = 0;
    for (size_t i = 1; i < size; ++i) {
        const double up = bars[i].high - bars[i - 1].high, down = bars[i - 1].low - bars[i].low;
        const double tr = std::max<double>({double(bars[i].high - bars[i].low), std::fabs(bars[i].high - bars[i - 1].close),
                                            std::fabs(bars[i].low - bars[i - 1].close)});
        plus += ((up > down && up > 0 ? up : 0) - plus) / 14;
        minus += ((down > up && down > 0 ? down : 0) - minus) / 14;
        range += (tr - range) / 14;
        const double pdi = range > 0 ? 100 * plus / range : 0, mdi = range > 0 ? 100 * minus / range : 0;
        const double dx = pdi + mdi > 0 ? 100 * std::fabs(pdi - mdi) / (pdi + mdi) : 0;
        adx += (dx - adx) / 6;
        l.pdi.push_back(static_cast<float>(pdi));
        l.mdi.push_back(static_cast<float>(mdi));
        l.adx.push_back(static_cast<float>(adx));
        l.adxr.push_back(static_cast<float>(l.adx.size() > 6 ? (adx + l.adx[l.adx.size() - 7]) / 2 : adx));
    }
    // VRSI on volumes, PSY, OBV, CASH, VR, AR/BR, TAPI.
    for (int k = 0; k < 2; ++k) {
        const int n = 6 << k;
        l.vrsi[k].clear();
        double gain = 0, loss = 0;
        for (size_t i = 1; i < size; ++i) {
            const double change = static_cast<double>(bars[i].volume) - static_cast<double>(bars[i - 1].volume);
            gain += (std::max(change, 0.0) - gain) / n;
            loss += (std::max(-change, 0.0) - loss) / n;
            l.vrsi[k].push_back(gain + loss > 0 ? static_cast<float>(100 * gain / (gain + loss)) : 50.0f);
        }
        l.psy[k].clear();
        int ups = 0;
        for (size_t i = 1; i < size; ++i) {
            ups += bars[i].close > bars[i - 1].close;
            if (i > static_cast<size_t>(n)) ups -= bars[i - n].close > bars[i - n - 1].close;
            if (i >= static_cast<size_t>(n)) l.psy[k].push_back(100.0f * ups / n);
        }
    }
    l.obv.clear();
    double obv = 0;
    for (size_t i = 1; i < size; ++i) {
        const double volume = static_cast<double>(bars[i].volume);
        obv += bars[i].close > bars[i - 1].close ? volume : bars[i].close < bars[i - 1].close ? -volume : 0;
        l.obv.push_back(static_cast<float>(obv));
    }
    PlainSmaOf(l.obv, 30, l.obvMa);
    l.scratch[2].clear();
    for (const stock& bar : bars) l.scratch[2].push_back(static_cast<float>(bar.amount));
    PlainSmaOf(l.scratch[2], 5, l.cash[0]);
    PlainSmaOf(l.scratch[2], 10, l.cash[1]);
    // VR, AR and BR over 26 bars, their sums slid along the bars.
    l.vr.clear(), l.ar.clear(), l.br.clear(), l.tapi.clear();
    double upVolume = 0, downVolume = 0, arUp = 0, arDown = 0, brUp = 0, brDown = 0;
    auto slide = [&](size_t j, double sign) {
        const double volume = static_cast<double>(bars[j].volume);
        (bars[j].close >= bars[j - 1].close ? upVolume : downVolume) += sign * volume;
        arUp += sign * (bars[j].high - bars[j].open);
        arDown += sign * (bars[j].open - bars[j].low);
        brUp += sign * std::max(0, bars[j].high - bars[j - 1].close);
        brDown += sign * std::max(0, bars[j - 1].close - bars[j].low);
    };
    for (size_t j = 1; j < 26 && j < size; ++j) slide(j, 1.0);
    for (size_t i = 26; i < size; ++i) {
        slide(i, 1.0);
        if (i > 26) slide(i - 26, -1.0);
        l.vr.push_back(downVolume > 0 ? static_cast<float>(100 * upVolume / downVolume) : 0.0f);
        l.ar.push_back(arDown > 0 ? static_cast<float>(100 * arUp / arDown) : 0.0f);
        l.br.push_back(brDown > 0 ? static_cast<float>(100 * brUp / brDown) : 0.0f);
    }
    for (const stock& bar : bars) l.tapi.push_back(static_cast<float>(bar.amount) / static_cast<float>(bar.close));
    // SAR(10) with a 0.02 step up to 0.2.
    l.sar.clear();
    bool rising = true;
    double sar = bars[0].low, extreme = bars[0].high, step = 0.02;
    for (size_t i = 1; i < size; ++i) {
        sar += step * (extreme - sar);
        if (rising ? bars[i].low < sar : bars[i].high > sar) {
            rising = !rising;
            sar = extreme;
            extreme = rising ? bars[i].high : bars[i].low;
            step = 0.02;
        } else if (rising ? bars[i].high > extreme : bars[i].low < extreme) {
            extreme = rising ? bars[i].high : bars[i].low;
            step = std::min(step + 0.02, 0.2);
        }
        l.sar.push_back(static_cast<float>(sar));
    }
    // DK, MASS, CHO, SM, SMI, OSC and HOTPOINT as averages of simple per-bar terms.
    l.scratch[3].clear();
    for (const stock& bar : bars) l.scratch[3].push_back(static_cast<float>(bar.high - bar.low));
    PlainSmaOf(l.scratch[3], 9, l.mass);
    PlainSmaOf(l.mass, 25, l.dk[0]);
    PlainSmaOf(l.dk[0], 5, l.dk[1]);
    PlainSmaOf(l.dk[0], 10, l.dk[2]);
    PlainEma(bars, 3, l.scratch[1]);
    PlainEma(bars, 10, l.scratch[0]);
    l.cho.clear();
    for (size_t i = 0; i < size; ++i) l.cho.push_back(l.scratch[1][i] - l.scratch[0][i]);
    PlainSma(bars, 10, l.sm);
    PlainSmaOf(l.cho, 10, l.smi);
    PlainSma(bars, 20, l.osc);
    for (size_t i = 0; i < l.osc.size(); ++i) l.osc[i] = bars[i + 19].close - l.osc[i];
    PlainSmaOf(l.osc, 6, l.hotpoint);
}

void PlainCatalogue(const BarSeries& bars, PlainCatalogueLines& lines) {
    const int averageDays[5] = {5, 10, 30, 60, 120};
    for (int i = 0; i < 5; ++i) PlainSma(bars, averageDays[i], lines.averages[i]);
    PlainVolumeSma(bars, 5, lines.volumes[0]);
    PlainVolumeSma(bars, 10, lines.volumes[1]);
    PlainMacd(ReadyCloses(), 12, 26, 9, lines.macd);
    PlainBoll(bars, 26, 2, lines.boll);
    PlainBoll(bars, 10, 80, lines.bands);
    lines.percentBB.clear();
    for (size_t i = 0; i < lines.bands.middle.size(); ++i) {
        const stock& bar = bars[i + 9];
        const double width = lines.bands.upper[i] - lines.bands.lower[i];
        const double typical = (static_cast<double>(bar.close) + bar.low + bar.high) / 3.0;
        lines.percentBB.push_back(width > 0.0 ? static_cast<float>((typical - lines.bands.lower[i]) / width) : 0.5f);
    }
    const int bbiDays[4] = {3, 6, 12, 24};
    for (int i = 0; i < 4; ++i) PlainSma(bars, bbiDays[i], lines.bbi[i]);
    lines.bbi[4].clear();
    for (size_t l = 0; l + 24 <= bars.size(); ++l)
        lines.bbi[4].push_back((lines.bbi[0][l + 21] + lines.bbi[1][l + 18] + lines.bbi[2][l + 12] + lines.bbi[3][l]) *
                               0.25f);
    for (std::vector<float>& line : lines.cdp) line.clear();
    for (const stock& bar : bars) {
        const double pivot = (static_cast<double>(bar.high) + bar.low + 2.0 * bar.close) * 0.25;
        const double range = static_cast<double>(bar.high) - bar.low;
        lines.cdp[0].push_back(static_cast<float>(pivot));
        lines.cdp[1].push_back(static_cast<float>(pivot + range));
        lines.cdp[2].push_back(static_cast<float>(2 * pivot - bar.low));
        lines.cdp[3].push_back(static_cast<float>(pivot - range));
        lines.cdp[4].push_back(static_cast<float>(2 * pivot - bar.high));
    }
    PlainEma(bars, 12, lines.expma[0]);
    PlainEma(bars, 50, lines.expma[1]);
    static WindowExtremes extremes;
    const int mikeDays = 10;
    for (std::vector<float>& line : lines.mike) line.resize(bars.size() - mikeDays + 1);
    extremes.Each(bars, mikeDays, [&](int i, int32_t high, int32_t low) {
        const double highest = high, lowest = low;
        const double typical = (lowest + highest + bars[i + mikeDays - 1].close) / 3.0;
        lines.mike[0][i] = static_cast<float>(2 * typical - lowest);
        lines.mike[1][i] = static_cast<float>(typical - lowest + highest);
        lines.mike[2][i] = static_cast<float>(2 * highest - lowest);
        lines.mike[3][i] = static_cast<float>(2 * typical - highest);
        lines.mike[4][i] = static_cast<float>(typical - highest + lowest);
        lines.mike[5][i] = static_cast<float>(2 * lowest - highest);
    });
    const int biasDays[4] = {3, 6, 6, 12};
    for (int i = 0; i < 4; ++i) PlainSeededEma(bars, biasDays[i], lines.bias[i]);
    for (int i = 4; i < 8; ++i) PlainVolumeSma(bars, biasDays[i - 4], lines.bias[i]);
    for (std::vector<float>& line : lines.channel) line.clear();
    double middle = 0.0;
    for (int i = 0; i < 26; ++i) middle += bars[i].close;
    middle /= 26;
    double squares = 0.0;
    for (size_t i = 25; i < bars.size(); ++i) {
        if (i > 25) middle = (25 * middle + bars[i].close) / 26;
        const double distance = middle - bars[i].close;
        squares += distance * distance;
        const double deviation = std::sqrt(squares / static_cast<double>(i - 24));
        lines.channel[0].push_back(static_cast<float>(middle));
        lines.channel[1].push_back(static_cast<float>(middle + 2 * deviation));
        lines.channel[2].push_back(static_cast<float>(middle - 2 * deviation));
    }
}

void PlainWholeCatalogue(benchmark::State& state) {
    PlainCatalogueLines lines;
    PlainOscillatorLines oscillators;
    for (auto _ : state) {
        PlainCatalogue(Bars(), lines);
        PlainOscillators(Bars(), oscillators);
        benchmark::DoNotOptimize(lines.channel[2].data());
        benchmark::DoNotOptimize(oscillators.hotpoint.data());
    }
}
BENCHMARK(PlainWholeCatalogue)->Unit(benchmark::kMicrosecond);

void PrintGoals(const benchgoals::Results& results) {
    using benchgoals::AlternatedTimeRatioAtMost;
    using benchgoals::TimeRatioAtMost;
    const benchgoals::Per bars{.elements = kBars};
    const benchgoals::Per manyBars{.elements = kManyBars};
    TimeRatioAtMost(results, "MA(30) over 10,000 bars", "MovingAverage/30/10000", "PlainMovingAverage/30/10000", 1.2,
                    bars);
    TimeRatioAtMost(results, "MA(60) over 10,000 bars, every step rounding", "MovingAverage/60/10000",
                    "PlainMovingAverage/60/10000", 1.2, bars);
    TimeRatioAtMost(results, "MA(120) over 10,000 bars, every step rounding", "MovingAverage/120/10000",
                    "PlainMovingAverage/120/10000", 1.2, bars);
    AlternatedTimeRatioAtMost(results, "MA(30) over 1,000,000 bars", "MovingAverageBesidePlain", 1.2, manyBars);
    TimeRatioAtMost(results, "EXPMA(30) over 10,000 bars", "ExponentialAverage/10000", "PlainExponentialAverage/10000",
                    1.2, bars);
    AlternatedTimeRatioAtMost(results, "EXPMA(30) over 1,000,000 bars", "ExponentialAverageBesidePlain", 1.2,
                              manyBars);
    TimeRatioAtMost(results, "seeded EMA(30) over 10,000 bars", "SeededExponentialAverage",
                    "PlainSeededExponentialAverage", 1.2, bars);
    AlternatedTimeRatioAtMost(results, "seeded EMA(30) over 1,000,000 bars", "SeededExponentialAverageBesidePlain",
                              1.2, manyBars);
    TimeRatioAtMost(results, "MACD(12,26,9) over 10,000 bars", "Macd", "PlainMacdLoop", 1.2, bars);
    TimeRatioAtMost(results, "BOLL(20,2) over 10,000 bars", "Boll/20/10000", "PlainBollLoop/20/10000", 1.2, bars);
    AlternatedTimeRatioAtMost(results, "BOLL(20,2) over 1,000,000 bars", "BollBesidePlain", 1.2, manyBars);
    TimeRatioAtMost(results, "BOLL(20,2) over 10,000 bars around 500.00, the middle's chain path", "BollOnChainBars/20/50000",
                    "PlainBollOnChainBars/20/50000", 1.2, bars);
    TimeRatioAtMost(results, "BOLL(26,2) over 10,000 bars around 500.00, the bands' squares rounding", "BollOnChainBars/26/50000",
                    "PlainBollOnChainBars/26/50000", 1.2, bars);
    TimeRatioAtMost(results, "BOLL(26,2) over 10,000 bars around 25000.00, the middle's chain past 2^25",
                    "BollOnChainBars/26/2500000", "PlainBollOnChainBars/26/2500000", 1.2, bars);
    TimeRatioAtMost(results, "BOLL(26,2) over 10,000 bars", "Boll/26/10000", "PlainBollLoop/26/10000", 1.2, bars);
    TimeRatioAtMost(results, "whole catalogue over 10,000 bars", "WholeCatalogue", "PlainWholeCatalogue", 1.2, bars);
}

}  // namespace

BENCH_GOALS_MAIN(PrintGoals)
