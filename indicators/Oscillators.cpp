/*
 * Turns a chart's bar series into oscillator lines stored in the caller's block. Each Calculate
 * function reads its lengths from that block and does nothing when the series is null. The
 * stochastic pair, KDJ and KD, share one walk over rolling high/low windows and differ in their
 * smoothing step; WMS scans the same kind of window itself, while RSI and BIAS build on the shared
 * relative-strength and moving-average code. Except for OSC, the lines built here have no padding
 * for bars before the first full window, so an element's index is not its bar's index.
 */
#include "indicators/Oscillators.h"

#include <algorithm>
#include <cstdint>

#include "indicators/FormulaSteps.h"
#include "indicators/MovingAverage.h"
#include "indicators/RelativeStrength.h"
#include "indicators/WindowExtremes.h"

namespace {

// The raw stochastic of the window ending at its last bar: where the close
// stands between the window's low (0) and high (100); 50 on a flat window.
float RawStochastic(int32_t close, int32_t highest, int32_t lowest) {
    // Without this exit a flat window would divide zero by zero.
    if (highest == lowest) return 50.0f;
    // Widening to 64 bits before subtracting keeps extreme prices from overflowing. With low 100,
    // high 120 and close 115 the share is 15 / 20, giving 75.
    const float share = static_cast<float>(static_cast<int64_t>(close) - lowest) /
                        static_cast<float>(static_cast<int64_t>(highest) - lowest);
    return share * 100.0f;
}

// Calls step(i, rsv) for every bar i from n - 1 on with the raw stochastic of
// the n bars ending there.
template <typename Step>
void ForEachRawStochastic(const BarSeries& bars, int n, Step step) {
    thread_local WindowExtremes extremes;
    extremes.Find(bars, static_cast<size_t>(n));
    for (size_t w = 0; w < extremes.highest.size(); ++w) {
        // Window w covers bars w to w + n - 1, so with n = 9 the first call is for bar 8.
        const size_t bar = w + static_cast<size_t>(n) - 1;
        step(bar, RawStochastic(bars[bar].close, extremes.highest[w], extremes.lowest[w]));
    }
}

// More than n bars: the stochastic formulas' precondition.
bool LongerThan(const BarSeries& bars, int n) { return n >= 1 && static_cast<size_t>(n) < bars.size(); }

}  // namespace

void CalculateRSI(const BarSeries* bars, INDEX_RSI* block) {
    if (!bars) return;
    for (int line = 0; line < 3; ++line)
        RelativeStrength(bars->size(), block->m_nDays[line], [bars](size_t i) -> int64_t { return (*bars)[i].close; },
                         block->m_arRsi[line]);
}

void CalculateKDJ(const BarSeries* bars, INDEX_KDJ* block) {
    if (!bars) return;
    ClearAll(block->m_arK, block->m_arD, block->m_arJ);
    const int n = block->m_nDays;
    // A series of exactly n bars yields nothing, although it holds one full window.
    if (!LongerThan(*bars, n)) return;
    const int m1 = block->m_nM1 < 1 ? 3 : block->m_nM1;
    const int m2 = block->m_nM2 < 1 ? 3 : block->m_nM2;
    // NOTE: the integer quotients 1 / M are subtracted as they stand: 1 for a
    // length of 1, else 0.
    const float q1 = static_cast<float>(1 / m1), q2 = static_cast<float>(1 / m2);
    const float f1 = static_cast<float>(m1), f2 = static_cast<float>(m2);
    // Both states start at a neutral 50 that is never stored; the first stored pair has already
    // taken one step.
    float k = 50.0f, d = 50.0f;
    ForEachRawStochastic(*bars, n, [&](size_t, float rsv) {
        // K must be stepped before D, which smooths the new K. With both lengths 3 and a first raw
        // value of 80, K is 100 / 3 + 80 / 3 = 60, D is 100 / 3 + 60 / 3 = 53.33 and J is 180 -
        // 106.67 = 73.33.
        k = (f1 - 1.0f) * k / f1 + rsv / f1 - q1;
        d = (f2 - 1.0f) * d / f2 + k / f2 - q2;
        block->m_arK.push_back(k);
        block->m_arD.push_back(d);
        block->m_arJ.push_back(3.0f * k - 2.0f * d);
    });
}

