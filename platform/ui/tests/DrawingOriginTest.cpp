// A context's origin, what a clip keeps of a drawing, and the reach it
// records: the pieces a picture composed in place is made of, each held to
// the same drawing made plainly.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/DeviceContext.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

constexpr ColorRef kWhite = Rgb(255, 255, 255);
constexpr ColorRef kBlack = Rgb(0, 0, 0);
constexpr ColorRef kRed = Rgb(255, 0, 0);
constexpr ColorRef kBlue = Rgb(0, 0, 255);
// Differs from every colour the drawings use, white included, so a pixel still equal to it is
// taken as not drawn.
constexpr ColorRef kPaper = Rgb(250, 250, 240);

struct Drawing {
    const char* name;
    // Draws around `at`; true for the drawings a clip cuts exactly.
    std::function<void(DeviceContext&, Point at)> draw;
    // False for the slanted, curved and turned shapes. They are left out of the pixel-by-pixel
    // clip test but still take part in the origin and reach tests.
    bool cutExactly;
};

// A negative height follows the Win32 convention: it asks for the height of the characters rather
// than of the whole line cell.
Font Face(int height) { return Font{height, 0, FW_NORMAL, false, false, false, "Arial"}; }

// Built on first use and shared by the tests. A new entry should stay close to `at`, about 25
// pixels across and 21 up or down, because the tests put that point near the middle of a 90 by 70
// canvas and anything beyond the edge goes unchecked.
const std::vector<Drawing>& Drawings() {
    static const std::vector<Drawing> drawings = {
        {"solid upright lines",
         [](DeviceContext& dc, Point at) {
             dc.SelectPen(Pen{PS_SOLID, 1, kRed});
             dc.MoveTo(at.x - 20, at.y);
             dc.LineTo(at.x + 25, at.y);
             dc.MoveTo(at.x + 3, at.y - 18);
             dc.LineTo(at.x + 3, at.y + 21);
         },
         true},
        {"dotted upright lines",
         [](DeviceContext& dc, Point at) {
             dc.SelectPen(Pen{PS_DOT, 1, kBlue});
             // Drawn from right to left, and the next one upwards, so the dot pattern starts at
             // the far end. A clip must cut the pattern without restarting it at its own edge.
             dc.MoveTo(at.x + 22, at.y - 3);
             dc.LineTo(at.x - 21, at.y - 3);
             dc.MoveTo(at.x - 7, at.y + 20);
             dc.LineTo(at.x - 7, at.y - 19);
         },
         true},
        {"dotted lines, gaps opaque",
         [](DeviceContext& dc, Point at) {
             // With OPAQUE the gaps between dashes are painted in the background colour, so they
             // too are pixels that a clip must keep or cut.
             dc.SetBkMode(OPAQUE);
             dc.SetBkColor(kBlack);
             dc.SelectPen(Pen{PS_DASHDOT, 1, kRed});
             dc.MoveTo(at.x - 19, at.y + 6);
             dc.LineTo(at.x + 24, at.y + 6);
         },
         true},
        {"a wide line",
         [](DeviceContext& dc, Point at) {
             dc.SelectPen(Pen{PS_SOLID, 3, kBlue});
             dc.MoveTo(at.x - 15, at.y + 2);
             dc.LineTo(at.x + 17, at.y + 2);
         },
         true},
        {"fills and a frame",
         [](DeviceContext& dc, Point at) {
             dc.FillSolidRect(Rect{at.x - 12, at.y - 9, at.x + 14, at.y + 11}, kBlue);
             dc.FrameRect(Rect{at.x - 18, at.y - 15, at.x + 6, at.y + 4}, Brush::Solid(kRed));
         },
         true},
        {"a text",
         [](DeviceContext& dc, Point at) {
             dc.SelectFont(Face(-15));
             dc.SetBkMode(TRANSPARENT);
             dc.SetTextColor(kBlack);
             dc.TextOut(at.x - 22, at.y - 8, "Wq 1.25");
         },
         true},
        {"an opaque text",
         [](DeviceContext& dc, Point at) {
             dc.SelectFont(Face(-13));
             dc.SetBkMode(OPAQUE);
             dc.SetBkColor(kBlue);
             dc.SetTextColor(kWhite);
             dc.TextOut(at.x - 10, at.y - 14, "98.5%");
         },
         true},
        {"texts in boxes",
         [](DeviceContext& dc, Point at) {
             dc.SelectFont(Face(-14));
             dc.SetBkMode(TRANSPARENT);
             dc.SetTextColor(kRed);
             // Without DT_NOCLIP a text is also cut by its own box, so here the box and the
             // context's clip have to work together; the last of the three texts carries the flag
             // and may leave its box.
             dc.DrawText(" 1234.50", Rect{at.x - 25, at.y - 7, at.x + 20, at.y + 6}, DT_SINGLELINE | DT_RIGHT);
             dc.DrawText("Ag", Rect{at.x - 5, at.y + 4, at.x + 3, at.y + 20}, DT_SINGLELINE | DT_CENTER);
             dc.DrawText("two\nlines", Rect{at.x - 20, at.y - 20, at.x + 25, at.y + 20}, DT_NOCLIP);
         },
         true},
        {"a slanted line, a rectangle and an ellipse",
         [](DeviceContext& dc, Point at) {
             dc.SelectPen(Pen{PS_SOLID, 1, kBlack});
             dc.MoveTo(at.x - 20, at.y + 15);
             dc.LineTo(at.x + 21, at.y - 12);
             dc.SelectBrush(Brush::Solid(kBlue));
             dc.Rectangle(Rect{at.x - 9, at.y - 6, at.x + 8, at.y + 5});
             dc.Ellipse(Rect{at.x + 2, at.y + 1, at.x + 19, at.y + 13});
         },
         false},
        {"a turned text",
         [](DeviceContext& dc, Point at) {
             Font turned = Face(-14);
             // Angles are in tenths of a degree: 900 is a quarter turn, so the text runs upwards
             // from its starting point.
             turned.escapement = turned.orientation = 900;
             dc.SelectFont(turned);
             dc.SetTextColor(kBlack);
             dc.SetBkMode(TRANSPARENT);
             dc.TextOut(at.x - 6, at.y + 18, "up 42");
         },
         false},
    };
    return drawings;
}

