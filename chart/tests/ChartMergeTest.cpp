// Live updates of the chart's instrument merged into the series it shows.
#include <gtest/gtest.h>

#include "ChartViewFixture.h"
#include "chart/ChartMessages.h"

namespace {

// "AU" traded on Wednesday 2024-01-03 at 10:00; the day file holds bars of 2023.
class ChartMerge : public ChartViewFixture {
protected:
    // Everything LoadCode needs is set before it runs; a test that also wants minute bars writes
    // them before calling Open.
    void Open(int cycle, int dayBars = 200) {
        OpenCaches();
        WriteBars(SERIES_DAY, RisingDays(dayBars));
        chart->m_nCycle = cycle;
        Panes({{INDICATOR_MA, 300}, {INDICATOR_VOL, 100}});
        CreateView();
        Bind();
        view->LoadCode("AU");
    }
    void Trade(int32_t price = 2000, int second = 5) { Quote({2024, 1, 3, 10, 0, second, price, 3, 30}); }
    // A chart with no series counts as 0 bars.
    size_t Bars() const { return chart->m_pCurBars ? chart->m_pCurBars->size() : 0; }
};

}  // namespace

TEST_F(ChartMerge, ATradeExtendsTheDaySeriesWithTodaysBar) {
    Open(DATATYPE_DAY);
    Trade();
    EXPECT_EQ(view->OnQuoteUpdate("AU", kUpdateNewPrice), 1);
    EXPECT_EQ(Bars(), 201u);
    EXPECT_EQ(chart->m_pCurBars->back().close, 2000);
}

TEST_F(ChartMerge, UpdatesThatChangeNoBarOnlyRefreshTheTitleStrip) {
    Open(DATATYPE_DAY);
    Trade();
    // The trade is already stored here, so it is the kind of the update that keeps the series at
    // 200 bars.
    EXPECT_EQ(view->OnQuoteUpdate("AU", 15), 0) << "bid and ask";
    EXPECT_EQ(Bars(), 200u);
    // The first kind adds the bar of 2024-01-03; the second finds it there and updates it, so the
    // count stops at 201 and not 202.
    for (int kind : {kUpdateDayPrices, kUpdateTotalVolume}) EXPECT_EQ(view->OnQuoteUpdate("AU", kind), 1) << kind;
    EXPECT_EQ(Bars(), 201u);
}

TEST_F(ChartMerge, MinuteChartsMergeTradesOnly) {
    WriteBars(SERIES_MINUTE, MinuteRun(2024, 1, 3, 9, 0, 30));
    Open(DATATYPE_MIN5);
    const size_t before = Bars();
    Trade();
    EXPECT_EQ(view->OnQuoteUpdate("AU", kUpdateDayPrices), 0);
    EXPECT_EQ(Bars(), before);
    EXPECT_EQ(view->OnQuoteUpdate("AU", kUpdateNewPrice), 1);
    EXPECT_EQ(Bars(), before + 1) << "the 10:00 trade opens a new five-minute bar";
}

TEST_F(ChartMerge, TheIntradayCycleMergesEveryKind) {
    Open(DATATYPE_DAY);
    // The day chart answers kind 15 with 0; after this load the same kind is merged.
    view->LoadCycleIntraday();
    Trade();
    EXPECT_EQ(view->OnQuoteUpdate("AU", 15), 1);
}

TEST_F(ChartMerge, AChartShowingItsLastBarFollowsTheNewBarAndAScrolledOneStays) {
    Open(DATATYPE_DAY);
    const int shown = chart->m_nView6;
    // m_nView4 is the first bar shown and m_nView6 the number shown, so their sum is one past the
    // last visible bar.
    ASSERT_EQ(chart->m_nView4 + shown, 200) << "a new chart shows its last bars";
    Trade();
    view->OnQuoteUpdate("AU", kUpdateNewPrice);
    EXPECT_EQ(chart->m_nView4 + chart->m_nView6, 201);
    chart->m_nView4 = 20;
    view->DrawBuffer();
    Trade(2010, 9);
    view->OnQuoteUpdate("AU", kUpdateNewPrice);
    EXPECT_EQ(chart->m_nView4, 20);
}

