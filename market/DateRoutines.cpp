/*
 * Does the calendar arithmetic for bars and ticks on two day counts. DayNumber counts from 1900
 * and serves the week test; DaysFromCivil and CivilFromDays count from 1970 and carry the
 * wall-clock seconds, which know no time zone or daylight saving. WallSeconds and ToWallFields are
 * each other's inverse for valid dates, so a time can be shifted by adding seconds in between.
 * Only BarDateToTm goes through the C library and its local time zone.
 */
#include "market/DateRoutines.h"

namespace {

// Orders by year, month, day, hour and minute field by field; each field
// keeps its own range, so a key never overlaps the next field.
template <typename Record>
int64_t MinuteKey(const Record& r) {
    return ((((int64_t{r.year} * 256 + r.month) * 256 + r.day) * 256 + r.hour) * 256) + r.minute;
}

// Days of the months before month 2 .. 12 of a common year.
constexpr int kDaysBeforeMonth[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

struct DayAnchor {
    int year;
    int dayNumber;  // DayNumber of the last day of the year before
};
// Newest first, because DayNumber takes the first anchor not later than the year. 43829 makes 1
// January 2020 day 43830.
constexpr DayAnchor kAnchors[] = {{2020, 43829}, {2010, 40177}, {2000, 36524}, {1990, 32872}, {1980, 29219}};

int64_t FloorDivide(int64_t value, int64_t divisor) {
    int64_t quotient = value / divisor;
    // C++ division rounds towards zero; this rounds down: -1 / 12 gives 0 with a remainder, hence
    // -1.
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// Days since 1970-01-01 of a proleptic Gregorian date; months outside 1 to
// 12 move the year, days outside the month run on into the next ones.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
    // The year is moved before the month is reduced, since both need the month as passed: month 0
    // of 2024 becomes month 12 of 2023.
    year += FloorDivide(month - 1, 12);
    month -= 12 * FloorDivide(month - 1, 12);
    // The year is counted from March, which puts the leap day at its end and keeps the month
    // lengths before it regular.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = FloorDivide(year, 400);
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 400 years have 146097 days; 719468 is the distance from 1 March of year 0 to 1970-01-01.
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, WallFields& out) {
    days += 719468;
    const int64_t era = FloorDivide(days, 146097);
    const int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days passed so far, so that the division by 365 gives whole years, also
    // on the last day of a leap year.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    out.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    out.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // Month index 0 is March; January and February, 10 and 11, belong to the next calendar year.
    out.year = static_cast<int>(yearOfEra + era * 400 + (out.month <= 2 ? 1 : 0));
}

}  // namespace

bool IsLeapYear(int year) {
    if (year % 100 == 0) return year % 400 == 0;
    return year % 4 == 0;
}

int DayNumber(int year, int month, int day) {
    int fromYear = 1900;
    int number = 0;
    for (const DayAnchor& anchor : kAnchors) {
        if (year >= anchor.year) {
            fromYear = anchor.year;
            number = anchor.dayNumber;
            break;
        }
    }
    for (int y = fromYear; y < year; ++y) number += IsLeapYear(y) ? 366 : 365;
    if (month >= 2 && month <= 12) number += kDaysBeforeMonth[month];
    // The month table is for a common year, so the leap day is added from March on.
    if (month > 2 && IsLeapYear(year)) number += 1;
    return number + day;
}

bool IsSameWeek(int year1, int month1, int day1, int year2, int month2, int day2) {
    // Day 1, 1 January 1900, was a Monday, so multiples of 7 are Sundays and a week runs from
    // Sunday to Saturday: 4 January 2020 is 43833 / 7 = 6261, the 5th 43834 / 7 = 6262.
    return DayNumber(year1, month1, day1) / 7 == DayNumber(year2, month2, day2) / 7;
}

std::tm BarDateToTm(int year, int month, int day, int hour, int minute, int second) {
    std::tm record{};
    record.tm_year = year - 1900;
    record.tm_mon = month - 1;
    record.tm_mday = day;
    record.tm_hour = hour;
    record.tm_min = minute;
    record.tm_sec = second;
    // Leaves it to mktime to find out whether daylight saving applies at that time.
    record.tm_isdst = -1;
    if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1900) {
        // A weekday of -1 marks a refused date; the fields stay as passed, not normalised.
        record.tm_wday = -1;
        return record;
    }
    std::mktime(&record);
    return record;
}

bool CompareBarTime(const stock& a, const stock& b) { return MinuteKey(a) < MinuteKey(b); }

bool CompareTikTime(const TIK& a, const TIK& b) {
    // Seconds below 60 never reach the next minute's key.
    return MinuteKey(a) * 60 + a.second < MinuteKey(b) * 60 + b.second;
}

bool HasValidBarTime(const stock& bar) {
    // Day 31 passes in every month; WallSeconds runs it on into the next one.
    return bar.year >= 1900 && bar.month >= 1 && bar.month <= 12 && bar.day >= 1 && bar.day <= 31 &&
           bar.hour <= 23 && bar.minute <= 59;
}

bool IsSameBarMinute(const stock& a, const stock& b) {
    return IsSameBarDay(a, b) && a.hour == b.hour && a.minute == b.minute;
}

bool IsSameBarDay(const stock& a, const stock& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

int64_t WallSeconds(int year, int month, int day, int hour, int minute, int second) {
    // A day of 0 is allowed: AlignCycleStart passes day - 1, and on 1 March that gives the last
    // day of February.
    return DaysFromCivil(year, month, day) * kSecondsPerDay + int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
}

int64_t WallSecondsOfBar(const stock& bar) { return WallSeconds(bar.year, bar.month, bar.day, bar.hour, bar.minute); }

WallFields ToWallFields(int64_t wallSeconds) {
    WallFields out;
    const int64_t days = FloorDivide(wallSeconds, kSecondsPerDay);
    // Never negative, as the days are rounded down: -1 gives day -1 and second 86399, 23:59:59 on
    // 31 December 1969.
    const int64_t secondOfDay = wallSeconds - days * kSecondsPerDay;
    CivilFromDays(days, out);
    out.hour = static_cast<int>(secondOfDay / 3600);
    out.minute = static_cast<int>(secondOfDay / 60 % 60);
    out.second = static_cast<int>(secondOfDay % 60);
    // The remainder of a negative day count is negative, so 7 is added first; 4 makes day 0 a
    // Thursday, with Sunday as 0.
    out.weekday = static_cast<int>((days % 7 + 7 + 4) % 7);  // 1970-01-01 was a Thursday
    return out;
}

void SetBarTime(stock& bar, int64_t wallSeconds) {
    // A bar has no seconds, so they are dropped here.
    const WallFields fields = ToWallFields(wallSeconds);
    bar.year = static_cast<int16_t>(fields.year);
    bar.month = static_cast<uint8_t>(fields.month);
    bar.day = static_cast<uint8_t>(fields.day);
    bar.hour = static_cast<uint8_t>(fields.hour);
    bar.minute = static_cast<uint8_t>(fields.minute);
}
