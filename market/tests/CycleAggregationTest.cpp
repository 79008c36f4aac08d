/*
 * Checks how fine bars are merged into longer ones, by minutes or by calendar. For minute cycles,
 * a cycle code gives a length, a bar's time is moved back to the start of its period, and
 * neighbours with the same start become one bar. Calendar cycles group day bars by week, month,
 * quarter or year instead. The tests compare the resulting start times and merged fields, and pin
 * down what bad dates, disorder and missing sources do. The unary plus before a bar field passes a
 * copy of its value, so that gtest's reference parameters do not bind to the field itself.
 */
#include <gtest/gtest.h>

#include "market/CycleAggregation.h"
#include "market/tests/BarBuilders.h"

TEST(CycleMinutes, EachMinuteCycleHasItsLengthAndOtherCyclesNone) {
    // The second argument is the length used for DATATYPE_ANY_MINUTES, here 240; the fixed cycles
    // ignore it. A result of 0 means the cycle has no length here, and BuildMinuteBars returns
    // null for a length of 0.
    const std::vector<std::pair<int, int>> cases = {
        {DATATYPE_MIN3, 3},     {DATATYPE_MIN5, 5},     {DATATYPE_MIN10, 10},   {DATATYPE_MIN15, 15},
        {DATATYPE_MIN60, 60},   {DATATYPE_MIN90, 90},   {DATATYPE_MIN120, 120}, {DATATYPE_MIN180, 180},
        {DATATYPE_ANY_MINUTES, 240}, {DATATYPE_MIN1, 0}, {DATATYPE_MIN30, 0},   {DATATYPE_DAY, 0},
    };
    for (auto [cycle, minutes] : cases) EXPECT_EQ(CycleMinutes(cycle, 240), minutes) << cycle;
}

TEST(AlignCycleStart, BarsStartOnMultiplesWithinTheHourOrTheDay) {
    struct Case {
        int minutes;
        bool option180;
        BarTime time;
        BarTime start;
    };
    // Up to 60 minutes the start is a multiple within the hour; longer periods count from
    // midnight. For 90 minutes, 11:29 is minute 689, and the multiple below it is 630, or 10:30.
    // With the 180 option the periods start at 23:00, 02:00, 05:00 and so on, so 00:30 belongs to
    // 23:00 of the day before, and the date has to step back over month ends, leap days and New
    // Year.
    const std::vector<Case> cases = {
        {5, false, {2024, 1, 2, 9, 4}, {2024, 1, 2, 9, 0}},
        {15, false, {2024, 1, 2, 9, 59}, {2024, 1, 2, 9, 45}},
        {60, false, {2024, 1, 2, 10, 59}, {2024, 1, 2, 10, 0}},
        {90, false, {2024, 1, 2, 11, 29}, {2024, 1, 2, 10, 30}},
        {120, false, {2024, 1, 2, 11, 30}, {2024, 1, 2, 10, 0}},
        {240, false, {2024, 1, 2, 13, 30}, {2024, 1, 2, 12, 0}},
        {180, false, {2024, 1, 2, 4, 59}, {2024, 1, 2, 3, 0}},
        {180, false, {2024, 1, 2, 0, 30}, {2024, 1, 2, 0, 0}},
        {180, true, {2024, 1, 2, 4, 59}, {2024, 1, 2, 2, 0}},
        {180, true, {2024, 1, 2, 5, 0}, {2024, 1, 2, 5, 0}},
        {180, true, {2024, 1, 2, 23, 10}, {2024, 1, 2, 23, 0}},
        {180, true, {2024, 1, 2, 0, 30}, {2024, 1, 1, 23, 0}},
        {180, true, {2024, 1, 2, 1, 59}, {2024, 1, 1, 23, 0}},
        {180, true, {2024, 3, 1, 0, 30}, {2024, 2, 29, 23, 0}},
        {180, true, {2024, 1, 1, 1, 0}, {2023, 12, 31, 23, 0}},
    };
    for (const Case& c : cases) {
        stock bar = BarAt(c.time.year, c.time.month, c.time.day, c.time.hour, c.time.minute);
        // The bar is changed in place, so a fresh one is made for each case.
        AlignCycleStart(bar, c.minutes, c.option180);
        EXPECT_EQ(TimeOf(bar), c.start) << c.minutes << " minutes from " << c.time << " option " << c.option180;
    }
}

