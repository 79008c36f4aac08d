// What the drawn figures paint, read back pixel by pixel.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "drawing/Graph.h"
#include "FakeGraphHost.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

class GraphPaint : public ::testing::Test {
protected:
    void SetUp() override { EnsureTestApplication(); }
};

// Black is the ground that counts as unlit. XOR onto black leaves the pen's own colour, so
// anything drawn in a colour other than black can be counted.
constexpr ColorRef kBlack = Rgb(0, 0, 0);
constexpr ColorRef kWhite = Rgb(255, 255, 255);

// The caller names the class as well as the kind, and the two have to match, because no factory
// checks them here. The point count is the length of the list. The figure keeps a plain pointer to
// the host, so the host has to outlive it.
template <class T>
std::unique_ptr<CGraph> Figure(int kind, std::initializer_list<Point> points, FakeGraphHost& host) {
    auto g = std::make_unique<T>();
    g->m_nDrawType = kind;
    g->m_pView = &host;
    g->m_BoundRect = host.mapping.draw;
    g->m_nPointCount = static_cast<int>(points.size());
    int i = 0;
    for (const Point& p : points) g->m_Point[i++] = p;
    return g;
}

// Lit pixels of a row between two x.
int LitInRow(const Bitmap& image, int y, int x0, int x1) {
    // Both ends are included: 150 to 299 is 150 pixels.
    int lit = 0;
    for (int x = x0; x <= x1; ++x) lit += image.GetPixel(x, y) != kBlack;
    return lit;
}

// A row outside the image excludes nothing, so callers pass -1 to count every lit pixel.
int LitOutsideRow(const Bitmap& image, int row) {
    int lit = 0;
    for (int y = 0; y < image.Height(); ++y)
        if (y != row) lit += LitInRow(image, y, 0, image.Width() - 1);
    return lit;
}

// A varied ground shows whether each pixel comes back to its own value. On a single colour, a
// drawing that merely painted the ground colour over the figure would pass too.
Bitmap Patterned() {
    Bitmap image(600, 400, Rgb(20, 40, 60));
    for (int y = 0; y < 400; y += 7)
        for (int x = 0; x < 600; x += 3) image.SetPixel(x, y, Rgb(x % 256, y % 256, 128));
    return image;
}

// The figure comes from a function because it needs the host of its own run, and because the test
// makes it twice: once to be drawn twice, once to be drawn a single time.
struct XorCase {
    const char* name;
    std::function<std::unique_ptr<CGraph>(FakeGraphHost&)> make;
};

// XOR undoes itself, so the second drawing has to touch the same pixels with the same colours as
// the first. That covers clipping at the pane, the handles of a selected figure and the phase of
// the dashes: a dash pattern starting elsewhere the second time would leave traces.
TEST_F(GraphPaint, DrawingAFigureTwiceWithItsPenRestoresEveryPixel) {
    const XorCase cases[] = {
        {"single tangent", [](FakeGraphHost& h) { return Figure<CSinLine>(5, {{150, 100}, {300, 250}}, h); }},
        {"ray leaving the pane", [](FakeGraphHost& h) { return Figure<CRayLine>(11, {{150, 300}, {480, 60}}, h); }},
        {"segment, selected", [](FakeGraphHost& h) {
             auto g = Figure<CSegmentLine>(12, {{150, 100}, {300, 250}}, h);
             g->m_bSelected = 1;
             return g;
         }},
        {"box", [](FakeGraphHost& h) { return Figure<CBox>(8, {{150, 100}, {300, 250}}, h); }},
        {"dashed 2-pixel segment", [](FakeGraphHost& h) {
             auto g = Figure<CSegmentLine>(12, {{150, 100}, {300, 250}}, h);
             g->m_nLineStyle = 4;
             return g;
         }},
        {"channel", [](FakeGraphHost& h) { return Figure<CPipe>(6, {{150, 100}, {300, 150}, {200, 250}}, h); }},
        {"parallel channel", [](FakeGraphHost& h) { return Figure<CParaPipe>(7, {{150, 100}, {300, 150}, {200, 250}}, h); }},
        {"parallel lines", [](FakeGraphHost& h) { return Figure<CParaLine>(3, {{150, 100}, {250, 200}, {300, 120}}, h); }},
        {"golden section", [](FakeGraphHost& h) { return Figure<CGoldLine>(4, {{150, 100}, {300, 200}}, h); }},
        {"Gann fan", [](FakeGraphHost& h) { return Figure<CGump>(1, {{200, 200}}, h); }},
        {"Gann line", [](FakeGraphHost& h) { return Figure<CGumpLine>(25, {{150, 300}, {300, 150}}, h); }},
        {"speed-resistance", [](FakeGraphHost& h) { return Figure<CSRLine>(26, {{150, 300}, {300, 150}}, h); }},
        {"five waves", [](FakeGraphHost& h) {
             return Figure<CFiveWave>(15, {{120, 100}, {160, 200}, {200, 150}, {240, 300}, {280, 250}, {320, 330}}, h);
         }},
        {"circle", [](FakeGraphHost& h) { return Figure<CCircleLine>(27, {{300, 200}, {340, 230}}, h); }},
        {"semicircle", [](FakeGraphHost& h) { return Figure<CSemicircleLine>(28, {{200, 200}, {260, 240}}, h); }},
        {"symmetric lines", [](FakeGraphHost& h) { return Figure<CSymLine>(20, {{250, 100}, {260, 120}, {300, 120}}, h); }},
    };
    for (const XorCase& c : cases) {
        FakeGraphHost host;
        const Bitmap original = Patterned();
        Bitmap image = original;
        {
            DeviceContext dc(image);
            const std::unique_ptr<CGraph> g = c.make(host);
            g->DrawWithPen(dc);
            g->DrawWithPen(dc);
        }
        EXPECT_TRUE(image == original) << c.name;
        // And the first drawing did change the picture.
        Bitmap once = original;
        {
            DeviceContext dc(once);
            c.make(host)->DrawWithPen(dc);
        }
        // A figure that paints nothing would pass the first comparison as well, so this check
        // gives that one its meaning.
        EXPECT_FALSE(once == original) << c.name << " draws nothing";
    }
}

