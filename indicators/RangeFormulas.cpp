#include "indicators/RangeFormulas.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "indicators/FormulaSteps.h"
#include "indicators/WindowExtremes.h"

namespace {

struct Terms {
    float up, down;
};

// The terms of bars first .. n - 1 summed in single precision, then stepped
// on: each later bar's terms come in as the oldest ones leave. Every value is
// U * 100 / D, or 100 without D.
template <typename TermsOf>
void RatioOfSums(size_t bars, size_t first, size_t n, TermsOf terms, IndicatorValues& out) {
    float up = 0.0f, down = 0.0f;
    for (size_t i = first; i < n; ++i) {
        const Terms t = terms(i);
        up += t.up;
        down += t.down;
    }
    auto store = [&] { out.push_back(down == 0.0f ? 100.0f : up * 100.0f / down); };
    store();
    for (size_t i = n; i < bars; ++i) {
        const Terms gone = terms(i - n + first), added = terms(i);
        up -= gone.up;
        down -= gone.down;
        up += added.up;
        down += added.down;
        store();
    }
}

// The n-value simple average of values by a running sum in double
// precision; element k is value k + n - 1.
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

// The n-value simple average of float values, each window summed on its own.
void WindowAverage(const IndicatorValues& values, size_t n, IndicatorValues& out) {
    out.clear();
    const float days = static_cast<float>(n);
    for (size_t i = 0; i + n <= values.size(); ++i) {
        float sum = 0.0f;
        for (size_t k = 0; k < n; ++k) sum += values[i + k];
        out.push_back(sum / days);
    }
}

// The close of each window's last bar against the middle of the window's
// range, and the range: stage one of SM and SMI.
void CloseAgainstMiddle(const BarSeries& bars, size_t n, IndicatorValues& place, IndicatorValues* range) {
    thread_local WindowExtremes extremes;
    extremes.Find(bars, n);
    for (size_t w = 0; w < extremes.highest.size(); ++w) {
        const double highest = extremes.highest[w], lowest = extremes.lowest[w];
        place.push_back(static_cast<float>(bars[w + n - 1].close - (highest + lowest) * 0.5));
        if (range) range->push_back(static_cast<float>(highest - lowest));
    }
}

}  // namespace

void CalculateAR_BR(const BarSeries* bars, INDEX_LINES<2>* block) {
    if (!bars) return;
    const BarSeries& b = *bars;
    for (int line = 0; line < 2; ++line) {
        IndicatorValues& out = block->m_Line[line].m_arValue;
        const int n = block->m_Line[line].m_nDays;
        out.clear();
        if (!LengthFits(n, b.size())) continue;
        if (line == 0) {
            RatioOfSums(b.size(), 0, static_cast<size_t>(n), [&b](size_t i) {
                return Terms{static_cast<float>(static_cast<int64_t>(b[i].high) - b[i].open),
                             static_cast<float>(static_cast<int64_t>(b[i].open) - b[i].low)};
            }, out);
        } else {
            RatioOfSums(b.size(), 1, static_cast<size_t>(n), [&b](size_t i) {
                return Terms{static_cast<float>(static_cast<int64_t>(b[i].high) - b[i - 1].close),
                             static_cast<float>(static_cast<int64_t>(b[i - 1].close) - b[i].low)};
            }, out);
        }
    }
}

void CalculateDK(const BarSeries* bars, INDEX_DK* block) {
    if (!bars) return;
    ClearAll(block->m_arDk, block->m_arMa1, block->m_arMa2);
    thread_local std::vector<double> dk, average;
    dk.clear();
    for (const stock& bar : *bars) {
        const auto value = As32(static_cast<int64_t>(bar.high) + bar.low - 2 * static_cast<int64_t>(bar.close));
        dk.push_back(value ? *value : kEmptyElement);
        block->m_arDk.push_back(static_cast<float>(dk.back()));
    }
    auto smooth = [&](int n, IndicatorValues& out) {
        if (n < 1 || static_cast<size_t>(n) >= bars->size()) return;
        RunningAverage(dk, static_cast<size_t>(n), average);
        out.assign(average.begin(), average.end());
    };
    smooth(block->m_nDays1, block->m_arMa1);
    smooth(block->m_nDays2, block->m_arMa2);
}

void CalculateMASS(const BarSeries* bars, INDEX_MASS* block) {
    if (!bars) return;
    IndicatorValues& out = block->m_arValue;
    out.clear();
    const int n = block->m_nDays;
    if (n < 1 || static_cast<int64_t>(bars->size()) < static_cast<int64_t>(n) + 17) return;
    thread_local std::vector<double> ranges, a, r;
    ranges.clear();
    for (const stock& bar : *bars) ranges.push_back(static_cast<double>(static_cast<int64_t>(bar.high) - bar.low));
    RunningAverage(ranges, 9, a);
    RunningAverage(a, 9, r);
    const size_t days = static_cast<size_t>(n);
    if (r.size() <= days) return;
    // Each ratio divided once, and the zeros of r counted up to each element,
    // for the windows below.
    thread_local std::vector<double> ratios;
    thread_local std::vector<uint32_t> zeros;
    ratios.resize(r.size());
    zeros.resize(r.size() + 1);
    zeros[0] = 0;
    for (size_t m = 0; m < r.size(); ++m) {
        ratios[m] = r[m] != 0.0 ? a[m + 9] / r[m] : 0.0;
        zeros[m + 1] = zeros[m] + (r[m] == 0.0);
    }
    // NOTE: each window adds its ratios first to last, as the definition does;
    // four windows side by side, so that no addition waits on the last.
    constexpr size_t kSide = 4;
    const size_t count = r.size() - days;
    out.resize(count);
    size_t l = 0;
    for (; l + kSide <= count; l += kSide) {
        double sums[kSide] = {};
        for (size_t k = 0; k < days; ++k)
            for (size_t j = 0; j < kSide; ++j) sums[j] += ratios[l + j + k];
        for (size_t j = 0; j < kSide; ++j) out[l + j] = static_cast<float>(sums[j]);
    }
    for (; l < count; ++l) {
        double sum = 0.0;
        for (size_t k = 0; k < days; ++k) sum += ratios[l + k];
        out[l] = static_cast<float>(sum);
    }
    // A window holding a zero range average has no value.
    for (size_t w = 0; w < count; ++w)
        if (zeros[w + days] != zeros[w]) out[w] = kEmptyElement;
}

void CalculateSM(const BarSeries* bars, INDEX_LINE* block) {
    if (!bars) return;
    IndicatorValues& out = block->m_arValue;
    out.clear();
    if (!LengthFits(block->m_nDays, bars->size())) return;
    CloseAgainstMiddle(*bars, static_cast<size_t>(block->m_nDays), out, nullptr);
}

void CalculateSMI(const BarSeries* bars, INDEX_LINE* block) {
    if (!bars) return;
    IndicatorValues& out = block->m_arValue;
    out.clear();
    const int n = block->m_nDays;
    if (n < 1 || static_cast<int64_t>(bars->size()) < 3 * static_cast<int64_t>(n) - 1) return;
    const size_t days = static_cast<size_t>(n);
    thread_local IndicatorValues place, range, place2, range2, place3, range3;
    place.clear();
    range.clear();
    CloseAgainstMiddle(*bars, days, place, &range);
    WindowAverage(place, days, place2);
    WindowAverage(range, days, range2);
    WindowAverage(place2, days, place3);
    WindowAverage(range2, days, range3);
    out.reserve(place3.size());
    for (size_t i = 0; i < place3.size(); ++i) out.push_back(Quotient(place3[i] * 200.0f, range3[i]));
}
