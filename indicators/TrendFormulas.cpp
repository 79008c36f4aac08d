/*
 * Computes directional movement, a trailing stop and tower entries from a bar series. Each
 * calculation is one forward pass that carries smoothed sums, a stop or the last body from bar to
 * bar, so a result depends on the bars before it and a pass cannot be started midway. Results are
 * appended in bar order, which ties an element's index to its bar.
 */
#include "indicators/TrendFormulas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "indicators/FormulaSteps.h"
#include "indicators/WindowExtremes.h"

namespace {

struct DirectionalMove {
    int64_t plus, minus, range;
};

// The directional movement and the true range of bar i against bar i - 1.
DirectionalMove MoveOf(const BarSeries& bars, size_t i) {
    // Prices are widened to 64 bits first, so that the differences below cannot overflow.
    const int64_t high = bars[i].high, low = bars[i].low;
    const int64_t prevHigh = bars[i - 1].high, prevLow = bars[i - 1].low, prevClose = bars[i - 1].close;
    const int64_t up = high - prevHigh, down = prevLow - low;
    DirectionalMove move{0, 0, 0};
    if (high > prevHigh) {
        // When a bar passes the previous one on both sides, only the excess of the larger move
        // counts: a high up by 10 and a low down by 5 give plus 5, and equal moves give neither.
        if (low >= prevLow) move.plus = up;
        else if (up > down) move.plus = up - down;
        else if (down > up) move.minus = down - up;
    } else if (low < prevLow) {
        move.minus = down;
    }
    move.range = std::max({high - low, static_cast<int64_t>(std::llabs(high - prevClose)), static_cast<int64_t>(std::llabs(low - prevClose))});
    return move;
}

float Share(double part, double whole) { return static_cast<float>(Quotient(part * 100.0, whole)); }

}  // namespace

// PDI and MDI start at bar N, ADX needs N of their elements and ADXR needs more than N of ADX.
// With N = 14, 50 bars give 36 PDI, 23 ADX and 9 ADXR elements.
void CalculateDMI(const BarSeries* bars, INDEX_DMI* block) {
    if (!bars) return;
    IndicatorValues &pdi = block->m_arPdi, &mdi = block->m_arMdi, &adx = block->m_arAdx, &adxr = block->m_arAdxr;
    ClearAll(pdi, mdi, adx, adxr);
    const int n = block->m_nDays;
    if (n < 1 || static_cast<size_t>(n) >= bars->size()) return;
    const double days = n;
    double plus = 0, minus = 0, range = 0;
    for (size_t i = 1; i <= static_cast<size_t>(n); ++i) {
        const DirectionalMove move = MoveOf(*bars, i);
        plus += static_cast<double>(move.plus);
        minus += static_cast<double>(move.minus);
        range += static_cast<double>(move.range);
    }
    plus /= days;
    minus /= days;
    range /= days;
    // The comparison also settles a seed without any range: 0 >= 0 gives 100 for both lines.
    pdi.push_back(plus >= range ? 100.0f : Share(plus, range));
    mdi.push_back(minus >= range ? 100.0f : Share(minus, range));
    for (size_t i = static_cast<size_t>(n) + 1; i < bars->size(); ++i) {
        const DirectionalMove move = MoveOf(*bars, i);
        // Plus, minus and range must be stepped alike, since only their ratio is stored and a
        // common scale cancels out of it.
        plus = static_cast<double>(move.plus) + plus * (days - 1) / days;
        minus = static_cast<double>(move.minus) + minus * (days - 1) / days;
        range = static_cast<double>(move.range) + range * (days - 1) / days;
        pdi.push_back(Share(plus, range));
        mdi.push_back(Share(minus, range));
    }
    // With fewer than 2N bars the first ADX average cannot be formed; PDI and MDI stay filled
    // while ADX and ADXR stay empty.
    if (pdi.size() < static_cast<size_t>(n)) return;
    auto dx = [&](size_t j) {
        return Quotient(std::fabs(pdi[j] - mdi[j]) * 100.0f, pdi[j] + mdi[j]);
    };
    const float fdays = static_cast<float>(n);
    float sum = 0.0f;
    for (size_t j = 0; j < static_cast<size_t>(n); ++j) sum += dx(j);
    float value = sum / fdays;
    adx.push_back(value);
    for (size_t j = static_cast<size_t>(n); j < pdi.size(); ++j) {
        value = value * (fdays - 1.0f) / fdays + dx(j) / fdays;
        adx.push_back(value);
    }
    for (size_t l = 0; l + static_cast<size_t>(n) < adx.size(); ++l)
        adxr.push_back((adx[l] + adx[l + static_cast<size_t>(n)]) * 0.5f);
}