// The black pen on white makes the two modes distinguishable: XOR with black changes no pixel, so
// the line can be black only if it was drawn plainly.
TEST_F(GraphPaint, PrintingDrawsPlainlyNotInXor) {
    FakeGraphHost host;
    Bitmap image(600, 400, kWhite);
    DeviceContext dc(image);
    auto g = Figure<CSegmentLine>(12, {{150, 100}, {300, 100}}, host);
    g->m_crColor = kBlack;
    g->m_bPrint = 1;
    g->DrawWithPen(dc);
    g->DrawWithPen(dc);
    EXPECT_EQ(image.GetPixel(200, 100), kBlack) << "a second plain drawing leaves the line";
}

// The figure is taken by non-const reference because drawing writes to it: label, text and arrow
// store their box in points 1 and 2, which the tests read afterwards.
Bitmap Painted(CGraph& g) {
    Bitmap image(600, 400, kBlack);
    DeviceContext dc(image);
    g.DrawWithPen(dc);
    return image;
}

// Levels are measured from P0's row over the 100 px to P1's: 23.6 falls on 100 + 23 = 123 and
// 161.8 on 261. The 261.8 level would be on row 361, past the pane's bottom at 350, and is dropped
// by itself while the others stay.
TEST_F(GraphPaint, AGoldenSectionShowsEachLevelWhoseOwnLineLiesInThePane) {
    FakeGraphHost host;
    auto g = Figure<CGoldLine>(4, {{150, 100}, {300, 200}}, host);
    const Bitmap image = Painted(*g);
    // y0 and y1 solid, the levels dotted.
    EXPECT_EQ(LitInRow(image, 100, 150, 299), 150);
    EXPECT_EQ(LitInRow(image, 200, 150, 299), 150);
    struct Level {
        const char* name;
        int y;
        bool shown;
    };
    const Level levels[] = {
        {"23.6", 123, true}, {"50", 150, true},    {"38.2", 139, true},
        {"61.8", 161, true}, {"161.8", 261, true}, {"261.8 (below the pane)", 361, false},
    };
    for (const Level& level : levels) {
        // Of the 150 columns a dotted line lights some but not all, hence a lower and an upper
        // bound instead of an exact count.
        const int lit = LitInRow(image, level.y, 150, 299);
        if (level.shown) {
            EXPECT_GT(lit, 40) << level.name;
            EXPECT_LT(lit, 150) << level.name << " is dotted";
        } else {
            EXPECT_EQ(lit, 0) << level.name;
        }
    }
    EXPECT_EQ(LitInRow(image, 175, 150, 299), 0) << "no line between the levels";
}

TEST_F(GraphPaint, LevelsNeedTwoColumnsApartInsideThePane) {
    FakeGraphHost host;
    auto same = Figure<CGoldLine>(4, {{150, 100}, {150, 200}}, host);
    EXPECT_EQ(LitOutsideRow(Painted(*same), -1), 0) << "equal x draws nothing";
    // x 520 lies past the pane's right edge at 500.
    auto outside = Figure<CPercentLine>(22, {{150, 100}, {520, 200}}, host);
    EXPECT_EQ(LitOutsideRow(Painted(*outside), -1), 0) << "a point outside draws nothing";
}

