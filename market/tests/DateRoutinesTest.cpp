/*
 * Pins the calendar arithmetic to fixed expected values: leap years, day numbers from 1900,
 * Sunday-based weeks, conversion to std::tm, ordering of bars and ticks, and wall times in
 * seconds. The cases sit mostly on the edges where such code goes wrong, such as century years,
 * month ends and the turn of a year.
 */
#include <gtest/gtest.h>

#include "market/DateRoutines.h"
#include "market/tests/BarBuilders.h"

TEST(DateRoutines, LeapYearsFollowTheFourHundredYearRule) {
    struct Case {
        int year;
        bool leap;
    };
    // 1900 and 2100 divide by 100 but not by 400, so they are common years; 2000 divides by 400
    // and is a leap year.
    for (const Case& c : std::vector<Case>{{1900, false}, {2000, true}, {2023, false}, {2024, true}, {2100, false}})
        EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
}

TEST(DateRoutines, DayNumbersCountFromTheFirstOfJanuary1900) {
    struct Case {
        int year, month, day, number;
    };
    // 1 January 1900 is day 1, not 0. 1 March 1900 is 31 + 28 + 1 = 60, which holds because 1900
    // has no 29 February.
    const std::vector<Case> cases = {
        {1900, 1, 1, 1},        {1900, 3, 1, 60},       {1979, 12, 31, 29219},
        {1980, 1, 1, 29220},    {2000, 3, 1, 36585},    {2019, 12, 31, 43829},
        {2020, 1, 1, 43830},    {2024, 2, 29, 45350},   {2024, 3, 1, 45351},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DayNumber(c.year, c.month, c.day), c.number) << c.year << '-' << c.month << '-' << c.day;
}

TEST(DateRoutines, EveryAnchorAgreesWithCountingFrom1900) {
    // Each anchor must be the count of the days before its year.
    for (int year : {1980, 1990, 2000, 2010, 2020}) {
        // The last day of the year before lies ahead of the anchor under test, so a wrong anchor
        // shows up as a step other than 1.
        const int previous = DayNumber(year - 1, 12, 31);
        EXPECT_EQ(DayNumber(year, 1, 1), previous + 1) << year;
    }
}

TEST(DateRoutines, WeeksRunFromSundayToSaturday) {
    // 2024-01-06 is a Saturday, 2024-01-07 a Sunday.
    EXPECT_TRUE(IsSameWeek(2024, 1, 1, 2024, 1, 6));
    // Neighbouring days, yet the week changes between them.
    EXPECT_FALSE(IsSameWeek(2024, 1, 6, 2024, 1, 7));
    EXPECT_TRUE(IsSameWeek(2024, 1, 7, 2024, 1, 13));
    // Across a year boundary: Sunday 2023-12-31 to Saturday 2024-01-06.
    EXPECT_TRUE(IsSameWeek(2023, 12, 31, 2024, 1, 6));
}

TEST(DateRoutines, BarDateToTmNormalisesImpossibleDatesAndRejectsOutOfRangeOnes) {
    // Days up to 31 are accepted in any month, and the excess rolls over: 31 April becomes 1 May.
    // tm_mon counts from 0, so 4 is May. A tm_wday of -1 marks a refused date.
    std::tm april31 = BarDateToTm(2024, 4, 31, 0, 0, 0);
    EXPECT_EQ(april31.tm_mon, 4);
    EXPECT_EQ(april31.tm_mday, 1);
    EXPECT_NE(april31.tm_wday, -1);
    for (auto [year, month, day] : std::vector<std::tuple<int, int, int>>{
             {1899, 12, 31}, {2024, 0, 1}, {2024, 13, 1}, {2024, 1, 0}, {2024, 1, 32}})
        EXPECT_EQ(BarDateToTm(year, month, day, 0, 0, 0).tm_wday, -1) << year << '-' << month << '-' << day;
}

TEST(DateRoutines, BarsAndTicksCompareByTimeFieldByField) {
    EXPECT_TRUE(CompareBarTime(BarAt(2024, 1, 2, 23, 59), BarAt(2024, 1, 3, 0, 0)));
    EXPECT_TRUE(CompareBarTime(BarAt(2023, 12, 31, 10, 0), BarAt(2024, 1, 1, 9, 0)));
    // Equal times compare as false, which makes this a strict ordering of the kind std::sort
    // requires.
    EXPECT_FALSE(CompareBarTime(BarAt(2024, 1, 2, 10, 0), BarAt(2024, 1, 2, 10, 0)));
    EXPECT_FALSE(CompareBarTime(BarAt(2024, 2, 1, 0, 0), BarAt(2024, 1, 31, 23, 59)));

    TIK earlier{};
    earlier.year = 2024;
    earlier.month = 1;
    earlier.day = 2;
    earlier.hour = 10;
    earlier.minute = 0;
    earlier.second = 59;
    TIK later = earlier;
    // The later tick has the smaller second, 0 against 59, so the minute must decide before
    // seconds are looked at.
    later.minute = 1;
    later.second = 0;
    EXPECT_TRUE(CompareTikTime(earlier, later));
    EXPECT_FALSE(CompareTikTime(later, earlier));
    later = earlier;
    EXPECT_FALSE(CompareTikTime(later, earlier));
    earlier.second = 58;
    EXPECT_TRUE(CompareTikTime(earlier, later));
}

TEST(DateRoutines, WallTimesRollOverMonthsYearsAndLeapDays) {
    struct Case {
        int64_t seconds;
        WallFields expected;
    };
    // Weekdays count from Sunday as 0, so Thursday 29 February 2024 is 4. Day 0 of January is
    // taken as 31 December of the year before, and a time before 1970 must come back unchanged.
    const std::vector<Case> cases = {
        {WallSeconds(2024, 2, 28, 23, 0) + 3600, {2024, 2, 29, 0, 0, 0, 4}},
        {WallSeconds(2023, 12, 31, 23, 59) + 60, {2024, 1, 1, 0, 0, 0, 1}},
        {WallSeconds(2024, 3, 1) - kSecondsPerDay, {2024, 2, 29, 0, 0, 0, 4}},
        {WallSeconds(2024, 1, 0, 23), {2023, 12, 31, 23, 0, 0, 0}},
        {WallSeconds(1969, 12, 31, 12, 30, 15), {1969, 12, 31, 12, 30, 15, 3}},
    };
    for (const Case& c : cases) {
        const WallFields got = ToWallFields(c.seconds);
        // Ties the fields into tuples to compare them in one step, without needing an equality
        // operator on WallFields.
        EXPECT_EQ(std::tie(got.year, got.month, got.day, got.hour, got.minute, got.second, got.weekday),
                  std::tie(c.expected.year, c.expected.month, c.expected.day, c.expected.hour, c.expected.minute,
                           c.expected.second, c.expected.weekday))
            << c.expected.year << '-' << c.expected.month << '-' << c.expected.day;
    }
}
