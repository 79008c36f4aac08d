#include "feed/FeedDateTime.h"

#include <chrono>

#include "platform/Clock.h"

CivilDateTime CivilDateTime::AddDays(int days) const {
    using namespace std::chrono;
    const sys_days date = year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
    const year_month_day moved{date + std::chrono::days{days}};
    CivilDateTime result = *this;
    result.year = static_cast<int>(moved.year());
    result.month = static_cast<int>(static_cast<unsigned>(moved.month()));
    result.day = static_cast<int>(static_cast<unsigned>(moved.day()));
    return result;
}

int DayOfWeek(int year, int month, int day) {
    using namespace std::chrono;
    const sys_days date = year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
    return static_cast<int>(weekday{date}.c_encoding());
}

void CFeedClock::StartFromLocalTime() {
    const platform::LocalTime now = platform::NowLocal();
    std::lock_guard lock(m_lock);
    m_time = FEED_DATE_TIME{static_cast<int16_t>(now.year),   static_cast<int16_t>(now.month),
                            static_cast<int16_t>(now.weekday), static_cast<int16_t>(now.day),
                            static_cast<int16_t>(now.hour),   static_cast<int16_t>(now.minute),
                            static_cast<int16_t>(now.second), static_cast<int16_t>(now.millisecond),
                            kServerTimeUnknown};
}

void CFeedClock::SetServerTime(int year, int month, int day, int hour, int minute) {
    std::lock_guard lock(m_lock);
    m_time = FEED_DATE_TIME{static_cast<int16_t>(year),
                            static_cast<int16_t>(month),
                            static_cast<int16_t>(DayOfWeek(year, month, day)),
                            static_cast<int16_t>(day),
                            static_cast<int16_t>(hour),
                            static_cast<int16_t>(minute),
                            0,
                            0,
                            kServerTimeKnown};
}

FEED_DATE_TIME CFeedClock::ServerTime() const {
    std::lock_guard lock(m_lock);
    return m_time;
}

CFeedClock& TheFeedClock() {
    static CFeedClock clock;
    return clock;
}
