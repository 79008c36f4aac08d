// How many bars a pane shows, where the window stands and how wide the bars are.
#include <gtest/gtest.h>

#include "chart/BarLayout.h"
#include "chart/ChartKind.h"

namespace {

// A pane whose bar area (width less the two 10-pixel insets) is `barArea` wide.
BarLayoutInput Pane(int barArea, int requested, int total) {
    BarLayoutInput input;
    input.rect = platform::ui::Rect{0, 0, barArea + 20, 300};
    input.requested = requested;
    input.total = total;
    return input;
}

}  // namespace

// Asking for 5 bars over 300 pixels would give slots of 60, but with fewer than ten bars the slot
// stays at a tenth of the area: 300 / 10 = 30, less one pixel of gap, leaves the 29 expected both
// as the result and as the width.
TEST(CalcBarLayout, FewerThanTenBarsAreNeverWiderThanATenthOfTheArea) {
    BarLayoutState state{95, 5, 5.0f, 0};
    EXPECT_EQ(CalcBarLayout(Pane(300, 5, 100), state), 29);
    EXPECT_FLOAT_EQ(state.barWidth, 29.0f);
    EXPECT_EQ(state.barGap, 1);
    EXPECT_EQ(state.barsOnScreen, 5);
}

TEST(CalcBarLayout, TheSlotWidthDecidesGapAndBarWidth) {
    struct Case {
        int barArea;
        float width;
        int gap, result;
    };
    // With 100 bars the slot is barArea / 100. A slot of 1.5 stays 1.5 wide and the returned whole
    // number is 1; 10 becomes 9 + 1 and 7 becomes 5 + 2. A slot of 3 keeps its width of 3 and
    // still gets a gap of 2, so there the pitch of 5 is wider than the slot.
    const Case cases[] = {
        {150, 1.5f, 0, 1},  // below 2 pixels: no gap
        {1000, 9.0f, 1, 9}, // even: one pixel of gap
        {300, 3.0f, 2, 3},  // odd up to 3: two pixels of gap, full width
        {700, 5.0f, 2, 5},  // odd above 3: two pixels taken for the gap
    };
    for (const Case& c : cases) {
        BarLayoutState state{0, 100, 5.0f, 0};
        EXPECT_EQ(CalcBarLayout(Pane(c.barArea, 100, 100), state), c.result) << c.barArea;
        EXPECT_FLOAT_EQ(state.barWidth, c.width) << c.barArea;
        EXPECT_EQ(state.barGap, c.gap) << c.barArea;
    }
}

TEST(CalcBarLayout, TheWindowIsKeptInsideTheSeries) {
    struct Case {
        const char* name;
        int firstBar, barsOnScreen, requested, total;
        int expectedFirst, expectedShown;
    };
    // Narrowing holds the right edge of the window: first bar 40 with 20 shown ends before 60, so
    // 10 requested bars start at 50. A window running past the series is pushed back to total less
    // shown, 100 - 20 = 80, and a request above the total is cut to it.
    const Case cases[] = {
        {"all bars fit", 30, 10, 50, 40, 0, 40},
        {"past the end", 90, 20, 20, 100, 80, 20},
        {"the last shown bar stays", 40, 20, 10, 100, 50, 10},
        {"a first bar at the end shows the last bars", 100, 10, 10, 100, 90, 10},
    };
    for (const Case& c : cases) {
        BarLayoutState state{c.firstBar, c.barsOnScreen, 5.0f, 0};
        CalcBarLayout(Pane(500, c.requested, c.total), state);
        EXPECT_EQ(state.firstBar, c.expectedFirst) << c.name;
        EXPECT_EQ(state.barsOnScreen, c.expectedShown) << c.name;
    }
}

TEST(CalcBarLayout, NothingFitsAnEmptyOrTooNarrowPaneAndNoBarsShowNothing) {
    BarLayoutState state{0, 10, 5.0f, 0};
    BarLayoutInput empty = Pane(500, 10, 100);
    empty.rect = platform::ui::Rect{};
    EXPECT_EQ(CalcBarLayout(empty, state), -1);
    // A bar area of -5 makes a pane 15 pixels wide, less than its two insets take. That counts as
    // a failure, -1, whereas a series without bars returns 0 and sets the shown count to 0.
    BarLayoutInput narrow = Pane(-5, 10, 100);
    EXPECT_EQ(CalcBarLayout(narrow, state), -1);
    BarLayoutState none{0, 10, 5.0f, 0};
    EXPECT_EQ(CalcBarLayout(Pane(500, 10, 0), none), 0);
    EXPECT_EQ(none.barsOnScreen, 0);
}

TEST(CalcBarLayout, PanningLeavesTheLastFifthEmptyAtTheSeriesEnd) {
    BarLayoutInput input = Pane(500, 50, 50);
    input.panMode = 1;
    BarLayoutState state{0, 50, 5.0f, 0};
    CalcBarLayout(input, state);
    // Four fifths of 500 pixels leave 400 for 50 bars, a pitch of 8. The sum is compared so that
    // the check does not depend on how the pitch splits into bar and gap.
    EXPECT_FLOAT_EQ(state.barWidth + state.barGap, 400.0f / 50);
}

TEST(CalcBarLayout, TimeSharingPagesDivideByTheDaysSlots) {
    // The slot is 480 / 240 = 2 pixels whatever the requested 10 says, and the shown bars run from
    // the opening bar 30 to the end of the series: 100 - 30 = 70.
    BarLayoutInput input = Pane(480, 10, 100);
    input.chartKind = ChartKind::TimeSharingDay;
    input.daySlots = 240;
    input.sessionOpenBar = 30;
    BarLayoutState state{0, 10, 5.0f, 0};
    EXPECT_EQ(CalcBarLayout(input, state), 1);
    EXPECT_EQ(state.barsOnScreen, 70);
    EXPECT_EQ(state.firstBar, 30) << "the day starts at the session's opening bar";
    input.daySlots = 60;
    CalcBarLayout(input, state);
    EXPECT_EQ(state.barsOnScreen, 60) << "never more bars than the day has slots";
    input.daySlots = 0;
    EXPECT_EQ(CalcBarLayout(input, state), -1) << "a day without slots gets no frame";
    EXPECT_EQ(state.barsOnScreen, 0);
}

TEST(CalcBarsToFit, KeepsThePitchAndMovesTheFirstBarIntoTheSeries) {
    // Here width and gap are the input: 200 / (4 + 1) = 40 bars fit, so the first bar moves from
    // 90 back to 100 - 40 = 60. With a series of 30 the fit is cut to 30 and starts at 0, and a
    // pitch of zero, which cannot divide the area, yields 0.
    BarLayoutState state{90, 20, 4.0f, 1};
    EXPECT_EQ(CalcBarsToFit(Pane(200, 0, 100), state), 40);
    EXPECT_EQ(state.firstBar, 60) << "the window ends at the series end";
    BarLayoutState few{5, 20, 4.0f, 1};
    EXPECT_EQ(CalcBarsToFit(Pane(200, 0, 30), few), 30);
    EXPECT_EQ(few.firstBar, 0);
    BarLayoutState noPitch{5, 20, 0.0f, 0};
    EXPECT_EQ(CalcBarsToFit(Pane(200, 0, 30), noPitch), 0);
}
