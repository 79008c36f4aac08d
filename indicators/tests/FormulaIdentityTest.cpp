// The formulas against the plain loops they were first written as: every
// single-precision result must come out bit for bit the same, over random
// walks at every price scale and over the edge series, for each kind of line
// and every length that matters.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "indicators/AverageFormulas.h"
#include "indicators/MovingAverage.h"
#include "indicators/RangeFormulas.h"

// The formulas as first written, kept here as the reference.
namespace before {


// The value a line averages at one bar, as a double so that the integer
// enters each single-precision step exactly.
double SourceValue(const stock& bar, int source, int priceType) {
    switch (source) {
    case AVERAGE_VOLUME: return static_cast<double>(bar.volume);
    case AVERAGE_AMOUNT: return static_cast<double>(bar.amount);
    default: return PriceOfBar(bar, priceType);
    }
}

// Twice a price formed as a 32-bit integer, wrapping as such a product does.
double DoubledPrice(int32_t price) {
    return static_cast<int32_t>(static_cast<uint32_t>(price) * 2u);
}

// The mean of the first n values, summed in single precision.
float SeedMean(const BarSeries& bars, int n, int source, int priceType) {
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) sum = static_cast<float>(sum + SourceValue(bars[static_cast<size_t>(i)], source, priceType));
    return sum / static_cast<float>(n);
}

void SimpleAverage(const BarSeries& bars, int n, int source, int priceType, IndicatorValues& out) {
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) sum = static_cast<float>(sum + SourceValue(bars[static_cast<size_t>(i)], source, priceType));
    out.push_back(sum / static_cast<float>(n));
    for (size_t i = static_cast<size_t>(n); i < bars.size(); ++i) {
        sum = static_cast<float>(sum - SourceValue(bars[i - static_cast<size_t>(n)], source, priceType));
        sum = static_cast<float>(sum + SourceValue(bars[i], source, priceType));
        out.push_back(sum / static_cast<float>(n));
    }
}

// Seeded with the mean of the first n values: the MACD and BIAS kind.
void SeededExponentialAverage(const BarSeries& bars, int n, int source, IndicatorValues& out) {
    float previous = SeedMean(bars, n, source, 3);
    out.push_back(previous);
    for (size_t i = static_cast<size_t>(n); i < bars.size(); ++i) {
        const double doubled = source == AVERAGE_PRICE ? DoubledPrice(bars[i].close)
                                                       : 2.0 * static_cast<double>(bars[i].volume);
        const float weighted = static_cast<float>(n - 1) * previous;
        previous = static_cast<float>(doubled + weighted) / static_cast<float>(n + 1);
        out.push_back(previous);
    }
}

void ExponentialFromFirstBar(const BarSeries& bars, int n, int priceType, IndicatorValues& out) {
    float previous = static_cast<float>(PriceOfBar(bars.front(), priceType));
    out.push_back(previous);
    for (size_t i = 1; i < bars.size(); ++i) {
        const float weighted = static_cast<float>(n - 1) * previous;
        previous = static_cast<float>(weighted + DoubledPrice(PriceOfBar(bars[i], priceType))) /
                   static_cast<float>(n + 1);
        out.push_back(previous);
    }
}

void WeightedAverage(const BarSeries& bars, int n, int priceType, IndicatorValues& out) {
    const float weights = static_cast<float>(n) * static_cast<float>(n + 1) / 2.0f;
    for (size_t i = static_cast<size_t>(n - 1); i < bars.size(); ++i) {
        float sum = 0.0f;
        for (int j = 0; j < n; ++j) {
            // The weight times the price is a 32-bit product.
            const uint32_t product = static_cast<uint32_t>(n - j) *
                                     static_cast<uint32_t>(PriceOfBar(bars[i - static_cast<size_t>(j)], priceType));
            sum = static_cast<float>(sum + static_cast<double>(static_cast<int32_t>(product)));
        }
        out.push_back(sum / weights);
    }
}


int32_t PriceOfBar(const stock& bar, int priceType) {
    switch (priceType) {
    case 0: return bar.open;
    case 1: return bar.high;
    case 2: return bar.low;
    default: return bar.close;
    }
}

void CalculateMAL(const BarSeries* bars, INDEX_LINE* line, bool exponential, int source) {
    if (!bars || !line) return;
    const int n = line->m_nDays;
    IndicatorValues& out = line->m_arValue;
    out.clear();
    if (n < 1 || static_cast<size_t>(n) > bars->size()) return;
    if (exponential && source != AVERAGE_AMOUNT) {
        SeededExponentialAverage(*bars, n, source, out);
    } else if (source != AVERAGE_PRICE || line->m_nMaType < 1) {
        SimpleAverage(*bars, n, source, line->m_nPriceType, out);
    } else if (line->m_nMaType == 1) {
        ExponentialFromFirstBar(*bars, n, line->m_nPriceType, out);
    } else {
        WeightedAverage(*bars, n, line->m_nPriceType, out);
    }
}


INDEX_LINE TemporaryLine(int days) {
    INDEX_LINE line;
    line.m_nDays = days;
    return line;
}

// The mean of the first n closes, in double precision.
double MeanOfFirstCloses(const BarSeries& bars, int n) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += bars[static_cast<size_t>(i)].close;
    return sum / n;
}

void ClearBand(INDEX_BAND* block) {
    block->m_arMid.clear();
    block->m_arUpper.clear();
    block->m_arLower.clear();
}

// Both band formulas need at least one bar more than their length.
bool BandLengthFits(const BarSeries& bars, int n) { return n >= 1 && static_cast<size_t>(n) < bars.size(); }


void CalculateMACD(const BarSeries* bars, INDEX_MACD* block) {
    if (!bars) return;
    block->m_arDif.clear();
    block->m_arDea.clear();
    const int shortDays = std::min(block->m_nShort, block->m_nLong);
    const int longDays = std::max(block->m_nShort, block->m_nLong);
    if (shortDays == longDays || shortDays < 1) return;
    INDEX_LINE longLine = TemporaryLine(longDays);
    INDEX_LINE shortLine = TemporaryLine(shortDays);
    before::CalculateMAL(bars, &longLine, true, AVERAGE_PRICE);
    before::CalculateMAL(bars, &shortLine, true, AVERAGE_PRICE);
    if (longLine.m_arValue.size() < 2) return;
    const size_t offset = static_cast<size_t>(longDays - shortDays);
    for (size_t k = 0; k < longLine.m_arValue.size(); ++k)
        block->m_arDif.push_back(shortLine.m_arValue[k + offset] - longLine.m_arValue[k]);

    // NOTE: a signal length below 1 would divide by zero; it gives no DEA.
    const int signal = block->m_nSignal;
    const IndicatorValues& dif = block->m_arDif;
    if (signal < 1 || dif.size() < static_cast<size_t>(signal)) return;
    double sum = 0.0;
    for (int i = 0; i < signal; ++i) sum += dif[static_cast<size_t>(i)];
    float dea = static_cast<float>(sum / signal);
    block->m_arDea.push_back(dea);
    for (size_t i = static_cast<size_t>(signal); i < dif.size(); ++i) {
        dea = static_cast<float>(((signal - 1) * static_cast<double>(dea) + 2.0 * dif[i]) / (signal + 1));
        block->m_arDea.push_back(dea);
    }
}

