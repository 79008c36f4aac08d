/*
 * Date shifts go through a count of seconds, and the clock replaces its whole record under one
 * lock, so a reader gets a complete old or new time.
 */
#include "feed/FeedDateTime.h"

#include "platform/Clock.h"

WallFields AddDays(const WallFields& dateTime, int days) {
    // Going through seconds leaves month and year carries to ToWallFields: 31 January plus 1 day
    // is 1 February. The count is widened first so the product is 64-bit.
    return ToWallFields(WallSeconds(dateTime.year, dateTime.month, dateTime.day, dateTime.hour, dateTime.minute,
                                    dateTime.second) +
                        int64_t{days} * kSecondsPerDay);
}

void CFeedClock::StartFromLocalTime() {
    const platform::LocalTime now = platform::NowLocal();
    // Taken after the platform clock is read, so the lock covers just the store.
    std::lock_guard lock(m_lock);
    m_time = FEED_DATE_TIME{static_cast<int16_t>(now.year),   static_cast<int16_t>(now.month),
                            static_cast<int16_t>(now.weekday), static_cast<int16_t>(now.day),
                            static_cast<int16_t>(now.hour),   static_cast<int16_t>(now.minute),
                            static_cast<int16_t>(now.second), static_cast<int16_t>(now.millisecond),
                            kServerTimeUnknown};
}

void CFeedClock::SetServerTime(int year, int month, int day, int hour, int minute) {
    std::lock_guard lock(m_lock);
    // The weekday is not passed in; it is worked out from the date.
    m_time = FEED_DATE_TIME{static_cast<int16_t>(year),
                            static_cast<int16_t>(month),
                            static_cast<int16_t>(ToWallFields(WallSeconds(year, month, day)).weekday),
                            static_cast<int16_t>(day),
                            static_cast<int16_t>(hour),
                            static_cast<int16_t>(minute),
                            0,
                            0,
                            kServerTimeKnown};
}

FEED_DATE_TIME CFeedClock::ServerTime() const {
    std::lock_guard lock(m_lock);
    // The copy is made before the guard unlocks.
    return m_time;
}

CFeedClock& TheFeedClock() {
    // Built on the first call, thread-safely; until a setter runs its state is 0, neither known
    // nor unknown.
    static CFeedClock clock;
    return clock;
}