TEST(BuildMinuteBars, FiveMinuteBarsFromOneMinuteBarsMergeTheirFields) {
    // Seven bars with opens from 100, volumes from 1 and amounts from 10 upwards. The bars from
    // 09:01 to 09:04 fall into the period starting 09:00, even though the source has no bar at
    // 09:00, and 09:05 opens the next.
    const BarSeries source = MinuteRun(2024, 1, 2, 9, 1, 7);  // 09:01 .. 09:07
    auto bars = BuildMinuteBars(&source, 5, AmountRule::Summed, false);
    ASSERT_TRUE(bars);
    EXPECT_EQ(TimesOf(*bars), (std::vector<BarTime>{{2024, 1, 2, 9, 0}, {2024, 1, 2, 9, 5}}));
    const stock& first = (*bars)[0];  // 09:01 .. 09:04
    EXPECT_EQ(+first.open, 100);
    EXPECT_EQ(+first.high, 103);
    EXPECT_EQ(+first.low, 100);
    EXPECT_EQ(+first.close, 103);
    EXPECT_EQ(+first.volume, 1 + 2 + 3 + 4);
    EXPECT_EQ(+first.amount, 10 + 20 + 30 + 40);
    EXPECT_EQ(+(*bars)[1].open, 104);
    EXPECT_EQ(+(*bars)[1].volume, 5 + 6 + 7);
}

TEST(BuildMinuteBars, TheLatestAmountReplacesForInstrumentsThatDoNotSum) {
    const BarSeries source = MinuteRun(2024, 1, 2, 9, 1, 4);
    // The amount is taken from the last bar merged, 40, instead of the sum 100. The rule touches
    // the amount alone: volumes are still added up.
    auto bars = BuildMinuteBars(&source, 5, AmountRule::Latest, false);
    ASSERT_EQ(bars->size(), 1u);
    EXPECT_EQ(+(*bars)[0].amount, 40);
    EXPECT_EQ(+(*bars)[0].volume, 1 + 2 + 3 + 4);
}

TEST(BuildMinuteBars, OpenAndOpenInterestStayThoseOfTheOpeningBar) {
    // The last three values of a bar are volume, amount and open interest. High 80, low 30 and
    // close 70 come from the second bar, while open 50 and open interest 700 must survive from the
    // first.
    BarSeries source = {MakeBar({2024, 1, 2, 10, 0, 50, 60, 40, 55, 1, 1, 700}),
                        MakeBar({2024, 1, 2, 10, 1, 56, 80, 30, 70, 1, 1, 900})};
    auto bars = BuildMinuteBars(&source, 3, AmountRule::Summed, false);
    ASSERT_EQ(bars->size(), 1u);
    const stock& bar = (*bars)[0];
    EXPECT_EQ(std::make_tuple(+bar.open, +bar.high, +bar.low, +bar.close), std::make_tuple(50, 80, 30, 70));
    EXPECT_EQ(+bar.openInterest, 700);
}

TEST(BuildMinuteBars, NinetyMinuteBarsFromThirtyMinuteBarsAlignFromMidnight) {
    BarSeries source;
    for (auto [hour, minute] : std::vector<std::pair<int, int>>{{9, 0}, {9, 30}, {10, 0}, {10, 30}, {11, 0}, {11, 30}})
        source.push_back(BarAt(2024, 1, 2, hour, minute));
    // 09:00 is minute 540, six times 90, and 10:30 is minute 630, seven times 90, so the six bars
    // split into three and three.
    auto bars = BuildMinuteBars(&source, 90, AmountRule::Summed, false);
    EXPECT_EQ(TimesOf(*bars), (std::vector<BarTime>{{2024, 1, 2, 9, 0}, {2024, 1, 2, 10, 30}}));
}

TEST(BuildMinuteBars, With180OptionANightAcrossMidnightIsOneBarOfTheDayBefore) {
    BarSeries source;
    for (auto [day, hour, minute] : std::vector<std::tuple<int, int, int>>{
             {2, 23, 0}, {2, 23, 30}, {3, 0, 0}, {3, 0, 30}, {3, 1, 0}, {3, 1, 30}, {3, 2, 0}, {3, 2, 30}})
        source.push_back(BarAt(2024, 1, day, hour, minute));

    // The six bars from 23:00 to 01:30 form one bar dated 2 January, hence its volume of 6 at one
    // per bar. The bars at 02:00 and 02:30 open the next period.
    auto withOption = BuildMinuteBars(&source, 180, AmountRule::Summed, true);
    EXPECT_EQ(TimesOf(*withOption), (std::vector<BarTime>{{2024, 1, 2, 23, 0}, {2024, 1, 3, 2, 0}}));
    EXPECT_EQ(+(*withOption)[0].volume, 6);

    // Counted from midnight, 23:00 lies in the period from 21:00, and the new day starts a period
    // of its own at 00:00.
    auto withoutOption = BuildMinuteBars(&source, 180, AmountRule::Summed, false);
    EXPECT_EQ(TimesOf(*withoutOption), (std::vector<BarTime>{{2024, 1, 2, 21, 0}, {2024, 1, 3, 0, 0}}));
}

