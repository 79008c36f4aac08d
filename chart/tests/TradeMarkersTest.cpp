// Trade markers: the time texts the panels give, the cycle for the span of
// the trades, the bars shown for them, the bar of each trade, and the chart
// that switches its cycle and places one marker a trade.
#include <gtest/gtest.h>

#include "ChartViewFixture.h"
#include "chart/TradeMarkers.h"
#include "drawing/Graph.h"
#include "drawing/GraphTool.h"
#include "market/tests/BarBuilders.h"

// The table mixes texts that fail for different reasons. "2024-3-5 14:30:07xx" has the same 19
// characters as a good text, so a length check alone would let it through, while "2024-03-05
// 14:30" is simply too short. Characters after the seconds, as in "14:30:07.5", are allowed.
TEST(TradeMarkerRules, TimeTextsAreCheckedBeforeTheyAreSliced) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"2024-03-05 14:30:07", true}, {"2024-03-05 14:30:07.5", true}, {"2024-03-05 14:30", false},
        {"", false},                   {"2024-3-5 14:30:07xx", false},  {"2024-13-05 14:30:07", false},
        {"abcd-03-05 14:30:07", false}, {"2024-03-05 25:30:07", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseTradeTime(c.text).has_value(), c.valid) << c.text;
    const TradeTime t = *ParseTradeTime("2024-03-05 14:30:07");
    EXPECT_EQ(t.year, 2024);
    EXPECT_EQ(t.day, 5);
    EXPECT_EQ(t.second, 7);
}

TEST(TradeMarkerRules, TheSpanChoosesTheCycleAndTheBarsChooseTheCount) {
    struct SpanCase {
        const char* first;
        const char* last;
        int cycle;
    };
    // One hour is the limit and still counts as short: 3600 seconds give thirty minutes, 3601 give
    // days. The last two rows check the subtraction across dates: 5 March 14:00 to 7 March 09:00
    // ends at an earlier clock time, and the last one crosses a year's end and reaches a leap day.
    const SpanCase spans[] = {
        {"2024-03-05 14:00:00", "2024-03-05 14:40:00", DATATYPE_MIN30},
        {"2024-03-05 14:00:00", "2024-03-05 15:00:00", DATATYPE_MIN30},
        {"2024-03-05 14:00:00", "2024-03-05 15:00:01", DATATYPE_DAY},
        {"2024-03-05 14:00:00", "2024-03-07 09:00:00", DATATYPE_DAY},
        {"2023-12-01 10:00:00", "2024-02-29 10:00:00", DATATYPE_DAY},
    };
    for (const SpanCase& c : spans)
        EXPECT_EQ(TradeCycleOf(TradeSpanSeconds(*ParseTradeTime(c.first), *ParseTradeTime(c.last))), c.cycle)
            << c.first << " to " << c.last;
    struct CountCase {
        int since;
        int shown;
    };
    // Up to 120 bars since the trade the count stays at 120. Beyond that it is the bars plus 20,
    // so 121 jumps to 141 and 300 gives 320.
    for (const CountCase& c : {CountCase{300, 320}, CountCase{80, 120}, CountCase{120, 120}, CountCase{121, 141}})
        EXPECT_EQ(TradeDisplayCount(c.since), c.shown) << c.since;
}

