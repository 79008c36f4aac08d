#pragma once
// What the chart data model reads of the layers above it: the server's
// date-time that the feed keeps, and the "180" option that the main frame
// reads from the profile and the document's command toggles.
#include <atomic>
#include <cstdint>

#include "platform/Clock.h"

// Seconds the server's calendar runs ahead of the local one, and the option;
// process-wide, read through the calls below.
extern std::atomic<int64_t> g_serverOffsetSeconds;
extern std::atomic<bool> g_option180;

// The feed calls this at its start-up and for every server-time record.
// Between two reports the server time runs on with the platform clock;
// before the first one it is the platform clock itself.
void SetServerTime(const platform::LocalTime& serverTime);
platform::LocalTime ServerTimeNow();

// With the option on, 180-minute bars start at 23, 2, 5 ... 20 o'clock.
void SetOption180(bool on);
bool IsOption180On();
