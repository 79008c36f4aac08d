#pragma once
// One mark of a time-sharing chart's time axis.
#include <cstdint>

struct TIME_LABEL {
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t slot = 0;      // minutes from the start of the trading day
    int32_t textFlag = 0;  // 1: the label's text is written
    uint8_t major = 0;     // 1: a session boundary
};

// Whether the axis puts a label at this minute of the day, by the
// instrument's trading-time class (mode 1 to 5); fills the label when it
// does and leaves it untouched otherwise. An invalid time comes as -1, -1.
bool MakeTimeLabel(int hour, int minute, TIME_LABEL* label, int slot, int slots, int mode);
