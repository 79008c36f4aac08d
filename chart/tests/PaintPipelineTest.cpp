// The whole chart composed off screen and what a paint shows of it.
#include <gtest/gtest.h>

#include "ChartViewFixture.h"
#include "FakePageHost.h"
#include "chart/ScreenshotCache.h"
#include "platform/Files.h"

namespace {

// Takes a chart view from a loaded code to pixels. A test opens a view with three panes, price
// over volume over MACD; loading the code composes the chart into the composition buffer, and
// Invalidate followed by UpdateWindow brings it to the back buffer, where the result of a paint is
// read. A test that changes the bars or the skin calls DrawBuffer to compose again, and a cached
// picture has to be on disk before the view opens. The checks look for palette colours in a pane's
// rows.
class PaintPipeline : public ChartViewFixture {
protected:
    // With bars at 0 no series is written, so the code loads without bars and a cached picture can
    // stand in for them. Bars and panes have to be in place before LoadCode, as tests read the
    // composition as soon as this returns.
    void Open(int bars = 60) {
        if (bars > 0) WriteBars(SERIES_DAY, RisingDays(bars));
        Panes({{INDICATOR_MA, 300}, {INDICATOR_VOL, 100}, {INDICATOR_MACD, 100}});
        CreateView();
        Bind();
        view->LoadCode("AU");
    }
    // The count of pixels of a colour in a band of rows.
    static int CountIn(const Bitmap& image, int top, int bottom, ColorRef color) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.Width(); ++x) count += image.GetPixel(x, y) == color;
        return count;
    }
    int PaneTop(int pane) const { return chart->m_aPane[static_cast<size_t>(pane)].m_rcAlloc.top; }
    int PaneBottom(int pane) const { return chart->m_aPane[static_cast<size_t>(pane)].m_rcAlloc.bottom; }
    // The rightmost column of a colour in a band of rows; -1 when none.
    static int RightmostIn(const Bitmap& image, int top, int bottom, ColorRef color) {
        for (int x = image.Width() - 1; x >= 0; --x)
            for (int y = top; y < bottom; ++y)
                if (image.GetPixel(x, y) == color) return x;
        return -1;
    }
    // A failed ASSERT ends this helper alone; the test goes on, marked as failed. The picture is
    // 50 by 40 pixels, so tests probe it within those columns and rows.
    void WritePicture(ColorRef color) {
        std::string path;
        ASSERT_TRUE(BuildScreenshotPath("AU", DATATYPE_DAY, path));
        platform::CreateFolders(platform::InstallFolder() + "TEMP");
        ASSERT_TRUE(Bitmap(50, 40, color).SaveFile(path));
    }
};

constexpr ColorRef kRise = SlotColor(7);

}  // namespace

TEST_F(PaintPipeline, EachPaneShowsItsIndicatorInItsOwnRows) {
    Open();
    const Bitmap& image = view->CompositionBuffer();
    EXPECT_GT(CountIn(image, PaneTop(0), PaneBottom(0), kRise), 0) << "candles in the price pane";
    EXPECT_EQ(CountIn(image, PaneTop(1), PaneBottom(2), kRise), 0);
    EXPECT_GT(CountIn(image, PaneTop(1), PaneBottom(1), SlotColor(23)), 0) << "rising volume columns";
    EXPECT_GT(CountIn(image, PaneTop(2), PaneBottom(2), SlotColor(16)), 0) << "the DEA line";
    // The MACD pane's title line (its DEA value text too) stands just above the pane.
    EXPECT_EQ(CountIn(image, PaneTop(0), chart->m_aPane[1].m_rcPlot.bottom, SlotColor(16)), 0);
}

TEST_F(PaintPipeline, APaintCopiesTheCompositionToTheWindow) {
    Open();
    view->Invalidate(false);
    view->UpdateWindow();
    const Bitmap& shown = view->BackBuffer();
    const Bitmap& composed = view->CompositionBuffer();
    int differing = 0;
    for (int y = 0; y < composed.Height(); ++y)
        for (int x = 0; x < composed.Width(); ++x) differing += shown.GetPixel(x, y) != composed.GetPixel(x, y);
    EXPECT_EQ(differing, 0);
}