void CalculateMA_BIAS(const BarSeries* bars, INDEX_MABIAS* block, bool price) {
    if (!bars) return;
    for (int pair = 0; pair < 2; ++pair) {
        const int longDays = std::max(block->m_nPair[pair][0], block->m_nPair[pair][1]);
        const int shortDays = std::min(block->m_nPair[pair][0], block->m_nPair[pair][1]);
        // Too short a series keeps the line it had.
        if (static_cast<int64_t>(bars->size()) < longDays - 1) continue;
        INDEX_LINE longLine = TemporaryLine(longDays);
        INDEX_LINE shortLine = TemporaryLine(shortDays);
        const int source = price ? AVERAGE_PRICE : AVERAGE_VOLUME;
        before::CalculateMAL(bars, &longLine, true, source);
        before::CalculateMAL(bars, &shortLine, true, source);
        IndicatorValues& out = block->m_arValue[pair];
        out.clear();
        // The short line has at least as many values; an empty one (a length
        // below 1) writes nothing.
        for (size_t j = 0; j < longLine.m_arValue.size() && j < shortLine.m_arValue.size(); ++j)
            out.push_back(shortLine.m_arValue[j] - longLine.m_arValue[j]);
    }
}

void CalculateBBI(const BarSeries* bars, INDEX_LINES<2>* block) {
    if (!bars) return;
    constexpr int kLengths[4] = {3, 6, 12, 24};
    INDEX_LINE averages[4];
    for (int i = 0; i < 4; ++i) {
        averages[i] = TemporaryLine(kLengths[i]);
        before::CalculateMAL(bars, &averages[i], false, AVERAGE_PRICE);
    }
    IndicatorValues& bbi = block->m_Line[0].m_arValue;
    IndicatorValues& close = block->m_Line[1].m_arValue;
    bbi.clear();
    close.clear();
    if (bars->size() < 24) return;
    for (size_t l = 0; l + 24 <= bars->size(); ++l) {
        double sum = 0.0;
        for (int i = 0; i < 4; ++i) sum += averages[i].m_arValue[l + 24 - static_cast<size_t>(kLengths[i])];
        bbi.push_back(static_cast<float>(sum * 0.25));
        close.push_back(static_cast<float>((*bars)[l + 23].close));
    }
}

void CalculateBLJ(const BarSeries* bars, INDEX_BAND* block) {
    if (!bars) return;
    ClearBand(block);
    const int n = block->m_nDays;
    if (!BandLengthFits(*bars, n)) return;
    double mean = MeanOfFirstCloses(*bars, n);
    block->m_arMid.push_back(static_cast<float>(mean));
    for (size_t i = static_cast<size_t>(n); i < bars->size(); ++i) {
        mean = (n * mean + (*bars)[i].close - (*bars)[i - static_cast<size_t>(n)].close) / n;
        block->m_arMid.push_back(static_cast<float>(mean));
    }
    const int width = block->m_nWidth;
    for (size_t j = 0; j < block->m_arMid.size(); ++j) {
        const float middle = block->m_arMid[j];
        if (j <= static_cast<size_t>(n)) {
            block->m_arUpper.push_back(-10.0f);
            block->m_arLower.push_back(-10.0f);
            continue;
        }
        long double squares = 0.0L;
        for (int k = 0; k < n; ++k) {
            const float difference = middle - static_cast<float>((*bars)[j + static_cast<size_t>(k)].close);
            squares += difference * difference;
        }
        const double deviation = std::sqrt(static_cast<double>(squares / n));
        block->m_arUpper.push_back(static_cast<float>(middle + width * deviation));
        block->m_arLower.push_back(static_cast<float>(middle - width * deviation));
    }
}

void CalculateBB(const BarSeries* bars, INDEX_BB* block) {
    if (!bars) return;
    INDEX_BAND bands;
    bands.m_nDays = block->m_nDays;
    bands.m_nWidth = block->m_nWidth;
    before::CalculateBLJ(bars, &bands);
    IndicatorValues& out = block->m_arValue;
    out.clear();
    const size_t first = static_cast<size_t>(std::max(block->m_nDays - 1, 0));
    for (size_t i = 0; i < bands.m_arMid.size(); ++i) {
        const stock& bar = (*bars)[i + first];
        const long double typical = (static_cast<int64_t>(bar.close) + bar.low + bar.high) / 3.0L;
        const double width = static_cast<double>(bands.m_arUpper[i]) - bands.m_arLower[i];
        // NOTE: the bands have no width over their first N + 1 elements (and
        // for a flat price); there the price counts as standing in the middle,
        // so the line keeps one value per bar instead of ending at once.
        out.push_back(width > 0.0 ? static_cast<float>((typical - bands.m_arLower[i]) / width) : 0.5f);
    }
}

void CalculateMIKE(const BarSeries* bars, INDEX_MIKE* block) {
    if (!bars) return;
    IndicatorValues* lines[6] = {&block->m_arWr, &block->m_arMr, &block->m_arSr,
                                 &block->m_arWs, &block->m_arMs, &block->m_arSs};
    for (IndicatorValues* line : lines) line->clear();
    const int n = block->m_nDays;
    if (n < 1 || bars->size() < static_cast<size_t>(n)) return;
    for (size_t i = 0; i + static_cast<size_t>(n) <= bars->size(); ++i) {
        double highest = (*bars)[i].high;
        double lowest = (*bars)[i].low;
        for (size_t j = i; j < i + static_cast<size_t>(n); ++j) {
            highest = std::max<double>(highest, (*bars)[j].high);
            lowest = std::min<double>(lowest, (*bars)[j].low);
        }
        const double typical = (lowest + highest + (*bars)[i + static_cast<size_t>(n) - 1].close) / 3.0;
        block->m_arWr.push_back(static_cast<float>(2 * typical - lowest));
        block->m_arMr.push_back(static_cast<float>(typical - lowest + highest));
        block->m_arSr.push_back(static_cast<float>(2 * highest - lowest));
        block->m_arWs.push_back(static_cast<float>(2 * typical - highest));
        block->m_arMs.push_back(static_cast<float>(typical - highest + lowest));
        block->m_arSs.push_back(static_cast<float>(2 * lowest - highest));
    }
}

