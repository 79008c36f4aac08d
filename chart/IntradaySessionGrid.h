#pragma once
// The minute grid of a time-sharing day: one slot per minute from the first
// session's opening, and a TIME_LABEL for each minute that gets a grid line
// or a time on the axis, by the instrument's trading-time class.
#include <string_view>
#include <vector>

#include "chart/TimeLabel.h"

// The trading day of an instrument of trading-time class 1.
inline constexpr const char* kRoundTheClockDay = "06:00-05:59";

// The marks of one session of a day of several, appended to `labels`; the
// running slot base grows by the session's minutes, so the last slot of a
// session is also the first of the next. A text that is not a session adds
// nothing.
void AddSessionMinutes(std::string_view session, int sessionIndex, int* slotBase, int timeClass,
                       std::vector<TIME_LABEL>& labels);

// The marks of a trading day, sessions "HH:MM-HH:MM" joined by "|", in slot
// order. Class 1 trades round the clock ("06:00-05:59") whatever the text.
// `daylightSaving` moves a single session one hour earlier; a day of several
// sessions is never moved.
std::vector<TIME_LABEL> IntradaySessionLabels(std::string_view hours, int timeClass, bool daylightSaving);
