// Live merges from the store's caches into a chart's series, and the cycles
// built for a chart.
#include <gtest/gtest.h>

#include "ChartFixture.h"

namespace {

// Quotes reach the caches through the store as the feed converter sends them.
class ChartLiveMerge : public ChartFixture {
protected:
    // An override does not run the base version by itself, so the fixture is set up explicitly
    // first. The caches are then open before any test body sends its first quote.
    void SetUp() override {
        ChartFixture::SetUp();
        OpenCaches();
    }
    // Makes the cached forming bar exactly this minute with this volume: a
    // quote of another minute first replaces whatever the cache held.
    void CacheBar(int hour, int minute, int64_t volume, int32_t price = 100, int day = 3) {
        // The first quote is stamped 23:59, or 22:59 when the wanted hour is 23, so its hour
        // differs from the wanted one for any minute. Quotes of one minute add up in the cached
        // bar. Without this step CacheBar(10, 2, 50) after CacheBar(10, 2, 30) would leave a
        // volume of 80 instead of 50.
        Quote({2024, 1, day, hour == 23 ? 22 : 23, 59, 0, price, 0});
        Quote({2024, 1, day, hour, minute, 5, price, volume, volume * 10});
    }
    // Puts the chart in the state it has after folding a base bar of this minute and volume, so
    // the next UpdateCycleFromStore can tell a repeat from a new bar. The amount is ten times the
    // volume, as in CacheBar, and the date is fixed at 3 January, so a test of another day sets
    // the fields itself.
    void FoldedAt(int hour, int minute, int64_t volume) {
        chart->m_tLastFolded = WallSeconds(2024, 1, 3, hour, minute);
        chart->m_nLastFoldedVolume = volume;
        chart->m_nLastFoldedAmount = volume * 10;
    }
};

// The unary plus makes a plain value of the field, so push_back binds its reference to a temporary
// and not to a member of the record.
std::vector<int64_t> VolumesOf(const std::vector<stock>& bars) {
    std::vector<int64_t> volumes;
    for (const stock& bar : bars) volumes.push_back(+bar.volume);
    return volumes;
}

}  // namespace

// The three cached bars take the three branches in turn: 10:01 equals the last bar and replaces
// it, 10:02 is later and is appended, 09:58 is earlier and changes nothing. The size therefore
// stays at 3 after the last call.
TEST_F(ChartLiveMerge, TheCachedMinuteReplacesTheSameMinuteAndExtendsALaterOne) {
    chart->m_aMinBars = {BarAt(2024, 1, 3, 10, 0, 100, 5), BarAt(2024, 1, 3, 10, 1, 100, 5)};
    CacheBar(10, 1, 42);
    chart->UpdateMinuteFromStore();
    EXPECT_EQ(TimesOf(chart->m_aMinBars), (std::vector<BarTime>{{2024, 1, 3, 10, 0}, {2024, 1, 3, 10, 1}}));
    EXPECT_EQ(+chart->m_aMinBars.back().volume, 42);
    CacheBar(10, 2, 7);
    chart->UpdateMinuteFromStore();
    EXPECT_EQ(TimesOf(chart->m_aMinBars).back(), (BarTime{2024, 1, 3, 10, 2}));
    CacheBar(9, 58, 1);
    chart->UpdateMinuteFromStore();
    EXPECT_EQ(chart->m_aMinBars.size(), 3u) << "an earlier cached bar is ignored";
}

// Three bars, 09:00 to 09:02, come from the file and the cached 10:05 bar makes the fourth. The
// minutes between 09:02 and 10:05 stay absent: the minute series is not filled across a gap,
// unlike the time-sharing series.
TEST_F(ChartLiveMerge, AnEmptyMinuteSeriesLoadsItsFileBeforeTheCachedBar) {
    WriteBars(SERIES_MINUTE, MinuteRun(2024, 1, 3, 9, 0, 3));
    CacheBar(10, 5, 9);
    chart->UpdateMinuteFromStore();
    EXPECT_EQ(chart->m_aMinBars.size(), 4u);
    EXPECT_EQ(TimesOf(chart->m_aMinBars).back(), (BarTime{2024, 1, 3, 10, 5}));
}

// No quote was sent for this code, so each of the four updates finds nothing to merge. A filled
// series must keep its bar and the empty ones must not gain a default one.
TEST_F(ChartLiveMerge, NoCacheEntryLeavesTheSeriesAlone) {
    chart->m_strCode = "CU";
    chart->m_aMinBars = {BarAt(2024, 1, 3, 10, 0)};
    chart->UpdateMinuteFromStore();
    chart->UpdateMin30FromStore();
    chart->UpdateTimeFromStore();
    chart->UpdateTikFromStore();
    EXPECT_EQ(chart->m_aMinBars.size(), 1u);
    EXPECT_TRUE(chart->m_aMin30Bars.empty() && chart->m_aTimeBars.empty() && chart->m_aTik.empty());
}