TEST_F(ChartMerge, AYearChartReturnsToItsNewestBarButAWeekChartStays) {
    Open(DATATYPE_YEAR);
    chart->m_nView7 = 1;
    chart->m_nView4 = 0;
    view->DrawBuffer();
    Trade();
    view->OnQuoteUpdate("AU", kUpdateNewPrice);
    // The 200 days of 2023 make one year bar and the trade of 2024 a second; with one bar shown,
    // the newest is index 1.
    EXPECT_EQ(Bars(), 2u);
    EXPECT_EQ(chart->m_nView4, 1);
    view->OnCycleWeek();
    chart->m_nView4 = 0;
    view->DrawBuffer();
    Trade(2010, 9);
    view->OnQuoteUpdate("AU", kUpdateNewPrice);
    EXPECT_EQ(chart->m_nView4, 0);
}

TEST_F(ChartMerge, TheCodeIsComparedWithoutTrailingBlanks) {
    Open(DATATYPE_DAY);
    Trade();
    // "A" is a prefix of "AU" and must not match it. The return is still 1, so a 1 alone does not
    // prove that a bar was merged.
    EXPECT_EQ(view->OnQuoteUpdate("A", kUpdateNewPrice), 1) << "another instrument";
    EXPECT_EQ(Bars(), 200u);
    EXPECT_EQ(view->OnQuoteUpdate("AU    ", kUpdateNewPrice), 1);
    EXPECT_EQ(Bars(), 201u);
}

TEST_F(ChartMerge, TheFirstMergedUpdateTakesThePriceDirectionOnce) {
    Open(DATATYPE_DAY);
    Trade(2000);
    StoreSnapshot(2000, 1990);
    view->OnQuoteUpdate("AU", kUpdateNewPrice);
    EXPECT_TRUE(view->QuoteArrived());
    EXPECT_EQ(view->PriceDirection(), 1);
    // 1980 is below 1990 and would turn the direction if it were taken again.
    StoreSnapshot(1980, 1990);
    view->OnQuoteUpdate("AU", kUpdateNewPrice);
    EXPECT_EQ(view->PriceDirection(), 1) << "later updates leave it";
}

TEST_F(ChartMerge, WithoutACodeOrABindingNothingIsMerged) {
    Open(DATATYPE_DAY);
    EXPECT_EQ(view->OnQuoteUpdate(nullptr, kUpdateNewPrice), 0);
    CDrawGraphView unbound;
    EXPECT_EQ(unbound.OnQuoteUpdate("AU", kUpdateNewPrice), 0);
}

TEST_F(ChartMerge, APostedUpdateCarriesItsCodeAsThePayload) {
    Open(DATATYPE_DAY);
    Trade();
    // Seven zeroed bytes hold a code of up to six characters with its end; the block moves into
    // the message, which owns it from then on.
    auto block = std::make_unique<char[]>(7);
    std::memcpy(block.get(), "AU", 3);
    view->PostMessage(WM_QUOTE_UPDATE, 0, kUpdateNewPrice, platform::ui::Payload(std::move(block)));
    platform::ui::ProcessPendingEvents();
    EXPECT_EQ(Bars(), 201u);
}

TEST_F(ChartMerge, TheMarksAroundThePanesCancelOutOnTheCurrentPane) {
    Open(DATATYPE_DAY);
    Trade();
    view->OnQuoteUpdate("AU", kUpdateNewPrice);
    // NOT-XOR on black leaves the pen's inverse; drawn twice with one pen the
    // current pane's mark is gone again. Both are on the pane buffer.
    const PANE& current = chart->m_aPane[0];
    const PANE& other = chart->m_aPane[1];
    const Bitmap& buffer = view->PaneBuffer();
    const ColorRef background = Rgb(0, 0, 0);
    // NOT (pen XOR 0) is the inverse of the pen: Rgb(0, 133, 255) becomes Rgb(255, 122, 0). A
    // second pass gives NOT (pen XOR NOT pen), which is 0, the black expected on the current pane.
    EXPECT_EQ(buffer.GetPixel(other.m_rcPlot.left - 8, other.m_rcPlot.top + 5), Rgb(0, 133, 255) ^ 0xFFFFFFu);
    EXPECT_EQ(buffer.GetPixel(current.m_rcPlot.left - 8, current.m_rcPlot.top + 5), background);
}
