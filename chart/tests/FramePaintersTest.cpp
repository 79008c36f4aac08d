// A pane's scale painted from its scene over a bitmap, without a window: the
// grid lines where the scene puts them, none without the grid but the zero
// line of a signed indicator, and a label at each grid line.
#include <gtest/gtest.h>

#include <set>

#include "chart/FramePainters.h"
#include "chart/ChartKind.h"
#include "chart/TimeAxis.h"
#include "market/IndicatorId.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// Paints scales and time axes onto bitmaps and reads the pixels back to find where lines and text
// landed. ScaleScene builds the pane geometry by hand, so the expected rows follow from simple
// arithmetic on a plot 200 pixels high. LineRows and TextNear look for one exact colour, the
// grid's or the text's, while DrawnColumns accepts anything that is not background. Each case
// paints on a new bitmap, since marks left from an earlier one would be counted again.
constexpr int kWidth = 400;
constexpr int kHeight = 240;
const ColorRef kBack = Rgb(0, 0, 40);
const ColorRef kText = Rgb(255, 255, 255);
const Rect kPlot{40, 20, 340, 220};

PaneScene ScaleScene(PaneFrameKind kind, int id, double maximum, double minimum) {
    PaneScene scene;
    scene.frame.kind = kind;
    scene.frame.id = id;
    scene.frame.alloc = Rect{0, 5, kWidth, 230};
    scene.frame.plot = kPlot;
    scene.frame.clientPlot = kPlot;
    scene.frame.halfLabel = 6;
    scene.frame.count = 4;
    scene.frame.step = static_cast<int64_t>((maximum - minimum) / 4);
    scene.geometry.rect = kPlot;
    scene.geometry.maximum = maximum;
    scene.geometry.minimum = minimum;
    scene.geometry.valuePerPixel = static_cast<float>((maximum - minimum) / kPlot.Height());
    return scene;
}

// The rows of the plot's interior that hold the grid's colour.
std::set<int> LineRows(const Bitmap& image, ColorRef line) {
    // One matching pixel is enough for a row to count. The plot's outermost columns are skipped so
    // that a vertical border in the grid's colour would not mark every row, while the bottom row
    // is included because the lowest grid line lies on it.
    std::set<int> rows;
    for (int y = kPlot.top; y <= kPlot.bottom; ++y)
        for (int x = kPlot.left + 1; x < kPlot.right - 1; ++x)
            if (image.GetPixel(x, y) == line) {
                rows.insert(y);
                break;
            }
    return rows;
}

bool TextNear(const Bitmap& image, int y, int scaleWidth) {
    // Searches from 8 rows above the line to 13 below it, clamped to the bitmap. The lines tested
    // are at least 50 pixels apart, so a neighbour's label cannot satisfy the check: row 20 covers
    // 12 to 33, row 70 covers 62 to 83.
    for (int row = std::max(0, y - 8); row < std::min(kHeight, y + 14); ++row)
        for (int x = 0; x < scaleWidth; ++x)
            if (image.GetPixel(x, row) == kText) return true;
    return false;
}

}  // namespace

TEST(FramePainters, TheScaleDrawsItsGridWhereTheSceneSaysAndALabelAtEachLine) {
    EnsureTestApplication();
    struct Case {
        const char* name;
        PaneFrameKind kind;
        int id;
        bool grid;
        double maximum, minimum;
        std::set<int> rows;
        std::set<int> labelled;
    };
    // 200 pixels: a step of a quarter is 50 pixels.
    const Case cases[] = {
        {"values", PaneFrameKind::Values, INDICATOR_RSI, true, 100, 0, {20, 70, 120, 170, 220}, {20, 70, 120, 170}},
        {"values without the grid", PaneFrameKind::Values, INDICATOR_RSI, false, 100, 0, {}, {20, 70, 120, 170}},
        {"a signed indicator keeps its zero line", PaneFrameKind::Values, INDICATOR_MACD, false, 50, -50, {120},
         {20, 70, 120, 170}},
        {"oscillator levels", PaneFrameKind::Oscillator, INDICATOR_KDJ, true, 100, 0, {20, 60, 120, 180, 220},
         {60, 120, 180}},
    };
    CChartPalette palette;
    const ChartKind type = ChartKind::QuoteTrend;
    // Taken from the same pen that is selected below, so the search follows the palette's grid
    // colour without naming it.
    const ColorRef line = GridPen(type).color;
    for (const Case& c : cases) {
        Bitmap image(kWidth, kHeight, kBack);
        DeviceContext dc(image);
        dc.SelectPen(GridPen(type));
        dc.SetTextColor(kText);
        dc.SetBkMode(TRANSPARENT);
        const FrameStyle style{palette, type, 14, 40, 10, c.grid};
        PaintFrameScale(dc, ScaleScene(c.kind, c.id, c.maximum, c.minimum), style);
        EXPECT_EQ(LineRows(image, line), c.rows) << c.name;
        for (int y : c.labelled) EXPECT_TRUE(TextNear(image, y, style.scaleWidth)) << c.name << " at " << y;
    }
}

