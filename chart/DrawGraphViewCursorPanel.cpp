// The cursor panel's texts: the bar under the crosshair (time, prices,
// change, volume and amount); chart/TitlePainters draws them with the pane
// titles at the top of the price-scale column.
#include "chart/ChartFormats.h"
#include "chart/DrawGraphView.h"
#include "indicators/IndicatorCatalogue.h"

using namespace platform::ui;

namespace {

// 1 above the reference, 2 below, 0 equal or without one.
int Direction(int64_t value, int64_t reference, bool hasReference) {
    if (!hasReference || value == reference) return 0;
    return value > reference ? 1 : 2;
}

// The cycle decides how much of the date is shown: cycles 1 to 11 and time sharing go down to the
// minute, and a cycle that matches no test falls through to the year alone.
std::string BarTime(const stock& bar, int cycle) {
    if ((cycle >= 1 && cycle <= 11) || cycle == DATATYPE_TIME_SHARING)
        return FormatText("%d/%02d/%02d %02d:%02d", bar.year, bar.month, bar.day, bar.hour, bar.minute);
    if (cycle == DATATYPE_DAY || cycle == DATATYPE_WEEK) return FormatText("%d/%d/%d", bar.year, bar.month, bar.day);
    if (cycle == DATATYPE_MONTH || cycle == DATATYPE_QUARTER) return FormatText("%d/%d", bar.year, bar.month);
    return FormatText("%d", bar.year);
}

}  // namespace

// Returns how many leading entries of the list are filled: 4 for a tick, 9 for a bar, 0 when there
// is nothing to show. Callers should go by this count and not by the list's size, because the list
// already holds nine empty strings when the tick or bar lookup fails, and is left untouched when
// the first check fails.
int CDrawGraphView::FormatCursorBar(TextList& out, int bar) const {
    if (!m_pCycle || bar < 0) return 0;
    const int decimals = m_nDecimals;
    out.assign(9, std::string());
    if (*m_pCycle == DATATYPE_TICK) {
        if (!m_pTicks || bar >= static_cast<int>(m_pTicks->size())) return 0;
        const TIK& tick = (*m_pTicks)[static_cast<size_t>(bar)];
        out[0] = FormatText("%02d:%02d:%02d", tick.hour, tick.minute, tick.second);
        out[1] = FormatScaledPrice(tick.price, decimals);
        out[2] = FormatText("%lld", static_cast<long long>(tick.volume));
        out[3] = FormatText("%lld", static_cast<long long>(tick.amount));
        return 4;
    }
    if (!m_pBars || bar >= static_cast<int>(m_pBars->size())) return 0;
    const stock& record = (*m_pBars)[static_cast<size_t>(bar)];
    // NOTE: the first bar has no bar before it: no direction, no change.
    const bool hasPrevious = bar > 0;
    // The previous close is the reference for all four prices below, so the open, high and low are
    // also judged against it and not against this bar's own open.
    const int64_t previous = hasPrevious ? (*m_pBars)[static_cast<size_t>(bar - 1)].close : 0;
    out[0] = BarTime(record, *m_pCycle);
    const int32_t prices[4] = {record.open, record.high, record.low, record.close};
    // The first character of each entry is the direction digit, not part of the price, so a reader
    // of the text has to split it off.
    for (int i = 0; i < 4; ++i)
        out[static_cast<size_t>(i + 1)] = FormatText("%d", Direction(prices[i], previous, hasPrevious)) +
                                          FormatScaledPrice(prices[i], decimals);
    const int64_t change = hasPrevious ? record.close - previous : 0;
    const int digit = Direction(record.close, previous, hasPrevious);
    out[5] = FormatText("%d", digit) + FormatScaledPrice(change, decimals);
    // Both numbers are unscaled integers, so the decimals cancel out: 1000 to 1050 gives 50 / 1000
    // * 100 = 5, and the entry becomes "15.00%", direction 1 followed by 5.00%. A previous close
    // of zero gives 0 percent instead of a division by zero.
    const double percent = hasPrevious && previous != 0 ? static_cast<double>(change) / static_cast<double>(previous) * 100.0 : 0.0;
    out[6] = FormatText("%d%.2f%%", digit, percent);
    out[7] = FormatText("%lld", static_cast<long long>(record.volume));
    out[8] = FormatText("%lld", static_cast<long long>(record.amount));
    return 9;
}