TEST(BuildMinuteBars, ASingleBarAfterMidnightWithThe180OptionIsDatedTheDayBefore) {
    // With no second bar to compare against, the opening bar itself must still be moved back
    // across midnight.
    const BarSeries source = {BarAt(2024, 1, 2, 0, 30)};
    auto bars = BuildMinuteBars(&source, 180, AmountRule::Summed, true);
    EXPECT_EQ(TimesOf(*bars), (std::vector<BarTime>{{2024, 1, 1, 23, 0}}));
}

TEST(BuildMinuteBars, ABarFollowedByAnEarlierOneIsDropped) {
    // The 10:02 bar is followed by 10:01, so 10:02 is the one left out. The volumes differ in size
    // by digit to show which bars were merged: 301 is 1 + 300, without the 20.
    const BarSeries source = {BarAt(2024, 1, 2, 10, 0, 100, 1), BarAt(2024, 1, 2, 10, 2, 100, 20),
                              BarAt(2024, 1, 2, 10, 1, 100, 300), BarAt(2024, 1, 2, 10, 3, 100, 4000)};
    auto bars = BuildMinuteBars(&source, 3, AmountRule::Summed, false);
    EXPECT_EQ(TimesOf(*bars), (std::vector<BarTime>{{2024, 1, 2, 10, 0}, {2024, 1, 2, 10, 3}}));
    EXPECT_EQ(+(*bars)[0].volume, 301);
    EXPECT_EQ(+(*bars)[1].volume, 4000);
}

TEST(BuildMinuteBars, ABadDateAheadEndsTheBuildBeforeTheBarBeforeIt) {
    BarSeries source = MinuteRun(2024, 1, 2, 10, 0, 4);
    // The date of the next bar is checked before the current one is merged. Standing on bar 1, the
    // build meets month 13 in bar 2 and stops, so bar 0 alone counts; bar 1 is lost and bar 3 is
    // not reached.
    source[2].month = 13;
    auto bars = BuildMinuteBars(&source, 5, AmountRule::Summed, false);
    ASSERT_EQ(bars->size(), 1u);
    EXPECT_EQ(+(*bars)[0].volume, +source[0].volume);
}

TEST(BuildMinuteBars, BarsDatedBefore1970AreSteppedOver) {
    BarSeries source = MinuteRun(2024, 1, 2, 10, 0, 3);
    // An old year is handled differently from an impossible month: the bar is skipped and the
    // build goes on, so bars 0 and 2 still merge.
    source[1].year = 1969;
    auto bars = BuildMinuteBars(&source, 5, AmountRule::Summed, false);
    ASSERT_EQ(bars->size(), 1u);
    EXPECT_EQ(+(*bars)[0].volume, source[0].volume + source[2].volume);
}

TEST(BuildMinuteBars, AMissingSourceGivesAnEmptySeriesAndANonPositiveLengthNone) {
    // The two results differ on purpose for callers: a null source gives an empty series that can
    // be used, while a length of 0 gives a null pointer that must be tested before use.
    auto fromNull = BuildMinuteBars(nullptr, 5, AmountRule::Summed, false);
    ASSERT_TRUE(fromNull);
    EXPECT_TRUE(fromNull->empty());
    const BarSeries source = MinuteRun(2024, 1, 2, 10, 0, 3);
    EXPECT_EQ(BuildMinuteBars(&source, 0, AmountRule::Summed, false), nullptr);
}

TEST(BuildCalendarBars, WeekBarsCarryTheDateOfTheirLastDay) {
    BarSeries source;
    // 1 to 5 January 2024 run from Monday to Friday, and the 8th is the next Monday. The week
    // takes its open from the 1st and its close from the 5th; amounts 10 to 50 add up to 150, or
    // give 50 under the latest rule.
    for (int day : {1, 2, 3, 4, 5, 8}) source.push_back(DayBar(2024, 1, day, 100 + day, day, 10 * day));
    auto weeks = BuildCalendarBars(&source, DATATYPE_WEEK, AmountRule::Summed);
    EXPECT_EQ(TimesOf(*weeks), (std::vector<BarTime>{{2024, 1, 5, 0, 0}, {2024, 1, 8, 0, 0}}));
    EXPECT_EQ(+(*weeks)[0].open, 101);
    EXPECT_EQ(+(*weeks)[0].close, 105);
    EXPECT_EQ(+(*weeks)[0].volume, 1 + 2 + 3 + 4 + 5);
    EXPECT_EQ(+(*weeks)[0].amount, 150);
    auto latest = BuildCalendarBars(&source, DATATYPE_WEEK, AmountRule::Latest);
    EXPECT_EQ(+(*latest)[0].amount, 50);
}

