/*
 * Turns a bar series into lines built from volume and amount. VOL, CASH and VRSI hand each line's
 * length and array to shared average and strength routines, while the others loop here. Those
 * loops clear the old values before any length check, so a refused length leaves an empty line,
 * not a stale one. Window sums slide, one bar in and one out, in double for VR and OBV and in
 * single precision for CHO's averages.
 */
#include "indicators/VolumeFormulas.h"

#include <algorithm>
#include <cstdint>

#include "indicators/FormulaSteps.h"
#include "indicators/MovingAverage.h"
#include "indicators/RelativeStrength.h"

namespace {

// The simple average of n values in single precision by a running sum, as
// the moving-average line keeps it; element k is value k + n - 1.
void SimpleAverage(const IndicatorValues& values, int n, IndicatorValues& out) {
    out.clear();
    if (!LengthFits(n, values.size())) return;
    const float days = static_cast<float>(n);
    // For the values 2, 4, 9 and n = 2 the sum is 6, then 6 - 2 + 9 = 13, which gives 3 and 6.5.
    float sum = 0.0f;
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) sum += values[i];
    out.push_back(sum / days);
    for (size_t i = static_cast<size_t>(n); i < values.size(); ++i) {
        // Taking off and adding are two separately rounded steps; another order, or one combined
        // difference, could change the last bits.
        sum -= values[i - static_cast<size_t>(n)];
        sum += values[i];
        out.push_back(sum / days);
    }
}

}  // namespace

void CalculateVOLUME(const BarSeries* bars, INDEX_LINES<2>* block) {
    for (INDEX_LINE& line : block->m_Line) CalculateMAL(bars, &line, false, AVERAGE_VOLUME);
}

void CalculateCASH(const BarSeries* bars, INDEX_LINES<2>* block) {
    for (INDEX_LINE& line : block->m_Line) CalculateMAL(bars, &line, false, AVERAGE_AMOUNT);
}

void CalculateVRSI(const BarSeries* bars, INDEX_VRSI* block) {
    if (!bars) return;
    for (int line = 0; line < 2; ++line) {
        const int n = block->m_nDays[line];
        // Strength over n steps needs n + 1 bars. The signed 64-bit form makes an empty series -1
        // instead of a huge unsigned count.
        if (static_cast<int64_t>(bars->size()) - 1 < n) continue;
        RelativeStrength(bars->size(), n, [bars](size_t i) -> int64_t { return (*bars)[i].volume; },
                         block->m_arVrsi[line]);
    }
}

void CalculateVR(const BarSeries* bars, INDEX_LINES<2>* block) {
    if (!bars) return;
    for (INDEX_LINE& line : block->m_Line) {
        IndicatorValues& out = line.m_arValue;
        const int n = line.m_nDays;
        out.clear();
        if (!LengthFits(n, bars->size())) continue;
        double up = 0.0, down = 0.0;
        // The same comparison adds a bar and later removes it, so a bar that closes at its open
        // touches neither sum either time.
        auto take = [&](size_t i, double sign) {
            const stock& bar = (*bars)[i];
            const double volume = sign * static_cast<double>(bar.volume);
            if (bar.close > bar.open) up += volume;
            else if (bar.close < bar.open) down += volume;
        };
        out.reserve(bars->size());
        for (size_t i = 0; i < bars->size(); ++i) {
            // Before bar n nothing leaves, so the first elements cover fewer bars. With n = 2 and
            // volumes of 30 rising, 20 falling and 10 rising, the line is 100, 150, 50.
            if (i >= static_cast<size_t>(n)) take(i - static_cast<size_t>(n), -1.0);
            take(i, 1.0);
            out.push_back(down == 0.0 ? 100.0f : static_cast<float>(up * 100.0 / down));
        }
    }
}

