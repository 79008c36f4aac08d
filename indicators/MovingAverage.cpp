#include "indicators/MovingAverage.h"

#include <cstdint>

namespace {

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

}  // namespace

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
