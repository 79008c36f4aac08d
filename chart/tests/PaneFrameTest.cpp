// The panes' frames as a bound chart composes them: plotting rectangles,
// the placeholder scale, zero lines and oscillator levels.
#include <gtest/gtest.h>

#include <set>

#include "ChartViewFixture.h"
#include "chart/ChartKind.h"

namespace {

// An 800 x 600 chart in title mode 2 (no top margin) with the scroll bar's
// 10 pixels below: the chart rectangle is 800 x 590, shared 3 : 1 : 1.
class PaneFrames : public ChartViewFixture {
protected:
    // Each pair is an indicator id and a height share. With bars at 0 no day series is written,
    // which gives the panes without data. The code is loaded last, into a view that is already
    // bound.
    void Open(std::initializer_list<std::pair<int, int>> panes, int bars = 100) {
        if (bars > 0) WriteBars(SERIES_DAY, RisingDays(bars));
        Panes(panes);
        CreateView();
        Bind();
        view->LoadCode("AU");
    }
    // Measured with the palette's own title font, so the expected rectangles follow the font in
    // use instead of fixed pixel heights.
    int TitleTextHeight() const {
        Bitmap scratch(1, 1);
        DeviceContext dc(scratch);
        dc.SelectFont(palette.m_lfFonts[FONT_TITLE]);
        return dc.GetTextExtent("yin").height;
    }
    Rect Plot(int pane) const {
        const PANE_RECT& r = chart->m_aPane[static_cast<size_t>(pane)].m_rcPlot;
        return Rect{r.left, r.top, r.right, r.bottom};
    }
    // The rows of the composition (where the frame image lies one row below
    // the frame as drawn) that hold the grid's colour between the plot's edges.
    std::set<int> GridRows(const Rect& plot) const {
        // One matching pixel is enough to enter a row, so the size of the set counts lines and not
        // pixels. The scan includes the bottom row because of the one-row shift.
        std::set<int> rows;
        const Bitmap& image = view->CompositionBuffer();
        for (int y = plot.top - 2; y <= plot.bottom; ++y)
            for (int x = plot.left; x < plot.right; ++x)
                if (image.GetPixel(x, y) == kGrid) {
                    rows.insert(y);
                    break;
                }
        return rows;
    }
    // A level's row: its distance from the top value in single precision.
    int RowOf(int pane, double value) const {
        // The scale is value per pixel row: with a maximum of 100 and a scale of 0.5, level 80
        // lies 20 / 0.5 = 40 rows below the plot's top. The cast drops the fraction. Callers add 1
        // to reach the row in the composition.
        const PANE& record = chart->m_aPane[static_cast<size_t>(pane)];
        return static_cast<int>(static_cast<float>(record.m_dRangeMax - value) / record.m_fRangeScale +
                                static_cast<float>(record.m_rcPlot.top));
    }
    int ZeroRowOf(int pane) const {
        // Divides in double precision and narrows afterwards, while RowOf narrows before dividing.
        // The two can truncate to different rows, so zero lines and levels keep separate formulas.
        const PANE& record = chart->m_aPane[static_cast<size_t>(pane)];
        return static_cast<int>(static_cast<float>(record.m_dRangeMax / record.m_fRangeScale) + record.m_rcPlot.top);
    }

    static constexpr ColorRef kGrid = Rgb(66, 66, 6);  // skin 1
};

}  // namespace

// The 590 rows split into 354, 118 and 118, so the panes start at 0, 354 and 472. Each plot ends
// 10 above its pane's end: 344, 462, and 580 less the time axis for the last. The title height
// comes off the top, with 6 more rows in the price pane, and the right edge is 800 - 10.
TEST_F(PaneFrames, ThePlotRectangleLeavesRoomForTitleScaleInsetsAndTimeAxis) {
    Open({{INDICATOR_MA, 300}, {INDICATOR_VOL, 100}, {INDICATOR_MACD, 100}});
    const int t = TitleTextHeight();
    const int left = view->ScaleWidth() + 10;
    EXPECT_EQ(Plot(0), (Rect{left, t + 6, 790, 344})) << "the price pane also leaves the grid's top offset";
    EXPECT_EQ(Plot(1), (Rect{left, 354 + t, 790, 462}));
    EXPECT_EQ(Plot(2), (Rect{left, 472 + t, 790, 580 - view->AxisHeight()})) << "the last pane keeps the time axis row";
}

