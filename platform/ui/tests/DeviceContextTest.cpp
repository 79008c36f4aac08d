/*
 * Draws on small bitmaps through a DeviceContext and reads pixels back, to pin down exactly which
 * ones lines, rectangles, ellipses, copies and clips change. The fixture supplies a white canvas,
 * and several tests make bitmaps of their own to get another size or a fresh start per case. Lines
 * run from their first point up to but not including their last, and much of the expected
 * arithmetic rests on this. Where a picture is too large to list by hand, it is compared with a
 * second one: the image before, an unclipped drawing, lines drawn singly, or the work of Qt's
 * painter.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Files.h"
#include "platform/ui/BitmapImage.h"
#include "platform/TestSupport.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/TestSupport.h"

using namespace platform;
using namespace platform::ui;

namespace {

constexpr ColorRef kWhite = Rgb(255, 255, 255);
constexpr ColorRef kBlack = Rgb(0, 0, 0);
constexpr ColorRef kRed = Rgb(255, 0, 0);
constexpr ColorRef kBlue = Rgb(0, 0, 255);

// Counts exact matches, so a pixel of a blended colour would not be counted; a comparison adds 0
// or 1.
int CountPixels(const Bitmap& bitmap, ColorRef color) {
    int count = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) count += bitmap.GetPixel(x, y) == color;
    return count;
}

// A canvas of coloured stripes, so that inverting shows on every pixel.
void PaintStripes(DeviceContext& dc, const Bitmap& canvas) {
    const ColorRef colors[] = {Rgb(10, 200, 30), Rgb(250, 250, 0), Rgb(0, 90, 180), kWhite, kBlack};
    // Multiplying before dividing makes neighbouring stripes share an edge, without gaps: on 40
    // pixels the edges are 0, 8, 16, 24, 32 and 40.
    for (int i = 0; i < 5; ++i)
        dc.FillSolidRect(Rect{i * canvas.Width() / 5, 0, (i + 1) * canvas.Width() / 5, canvas.Height()}, colors[i]);
}

// GoogleTest builds a new fixture object for each test, so no drawing on the canvas carries over
// into another test.
class Drawing : public ::testing::Test {
protected:
    void SetUp() override { EnsureTestApplication(); }
    Bitmap canvas{40, 30, kWhite};
};

}  // namespace

TEST_F(Drawing, LinesLeaveOutTheirEndPoint) {
    struct Case {
        Point from, to;
    };
    // Both directions along a row, a column and a diagonal, then two uneven slopes.
    const Case cases[] = {
        {{2, 5}, {10, 5}}, {{10, 5}, {2, 5}}, {{5, 2}, {5, 12}}, {{5, 12}, {5, 2}},
        {{2, 2}, {9, 9}},  {{9, 2}, {2, 9}},  {{1, 1}, {12, 4}}, {{12, 20}, {3, 1}},
    };
    for (const Case& c : cases) {
        Bitmap bitmap(40, 30, kWhite);
        {
            // No pen is selected, so these lines also show that a new context draws in black.
            DeviceContext dc(bitmap);
            dc.MoveTo(c.from.x, c.from.y);
            dc.LineTo(c.to.x, c.to.y);
        }
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y);
        EXPECT_EQ(bitmap.GetPixel(c.from.x, c.from.y), kBlack);
        EXPECT_EQ(bitmap.GetPixel(c.to.x, c.to.y), kWhite);
        // One pixel per step of the longer axis: (1,1) to (12,4) gives 11, and (12,20) to (3,1)
        // gives 19.
        EXPECT_EQ(CountPixels(bitmap, kBlack), std::max(std::abs(c.to.x - c.from.x), std::abs(c.to.y - c.from.y)));
    }
}

TEST_F(Drawing, ALineMovesTheCurrentPositionSoTheNextLineDrawsTheCorner) {
    DeviceContext dc(canvas);
    // MoveTo returns the position it replaces, which is (0,0) in a new context.
    EXPECT_EQ(dc.MoveTo(1, 1), (Point{0, 0}));
    dc.LineTo(6, 1);
    EXPECT_EQ(dc.CurrentPosition(), (Point{6, 1}));
    EXPECT_EQ(canvas.GetPixel(6, 1), kWhite);
    // The second line begins at (6,1), the point the first one left out, and so fills in the
    // corner.
    dc.LineTo(6, 6);
    EXPECT_EQ(canvas.GetPixel(6, 1), kBlack);
    EXPECT_EQ(canvas.GetPixel(6, 6), kWhite);
}

TEST_F(Drawing, AClosedPolylineUnderXorInvertsEachCornerOnce) {
    DeviceContext dc(canvas);
    dc.SetROP2(R2_XORPEN);
    // White XOR white is black, so on this canvas a pixel inverted once reads black and one
    // inverted twice reads white again.
    dc.SelectPen(Pen{PS_SOLID, 1, kWhite});
    const Point square[] = {{0, 0}, {9, 0}, {9, 9}, {0, 9}, {0, 0}};
    dc.Polyline(square);
    for (const Point& corner : square) EXPECT_EQ(canvas.GetPixel(corner.x, corner.y), kBlack);
    // Four sides of 9 pixels each. The last side leaves out (0,0), which the first side has
    // already drawn.
    EXPECT_EQ(CountPixels(canvas, kBlack), 36);
}

TEST_F(Drawing, XorAndNotDrawingDoneTwiceRestoresTheImage) {
    DeviceContext dc(canvas);
    PaintStripes(dc, canvas);
    // The deep copy keeps the old pixels while the canvas is drawn on.
    const QImage before = ImageOf(canvas).copy();
    for (int pass = 0; pass < 2; ++pass) {
        // Set again in each pass, because the pass before ended in R2_NOT.
        dc.SetROP2(R2_XORPEN);
        dc.SelectPen(Pen{PS_SOLID, 1, Rgb(255, 128, 7)});
        dc.SelectBrush(Brush::Hollow());
        dc.MoveTo(0, 3);
        dc.LineTo(39, 27);
        dc.Rectangle(Rect{3, 3, 30, 20});
        dc.SelectPen(Pen{PS_DOT, 1, kWhite});
        dc.MoveTo(20, 0);
        dc.LineTo(20, 30);
        dc.SetROP2(R2_NOT);
        dc.MoveTo(0, 15);
        dc.LineTo(40, 15);
        // After one pass the image must differ; otherwise drawing nothing at all would satisfy the
        // final comparison.
        if (pass == 0) {
            EXPECT_NE(ImageOf(canvas), before);
        }
    }
    // XOR with a fixed colour and NOT both undo themselves, and they can be undone in any order,
    // so the crossings of the lines come back too.
    EXPECT_EQ(ImageOf(canvas), before);
}

TEST_F(Drawing, NotInvertsWhatIsUnderWhateverThePen) {
    DeviceContext dc(canvas);
    dc.FillSolidRect(Rect{0, 0, 40, 30}, Rgb(10, 200, 30));
    dc.SetROP2(R2_NOT);
    dc.SelectPen(Pen{PS_SOLID, 1, kRed});
    dc.MoveTo(0, 0);
    dc.LineTo(10, 0);
    // Each channel becomes 255 minus itself: 10, 200, 30 turns into 245, 55, 225. The red of the
    // pen has no part in it.
    EXPECT_EQ(canvas.GetPixel(5, 0), Rgb(245, 55, 225));
    EXPECT_EQ(canvas.GetPixel(5, 1), Rgb(10, 200, 30));
}

TEST_F(Drawing, RectangleOutlinesWithThePenFillsWithTheBrushAndLeavesOutRightAndBottom) {
    DeviceContext dc(canvas);
    dc.SelectPen(Pen{PS_SOLID, 1, kRed});
    dc.SelectBrush(Brush::Solid(kBlue));
    dc.Rectangle(Rect{2, 3, 8, 9});
    EXPECT_EQ(canvas.GetPixel(2, 3), kRed);
    // The rectangle ends before column 8 and row 9, so (7,8) is the last corner of the outline.
    EXPECT_EQ(canvas.GetPixel(7, 8), kRed);
    EXPECT_EQ(canvas.GetPixel(4, 5), kBlue);
    EXPECT_EQ(canvas.GetPixel(8, 3), kWhite);
    EXPECT_EQ(canvas.GetPixel(2, 9), kWhite);

    dc.SelectBrush(Brush::Hollow());
    dc.Rectangle(Rect{20, 3, 26, 9});
    EXPECT_EQ(canvas.GetPixel(20, 3), kRed);
    // With a hollow brush the inside keeps the canvas colour.
    EXPECT_EQ(canvas.GetPixel(22, 5), kWhite);

    // Without a pen the filled figure is one pixel narrower and lower.
    dc.SelectPen(Pen{PS_NULL, 1, kRed});
    dc.SelectBrush(Brush::Solid(kBlue));
    // The fill covers columns 30 to 34 and rows 3 to 7. Column 35 and row 8, where a pen would
    // have drawn the outline, stay white.
    dc.Rectangle(Rect{30, 3, 36, 9});
    EXPECT_EQ(canvas.GetPixel(30, 3), kBlue);
    EXPECT_EQ(canvas.GetPixel(34, 7), kBlue);
    EXPECT_EQ(canvas.GetPixel(35, 7), kWhite);
    EXPECT_EQ(canvas.GetPixel(34, 8), kWhite);
}

TEST_F(Drawing, FillRectCoversTheRectangleAndFrameRectOnlyItsEdge) {
    DeviceContext dc(canvas);
    dc.FillRect(Rect{1, 1, 5, 5}, Brush::Solid(kBlue));
    // Columns and rows 1 to 4 give 4 by 4 pixels.
    EXPECT_EQ(CountPixels(canvas, kBlue), 16);
    EXPECT_EQ(canvas.GetPixel(5, 5), kWhite);
    dc.FrameRect(Rect{10, 10, 15, 14}, Brush::Solid(kRed));
    // The frame is 5 wide and 4 high: two rows of 5 and two more pixels on each side, 14 together.
    EXPECT_EQ(CountPixels(canvas, kRed), 14);
    EXPECT_EQ(canvas.GetPixel(14, 13), kRed);
    EXPECT_EQ(canvas.GetPixel(12, 12), kWhite);
    dc.SelectBrush(Brush::Solid(kBlack));
    // PatBlt paints with the selected brush, unlike the two calls above, which are handed theirs.
    dc.PatBlt(Rect{20, 20, 22, 22});
    EXPECT_EQ(CountPixels(canvas, kBlack), 4);
}

TEST_F(Drawing, DotPenDrawsThreeOnThreeOffWithTheGapsInTheBackgroundColourWhenOpaque) {
    DeviceContext dc(canvas);
    dc.SelectPen(Pen{PS_DOT, 1, kBlack});
    dc.SetBkColor(kBlue);
    dc.MoveTo(0, 0);
    dc.LineTo(12, 0);
    // From here on the gaps leave the canvas as it is instead of taking the background colour.
    dc.SetBkMode(TRANSPARENT);
    dc.MoveTo(0, 2);
    dc.LineTo(12, 2);
    const ColorRef opaque[] = {kBlack, kBlack, kBlack, kBlue, kBlue, kBlue, kBlack, kBlack, kBlack, kBlue, kBlue, kBlue};
    for (int x = 0; x < 12; ++x) {
        EXPECT_EQ(canvas.GetPixel(x, 0), opaque[x]) << x;
        // The second row has the same dashes; where the first shows blue, this one shows the white
        // canvas.
        EXPECT_EQ(canvas.GetPixel(x, 2), opaque[x] == kBlue ? kWhite : kBlack) << x;
    }
    // Wider than one pixel, a styled pen draws solid.
    dc.SelectPen(Pen{PS_DOT, 3, kRed});
    dc.MoveTo(0, 20);
    dc.LineTo(30, 20);
    // Columns 0, 1, 28 and 29 are left out of the check, so the shape of the wide line's ends is
    // not fixed here.
    for (int x = 2; x < 28; ++x) EXPECT_EQ(canvas.GetPixel(x, 20), kRed) << x;
}

TEST_F(Drawing, BitBltCopiesAndSourceInvertTwiceRestores) {
    Bitmap source(8, 8, kBlack);
    {
        DeviceContext sourceDc(source);
        // The left half is red and the right half stays black, so a shifted copy would show at the
        // boundary.
        sourceDc.FillSolidRect(Rect{0, 0, 4, 8}, kRed);
    }
    DeviceContext dc(canvas);
    PaintStripes(dc, canvas);
    const QImage before = ImageOf(canvas).copy();
    // SRCINVERT XORs the source into the canvas, so the same call again takes it out.
    EXPECT_TRUE(dc.BitBlt(10, 10, 8, 8, source, 0, 0, SRCINVERT));
    EXPECT_TRUE(dc.BitBlt(10, 10, 8, 8, source, 0, 0, SRCINVERT));
    EXPECT_EQ(ImageOf(canvas), before);
    EXPECT_TRUE(dc.BitBlt(10, 10, 8, 8, source, 0, 0, SRCCOPY));
    // Canvas (13,17) is source (3,7), the last red column, and (14,10) is source (4,0), the first
    // black one.
    EXPECT_EQ(canvas.GetPixel(13, 17), kRed);
    EXPECT_EQ(canvas.GetPixel(14, 10), kBlack);
    // The copy covers columns 10 to 17, so column 18 is the first that must keep its stripe.
    const QRgb outside = before.pixel(18, 10);
    EXPECT_EQ(canvas.GetPixel(18, 10), Rgb(qRed(outside), qGreen(outside), qBlue(outside)));
    // A raster operation that the context does not carry out is reported by a false return.
    EXPECT_FALSE(dc.BitBlt(0, 0, 8, 8, source, 0, 0, 0x00EE0086));
}

TEST_F(Drawing, ACopyWithinOneBitmapReadsThePixelsAsTheyWereBefore) {
    DeviceContext dc(canvas);
    for (int x = 0; x < 10; ++x) dc.SetPixel(x, 0, Rgb(x * 20, 0, 0));
    // Source and target overlap by eight pixels. Copying in place from left to right would spread
    // pixel 0 over the whole row; instead pixel 9 must hold the old pixel 8, with a red of 160.
    EXPECT_TRUE(dc.BitBlt(1, 0, 9, 1, dc, 0, 0, SRCCOPY));
    for (int x = 1; x < 10; ++x) EXPECT_EQ(canvas.GetPixel(x, 0), Rgb((x - 1) * 20, 0, 0)) << x;
}

TEST_F(Drawing, StretchBltRepeatsPixelsWithoutSmoothing) {
    Bitmap source(2, 1, kRed);
    {
        DeviceContext sourceDc(source);
        sourceDc.SetPixel(1, 0, kBlue);
    }
    DeviceContext dc(canvas);
    // Each source pixel becomes a block of 2 by 2. Smoothing would show as mixed colours in
    // columns 1 and 2.
    EXPECT_TRUE(dc.StretchBlt(Rect{0, 0, 4, 2}, source, Rect{0, 0, 2, 1}, SRCCOPY));
    const ColorRef row[] = {kRed, kRed, kBlue, kBlue};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(canvas.GetPixel(x, 0), row[x]);
        EXPECT_EQ(canvas.GetPixel(x, 1), row[x]);
    }
    EXPECT_EQ(canvas.GetPixel(4, 0), kWhite);
}

TEST_F(Drawing, ClippingLimitsEveryDrawingUntilReset) {
    DeviceContext dc(canvas);
    dc.SelectClipRect(Rect{0, 0, 10, 10});
    // Narrows the clip already set instead of replacing it: the common part runs from 5 to 10 on
    // both axes, 25 pixels.
    dc.IntersectClipRect(Rect{5, 5, 20, 20});
    EXPECT_EQ(dc.GetClipBox(), (Rect{5, 5, 10, 10}));
    dc.FillSolidRect(Rect{0, 0, 40, 30}, kBlue);
    EXPECT_EQ(CountPixels(canvas, kBlue), 25);
    dc.ResetClip();
    // Without a clip the box is the whole bitmap.
    EXPECT_EQ(dc.GetClipBox(), (Rect{0, 0, 40, 30}));
    dc.FillSolidRect(Rect{0, 0, 40, 30}, kRed);
    EXPECT_EQ(CountPixels(canvas, kRed), 40 * 30);
}

TEST_F(Drawing, PixelsOutsideTheBitmapReadAsInvalid) {
    DeviceContext dc(canvas);
    dc.SetPixel(39, 29, kRed);
    EXPECT_EQ(dc.GetPixel(39, 29), kRed);
    // Column 39 is the last one of the 40, so 40 is just past the edge.
    EXPECT_EQ(dc.GetPixel(40, 0), CLR_INVALID);
    EXPECT_EQ(dc.GetPixel(-1, 0), CLR_INVALID);
}

TEST_F(Drawing, ABitmapSavedAsBmpLoadsBackWithTheSamePixels) {
    ScopedInstallFolder folder;
    {
        DeviceContext dc(canvas);
        PaintStripes(dc, canvas);
    }
    ASSERT_TRUE(CreateFolders("TEMP"));
    ASSERT_TRUE(canvas.SaveFile("TEMP\\x_DAY.BMP"));
    // Loaded under a name that differs in case from the saved one, in both the folder and the
    // file, so the lookup must ignore case.
    std::optional<Bitmap> loaded = Bitmap::LoadFile("temp\\X_DAY.bmp");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(ImageOf(*loaded), ImageOf(canvas));
    // A missing file and one that holds no bitmap both give an empty optional.
    EXPECT_FALSE(Bitmap::LoadFile("TEMP\\missing.bmp"));
    ASSERT_TRUE(WriteWholeFile("TEMP\\text.bmp", "not a bitmap"));
    EXPECT_FALSE(Bitmap::LoadFile("TEMP\\text.bmp"));
}

TEST_F(Drawing, AnEllipseFillsInsideItsBoxLeavingOutTheRightAndBottomEdges) {
    DeviceContext dc(canvas);
    dc.SelectPen(Pen{PS_SOLID, 1, kRed});
    dc.SelectBrush(Brush::Solid(kBlue));
    // The box covers columns 0 to 20 and rows 0 to 10, which puts its centre at (10,5).
    dc.Ellipse(Rect{0, 0, 21, 11});
    EXPECT_EQ(canvas.GetPixel(10, 5), kBlue);
    EXPECT_EQ(canvas.GetPixel(0, 0), kWhite) << "the corners of the box stay";
    EXPECT_EQ(canvas.GetPixel(0, 5), kRed) << "the outline touches the left edge";
    // Column 21 and row 11 are the right and bottom edges, and no pixel of the outline may reach
    // them.
    for (int y = 0; y < 30; ++y) EXPECT_EQ(canvas.GetPixel(21, y), kWhite) << y;
    for (int x = 0; x < 40; ++x) EXPECT_EQ(canvas.GetPixel(x, 11), kWhite) << x;
}

namespace {

// The pixels a one-pixel line from `from` to `to` drew on a white canvas, in
// the order of the steps along its longer axis; an empty list when some step
// holds no pixel or more than one.
std::vector<Point> PixelsAlong(const Bitmap& bitmap, Point from, Point to, ColorRef ink) {
    const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
    // On an exact diagonal x counts as the longer axis; either choice would find one pixel per
    // step there.
    const bool xMajor = std::abs(to.x - from.x) >= std::abs(to.y - from.y);
    const int direction = (xMajor ? to.x - from.x : to.y - from.y) > 0 ? 1 : -1;
    std::vector<Point> pixels;
    // Stops before the last step, since the end point is not drawn. Equal points give no steps and
    // an empty list.
    for (int k = 0; k < steps; ++k) {
        std::vector<Point> found;
        // Searches the full height or width at this step, so a stray pixel far from the line is
        // found as well.
        for (int across = 0; across < (xMajor ? bitmap.Height() : bitmap.Width()); ++across) {
            const Point p = xMajor ? Point{from.x + direction * k, across} : Point{across, from.y + direction * k};
            if (bitmap.GetPixel(p.x, p.y) == ink) found.push_back(p);
        }
        // The empty list then fails the caller's comparison of its size with the number of steps.
        if (found.size() != 1) return {};
        pixels.push_back(found[0]);
    }
    return pixels;
}

}  // namespace

TEST_F(Drawing, EveryLineStartsOnItsFirstPointLeavesOutItsLastAndStepsOnePixelAtATime) {
    // From the centre to points all around it: every octant, shallow and
    // steep, one pixel long to thirty.
    const Point centre{32, 32};
    const Point ends[] = {{33, 32}, {31, 32}, {32, 33}, {32, 31}, {33, 33}, {31, 31}, {62, 32}, {2, 32},
                          {32, 62}, {32, 2},  {62, 62}, {2, 2},   {62, 2},  {2, 62},  {62, 41}, {2, 23},
                          {41, 62}, {23, 2},  {61, 20}, {3, 44},  {20, 61}, {44, 3},  {39, 35}, {25, 29},
                          {35, 39}, {29, 25}, {62, 33}, {2, 31},  {33, 62}, {31, 2},  {55, 9},  {9, 55}};
    for (const Point& end : ends) {
        // Each line is also drawn backwards, because rounding on a slope may pick other pixels in
        // that direction.
        for (const bool reversed : {false, true}) {
            const Point from = reversed ? end : centre;
            const Point to = reversed ? centre : end;
            // With the centre at 32 and a reach of 30, the points lie from 2 to 62, clear of the
            // edges of a bitmap 65 wide.
            Bitmap bitmap(65, 65, kWhite);
            {
                DeviceContext dc(bitmap);
                dc.MoveTo(from.x, from.y);
                dc.LineTo(to.x, to.y);
            }
            SCOPED_TRACE(testing::Message() << from.x << "," << from.y << " -> " << to.x << "," << to.y);
            const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
            // Together with one pixel found per step, this total rules out any extra pixels.
            EXPECT_EQ(CountPixels(bitmap, kBlack), steps);
            const std::vector<Point> pixels = PixelsAlong(bitmap, from, to, kBlack);
            // Must stop the test on failure, because front() and back() below need a list that is
            // not empty.
            ASSERT_EQ(pixels.size(), static_cast<size_t>(steps));
            EXPECT_EQ(pixels.front(), from);
            EXPECT_EQ(bitmap.GetPixel(to.x, to.y), kWhite);
            for (size_t k = 1; k < pixels.size(); ++k) {
                EXPECT_LE(std::abs(pixels[k].x - pixels[k - 1].x), 1) << k;
                EXPECT_LE(std::abs(pixels[k].y - pixels[k - 1].y), 1) << k;
            }
            // The last pixel is a step from the left-out end.
            EXPECT_LE(std::abs(pixels.back().x - to.x), 1);
            EXPECT_LE(std::abs(pixels.back().y - to.y), 1);
        }
    }
}

// An XOR pen under a clip of two rectangles changes the pixels it changes
// without the clip where the clip lets it, and no others.
TEST_F(Drawing, XorSegmentsUnderAClipOfSeveralRectanglesChangeOnlyThePixelsItLets) {
    // The stretch from (2,2) to (20,2) runs over the first edge again, so some pixels are inverted
    // twice even without a clip.
    const Point outline[] = {{2, 2}, {37, 2}, {37, 27}, {2, 27}, {2, 2}, {20, 2}, {20, 25}, {6, 25}};
    const ColorRef pens[] = {kWhite, Rgb(255, 128, 7), Rgb(0, 133, 255)};
    // The two rectangles overlap in columns 0 to 8 and rows 0 to 11. Drawing once per rectangle
    // would invert a pixel there twice, and the comparison would show it.
    const Rect corner{0, 0, 25, 12}, column{0, 0, 9, 30};
    Bitmap stripes(40, 30, kWhite);
    {
        DeviceContext dc(stripes);
        PaintStripes(dc, stripes);
    }
    auto drawn = [&](bool clipped) {
        // Each call starts from its own copy of the stripes, so the two drawings do not build on
        // each other.
        Bitmap bitmap = stripes;
        DeviceContext dc(bitmap);
        dc.SetROP2(R2_XORPEN);
        const Rect parts[] = {corner, column};
        if (clipped) dc.SelectClipRects(parts);
        dc.SelectBrush(Brush::Hollow());
        for (const ColorRef pen : pens) {
            dc.SelectPen(Pen{PS_SOLID, 1, pen});
            dc.Polyline(outline);
            dc.Rectangle(Rect{4, 4, 36, 22});
            dc.MoveTo(30, 0);
            dc.LineTo(30, 30);
        }
        return ImageOf(bitmap).copy();
    };
    const QImage whole = drawn(false), clipped = drawn(true), before = ImageOf(stripes).copy();
    EXPECT_NE(whole, before) << "the pens changed pixels";
    int inside = 0, beyond = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // A pixel counts as let through when either rectangle holds it.
            const bool let = corner.Contains(Point{x, y}) || column.Contains(Point{x, y});
            // Inside the clip the unclipped drawing is the model, and outside it the untouched
            // stripes are.
            const QRgb expected = let ? whole.pixel(x, y) : before.pixel(x, y);
            (let ? inside : beyond) += clipped.pixel(x, y) != expected;
        }
    EXPECT_EQ(inside, 0) << "pixels inside the clip unlike the unclipped drawing's";
    EXPECT_EQ(beyond, 0) << "pixels beyond the clip changed";
}

TEST_F(Drawing, AJoinedPathUnderXorInvertsEachOfItsPixelsOnceAndASecondPassErasesIt) {
    // A path that never crosses itself or folds back on itself, with
    // square, shallow and steep turns.
    const Point path[] = {{1, 1}, {30, 4}, {35, 25}, {20, 27}, {5, 20}, {5, 10}, {14, 10}};
    int steps = 0;
    // The sides have 29, 21, 15, 15, 10 and 9 steps, 99 in all.
    for (size_t i = 1; i < std::size(path); ++i)
        steps += std::max(std::abs(path[i].x - path[i - 1].x), std::abs(path[i].y - path[i - 1].y));
    for (const bool asPolyline : {false, true}) {
        SCOPED_TRACE(asPolyline ? "Polyline" : "LineTo");
        Bitmap bitmap(40, 30, kWhite);
        DeviceContext dc(bitmap);
        dc.SetROP2(R2_XORPEN);
        dc.SelectPen(Pen{PS_SOLID, 1, kWhite});
        for (int pass = 1; pass <= 2; ++pass) {
            if (asPolyline) {
                dc.Polyline(path);
            } else {
                dc.MoveTo(path[0].x, path[0].y);
                for (size_t i = 1; i < std::size(path); ++i) dc.LineTo(path[i].x, path[i].y);
            }
            // The first pass must turn exactly 99 pixels black. A joint drawn by both of its lines
            // would return to white and lower the count; the second pass takes the count to 0.
            EXPECT_EQ(CountPixels(bitmap, kBlack), pass == 1 ? steps : 0) << "pass " << pass;
        }
    }
}

TEST_F(Drawing, TheDotPatternStartsOnEachLinesFirstPointInEveryDirection) {
    // Eight directions from the centre, 14 pixels each: three on, three off.
    const Point centre{20, 20};
    const Point directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
    for (const Point& d : directions) {
        Bitmap bitmap(41, 41, kWhite);
        {
            DeviceContext dc(bitmap);
            dc.SelectPen(Pen{PS_DOT, 1, kBlack});
            dc.SetBkMode(TRANSPARENT);
            dc.MoveTo(centre.x, centre.y);
            dc.LineTo(centre.x + 14 * d.x, centre.y + 14 * d.y);
        }
        SCOPED_TRACE(testing::Message() << "direction " << d.x << "," << d.y);
        // Runs to 14 inclusive so that the end point, which must stay white, is checked too.
        for (int k = 0; k <= 14; ++k) {
            // Steps 0 to 2, 6 to 8 and 12 to 13 are on. The third dash is cut short by the end of
            // the line.
            const bool on = k < 14 && k % 6 < 3;
            EXPECT_EQ(bitmap.GetPixel(centre.x + k * d.x, centre.y + k * d.y), on ? kBlack : kWhite) << k;
        }
    }
}

TEST_F(Drawing, TheDotPatternRunsOnAcrossJoinedLinesAndRestartsAfterAMove) {
    // Along x, then down, then back: the pixel k steps along the path is on
    // when k mod 6 < 3, whatever segment it is in.
    const Point path[] = {{2, 2}, {9, 2}, {9, 10}, {1, 10}};
    std::vector<Point> along;
    for (size_t i = 1; i < std::size(path); ++i) {
        // The difference of two comparisons gives the sign, -1, 0 or 1. Walking by it reaches the
        // next point because these segments run along an axis.
        const Point d{(path[i].x > path[i - 1].x) - (path[i].x < path[i - 1].x),
                      (path[i].y > path[i - 1].y) - (path[i].y < path[i - 1].y)};
        // Stops before the segment's end, which the next segment adds as its first pixel, so a
        // joint is listed once. The list holds 7 + 8 + 8 = 23 pixels.
        for (Point p = path[i - 1]; p != path[i]; p = Point{p.x + d.x, p.y + d.y}) along.push_back(p);
    }
    for (const bool asPolyline : {false, true}) {
        SCOPED_TRACE(asPolyline ? "Polyline" : "LineTo");
        Bitmap bitmap(12, 12, kWhite);
        {
            DeviceContext dc(bitmap);
            dc.SelectPen(Pen{PS_DOT, 1, kBlack});
            dc.SetBkColor(kBlue);
            if (asPolyline) {
                dc.Polyline(path);
            } else {
                dc.MoveTo(path[0].x, path[0].y);
                for (size_t i = 1; i < std::size(path); ++i) dc.LineTo(path[i].x, path[i].y);
            }
            // A move starts the pattern again.
            dc.MoveTo(0, 0);
            // After 23 pixels a pattern that ran on would be at 23 mod 6 = 5, in a gap, so the
            // black first pixel of this line proves the restart.
            dc.LineTo(5, 0);
        }
        for (size_t k = 0; k < along.size(); ++k)
            EXPECT_EQ(bitmap.GetPixel(along[k].x, along[k].y), k % 6 < 3 ? kBlack : kBlue) << k;
        // Three on, two off, and then the end point, which is left out and stays white.
        const ColorRef row[] = {kBlack, kBlack, kBlack, kBlue, kBlue, kWhite};
        for (int x = 0; x < 6; ++x) EXPECT_EQ(bitmap.GetPixel(x, 0), row[x]) << x;
    }
}

TEST_F(Drawing, FrameRectDrawsEachEdgePixelOfEveryRectangleSizeAndNothingInside) {
    // In sizes one pixel wide or high the opposite edges fall together, and in 2 by 2 there is no
    // inside.
    const Size sizes[] = {{1, 1}, {1, 5}, {5, 1}, {2, 2}, {2, 7}, {7, 2}, {3, 3}, {9, 6}};
    for (const Size& size : sizes) {
        Bitmap bitmap(14, 12, kWhite);
        {
            DeviceContext dc(bitmap);
            dc.FrameRect(Rect::FromSize(2, 3, size.width, size.height), Brush::Solid(kRed));
        }
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        for (int y = 0; y < bitmap.Height(); ++y) {
            for (int x = 0; x < bitmap.Width(); ++x) {
                const bool inside = x >= 2 && x < 2 + size.width && y >= 3 && y < 3 + size.height;
                // The last column is 2 + width - 1 and the last row 3 + height - 1: a 9 by 6 frame
                // ends at column 10 and row 8.
                const bool edge = inside && (x == 2 || y == 3 || x == 1 + size.width || y == 2 + size.height);
                EXPECT_EQ(bitmap.GetPixel(x, y), edge ? kRed : kWhite) << x << "," << y;
            }
        }
    }
}

TEST_F(Drawing, ADottedLineKeepsItsPatternWhereAClipOrTheBitmapsEdgeCutsIt) {
    struct Case {
        Point from, to;
        Rect clip;  // empty: none
    };
    // The dashes are counted from the line's first point, even when that is not visible. From
    // (-5,3), column 0 is step 5, in a gap, and column 1 is step 6, the start of a dash.
    const Case cases[] = {
        {{-5, 3}, {20, 3}, {}},       {{4, 6}, {30, 6}, Rect{10, 0, 40, 30}},
        {{30, 9}, {2, 9}, Rect{0, 0, 20, 30}}, {{7, -4}, {7, 25}, {}},
        {{12, 2}, {12, 28}, Rect{0, 11, 40, 30}},
    };
    for (const Case& c : cases) {
        Bitmap cut(40, 30, kWhite);
        // Room for the same line shifted by 20 both ways: the point (-5,3) lands on (15,23), and
        // the others stay inside 80 by 60 as well.
        Bitmap whole(80, 60, kWhite);
        {
            DeviceContext dc(cut);
            if (!c.clip.IsEmpty()) dc.SelectClipRect(c.clip);
            dc.SelectPen(Pen{PS_DOT, 1, kBlack});
            dc.MoveTo(c.from.x, c.from.y);
            dc.LineTo(c.to.x, c.to.y);
            // The same line whole, moved clear of every edge.
            DeviceContext full(whole);
            full.SelectPen(Pen{PS_DOT, 1, kBlack});
            full.MoveTo(c.from.x + 20, c.from.y + 20);
            full.LineTo(c.to.x + 20, c.to.y + 20);
        }
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                const bool inside = c.clip.IsEmpty() || (x >= c.clip.left && x < c.clip.right && y >= c.clip.top &&
                                                         y < c.clip.bottom);
                // The shift is added back to find the matching pixel of the whole line. Outside
                // the clip the bitmap must still be white.
                const ColorRef expected = inside ? whole.GetPixel(x + 20, y + 20) : kWhite;
                ASSERT_EQ(cut.GetPixel(x, y), expected) << x << "," << y;
            }
    }
}

TEST_F(Drawing, LinesHeldForOneCallAreThereForEveryReaderAndKeepTheirOrderWithFills) {
    // This context stays alive through the reads below, so they cannot rely on its end to bring
    // the lines onto the bitmap.
    DeviceContext dc(canvas);
    dc.SelectPen(Pen{PS_SOLID, 1, kBlack});
    dc.MoveTo(0, 5);
    dc.LineTo(20, 5);
    EXPECT_EQ(canvas.GetPixel(3, 5), kBlack) << "read through the bitmap";
    dc.MoveTo(0, 8);
    dc.LineTo(20, 8);
    EXPECT_EQ(dc.GetPixel(4, 8), kBlack) << "read through the context";
    // A fill over a line, then a line of another colour over the fill.
    dc.MoveTo(0, 10);
    dc.LineTo(20, 10);
    dc.FillSolidRect(Rect{5, 9, 10, 12}, kBlue);
    dc.SelectPen(Pen{PS_SOLID, 1, kRed});
    dc.MoveTo(7, 0);
    dc.LineTo(7, 20);
    // Copying the bitmap counts as a reader too, and must take along the lines drawn just before.
    const Bitmap copy = canvas;
    // Column 2 lies outside the fill and keeps the first line; column 6 shows the fill over that
    // line, and column 7 the red line over the fill.
    EXPECT_EQ(copy.GetPixel(2, 10), kBlack);
    EXPECT_EQ(copy.GetPixel(6, 10), kBlue);
    EXPECT_EQ(copy.GetPixel(7, 10), kRed);
    Bitmap other(40, 30, kWhite);
    {
        DeviceContext target(other);
        dc.MoveTo(30, 0);
        dc.LineTo(30, 20);
        // Nothing has read from the source since its last line, so the copy itself must bring that
        // line in.
        target.BitBlt(0, 0, 40, 30, dc, 0, 0, SRCCOPY);
    }
    EXPECT_EQ(other.GetPixel(30, 15), kRed) << "a copy from the context takes its held lines";
}

TEST_F(Drawing, JoinedLinesGiveThePixelsOfTheSameLinesDrawnOneByOne) {
    // Zigzags, turns and runs back, each line read back before the next in
    // the second picture, so that each is drawn alone.
    auto draw = [](bool oneByOne) {
        Bitmap bitmap(120, 90, kWhite);
        DeviceContext dc(bitmap);
        // The fixed seed makes both calls draw the same chains, which the comparison below depends
        // on. The unsigned arithmetic simply wraps around.
        uint32_t seed = 5;
        for (int chain = 0; chain < 300; ++chain) {
            seed = seed * 1103515245u + 12345u;
            // After the shift the value fits an int without turning negative, so x starts in 0 to
            // 119 and y in 0 to 89.
            int x = static_cast<int>(seed >> 8) % 120;
            int y = static_cast<int>(seed >> 16) % 90;
            // The colours alternate between chains, so a change in the order of the chains would
            // show where they cross.
            dc.SelectPen(Pen{PS_SOLID, 1, chain % 2 ? kBlack : kRed});
            dc.MoveTo(x, y);
            for (int k = 0; k < 4; ++k) {
                seed = seed * 1103515245u + 12345u;
                // A step of -12 to 12 on each axis. Nothing keeps the chain inside the bitmap, so
                // some lines may cross its edge.
                x += static_cast<int>((seed >> 8) % 25) - 12;
                y += static_cast<int>((seed >> 16) % 25) - 12;
                dc.LineTo(x, y);
                // The value is not used; the read is there to finish the line before the next one
                // joins it.
                if (oneByOne) dc.GetPixel(0, 0);
            }
        }
        return bitmap;
    };
    const Bitmap joined = draw(false);
    const Bitmap alone = draw(true);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x) ASSERT_EQ(joined.GetPixel(x, y), alone.GetPixel(x, y)) << x << "," << y;
}

namespace {

// The same drawing on an image the context writes straight into and on one
// whose pixels only Qt's painter sets (its format is not one the context
// writes), each segment alone on a white image, then compared pixel by pixel.
struct SegmentCase {
    const char* name;
    int size;                  // of the square images
    Point origin;              // the drawing's origin on them
    std::optional<Rect> clip;  // in drawing coordinates
    std::vector<std::pair<Point, Point>> segments;
};

// Segments from the centre to each other point of the square around it: a reach of 24 gives 49 *
// 49 - 1 = 2400.
std::vector<std::pair<Point, Point>> Star(Point centre, int reach) {
    std::vector<std::pair<Point, Point>> segments;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (dx != 0 || dy != 0) segments.push_back({centre, Point{centre.x + dx, centre.y + dy}});
    return segments;
}

// Coordinates run from -margin to size + margin - 1, so 256 with a margin of 40 gives -40 to 295.
// The same seed gives the same list again.
std::vector<std::pair<Point, Point>> RandomSegments(int count, int size, int margin, uint32_t seed) {
    std::vector<std::pair<Point, Point>> segments;
    // Advances the function's own copy of the seed on each call.
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>(seed >> 8) % (size + 2 * margin) - margin;
    };
    for (int k = 0; k < count; ++k) {
        // Braces evaluate their parts from left to right, so x is drawn before y and the sequence
        // is fixed.
        const Point from{next(), next()};
        segments.push_back({from, Point{next(), next()}});
    }
    return segments;
}

}  // namespace

TEST_F(Drawing, SolidSegmentsWrittenStraightGiveThePixelsQtsStrokerGives) {
    const SegmentCase cases[] = {
        {"every short segment", 64, {0, 0}, std::nullopt, Star({32, 32}, 24)},
        {"moved by the origin", 64, {7, -3}, std::nullopt, Star({28, 33}, 12)},
        {"cut by a clip", 64, {0, 0}, Rect{20, 26, 41, 37}, Star({30, 31}, 16)},
        {"from and to the image's edges", 40, {0, 0}, std::nullopt, Star({0, 0}, 39)},
        {"long ones, some past the edges", 256, {0, 0}, std::nullopt, RandomSegments(400, 256, 40, 7)},
        {"long ones under a clip and an origin", 256, {-5, 9}, Rect{30, 20, 200, 230},
         RandomSegments(400, 256, 10, 11)},
    };
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap written(c.size, c.size, kWhite);
        // The pixels of a new QImage are not set; the white fill below gives them their first
        // value.
        Bitmap painted = BitmapOf(QImage(c.size, c.size, QImage::Format_ARGB32_Premultiplied));
        for (const auto& [from, to] : c.segments) {
            for (Bitmap* bitmap : {&written, &painted}) {
                DeviceContext dc(*bitmap);
                // Comes before the origin and the clip are set, so that it clears the whole image
                // of the segment before.
                dc.FillSolidRect(Rect{0, 0, c.size, c.size}, kWhite);
                dc.SetOrigin(c.origin);
                if (c.clip) dc.SelectClipRect(*c.clip);
                dc.SelectPen(Pen{PS_SOLID, 1, kRed});
                dc.MoveTo(from.x, from.y);
                dc.LineTo(to.x, to.y);
            }
            // Compared after each segment, so a failure names the one line that differs.
            for (int y = 0; y < c.size; ++y)
                for (int x = 0; x < c.size; ++x)
                    ASSERT_EQ(written.GetPixel(x, y), painted.GetPixel(x, y))
                        << from.x << "," << from.y << " -> " << to.x << "," << to.y << " at " << x << "," << y;
        }
    }
}

namespace {

// The lit runs along a row or a column: lengths of lit and unlit stretches
// alternately, from the first lit pixel on.
std::vector<int> RunsAlong(const Bitmap& bitmap, Point from, int dx, int dy, int steps, ColorRef lit) {
    std::vector<int> runs;
    // A list begins with a lit run, so even places hold dashes and odd places gaps.
    bool inLit = true, started = false;
    for (int k = 0; k < steps; ++k) {
        const bool on = bitmap.GetPixel(from.x + k * dx, from.y + k * dy) == lit;
        if (!started) {
            // Unlit pixels ahead of the first lit one are skipped: off, on, on, off, on gives 2,
            // 1, 1.
            if (!on) continue;
            started = true;
            runs.push_back(0);
        }
        if (on != inLit) {
            runs.push_back(0);
            inLit = on;
        }
        ++runs.back();
    }
    // The last run may be cut off by the number of steps. A stretch with nothing lit gives an
    // empty list.
    return runs;
}

}  // namespace

TEST_F(Drawing, AUserStylePenDrawsItsOwnDashesAlsoWideAndTwiceUnderXorItIsGone) {
    struct Case {
        const char* name;
        int width;
        Point from, to;
        int dx, dy;  // the direction to read along
    };
    const Case cases[] = {
        {"wide, to the right", 2, {2, 10}, {60, 10}, 1, 0},
        {"wide, downwards", 2, {10, 2}, {10, 60}, 0, 1},
        {"wide, to the left", 2, {60, 40}, {2, 40}, -1, 0},
        {"thin, to the right", 1, {2, 20}, {60, 20}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap image(70, 70, kWhite);
        DeviceContext dc(image);
        // Dashes of 5 pixels with gaps of 2 between them, a period of 7.
        dc.SelectPen(Pen::UserStyle(c.width, kRed, 5, 2));
        dc.MoveTo(c.from.x, c.from.y);
        dc.LineTo(c.to.x, c.to.y);
        // Every row (or column) of the line's width shows the same dashes.
        const int across = c.dx != 0 ? 1 : 0;
        int rowsWithDashes = 0;
        // Looks up to two pixels to either side, because which side the second row of a wide pen
        // falls on is left open.
        for (int offset = -2; offset <= 2; ++offset) {
            // The offset goes to y for a line along x, and to x for a line along y.
            const Point start{c.from.x + offset * (1 - across), c.from.y + offset * across};
            // The lines are 58 pixels long, so 50 steps stay within them.
            const std::vector<int> runs = RunsAlong(image, start, c.dx, c.dy, 50, kRed);
            if (runs.empty()) continue;
            ++rowsWithDashes;
            ASSERT_GE(runs.size(), 10u) << "offset " << offset;
            EXPECT_EQ(runs[0], 5) << "the line starts with a whole dash";
            // 50 steps hold seven periods and one pixel more, so the last run is a dash cut to 1
            // and is left out here.
            for (size_t i = 0; i + 1 < runs.size(); ++i) EXPECT_EQ(runs[i], i % 2 == 0 ? 5 : 2) << "run " << i;
        }
        EXPECT_EQ(rowsWithDashes, c.width) << "as wide as the pen";

        Bitmap striped(70, 70, kWhite);
        DeviceContext xorDc(striped);
        PaintStripes(xorDc, striped);
        const QImage before = ImageOf(striped).copy();
        xorDc.SetROP2(R2_XORPEN);
        xorDc.SelectPen(Pen::UserStyle(c.width, kRed, 5, 2));
        xorDc.MoveTo(c.from.x, c.from.y);
        xorDc.LineTo(c.to.x, c.to.y);
        // Guards the check after the second drawing, which a pen that draws nothing would pass.
        EXPECT_NE(ImageOf(striped), before);
        xorDc.MoveTo(c.from.x, c.from.y);
        xorDc.LineTo(c.to.x, c.to.y);
        EXPECT_EQ(ImageOf(striped), before) << "drawn twice it is gone";
    }
}

TEST_F(Drawing, ARoundRectLeavesItsCornersAndAFocusFrameDrawnTwiceIsGone) {
    {
        DeviceContext dc(canvas);
        dc.SelectPen(Pen{PS_SOLID, 1, kRed});
        dc.SelectBrush(Brush::Solid(kRed));
        // Columns 4 to 23 and rows 4 to 19 are covered, apart from what the corners cut away.
        dc.RoundRect(Rect{4, 4, 24, 20}, Size{6, 6});
    }
    EXPECT_EQ(canvas.GetPixel(14, 12), kRed) << "inside";
    EXPECT_EQ(canvas.GetPixel(14, 4), kRed) << "the top edge between the corners";
    EXPECT_EQ(canvas.GetPixel(4, 4), kWhite) << "the rounded-off corner";
    EXPECT_EQ(canvas.GetPixel(24, 12), kWhite) << "the right edge is outside";

    Bitmap striped(40, 30, kWhite);
    DeviceContext dc(striped);
    PaintStripes(dc, striped);
    // A copy of its own, which the focus frame drawn next does not touch.
    const Bitmap before = striped;
    dc.DrawFocusRect(Rect{2, 3, 30, 20});
    // Compared with the old pixel instead of a fixed colour, as the frame inverts whatever stripe
    // lies under it.
    EXPECT_NE(striped.GetPixel(2, 3), before.GetPixel(2, 3)) << "the first pixel is inverted";
    EXPECT_EQ(striped.GetPixel(3, 3), before.GetPixel(3, 3)) << "every other one";
    EXPECT_EQ(striped.GetPixel(10, 10), before.GetPixel(10, 10)) << "the inside is left";
    // The same rectangle inverts the same pixels, which brings back the stripes.
    dc.DrawFocusRect(Rect{2, 3, 30, 20});
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(striped.GetPixel(x, y), before.GetPixel(x, y)) << x << "," << y;
}
