/*
 * Turns trade times into chart positions. ParseTradeTime feeds the rest: the span between two
 * trades picks a cycle, and that cycle tells BarsSinceTrade and TradeBarIndex whether to compare
 * dates alone or clock times too. Both walk from the back of the series and expect the newest bar
 * there.
 */
#include "chart/TradeMarkers.h"

#include <ctime>
#include <tuple>

#include "market/Records.h"

namespace {

// Does not check the length; ParseTradeTime does so before calling.
bool DigitsAt(const std::string& text, size_t at, size_t count, int& value) {
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

long long EpochOf(const TradeTime& t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    // timegm reads the fields as UTC, so local clock changes do not distort a span.
    return static_cast<long long>(timegm(&tm));
}

auto DateOf(const stock& bar) { return std::make_tuple(static_cast<int>(bar.year), static_cast<int>(bar.month), static_cast<int>(bar.day)); }
auto DateOf(const TradeTime& t) { return std::make_tuple(t.year, t.month, t.day); }

}  // namespace

std::optional<TradeTime> ParseTradeTime(const std::string& text) {
    if (text.size() < 19) return std::nullopt;
    TradeTime t;
    // The separators are not looked at, so "2024/01/02T09:30:00" parses too.
    if (!DigitsAt(text, 0, 4, t.year) || !DigitsAt(text, 5, 2, t.month) || !DigitsAt(text, 8, 2, t.day) ||
        !DigitsAt(text, 11, 2, t.hour) || !DigitsAt(text, 14, 2, t.minute) || !DigitsAt(text, 17, 2, t.second))
        return std::nullopt;
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 || t.second > 59)
        return std::nullopt;
    return t;
}

long long TradeSpanSeconds(const TradeTime& first, const TradeTime& last) { return EpochOf(last) - EpochOf(first); }

// Exactly 3600 seconds still counts as 30-minute trades.
int TradeCycleOf(long long spanSeconds) { return spanSeconds <= 3600 ? DATATYPE_MIN30 : DATATYPE_DAY; }

int BarsSinceTrade(const BarSeries& bars, const TradeTime& first, int cycle) {
    int count = 0;
    for (auto it = bars.rbegin(); it != bars.rend(); ++it) {
        const bool before = cycle == DATATYPE_DAY
                                ? DateOf(*it) < DateOf(first)
                                : std::make_tuple(DateOf(*it), static_cast<int>(it->hour), static_cast<int>(it->minute)) <
                                      std::make_tuple(DateOf(first), first.hour, first.minute);
        // For a 10:10 trade the 10:00 bar counts as before, although TradeBarIndex can mark the
        // trade on it.
        if (before) break;
        ++count;
    }
    return count;
}

// 120 bars stay 120, while 121 give 141.
int TradeDisplayCount(int barsSinceFirstTrade) { return barsSinceFirstTrade > 120 ? barsSinceFirstTrade + 20 : 120; }

int TradeBarIndex(const BarSeries& bars, const TradeTime& trade, int cycle) {
    for (int i = static_cast<int>(bars.size()) - 1; i >= 0; --i) {
        const stock& bar = bars[static_cast<size_t>(i)];
        if (DateOf(bar) != DateOf(trade)) continue;
        if (cycle == DATATYPE_DAY) return i;
        // A 10:40 trade takes the 10:30 bar; with no bar in its hour at or before its minute, the
        // result is -1.
        if (bar.hour == trade.hour && bar.minute <= trade.minute) return i;
    }
    return -1;
}