// The n-value running average in double of MASS's ranges.
void RunningAverage(const std::vector<double>& values, size_t n, std::vector<double>& out) {
    out.clear();
    if (n < 1 || values.size() < n) return;
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) sum += values[i];
    out.push_back(sum / static_cast<double>(n));
    for (size_t i = n; i < values.size(); ++i) {
        sum += values[i] - values[i - n];
        out.push_back(sum / static_cast<double>(n));
    }
}

void CalculateMASS(const BarSeries* bars, INDEX_MASS* block) {
    IndicatorValues& out = block->m_arValue;
    out.clear();
    const int n = block->m_nDays;
    if (n < 1 || static_cast<int64_t>(bars->size()) < static_cast<int64_t>(n) + 17) return;
    std::vector<double> ranges, a, r;
    for (const stock& bar : *bars) ranges.push_back(static_cast<double>(static_cast<int64_t>(bar.high) - bar.low));
    RunningAverage(ranges, 9, a);
    RunningAverage(a, 9, r);
    const size_t days = static_cast<size_t>(n);
    for (size_t l = 0; l + days < r.size(); ++l) {
        double sum = 0.0;
        bool defined = true;
        for (size_t m = l; m < l + days; ++m) {
            defined = defined && r[m] != 0.0;
            if (defined) sum += a[m + 9] / r[m];
        }
        out.push_back(defined ? static_cast<float>(sum) : 0.0f);
    }
}

}  // namespace before

