#pragma once
// The trades of a trading-community member placed on a chart: a trade's
// time text, the cycle that suits the span of the trades, how many bars the
// chart shows for them and the bar each trade is marked on.
#include <optional>
#include <string>
#include <vector>

#include "market/CycleAggregation.h"

// A trade as the community panels give it: "YYYY-MM-DD HH:MM:SS", a price
// text and the label ("买开  ", "卖平  " ...).
struct tagZbptPoint {
    std::string time;
    std::string price;
    std::string label;
};

struct TradeTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
// NOTE: a text from another panel is checked before it is sliced: shorter
// than 19 characters, or not digits where the parts stand, gives nothing.
std::optional<TradeTime> ParseTradeTime(const std::string& text);
// Seconds from `first` to `last`.
long long TradeSpanSeconds(const TradeTime& first, const TradeTime& last);
// 30 minutes for trades within an hour, else days.
int TradeCycleOf(long long spanSeconds);
// The bars, from the newest back, from the first trade on (its date on
// days; its date, hour and minute on 30 minutes).
int BarsSinceTrade(const BarSeries& bars, const TradeTime& first, int cycle);
// The bars the chart shows: 120, or the bars since the first trade and 20
// more when they are more than 120.
int TradeDisplayCount(int barsSinceFirstTrade);
// The bar a trade is marked on, -1 for none: the newest of its day, or on
// 30 minutes the newest of its date and hour not after its minute.
int TradeBarIndex(const BarSeries& bars, const TradeTime& trade, int cycle);