// A quote at 09:40 belongs to the bar stamped 09:30. That is earlier than the last bar, 10:00, yet
// it takes its place, which leaves two bars of 09:30; the minute series would have ignored it. The
// quote at 10:31 gives a 10:30 bar, which is later and is appended.
TEST_F(ChartLiveMerge, TheCachedThirtyMinuteBarOverwritesTheLastUnlessLater) {
    chart->m_aMin30Bars = {BarAt(2024, 1, 3, 9, 30), BarAt(2024, 1, 3, 10, 0)};
    CacheBar(9, 40, 3);
    chart->UpdateMin30FromStore();
    EXPECT_EQ(TimesOf(chart->m_aMin30Bars), (std::vector<BarTime>{{2024, 1, 3, 9, 30}, {2024, 1, 3, 9, 30}}));
    CacheBar(10, 31, 3);
    chart->UpdateMin30FromStore();
    EXPECT_EQ(TimesOf(chart->m_aMin30Bars).back(), (BarTime{2024, 1, 3, 10, 30}));
    EXPECT_EQ(chart->m_aMin30Bars.size(), 3u);
}

// Ticks are moved out of the cache, while the forming bars stay there and can be merged again. A
// second update without a new quote must therefore add nothing.
TEST_F(ChartLiveMerge, CachedTicksAreDrainedOntoTheTickSeries) {
    Quote({2024, 1, 3, 10, 0, 1, 101, 2});
    Quote({2024, 1, 3, 10, 0, 2, 102, 3});
    chart->UpdateTikFromStore();
    ASSERT_EQ(chart->m_aTik.size(), 2u);
    EXPECT_EQ(std::make_tuple(+chart->m_aTik[0].price, +chart->m_aTik[1].price), std::make_tuple(101, 102));
    chart->UpdateTikFromStore();
    EXPECT_EQ(chart->m_aTik.size(), 2u) << "the cache was drained";
}

// The five-minute bar of 60 already contains 30 from 10:02. When that minute returns with 50, just
// the 20 more is added, giving 80. Minute 10:03 is new and adds its whole 10, giving 90. Minute
// 10:05 reaches the next boundary, so it opens a bar of its own with 4.
TEST_F(ChartLiveMerge, ARepeatedBaseBarGrowsTheCycleBarByItsDifference) {
    chart->m_aMinBars = {BarAt(2024, 1, 3, 10, 2, 100, 30)};
    BarSeries fiveMinutes = {BarAt(2024, 1, 3, 10, 0, 100, 60)};
    FoldedAt(10, 2, 30);
    CacheBar(10, 2, 50);
    chart->UpdateCycleFromStore(&fiveMinutes, 5);
    EXPECT_EQ(VolumesOf(fiveMinutes), (std::vector<int64_t>{80}));
    CacheBar(10, 3, 10);
    chart->UpdateCycleFromStore(&fiveMinutes, 5);
    EXPECT_EQ(VolumesOf(fiveMinutes), (std::vector<int64_t>{90}));
    CacheBar(10, 5, 4);
    chart->UpdateCycleFromStore(&fiveMinutes, 5);
    EXPECT_EQ(TimesOf(fiveMinutes), (std::vector<BarTime>{{2024, 1, 3, 10, 0}, {2024, 1, 3, 10, 5}}));
    EXPECT_EQ(VolumesOf(fiveMinutes), (std::vector<int64_t>{90, 4}));
    EXPECT_EQ(TimesOf(chart->m_aMinBars),
              (std::vector<BarTime>{{2024, 1, 3, 10, 2}, {2024, 1, 3, 10, 3}, {2024, 1, 3, 10, 5}}))
        << "the base series takes the cached bars too";
}

// Opening the first cycle bar must also record what was folded. The repeat of 10:02 then adds 50 -
// 30 = 20 to the 30 already there. Without that record the bar would end at 80.
TEST_F(ChartLiveMerge, TheFirstBarOfAnEmptyCycleSeriesIsNotCountedTwice) {
    BarSeries fiveMinutes;
    CacheBar(10, 2, 30);
    chart->UpdateCycleFromStore(&fiveMinutes, 5);
    CacheBar(10, 2, 50);
    chart->UpdateCycleFromStore(&fiveMinutes, 5);
    EXPECT_EQ(TimesOf(fiveMinutes), (std::vector<BarTime>{{2024, 1, 3, 10, 0}}));
    EXPECT_EQ(VolumesOf(fiveMinutes), (std::vector<int64_t>{50}));
}

