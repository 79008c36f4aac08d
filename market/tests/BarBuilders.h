/*
 * Builds bars for tests from a few numbers and reads their times back. The builders rest on one
 * another: MinuteRun and DayBar go through BarAt, which goes through MakeBar. TimesOf turns a list
 * of bars into BarTime values, which a test can compare as a whole and print when they differ.
 */
#pragma once
// Small hand-made bars for the chart-data tests.
#include <cstdint>
#include <ostream>
#include <vector>

#include "market/Records.h"

// BarAt fills this by position, so the field order matters; it leaves openInterest at its default.
struct BarSpec {
    int year, month, day, hour, minute;
    int32_t open = 100, high = 100, low = 100, close = 100;
    int64_t volume = 1, amount = 10, openInterest = 0;
};

inline stock MakeBar(const BarSpec& spec) {
    // Zeroed first, so record fields without a counterpart in the spec stay 0.
    stock bar{};
    bar.year = static_cast<int16_t>(spec.year);
    bar.month = static_cast<uint8_t>(spec.month);
    bar.day = static_cast<uint8_t>(spec.day);
    bar.hour = static_cast<uint8_t>(spec.hour);
    bar.minute = static_cast<uint8_t>(spec.minute);
    bar.open = spec.open;
    bar.high = spec.high;
    bar.low = spec.low;
    bar.close = spec.close;
    bar.volume = spec.volume;
    bar.amount = spec.amount;
    bar.openInterest = spec.openInterest;
    return bar;
}

// A bar at a time of day of one date, with all prices equal.
inline stock BarAt(int year, int month, int day, int hour, int minute, int32_t price = 100, int64_t volume = 1,
                   int64_t amount = 10) {
    return MakeBar({year, month, day, hour, minute, price, price, price, price, volume, amount});
}

inline stock DayBar(int year, int month, int day, int32_t price = 100, int64_t volume = 1, int64_t amount = 10) {
    return BarAt(year, month, day, 0, 0, price, volume, amount);
}

// One-minute bars of one day, from a start time on, minute by minute.
inline std::vector<stock> MinuteRun(int year, int month, int day, int hour, int minute, int count) {
    std::vector<stock> bars;
    for (int i = 0; i < count; ++i) {
        // From 9:59, i = 2 gives 601, which is 10:01. The date does not roll over: a run past
        // 23:59 gets hour 24.
        int minuteOfDay = hour * 60 + minute + i;
        // The values climb so that bars can be told apart: the third has price 102, volume 3 and
        // amount 30.
        bars.push_back(BarAt(year, month, day, minuteOfDay / 60, minuteOfDay % 60, 100 + i, 1 + i, 10 * (1 + i)));
    }
    return bars;
}

struct BarTime {
    int year, month, day, hour, minute;
    bool operator==(const BarTime&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const BarTime& t) {
    return out << t.year << '-' << t.month << '-' << t.day << ' ' << t.hour << ':' << t.minute;
}

inline BarTime TimeOf(const stock& bar) { return {bar.year, bar.month, bar.day, bar.hour, bar.minute}; }

inline std::vector<BarTime> TimesOf(const std::vector<stock>& bars) {
    std::vector<BarTime> times;
    for (const stock& bar : bars) times.push_back(TimeOf(bar));
    return times;
}