namespace {

// Where two result arrays first differ, bit for bit; empty when they do not.
std::string FirstDifference(const IndicatorValues& expected, const IndicatorValues& actual) {
    if (expected.size() != actual.size())
        return "sizes " + std::to_string(expected.size()) + " and " + std::to_string(actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
        if (std::bit_cast<uint32_t>(expected[i]) != std::bit_cast<uint32_t>(actual[i]))
            return "element " + std::to_string(i) + ": " + std::to_string(expected[i]) + " and " +
                   std::to_string(actual[i]);
    return {};
}

#define EXPECT_SAME_BITS(expected, actual) EXPECT_EQ(FirstDifference(expected, actual), "") << #actual

struct Scale {
    const char* name;
    int32_t start;
    int32_t step;     // the largest move from bar to bar
    int64_t volume;   // the largest volume
};

// Price levels from a few units to past where floats hold every whole number
// and where doubling wraps, a market around zero, and volumes from small to
// past 2^53.
const Scale kScales[] = {
    {"small prices", 100, 3, 50},
    {"gold in raw units", 304500, 40, 5000},
    {"three million", 3000000, 500, 100000},
    {"just under 2^23", 8388000, 300, 1000000},
    {"past 2^24", 16777000, 700, 30000000},
    {"doubling wraps", 1500000000, 20000, int64_t{1} << 40},
    {"negative", -50000, 60, 10},
    {"around zero", 0, 40, int64_t{1} << 55},
};

BarSeries RandomWalk(const Scale& scale, size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int32_t> move(-scale.step, scale.step);
    std::uniform_int_distribution<int64_t> volume(0, scale.volume);
    BarSeries bars(count);
    int64_t price = scale.start;
    for (stock& bar : bars) {
        price = std::clamp<int64_t>(price + move(random), INT32_MIN + 4 * int64_t{scale.step},
                                    INT32_MAX - 4 * int64_t{scale.step});
        bar = stock{};
        bar.open = static_cast<int32_t>(price);
        bar.close = static_cast<int32_t>(price + move(random));
        bar.high = std::max(bar.open, bar.close) + std::abs(move(random));
        bar.low = std::min(bar.open, bar.close) - std::abs(move(random));
        bar.volume = volume(random);
        bar.amount = volume(random);
    }
    return bars;
}

// Series that end formulas early or hold them still: none, one bar, a flat
// run, a step, and extremes of the 32-bit prices.
std::vector<BarSeries> EdgeSeries() {
    std::vector<BarSeries> series;
    series.push_back({});
    for (size_t count : {1, 2, 3, 40}) {
        for (int32_t price : {0, 7, 304500, -304500, INT32_MAX, INT32_MIN + 1}) {
            BarSeries bars(count);
            for (size_t i = 0; i < count; ++i) {
                bars[i] = stock{};
                bars[i].open = bars[i].high = bars[i].low = bars[i].close = price;
                bars[i].volume = bars[i].amount = price < 0 ? -int64_t{price} : price;
            }
            series.push_back(bars);
        }
    }
    BarSeries step(60);
    for (size_t i = 0; i < step.size(); ++i) {
        step[i] = stock{};
        step[i].open = step[i].high = step[i].low = step[i].close = i < 30 ? 1000 : 9000000;
        step[i].volume = i < 30 ? 1 : int64_t{1} << 40;
    }
    series.push_back(step);
    return series;
}

// Every random walk and edge series the cases run over.
std::vector<BarSeries> AllSeries() {
    std::vector<BarSeries> series = EdgeSeries();
    uint32_t seed = 1;
    for (const Scale& scale : kScales)
        for (size_t count : {5, 31, 130, 700}) series.push_back(RandomWalk(scale, count, seed++));
    // A long run, where a drifting single-precision sum shows.
    series.push_back(RandomWalk(kScales[2], 5000, 99));
    series.push_back(RandomWalk(kScales[4], 5000, 100));
    return series;
}

const std::vector<BarSeries>& Series() {
    static const std::vector<BarSeries> series = AllSeries();
    return series;
}

// Lengths around the series' own sizes and the usual ones.
std::vector<int> Lengths(size_t count) {
    std::vector<int> lengths = {-1, 0, 1, 2, 3, 5, 9, 12, 26, 30, 120};
    for (int near : {-1, 0, 1}) lengths.push_back(static_cast<int>(count) + near);
    return lengths;
}

}  // namespace

TEST(FormulaIdentity, EveryKindOfAverageLineGivesTheSameBits) {
    for (size_t s = 0; s < Series().size(); ++s) {
        const BarSeries& bars = Series()[s];
        for (int days : Lengths(bars.size()))
            for (int source : {AVERAGE_PRICE, AVERAGE_VOLUME, AVERAGE_AMOUNT})
                for (bool exponential : {false, true})
                    for (int kind : {0, 1, 2})
                        for (int priceType : {0, 1, 2, 3}) {
                            if (source != AVERAGE_PRICE && priceType != 3) continue;
                            SCOPED_TRACE("series " + std::to_string(s) + " days " + std::to_string(days) +
                                         " source " + std::to_string(source) + " exponential " +
                                         std::to_string(exponential) + " kind " + std::to_string(kind) +
                                         " price " + std::to_string(priceType));
                            INDEX_LINE expected;
                            expected.m_nDays = days;
                            expected.m_nMaType = kind;
                            expected.m_nPriceType = priceType;
                            INDEX_LINE actual = expected;
                            // The line held values of a longer series before.
                            actual.m_arValue.assign(bars.size() + 5, 1.0f);
                            before::CalculateMAL(&bars, &expected, exponential, source);
                            CalculateMAL(&bars, &actual, exponential, source);
                            EXPECT_SAME_BITS(expected.m_arValue, actual.m_arValue);
                        }
    }
}

namespace {

// An average line of the default kind, bit for bit that of its first form.
void ExpectTheLineOfTheDefinition(const BarSeries& bars, int days, bool exponential, int source) {
    INDEX_LINE expected;
    expected.m_nDays = days;
    INDEX_LINE actual = expected;
    before::CalculateMAL(&bars, &expected, exponential, source);
    CalculateMAL(&bars, &actual, exponential, source);
    EXPECT_SAME_BITS(expected.m_arValue, actual.m_arValue);
}

// The simple average of the closes, bit for bit that of its first form.
void ExpectTheSimpleAverageOfTheDefinition(const BarSeries& bars, int days) {
    ExpectTheLineOfTheDefinition(bars, days, false, AVERAGE_PRICE);
}

}  // namespace

// Mixed signs around 2^24: the sum leaves the range floats hold whole after
// the leaving value is taken off and comes back with the new one, so it is
// rounded in between, where an integer slide would not round it.
TEST(FormulaIdentity, AnAverageWhoseSumLeavesTheWholeRangeBetweenItsStepsGivesTheSameBits) {
    constexpr int32_t kPastWhole = (int32_t{1} << 24) + 1;
    BarSeries bars(41);
    for (size_t i = 0; i < bars.size(); ++i) {
        bars[i] = stock{};
        bars[i].close = i % 2 ? kPastWhole : -100 - static_cast<int32_t>(i);
    }
    for (int days : {2, 3, 4}) {
        SCOPED_TRACE("days " + std::to_string(days));
        ExpectTheSimpleAverageOfTheDefinition(bars, days);
    }
}

// Long series whose window sums cross 2^24 and come back at bars inside a
// run of eight and inside a later chunk of thousands of bars, and a single
// price past 2^24 deep in the series: the sums slid eight bars at a time
// must hand over to the step-by-step slide exactly where a step leaves the
// whole range, and sums whose 32-bit lanes wrap must not pass for whole.
TEST(FormulaIdentity, AverageSumsThatLeaveTheWholeRangeDeepInALongSeriesGiveTheSameBits) {
    constexpr int32_t kWholeLimit = int32_t{1} << 24;
    for (int days : {1, 2, 7, 8, 9, 30}) {
        const int32_t level = kWholeLimit / days;
        struct Case {
            const char* name;
            int32_t (*price)(size_t bar, int32_t level);
        };
        const Case cases[] = {
            {"a level just under the limit, pushed over it now and then",
             [](size_t bar, int32_t level) { return level - 40 + static_cast<int32_t>((bar * 7919) % 97) + (bar % 1201 < 9 ? 200 : 0); }},
            {"one price past the limit deep in the series",
             [](size_t bar, int32_t level) { return bar == 6003 ? kWholeLimit + 5 : level / 2 + static_cast<int32_t>(bar % 13); }},
            {"a swing from far below to far above the limit",
             [](size_t bar, int32_t level) { return static_cast<int32_t>((level / 4) * (bar % 9000 < 4500 ? 1 : 5)) - static_cast<int32_t>(bar % 3); }},
            {"prices of 2^30 either way, whose differences wrap 32 bits",
             [](size_t bar, int32_t level) { return bar > 5000 && bar < 7000 ? (bar % 2 ? 1 : -1) * (int32_t{1} << 30) : level / 3; }},
        };
        for (const Case& shape : cases) {
            SCOPED_TRACE(std::string(shape.name) + ", days " + std::to_string(days));
            BarSeries bars(12000);
            for (size_t i = 0; i < bars.size(); ++i) {
                bars[i] = stock{};
                bars[i].close = shape.price(i, level);
            }
            ExpectTheSimpleAverageOfTheDefinition(bars, days);
        }
    }
}

// The sums slid eight bars at a time straight from the records: every length
// of the tail after the last group of eight, and a price past 2^24 at each
// place of a group, where the slide hands over to the step-by-step loop.
TEST(FormulaIdentity, SlidingSumsGiveTheSameBitsForEveryTailAndWhereverAGroupLeavesTheWholeRange) {
    for (int days : {1, 2, 7, 8, 9, 30}) {
        for (size_t extra = 0; extra < 24; ++extra) {
            const size_t size = static_cast<size_t>(days) + 64 + extra;
            SCOPED_TRACE("days " + std::to_string(days) + ", bars " + std::to_string(size));
            BarSeries walk(size);
            for (size_t i = 0; i < size; ++i) {
                walk[i] = stock{};
                walk[i].close = 304500 + static_cast<int32_t>((i * 7919) % 4001) - 2000;
            }
            ExpectTheSimpleAverageOfTheDefinition(walk, days);
        }
        for (size_t place = 0; place < 16; ++place) {
            SCOPED_TRACE("days " + std::to_string(days) + ", past 2^24 at " + std::to_string(place));
            BarSeries bars(200);
            for (size_t i = 0; i < bars.size(); ++i) {
                bars[i] = stock{};
                bars[i].close = i == 96 + place ? (int32_t{1} << 24) + 5 : 304500 + static_cast<int32_t>(i % 13);
            }
            ExpectTheSimpleAverageOfTheDefinition(bars, days);
        }
    }
}

// A series long enough for the slide to take two parts at once (the second
// from its window's own sum): every tail, and a price past 2^24 in the first
// part, in the window before the second part's start and either side of it
// (where the parts meet), and in the second part.
TEST(FormulaIdentity, SlidingSumsInTwoPartsGiveTheSameBits) {
    constexpr size_t kSize = 70000;
    for (int days : {1, 8, 9, 30}) {
        const auto walk = [](size_t i) { return 304500 + static_cast<int32_t>((i * 7919) % 4001) - 2000; };
        for (size_t extra = 0; extra < 17; ++extra) {
            SCOPED_TRACE("days " + std::to_string(days) + ", bars " + std::to_string(kSize + extra));
            BarSeries bars(kSize + extra);
            for (size_t i = 0; i < bars.size(); ++i) {
                bars[i] = stock{};
                bars[i].close = walk(i);
            }
            ExpectTheSimpleAverageOfTheDefinition(bars, days);
        }
        std::vector<size_t> places = {1000, 1003, kSize - 20};
        for (size_t place = kSize / 2 - 48; place < kSize / 2 + 48; ++place) places.push_back(place);
        for (size_t place : places) {
            SCOPED_TRACE("days " + std::to_string(days) + ", past 2^24 at " + std::to_string(place));
            BarSeries bars(kSize);
            for (size_t i = 0; i < bars.size(); ++i) {
                bars[i] = stock{};
                bars[i].close = i == place ? (int32_t{1} << 24) + 5 : walk(i);
            }
            ExpectTheSimpleAverageOfTheDefinition(bars, days);
        }
    }
}

// The chain of single-precision additions that takes over where the window
// sums pass 2^24: at the chart's price level (MA(60) and MA(120) of prices
// near 3045.00 in raw units), handing back to the integer rounding where a
// value past 2^24 enters or leaves, and where volumes' sums pass 2^52.
TEST(FormulaIdentity, AverageSumsPastTheWholeRangeGiveTheSameBitsOnEveryPath) {
    struct Case {
        const char* name;
        int source;
        void (*fill)(stock& bar, size_t i);
    };
    const Case cases[] = {
        {"a walk at the chart's price level", AVERAGE_PRICE,
         [](stock& bar, size_t i) { bar.close = 304500 + static_cast<int32_t>((i * 7919) % 4001) - 2000; }},
        {"prices past 2^24 for a stretch deep in the series", AVERAGE_PRICE,
         [](stock& bar, size_t i) {
             bar.close = (i > 6000 && i < 6100 ? (int32_t{1} << 24) + 3 : 304500) + static_cast<int32_t>(i % 17);
         }},
        // The float chain's lanes: sums that cross 2^25 and come back (segments
        // stepped in turn), odd and even states, a negative stretch.
        {"a walk whose window sums cross 2^25", AVERAGE_PRICE,
         [](stock& bar, size_t i) {
             bar.close = 279620 + static_cast<int32_t>((i * 7919) % 4001) - 2000 + (i / 1500 % 2 ? 400 : -400);
         }},
        {"a walk that turns negative", AVERAGE_PRICE,
         [](stock& bar, size_t i) {
             bar.close = (i > 9000 && i < 9300 ? -304500 : 304500) + static_cast<int32_t>((i * 31) % 977);
         }},
        {"volumes within 2^24 whose window holds one past 2^52", AVERAGE_VOLUME,
         [](stock& bar, size_t i) {
             bar.volume = i == 5 ? int64_t{1} << 53 : int64_t{16000000} + static_cast<int64_t>((i * 31) % 777);
         }},
        {"volumes whose sums climb from past 2^24 to past 2^52 and back", AVERAGE_VOLUME,
         [](stock& bar, size_t i) {
             bar.volume = i % 3000 < 1500 ? int64_t{16777215} - static_cast<int64_t>(i % 5) : int64_t{1} << 40;
         }},
    };
    for (const Case& shape : cases) {
        BarSeries bars(12000);
        for (size_t i = 0; i < bars.size(); ++i) {
            bars[i] = stock{};
            shape.fill(bars[i], i);
        }
        for (int days : {2, 30, 60, 120, 1000}) {
            SCOPED_TRACE(std::string(shape.name) + ", days " + std::to_string(days));
            ExpectTheLineOfTheDefinition(bars, days, false, shape.source);
        }
    }
}

namespace {

// MACD's lines of those lengths over the bars against the definition's.
void ExpectTheMacdOfTheDefinition(const BarSeries& bars, int shortDays, int longDays, int signal) {
    INDEX_MACD expected;
    expected.m_nShort = shortDays;
    expected.m_nLong = longDays;
    expected.m_nSignal = signal;
    INDEX_MACD actual = expected;
    before::CalculateMACD(&bars, &expected);
    CalculateMACD(&bars, &actual);
    EXPECT_SAME_BITS(expected.m_arDif, actual.m_arDif);
    EXPECT_SAME_BITS(expected.m_arDea, actual.m_arDea);
}

}  // namespace

// Series long enough for the seeded lines' segments to be stepped in lanes
// from estimated states: where the estimate is near (a walk), far (jumps
// between levels at segment-like distances, so that a segment's early steps
// do not meet its predecessor's end and it is stepped again) and exact
// (flat prices), at every length that matters.
TEST(FormulaIdentity, SeededLinesSteppedInSegmentsGiveTheSameBits) {
    struct Case {
        const char* name;
        int32_t (*price)(size_t bar);
    };
    const Case cases[] = {
        {"a walk at the chart's price level",
         [](size_t bar) { return 304500 + static_cast<int32_t>((bar * 7919) % 4001) - 2000; }},
        {"jumps between far levels",
         [](size_t bar) { return (bar / 613) % 2 ? 8000000 - static_cast<int32_t>(bar % 29) : 100 + static_cast<int32_t>(bar % 7); }},
        {"steps of every size from 1 to 2^22, whose segments stepped again meet their lanes part-way",
         [](size_t bar) { return 304500 + ((bar / 1000) % 2 ? int32_t{1} << ((bar / 2000) % 23) : 0); }},
        {"flat prices", [](size_t) { return 304500; }},
        {"negative prices", [](size_t bar) { return -50000 - static_cast<int32_t>((bar * 31) % 977); }},
        {"a close past 2^23 deep in the series",
         [](size_t bar) { return bar == 20000 ? (int32_t{1} << 23) + 1 : 304500 + static_cast<int32_t>(bar % 101); }},
    };
    for (const Case& shape : cases) {
        BarSeries bars(40000);
        for (size_t i = 0; i < bars.size(); ++i) {
            bars[i] = stock{};
            bars[i].open = bars[i].high = bars[i].low = bars[i].close = shape.price(i);
            bars[i].volume = 1;
        }
        for (int days : {1, 2, 9, 12, 26, 30, 120, 400}) {
            SCOPED_TRACE(std::string(shape.name) + ", days " + std::to_string(days));
            ExpectTheLineOfTheDefinition(bars, days, true, AVERAGE_PRICE);
        }
        SCOPED_TRACE(std::string(shape.name) + ", MACD(12,26,9)");
        ExpectTheMacdOfTheDefinition(bars, 12, 26, 9);
    }
}

namespace {

struct PriceShape {
    const char* name;
    int32_t (*price)(size_t bar);
};

const PriceShape kWalk{"a walk", [](size_t bar) { return 304500 + static_cast<int32_t>((bar * 7919) % 4001) - 2000; }};
const PriceShape kJumps{"jumps", [](size_t bar) {
                            return (bar / 97) % 2 ? 8000000 - static_cast<int32_t>(bar % 29)
                                                  : 100 + static_cast<int32_t>(bar % 7);
                        }};

// MACD of those lengths over the shape's prices, from `size` bars to a few
// more, against the definition's.
void ExpectTheMacdAround(const PriceShape& shape, const int (&length)[3], size_t size,
                         const std::vector<size_t>& extras = {0, 1, 2, 3, 17}) {
    for (size_t extra : extras) {
        BarSeries bars(size + extra);
        SCOPED_TRACE(std::string(shape.name) + ", lengths " + std::to_string(length[0]) + "," +
                     std::to_string(length[1]) + "," + std::to_string(length[2]) + ", bars " +
                     std::to_string(bars.size()));
        for (size_t i = 0; i < bars.size(); ++i) {
            bars[i] = stock{};
            bars[i].open = bars[i].high = bars[i].low = bars[i].close = shape.price(i);
            bars[i].volume = 1;
        }
        ExpectTheMacdOfTheDefinition(bars, length[0], length[1], length[2]);
    }
}

}  // namespace

// MACD's two seeded lines stepped together in lanes: bar counts around
// where the lanes take a first round and a second one (the long line's early
// steps times 33, and twice that), for lengths whose early steps differ, on
// a walk, on jumps whose segments are stepped again, and at the largest and
// smallest prices the lanes take; without a signal, the lines' lanes alone.
TEST(FormulaIdentity, MacdLinesSteppedTogetherGiveTheSameBits) {
    const PriceShape cases[] = {
        kWalk,
        kJumps,
        {"near 2^23", [](size_t bar) { return (int32_t{1} << 23) - static_cast<int32_t>((bar * 31) % 5000); }},
        {"tiny", [](size_t bar) { return 1 + static_cast<int32_t>((bar * 7) % 3); }},
        {"past 2^24 where only the short line steps",
         [](size_t bar) { return bar == 20 ? (int32_t{1} << 24) + 1 : 304500 + static_cast<int32_t>(bar % 101); }},
    };
    const int lengths[][3] = {{12, 26, 9}, {5, 60, 9}, {2, 3, 2}, {12, 26, 0}};
    for (const PriceShape& shape : cases) {
        for (const auto& length : lengths) {
            const size_t warm = 5 * static_cast<size_t>(length[1] + 1) + 16;
            for (size_t round : {33 * warm, 66 * warm + 32 * 16})
                ExpectTheMacdAround(shape, length, static_cast<size_t>(length[1]) + round - 1);
        }
    }
}

// MACD's signal stepped in the lines' rounds: bar counts around where its
// lanes take a first round and a second one (the lines' early steps and the
// signal's, then 32 times the lines' more, or a first round of the longest
// segments before), for signal lengths whose early steps differ, on a walk
// and on jumps whose segments are stepped again.
TEST(FormulaIdentity, MacdSignalSteppedWithTheLinesGivesTheSameBits) {
    const PriceShape cases[] = {
        kWalk,
        kJumps,
        {"a lone jump", [](size_t bar) { return bar % 3001 == 3000 ? 8000000 : 304500 + static_cast<int32_t>(bar % 13); }},
    };
    const int lengths[][3] = {{12, 26, 9}, {5, 60, 1}, {2, 3, 40}};
    for (const PriceShape& shape : cases) {
        for (const auto& length : lengths) {
            const size_t lines = 5 * static_cast<size_t>(length[1] + 1) + 16;
            const size_t warm = lines + 16 * static_cast<size_t>(length[2] + 1) + 16;
            for (size_t round : {warm + 32 * lines, 2 * warm + 16 * 2048 + 32 * lines})
                ExpectTheMacdAround(shape, length, static_cast<size_t>(length[1]) + round - 1);
        }
    }
}

// MACD's signal in the lanes by the reciprocal's product and its correction
// (lengths whose divisor takes it, and 48, whose divisor divides): where DIF
// crosses zero every few bars, at the smallest and largest closes the lanes
// take, where DEA decays towards zero over closes of 0, and at every tail
// length after a round.
TEST(FormulaIdentity, MacdSignalByTheReciprocalGivesTheSameBits) {
    const PriceShape cases[] = {
        {"DIF crossing zero often",
         [](size_t bar) {
             const int32_t phase = static_cast<int32_t>(bar % 40);
             return 304500 + 300 * (phase < 20 ? phase : 40 - phase) + static_cast<int32_t>((bar * 7919) % 13);
         }},
        {"tiny", [](size_t bar) { return 1 + static_cast<int32_t>((bar * 7) % 3); }},
        {"near 2^23", [](size_t bar) { return (int32_t{1} << 23) - static_cast<int32_t>((bar * 31) % 5000); }},
        {"closes of 0 after a walk", [](size_t bar) { return bar < 2500 ? 304500 + static_cast<int32_t>(bar % 101) : 0; }},
        {"negative", [](size_t bar) { return -50000 - static_cast<int32_t>((bar * 31) % 977); }},
    };
    const int lengths[][3] = {{12, 26, 9}, {5, 35, 5}, {12, 26, 48}, {2, 3, 1}};
    std::vector<size_t> everyTail(16);
    for (size_t tail = 0; tail < everyTail.size(); ++tail) everyTail[tail] = tail;
    for (const PriceShape& shape : cases)
        for (const auto& length : lengths) ExpectTheMacdAround(shape, length, 10000, everyTail);
}

TEST(FormulaIdentity, MacdAndTheAverageDifferencesGiveTheSameBits) {
    const int lengths[][3] = {{12, 26, 9}, {26, 12, 9}, {2, 3, 2}, {5, 5, 3}, {1, 2, 1},  {3, 60, 0},
                              {0, 3, 2},   {12, 26, 400}, {-2, 4, 3}, {1, 1, 1}, {30, 120, 9}};
    for (size_t s = 0; s < Series().size(); ++s) {
        const BarSeries& bars = Series()[s];
        for (const auto& length : lengths) {
            SCOPED_TRACE("series " + std::to_string(s) + " lengths " + std::to_string(length[0]) + "," +
                         std::to_string(length[1]) + "," + std::to_string(length[2]));
            ExpectTheMacdOfTheDefinition(bars, length[0], length[1], length[2]);

            for (bool price : {true, false}) {
                INDEX_MABIAS expectedBias;
                expectedBias.m_nPair[0][0] = length[0];
                expectedBias.m_nPair[0][1] = length[1];
                expectedBias.m_nPair[1][0] = length[2];
                expectedBias.m_nPair[1][1] = length[1] + length[2];
                // A pair whose series is too short keeps the values it had.
                expectedBias.m_arValue[1] = {4.0f, 5.0f};
                INDEX_MABIAS actualBias = expectedBias;
                before::CalculateMA_BIAS(&bars, &expectedBias, price);
                CalculateMA_BIAS(&bars, &actualBias, price);
                EXPECT_SAME_BITS(expectedBias.m_arValue[0], actualBias.m_arValue[0]);
                EXPECT_SAME_BITS(expectedBias.m_arValue[1], actualBias.m_arValue[1]);
            }
        }
    }
}

namespace {

// BOLL's three lines over the bars, bit for bit those of its first form.
void ExpectTheBandsOfTheDefinition(const BarSeries& bars, int days, int width) {
    INDEX_BAND expected;
    expected.m_nDays = days;
    expected.m_nWidth = width;
    INDEX_BAND actual = expected;
    before::CalculateBLJ(&bars, &expected);
    CalculateBLJ(&bars, &actual);
    EXPECT_SAME_BITS(expected.m_arMid, actual.m_arMid);
    EXPECT_SAME_BITS(expected.m_arUpper, actual.m_arUpper);
    EXPECT_SAME_BITS(expected.m_arLower, actual.m_arLower);
}

}  // namespace

TEST(FormulaIdentity, TheBandsAndTheirDerivedLinesGiveTheSameBits) {
    for (size_t s = 0; s < Series().size(); ++s) {
        const BarSeries& bars = Series()[s];
        for (int days : Lengths(bars.size()))
            for (int width : {2, 3, 80, 0, -2}) {
                SCOPED_TRACE("series " + std::to_string(s) + " days " + std::to_string(days) + " width " +
                             std::to_string(width));
                ExpectTheBandsOfTheDefinition(bars, days, width);

                INDEX_BB expectedBB;
                expectedBB.m_nDays = days;
                expectedBB.m_nWidth = width;
                INDEX_BB actualBB = expectedBB;
                before::CalculateBB(&bars, &expectedBB);
                CalculateBB(&bars, &actualBB);
                EXPECT_SAME_BITS(expectedBB.m_arValue, actualBB.m_arValue);
            }
        INDEX_LINES<2> expectedBbi;
        INDEX_LINES<2> actualBbi;
        before::CalculateBBI(&bars, &expectedBbi);
        CalculateBBI(&bars, &actualBbi);
        EXPECT_SAME_BITS(expectedBbi.m_Line[0].m_arValue, actualBbi.m_Line[0].m_arValue);
        EXPECT_SAME_BITS(expectedBbi.m_Line[1].m_arValue, actualBbi.m_Line[1].m_arValue);
    }
}

namespace {

// BOLL over 600 bars about each level whose windows hold distances of about
// the square root of each bound (in units of the middle's last place
// squared): a flat price with spikes of heights around it, and a price that
// swings by about it at every bar (where every square is near the bound).
template <typename Bounds>
void ExpectTheBandsAboutSquareBounds(std::mt19937& random, std::initializer_list<int32_t> levels,
                                     std::initializer_list<int> lengths, Bounds boundsOf) {
    for (int32_t level : levels)
        for (int days : lengths)
            for (bool swings : {false, true})
                for (double bound : boundsOf(days)) {
                    const double unit = std::ldexp(1.0, std::ilogb(static_cast<float>(level)) - 23);
                    // The distance whose square is the bound, in raw units.
                    const double limit = std::sqrt(bound) * unit;
                    std::uniform_real_distribution<double> height(0.8 * limit, 1.2 * limit);
                    std::uniform_int_distribution<int32_t> noise(-3, 3);
                    BarSeries bars(600);
                    for (size_t i = 0; i < bars.size(); ++i) {
                        bars[i] = stock{};
                        const bool moved = swings || random() % static_cast<uint32_t>(days) == 0;
                        const int32_t move = moved ? static_cast<int32_t>(height(random)) : 0;
                        bars[i].close = level + noise(random) + (swings && i % 2 ? -move : move);
                    }
                    for (int width : {2, 3}) {
                        SCOPED_TRACE("level " + std::to_string(level) + " days " + std::to_string(days) + " swings " +
                                     std::to_string(swings) + " bound " + std::to_string(bound) + " width " +
                                     std::to_string(width));
                        ExpectTheBandsOfTheDefinition(bars, days, width);
                    }
                }
}

}  // namespace

// Windows whose squares lie either side of what a 32-bit sum of N squares
// in whole units of the middle's last place holds (2^31 / N units each), of
// what a double sum of them holds exactly (2^42 units each), and far past
// it, at price levels in several binades (one where the middles straddle
// 2^18 within a run of windows), for the usual lengths.
TEST(FormulaIdentity, BandsWhoseSquaresCrossTheWholeSumBoundGiveTheSameBits) {
    std::mt19937 random(41);
    ExpectTheBandsAboutSquareBounds(random, {304500, 262144, 3000000, 8388500, 100}, {2, 20, 26, 30}, [](int days) {
        return std::array<double, 3>{2147483647.0 / days, 0x1p42, 0x1p56};
    });
}

// Windows whose distances lie either side of 2^12 units of the middle's last
// place, below which every float square is exact and a window's sum of
// squares slides instead of being summed afresh: the same walks, at a
// negative level too, for lengths from 1 to either side of the longest whose
// sliding sums stay within 32 bits.
TEST(FormulaIdentity, BandsWhoseDistancesCrossTheExactSquareBoundGiveTheSameBits) {
    std::mt19937 random(24);
    ExpectTheBandsAboutSquareBounds(random, {304500, 262144, 2500000, 8388500, 100, -304500},
                                    {1, 2, 16, 17, 20, 26, 127, 128, 129},
                                    [](int) { return std::array<double, 3>{0x1p22, 0x1p24, 0x1p26}; });
}

// Around 500.00 (the middle's last place 1/256 raw), where most squares pass
// the 32-bit sums and the double sums' bounds are checked on each window's
// sum before its closes' extremes: spikes and swings whose squares lie
// either side of 2^31 / N units, of 2^42 / N (a sum past 2^42 of squares
// below it) and of 2^42, and far past it, for every length from 1 to 70.
TEST(FormulaIdentity, BandsAroundFiveHundredWhoseSquaresCrossTheDoubleSumsBoundsGiveTheSameBits) {
    std::mt19937 random(500);
    for (int days = 1; days <= 70; ++days)
        ExpectTheBandsAboutSquareBounds(random, {50000}, {days}, [](int n) {
            return std::array<double, 4>{2147483647.0 / n, 0x1p42 / n, 0x1p42, 0x1p56};
        });
}

namespace {

// BOLL's middle line against its chain as written, bit for bit.
void ExpectTheMiddleChainOfTheDefinition(const BarSeries& bars, int days) {
    IndicatorValues chain;
    double mean = 0.0;
    for (int i = 0; i < days; ++i) mean += bars[static_cast<size_t>(i)].close;
    mean /= days;
    chain.push_back(static_cast<float>(mean));
    for (size_t i = static_cast<size_t>(days); i < bars.size(); ++i) {
        mean = (days * mean + bars[i].close - bars[i - static_cast<size_t>(days)].close) / days;
        chain.push_back(static_cast<float>(mean));
    }
    INDEX_BAND band;
    band.m_nDays = days;
    band.m_nWidth = 2;
    CalculateBLJ(&bars, &band);
    EXPECT_SAME_BITS(chain, band.m_arMid);
}

}  // namespace

// BOLL's middle line against its chain as written, over walks long enough
// for the chain to drift from the window's integer sum: every length from 1
// to 70, price levels from negative to past 2^30 (and across binades of the
// chain's value: 26 times 322,639 is just below 2^23), from small steps to
// large ones.
TEST(FormulaIdentity, TheBandsMiddleLineFollowsItsChainOverLongWalks) {
    std::mt19937 random(26);
    for (int32_t level : {-5000, 100, 3000, 262100, 304500, 322639, 8388000, 16777000, 2000000000})
        for (int32_t step : {1, 20, 500, 30000}) {
            std::uniform_int_distribution<int32_t> move(-step, step);
            BarSeries bars(3000);
            int64_t price = level;
            for (stock& bar : bars) {
                price = std::clamp<int64_t>(price + move(random), INT32_MIN + 2 * int64_t{step}, INT32_MAX - 2 * int64_t{step});
                bar = stock{};
                bar.close = static_cast<int32_t>(price + move(random));
            }
            for (int days = 1; days <= 70; ++days) {
                SCOPED_TRACE("level " + std::to_string(level) + " step " + std::to_string(step) + " days " +
                             std::to_string(days));
                ExpectTheMiddleChainOfTheDefinition(bars, days);
            }
        }
}

// Where n * mean + C(i) passes the top of the chain's binade before C(i - n)
// takes it back (n times the price in the last 1 / (n + 1) of a power of
// two, as BOLL(26,2) around 25000.00): every length from 2 to 70 below three
// powers of two, with walks that stay across that top, and walks that swing
// both sides of it and of the binade's own top within a chunk.
TEST(FormulaIdentity, TheBandsMiddleLineFollowsItsChainWhereItsSumsPassTheBinade) {
    std::mt19937 random(2026);
    for (int top : {24, 26, 31})
        for (int days = 2; days <= 70; ++days) {
            const int32_t level = static_cast<int32_t>(std::ldexp(1.0, top) / (days + 0.5));
            for (int32_t step : {1, 20, std::max(1, level / (2 * days))}) {
                std::uniform_int_distribution<int32_t> move(-step, step);
                BarSeries bars(2000);
                int64_t price = level;
                for (stock& bar : bars) {
                    // Drawn back towards the level, so that the walk stays about the top.
                    price += move(random) + (price < level ? step / 4 : -step / 4);
                    bar = stock{};
                    bar.close = static_cast<int32_t>(std::clamp<int64_t>(price, 1, INT32_MAX));
                }
                SCOPED_TRACE("top 2^" + std::to_string(top) + " step " + std::to_string(step) + " days " +
                             std::to_string(days));
                ExpectTheMiddleChainOfTheDefinition(bars, days);
                if (days == 20 || days == 26) ExpectTheBandsOfTheDefinition(bars, days, 2);
            }
        }
}

// The chain stepped by the residue table in groups of steps: lengths about
// 26 on walks from 30.00 to past 2^24 raw units (where a unit or two of the
// chain's last place shows in the middle's floats), at the bench's level and
// at an index's (where the sums pass the binade's top), each series long enough for several chunks and ending
// at every step of a group, so that a chunk's last steps are stepped alone.
TEST(FormulaIdentity, TheBandsMiddleLineFollowsItsChainInGroupsOfSteps) {
    std::mt19937 random(426);
    for (int32_t level : {3000, 50000, 304500, 2500000, 8388000, 16777000, 300000000})
        for (int days = 22; days <= 30; ++days)
            for (size_t tail = 0; tail < 4; ++tail) {
                std::uniform_int_distribution<int32_t> move(-20, 20);
                std::uniform_int_distribution<int32_t> spread(-15, 15);
                BarSeries bars(static_cast<size_t>(days) + 3000 + tail);
                int32_t price = level;
                for (stock& bar : bars) {
                    price += move(random);
                    bar = stock{};
                    bar.close = price + spread(random);
                }
                SCOPED_TRACE("level " + std::to_string(level) + " days " + std::to_string(days) + " tail " +
                             std::to_string(tail));
                ExpectTheMiddleChainOfTheDefinition(bars, days);
            }
}

// Single closes far outside the walk (negative ones whose difference from
// the leaving close wraps 32 bits among them), entering and later leaving
// the window while the chain is stepped by whole numbers of its last place.
TEST(FormulaIdentity, TheBandsMiddleLineFollowsItsChainPastFarCloses) {
    std::mt19937 random(30);
    for (int32_t spike : {-2000000000, INT32_MIN + 1, -300000, -1, 2000000000, INT32_MAX})
        for (int32_t level : {3000, 304500}) {
            std::uniform_int_distribution<int32_t> move(-20, 20);
            BarSeries bars(2000);
            int32_t price = level;
            for (size_t i = 0; i < bars.size(); ++i) {
                price += move(random);
                bars[i] = stock{};
                bars[i].close = i % 700 == 500 ? spike : price;
            }
            for (int days : {20, 26, 27, 32}) {
                SCOPED_TRACE("spike " + std::to_string(spike) + " level " + std::to_string(level) + " days " +
                             std::to_string(days));
                ExpectTheMiddleChainOfTheDefinition(bars, days);
            }
        }
}

// A series larger than the caches, whose bands are formed in slices while
// the next block's records are fetched, and whose blocks keep their last
// closes for the next one.
TEST(FormulaIdentity, TheBandsOfALargeSeriesGiveTheSameBits) {
    const BarSeries bars = RandomWalk(kScales[1], 40000, 7);
    for (int days : {20, 26, 333}) {
        SCOPED_TRACE("days " + std::to_string(days));
        ExpectTheBandsOfTheDefinition(bars, days, 2);
    }
}

TEST(FormulaIdentity, MikeGivesTheSameBits) {
    for (size_t s = 0; s < Series().size(); ++s) {
        const BarSeries& bars = Series()[s];
        for (int days : Lengths(bars.size())) {
            SCOPED_TRACE("series " + std::to_string(s) + " days " + std::to_string(days));
            INDEX_MIKE expected;
            expected.m_nDays = days;
            INDEX_MIKE actual = expected;
            // The lines held values of a longer series before.
            actual.m_arSs.assign(bars.size() + 3, 2.0f);
            before::CalculateMIKE(&bars, &expected);
            CalculateMIKE(&bars, &actual);
            const IndicatorValues INDEX_MIKE::*lines[] = {&INDEX_MIKE::m_arWr, &INDEX_MIKE::m_arMr, &INDEX_MIKE::m_arSr,
                                                          &INDEX_MIKE::m_arWs, &INDEX_MIKE::m_arMs, &INDEX_MIKE::m_arSs};
            for (const auto line : lines) EXPECT_SAME_BITS(expected.*line, actual.*line);
        }
    }
}

TEST(FormulaIdentity, MassGivesTheSameBits) {
    for (size_t s = 0; s < Series().size(); ++s) {
        const BarSeries& bars = Series()[s];
        for (int days : Lengths(bars.size())) {
            SCOPED_TRACE("series " + std::to_string(s) + " days " + std::to_string(days));
            INDEX_MASS expected;
            expected.m_nDays = days;
            INDEX_MASS actual = expected;
            before::CalculateMASS(&bars, &expected);
            CalculateMASS(&bars, &actual);
            EXPECT_SAME_BITS(expected.m_arValue, actual.m_arValue);
        }
    }
}