TEST(BuildCalendarBars, TheSameMonthOfTwoYearsIsTwoBars) {
    // Both days are in January and in the first quarter, so comparing the month or quarter without
    // the year would merge them.
    const BarSeries source = {DayBar(2019, 1, 15), DayBar(2020, 1, 3)};
    for (int cycle : {DATATYPE_MONTH, DATATYPE_QUARTER, DATATYPE_YEAR})
        EXPECT_EQ(TimesOf(*BuildCalendarBars(&source, cycle, AmountRule::Summed)),
                  (std::vector<BarTime>{{2019, 1, 15, 0, 0}, {2020, 1, 3, 0, 0}}))
            << cycle;
}

TEST(BuildCalendarBars, GroupsAcrossAYearBoundaryKeepTheDateOfTheirFirstDay) {
    const BarSeries source = {DayBar(2023, 11, 30), DayBar(2023, 12, 28), DayBar(2023, 12, 29),
                              DayBar(2024, 1, 2), DayBar(2024, 3, 29), DayBar(2024, 4, 1)};
    struct Case {
        int cycle;
        std::vector<BarTime> starts;
        std::vector<int64_t> volumes;
    };
    // Unlike weeks, these bars are dated by the first day present: December starts on the 28th,
    // not the 1st. By quarter, November and December join to a volume of 3, January and March to
    // 2, and April stands alone.
    const std::vector<Case> cases = {
        {DATATYPE_MONTH,
         {{2023, 11, 30, 0, 0}, {2023, 12, 28, 0, 0}, {2024, 1, 2, 0, 0}, {2024, 3, 29, 0, 0}, {2024, 4, 1, 0, 0}},
         {1, 2, 1, 1, 1}},
        {DATATYPE_QUARTER, {{2023, 11, 30, 0, 0}, {2024, 1, 2, 0, 0}, {2024, 4, 1, 0, 0}}, {3, 2, 1}},
        {DATATYPE_YEAR, {{2023, 11, 30, 0, 0}, {2024, 1, 2, 0, 0}}, {3, 3}},
    };
    for (const Case& c : cases) {
        auto bars = BuildCalendarBars(&source, c.cycle, AmountRule::Summed);
        EXPECT_EQ(TimesOf(*bars), c.starts) << c.cycle;
        std::vector<int64_t> volumes;
        for (const stock& bar : *bars) volumes.push_back(+bar.volume);
        EXPECT_EQ(volumes, c.volumes) << c.cycle;
    }
}

TEST(BuildCalendarBars, AnInvalidDateEndsTheBuildAndAnInvalidFirstDateEmptiesIt) {
    BarSeries source = {DayBar(2024, 1, 2), DayBar(2024, 2, 1), DayBar(2024, 3, 1)};
    // Day 0 stops the build, so the sound March bar after it is not reached, but the January bar
    // already opened is kept.
    source[1].day = 0;
    EXPECT_EQ(TimesOf(*BuildCalendarBars(&source, DATATYPE_MONTH, AmountRule::Summed)),
              (std::vector<BarTime>{{2024, 1, 2, 0, 0}}));
    source[0].month = 0;
    // A bad first date still returns a series, just an empty one, so it can be dereferenced here.
    EXPECT_TRUE(BuildCalendarBars(&source, DATATYPE_MONTH, AmountRule::Summed)->empty());
}

TEST(BuildCalendarBars, OnlyWeekToYearAreCalendarCycles) {
    const BarSeries source = {DayBar(2024, 1, 2)};
    // A cycle that is not a calendar one gives null, whereas a null source with a valid cycle
    // gives an empty series.
    EXPECT_EQ(BuildCalendarBars(&source, DATATYPE_DAY, AmountRule::Summed), nullptr);
    EXPECT_EQ(BuildCalendarBars(&source, DATATYPE_SNAPSHOT, AmountRule::Summed), nullptr);
    EXPECT_TRUE(BuildCalendarBars(nullptr, DATATYPE_YEAR, AmountRule::Summed)->empty());
}