// A drawing around `at` on a canvas of paper, with a clip and an origin.
Bitmap Drawn(const Drawing& drawing, Point at, Rect clip = {}, Point origin = {}) {
    // The loops that compare pixels repeat this size, 90 by 70, and must change along with it.
    Bitmap canvas(90, 70, kPaper);
    DeviceContext dc(canvas);
    // The origin goes first because SelectClipRect reads its rectangle in the coordinates then in
    // force. Set afterwards, the origin would move the drawing while the clip stayed on its old
    // pixels.
    dc.SetOrigin(origin);
    // An empty rectangle, the default, means no clip at all, not a clip that hides everything.
    if (!clip.IsEmpty()) dc.SelectClipRect(clip);
    drawing.draw(dc, at);
    return canvas;
}

class DrawingOrigin : public ::testing::Test {
protected:
    void SetUp() override { EnsureTestApplication(); }
};

}  // namespace

TEST_F(DrawingOrigin, EveryDrawingLandsMovedByTheOriginAndSoDoesItsClip) {
    // One positive and one negative step, so a wrong sign on either axis shows. The point 38, 40
    // lands on 45, 35.
    const Point origin{7, -5};
    const Point at{38, 40};
    for (const Drawing& drawing : Drawings()) {
        SCOPED_TRACE(drawing.name);
        EXPECT_TRUE(Drawn(drawing, at, {}, origin) == Drawn(drawing, Point{at.x + origin.x, at.y + origin.y}));
        // Moved by the origin, this clip becomes 37, 28 to 59, 42. Drawings that are not cut
        // exactly can be compared too, since both sides are cut at the same pixels.
        const Rect clip{30, 33, 52, 47};
        EXPECT_TRUE(Drawn(drawing, at, clip, origin) ==
                    Drawn(drawing, Point{at.x + origin.x, at.y + origin.y}, clip.Offset(origin.x, origin.y)));
    }
}

TEST_F(DrawingOrigin, ReadsAndTheClipBoxAreInTheDrawingsCoordinates) {
    Bitmap canvas(40, 30, kWhite);
    DeviceContext dc(canvas);
    dc.SetPixel(3, 4, kRed);
    EXPECT_EQ(dc.SetOrigin(Point{10, 5}), (Point{0, 0}));
    // The pixel set at 3, 4 is now read at 3 - 10 and 4 - 5, as the origin is added to whatever
    // coordinates are given.
    EXPECT_EQ(dc.GetPixel(-7, -1), kRed);
    dc.SelectClipRect(Rect{0, 0, 5, 5});
    EXPECT_EQ(dc.GetClipBox(), (Rect{0, 0, 5, 5}));
    // Far larger than the clip, so just the clip's 5 by 5 pixels turn blue, which is the 25
    // counted below.
    dc.FillSolidRect(Rect{-20, -20, 40, 40}, kBlue);
    // SetOrigin returns the origin it replaces, so a caller can put it back later.
    EXPECT_EQ(dc.SetOrigin(Point{}), (Point{10, 5}));
    EXPECT_EQ(dc.GetClipBox(), (Rect{10, 5, 15, 10})) << "the clip stays on its pixels";
    dc.ResetClip();
    int blue = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) blue += canvas.GetPixel(x, y) == kBlue;
    EXPECT_EQ(blue, 25);
    EXPECT_EQ(canvas.GetPixel(12, 7), kBlue);
    EXPECT_EQ(canvas.GetPixel(3, 4), kRed);
}

