// Which clicks hit a drawn object, kind by kind, at the tolerance's edge.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "drawing/GraphHitTest.h"
#include "FakeGraphHost.h"

using platform::ui::Point;

namespace {

// Builds a finished figure straight from pixel points, without the tool's steps, for HitsGraph and
// HitVertex. Its bound rectangle is the host's whole drawing pane, since some kinds, such as the
// tangent, are hit far beyond their own points.
std::unique_ptr<CGraph> Object(int kind, std::initializer_list<Point> points, const FakeGraphHost& host) {
    auto g = MakeGraphForTool(kind, false);
    // A kind the factory makes nothing for still gets a plain object, so its kind number reaches
    // the hit test.
    if (!g) g = std::make_unique<CGraph>();
    g->m_nDrawType = kind;
    g->m_BoundRect = host.mapping.draw;
    int i = 0;
    for (const Point& p : points) g->m_Point[i++] = p;
    // A count the object already brings along is kept; only a zero count is taken from the list.
    if (g->m_nPointCount == 0) g->m_nPointCount = i;
    // SlopeOf works on points 0 and 1, so they have to be stored first.
    g->m_dSlope = g->SlopeOf(0, 1);
    return g;
}

// The point list only refers to a backing array, which lives as long as the table initialised with
// it. A HitCase copied out of that scope would keep dangling points.
struct HitCase {
    const char* name;
    int kind;
    std::initializer_list<Point> points;
    Point click;
    bool hit;
};

// Distance to a slanted line is measured across it: from y = x - 50 the click (201, 149) lies 2 /
// 1.41 = 1.4 px off and hits, while (202, 148) lies 2.8 px off and misses. Derived lines follow
// their own sums: the measure target is at 100 + 2 * 20 = 140, the one-third guide at x 195 is at
// 300 - 45 / 3 = 285, and the circle through (330, 240) has radius 50, which puts (350, 200) on
// its rim.
TEST(GraphHitTest, EachKindIsHitOnItsLinesWithinItsTolerance) {
    const HitCase cases[] = {
        {"segment: on it", 12, {{150, 100}, {250, 200}}, {200, 150}, true},
        {"slanted segment: 1.4 px off", 12, {{150, 100}, {250, 200}}, {201, 149}, true},
        {"slanted segment: 2.8 px off", 12, {{150, 100}, {250, 200}}, {202, 148}, false},
        {"flat segment: 1 px off, inside its inflated box", 12, {{150, 100}, {250, 100}}, {200, 101}, true},
        {"flat segment: 2 px off, outside its box", 12, {{150, 100}, {250, 100}}, {200, 102}, false},
        {"segment: beyond its end", 12, {{150, 100}, {250, 100}}, {260, 100}, false},
        {"single tangent: beyond its points, in the pane", 5, {{150, 100}, {250, 200}}, {300, 250}, true},
        {"ray: on its far side from P0", 11, {{150, 100}, {250, 200}}, {300, 250}, true},
        {"ray: behind P0", 11, {{150, 100}, {250, 200}}, {120, 70}, false},
        {"horizontal line: anywhere on its row", 13, {{150, 100}, {150, 100}}, {450, 101}, true},
        {"horizontal line: 3 rows off", 13, {{150, 100}, {150, 100}}, {450, 103}, false},
        {"vertical line: anywhere on its column", 14, {{150, 100}, {150, 100}}, {152, 300}, true},
        {"box: its right side", 8, {{150, 100}, {250, 200}}, {251, 150}, true},
        {"box: its middle", 8, {{150, 100}, {250, 200}}, {200, 150}, false},
        {"golden section: the 50 level", 4, {{150, 100}, {250, 200}}, {200, 150}, true},
        {"golden section: between levels", 4, {{150, 100}, {250, 200}}, {200, 130}, false},
        {"percentage: the 33.3 level", 22, {{150, 100}, {250, 400 - 100}}, {200, 300 - 66}, true},
        {"measure target: twice the height", 24, {{150, 100}, {250, 120}}, {200, 140}, true},
        {"channel: on the parallel through P2", 6, {{150, 100}, {250, 100}, {200, 150}}, {400, 151}, true},
        {"channel: between its lines", 6, {{150, 100}, {250, 100}, {200, 150}}, {400, 125}, false},
        {"five waves: the third stroke", 15, {{120, 100}, {160, 200}, {200, 150}, {240, 300}, {280, 250}, {320, 330}}, {220, 225}, true},
        {"Gann line: a guide ray", 25, {{150, 300}, {250, 200}}, {200, 200}, true},
        {"Gann line: same row has no guides", 25, {{150, 300}, {250, 300}}, {200, 250}, false},
        {"speed-resistance: the one-third guide", 26, {{150, 300}, {240, 210}}, {195, 285}, true},
        {"circle: on its rim", 27, {{300, 200}, {330, 240}}, {350, 200}, true},
        {"circle: at its centre", 27, {{300, 200}, {330, 240}}, {302, 198}, true},
        {"circle: inside, off the rim", 27, {{300, 200}, {330, 240}}, {320, 200}, false},
        {"semicircle: on the arc", 28, {{200, 200}, {260, 260}}, {260, 260}, true},
        {"semicircle: the other half", 28, {{200, 200}, {260, 260}}, {260, 140}, false},
        {"price label: its box", 0, {{200, 200}, {225, 155}, {285, 175}}, {250, 160}, true},
        {"price label: off its box", 0, {{200, 200}, {225, 155}, {285, 175}}, {200, 200}, false},
        {"Gann fan: never", 1, {{200, 200}}, {200, 200}, false},
        {"parallel lines: never", 3, {{150, 100}, {250, 200}, {200, 250}}, {200, 150}, false},
        {"parallel channel: never", 7, {{150, 100}, {250, 200}, {200, 250}}, {200, 150}, false},
        {"restored without a kind: never", -1, {{150, 100}, {250, 200}}, {200, 150}, false},
    };
    const FakeGraphHost host;
    for (const HitCase& c : cases) {
        const auto g = Object(c.kind, c.points, host);
        // A failed expectation does not end the loop, so the name is what tells which row went
        // wrong.
        EXPECT_EQ(HitsGraph(*g, c.click, host.mapping), c.hit) << c.name;
    }
}

// P0 and P2 lie 40 px apart, so lines stand at x 150, 190, 230 and 270. The click at 110 is a
// whole period to the left and still misses: the periods run only towards P2.
TEST(GraphHitTest, CycleLinesAreHitAtEveryPeriodAndAZeroPeriodHitsOnlyTheFirstLine) {
    const FakeGraphHost host;
    auto g = Object(19, {{150, 100}, {150, 200}, {190, 200}}, host);
    EXPECT_TRUE(HitsGraph(*g, {230, 300}, host.mapping)) << "two periods on";
    EXPECT_TRUE(HitsGraph(*g, {272, 300}, host.mapping)) << "three periods on, 2 px off";
    EXPECT_FALSE(HitsGraph(*g, {250, 300}, host.mapping)) << "between periods";
    EXPECT_FALSE(HitsGraph(*g, {110, 300}, host.mapping)) << "on the other side of P0";
    auto flat = Object(19, {{150, 100}, {150, 200}, {150, 200}}, host);
    // Without a period x 190 is no longer a line, though it was the second one in the figure
    // above.
    flat->m_nCycleWidth = 0;
    EXPECT_TRUE(HitsGraph(*flat, {150, 300}, host.mapping));
    EXPECT_FALSE(HitsGraph(*flat, {190, 300}, host.mapping)) << "no period, no further lines";
}

TEST(GraphHitTest, FibonacciZonesAreHitByBarDistanceFromTheirFirstPoint) {
    const FakeGraphHost host;
    auto g = Object(21, {{100, 100}, {100, 200}}, host);
    struct Case {
        int bars;
        bool hit;
    };
    // 1, 2, 3, 5, 8, 13 within one bar; 10 and 11 lie between 8 and 13.
    for (const Case c : {Case{0, true}, Case{5, true}, Case{9, true}, Case{10, false}, Case{11, false},
                         Case{12, true}, Case{-2, false}}) {
        // Nine bars on gives x 195, which is 9.5 pitches of 10 px and truncates to 9, within one
        // of 8.
        const int x = 105 + 10 * c.bars;  // half a bar on: the truncation is exact
        EXPECT_EQ(HitsGraph(*g, {x, 150}, host.mapping), c.hit) << c.bars << " bars on";
    }
}

TEST(GraphHitTest, AVertexIsFoundWithinFivePixelsForTheKindsThatShowHandles) {
    const FakeGraphHost host;
    auto segment = Object(12, {{150, 100}, {250, 200}}, host);
    // The tolerance holds for each axis by itself: 5 px off in x and in y still finds the vertex,
    // though the diagonal is 7.1 px. The result is the vertex index, or -1 for none.
    EXPECT_EQ(HitVertex(*segment, {255, 195}, false), 1);
    EXPECT_EQ(HitVertex(*segment, {256, 200}, false), -1);
    auto label = Object(0, {{150, 100}}, host);
    EXPECT_EQ(HitVertex(*label, {150, 100}, false), -1) << "a label has no vertex drag";
    // The last argument lifts the exclusion of kinds without a vertex drag, so that a label can be
    // picked for deletion.
    EXPECT_EQ(HitVertex(*label, {150, 100}, true), 0) << "but the delete mode finds its point";
}

}  // namespace
