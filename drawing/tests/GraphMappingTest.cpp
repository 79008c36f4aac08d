// The chart's transforms between pixels and logical points.
#include <gtest/gtest.h>

#include "drawing/GraphMapping.h"
#include "FakeGraphHost.h"

using platform::ui::Point;

namespace {

// One pane layout and click; an expected -1 means that no bar lies under the point.
struct BarCase {
    const char* name;
    float width;
    int gap;
    Point click;
    int expected;
};

TEST(GraphMapping, TheBarUnderAPointIsTruncatedFromWidth2AndRoundedBelowIt) {
    const BarCase cases[] = {
        {"first bar's left edge", 8.0f, 2, {100, 100}, 0},
        {"last pixel of bar 0's pitch", 8.0f, 2, {109, 100}, 0},
        {"bar 3", 8.0f, 2, {135, 100}, 3},
        {"one past the visible bars", 8.0f, 2, {100 + 10 * 40, 100}, -1},
        {"left of the pane", 8.0f, 2, {99, 100}, -1},
        {"below the pane", 8.0f, 2, {150, 350}, -1},
        {"narrow bars: a bar's own start stays on it", 1.0f, 1, {100, 100}, 0},
        {"narrow bars: half a pitch goes to the next", 1.0f, 1, {101, 100}, 1},
        {"narrow bars: two thirds of a pitch rounds up", 1.5f, 0, {101, 100}, 1},
        {"wide bars: two thirds of a pitch stays", 3.0f, 0, {102, 100}, 0},
    };
    for (const BarCase& c : cases) {
        FakeGraphHost host;
        host.mapping.barWidth = c.width;
        host.mapping.barGap = c.gap;
        host.mapping.barsOnScreen = 40;
        EXPECT_EQ(PointToBarIndex(host.mapping, c.click), c.expected) << c.name;
    }
}

// x 125 is 2.5 pitches into the pane, added to first bar 100. The way back gives the bar's left
// edge 120 plus 4, so a round trip moves x.
TEST(GraphMapping, BarIndexesCountFromTheFirstVisibleBar) {
    FakeGraphHost host;
    host.mapping.firstBar = 100;
    EXPECT_EQ(PointToBarIndex(host.mapping, {125, 60}), 102);
    EXPECT_DOUBLE_EQ(XToBarPos(host.mapping, 125), 102.5);
    EXPECT_EQ(ValueToPoint(host.mapping, 102, 0).x, 124);
}

TEST(GraphMapping, AnEmptyPaneMapsNoBar) {
    FakeGraphHost host;
    host.mapping.price = {};
    // Even the empty rectangle's own corner does not count as inside it.
    EXPECT_EQ(PointToBarIndex(host.mapping, {0, 0}), -1);
    EXPECT_DOUBLE_EQ(XToBarPos(host.mapping, 150), -1.0);
}

// Rows 350 to 50 carry the values 0 to 300, so a unit is one pixel and y runs against the value.
TEST(GraphMapping, ValuesAndHeightsMapBothWays) {
    FakeGraphHost host;
    EXPECT_DOUBLE_EQ(YToValue(host.mapping, 350), 0.0);
    EXPECT_DOUBLE_EQ(YToValue(host.mapping, 50), 300.0);
    EXPECT_DOUBLE_EQ(YToValue(host.mapping, 200), 150.0);
    EXPECT_EQ(ValueToPoint(host.mapping, 3, 150.0), (Point{134, 200}));
    // A point's pixel snaps to its bar's centre.
    const Point snapped = ValueToPoint(host.mapping, PointToBarPos(host.mapping, {131, 200}), 150.0);
    EXPECT_EQ(snapped.x, 134);
}

TEST(GraphMapping, AFlatPaneOrRangeNeverDividesByZero) {
    FakeGraphHost host;
    host.mapping.price.bottom = host.mapping.price.top;  // no height
    EXPECT_DOUBLE_EQ(YToValue(host.mapping, 80), 0.0);
    host.mapping.price = host.mapping.draw;
    host.mapping.high = host.mapping.low = 500;  // no value range
    const Point p = ValueToPoint(host.mapping, 2, 50);
    // With high equal to low there is no proportion to place a value by, so it goes to the bottom
    // edge.
    EXPECT_EQ(p.y, host.mapping.draw.bottom);
    host.mapping.scale = 0;  // an unusable scale counts as 1
    EXPECT_DOUBLE_EQ(YToValue(host.mapping, 350), 500.0);
}

}  // namespace
