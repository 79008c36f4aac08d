// The pane titles: the header's cycle name, the value line's colours and
// fitting, and the titles and outlines as the composition shows them.
#include <gtest/gtest.h>

#include "ChartViewFixture.h"
#include "chart/ChartPalette.h"
#include "chart/PaneTitles.h"

// The minutes matter only for the free minute cycle, where they are written into the name: 45
// gives "45分钟". The fixed cycles pass 0 and are named by the cycle alone, and the snapshot cycle
// has an empty name.
TEST(PaneTitleTexts, CycleNames) {
    struct Case {
        int cycle;
        int minutes;
        const char* name;
    };
    for (const Case& c : {Case{DATATYPE_TICK, 0, "TIK"}, Case{DATATYPE_MIN1, 0, "1分钟"},
                          Case{DATATYPE_MIN180, 0, "180分钟"}, Case{DATATYPE_ANY_MINUTES, 240, "240分钟"},
                          Case{DATATYPE_ANY_MINUTES, 45, "45分钟"}, Case{DATATYPE_DAY, 0, "日线"},
                          Case{DATATYPE_QUARTER, 0, "季线"}, Case{DATATYPE_TIME_SHARING, 0, "分时走势"},
                          Case{DATATYPE_SNAPSHOT, 0, ""}})
        EXPECT_EQ(CycleName(c.cycle, c.minutes), c.name) << c.cycle;
}

// The colour depends on the value's position in the line and, for MACD's third value, on the
// number read out of the finished text. Past its table MIKE starts again from its first colour,
// while VOL goes over to the default colours at the same position: its index 2 gets magenta, and
// SAR's index 0 gets white.
TEST(PaneTitleTexts, ValueColoursFollowTheIndicatorsRules) {
    const CChartPalette palette = DistinctPalette();
    const ValueLineStyle macd = ValueLineStyleOf(INDICATOR_MACD);
    EXPECT_EQ(ValueTextColor(macd, palette, 0, "DIF:1.00"), SlotColor(16));
    EXPECT_EQ(ValueTextColor(macd, palette, 2, "MACD:0.50"), SlotColor(19)) << "a stick above zero";
    EXPECT_EQ(ValueTextColor(macd, palette, 2, "MACD:-0.50"), SlotColor(20));
    EXPECT_EQ(ValueTextColor(macd, palette, 2, "MACD:0.00"), SlotColor(20)) << "zero is not above zero";
    const ValueLineStyle mike = ValueLineStyleOf(INDICATOR_MIKE);
    EXPECT_EQ(ValueTextColor(mike, palette, 4, "x"), SlotColor(82)) << "MIKE's colours are used in turn";
    const ValueLineStyle vol = ValueLineStyleOf(INDICATOR_VOL);
    EXPECT_EQ(ValueTextColor(vol, palette, 1, "x"), SlotColor(22));
    EXPECT_EQ(ValueTextColor(vol, palette, 2, "x"), Rgb(255, 0, 255)) << "past the table: the default colours";
    EXPECT_EQ(ValueTextColor(ValueLineStyleOf(INDICATOR_SAR), palette, 0, "x"), Rgb(255, 255, 255));
    EXPECT_EQ(ValueLineStyleOf(20).rule, ValueLineStyle::Rule::NoValues);
    EXPECT_EQ(ValueLineStyleOf(INDICATOR_MA).gap, 5);
    EXPECT_EQ(ValueLineStyleOf(INDICATOR_KDJ).gap, 2);
}

// Starting at 100 with a gap of 2, the texts cover 100 to 130, 132 to 162 and 164 to 174. With the
// edge at 150 the second does not fit; the third, 10 wide, would fit in its place but is not
// tried, because the line ends there. With dropFirst even the first text must fit.
TEST(PaneTitleTexts, AValueLineStopsAtTheFirstTextThatDoesNotFit) {
    struct Case {
        const char* what;
        int right;
        bool dropFirst;
        std::vector<int> starts;
    };
    const std::vector<int> widths = {30, 30, 10};
    for (const Case& c : {Case{"all fit", 200, false, {100, 132, 164}},
                          Case{"the second ends past the edge: the line ends", 150, false, {100}},
                          Case{"an ending exactly at the edge fits", 162, false, {100, 132}},
                          Case{"the first is always written", 110, false, {100}},
                          Case{"except for the averages", 110, true, {}}})
        EXPECT_EQ(PlaceValueTexts(widths, 100, c.right, 2, c.dropFirst), c.starts) << c.what;
}

namespace {

// Draws three panes and recognises each title part by counting pixels of its colour in the band
// above the plot. A missing part shows as a count of 0, so no text has to be read from the image.
class PaneTitles : public ChartViewFixture {
protected:
    void Open(int bars = 60, int width = 800) {
        WriteBars(SERIES_DAY, RisingDays(bars));
        Panes({{INDICATOR_MA, 300}, {INDICATOR_VOL, 100}, {INDICATOR_MACD, 100}});
        CreateView(width);
        Bind();
        view->LoadCode("AU");
    }
    Rect Plot(int pane) const {
        const PANE_RECT& r = chart->m_aPane[static_cast<size_t>(pane)].m_rcPlot;
        return Rect{r.left, r.top, r.right, r.bottom};
    }
    // The title band of a pane: the rows just above its plot.
    Rect TitleBand(int pane) const {
        // Starts 30 rows above the plot and stops 4 short of it, keeping clear of the plot's first
        // rows.
        const Rect plot = Plot(pane);
        return Rect{plot.left, plot.top - 30, plot.right, plot.top - 4};
    }
};

// Fixed colours of the header's two parts, which do not come from the palette's slots.
constexpr ColorRef kName = Rgb(184, 184, 184);
constexpr ColorRef kCycle = Rgb(255, 0, 0);

}  // namespace

