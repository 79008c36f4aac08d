// The Hong Kong screen's layout: the design scale of the screen size, the
// sizes laid out at creation and on a resize, and the splitter that holds
// the panes, whose bars stay where the screen puts them.
#include <gtest/gtest.h>

#include <vector>

#include "hkscreen/KelmLayout.h"
#include "hkscreen/KelmSplitter.h"
#include "pages/SharedPalettes.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Splitter.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/WindowStyles.h"

using namespace platform::ui;
using namespace kelm_layout;

// Each side is scaled on its own, so 800 x 768 stays at 730 across but grows to 490 x 1.28 = 627
// down. A client of 700 x 480 is too small and gets the scaled size in both directions.
TEST(KelmLayout, TheScaleIsOneOnlyForTheExactDesignScreenSideAndTheSmallClientTakesTheScaledDesignSize) {
    struct Case {
        Size screen;
        float x, y;
        Size created;  // for a client of 700 x 480
    };
    const Case cases[] = {
        {{1024, 768}, 1.28f, 1.28f, {934, 627}},
        {{800, 600}, 1.0f, 1.0f, {730, 490}},
        {{800, 768}, 1.0f, 1.28f, {730, 627}},
    };
    for (const Case& c : cases) {
        const Scale scale = ScaleOf(c.screen);
        EXPECT_FLOAT_EQ(scale.x, c.x) << c.screen.width;
        EXPECT_FLOAT_EQ(scale.y, c.y) << c.screen.height;
        EXPECT_EQ(CreationSize({700, 480}, scale), c.created) << c.screen.width << "x" << c.screen.height;
    }
    EXPECT_EQ(CreationSize({730, 480}, ScaleOf({800, 600})), (Size{730, 490})) << "too low alone";
    // 900 is below the scaled width of 934 and is still kept, so the scaled size is not the limit
    // a client is measured against.
    EXPECT_EQ(CreationSize({900, 700}, ScaleOf({1024, 768})), (Size{900, 700})) << "a large client is its own size";
}

// 726 and 485 are the smallest sizes that fit without a bar. One pixel less brings the bar for
// that direction and lays the screen out at the limit, while the other direction keeps the
// client's size.
TEST(KelmLayout, AResizeBelowTheSmallestLayoutScrollsOverItAndTheBrokerColumnIsTenEleventhsOfHalfTheHeight) {
    struct Case {
        Size client;
        bool horizontal, vertical;
        Size laidOut;
    };
    const Case cases[] = {
        {{725, 600}, true, false, {726, 600}},
        {{726, 600}, false, false, {726, 600}},
        {{900, 484}, false, true, {900, 485}},
        {{900, 485}, false, false, {900, 485}},
    };
    for (const Case& c : cases) {
        const Resized resized = ResizedLayout(c.client);
        EXPECT_EQ(resized.horizontalBar, c.horizontal) << c.client.width;
        EXPECT_EQ(resized.verticalBar, c.vertical) << c.client.height;
        EXPECT_EQ(resized.size, c.laidOut) << c.client.width << "x" << c.client.height;
    }
    const ScreenTracks tracks = ResizedLayout({1000, 600}).tracks;
    EXPECT_EQ(tracks[4][0].ideal, 272) << "(600 / 2) x 10 / 11";
    EXPECT_EQ(tracks[4][1].ideal, 1000 - 272);
    EXPECT_EQ(tracks[0][0].ideal, 250);
    EXPECT_EQ(tracks[2][0].ideal, 200);
    EXPECT_EQ(tracks[2][1].ideal, 400);
    EXPECT_EQ(tracks[5][0].ideal, 400);
    EXPECT_EQ(tracks[5][1].ideal, 100);
    // 601 / 2 is cut to 300 before the fraction is taken, giving 272. Taking it from 300.5 would
    // give 273.
    EXPECT_EQ(ResizedLayout({1000, 601}).tracks[4][0].ideal, 272) << "half the height in whole pixels first";
}

// The sizes come from 934 x 627 in whole pixels: 934 / 4 = 233, 934 / 2 = 467, 627 / 3 = 209 and
// 627 / 2 = 313. Splitter 5 moves its first track ten up to 323 and takes the same ten from the
// second, so both rows still add up to 467.
TEST(KelmLayout, TheFirstLayoutSplitsTheChartRowAtHalfTheHeightAndTenMore) {
    const ScreenTracks tracks = CreationTracks({934, 627});
    EXPECT_EQ(tracks[0][0].ideal, 233);
    EXPECT_EQ(tracks[1][1].ideal, 467);
    EXPECT_EQ(tracks[2][0].ideal, 209);
    EXPECT_EQ(tracks[2][1].ideal, 418);
    EXPECT_EQ(tracks[4][0].ideal, 313);
    EXPECT_EQ(tracks[4][1].ideal, 467 - 313);
    EXPECT_EQ(tracks[5][0].ideal, 323);
    EXPECT_EQ(tracks[5][1].ideal, 467 - 313 - 10);
    for (const SplitterTracks& splitter : tracks)
        for (const Track& track : splitter) EXPECT_EQ(track.minimum, 100);
}