void CalculateOBV(const BarSeries* bars, INDEX_LINES<2>* block) {
    if (!bars) return;
    // Reads bar i - 1, so i must be at least 1.
    auto signedVolume = [bars](size_t i) -> double {
        const int32_t close = (*bars)[i].close, previous = (*bars)[i - 1].close;
        const double volume = static_cast<double>((*bars)[i].volume);
        return close > previous ? volume : close < previous ? -volume : 0.0;
    };
    for (INDEX_LINE& line : block->m_Line) {
        IndicatorValues& out = line.m_arValue;
        const int n = line.m_nDays;
        out.clear();
        if (!LengthFits(n, bars->size())) continue;
        double sum = 0.0;
        // A window of n bars holds n - 1 steps. With n = 3 and steps of +6, -7, +8 the first sum
        // is -1 and the next is -1 + 8 - 6 = 1.
        for (size_t i = 1; i < static_cast<size_t>(n); ++i) sum += signedVolume(i);
        out.reserve(bars->size() - static_cast<size_t>(n) + 1);
        out.push_back(static_cast<float>(sum));
        for (size_t i = static_cast<size_t>(n); i < bars->size(); ++i) {
            // A window of one bar holds no step.
            if (n > 1) sum += signedVolume(i) - signedVolume(i - static_cast<size_t>(n) + 1);
            out.push_back(static_cast<float>(sum));
        }
    }
}

void CalculateTAPI(const BarSeries* bars, INDEX_LINE* block) {
    if (!bars) return;
    IndicatorValues& out = block->m_arValue;
    out.clear();
    out.reserve(bars->size());
    for (const stock& bar : *bars)
        out.push_back(Quotient(static_cast<float>(bar.amount), static_cast<float>(bar.close)));
}

void CalculateCHO(const BarSeries* bars, INDEX_CHO* block) {
    if (!bars) return;
    IndicatorValues& out = block->m_arValue;
    out.clear();
    const int n1 = block->m_nDays1, n2 = block->m_nDays2;
    if (n1 < 1 || n2 < 1 || bars->size() < static_cast<size_t>(std::max(n1, n2))) return;
    // Each thread keeps these between calls, so all three must be emptied before use: weighted
    // here, the other two in SimpleAverage.
    thread_local IndicatorValues weighted, first, second;
    weighted.clear();
    for (const stock& bar : *bars) {
        // Despite its name this is high plus low, added in 64 bits so that it cannot overflow
        // before the checks.
        const int64_t range = static_cast<int64_t>(bar.high) + bar.low;
        const auto doubled = As32(2 * static_cast<int64_t>(bar.close));
        // A skipped bar still pushes a value, or element i would no longer be bar i.
        if (range < 1 || !doubled || !As32(range)) {
            weighted.push_back(range < 1 ? 0.0f : kEmptyElement);
            continue;
        }
        // High 110, low 90 and close 105 give 210 / 200 - 1 = 0.05.
        const float place = static_cast<float>(*doubled) / static_cast<float>(range) - 1.0f;
        weighted.push_back(place * static_cast<float>(bar.volume));
    }
    SimpleAverage(weighted, n1, first);
    SimpleAverage(weighted, n2, second);
    const size_t count = std::min(first.size(), second.size());
    out.reserve(count);
    for (size_t j = 0; j < count; ++j) out.push_back(first[j] - second[j]);
}

void CalculateHOTPOINT(const BarSeries* bars, INDEX_LINE* block) {
    if (!bars) return;
    IndicatorValues& out = block->m_arValue;
    out.clear();
    out.reserve(bars->size());
    for (const stock& bar : *bars)
        out.push_back(bar.volume == 0 ? 0.0f : static_cast<float>(bar.amount) / static_cast<float>(bar.volume));
}

void ZypValues(const BarSeries& bars, const BarSeries& index, bool price, IndicatorValues& out) {
    out.clear();
    if (index.size() < bars.size()) return;
    // The check above keeps this unsigned difference from wrapping. With 5 index bars and 3 chart
    // bars, prices pair chart bar 0 with index bar 2.
    const size_t offset = index.size() - bars.size();
    out.reserve(bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        const float mine = price ? static_cast<float>(bars[i].close) : static_cast<float>(bars[i].volume);
        const float theirs = price ? static_cast<float>(index[offset + i].close) : static_cast<float>(index[i].volume);
        out.push_back(theirs == 0.0f ? kEmptyElement : mine / theirs * 1000.0f);
    }
}
