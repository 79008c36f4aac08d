#pragma once
// The one source of the current local time. Tests set it; the time zone is
// the process's (tests pin TZ).
#include <cstdint>
#include <ctime>

namespace platform {

struct LocalTime {
    int year = 0;       // e.g. 2026
    int month = 0;      // 1..12
    int day = 0;        // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int weekday = 0;    // 0 Sunday .. 6 Saturday
    int yearDay = 0;    // 0..365
};

// Seconds since the epoch, as time(nullptr) would give.
int64_t NowSeconds();
LocalTime NowLocal();
// Milliseconds of a monotonic clock, for time-outs and intervals.
int64_t TickCountMs();

LocalTime ToLocal(int64_t epochSeconds, int millisecond = 0);
// mktime over a local time; -1 when it does not exist.
int64_t FromLocal(const LocalTime& t);

// Tests: fix the clock at an instant, move it, or let it run again.
void SetClockForTests(int64_t epochSeconds, int millisecond = 0);
void AdvanceClockForTests(int64_t seconds);
void ResetClockForTests();

}  // namespace platform