// A picture may be composed in parts: each drawing, cut by a clip, must give
// inside it exactly its own pixels and nothing outside, wherever the clip
// crosses it (its lines, their dots, its glyphs).
TEST_F(DrawingOrigin, AClipKeepsExactlyTheDrawingsOwnPixelsWithinIt) {
    const Point at{45, 35};
    // The first two clips split the canvas at row 33 and together cover it; the others are a
    // narrow band, a column and a small box, which cut through the drawings in both directions.
    const Rect clips[] = {{0, 0, 90, 33}, {0, 33, 90, 70}, {0, 29, 90, 36}, {30, 0, 44, 70}, {41, 31, 52, 39}};
    for (const Drawing& drawing : Drawings()) {
        if (!drawing.cutExactly) continue;
        const Bitmap whole = Drawn(drawing, at);
        for (const Rect& clip : clips) {
            SCOPED_TRACE(testing::Message() << drawing.name << ", clip " << clip.left << "," << clip.top << " "
                                            << clip.right << "," << clip.bottom);
            const Bitmap cut = Drawn(drawing, at, clip);
            int wrong = 0;
            for (int y = 0; y < 70; ++y)
                for (int x = 0; x < 90; ++x) {
                    // Right and bottom are exclusive, so the two halves that meet at row 33 share
                    // no row.
                    const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                    // Inside the clip the pixel must match the uncut drawing, outside it must
                    // still be paper; each mismatch adds one.
                    wrong += cut.GetPixel(x, y) != (inside ? whole.GetPixel(x, y) : kPaper);
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST_F(DrawingOrigin, TheReachHoldsEveryPixelDrawnWhateverTheClip) {
    const Point at{45, 35};
    const Point origin{-3, 6};
    for (const Drawing& drawing : Drawings()) {
        SCOPED_TRACE(drawing.name);
        Bitmap canvas(90, 70, kPaper);
        DeviceContext dc(canvas);
        dc.SetOrigin(origin);
        dc.RecordReach();
        drawing.draw(dc, at);
        // Taking the reach hands it over and empties it, so a second take without new recording
        // yields an empty rectangle.
        const Rect reach = dc.TakeReach();
        ASSERT_FALSE(reach.IsEmpty());
        int outside = 0, drawn = 0;
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 90; ++x) {
                if (canvas.GetPixel(x, y) == kPaper) continue;
                ++drawn;
                // The reach is in the drawing's coordinates while the canvas is scanned in pixels,
                // so the origin is taken off again: pixel 42, 41 becomes 45, 35.
                const int lx = x - origin.x, ly = y - origin.y;
                outside += lx < reach.left || lx >= reach.right || ly < reach.top || ly >= reach.bottom;
            }
        // Guards the next check, which would also pass if nothing had been drawn.
        EXPECT_GT(drawn, 0);
        EXPECT_EQ(outside, 0);
        // Clipped away, the drawing reaches as far and sets nothing.
        dc.SelectClipRect(Rect{-40, -40, -30, -30});
        // The clip now lies wholly off the canvas. Recording starts again because the first reach
        // has been taken, and the result must be equal: a reach tells where a drawing would go,
        // not what the clip let through.
        dc.RecordReach();
        drawing.draw(dc, at);
        EXPECT_EQ(dc.TakeReach(), reach);
        EXPECT_TRUE(dc.TakeReach().IsEmpty()) << "taken once";
    }
}

TEST_F(DrawingOrigin, TheReachOfATextIsNearItsGlyphsNotTheWholeBoxItIsDrawnIn) {
    Bitmap canvas(200, 60, kPaper);
    DeviceContext dc(canvas);
    dc.SelectFont(Face(-14));
    dc.SetBkMode(TRANSPARENT);
    dc.RecordReach();
    // The box is 150 wide and 30 high, while two right-aligned digits need a small part of it at
    // the top right. A reach that merely copied the box would start at 0 and end at 40, failing
    // the checks on left and bottom.
    dc.DrawText("12", Rect{0, 10, 150, 40}, DT_SINGLELINE | DT_RIGHT);
    const Rect reach = dc.TakeReach();
    EXPECT_GT(reach.left, 100);
    EXPECT_EQ(reach.right, 150) << "cut by the box";
    EXPECT_LT(reach.bottom, 40);
}