// The corners are stored as a rectangle: left and top are point 1, right and bottom are point 2.
struct LabelCase {
    const char* name;
    Point p0;
    Point insideBox;   // a pixel the box covers
    Point cornerJoin;  // a pixel of the line from P0 to the box
    Rect corners;      // points 1 and 2 after drawing
};

// The box is 60 by 20 and stands 25 px from P0 in both directions. From (200, 200) it spans 225 to
// 285 and 155 to 175. From y 70 its top would be at 25, above the pane's top at 50, so it starts
// at 70 + 25 = 95 instead. From x 450 it would reach 535, past 500, so it ends at 450 - 25 = 425.
TEST_F(GraphPaint, APriceLabelOpensAboveRightAndFallsBackBelowAtTheTopAndLeftAtTheRight) {
    const LabelCase cases[] = {
        {"room above and right", {200, 200}, {230, 160}, {212, 188}, Rect{225, 155, 285, 175}},
        {"near the top: below", {200, 70}, {230, 100}, {212, 82}, Rect{225, 95, 285, 115}},
        {"near the right: left", {450, 200}, {370, 160}, {438, 188}, Rect{365, 155, 425, 175}},
    };
    for (const LabelCase& c : cases) {
        FakeGraphHost host;
        auto g = Figure<CPtValue>(0, {c.p0}, host);
        const Bitmap image = Painted(*g);
        EXPECT_EQ(image.GetPixel(c.insideBox.x, c.insideBox.y), kLabelBoxColor) << c.name;
        // The join runs diagonally from P0 to the nearest box corner; (212, 188) lies halfway from
        // (200, 200) to (225, 175).
        EXPECT_NE(image.GetPixel(c.cornerJoin.x, c.cornerJoin.y), kBlack) << c.name << ": the joining line";
        EXPECT_EQ((Rect{g->m_Point[1].x, g->m_Point[1].y, g->m_Point[2].x, g->m_Point[2].y}), c.corners) << c.name;
    }
}

TEST_F(GraphPaint, AGannLineOnOneRowShowsOnlyItsMainRay) {
    FakeGraphHost host;
    auto g = Figure<CGumpLine>(25, {{150, 200}, {300, 200}}, host);
    const Bitmap image = Painted(*g);
    // The main ray does not stop at P1 (x 300) but runs on to the pane's last column, 499.
    EXPECT_EQ(LitInRow(image, 200, 150, 499), 350);
    EXPECT_EQ(LitOutsideRow(image, 200), 0);
    auto slanted = Figure<CGumpLine>(25, {{150, 300}, {300, 150}}, host);
    EXPECT_GT(LitOutsideRow(Painted(*slanted), -1), 400) << "guide rays besides the main one";
}

TEST_F(GraphPaint, ParallelLinesOnOneRowDrawOnlyTheirHandles) {
    FakeGraphHost host;
    auto g = Figure<CParaLine>(3, {{150, 200}, {300, 200}, {200, 250}}, host);
    const Bitmap image = Painted(*g);
    // The range stays 10 px clear of P0 and P1, so that their handles are not counted as a line.
    EXPECT_EQ(LitInRow(image, 200, 160, 290), 0) << "no line between the handles";
    EXPECT_NE(image.GetPixel(150, 200), kBlack) << "the handle at P0";
}

// Up or down is told by the other points' rows against P0's 200: 180 is up, 220 is down. The pane
// begins at x 100, and only the downward figure has its outer line moved there from 30.
TEST_F(GraphPaint, SymmetricLinesOutsideThePaneAreLeftOutUpwardsAndStandOnTheEdgeDownwards) {
    FakeGraphHost host;
    // P0 at 150, P2 120 pixels right: the left line (x = 30) lies outside.
    auto up = Figure<CSymLine>(20, {{150, 200}, {170, 180}, {270, 180}}, host);
    const Bitmap upImage = Painted(*up);
    EXPECT_EQ(upImage.GetPixel(100, 100), kBlack) << "up to the right: the outer line is missing";
    EXPECT_NE(upImage.GetPixel(150, 100), kBlack);
    EXPECT_NE(upImage.GetPixel(270, 100), kBlack);
    auto down = Figure<CSymLine>(20, {{150, 200}, {170, 220}, {270, 220}}, host);
    EXPECT_NE(Painted(*down).GetPixel(100, 100), kBlack) << "down to the right: on the pane's left edge";
}

