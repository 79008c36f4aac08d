// The compute step as a value, without a window: the pane records it
// returns for the node.
#include <gtest/gtest.h>

#include "ChartViewFixture.h"
#include "chart/ChartLayout.h"

namespace {

// Checks which panes keep a value range typed by the user when LayOutChart computes the chart from
// plain values. TwoPanes fills a whole input with pane records made here, each case sets the three
// fields that describe the typed range, and the returned record of the lower pane shows whether
// the range survived. Each case builds its own TwoPanes, so nothing carries over.
PANE PaneShowing(int id, Rect alloc) {
    PANE pane{};
    pane.m_nIndexId = id;
    pane.m_rcAlloc = PANE_RECT{alloc.left, alloc.top, alloc.right, alloc.bottom};
    return pane;
}

// Two panes of a 100-day chart, the lower one's record holding a typed range.
struct TwoPanes {
    TwoPanes() {
        data.m_aDayBars = RisingDays(100);
        // The pointers here and in the input aim at the struct's own data member, so a copied
        // TwoPanes would still refer to the bars of the one it was copied from.
        data.m_pCurBars = &data.m_aDayBars;
        input.data = &data;
        input.hasSeries = true;
        input.bars = &data.m_aDayBars;
        input.panes = {PaneShowing(INDICATOR_MA, Rect{0, 0, 800, 400}), PaneShowing(INDICATOR_VOL, Rect{0, 400, 800, 590})};
        input.panes[1].m_dRangeMin = 0;
        // 123456 serves as a marker: the test takes 0 to 123456 in the result as the typed range,
        // and anything else as recomputed.
        input.panes[1].m_dRangeMax = 123456;
        input.panes[1].m_fRangeScale = 1000.0f;
        input.currentPane = 0;
        input.chartKind = ChartKind::History;
        input.code = "AU";
        input.window = BarLayoutState{0, 60, 5.0f, 2};
        input.displayCount = 60;
        input.barInput.total = 100;
        metrics.chart = Rect{0, 0, 800, 590};
        metrics.scaleWidth = 60;
        metrics.axisHeight = 16;
        metrics.titleHeight = 14;
        metrics.halfLabel = 6;
    }
    CDrawViewInfo data;
    ChartLayoutInput input;
    ChartMetrics metrics;
};

}  // namespace

TEST(ChartLayout, ATypedRangeStaysOnlyOnItsPaneWhileThePaneShowsItsIndicator) {
    struct Case {
        const char* name;
        bool userRange;
        int typedPane;
        int typedIndexId;
        bool kept;
    };
    const Case cases[] = {
        {"typed on this pane and indicator", true, 1, INDICATOR_VOL, true},
        {"typed for another indicator", true, 1, INDICATOR_MACD, false},
        {"typed on another pane", true, 0, INDICATOR_VOL, false},
        {"user ranges off", false, 1, INDICATOR_VOL, false},
    };
    for (const Case& c : cases) {
        TwoPanes chart;
        chart.input.userRange = c.userRange;
        chart.input.typedPane = c.typedPane;
        chart.input.typedIndexId = c.typedIndexId;
        const ChartLayout layout = LayOutChart(chart.input, chart.metrics);
        ASSERT_EQ(layout.records.size(), 2u) << c.name;
        const PANE& volume = layout.records[1];
        EXPECT_EQ(volume.m_dRangeMin == 0 && volume.m_dRangeMax == 123456, c.kept) << c.name;
        // Holds in every case: a recomputed range must reach the geometry as well.
        EXPECT_EQ(layout.panes[1].geometry.maximum, volume.m_dRangeMax) << c.name;
    }
}
