#pragma once
// Bar series written out by hand for the formula tests.
#include <initializer_list>
#include <vector>

#include "market/CycleAggregation.h"

struct HighLowClose {
    int32_t high, low, close;
};

// One bar a day whose open, high, low and close are all the given price.
inline BarSeries Closes(std::initializer_list<int32_t> closes) {
    BarSeries bars;
    int day = 1;
    for (int32_t close : closes) {
        stock bar{};
        bar.year = 2024;
        bar.month = 1;
        bar.day = static_cast<uint8_t>(day++);
        bar.open = bar.high = bar.low = bar.close = close;
        bar.volume = 1;
        bars.push_back(bar);
    }
    return bars;
}

inline BarSeries Ramp(int count, int32_t first = 1) {
    BarSeries bars;
    for (int i = 0; i < count; ++i) {
        stock bar{};
        bar.open = bar.high = bar.low = bar.close = first + i;
        bars.push_back(bar);
    }
    return bars;
}


inline BarSeries Volumes(std::initializer_list<int64_t> volumes) {
    BarSeries bars;
    for (int64_t volume : volumes) {
        stock bar{};
        bar.open = bar.high = bar.low = bar.close = 100;
        bar.volume = volume;
        bar.amount = volume * 10;
        bars.push_back(bar);
    }
    return bars;
}

struct Candle {
    int32_t open, high, low, close;
    int64_t volume = 0;
    int64_t amount = 0;
};

// Bars with every price field given.
inline BarSeries Candles(std::initializer_list<Candle> values) {
    BarSeries bars;
    for (const Candle& wanted : values) {
        stock bar{};
        bar.open = wanted.open;
        bar.high = wanted.high;
        bar.low = wanted.low;
        bar.close = wanted.close;
        bar.volume = wanted.volume;
        bar.amount = wanted.amount;
        bars.push_back(bar);
    }
    return bars;
}

// Bars opening at their close.
inline BarSeries HighsLowsCloses(std::initializer_list<HighLowClose> values) {
    BarSeries bars;
    for (const HighLowClose& wanted : values) bars.push_back(Candles({{wanted.close, wanted.high, wanted.low, wanted.close}})[0]);
    return bars;
}

// A row of a one-line formula's table: a series, a length and the values.
struct OneLineCase {
    const char* name;
    BarSeries bars;
    int n;
    std::vector<double> expected;
};
