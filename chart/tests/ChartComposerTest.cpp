// The chart's composer over bitmaps, without a window: what a paint shows of
// a composition that left parts to the pane buffer, where a live trade's
// repaint begins, and the pictures it keeps and puts back.
#include <gtest/gtest.h>

#include "chart/ChartComposer.h"

using namespace platform::ui;

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 90;

// A pane buffer and a composition that differ in every pixel.
class Composer : public ::testing::Test {
protected:
    // The pane buffer gets nine bands of 10 rows whose red value rises from 10 to 90, so a part
    // copied from the wrong height shows up unless it stays within its band. The composition has
    // one colour that no band uses, which tells the two sources apart.
    void SetUp() override {
        ASSERT_TRUE(composer.Recreate(kWidth, kHeight, Rgb(0, 0, 0)));
        for (int y = 0; y < kHeight; y += 10)
            composer.PaneContext().FillSolidRect(Rect{0, y, kWidth, y + 10}, Rgb(10 + y, 200, 30));
        composer.CompositionContext().FillSolidRect(Rect{0, 0, kWidth, kHeight}, Rgb(250, 0, 250));
    }
    // The offset applies to the first bitmap only; rect is in the coordinates of the second. Right
    // and bottom are exclusive, and an empty rect compares as equal.
    static bool SameIn(const Bitmap& a, Point atA, const Bitmap& b, const Rect& rect) {
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if (a.GetPixel(atA.x + x, atA.y + y) != b.GetPixel(x, y)) return false;
        return true;
    }

    ChartComposer composer;
};

}  // namespace

TEST_F(Composer, APaintShowsWhatTheCompletedCompositionHoldsThoughPartsWereLeftToThePaneBuffer) {
    const Rect area{1, 1, 110, 80};
    // Title lines over two bands of the pane area; the rest is left to the paint.
    composer.TakeTitledParts(area, {Rect{1, 1, 110, 12}, Rect{40, 30, 70, 50}});
    // The window is 20 pixels larger each way and the chart sits at 10, 10, so a paint that
    // ignores the chart's position fails the comparison.
    Bitmap window(kWidth + 20, kHeight + 20, Rgb(9, 9, 9));
    DeviceContext dc(window);
    const Rect chart = Rect::FromSize(10, 10, kWidth, kHeight);
    // Show has to come before CompleteComposition: at this point parts of the picture are still in
    // the pane buffer, and the paint must gather them itself. Completing afterwards supplies the
    // picture to compare with.
    composer.Show(dc, chart, chart, false);
    composer.CompleteComposition();
    EXPECT_TRUE(SameIn(window, chart.TopLeft(), composer.CompositionBitmap(), Rect{0, 0, kWidth, kHeight}));
    // Outside the pane area the composition's own pixels show.
    EXPECT_EQ(window.GetPixel(10 + 115, 10 + 85), Rgb(250, 0, 250));
}

TEST_F(Composer, TheTailColumnsAndTheBandComeBackAsTheyWereKept) {
    const Bitmap before = composer.PaneBitmap();
    const Rect tail{70, 0, kWidth, kHeight};
    // The band lies inside the tail, columns 70 to 89 of 70 to 119, so the test also shows that
    // keeping one does not overwrite what was kept of the other.
    const Rect band{70, 0, 90, kHeight};
    composer.KeepTailColumn(tail, Size{kWidth, kHeight});
    composer.KeepBand(band);
    // Painting over the whole buffer makes the restored area recognisable: column 69, the last one
    // left of the tail, must still have the new colour after the tail is put back.
    composer.PaneContext().FillSolidRect(Rect{0, 0, kWidth, kHeight}, Rgb(1, 2, 3));
    composer.PutBackTailColumn(tail);
    EXPECT_TRUE(SameIn(composer.PaneBitmap(), Point{}, before, tail));
    EXPECT_EQ(composer.PaneBitmap().GetPixel(69, 5), Rgb(1, 2, 3)) << "only the tail comes back";
    composer.PaneContext().FillSolidRect(band, Rgb(4, 5, 6));
    composer.PutBackBand(band);
    EXPECT_TRUE(SameIn(composer.PaneBitmap(), Point{}, before, band));
}