TEST_F(PaneTitles, ThePricePaneOpensWithTheInstrumentAndItsCycle) {
    Open();
    EXPECT_GT(InRect(TitleBand(0), kName), 0) << "the instrument name";
    EXPECT_GT(InRect(TitleBand(0), kCycle), 0) << "the cycle name";
    EXPECT_GT(InRect(TitleBand(0), SlotColor(10)), 0) << "the first average's value";
    EXPECT_EQ(InRect(TitleBand(1), kName), 0) << "only the price pane has the header";
    EXPECT_GT(InRect(TitleBand(1), SlotColor(21)), 0) << "the volume averages' values";
    EXPECT_GT(InRect(TitleBand(2), SlotColor(16)), 0) << "DIF";
    EXPECT_GT(InRect(TitleBand(2), SlotColor(17)), 0) << "DEA";
}

TEST_F(PaneTitles, TitlesSwitchedOffLeaveTheOutlinesOnly) {
    // Set before Open, so the first composition is already drawn without titles.
    chart->m_byView13 = 0;
    Open();
    for (int pane = 0; pane < 3; ++pane) {
        EXPECT_EQ(InRect(TitleBand(pane), Rgb(255, 255, 255)), 0) << pane;
        // The first value's colour in each pane: the averages, the volume averages and DIF.
        EXPECT_EQ(InRect(TitleBand(pane), SlotColor(pane == 0 ? 10 : pane == 1 ? 21 : 16)), 0) << pane;
    }
}

TEST_F(PaneTitles, TheOutlinesInvertAndTheCurrentPaneIsMarked) {
    Open();
    chart->m_nCurPane = 1;
    // The current pane was changed after Open, so the marking appears only once the buffer is
    // drawn again.
    view->DrawBuffer();
    // NOT-XOR twice over the black background: slot 0, then the highlight.
    const ColorRef plain = SlotColor(0) ^ 0xFFFFFFu;
    // Drawing with pen P over D in this mode gives the inverse of D ^ P. On black the first
    // outline leaves slot 0 inverted; the second then flips that by the inverse of the highlight,
    // which is (255, 122, 0). A third pass with the same highlight would bring back the plain
    // outline.
    const ColorRef marked = plain ^ (Rgb(0, 133, 255) ^ 0xFFFFFFu);
    const Bitmap& image = view->CompositionBuffer();
    const auto leftEdge = [&](int pane) {
        const Rect plot = Plot(pane);
        // Taken at half height, away from the corners, 8 pixels left of the plot.
        return image.GetPixel(plot.left - 8, (plot.top + plot.bottom) / 2);
    };
    EXPECT_EQ(leftEdge(0), plain);
    EXPECT_EQ(leftEdge(1), marked);
    EXPECT_EQ(leftEdge(2), plain);
    const Rect last = Plot(2);
    EXPECT_EQ(image.GetPixel((last.left + last.right) / 2, last.bottom + 5), plain) << "the last pane reaches 6 lower";
}

TEST_F(PaneTitles, AWidePaneShowsEveryAverage) {
    // Opened with 130 bars instead of the usual 60. The next test uses the same bars at a width of
    // 420, so the two differ in width alone.
    Open(130);
    EXPECT_GT(InRect(TitleBand(0), SlotColor(14)), 0) << "all five averages";
}

TEST_F(PaneTitles, ANarrowPaneDropsTheAveragesThatDoNotFit) {
    Open(130, 420);
    EXPECT_GT(InRect(TitleBand(0), SlotColor(10)), 0) << "the first average still fits";
    EXPECT_EQ(InRect(TitleBand(0), SlotColor(14)), 0) << "the last one no longer does";
    // Looks right of the title band up to the view's edge for the second average's colour, where a
    // text that was not cut off would end up.
    EXPECT_EQ(InRect(Rect{TitleBand(0).right, 0, 420, TitleBand(0).bottom}, SlotColor(11)), 0)
        << "no text runs past the pane";
}

namespace {

// The title colour is derived from the background alone: the two dark ones get white, the three
// light ones black. On a failure the background is printed in hexadecimal.
TEST(PaneTitleColorTest, TitlesAreWhiteButBlackOnTheLightSchemesBackgrounds) {
    using platform::ui::Rgb;
    const struct {
        platform::ui::ColorRef background;
        platform::ui::ColorRef title;
    } cases[] = {
        {Rgb(0, 0, 0), Rgb(255, 255, 255)},       {Rgb(0, 77, 155), Rgb(255, 255, 255)},
        {Rgb(254, 248, 252), Rgb(0, 0, 0)},       {Rgb(255, 255, 255), Rgb(0, 0, 0)},
        {Rgb(251, 255, 233), Rgb(0, 0, 0)},
    };
    for (const auto& c : cases) EXPECT_EQ(PaneTitleColor(c.background), c.title) << std::hex << c.background;
}

}  // namespace