namespace {

// Two panes side by side in a 300 x 100 splitter, 100 pixels for the first.
template <class SplitterType>
struct TwoPanes {
    // The host comes first so that it is destroyed last, after the splitter and panes inside it.
    Window host;
    SplitterType splitter{SplitDirection::SideBySide};
    Window left, right;

    // The checks are EXPECT because the ASSERT macros return from the function, which a
    // constructor does not allow.
    explicit TwoPanes(bool kelm) {
        EnsureTestApplication();
        EXPECT_TRUE(host.Create(nullptr, Rect{0, 0, 300, 100}, WS_POPUP));
        EXPECT_TRUE(splitter.Create(&host, Rect{0, 0, 300, 100}, WS_CHILD | WS_VISIBLE));
        // The plain splitter gets the same bar width, so one drag hits the bar in both kinds.
        if (!kelm) splitter.SetBarWidth(CKelmSplitter::kBarGap);
        EXPECT_TRUE(left.Create(&splitter, Rect{}, WS_CHILD | WS_VISIBLE));
        EXPECT_TRUE(right.Create(&splitter, Rect{}, WS_CHILD | WS_VISIBLE));
        host.Show(ShowCommand::Show);
        ProcessPendingEvents();
        // The pane sizes and the bar fill the width exactly: 100 + 3 + 197 = 300.
        splitter.SetPaneSizes({100, 300 - CKelmSplitter::kBarGap - 100});
        ProcessPendingEvents();
    }
};

}  // namespace

TEST(KelmSplitter, ABarDraggedStaysWhereAPlainSplittersBarFollows) {
    TwoPanes<Splitter> plain(false);
    // x 101 is the middle of the bar, which covers 100 to 102. The plain splitter is the control:
    // it proves that this drag does move a bar, so a still bar below means something.
    DragPointer(plain.splitter, Point{101, 50}, Point{181, 50});
    EXPECT_NE(plain.splitter.PaneSizes().at(0), 100) << "the drag itself moves a plain bar";

    TwoPanes<CKelmSplitter> screen(true);
    DragPointer(screen.splitter, Point{101, 50}, Point{181, 50});
    EXPECT_EQ(screen.splitter.PaneSizes().at(0), 100);
    EXPECT_FALSE(screen.splitter.BeginBarTracking()) << "nor does the keyboard move it";
}

TEST(KelmSplitter, TheBarIsPaintedInTheScreensSplitBarColourAsThePaletteHasItAtTheLayout) {
    // The palette is shared by the whole program, so it is copied here and put back at the end for
    // the tests that follow.
    const KelmPaletteTable saved = KelmPalette();
    WriteKelmPalette(0);
    TwoPanes<CKelmSplitter> screen(true);
    // Each pair is ideal size and minimum. The second pane asks for 0 and still gets the 177
    // pixels that are left.
    screen.splitter.SetTracks({{{120, 10}, {0, 10}}});
    screen.splitter.RecalcLayout();
    ProcessPendingEvents();
    EXPECT_EQ(screen.splitter.PaneSizes(), (std::vector<int>{120, 300 - 3 - 120})) << "the second pane takes the rest";
    Bitmap picture = RenderClientArea(screen.host);
    EXPECT_EQ(picture.GetPixel(121, 50), KelmPalette()[CKelmSplitter::kSplitBarEntry]);

    // The new colour is written behind the splitter's back; the layout that follows is what has to
    // pick it up.
    KelmPalette()[CKelmSplitter::kSplitBarEntry] = Rgb(0, 200, 0);
    screen.splitter.RecalcLayout();
    ProcessPendingEvents();
    picture = RenderClientArea(screen.host);
    EXPECT_EQ(picture.GetPixel(121, 50), Rgb(0, 200, 0));
    EXPECT_NE(picture.GetPixel(60, 50), Rgb(0, 200, 0)) << "the panes are not the bar";

    // An ideal of 5 under a minimum of 10 folds the pane to 0; it is not raised to the minimum.
    screen.splitter.SetTracks({{{5, 10}, {0, 10}}});
    screen.splitter.RecalcLayout();
    EXPECT_EQ(screen.splitter.PaneSizes().at(0), 0) << "a pane below its minimum shows nothing";
    KelmPalette() = saved;
}