namespace {

// A pane of 100 bars, 60 on screen ending at the last, 5 pixels a bar.
PaneScene LastBarsPane() {
    // The window starts at bar 40 and shows 60, so it ends exactly at bar 99, the last of the
    // series of 100 that the tests set. Bars of width 4 with a gap of 1 give the pitch of 5.
    PaneScene pane;
    pane.frame.kind = PaneFrameKind::Values;
    pane.frame.clientPlot = Rect{60, 20, 700, 300};
    pane.geometry.pitch = BarPitch{40, 4.0f, 1, 60};
    pane.geometry.barsOnScreen = 60;
    return pane;
}

}  // namespace

TEST(ComposerTail, ATradeRedrawsFromTheBarsIntoTheLastOneOnlyWhereEveryPaneEndsAtItAlike) {
    struct Case {
        const char* name;
        void (*change)(PaneScene& second);
        bool tail;
    };
    // Each change touches the second pane alone while the first stays fit for a tail, so one
    // deviating pane is enough to give up the partial redraw. With 59 bars shown the window ends
    // at bar 98 and the last bar is out of view.
    const Case cases[] = {
        {"alike", [](PaneScene&) {}, true},
        {"another pitch", [](PaneScene& p) { p.geometry.pitch.gap = 2; }, false},
        {"the last bar off screen", [](PaneScene& p) { p.geometry.barsOnScreen = 59; }, false},
        {"a pane without a plot", [](PaneScene& p) { p.frame.kind = PaneFrameKind::Unlisted; }, false},
        {"a skipped pane", [](PaneScene& p) { p.skipped = true; }, false},
    };
    for (const Case& c : cases) {
        // A new composer for each case keeps a tail placed by the case before from being taken for
        // this one's.
        ChartComposer composer;
        ChartScene& scene = composer.Scene();
        scene.seriesCount = 100;
        scene.panes = {LastBarsPane(), LastBarsPane()};
        c.change(scene.panes[1]);
        composer.PlaceTail(true, Size{800, 400}, 0);
        EXPECT_EQ(!scene.tail.IsEmpty(), c.tail) << c.name;
        if (!c.tail) continue;
        const BarPitch& pitch = scene.panes[0].geometry.pitch;
        // The exact part starts two pixels left of the centre of bar 98, the one before the last,
        // because what joins it to bar 99 moves with the trade. Redrawing starts at a still
        // earlier bar, and the tail begins three pixels left of that bar and reaches the full
        // width of 800.
        EXPECT_EQ(scene.exact.left, pitch.Centre(98) - 2) << c.name;
        EXPECT_LT(scene.redrawFrom, 98) << c.name;
        EXPECT_EQ(scene.tail.left, pitch.Left(scene.redrawFrom) - 3) << c.name;
        EXPECT_EQ(scene.tail.right, 800) << c.name;
    }
}

TEST(ComposerTail, AnExtremeMarkedNearTheRedrawnBarsIsRedrawnWithThem) {
    ChartComposer composer;
    ChartScene& scene = composer.Scene();
    scene.seriesCount = 100;
    scene.panes = {LastBarsPane()};
    composer.PlaceTail(true, Size{800, 400}, 0);
    // The first placement, without a marked extreme, gives the starting bar to measure from. A
    // highest bar 20 bars earlier must then pull the start back to exactly that bar.
    const int plain = scene.redrawFrom;
    scene.panes[0].extremes.highest = plain - 20;
    composer.PlaceTail(true, Size{800, 400}, 0);
    EXPECT_EQ(scene.redrawFrom, plain - 20);
    // The composer still holds the tail of the call before, so this also checks that a refused
    // placement clears it.
    composer.PlaceTail(false, Size{800, 400}, 0);
    EXPECT_TRUE(scene.tail.IsEmpty()) << "not allowed";
}