void CalculateKD(const BarSeries* bars, INDEX_KD* block) {
    if (!bars) return;
    ClearAll(block->m_arK, block->m_arD);
    const int n = block->m_nDays;
    if (!LongerThan(*bars, n)) return;
    // If either smoothing length is zero both become 3, and the change is written back to the
    // block, so the caller sees it. The 64-bit product cannot overflow.
    if (static_cast<int64_t>(block->m_nM1) * block->m_nM2 == 0) block->m_nM1 = block->m_nM2 = 3;
    const float f1 = static_cast<float>(block->m_nM1), f2 = static_cast<float>(block->m_nM2);
    float k = 50.0f, d = 50.0f;
    ForEachRawStochastic(*bars, n, [&](size_t, float rsv) {
        // Unlike KDJ, 1 is taken off inside the division whatever the length: with length 3 and a
        // first raw value of 80, K is (100 + 80 - 1) / 3 = 59.67.
        k = ((f1 - 1.0f) * k + rsv - 1.0f) / f1;
        d = ((f2 - 1.0f) * d + k - 1.0f) / f2;
        block->m_arK.push_back(k);
        block->m_arD.push_back(d);
    });
}

void CalculateWMS(const BarSeries* bars, INDEX_WMS* block) {
    if (!bars) return;
    bool stopped = false;
    for (int line = 0; line < 2; ++line) {
        IndicatorValues& out = block->m_arWr[line];
        const int n = block->m_nDays[line];
        out.clear();
        // A first length above the bar count also leaves the second line empty, even if that one
        // would fit. A length below 1 empties just its own line.
        if (stopped || static_cast<int64_t>(bars->size()) < n) {
            stopped = true;
            continue;
        }
        if (n < 1) continue;
        thread_local WindowExtremes extremes;
        extremes.Find(*bars, static_cast<size_t>(n));
        out.reserve(extremes.highest.size());
        for (size_t w = 0; w < extremes.highest.size(); ++w) {
            const int64_t highest = extremes.highest[w], lowest = extremes.lowest[w];
            const int64_t close = (*bars)[w + static_cast<size_t>(n) - 1].close;
            // Measured down from the high, so it runs opposite to the raw stochastic: high 120,
            // low 100 and close 115 give 5 * 100 / 20 = 25. Where As32 yields no value for a
            // difference, the element is kEmptyElement.
            const auto above = As32(highest - close), range = As32(highest - lowest);
            out.push_back(above && range ? Quotient(static_cast<float>(*above) * 100.0f, static_cast<float>(*range))
                                         : kEmptyElement);
        }
    }
}

void CalculateBIAS(const BarSeries* bars, INDEX_BIAS* block) {
    if (!bars) return;
    for (int line = 0; line < 2; ++line) {
        const int n = block->m_nDays[line];
        if (static_cast<int64_t>(bars->size()) <= n) continue;
        thread_local INDEX_LINE average;
        average.m_nDays = n;
        // The seeded exponential average has its first element at bar n - 1, hence the offset when
        // closes are paired with it below. A length below 1 gets past the size test, but then the
        // average comes back empty and so does the line.
        CalculateMAL(bars, &average, true, AVERAGE_PRICE);
        IndicatorValues& out = block->m_arBias[line];
        out.clear();
        out.reserve(average.m_arValue.size());
        for (size_t j = 0; j < average.m_arValue.size(); ++j) {
            const float close = static_cast<float>((*bars)[j + static_cast<size_t>(n) - 1].close);
            const float mean = average.m_arValue[j];
            // A close of 110 over a mean of 100 gives about 10, the percentage distance from the
            // average.
            out.push_back(mean == 0.0f ? kEmptyElement : (close / mean - 1.0f) * 100.0f);
        }
    }
}

