#pragma once
// The entries of the store's five series caches, one per code and kind. They
// are reached only through the store's operations, which hold its cache lock.
#include <cstdint>
#include <vector>

#include "market/CodeBookRecords.h"
#include "market/Records.h"

struct HISTORY_TIK_CACHE {
    char code[kCodeFieldSize] = {};
    std::vector<TIK> historyTicks;  // oldest first
    std::vector<TIK> newTicks;      // live ticks a chart has not drained yet
    int32_t active = 0;             // live ticks are only added while 1
    int32_t merging = 0;            // 1 while a history reply is merged
};

struct HISTORY_BAR_CACHE {
    char code[kCodeFieldSize] = {};
    std::vector<stock> historyBars;  // oldest first
    std::vector<stock> currentBar;   // at most the one bar live quotes are forming
    int32_t active = 0;
    int32_t currentBarState = -1;  // 0 once a current bar is stored
    int32_t merging = 0;
};