TEST_F(GraphPaint, AnEmptyTextBoxIsTwentyWidthsOfWAndAnArrowBoxThirtyTwoPixels) {
    FakeGraphHost host;
    auto text = Figure<CInsertText>(32, {{200, 200}}, host);
    Bitmap image(600, 400, kBlack);
    DeviceContext dc(image);
    text->DrawWithPen(dc);
    // The width of W depends on the font, so it is measured on the same context the text was drawn
    // on.
    const Size w = dc.GetTextExtent("W");
    EXPECT_EQ(text->m_Point[2], (Point{200 + 20 * w.width, 200 + w.height}));
    auto arrow = Figure<CUpArrow>(30, {{200, 200}}, host);
    arrow->DrawWithPen(dc);
    EXPECT_EQ(arrow->m_Point[2], (Point{232, 232}));
}

}  // namespace

namespace {

// Rows of a column that a figure lit, and the lit/unlit runs along a row.
int LitInColumn(const Bitmap& image, int x, int y0, int y1) {
    int lit = 0;
    for (int y = y0; y <= y1; ++y) lit += image.GetPixel(x, y) != kBlack;
    return lit;
}

// Leading unlit pixels are skipped, so run 0 is a lit one and the runs alternate from there: even
// indexes are lit, odd ones unlit. A row without any lit pixel gives an empty vector.
std::vector<int> RunsInRow(const Bitmap& image, int y, int x0, int x1) {
    std::vector<int> runs;
    bool lit = true;
    for (int x = x0; x <= x1; ++x) {
        const bool on = image.GetPixel(x, y) != kBlack;
        if (runs.empty() && !on) continue;
        // A change of state opens a new run of length 0, which the increment below then counts up.
        // The first run opens here too, whatever the initial value of lit.
        if (runs.empty() || on != lit) {
            runs.push_back(0);
            lit = on;
        }
        ++runs.back();
    }
    return runs;
}

}  // namespace

// Thickness is counted down one column and dashes along one row of the same drawing. Style 4, for
// example, has to light 2 rows in a pattern of 5 on and 2 off. Style 7 comes out like style 0,
// thin and solid.
TEST_F(GraphPaint, EachLineStyleDrawsItsWidthAndDashes) {
    struct Case {
        int style;
        int rows;       // rows of the horizontal segment's thickness
        int on, off;    // its dashes; 0, 0 for solid
    };
    const Case cases[] = {
        {0, 1, 0, 0}, {1, 2, 0, 0}, {2, 3, 0, 0}, {3, 1, 3, 3}, {4, 2, 5, 2}, {7, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        FakeGraphHost host;
        auto g = Figure<CSegmentLine>(12, {{150, 200}, {300, 200}}, host);
        g->m_nLineStyle = c.style;
        const Bitmap image = Painted(*g);
        EXPECT_EQ(LitInColumn(image, 200, 190, 210), c.rows);
        // Finds the topmost row of the line, as a thicker pen also lights rows beside y 200.
        int y = 190;
        while (y < 210 && image.GetPixel(200, y) == kBlack) ++y;
        const std::vector<int> runs = RunsInRow(image, y, 152, 298);
        ASSERT_FALSE(runs.empty());
        if (c.on == 0) {
            EXPECT_EQ(runs.size(), 1u) << "solid";
            continue;
        }
        // Guards the loop below, which would check nothing on a short vector. Style 3 repeats
        // every 6 px, so the 147 columns read hold about 49 runs.
        ASSERT_GT(runs.size(), 10u);
        // Lit first; the first and last runs may be cut where the row is read.
        for (size_t i = 1; i + 1 < runs.size(); ++i) EXPECT_EQ(runs[i], i % 2 == 0 ? c.on : c.off) << "run " << i;
    }
}

TEST_F(GraphPaint, TheLevelLinesAreTwoPixelsWideOnlyInSkinSeven) {
    struct Case {
        int skin;
        int rows;
    };
    const Case cases[] = {{0, 1}, {1, 1}, {7, 2}, {8, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        FakeGraphHost host;
        host.skin = c.skin;
        auto g = Figure<CGoldLine>(4, {{150, 100}, {300, 200}}, host);
        const Bitmap image = Painted(*g);
        EXPECT_EQ(LitInColumn(image, 200, 95, 105), 1) << "the object's own pen stays 1 pixel";
        // The 50 level at y 150: find a lit column of its dotted line.
        int x = 160;
        while (x < 290 && LitInColumn(image, x, 145, 155) == 0) ++x;
        EXPECT_EQ(LitInColumn(image, x, 145, 155), c.rows);
    }
}
