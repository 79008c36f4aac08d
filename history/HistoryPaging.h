#pragma once
// The stop rules of history paging: when a series request asks again, and
// from where. Plain functions, so that the rules are tested apart from the
// network.
#include <string>

enum class PagingFunction { Main, Gap };

// Records below which one reply ends the paging: 1,000 ticks, 500 bars
// (kinds 1 to 4 for the main request, 1 to 3 for a gap), else 0.
int PagingThreshold(int kind, PagingFunction function);

// Characters of the last time received compared with the end time of a
// range request: all for ticks, 12 for minute and time-sharing bars, 11 for
// 30-minute bars, 8 for day bars; 0 where the kind is not compared.
size_t RangeComparePrefix(int kind, PagingFunction function);

// The main request with pass limit byte 1 stops after one finished pass for
// ticks and two for the other kinds; time-sharing has no limit.
bool PassLimitReached(int passLimitByte, int kind, int finishedPasses);

struct PageResult {
    int recordCount = 0;    // the count field of the reply head
    int mergeResult = 0;    // records the cache holds afterwards
    std::string firstTime;  // of the first and last record taken in
    std::string lastTime;
};

struct PageRequest {
    int kind = 0;
    int form = 1;  // 1 direct, 0 range
    int direction = 1;
    int recordLimit = 0;
    std::string endTime;
};

// Whether the paging goes on after a reply, and the next start time.
bool NextPageStart(const PageRequest& request, const PageResult& page, PagingFunction function,
                   std::string* nextStart);