TEST_F(PaintPipeline, AChartOfAHiddenPageIsNotPainted) {
    FakePageHost host;
    host.shown = false;
    Open();
    view->Invalidate(false);
    view->UpdateWindow();
    EXPECT_EQ(CountIn(view->BackBuffer(), 0, 590, kRise), 0);
    // Showing the same chart again proves that the zero above came from the hidden page and not
    // from an empty chart.
    host.shown = true;
    view->Invalidate(false);
    view->UpdateWindow();
    EXPECT_GT(CountIn(view->BackBuffer(), 0, 590, kRise), 0);
}

TEST_F(PaintPipeline, TheTextPageShowsABlankAreaTenPixelsNarrower) {
    Open();
    view->Invalidate(false);
    view->UpdateWindow();
    // Taken after an ordinary paint, so that the later check can tell that the text page left this
    // column as it was.
    const ColorRef lastColumn = view->BackBuffer().GetPixel(795, 300);
    chart->m_byViewState = 1;
    view->Invalidate(false);
    view->UpdateWindow();
    EXPECT_EQ(CountIn(view->BackBuffer(), 0, 590, kRise), 0);
    EXPECT_EQ(view->BackBuffer().GetPixel(100, 300), Rgb(0, 0, 0));
    EXPECT_EQ(view->BackBuffer().GetPixel(795, 300), lastColumn) << "the last 10 pixels are not painted";
}

TEST_F(PaintPipeline, ANewBarAtTheEndMovesTheLastCandleRight) {
    Open(30);
    const int before = RightmostIn(view->CompositionBuffer(), PaneTop(0), PaneBottom(0), kRise);
    chart->m_aDayBars.push_back(RisingDays(31).back());
    chart->m_nView4 = 31;
    // Changing the bars leaves the composed picture as it was; it has to be composed again before
    // the candles are measured.
    view->DrawBuffer();
    const int after = RightmostIn(view->CompositionBuffer(), PaneTop(0), PaneBottom(0), kRise);
    EXPECT_GT(after, before);
}

TEST_F(PaintPipeline, ADamagedCachedPictureIsSkipped) {
    std::string path;
    ASSERT_TRUE(BuildScreenshotPath("AU", DATATYPE_DAY, path));
    platform::CreateFolders(platform::InstallFolder() + "TEMP");
    // The text starts with a bitmap file's two signature letters, but its 16 bytes are too few for
    // the headers, which take 54.
    ASSERT_TRUE(platform::WriteWholeFile(path, "BM not a picture"));
    Open();
    EXPECT_GT(CountIn(view->CompositionBuffer(), PaneTop(0), PaneBottom(0), kRise), 0);
}

TEST_F(PaintPipeline, ACachedPictureStandsForAChartWithoutBars) {
    WritePicture(Rgb(10, 20, 30));
    Open(0);
    EXPECT_EQ(view->CompositionBuffer().GetPixel(5, 5), Rgb(10, 20, 30));
}

TEST_F(PaintPipeline, ACachedPictureIsCoveredOnceTheBarsAreThere) {
    WritePicture(Rgb(10, 20, 30));
    Open();
    EXPECT_EQ(CountIn(view->CompositionBuffer(), 0, 40, Rgb(10, 20, 30)), 0);
}

TEST_F(PaintPipeline, TheBackgroundFollowsTheSkin) {
    struct Case {
        int skin;
        ColorRef background;
    };
    g_crChartBack = Rgb(0, 77, 155);
    for (const Case& c : {Case{0, Rgb(254, 248, 252)}, Case{1, Rgb(0, 0, 0)}, Case{8, Rgb(0, 0, 0)},
                          Case{7, SlotColor(0)}, Case{3, Rgb(0, 77, 155)}}) {
        g_nSkinType = c.skin;
        // The view opens once, on the first pass, with that pass's skin already set. Later passes
        // keep the view and compose again under the new skin.
        if (!view->Exists()) Open();
        view->DrawBuffer();
        EXPECT_EQ(view->CompositionBuffer().GetPixel(798, 588), c.background) << "skin " << c.skin;
        EXPECT_EQ(view->PaneBuffer().GetPixel(798, 5), c.background) << "skin " << c.skin;
    }
}