namespace {

// Columns between `top` and `bottom` (inclusive) where anything was drawn.
std::set<int> DrawnColumns(const Bitmap& image, int top, int bottom) {
    // Text counts as well as lines, so a label straying into the tested rows would add columns and
    // fail an exact comparison.
    std::set<int> columns;
    for (int x = 0; x < kWidth; ++x)
        for (int y = top; y <= bottom; ++y)
            if (image.GetPixel(x, y) != kBack) {
                columns.insert(x);
                break;
            }
    return columns;
}

}  // namespace

TEST(FramePainters, TheTimeSharingAxisDrawsAMarkPerLabelThroughThePanesAndKeepsTheLastClearOfTheEdge) {
    EnsureTestApplication();
    const Rect area{40, 0, 340, 200};
    const Rect pricePlot{40, 20, 340, 120};
    const std::vector<TIME_LABEL> labels{{9, 30, 0, 1, 0}, {10, 30, 60, 1, 0}, {11, 30, 90, 1, 0}};
    PaneGeometry pane;
    pane.pitch = BarPitch{0, 2.0f, 0, area.left};
    // The first entry keeps its default rectangle; the price pane's plot is passed separately as
    // pricePlot.
    std::vector<PANE> panes(3);
    panes[1].m_rcPlot = PANE_RECT{40, 130, 340, 160};
    panes[2].m_rcPlot = PANE_RECT{40, 170, 340, 195};
    std::set<int> marks;
    for (int slot : {0, 60}) {
        // The expected columns use the chart's own offset functions, so this checks that the
        // painter follows them, not that their arithmetic is right.
        const int x = area.left + AxisOffsetX(pane.pitch.width, pane.pitch.gap, slot, 0);
        marks.insert(x + AxisLineOffset(pane.pitch.width, x));
    }
    // The last label's mark is expected 10 pixels inside the right edge, at column 330, and not at
    // a position worked out from its slot 90.
    marks.insert(area.right - 10);
    struct Case {
        const char* name;
        bool grid;
        bool threePanes;
    };
    // The last case passes the lower panes but no grid, which must leave every plot empty.
    const Case cases[] = {{"the grid", true, false}, {"three panes", true, true}, {"no grid", false, true}};
    for (const Case& c : cases) {
        Bitmap image(kWidth, kHeight, kBack);
        DeviceContext dc(image);
        dc.SetTextColor(kText);
        dc.SetBkMode(TRANSPARENT);
        const AxisInput input{ChartKind::TimeSharingDay, 20, nullptr, nullptr, 0, 0, c.grid, labels,
                              c.threePanes ? &panes : nullptr};
        ASSERT_TRUE(DrawTimeSharingAxis(dc, area, pricePlot, pane, input)) << c.name;
        EXPECT_EQ(DrawnColumns(image, pricePlot.top, pricePlot.bottom), c.grid ? marks : std::set<int>{}) << c.name;
        // The lower panes' plots, and the gaps between them only at the day's ends.
        EXPECT_EQ(DrawnColumns(image, 130, 160), c.grid && c.threePanes ? marks : std::set<int>{}) << c.name;
        // The set is sorted, so its first and last elements are the leftmost and rightmost marks.
        // Only these two cross rows 121 to 129, between the price plot and the next one.
        const std::set<int> ends{*marks.begin(), *marks.rbegin()};
        EXPECT_EQ(DrawnColumns(image, 121, 129), c.grid && c.threePanes ? ends : std::set<int>{}) << c.name;
        // Labels are drawn below the area with or without the grid.
        EXPECT_FALSE(DrawnColumns(image, area.bottom, kHeight - 1).empty()) << c.name << ": the labels";
    }
    const std::vector<TIME_LABEL> none;
    Bitmap image(kWidth, kHeight, kBack);
    DeviceContext dc(image);
    // With no labels there is no axis to draw, and the function reports that by returning false
    // even though the grid is on.
    EXPECT_FALSE(DrawTimeSharingAxis(dc, area, pricePlot, pane,
                                     AxisInput{ChartKind::TimeSharingDay, 20, nullptr, nullptr, 0, 0, true, none, nullptr}));
}
