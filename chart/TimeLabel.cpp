/*
 * Decides whether one minute of the trading day gets an axis mark, and fills the caller's label if
 * so. The mode selects the rule: the middle slot, a fixed list of clock times, or the half-hours.
 * Rejection comes before Fill in each branch, which is what leaves a refused label untouched.
 */
#include "chart/TimeLabel.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

bool IsOneOf(int hour, int minute, std::initializer_list<const char*> times) {
    char text[16];
    // An invalid -1, -1 becomes "-1:-1" and matches no listed time.
    std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
    return std::any_of(times.begin(), times.end(), [&](const char* time) { return std::string(time) == text; });
}

void Fill(TIME_LABEL* label, int hour, int minute, int slot, int textFlag, uint8_t major = 0) {
    label->hour = hour;
    label->minute = minute;
    label->slot = slot;
    label->textFlag = textFlag;
    label->major = major;
}

}  // namespace

bool MakeTimeLabel(int hour, int minute, TIME_LABEL* label, int slot, int slots, int mode) {
    if (!label) return false;
    switch (mode) {
    case 3:
        // Integer division: 241 slots put the single, textless mark at slot 120.
        if (slot != slots / 2) return false;
        Fill(label, hour, minute, slot, 0);
        return true;
    case 4:
        if (!IsOneOf(hour, minute, {"23:00", "01:00", "09:30", "11:30"})) return false;
        Fill(label, hour, minute, slot, 1);
        return true;
    case 5:
        if (!IsOneOf(hour, minute, {"09:40", "13:20", "17:00", "20:40", "00:20"})) return false;
        Fill(label, hour, minute, slot, 1);
        return true;
    default:
        if (hour < 0 || (minute != 0 && minute != 30)) return false;
        // Mode 1 writes text on full hours and leaves half-hours as bare marks.
        Fill(label, hour, minute, slot, mode == 1 ? (minute == 0 ? 1 : 0) : 1,
             mode == 2 && hour == 11 && minute == 30 ? 1 : 0);
        return true;
    }
}
