// The chart's input rules without a window: the bar under a point, the pane
// and border hits, the border drag's clamp, the zoom steps, the scroll-bar
// page steps, the wheel and the key table of both shortcut sets.
#include <gtest/gtest.h>

#include "chart/ChartInput.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

// Feeds plain numbers to the chart's input functions and compares what they return, mostly through
// tables whose rows carry their own explanation. Refusals are ordinary values: -1 for no bar, pane
// or border, a false repaint for a zoom that is not to be shown, 0 for a wheel turn without a key.
// The functions form short chains: a wheel notch becomes an arrow key code, and the key table
// turns that code into a zoom action. Nothing is shared between tests; only the width zoom test
// passes one step's result on to the next.
TEST(ChartInput, TheBarUnderAPointTruncatesWideBarsRoundsNarrowOnesAndStaysInTheWindow) {
    const Rect pane{100, 50, 500, 300};
    struct Case {
        int x, y;
        float width;
        int gap, first, shown;
        int bar;
        const char* what;
    };
    // A bar's pitch is its width plus the gap, here 5 + 1 = 6 pixels, so x 106 gives (106 - 100) /
    // 6 = 1. With first bar 400 the same point is bar 401. Ten pixels into bars 1.5 wide give 7
    // after rounding, while at width 2 the division 10 / 2 gives 5. The bar's place on screen must
    // stay below the shown count, and a pitch of 0 must be caught before it divides.
    const Case cases[] = {
        {100, 60, 5, 1, 0, 60, 0, "the pane's left edge is the first bar"},
        {105, 60, 5, 1, 0, 60, 0, "the last pixel of the first pitch"},
        {106, 60, 5, 1, 0, 60, 1, "the first pixel of the second pitch"},
        {106, 60, 5, 1, 400, 60, 401, "counted from the first visible bar"},
        {100, 60, 1, 0, 0, 300, 0, "one-pixel bars: the left edge"},
        {100 + 10, 60, 1, 0, 0, 300, 10, "one-pixel bars: exactly on bar 10"},
        {100 + 10, 60, 1.5f, 0, 0, 300, 7, "narrow bars go to the nearest bar (6.67 + 0.5)"},
        {100 + 10, 60, 2, 0, 0, 300, 5, "two pixels are wide: truncated"},
        {99, 60, 5, 1, 0, 60, -1, "left of the pane"},
        {500, 60, 5, 1, 0, 60, -1, "the right edge lies outside"},
        {200, 49, 5, 1, 0, 60, -1, "above the pane"},
        {200, 300, 5, 1, 0, 60, -1, "the bottom edge lies outside"},
        {100 + 6 * 20, 60, 5, 1, 0, 20, -1, "past the bars on screen"},
        {100 + 6 * 19, 60, 5, 1, 0, 20, 19, "the last bar on screen"},
        {200, 60, 0, 0, 0, 60, -1, "no pitch places no bar"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BarIndexAt(pane, Point{c.x, c.y}, c.width, c.gap, c.first, c.shown), c.bar) << c.what;
    // The right and bottom edges lie outside, so a rectangle of no size does not contain even its
    // own corner.
    EXPECT_EQ(BarIndexAt(Rect{}, Point{0, 0}, 5, 1, 0, 60), -1) << "an empty pane";
}

// Goes the opposite way to BarIndexAt: from a bar's number to a pixel, with the pane's left edge
// as the last argument.
TEST(ChartInput, TheCrossStandsAtTheBarsCentre) {
    // Ten pitches of 6 make 60, and half of a 5-pixel bar, cut to a whole number, adds 2. The gap
    // belongs to the pitch but not to the half.
    EXPECT_EQ(CrossX(10, 0, 5, 1, 100), 100 + 60 + 2);
    EXPECT_EQ(CrossX(410, 400, 5, 1, 100), 162) << "counted from the first visible bar";
    EXPECT_EQ(CrossX(3, 0, 1, 0, 20), 23) << "one-pixel bars have no half";
}

namespace {

// Panes stacked without space between them, each bottom being the next one's top. A border
// therefore takes the number of the pane below it: border 1 lies at y 200, border 2 at y 300.
std::vector<PANE> ThreePanes() {
    std::vector<PANE> panes(3);
    const int tops[] = {0, 200, 300};
    const int bottoms[] = {200, 300, 400};
    for (size_t i = 0; i < panes.size(); ++i) panes[i].m_rcAlloc = PANE_RECT{0, tops[i], 600, bottoms[i]};
    return panes;
}

}  // namespace

// Border and pane are answered separately and may disagree: at y 199 the point is still in pane 0
// but already takes hold of border 1.
TEST(ChartInput, ABorderIsHitWithinOnePixelAndThePaneUnderThePointIsFound) {
    const std::vector<PANE> panes = ThreePanes();
    struct Case {
        int y;
        int border, pane;
        const char* what;
    };
    // The grip around the border at 200 is three pixels high, 199 to 201. The stack's outer edges
    // at 0 and 400 are not borders, as there is no pane on their other side to resize.
    const Case cases[] = {
        {100, -1, 0, "inside the price pane"},
        {198, -1, 0, "two pixels above a border"},
        {199, 1, 0, "one pixel above the border"},
        {200, 1, 1, "on the border: a drag and the pane that holds the point"},
        {201, 1, 1, "one pixel below"},
        {202, -1, 1, "two pixels below"},
        {300, 2, 2, "the lower border"},
        {0, -1, 0, "the price pane's top is no border"},
        {400, -1, -1, "below the last pane"},
    };
    for (const Case& c : cases) {
        const PaneHit hit = HitTestPanes(panes, Point{50, c.y});
        EXPECT_EQ(hit.border, c.border) << c.what;
        EXPECT_EQ(hit.pane, c.pane) << c.what;
    }
    EXPECT_EQ(HitTestPanes(panes, Point{600, 100}).pane, -1) << "right of the panes";
    EXPECT_EQ(HitTestPanes({}, Point{0, 0}).pane, -1) << "no panes";
}

// Arguments are the wanted position, the upper pane's top and the lower pane's bottom. For 100 to
// 400 the allowed range is 120 to 380, both ends included.
TEST(ChartInput, ADraggedBorderKeepsTwentyPixelsFromBothPanesEnds) {
    EXPECT_EQ(ClampBorderDrag(150, 100, 400), 150);
    EXPECT_EQ(ClampBorderDrag(105, 100, 400), 120);
    EXPECT_EQ(ClampBorderDrag(50, 100, 400), 120);
    EXPECT_EQ(ClampBorderDrag(395, 100, 400), 380);
    EXPECT_EQ(ClampBorderDrag(380, 100, 400), 380);
    // With only 30 pixels the limits cross, 120 from above and 110 from below, so neither can
    // hold. The middle, (100 + 130) / 2 = 115, is used instead.
    EXPECT_EQ(ClampBorderDrag(110, 100, 130), 115) << "panes too small for both margins keep it in the middle";
}

// A step changes the requested count by 40 and moves the first bar by 40 the other way, so the
// right end stays: 500 + 100 and 540 + 60 are both 600.
TEST(ChartInput, TheCountZoomStepsFortyBarsAndNeverAsksForTenOrFewer) {
    struct Case {
        bool in;
        int count, request, first, area;
        int wantRequest, wantFirst;
        bool repaint, older;
        const char* what;
    };
    // Zooming in from 45 leaves 5, which comes back as 15 with no repaint. On 30 bars a request of
    // 60 would start at -30, so it is refused too and comes back as 70. Zooming out from 60 on 80
    // bars is cut to 80 and asks for older history. An area of 120 cuts 140 down to 120 but leaves
    // the first bar at 460; an area of 0 sets no limit.
    const Case cases[] = {
        {true, 1000, 100, 500, 0, 60, 540, true, false, "in: fewer bars, the window's right end kept"},
        {true, 1000, 100, 0, 0, 60, 940, true, false, "in from the first bar: the newest bars"},
        {true, 1000, 45, 500, 0, 15, 540, false, false, "in to 5: raised to 15, no repaint"},
        {true, 1000, 0, 500, 0, 11, 499, false, false, "in below one bar"},
        {true, 30, 100, 0, 0, 70, -30, false, false, "in on a short series: a first bar below 0 is not shown"},
        {false, 80, 60, 20, 0, 80, 0, true, true, "out past the series: all of it, older history asked"},
        {false, 1000, 100, 500, 0, 140, 460, true, false, "out: forty more"},
        {false, 1000, 100, 500, 120, 120, 460, true, false, "out: at most one bar a pixel"},
        {false, 1000, 100, 60, 0, 140, 860, true, false, "out near the start: the newest bars"},
        {false, 0, 60, 0, 0, 1, 0, true, true, "out on no bars keeps one bar requested"},
    };
    // The width of the area matters only when zooming out, where more bars must still fit on the
    // pixels.
    for (const Case& c : cases) {
        const CountZoom zoom =
            c.in ? ZoomInByCount(c.count, c.request, c.first) : ZoomOutByCount(c.count, c.request, c.first, c.area);
        EXPECT_EQ(zoom.request, c.wantRequest) << c.what;
        EXPECT_EQ(zoom.first, c.wantFirst) << c.what;
        EXPECT_EQ(zoom.repaint, c.repaint) << c.what;
        EXPECT_EQ(zoom.olderHistory, c.older) << c.what;
    }
}

// Each step changes one thing: from width 5 without a gap, the first step gives gap 1 and the
// second width 7. Going down, 3 becomes 1 and only then does the gap go.
TEST(ChartInput, TheWidthZoomFirstTurnsTheGapOnThenWidensByTwoAndBackDown) {
    WidthZoom zoom = ZoomInByWidth(5, 0, 400);
    EXPECT_EQ(zoom.gap, 1);
    EXPECT_EQ(zoom.width, 5.0f) << "the gap only";
    zoom = ZoomInByWidth(zoom.width, zoom.gap, 400);
    EXPECT_EQ(zoom.width, 7.0f);
    // 399 + 2 would be 401, one more than the pane's 400 pixels, so the step is refused.
    EXPECT_FALSE(ZoomInByWidth(399, 1, 400).repaint) << "no wider than the pane";
    zoom = ZoomOutByWidth(3, 1);
    EXPECT_EQ(zoom.width, 1.0f);
    zoom = ZoomOutByWidth(zoom.width, zoom.gap);
    EXPECT_EQ(zoom.width, 1.0f);
    EXPECT_EQ(zoom.gap, 0) << "at one pixel the gap goes";
    EXPECT_FALSE(ZoomOutByWidth(1, 0).repaint) << "nothing narrower";
    // 2.5 - 2 would leave half a pixel. The width is kept as it is rather than cut to 1.
    EXPECT_EQ(ZoomOutByWidth(2.5f, 1).width, 2.5f) << "a width that would go below one pixel stays";
}

// A page is the number of bars shown. Going up stops at bar 0, so 5 - 60 gives 0 and not a
// negative first bar.
TEST(ChartInput, TheScrollBarsPageStepsStayInsideTheSeries) {
    EXPECT_EQ(PageUpFirst(100, 60), 40);
    EXPECT_EQ(PageUpFirst(5, 60), 0);
    EXPECT_EQ(PageUpFirst(1, 60), 0);
    EXPECT_EQ(PageUpFirst(0, 60), 0);
    EXPECT_EQ(PageDownFirst(100, 60, 1000), 160);
    // 900 + 60 would be 960, but the last full window of 60 bars starts at 1000 - 60 = 940.
    EXPECT_EQ(PageDownFirst(900, 60, 1000), 940) << "the last page ends at the last bar";
    EXPECT_EQ(PageDownFirst(940, 60, 1000), 940) << "already there";
}

// The turn must be exactly 120 either way. Smaller turns are not added up, and a double notch of
// 240 is not split into two steps: both give 0, no key.
TEST(ChartInput, OnlyWholeWheelNotchesZoom) {
    EXPECT_EQ(WheelKey(120), VK_UP);
    EXPECT_EQ(WheelKey(-120), VK_DOWN);
    for (int delta : {30, -30, 240, 0}) EXPECT_EQ(WheelKey(delta), 0u) << delta;
}

// Letter rows use the capital's code, as key messages do, and the Ctrl state is part of the
// lookup: D is AutoRange with Ctrl and Default without it.
TEST(ChartInput, EachKeyRunsItsActionInTheChosenShortcutSet) {
    struct Case {
        uint32_t key;
        bool ctrl;
        ChartKey set2, set3;
    };
    // Rows where the two sets differ need the most care. F8 is the grid in set 2 but NextCycle in
    // set 3, where the comma key takes over the grid. Return and F5 agree in set 2 and part in set
    // 3. Dropped and Default are separate answers, so F4 is not the same as a key with no entry.
    const Case cases[] = {
        {VK_RETURN, false, ChartKey::TradeDetail, ChartKey::ClickThenIntraday},
        {VK_F5, false, ChartKey::TradeDetail, ChartKey::Intraday},
        {VK_HOME, false, ChartKey::First, ChartKey::First},
        {VK_END, false, ChartKey::Last, ChartKey::Last},
        {VK_UP, false, ChartKey::ZoomIn, ChartKey::ZoomIn},
        {VK_ADD, false, ChartKey::ZoomIn, ChartKey::ZoomIn},
        {VK_DOWN, false, ChartKey::ZoomOut, ChartKey::ZoomOut},
        {VK_SUBTRACT, false, ChartKey::ZoomOut, ChartKey::ZoomOut},
        {VK_LEFT, false, ChartKey::CursorLeft, ChartKey::CursorLeft},
        {VK_RIGHT, false, ChartKey::CursorRight, ChartKey::CursorRight},
        {VK_INSERT, false, ChartKey::InsertPane, ChartKey::InsertPane},
        {VK_DELETE, false, ChartKey::RemovePane, ChartKey::RemovePane},
        {VK_PRIOR, false, ChartKey::PrevCode, ChartKey::PrevCode},
        {VK_NEXT, false, ChartKey::NextCode, ChartKey::NextCode},
        {'D', true, ChartKey::AutoRange, ChartKey::AutoRange},
        {'D', false, ChartKey::Default, ChartKey::Default},
        {'Y', true, ChartKey::UserRange, ChartKey::UserRange},
        {'I', true, ChartKey::Download, ChartKey::Download},
        {'Q', true, ChartKey::SnapHigh, ChartKey::SnapHigh},
        {VK_F2, false, ChartKey::ToggleTitles, ChartKey::Default},
        {VK_F3, false, ChartKey::ToggleCrosshair, ChartKey::ToggleCrosshair},
        {VK_F4, false, ChartKey::Dropped, ChartKey::Dropped},
        {VK_F6, false, ChartKey::CursorUpOrNextIndex, ChartKey::Dropped},
        {VK_F7, false, ChartKey::CycleTitleMode, ChartKey::Default},
        {VK_F8, false, ChartKey::ToggleGrid, ChartKey::NextCycle},
        {VK_F9, false, ChartKey::EditDisplayNum, ChartKey::Default},
        {VK_F10, false, ChartKey::ToggleZoomWindow, ChartKey::Default},
        {VK_OEM_COMMA, false, ChartKey::Default, ChartKey::ToggleGrid},
        {VK_OEM_PERIOD, false, ChartKey::Default, ChartKey::CycleTitleMode},
        {VK_ESCAPE, false, ChartKey::Back, ChartKey::Back},
        {'A', false, ChartKey::Default, ChartKey::Default},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChartKeyOf(c.key, c.ctrl, 2), c.set2) << "set 2, key " << c.key;
        EXPECT_EQ(ChartKeyOf(c.key, c.ctrl, 3), c.set3) << "set 3, key " << c.key;
        // Any row's key, with or without Ctrl, gives Default under set number 1, so the table
        // applies only once set 2 or 3 is chosen.
        EXPECT_EQ(ChartKeyOf(c.key, c.ctrl, 1), ChartKey::Default) << "no set, key " << c.key;
    }
}