// The last folded bar and the new one share minute 0 and differ in the hour, so the whole time has
// to be compared. Seen as new, the 11:00 bar adds its 10 to 30. Taken for a repeat, it would add
// 10 - 30 and shrink the bar.
TEST_F(ChartLiveMerge, ABaseBarAWholeHourAfterTheLastFoldedOneIsNew) {
    chart->m_aMin30Bars = {BarAt(2024, 1, 3, 10, 0, 100, 30)};
    BarSeries twoHours = {BarAt(2024, 1, 3, 10, 0, 100, 30)};
    FoldedAt(10, 0, 30);
    CacheBar(11, 0, 10);  // the 10:30 bar never came
    chart->UpdateCycleFromStore(&twoHours, 120);
    EXPECT_EQ(VolumesOf(twoHours), (std::vector<int64_t>{40}));
}

// The three-hour bar stamped 23:00 runs to 02:00 of the next day. The 00:30 bar is folded into it,
// 5 + 7 = 12, and the stamp keeps the earlier date. The bar at 02:00 lies on the boundary and
// opens a new one.
TEST_F(ChartLiveMerge, The180OptionFoldsABarAfterMidnightIntoTheNightBar) {
    SetOption180(true);
    chart->m_aMin30Bars = {BarAt(2024, 1, 2, 23, 30, 100, 5)};
    BarSeries threeHours = {BarAt(2024, 1, 2, 23, 0, 100, 5)};
    // FoldedAt would set the date to 3 January, but the last folded bar here belongs to the
    // evening before.
    chart->m_tLastFolded = WallSeconds(2024, 1, 2, 23, 30);
    chart->m_nLastFoldedVolume = 5;
    CacheBar(0, 30, 7);
    chart->UpdateCycleFromStore(&threeHours, 180);
    EXPECT_EQ(TimesOf(threeHours), (std::vector<BarTime>{{2024, 1, 2, 23, 0}}));
    EXPECT_EQ(VolumesOf(threeHours), (std::vector<int64_t>{12}));
    CacheBar(2, 0, 3);
    chart->UpdateCycleFromStore(&threeHours, 180);
    EXPECT_EQ(TimesOf(threeHours).back(), (BarTime{2024, 1, 3, 2, 0}));
}

// With a valid date the 10:06 bar would lie past the end of the 10:00 bar and open a new one at
// 10:05. Month 13 gives no boundary to compare with, so the series keeps its single bar and its
// volume of 6.
TEST_F(ChartLiveMerge, ABadDateInTheCycleSeriesEndsTheFold) {
    BarSeries fiveMinutes = {BarAt(2024, 1, 3, 10, 0, 100, 6)};
    fiveMinutes[0].month = 13;
    CacheBar(10, 6, 3);
    chart->UpdateCycleFromStore(&fiveMinutes, 5);
    EXPECT_EQ(VolumesOf(fiveMinutes), (std::vector<int64_t>{6}));
}