void CalculateMTM(const BarSeries* bars, INDEX_MTM* block) {
    if (!bars) return;
    IndicatorValues& mtm = block->m_arMtm;
    IndicatorValues& average = block->m_MaLine.m_arValue;
    ClearAll(mtm, average);
    const int n = block->m_nDays;
    if (!LongerThan(*bars, n)) return;
    mtm.reserve(bars->size() - static_cast<size_t>(n));
    // Element i is the close of bar i + n less that of bar i, so the line is n elements shorter
    // than the series.
    for (size_t i = 0; i + static_cast<size_t>(n) < bars->size(); ++i)
        mtm.push_back(static_cast<float>(static_cast<int64_t>((*bars)[i + static_cast<size_t>(n)].close) - (*bars)[i].close));
    const int m = block->m_MaLine.m_nDays;
    // The average needs more than m momentum values; otherwise it stays empty while the momentum
    // line is kept.
    if (m < 1 || static_cast<size_t>(m) >= mtm.size()) return;
    const float days = static_cast<float>(m);
    float sum = 0.0f;
    for (size_t j = 0; j < static_cast<size_t>(m); ++j) sum += mtm[j];
    // The plain mean of the first m values seeds the average, then each new value weighs 1 / m.
    // For momentum 4, 2, 6 and m = 2 the line is 3, then (3 + 6) / 2 = 4.5. Its element k belongs
    // to momentum element k + m - 1.
    float value = sum / days;
    average.push_back(value);
    for (size_t j = static_cast<size_t>(m); j < mtm.size(); ++j) {
        value = ((days - 1.0f) * value + mtm[j]) / days;
        average.push_back(value);
    }
}

void CalculateOSC(const BarSeries* bars, INDEX_LINE* block) {
    if (!bars) return;
    IndicatorValues& out = block->m_arValue;
    const int n = block->m_nDays;
    out.clear();
    if (!LengthFits(n, bars->size())) return;
    // The line is as long as the series, and its last n - 1 elements stay 0. With 5 bars and n =
    // 3, elements 0 to 2 are filled.
    out.assign(bars->size(), 0.0f);
    for (size_t i = static_cast<size_t>(n) - 1; i < bars->size(); ++i) {
        const float earlier = static_cast<float>((*bars)[i - static_cast<size_t>(n) + 1].close);
        // The ratio is stored at the window's first bar, not its last: element 0 is the close of
        // bar n - 1 over that of bar 0.
        out[i - static_cast<size_t>(n) + 1] = Quotient(static_cast<float>((*bars)[i].close), earlier);
    }
}

void CalculatePSY(const BarSeries* bars, INDEX_LINES<2>* block) {
    if (!bars) return;
    for (INDEX_LINE& line : block->m_Line) {
        IndicatorValues& out = line.m_arValue;
        const int n = line.m_nDays;
        out.clear();
        if (!LengthFits(n, bars->size())) continue;
        // A bar counts as rising by its own open and close, not against the previous bar; an
        // unchanged bar does not count.
        auto rose = [bars](size_t i) { return (*bars)[i].close > (*bars)[i].open ? 1 : 0; };
        int count = 0;
        for (size_t i = 0; i < static_cast<size_t>(n); ++i) count += rose(i);
        const float days = static_cast<float>(n);
        out.reserve(bars->size() - static_cast<size_t>(n) + 1);
        out.push_back(static_cast<float>(count) * 100.0f / days);
        for (size_t i = static_cast<size_t>(n); i < bars->size(); ++i) {
            // Sliding the window adds the entering bar and drops the one n bars back, so the count
            // stays exact without a rescan. Three rising bars out of 4 give 75.
            count += rose(i) - rose(i - static_cast<size_t>(n));
            out.push_back(static_cast<float>(count) * 100.0f / days);
        }
    }
}