// Element 0 belongs to bar N - 1 and element 1 to bar N, so the loop starts at bar N + 1. The stop
// is carried in double precision and rounded only when stored.
void CalculateSAR(const BarSeries* bars, INDEX_LINE* block) {
    if (!bars) return;
    IndicatorValues& out = block->m_arValue;
    out.clear();
    const int n = block->m_nDays;
    if (n < 1 || static_cast<size_t>(n) >= bars->size()) return;
    const size_t days = static_cast<size_t>(n);
    thread_local WindowExtremes extremes;
    extremes.Find(*bars, days);
    const BarSeries& b = *bars;
    bool falling = b[0].close > b[days].close;
    double stop = falling ? extremes.highest[0] : extremes.lowest[0];
    double factor = 0.02;
    out.reserve(b.size() - days + 1);
    out.push_back(static_cast<float>(stop));
    stop = falling ? stop - factor * (stop - b[days].low) : stop + factor * (b[days].high - stop);
    out.push_back(static_cast<float>(stop));
    for (size_t i = days + 1; i < b.size(); ++i) {
        const stock &bar = b[i], &previous = b[i - 1];
        // The stop holds while it lies strictly beyond the previous bar; touching that bar's high
        // or low already turns the trend. The factor grows before it is used, so a new extreme
        // speeds up this very step. With factor 0.02, a stop of 100 over a previous low of 90
        // moves to 99.8.
        if (falling && stop > previous.high) {
            if (bar.low < previous.low && factor < 0.2) factor += 0.02;
            stop -= factor * (stop - previous.low);
        } else if (!falling && stop < previous.low) {
            if (bar.high > previous.high && factor < 0.2) factor += 0.02;
            stop += factor * (previous.high - stop);
        } else {
            // The trend turns: the stop restarts at the far side of the last
            // N bars.
            falling = !falling;
            // Window i - N + 1 ends at bar i, so the restart takes in the current bar's own high
            // or low.
            stop = falling ? extremes.highest[i - days + 1] : extremes.lowest[i - days + 1];
            factor = 0.02;
        }
        out.push_back(static_cast<float>(stop));
    }
}

// An empty series leaves the old entries in place. Afterwards top and middle bound the last body,
// with middle never above top, and one entry is stored per bar.
void CalculateTOWER(const BarSeries* bars, INDEX_TOWER* block) {
    if (!bars || bars->empty()) return;
    std::vector<TOWER_AUX>& out = block->m_arTower;
    out.clear();
    out.reserve(bars->size());
    int32_t top = (*bars)[0].close, middle = top;
    bool rising = true;
    out.push_back({top, top, top});
    for (size_t i = 1; i < bars->size(); ++i) {
        const int32_t c = (*bars)[i].close;
        const int32_t oldTop = top, oldMiddle = middle;
        if (c > oldTop) {
            out.push_back(rising ? TOWER_AUX{c, oldTop, oldTop} : TOWER_AUX{c, oldMiddle, oldTop});
            middle = oldTop;
            top = c;
            // A rising tower stays rising until a close falls below middle, and a falling one
            // stays falling until a close exceeds top.
            rising = true;
        } else if (c >= oldMiddle) {
            // A close within the body, its ends included, moves one bound and keeps the direction:
            // rising with top 12 and middle 10, a close of 11 lifts middle to 11.
            if (rising) {
                out.push_back({oldTop, c, c});
                middle = c;
            } else {
                out.push_back({c, c, oldMiddle});
                top = c;
            }
        } else {
            // From the same 12 and 10, a close of 9 stores 10, 12, 9 and leaves top 10, middle 9,
            // falling.
            out.push_back(rising ? TOWER_AUX{oldMiddle, oldTop, c} : TOWER_AUX{oldMiddle, oldMiddle, c});
            top = oldMiddle;
            middle = c;
            rising = false;
        }
    }
}
