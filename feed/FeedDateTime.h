#pragma once
// The converter's server time: the feed's last server-time record, or the
// local time of the converter's start until one arrives. The data thread sets
// it; any thread copies it, so it sits behind a lock.
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "market/DateRoutines.h"

#pragma pack(push, 1)
struct FEED_DATE_TIME {
    int16_t year;
    int16_t month;
    int16_t dayOfWeek;  // 0 Sunday
    int16_t day;
    int16_t hour;
    int16_t minute;
    int16_t second;
    int16_t milliseconds;
    int32_t state;  // kServerTimeUnknown or kServerTimeKnown
};
#pragma pack(pop)
static_assert(sizeof(FEED_DATE_TIME) == 20);
static_assert(offsetof(FEED_DATE_TIME, dayOfWeek) == 4 && offsetof(FEED_DATE_TIME, milliseconds) == 14);
static_assert(offsetof(FEED_DATE_TIME, state) == 16);

constexpr int32_t kServerTimeUnknown = -1;
constexpr int32_t kServerTimeKnown = 1;

// The same date and time `days` days later (or earlier for a negative count).
WallFields AddDays(const WallFields& dateTime, int days);

class CFeedClock {
public:
    // The local time of the platform clock, with the state unknown.
    void StartFromLocalTime();
    // A server-time record: the date and time, second 0, state known.
    void SetServerTime(int year, int month, int day, int hour, int minute);
    FEED_DATE_TIME ServerTime() const;

private:
    mutable std::mutex m_lock;
    FEED_DATE_TIME m_time{};
};

// The converter's one clock.
CFeedClock& TheFeedClock();
