/*
 * Supplies wall-clock time as epoch seconds or broken-down local time, plus a separate monotonic
 * count. Wall time passes through one reader that returns a stored instant while the test flag is
 * set, so NowSeconds and NowLocal follow the same fixed clock. The monotonic count ignores that
 * flag.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>

namespace platform {

namespace {
std::atomic<bool> g_fixed{false};
std::atomic<int64_t> g_fixedMs{0};

int64_t NowEpochMs() {
    if (g_fixed.load(std::memory_order_acquire)) return g_fixedMs.load(std::memory_order_acquire);
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

int64_t NowSeconds() { return NowEpochMs() / 1000; }

LocalTime NowLocal() {
    int64_t ms = NowEpochMs();
    // Both parts come from one reading, so they belong to the same second: 1700000000123 gives
    // 1700000000 s and 123 ms.
    return ToLocal(ms / 1000, static_cast<int>(ms % 1000));
}

int64_t TickCountMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

LocalTime ToLocal(int64_t epochSeconds, int millisecond) {
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    LocalTime out;
    out.year = tm.tm_year + 1900;
    out.month = tm.tm_mon + 1;
    out.day = tm.tm_mday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec;
    out.millisecond = millisecond;
    out.weekday = tm.tm_wday;
    out.yearDay = tm.tm_yday;
    return out;
}

int64_t FromLocal(const LocalTime& t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    // A negative flag makes mktime work out for itself whether daylight saving applies.
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm));
}

void SetClockForTests(int64_t epochSeconds, int millisecond) {
    g_fixedMs.store(epochSeconds * 1000 + millisecond, std::memory_order_release);
    // Stored last: a reader that sees true here also sees the instant stored above.
    g_fixed.store(true, std::memory_order_release);
}

void AdvanceClockForTests(int64_t seconds) { g_fixedMs.fetch_add(seconds * 1000); }

void ResetClockForTests() { g_fixed.store(false, std::memory_order_release); }

}  // namespace platform