TEST_F(ChartLiveMerge, QuotesFoldIntoTheCurrentBarAndOpenTheNextAtItsBoundary) {
    // One chart per cycle: each keeps its own base series and fold state.
    struct Cycle {
        int cycle, minutes;
        std::vector<BarTime> afterFourQuotes;
        std::vector<int64_t> volumesAfterFourQuotes;
    };
    // The base minutes have volumes 1 to 5, 15 in sum, and form the first bar of both cycles. The
    // quotes then bring 2 + 3 + 4 = 9 before 10:05 and 6 at 10:05. Five minutes split these into 9
    // and 6, while fifteen minutes keep them together as 15.
    const std::vector<Cycle> cycles = {
        {DATATYPE_MIN5, 5, {{2024, 1, 3, 9, 55}, {2024, 1, 3, 10, 0}, {2024, 1, 3, 10, 5}}, {15, 9, 6}},
        {DATATYPE_MIN15, 15, {{2024, 1, 3, 9, 45}, {2024, 1, 3, 10, 0}}, {15, 15}},
    };
    std::vector<std::unique_ptr<CDrawViewInfo>> charts;
    std::vector<std::unique_ptr<BarSeries>> series;
    for (const Cycle& c : cycles) {
        auto& view = charts.emplace_back(std::make_unique<CDrawViewInfo>());
        view->m_strCode = "AU";
        view->m_strMarket = "SHFE";
        view->m_aMinBars = MinuteRun(2024, 1, 3, 9, 55, 5);  // 09:55 .. 09:59, volumes 1 .. 5
        series.push_back(view->BuildMinuteCycleBars(&view->m_aMinBars, c.cycle, 0));
    }
    const std::vector<QuoteSpec> quotes = {{2024, 1, 3, 10, 0, 10, 101, 2},
                                           {2024, 1, 3, 10, 0, 40, 103, 3},
                                           {2024, 1, 3, 10, 4, 20, 99, 4},
                                           {2024, 1, 3, 10, 5, 0, 104, 6}};
    for (size_t q = 0; q < quotes.size(); ++q) {
        Quote(quotes[q]);
        // The charts are updated after each quote because the cache holds just the forming minute:
        // by the fourth quote the 10:04 bar is gone from it. Reading does not empty the bar cache,
        // so both charts see the same bar.
        for (size_t i = 0; i < cycles.size(); ++i) charts[i]->UpdateCycleFromStore(series[i].get(), cycles[i].minutes);
        // After three quotes the 10:00 bar has the open of the first, 101, the high of the second,
        // 103, and the low and close of the third, 99. The second quote brought the cached minute
        // to 5, of which 2 were already folded.
        if (q == 2) {
            const stock& current = series[0]->back();
            EXPECT_EQ(TimeOf(current), (BarTime{2024, 1, 3, 10, 0}));
            EXPECT_EQ(std::make_tuple(+current.open, +current.high, +current.low, +current.close, +current.volume),
                      std::make_tuple(101, 103, 99, 99, int64_t{9}));
        }
    }
    for (size_t i = 0; i < cycles.size(); ++i) {
        EXPECT_EQ(TimesOf(*series[i]), cycles[i].afterFourQuotes) << cycles[i].minutes;
        EXPECT_EQ(VolumesOf(*series[i]), cycles[i].volumesAfterFourQuotes) << cycles[i].minutes;
    }
}

TEST_F(ChartLiveMerge, TheTimeSharingSeriesFillsTheMinutesOfAGapInsideTheSessions) {
    struct Case {
        const char* name;
        BarTime last;
        BarTime arrived;
        size_t filled;
        BarTime firstFilled;
    };
    // The fill count excludes both ends: from 10:00 to 10:04 it is 10:01, 10:02 and 10:03. Between
    // 11:29 and 13:31 lie 121 minutes, but just two of them fall inside the sessions. The
    // whole-hour case would give no filler if the hour were left out of the difference.
    const std::vector<Case> cases = {
        {"four minutes", {2024, 1, 3, 10, 0}, {2024, 1, 3, 10, 4}, 3, {2024, 1, 3, 10, 1}},
        {"across the lunch break", {2024, 1, 3, 11, 29}, {2024, 1, 3, 13, 31}, 2, {2024, 1, 3, 11, 30}},
        {"across a whole hour", {2024, 1, 3, 10, 0}, {2024, 1, 3, 11, 1}, 60, {2024, 1, 3, 10, 1}},
        {"the next minute", {2024, 1, 3, 10, 0}, {2024, 1, 3, 10, 1}, 0, {}},
    };
    for (const Case& c : cases) {
        // The four prices differ, so the check on the filler shows that each one is copied from
        // its own field of the last bar. The filler keeps the amount of 500 but has volume 0,
        // since nothing was traded in it.
        const stock last = MakeBar({c.last.year, c.last.month, c.last.day, c.last.hour, c.last.minute, 10, 12, 9, 11, 50, 500});
        chart->m_aTimeBars = {BarAt(2024, 1, 3, 9, 0), last};
        CacheBar(c.arrived.hour, c.arrived.minute, 8);
        chart->UpdateTimeFromStore();
        ASSERT_EQ(chart->m_aTimeBars.size(), 2 + c.filled + 1) << c.name;
        EXPECT_EQ(TimeOf(chart->m_aTimeBars.back()), c.arrived) << c.name;
        if (c.filled == 0) continue;
        // The series starts with two bars, so index 2 is the first filler.
        const stock& filler = chart->m_aTimeBars[2];
        EXPECT_EQ(TimeOf(filler), c.firstFilled) << c.name;
        EXPECT_EQ(std::make_tuple(+filler.open, +filler.high, +filler.low, +filler.close, +filler.amount, +filler.volume),
                  std::make_tuple(10, 12, 9, 11, int64_t{500}, int64_t{0}))
            << c.name;
    }
}

