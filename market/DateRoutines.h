#pragma once
// Calendar arithmetic of the bar series: day numbers counted from
// 1900-01-01 = 1, weeks from Sunday to Saturday, the time order of bars and
// ticks, and calendar date-times without a time zone.
#include <cstdint>
#include <ctime>

#include "market/Records.h"

bool IsLeapYear(int year);
// Days so that 1900-01-01 is 1 (years before 1900 count from 1900).
int DayNumber(int year, int month, int day);
// True when both dates fall in one Sunday-to-Saturday week.
bool IsSameWeek(int year1, int month1, int day1, int year2, int month2, int day2);
// The date as a calendar record normalised by the local-time conversion (the
// 31st of April becomes the 1st of May). A day outside 1 to 31, a month
// outside 1 to 12 or a year before 1900 gives a record whose tm_wday is -1.
std::tm BarDateToTm(int year, int month, int day, int hour, int minute, int second);
// True when a is earlier than b (year, month, day, hour, minute).
bool CompareBarTime(const stock& a, const stock& b);
// The same with the seconds as the last key.
bool CompareTikTime(const TIK& a, const TIK& b);

// True when every field of the bar's time is in range: year 1900 or later,
// month 1 to 12, day 1 to 31, hour up to 23, minute up to 59.
bool HasValidBarTime(const stock& bar);
bool IsSameBarMinute(const stock& a, const stock& b);
bool IsSameBarDay(const stock& a, const stock& b);

// A date and time of day on the calendar, counted in seconds, without a time
// zone: a day is always 86,400 seconds, as in the class library's date-time
// type. Out-of-range days and months roll over as the calendar does.
constexpr int64_t kSecondsPerDay = 86400;
int64_t WallSeconds(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
int64_t WallSecondsOfBar(const stock& bar);

struct WallFields {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 0;  // 0 Sunday .. 6 Saturday
};
WallFields ToWallFields(int64_t wallSeconds);
// Writes the date, hour and minute of a wall time into a bar.
void SetBarTime(stock& bar, int64_t wallSeconds);
