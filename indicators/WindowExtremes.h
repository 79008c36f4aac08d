#pragma once
// Window highs and lows shared by the formulas that look back over N bars.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "market/CycleAggregation.h"

// The highest high and the lowest low of every window of n bars (element i
// for the window from bar i), from running extremes within blocks of n bars
// taken from both ends of each block: any window is the tail of one block
// and the head of the next.
struct WindowExtremes {
    std::vector<int32_t> highest, lowest;

    void Find(const BarSeries& bars, size_t n) {
        const size_t size = bars.size();
        headHigh.resize(size);
        headLow.resize(size);
        tailHigh.resize(size);
        tailLow.resize(size);
        // NOTE: the bars are packed: their prices are read by value, never
        // bound to std::max's references at a misaligned address.
        for (size_t i = 0, inBlock = 0; i < size; ++i, inBlock = inBlock + 1 == n ? 0 : inBlock + 1) {
            const int32_t high = bars[i].high, low = bars[i].low;
            headHigh[i] = inBlock == 0 ? high : std::max(headHigh[i - 1], high);
            headLow[i] = inBlock == 0 ? low : std::min(headLow[i - 1], low);
        }
        for (size_t i = size; i-- > 0;) {
            const bool blockEnd = i + 1 == size || (i + 1) % n == 0;
            const int32_t high = bars[i].high, low = bars[i].low;
            tailHigh[i] = blockEnd ? high : std::max(tailHigh[i + 1], high);
            tailLow[i] = blockEnd ? low : std::min(tailLow[i + 1], low);
        }
        highest.resize(size - n + 1);
        lowest.resize(size - n + 1);
        for (size_t i = 0; i + n <= size; ++i) {
            highest[i] = std::max(tailHigh[i], headHigh[i + n - 1]);
            lowest[i] = std::min(tailLow[i], headLow[i + n - 1]);
        }
    }

private:
    std::vector<int32_t> headHigh, headLow, tailHigh, tailLow;
};
