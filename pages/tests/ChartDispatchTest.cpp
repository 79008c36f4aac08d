// Live trades routed by the document to a real chart view: the chart is
// composed once per paint however many trades arrived, and a chart of a
// page that is not shown hears none.
#include <gtest/gtest.h>

#include <string>

#include "chart/ChartMessages.h"
#include "chart/tests/ChartViewFixture.h"
#include "chart/tests/FakePageHost.h"
#include "indicators/AverageFormulas.h"
#include "pages/DrawGraphDoc.h"
#include "platform/Clock.h"
#include "platform/Files.h"

namespace {

constexpr char kCompositionLine[] = "###CDrawGraphView::drawbuffer():";

// Joins a chart view to a document, so that a trade takes the full path: into the store, out
// through the document's dispatch, into the bars, and onto the screen at the next paint.
class ChartDispatch : public ChartViewFixture {
protected:
    void SetUp() override {
        ChartViewFixture::SetUp();
        OpenCaches();
        WriteBars(SERIES_DAY, RisingDays(200));
        chart->m_nCycle = DATATYPE_DAY;
        Panes({{INDICATOR_MA, 300}, {INDICATOR_VOL, 100}, {INDICATOR_MACD, 100}});
        CreateView();
        Bind();
        view->LoadCode("AU");
        document.AddView(*view);
        block.SetCode("AU    ");
    }
    void TearDown() override {
        // The document lets go of the view while its handle is still valid; the fixture's teardown
        // comes after.
        document.RemoveView(view->Handle());
        ChartViewFixture::TearDown();
    }
    // A trade of "AU" in the store, then its update through the document.
    void Trade(int32_t price, int second) {
        // The store must have the trade before the update goes out, since the block is given just
        // a code and no price. The first trade heard adds bar 201 to the 200 daily ones; later
        // trades of that date change it.
        Quote({2024, 1, 3, 10, 0, second, price, 3, 30});
        document.DispatchQuoteUpdate(kUpdateNewPrice, &block);
    }
    void Paint() {
        view->Invalidate(false);
        view->UpdateWindow();
    }
    // Counts the marker lines in today's log, and a missing log counts as none. Lines of earlier
    // paints stay in the file, so tests compare counts before and after.
    static int Compositions() {
        const platform::LocalTime now = platform::NowLocal();
        char name[32];
        std::snprintf(name, sizeof name, "Log/%04d-%02d-%02d.txt", now.year, now.month, now.day);
        const std::string log = platform::ReadWholeFile(name).value_or("");
        int count = 0;
        for (size_t at = log.find(kCompositionLine); at != std::string::npos; at = log.find(kCompositionLine, at + 1))
            ++count;
        return count;
    }

    CDrawGraphDoc document;
    FeedUpdateBlock block;
};

}  // namespace

TEST_F(ChartDispatch, ABurstOfTradesBetweenTwoPaintsIsComposedOnceByThePaint) {
    Paint();
    const int before = Compositions();
    ASSERT_GT(before, 0) << "every composition writes its line";
    // Prices run from 2000 to 2099. The seconds wrap after 59, so the last trade is stamped 39,
    // and its price must still be the close.
    for (int i = 0; i < 100; ++i) Trade(2000 + i, i % 60);
    EXPECT_EQ(Compositions(), before) << "the trades compose nothing themselves";
    EXPECT_TRUE(view->CompositionPending());
    EXPECT_EQ(chart->m_pCurBars->size(), 201u);
    EXPECT_EQ(chart->m_pCurBars->back().close, 2099) << "each trade was merged";

    Paint();
    EXPECT_EQ(Compositions(), before + 1);
    EXPECT_FALSE(view->CompositionPending());
    EXPECT_EQ(chart->m_nView4 + chart->m_nView6, 201) << "the chart follows its newest bar";
    Paint();
    EXPECT_EQ(Compositions(), before + 1) << "a paint without news composes nothing";
}

TEST_F(ChartDispatch, AChartOfAHiddenPageHearsNoTradesUntilItsPageIsShown) {
    FakePageHost host;
    host.shown = false;
    // This trade reaches the store but not the chart; the bar is added by the next trade, once the
    // page is shown.
    Trade(2000, 5);
    EXPECT_EQ(chart->m_pCurBars->size(), 200u);
    EXPECT_FALSE(view->CompositionPending());
    host.shown = true;
    Trade(2010, 6);
    EXPECT_EQ(chart->m_pCurBars->size(), 201u);
    EXPECT_EQ(chart->m_pCurBars->back().close, 2010);
}

TEST_F(ChartDispatch, ThePaintRecomputesTheIndicatorsWithTheBurstsLastTrade) {
    for (int i = 0; i < 100; ++i) Trade(2000 + 3 * i, i % 60);
    Paint();
    // Starting from a copy keeps the chart's own MACD settings, so just the computed values can
    // differ. The last price is 2000 + 3 * 99 = 2297.
    INDEX_MACD expected = chart->m_IndexMACD;
    CalculateMACD(chart->m_pCurBars, &expected);
    ASSERT_FALSE(expected.m_arDif.empty());
    ASSERT_EQ(chart->m_IndexMACD.m_arDif.size(), expected.m_arDif.size());
    EXPECT_EQ(chart->m_IndexMACD.m_arDif.back(), expected.m_arDif.back());
    EXPECT_EQ(chart->m_pCurBars->back().close, 2297);
}
