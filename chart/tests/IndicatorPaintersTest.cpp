// The painters and formatters apart from any window: a pane geometry, a
// block and a palette are all they read.
#include <gtest/gtest.h>

#include "ChartViewFixture.h"
#include "chart/IndicatorPainters.h"
#include "chart/IndicatorTexts.h"

namespace {

// A pane 400 x 200 whose left edge stands at x = 50, range 0 to 100,
// 9-pixel bars with a 1-pixel gap from bar 10, 20 of them visible.
PaneGeometry ShiftedPane() {
    // The numbers depend on each other: 100 units over 200 pixels give 0.5 a pixel, so the value
    // 50 lies on row 100. Bars advance 10 pixels, so the 20 visible ones end at x = 250, well
    // short of the pane's right edge.
    PaneGeometry pane;
    pane.rect = Rect{50, 0, 450, 200};
    pane.minimum = 0;
    pane.maximum = 100;
    pane.valuePerPixel = 0.5f;
    pane.decimals = 2;
    pane.pitch = BarPitch{10, 9.0f, 1, 50};
    pane.barsOnScreen = 20;
    return pane;
}

// Scans the whole bitmap row, also outside the pane, and returns -1 when the colour is absent.
// Paired with FirstInRow it gives the extent of a horizontal curve.
int LastInRow(const Canvas& canvas, int y, ColorRef color) {
    int last = -1;
    for (int x = 0; x < canvas.bitmap.Width(); ++x)
        if (canvas.At(x, y) == color) last = x;
    return last;
}

}  // namespace

TEST(FreePainters, TheGeometrysPitchPlacesACurveFromItsFirstVisibleBarToItsLastElement) {
    const CChartPalette palette = DistinctPalette();
    const PaneGeometry pane = ShiftedPane();
    struct Case {
        const char* name;
        int firstBar;
        size_t size;
        int firstDrawnBar;
        int lastBar;
    };
    // Element k of a line belongs to bar firstBar + k. The first case covers bars 0 to 15 but is
    // drawn from bar 10; the third reaches bar 49 but is cut at 29, the last visible bar.
    const Case cases[] = {
        {"a line from before the first visible bar", 0, 16, 10, 15},
        {"a line from a visible bar", 12, 4, 12, 15},
        {"a line running past the last visible bar", 10, 40, 10, 29},
    };
    for (const Case& c : cases) {
        Canvas canvas(500, 200);
        const IndicatorValues values(c.size, 50.0f);
        const IndicatorLine line{&values, c.firstBar, 33};
        DrawIndicatorCurves(*canvas.dc, pane, std::span(&line, 1), PaneInk{palette}, {});
        EXPECT_EQ(canvas.FirstInRow(100, SlotColor(33)), pane.pitch.Centre(c.firstDrawnBar)) << c.name;
        // The stroke leaves its end point unpainted, so the last coloured pixel is one left of the
        // last bar's centre.
        EXPECT_EQ(LastInRow(canvas, 100, SlotColor(33)), pane.pitch.Centre(c.lastBar) - 1) << c.name;
    }
}

TEST(FreePainters, PrintingInBlackTurnsOnlyTheLinesThatHonourItBlack) {
    const CChartPalette palette = DistinctPalette();
    const IndicatorValues values(30, 50.0f);
    const IndicatorLine line{&values, 0, 33};
    for (const bool honours : {true, false}) {
        // The background is white so that a line turned black can be told from it.
        Canvas canvas(500, 200, Rgb(255, 255, 255));
        DrawIndicatorCurves(*canvas.dc, ShiftedPane(), std::span(&line, 1), PaneInk{palette, true}, {true, honours, false});
        EXPECT_EQ(canvas.At(ShiftedPane().pitch.Centre(12), 100), honours ? Rgb(0, 0, 0) : SlotColor(33)) << honours;
    }
}

TEST(FreeFormatters, ARowsValuesTakeTheGeometrysDecimalsAndTheCursorRule) {
    CDrawViewInfo chart;
    // One element in each array leaves no doubt which bar is meant when the cursor index is -1.
    // BOLL still shows its values then, unlike CDP below.
    chart.m_IndexBOLL.m_nDays = 3;
    chart.m_IndexBOLL.m_arMid = {1234.0f};
    chart.m_IndexBOLL.m_arUpper = {1300.0f};
    chart.m_IndexBOLL.m_arLower = {1168.0f};
    const IndicatorTraits& boll = *TraitsOf(INDICATOR_BOLL);
    ValueTexts out;
    int count = 0;
    EXPECT_EQ(FormatIndicatorValues(boll, &chart.m_IndexBOLL, ShiftedPane(), -1, out, 2, &count, false), 3);
    EXPECT_EQ(out, (ValueTexts{"MID:12.34", "UPPER:13.00", "LOWER:11.68", ""})) << "raw prices shown in 2 decimals";
    EXPECT_EQ(IndicatorTitle(boll, &chart.m_IndexBOLL), "BOLL(3,2)");

    chart.m_IndexCDP.m_Line[0].m_arValue = {1000.0f};
    // The list and the count are both passed in and filled by the call, so they are reset to keep
    // earlier texts out of the next comparison.
    out.clear();
    count = 0;
    EXPECT_EQ(FormatIndicatorValues(*TraitsOf(INDICATOR_CDP), &chart.m_IndexCDP, ShiftedPane(), -1, out, 0, &count, false), 0);
    EXPECT_EQ(out, ValueTexts{""}) << "no crosshair, no CDP values";
    out.clear();
    count = 0;
    // Bar 0 is a valid cursor position and must not be taken for "no crosshair", which is -1. The
    // raw 1000 reads 10.00 with the geometry's 2 decimals.
    EXPECT_EQ(FormatIndicatorValues(*TraitsOf(INDICATOR_CDP), &chart.m_IndexCDP, ShiftedPane(), 0, out, 0, &count, false), 1);
    EXPECT_EQ(out.front(), "CDP:10.00");
}
