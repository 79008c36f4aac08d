#pragma once
// A code's tick series file as the history pool writes it: `count` ticks of
// 2026-12-15 09:40:00 onward, a second apart, priced `firstPrice` upward.
#include <cstdint>
#include <string>
#include <vector>

#include "market/AllCodeInfo.h"
#include "market/ManageHistoryData.h"
#include "market/Records.h"

inline bool WriteTickSeries(const std::string& code, int count, int32_t firstPrice) {
    std::vector<TIK> ticks(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        TIK& tick = ticks[static_cast<size_t>(i)];
        tick = TIK{};
        tick.year = 2026;
        tick.month = 12;
        tick.day = 15;
        tick.hour = 9;
        tick.minute = 40;
        tick.second = static_cast<uint8_t>(i);
        tick.price = firstPrice + i;
    }
    tagQUOTE_SNAPSHOT snapshot{};
    if (!TheStore().CopySnapshot(FindCodeInfo(code), &snapshot)) return false;
    int32_t markers[3] = {};
    return TheStore().WriteTikFile(ticks, snapshot, 0, markers) == 1;
}