TEST(TradeMarkerRules, EachTradeIsMarkedOnItsBar) {
    const BarSeries days = {DayBar(2024, 3, 4), DayBar(2024, 3, 5), DayBar(2024, 3, 6)};
    const BarSeries halfHours = {BarAt(2024, 3, 5, 9, 30), BarAt(2024, 3, 5, 10, 0), BarAt(2024, 3, 5, 10, 30)};
    struct Case {
        const BarSeries* bars;
        int cycle;
        const char* trade;
        int bar;
    };
    // On the day cycle only a bar of the same date will do, hence -1 for 7 March. On thirty
    // minutes it is the last bar that starts no later than the trade: 10:15 falls on the 10:00
    // bar, 10:45 on the 10:30 bar, and 09:20 comes before the first one.
    const Case cases[] = {
        {&days, DATATYPE_DAY, "2024-03-05 14:30:00", 1},
        {&days, DATATYPE_DAY, "2024-03-07 09:00:00", -1},
        {&halfHours, DATATYPE_MIN30, "2024-03-05 10:45:00", 2},
        {&halfHours, DATATYPE_MIN30, "2024-03-05 10:15:00", 1},
        {&halfHours, DATATYPE_MIN30, "2024-03-05 09:20:00", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(TradeBarIndex(*c.bars, *ParseTradeTime(c.trade), c.cycle), c.bar) << c.trade;
    // The trade's own bar is counted: bar 1 of 3 gives 3 - 1 = 2.
    EXPECT_EQ(BarsSinceTrade(days, *ParseTradeTime("2024-03-05 14:30:00"), DATATYPE_DAY), 2);
    EXPECT_EQ(BarsSinceTrade(halfHours, *ParseTradeTime("2024-03-05 10:00:00"), DATATYPE_MIN30), 2);
}

namespace {

class TradeMarkerChart : public ChartViewFixture {
protected:
    void SetUp() override {
        ChartViewFixture::SetUp();
        // Only the mode of a history request is noted, so no older bars arrive and a test can
        // check which requests were made and in what order.
        TheChartServices().requestHistory = [this](CDrawGraphView&, int mode) { modes.push_back(mode); };
        std::vector<stock> days;
        // Bar i is the day 1 + i of March, so 5 March is bar 4, 20 March is bar 19, and 29 to 31
        // March have no bar.
        for (int i = 0; i < 28; ++i) days.push_back(DayBar(2024, 3, 1 + i, 1000 + i));
        WriteBars(SERIES_DAY, days);
        std::vector<stock> halfHours;
        // Two bars an hour from 09:00 to 12:30: i = 3 gives 9 + 1 hours and 30 minutes, that is
        // 10:30.
        for (int i = 0; i < 8; ++i) halfHours.push_back(BarAt(2024, 3, 28, 9 + i / 2, (i % 2) * 30, 1000 + i));
        WriteBars(SERIES_MIN30, halfHours);
        chart->m_nCycle = DATATYPE_DAY;
        Panes({{INDICATOR_MA, 300}, {INDICATOR_VOL, 100}});
        CreateView();
        Bind();
        view->OnCycleDay();
        // The cycle command can request history itself; clearing here leaves a test only the
        // requests it causes.
        modes.clear();
    }
    std::vector<const CZbptValue*> Markers() const {
        std::vector<const CZbptValue*> markers;
        // The list holds drawn objects of other kinds too, so the cast picks out the markers and
        // keeps their order in the list.
        for (const CDrawnObject* object : *view->GraphTool().BoundList())
            if (auto* marker = dynamic_cast<const CZbptValue*>(object)) markers.push_back(marker);
        return markers;
    }
    std::vector<int> modes;
};

}  // namespace

TEST_F(TradeMarkerChart, TradesOverDaysAreMarkedOnTheDayChartAndReplacedByTheNext) {
    const std::vector<tagZbptPoint> trades = {{"2024-03-05 10:00:00", "10.05", "买开  "},
                                              {"2024-03-20 14:00:00", "10.20", "卖平  "},
                                              {"2024-03-31 14:00:00", "10.30", "买开  "}};
    EXPECT_EQ(view->ShowTradePoints(trades), 2) << "the trade of a day without a bar gets no marker";
    EXPECT_EQ(chart->m_nCycle, DATATYPE_DAY);
    EXPECT_TRUE(view->m_bTradePointsShown);
    EXPECT_FALSE(view->m_bTradeHistoryWait);
    EXPECT_TRUE(modes.empty());
    // The first trade is on bar 4 of 28, so 24 bars have passed since, counting its own, and the
    // lower limit of 120 applies.
    EXPECT_EQ(chart->m_nView7, 120) << "fewer than 120 bars since the first trade";
    const std::vector<const CZbptValue*> markers = Markers();
    ASSERT_EQ(markers.size(), 2u);
    // Placed from the last trade to the first.
    EXPECT_EQ(markers[0]->m_LgPoint[0][0], 19);
    // A marker's point holds the bar index in row 0 and the price, read from the trade's text, in
    // row 1.
    EXPECT_DOUBLE_EQ(markers[0]->m_LgPoint[1][0], 10.20);
    EXPECT_EQ(markers[0]->m_strText, "卖平  ");
    EXPECT_EQ(markers[1]->m_LgPoint[0][0], 4);
    EXPECT_EQ(markers[1]->m_nDrawType, kToolTradeMarker);

    view->ShowTradePoints({trades[0], trades[1]});
    EXPECT_EQ(Markers().size(), 2u) << "the markers before are replaced, not added to";
    view->OnCycleWeek();
    EXPECT_FALSE(view->m_bTradePointsShown) << "a cycle command forgets the markers' placing";
}

TEST_F(TradeMarkerChart, TradesWithinAnHourGoToThirtyMinutesAndEarlyOnesAskForHistory) {
    EXPECT_EQ(view->ShowTradePoints({{"2024-03-28 09:10:00", "10.00", "买开  "},
                                     {"2024-03-28 09:50:00", "10.05", "卖平  "}}),
              2);
    EXPECT_EQ(chart->m_nCycle, DATATYPE_MIN30);
    ASSERT_EQ(Markers().size(), 2u);
    EXPECT_EQ(Markers()[0]->m_LgPoint[0][0], 1) << "09:50 on the 09:30 bar";
    EXPECT_EQ(Markers()[1]->m_LgPoint[0][0], 0) << "09:10 on the 09:00 bar";

    modes.clear();
    // The trade of 2021 lies before the first loaded bar, so the chart has to ask for older
    // history and remember that it waits.
    view->ShowTradePoints({{"2021-03-01 10:00:00", "9.00", "买开  "}, {"2024-03-10 10:00:00", "10.00", "卖平  "}});
    EXPECT_EQ(chart->m_nCycle, DATATYPE_DAY);
    EXPECT_EQ(modes, (std::vector<int>{0, 1})) << "the day cycle's own request, then the older history once";
    EXPECT_TRUE(view->m_bTradeHistoryWait);
    EXPECT_EQ(view->ShowTradePoints({{"2024-03", "9", "x"}}), 0) << "a cut-off time text places nothing";
}