TEST_F(PaneFrames, APaneWithoutBarsShowsThePlaceholderScaleAndNoIndicator) {
    Open({{INDICATOR_MA, 300}, {INDICATOR_VOL, 100}, {INDICATOR_MACD, 100}}, 0);
    for (int pane = 0; pane < 3; ++pane) {
        const PANE& record = chart->m_aPane[static_cast<size_t>(pane)];
        // This scale is a placeholder and not a value per row, so the checks below count grid
        // lines instead of computing their rows.
        EXPECT_EQ(record.m_fRangeScale, -1.0f) << pane;
        EXPECT_EQ(record.m_dRangeMin, 0) << pane;
        EXPECT_EQ(record.m_dRangeMax, 100) << pane;
    }
    EXPECT_EQ(GridRows(Plot(0)).size(), 5u) << "80, 60, 50, 40 and 20 on a tall pane";
    EXPECT_EQ(GridRows(Plot(2)).size(), 2u) << "a low pane skips the level too close to the others";
    // Each comparison adds 1 when a pixel has the colour of one of the five slots, over the whole
    // image and not just the plots.
    int indicatorPixels = 0;
    const Bitmap& image = view->CompositionBuffer();
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            for (int slot : {7, 9, 17, 23, 99}) indicatorPixels += image.GetPixel(x, y) == SlotColor(slot);
    EXPECT_EQ(indicatorPixels, 0);
}

TEST_F(PaneFrames, MacdGetsALineAtZero) {
    Open({{INDICATOR_MACD, 100}});
    // Makes sure zero lies above the lower limit; otherwise the row computed next would not be
    // inside the plot.
    EXPECT_LT(chart->m_aPane[0].m_dRangeMin, 0);
    EXPECT_EQ(GridRows(Plot(0)).count(ZeroRowOf(0) + 1), 1u) << "the frame image lies one row lower";
}

TEST_F(PaneFrames, OscillatorLevelsStandAtTheirValues) {
    // The period and the series are set before Open, so that they are in place when the view first
    // composes the pane.
    chart->m_IndexRSI.m_nDays[0] = 6;
    chart->m_IndexRSI.m_arRsi[0] = IndicatorValues(100, 50.0f);
    Open({{INDICATOR_RSI, 100}});
    const std::set<int> rows = GridRows(Plot(0));
    for (int level : {80, 50, 20})
        EXPECT_EQ(rows.count(RowOf(0, level) + 1), 1u) << level << " (the frame image lies one row lower)";
}

// A History pane writes its level labels left of the plot, a TQDay pane right of it. Both columns
// are counted for both kinds, so labels on the wrong side or on both sides fail.
TEST_F(PaneFrames, OscillatorLevelLabelsStandInTheColumnOfThePagesScale) {
    chart->m_IndexRSI.m_nDays[0] = 6;
    chart->m_IndexRSI.m_arRsi[0] = IndicatorValues(100, 50.0f);
    view->m_bShowGrid = 0;
    Open({{INDICATOR_RSI, 100}});
    struct Case {
        PaneChart pane;
        bool right;
    };
    for (const Case& c : {Case{PaneChart{ChartKind::History}, false}, Case{PaneChart{ChartKind::TQDay}, true}}) {
        SCOPED_TRACE(static_cast<int>(c.pane.kind));
        // The kind is changed under a view that is already open. The buffer must be drawn again
        // before the plot is read, as the rectangle belongs to the last drawing.
        node.pane = c.pane;
        view->DrawBuffer();
        const Rect plot = Plot(0);
        // An empty plot would leave the loops without rows and the counts at 0.
        ASSERT_FALSE(plot.IsEmpty());
        const Bitmap& image = view->CompositionBuffer();
        int leftPixels = 0;
        int rightPixels = 0;
        for (int y = plot.top; y < plot.bottom; ++y) {
            for (int x = 0; x < view->ScaleWidth(); ++x) leftPixels += image.GetPixel(x, y) == SlotColor(4);
            for (int x = plot.right; x < image.Width(); ++x) rightPixels += image.GetPixel(x, y) == SlotColor(4);
        }
        EXPECT_EQ(leftPixels > 0, !c.right) << leftPixels;
        EXPECT_EQ(rightPixels > 0, c.right) << rightPixels;
    }
}

TEST_F(PaneFrames, AnUnknownCodeLeavesThePricePaneWithoutAPlotRectangle) {
    Open({{INDICATOR_MA, 300}, {INDICATOR_VOL, 100}});
    // Changed directly and without LoadCode, so just the code differs at the next drawing. The
    // price pane loses its plot, the volume pane keeps one.
    chart->m_strCode = "ZZ";
    view->DrawBuffer();
    EXPECT_EQ(Plot(0), Rect{});
    EXPECT_FALSE(Plot(1).IsEmpty());
}

TEST_F(PaneFrames, TheScaleLabelsStayWithTheGridSwitchedOff) {
    Open({{INDICATOR_MA, 300}});
    view->m_bShowGrid = 0;
    view->DrawBuffer();
    const Bitmap& image = view->CompositionBuffer();
    int labelPixels = 0;
    // One pane fills the chart here, so these rows cover only its upper part; a single label there
    // is enough.
    for (int y = 0; y < 344; ++y)
        for (int x = 0; x < view->ScaleWidth(); ++x) labelPixels += image.GetPixel(x, y) == SlotColor(4);
    EXPECT_GT(labelPixels, 0);
    EXPECT_TRUE(GridRows(Plot(0)).empty()) << "but no grid lines";
}
