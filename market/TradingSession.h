#pragma once
// The open and close of an instrument's trading session: from its sessions
// text ("09:00-11:30|13:30-15:00"), its daylight-saving zone and window, and
// the server's date. Times are calendar seconds (DateRoutines' wall times).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "market/DateRoutines.h"

// The first session's start and the last session's end, in minutes of the
// day. False without a "-" or without a ":" before it.
bool ParseSessionBounds(std::string_view sessions, int& openMinute, int& closeMinute);

struct SessionRules {
    std::string_view sessions;
    char zoneLetter = 0;         // 'Z': no daylight-saving shift
    std::string_view dstStart;   // "MM-DD", empty when the zone has no window
    std::string_view dstEnd;
};

// True when the month and day lie in the window, both ends included; a
// window whose end comes before its start runs over the new year.
bool IsInDaylightWindow(std::string_view start, std::string_view end, int month, int day);

// The session a quote belongs to, on the server's date. False on a Sunday or
// for a sessions text without bounds.
bool FindSessionOpenClose(const SessionRules& rules, int64_t quoteTime, const WallFields& serverNow,
                          int64_t& open, int64_t& close);

// NightExchange.ini: lines "number,text" (';' begins a comment); a line
// without a comma gives 0 and the whole line; a number met again keeps its
// first text. Empty when the file is missing.
std::map<int, std::string> ReadNightExchangeFile(const std::string& path);
