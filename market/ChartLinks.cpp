/*
 * Keeps the server clock as one offset in whole seconds from the platform clock, and the
 * 180-minute option as a flag; both are atomic, so a reader on another thread gets a complete
 * value.
 */
#include "market/ChartLinks.h"

#include <atomic>
#include <cstdint>

#include "market/DateRoutines.h"

std::atomic<int64_t> g_serverOffsetSeconds{0};
std::atomic<bool> g_option180{false};

namespace {

int64_t WallSecondsOf(const platform::LocalTime& t) {
    return WallSeconds(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

}  // namespace

void SetServerTime(const platform::LocalTime& serverTime) {
    // Server minus local: 10:00:05 against a local 10:00:00 stores 5, which ServerTimeNow adds
    // back.
    g_serverOffsetSeconds.store(WallSecondsOf(serverTime) - WallSecondsOf(platform::NowLocal()));
}

platform::LocalTime ServerTimeNow() {
    const platform::LocalTime local = platform::NowLocal();
    const WallFields fields = ToWallFields(WallSecondsOf(local) + g_serverOffsetSeconds.load());
    platform::LocalTime server;
    server.year = fields.year;
    server.month = fields.month;
    server.day = fields.day;
    server.hour = fields.hour;
    server.minute = fields.minute;
    server.second = fields.second;
    // The offset has no fraction of a second, so the milliseconds come from the same local
    // reading.
    server.millisecond = local.millisecond;
    server.weekday = fields.weekday;
    // Counts from 0: 1 February gives 31.
    server.yearDay = static_cast<int>(
        (WallSeconds(fields.year, fields.month, fields.day) - WallSeconds(fields.year, 1, 1)) / kSecondsPerDay);
    return server;
}

void SetOption180(bool on) { g_option180.store(on); }

bool IsOption180On() { return g_option180.load(); }
