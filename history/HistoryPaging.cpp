/*
 * Decides from one reply whether a history series is asked for again, and from which time.
 * NextPageStart first holds the record count against PagingThreshold; direct requests then go on
 * by their record limit, range requests by comparing times over RangeComparePrefix characters. No
 * state is kept here, so callers count the passes for PassLimitReached.
 */
#include "history/HistoryPaging.h"

#include "market/Records.h"

int PagingThreshold(int kind, PagingFunction function) {
    if (kind == SERIES_TICK) return 1000;
    const int lastBarKind = function == PagingFunction::Main ? SERIES_TIME : SERIES_DAY;
    return kind >= SERIES_MINUTE && kind <= lastBarKind ? 500 : 0;
}

size_t RangeComparePrefix(int kind, PagingFunction function) {
    switch (kind) {
    case SERIES_TICK: return std::string::npos;
    case SERIES_MINUTE: return 12;
    case SERIES_MIN30: return 11;
    case SERIES_DAY: return 8;
    case SERIES_TIME: return function == PagingFunction::Main ? 12 : 0;
    default: return 0;
    }
}

bool PassLimitReached(int passLimitByte, int kind, int finishedPasses) {
    if (passLimitByte != 1 || kind == SERIES_TIME) return false;
    return finishedPasses >= (kind == SERIES_TICK ? 1 : 2);
}

bool NextPageStart(const PageRequest& request, const PageResult& page, PagingFunction function,
                   std::string* nextStart) {
    // With minute bars 499 records end the paging and 500 go on; a threshold of 0 stops no count
    // from 0 up.
    if (page.recordCount < PagingThreshold(request.kind, function)) return false;
    if (request.form == 1) {
        if (request.kind != SERIES_DAY && page.mergeResult >= request.recordLimit) return false;
        *nextStart = request.direction == 1 ? page.firstTime : page.lastTime;
        return true;
    }
    const size_t prefix = RangeComparePrefix(request.kind, function);
    if (prefix == 0) return false;
    if (page.lastTime.substr(0, prefix) == request.endTime.substr(0, prefix)) return false;
    *nextStart = page.lastTime;
    return true;
}
