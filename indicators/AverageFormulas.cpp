#include "indicators/AverageFormulas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "indicators/BandDeviation.h"
#include "indicators/MovingAverage.h"
#include "indicators/WindowExtremes.h"

namespace {

// The values CalculateMAL gives a line of that length.
size_t SeededLineLength(const BarSeries& bars, int days) {
    return days >= 1 && static_cast<size_t>(days) <= bars.size() ? bars.size() - static_cast<size_t>(days) + 1 : 0;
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

// EXPMA's lines stepped together over the closes, each written from bar 0.
template <int Lines>
void StepExponentialLines(const BarSeries& bars, const float* weight, float* average, float* const* values) {
    float a[Lines], w[Lines];
    float* into[Lines];
    for (int l = 0; l < Lines; ++l) {
        a[l] = average[l];
        w[l] = weight[l];
        into[l] = values[l];
        into[l][0] = a[l];
    }
    const stock* bar = bars.data();
    for (size_t i = 1; i < bars.size(); ++i) {
        const float close = static_cast<float>(bar[i].close);
        for (int l = 0; l < Lines; ++l) {
            a[l] = a[l] + (close - a[l]) * w[l];
            into[l][i] = a[l];
        }
    }
}

// Both band formulas need at least one bar more than their length.
bool BandLengthFits(const BarSeries& bars, int n) { return n >= 1 && static_cast<size_t>(n) < bars.size(); }

}  // namespace

void CalculateMACD(const BarSeries* bars, INDEX_MACD* block) {
    if (!bars) return;
    // NOTE: lines kept from the last computation are overwritten whole, not
    // emptied and zero-filled again first.
    const int shortDays = std::min(block->m_nShort, block->m_nLong);
    const int longDays = std::max(block->m_nShort, block->m_nLong);
    // The long line must hold two values.
    if (shortDays == longDays || shortDays < 1 || bars->size() < static_cast<size_t>(longDays) + 1) {
        block->m_arDif.clear();
        block->m_arDea.clear();
        return;
    }
    // NOTE: a signal length below 1 would divide by zero; it gives no DEA.
    const int signal = block->m_nSignal;
    const size_t count = bars->size() - static_cast<size_t>(longDays) + 1;
    IndicatorValues& dea = block->m_arDea;
    if (signal < 1 || count < static_cast<size_t>(signal)) {
        SeededAverageDifference(*bars, AVERAGE_PRICE, shortDays, static_cast<size_t>(longDays - shortDays), longDays,
                                count, block->m_arDif);
        dea.clear();
        return;
    }
    dea.resize(count - static_cast<size_t>(signal) + 1);
    size_t done = SeededAverageDifference(*bars, AVERAGE_PRICE, shortDays, static_cast<size_t>(longDays - shortDays),
                                          longDays, count, block->m_arDif, signal, &dea);
    const IndicatorValues& dif = block->m_arDif;
    if (done == 0) {
        double sum = 0.0;
        for (int i = 0; i < signal; ++i) sum += dif[static_cast<size_t>(i)];
        dea[0] = static_cast<float>(sum / signal);
        done = 1;
    }
    // dea[k] steps over dif[signal + k - 1].
    SignalSteps(dif.data() + signal + done - 1, dea.size() - done, signal, dea[done - 1], dea.data() + done);
}

void CalculateMA_BIAS(const BarSeries* bars, INDEX_MABIAS* block, bool price) {
    if (!bars) return;
    for (int pair = 0; pair < 2; ++pair) {
        const int longDays = std::max(block->m_nPair[pair][0], block->m_nPair[pair][1]);
        const int shortDays = std::min(block->m_nPair[pair][0], block->m_nPair[pair][1]);
        // Too short a series keeps the line it had.
        if (static_cast<int64_t>(bars->size()) < longDays - 1) continue;
        // The short line has at least as many values; an empty one (a length
        // below 1) writes nothing.
        const size_t count = std::min(SeededLineLength(*bars, longDays), SeededLineLength(*bars, shortDays));
        SeededAverageDifference(*bars, price ? AVERAGE_PRICE : AVERAGE_VOLUME, shortDays, 0, longDays, count,
                                block->m_arValue[pair]);
    }
}

void CalculateEXPMA(const BarSeries* bars, INDEX_LINES<2>* block) {
    if (!bars) return;
    // NOTE: a length below 1 has no weight (2 / (N + 1) divides by zero at
    // N = -1); such a line stays empty. Both lines are stepped in one pass,
    // so that each one's chain runs while the other's waits.
    float weight[2] = {};
    float average[2] = {};
    IndicatorValues* out[2] = {};
    for (int l = 0; l < 2; ++l) {
        INDEX_LINE& line = block->m_Line[l];
        // A line kept from the last computation is overwritten whole.
        if (bars->empty() || line.m_nDays < 1) {
            line.m_arValue.clear();
            continue;
        }
        weight[l] = 2.0f / static_cast<float>(line.m_nDays + 1);
        average[l] = static_cast<float>(bars->front().close);
        out[l] = &line.m_arValue;
        out[l]->resize(bars->size());
    }
    float* values[2] = {out[0] ? out[0]->data() : nullptr, out[1] ? out[1]->data() : nullptr};
    if (values[0] && values[1])
        StepExponentialLines<2>(*bars, weight, average, values);
    else if (values[0] || values[1]) {
        const int l = values[0] ? 0 : 1;
        StepExponentialLines<1>(*bars, weight + l, average + l, values + l);
    }
}

void CalculateBBI(const BarSeries* bars, INDEX_LINES<2>* block) {
    if (!bars) return;
    constexpr int kLengths[4] = {3, 6, 12, 24};
    // Kept from call to call, so that their arrays are not grown again.
    thread_local INDEX_LINE averages[4];
    for (int i = 0; i < 4; ++i) {
        averages[i].m_nDays = kLengths[i];
        CalculateMAL(bars, &averages[i], false, AVERAGE_PRICE);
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
    const int n = block->m_nDays;
    if (!BandLengthFits(*bars, n)) {
        ClearBand(block);
        return;
    }
    // Kept from call to call, so that its array is not grown again.
    thread_local std::vector<float> closes;
    BollLines(*bars, n, block->m_nWidth, closes, block->m_arMid, block->m_arUpper, block->m_arLower);
}

void CalculateBB(const BarSeries* bars, INDEX_BB* block) {
    if (!bars) return;
    // Kept from call to call, so that its arrays are not grown again.
    thread_local INDEX_BAND bands;
    bands.m_nDays = block->m_nDays;
    bands.m_nWidth = block->m_nWidth;
    CalculateBLJ(bars, &bands);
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

void CalculateBLJTD(const BarSeries* bars, INDEX_BAND* block) {
    if (!bars) return;
    ClearBand(block);
    const int n = block->m_nDays;
    if (!BandLengthFits(*bars, n)) return;
    double middle = MeanOfFirstCloses(*bars, n);
    block->m_arMid.push_back(static_cast<float>(middle));
    for (size_t i = static_cast<size_t>(n); i < bars->size(); ++i) {
        middle = ((n - 1) * middle + (*bars)[i].close) / n;
        block->m_arMid.push_back(static_cast<float>(middle));
    }
    const int width = block->m_nWidth;
    double squares = 0.0;
    for (size_t k = 0; k < block->m_arMid.size(); ++k) {
        const float distance =
            block->m_arMid[k] - static_cast<float>((*bars)[k + static_cast<size_t>(n - 1)].close);
        squares += static_cast<double>(distance) * distance;
        const double deviation = std::sqrt(squares / static_cast<double>(k + 1));
        block->m_arUpper.push_back(static_cast<float>(block->m_arMid[k] + width * deviation));
        block->m_arLower.push_back(static_cast<float>(block->m_arMid[k] - width * deviation));
    }
}

void CalculateMIKE(const BarSeries* bars, INDEX_MIKE* block) {
    if (!bars) return;
    IndicatorValues* lines[6] = {&block->m_arWr, &block->m_arMr, &block->m_arSr,
                                 &block->m_arWs, &block->m_arMs, &block->m_arSs};
    for (IndicatorValues* line : lines) line->clear();
    const int n = block->m_nDays;
    if (n < 1 || bars->size() < static_cast<size_t>(n)) return;
    // Kept from call to call, so that their arrays are not grown again.
    thread_local WindowExtremes extremes;
    extremes.Find(*bars, static_cast<size_t>(n));
    const size_t count = extremes.highest.size();
    for (IndicatorValues* line : lines) line->resize(count);
    for (size_t i = 0; i < count; ++i) {
        const double highest = extremes.highest[i];
        const double lowest = extremes.lowest[i];
        const double typical = (lowest + highest + (*bars)[i + static_cast<size_t>(n) - 1].close) / 3.0;
        block->m_arWr[i] = static_cast<float>(2 * typical - lowest);
        block->m_arMr[i] = static_cast<float>(typical - lowest + highest);
        block->m_arSr[i] = static_cast<float>(2 * highest - lowest);
        block->m_arWs[i] = static_cast<float>(2 * typical - highest);
        block->m_arMs[i] = static_cast<float>(typical - highest + lowest);
        block->m_arSs[i] = static_cast<float>(2 * lowest - highest);
    }
}

void CalculateCDP(const BarSeries* bars, INDEX_LINES<5>* block) {
    if (!bars) return;
    for (INDEX_LINE& line : block->m_Line) line.m_arValue.clear();
    if (bars->size() < 2) return;
    for (const stock& bar : *bars) {
        const double pivot = (static_cast<int64_t>(bar.high) + bar.low + 2 * static_cast<int64_t>(bar.close)) * 0.25;
        const double range = static_cast<double>(bar.high) - bar.low;
        block->m_Line[0].m_arValue.push_back(static_cast<float>(pivot));
        block->m_Line[1].m_arValue.push_back(static_cast<float>(pivot + range));
        block->m_Line[2].m_arValue.push_back(static_cast<float>(2 * pivot - bar.low));
        block->m_Line[3].m_arValue.push_back(static_cast<float>(pivot - range));
        block->m_Line[4].m_arValue.push_back(static_cast<float>(2 * pivot - bar.high));
    }
}