// An earlier minute is dropped here as in the minute series: the 10:02 bar is neither inserted in
// time order nor written over the 10:05 bar.
TEST_F(ChartLiveMerge, TheTimeSharingSeriesReplacesTheSameMinuteAndIgnoresAnEarlierOne) {
    chart->m_aTimeBars = {BarAt(2024, 1, 3, 10, 0, 100, 1), BarAt(2024, 1, 3, 10, 5, 100, 1)};
    CacheBar(10, 5, 33);
    chart->UpdateTimeFromStore();
    EXPECT_EQ(VolumesOf(chart->m_aTimeBars), (std::vector<int64_t>{1, 33}));
    CacheBar(10, 2, 44);
    chart->UpdateTimeFromStore();
    EXPECT_EQ(VolumesOf(chart->m_aTimeBars), (std::vector<int64_t>{1, 33}));
}

TEST_F(ChartLiveMerge, TheFirstBarOfANewTradingDayRestartsTheTimeSharingSeries) {
    SetClock(2024, 1, 3, 9, 1, 5);
    // Both lengths of the old series must restart, a single leftover bar included. The update
    // deletes the series file, so each pass writes it again.
    for (size_t bars : {2u, 1u}) {
        WriteBars(SERIES_TIME, {BarAt(2024, 1, 2, 14, 59), BarAt(2024, 1, 2, 15, 0)});
        chart->m_aTimeBars.assign({BarAt(2024, 1, 2, 14, 59), BarAt(2024, 1, 2, 15, 0)});
        chart->m_aTimeBars.resize(bars);
        CacheBar(9, 1, 8);
        chart->UpdateTimeFromStore();
        EXPECT_EQ(TimesOf(chart->m_aTimeBars), (std::vector<BarTime>{{2024, 1, 3, 9, 1}})) << bars;
        // An empty time-sharing series is loaded from its file, so a file left here would bring
        // the bars of the day before back into the chart.
        EXPECT_FALSE(platform::FileExists(PathOf(SERIES_TIME))) << bars;
    }
}

TEST_F(ChartLiveMerge, AnEmptyTimeSharingSeriesLoadsItsFileFirst) {
    WriteBars(SERIES_TIME, {BarAt(2024, 1, 3, 9, 58), BarAt(2024, 1, 3, 9, 59)});
    CacheBar(10, 0, 2);
    chart->UpdateTimeFromStore();
    EXPECT_EQ(TimesOf(chart->m_aTimeBars),
              (std::vector<BarTime>{{2024, 1, 3, 9, 58}, {2024, 1, 3, 9, 59}, {2024, 1, 3, 10, 0}}));
}

// 1 and 2 January 2024 fall in one week. For this kind of instrument the amount is a level and not
// a flow, so the week takes the 20 of its last day and not the sum of 30.
TEST_F(ChartLiveMerge, CyclesOfTheChartTakeTheLatestAmountOfAHoldingInstrument) {
    const BarSeries days = {DayBar(2024, 1, 1, 100, 1, 10), DayBar(2024, 1, 2, 100, 1, 20)};
    EXPECT_EQ(+chart->BuildPeriodBars(&days, DATATYPE_WEEK)->front().amount, 20);
    EXPECT_EQ(chart->BuildMinuteCycleBars(&days, DATATYPE_DAY, 0), nullptr);
    // The cycle of any length takes its minutes from the third argument, so 0 leaves it without a
    // length and no series is built.
    EXPECT_EQ(chart->BuildMinuteCycleBars(&days, DATATYPE_ANY_MINUTES, 0), nullptr);
    EXPECT_NE(chart->BuildMinuteCycleBars(&days, DATATYPE_ANY_MINUTES, 240), nullptr);
}

namespace {
class AmountInstrumentChart : public ChartFixture {
protected:
    // gtest constructs the fixture before it calls SetUp, so the type is in place by the time the
    // set-up code runs.
    AmountInstrumentChart() { commodityType = 0; }
};
}  // namespace

TEST_F(AmountInstrumentChart, CyclesOfTheChartSumTheAmountsOfAnAmountInstrument) {
    const BarSeries days = {DayBar(2024, 1, 1, 100, 1, 10), DayBar(2024, 1, 2, 100, 1, 20)};
    EXPECT_EQ(+chart->BuildPeriodBars(&days, DATATYPE_WEEK)->front().amount, 30);
    // Minutes 10:00 and 10:01 fall into the same three-minute bar, so the front bar holds both
    // amounts, 10 + 20.
    const BarSeries minutes = {BarAt(2024, 1, 2, 10, 0, 100, 1, 10), BarAt(2024, 1, 2, 10, 1, 100, 1, 20)};
    EXPECT_EQ(+chart->BuildMinuteCycleBars(&minutes, DATATYPE_MIN3, 0)->front().amount, 30);
}
