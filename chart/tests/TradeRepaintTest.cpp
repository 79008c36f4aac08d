// A live trade's repaint against a full composition of the same state: what
// the window shows after a trade must be what a full repaint shows, whether
// the trade redrew only the picture's tail or all of it; the same on the
// composer alone, over bitmaps without a window.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include "ChartViewFixture.h"
#include "chart/ChartComposer.h"
#include "chart/ChartLayout.h"
#include "chart/ChartMessages.h"
#include "chart/FramePainters.h"
#include "chart/IndicatorTexts.h"
#include "chart/PaneParts.h"
#include "chart/PaneTitles.h"
#include "chart/PricePainters.h"
#include "chart/TimeAxis.h"
#include "chart/TitlePainters.h"
#include "indicators/TargetData.h"
#include "platform/ui/DrawStateSaver.h"

namespace {

// 120 day bars of 2023 waving around 1500 with a period of 60 bars: the
// highest and lowest bars stand well before the end.
std::vector<stock> WavingDays() {
    std::vector<stock> bars;
    for (int i = 0; i < 120; ++i) {
        // The closes run from 1420 to 1580, with peaks at bars 15 and 75 and troughs at bars 45
        // and 105. With the 10 added on either side, the highest price is 1590 and the lowest
        // 1410.
        const int32_t close = 1500 + static_cast<int32_t>(std::lround(80 * std::sin(2 * std::numbers::pi * i / 60)));
        // Months of 28 days keep each date valid and rising without a calendar: bar 119 gets month
        // 1 + 4 and day 1 + 7, which is 8 May.
        bars.push_back(MakeBar({2023, 1 + i / 28, 1 + i % 28, 0, 0, close - 5, close + 10, close - 10, close,
                                100 + i, 1000}));
    }
    return bars;
}

// Today's prices as the store's snapshot gives them, at 10:00 on a day.
struct Day {
    // The day is one of January 2024, and the volume is the day's running total, not that of a
    // single trade.
    int day;
    int32_t open, high, low, close;
    int64_t totalVolume;
};

// The name becomes part of the test's name, and the trade is the state of today's bar after it,
// not a change to add. The tail flag is an expectation that the tests check, not a switch that
// selects the way of drawing.
struct Case {
    const char* name;
    bool crosshair;
    Day trade;
    bool tail;  // only the tail redrawn
    bool recentHigh = false;  // the highest bar three bars before today, its marker beside the tail
};

// Each case trades after the chart showed today's bar 1500, 1510, 1490, 1505.
const Case kCases[] = {
    {"a trade that moves the close", false, {3, 1500, 1510, 1490, 1502, 160}, true},
    {"a trade that moves the high", false, {3, 1500, 1530, 1490, 1525, 170}, true},
    {"a trade that opens the next day's bar", false, {4, 1505, 1505, 1505, 1505, 10}, false},
    {"a trade that widens the price axis", false, {3, 1500, 1700, 1490, 1690, 170}, false},
    {"a trade that makes today the lowest bar", false, {3, 1500, 1510, 1300, 1310, 170}, false},
    {"a trade with the crosshair shown", true, {3, 1500, 1510, 1490, 1498, 165}, true},
    {"a trade beside a recent highest bar", false, {3, 1500, 1520, 1490, 1515, 160}, true, true},
};

// Five trades from `first` on, the last two raising the high.
std::array<Day, 5> RunFrom(const Day& first) {
    // Each entry is worked out from the first one, not from the one before: a first close of 1502
    // gives 1502, 1500, 1503, 1502, 1505. The 150 added to the high puts it above each earlier bar
    // of the case, for example 1520 + 150 = 1670 against the recent high of 1650, so the run also
    // reaches a changed price range.
    return {first,
            Day{first.day, first.open, first.high, first.low, first.close - 2, first.totalVolume + 5},
            Day{first.day, first.open, first.high, first.low, first.close + 1, first.totalVolume + 9},
            Day{first.day, first.open, first.high + 150, first.low, first.close, first.totalVolume + 12},
            Day{first.day, first.open, first.high + 150, first.low, first.close + 3, first.totalVolume + 14}};
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    // Test names may hold only letters and digits here, so spaces and apostrophes are dropped; two
    // case names must therefore differ in more than those. The cast is needed because isalnum is
    // undefined for negative char values.
    for (const char* p = info.param.name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
}

// Runs the cases through the real view: a trade goes into the store, the view is told of it, and
// the back buffer is read after a paint. Each test starts with today's bar, 3 January, already
// painted as bar 120 after the 120 bars of 2023.
class TradeRepaint : public ChartViewFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        ChartViewFixture::SetUp();
        OpenCaches();
        std::vector<stock> days = WavingDays();
        // Today's bar becomes index 120, so 117 is three bars before it, and 1650 stands above the
        // wave's highest price of 1590.
        if (GetParam().recentHigh) days[117].high = 1650;
        WriteBars(SERIES_DAY, days);
        chart->m_nCycle = DATATYPE_DAY;
        Panes({{INDICATOR_MA, 300}, {INDICATOR_VOL, 100}, {INDICATOR_MACD, 100}});
        CreateView();
        Bind();
        view->LoadCode("AU");
        Trade({3, 1500, 1510, 1490, 1505, 150});
        Paint();
    }
    // The clock time stays at 10:00:05, so the day alone decides whether a trade changes today's
    // bar or opens a new one. A failed assertion here leaves only this helper; the test that
    // called it goes on.
    void Trade(const Day& day) {
        tagQUOTE_SNAPSHOT snapshot = SnapshotOf("AU");
        snapshot.year = 2024;
        snapshot.month = 1;
        snapshot.day = static_cast<uint8_t>(day.day);
        snapshot.hour = 10;
        snapshot.minute = 0;
        snapshot.second = 5;
        snapshot.open = day.open;
        snapshot.high = day.high;
        snapshot.low = day.low;
        snapshot.latestPrice = day.close;
        snapshot.volume = 1;
        snapshot.totalVolume = day.totalVolume;
        int index = -1;
        // The store takes the prices first, because the view is told only the code and the kind of
        // change.
        ASSERT_EQ(store.AccessSnapshot("AU", &snapshot, 0, &index), 1);
        ASSERT_EQ(view->OnQuoteUpdate("AU", kUpdateNewPrice), 1);
    }
    // A copy of an image's pixels, row after row, so that pixel (x, y) stands at y * width + x.
    // Being a copy, it stays as it was when the next paint draws over the buffer.
    struct Picture {
        int width = 0;
        std::vector<ColorRef> pixels;
    };
    static Picture PictureOf(const Bitmap& image) {
        Picture picture{image.Width(), {}};
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) picture.pixels.push_back(image.GetPixel(x, y));
        return picture;
    }
    // The window painted: what it shows.
    Picture Paint() {
        // Marks the whole window for painting without erasing it, then paints at once, so the
        // buffer read below belongs to this very paint.
        view->Invalidate(false);
        view->UpdateWindow();
        return PictureOf(view->BackBuffer());
    }
    // The count of pixels that differ, and where the first is with both colours.
    static std::pair<int, std::string> Differences(const Picture& a, const Picture& b) {
        int count = 0;
        std::string first;
        // The size test must come before the loop, which indexes both pictures by the length of
        // the first. The -1 fails a comparison with 0 just as a real difference does.
        if (a.pixels.size() != b.pixels.size()) return {-1, "another size"};
        // The counter is raised only for differing pixels, and its old value of 0 marks the first
        // of them. The index is turned back into a place: with a width of 800, index 1605 is x 5,
        // y 2.
        for (size_t i = 0; i < a.pixels.size(); ++i)
            if (a.pixels[i] != b.pixels[i] && count++ == 0)
                first = std::to_string(static_cast<int>(i) % a.width) + ", " + std::to_string(static_cast<int>(i) / a.width) +
                        ": " + std::to_string(a.pixels[i]) + " against " + std::to_string(b.pixels[i]);
        return {count, first};
    }
    // The case's trade painted, redrawing the tail or all as the case says,
    // composes and shows what a full repaint of the same state does.
    void ExpectTheTradeShownAsAFullRepaintShowsIt(const Case& c) {
        Trade(c.trade);
        const Picture shown = Paint();
        // Copied before DrawBuffer below, which composes into the same buffer and would leave
        // nothing to compare with.
        const Picture composed = PictureOf(view->CompositionBuffer());
        // Without this check a chart that always redrew everything would pass the comparisons
        // below without testing the tail at all.
        EXPECT_EQ(view->LastCompositionWasTail(), c.tail);
        EXPECT_EQ(chart->m_pCurBars->back().close, c.trade.close);

        // Composes everything anew from the unchanged state, which gives the reference for the
        // picture the trade left. The next Paint then shows that reference in the window.
        view->DrawBuffer();
        EXPECT_FALSE(view->LastCompositionWasTail());
        const auto [composedDiffering, composedAt] = Differences(composed, PictureOf(view->CompositionBuffer()));
        EXPECT_EQ(composedDiffering, 0) << "the composition differs first at " << composedAt;
        const auto [shownDiffering, shownAt] = Differences(shown, Paint());
        EXPECT_EQ(shownDiffering, 0) << "the window differs first at " << shownAt;
    }
};

}  // namespace

TEST_P(TradeRepaint, APaintAfterATradeShowsWhatAFullRepaintOfTheSameStateShows) {
    const Case& c = GetParam();
    // Asserted up front, since without a tail in the scene the cases that expect one could not be
    // tested.
    ASSERT_FALSE(view->Scene().tail.IsEmpty()) << "the chart keeps a tail to redraw";
    if (c.crosshair) {
        // One step to the left is expected to bring the cursor to the last bar, the one the trade
        // will change. The paint that follows puts the crosshair on the window before the trade,
        // so that the trade has to be drawn with it in place.
        view->ToggleCrosshair();
        ASSERT_TRUE(view->CursorLeft());
        ASSERT_EQ(view->m_nCursorBar, static_cast<int>(chart->m_pCurBars->size()) - 1) << "the cursor on today's bar";
        Paint();
    }
    ExpectTheTradeShownAsAFullRepaintShowsIt(c);
}

// Trades painted one after the other, each redrawing the tail or all of the
// chart: after each paint the window shows the composition where the chart
// lies (nothing is drawn over it without the crosshair), and after the last
// what a full repaint shows.
TEST_P(TradeRepaint, ARunOfPaintedTradesLeavesTheWindowAsAFullRepaintWould) {
    const Case& c = GetParam();
    if (c.crosshair) {
        view->ToggleCrosshair();
        Paint();
    }
    const std::array<Day, 5> run = RunFrom(c.trade);
    Picture shown;
    for (const Day& day : run) {
        SCOPED_TRACE(testing::Message() << "close " << day.close << ", high " << day.high);
        Trade(day);
        shown = Paint();
        // The crosshair is drawn over the composition in the window, so the two differ by design;
        // for that case only the comparison after the run counts.
        if (c.crosshair) continue;
        const Bitmap& composed = view->CompositionBuffer();
        const Rect chartRect = view->ChartRect();
        int differing = 0;
        // The composition's corner lies at the chart rectangle's corner in the window, and rows
        // that would fall into the bottom margin are left out of the comparison.
        const int shownBottom = view->BackBuffer().Height() - view->MarginBottom();
        for (int y = 0; y < composed.Height() && chartRect.top + y < shownBottom; ++y)
            for (int x = 0; x < composed.Width(); ++x)
                differing += view->BackBuffer().GetPixel(chartRect.left + x, chartRect.top + y) != composed.GetPixel(x, y);
        EXPECT_EQ(differing, 0);
    }
    view->DrawBuffer();
    const auto [differing, at] = Differences(shown, Paint());
    EXPECT_EQ(differing, 0) << "the window differs first at " << at;
}

// A burst of trades merged one after the other before a single paint, as a
// busy feed delivers them between two frames: the paint shows what a full
// repaint of the last trade's state shows, redrawing the tail where one
// trade alone would.
TEST_P(TradeRepaint, ABurstOfTradesBeforeOnePaintShowsWhatAFullRepaintShows) {
    const Case& c = GetParam();
    if (c.crosshair) {
        view->ToggleCrosshair();
        Paint();
    }
    // Twenty-nine trades within today's first bar, then the case's.
    constexpr int kTrades = 30;
    // The closes move between 1503 and 1507, inside the bar's high and low, so only the close and
    // volume change. The total never falls: k = 1 gives 150 and k = 29 gives 159, still below the
    // total of each case that stays on this day.
    for (int k = 1; k < kTrades; ++k) Trade({3, 1500, 1510, 1490, 1505 + k % 5 - 2, 150 + k / 3});
    ExpectTheTradeShownAsAFullRepaintShowsIt(c);
}

INSTANTIATE_TEST_SUITE_P(Cases, TradeRepaint, ::testing::ValuesIn(kCases),
                         CaseName);

namespace {

using platform::ui::Font;
using platform::ui::Size;

// The same chart with no window: the composer over bitmaps, a source that
// lays the chart out with the layout function and paints each pane with the
// free painters, and a trade that moves today's bar and recomputes the
// indicators as the chart does.
class WindowlessChart : public ChartCompositionSource {
public:
    // Keeps references to the chart's data and the palette, so both must outlive this object. The
    // chart rectangle is in window coordinates and starts 20 rows down, which makes a mix-up of
    // window and composition coordinates visible in the pictures.
    WindowlessChart(CDrawViewInfo& info, const CChartPalette& palette) : info_(info), palette_(palette) {
        metrics_.chart = Rect{0, kTop, kWidth, kTop + kHeight};
        metrics_.scaleWidth = 60;
        metrics_.paneGap = 10;
        metrics_.axisHeight = 16;
    }

    // Has to succeed before anything is composed, as it makes the bitmaps and measures the text
    // heights the layout needs. Each font is selected before its text is measured: the title
    // height and the rise come from the title font, half a label's height from the scale font.
    bool Create() {
        if (!composer.Recreate(kWidth, kHeight, ChartBackground(palette_))) return false;
        DeviceContext& dc = composer.CompositionContext();
        dc.SelectFont(palette_.m_lfFonts[FONT_TITLE]);
        metrics_.titleHeight = dc.GetTextExtent("yin").height;
        rise_ = dc.GetTextExtent("dong").height + 5;
        dc.SelectFont(palette_.m_lfFonts[FONT_SCALE]);
        metrics_.halfLabel = dc.GetTextExtent("yin").height / 2;
        return true;
    }
    // What the chart does for a change of its data: the tail where it may,
    // else all of it; true for the tail.
    bool Compose() {
        // A tail fits only a scene with the same number of bars and panes, so a new day's bar, 121
        // to 122, leads to a full composition. The layout is computed only once those checks have
        // passed, and ComposeTail can still refuse it, which also ends in the full way.
        if (composer.TailReady() && SeriesLength() == composer.Scene().seriesCount &&
            info_.m_aPane.size() == composer.Scene().panes.size() && composer.ComposeTail(*this, LayOutChartNow().panes))
            return true;
        ComposeFull();
        return false;
    }
    void ComposeFull() {
        composer.BeginFull();
        composer.FillOutsidePanes(ChartBackground(palette_), Size{kWidth, kHeight}, PaneArea(), PaneSpots());
        composer.ComposeFull(*this, Size{kWidth, kHeight}, metrics_.chart.left);
    }
    // The composition as a window's paint shows it, in a bitmap of the window's size.
    Bitmap Shown() const {
        // The fixed fill gives the 20 rows above the chart the same colour in each picture, so
        // they add no differences to a comparison.
        Bitmap screen(kWidth, kTop + kHeight, Rgb(1, 2, 3));
        DeviceContext dc(screen);
        composer.Show(dc, metrics_.chart, metrics_.chart, false);
        return screen;
    }

    // Not a pure query: the pane records and the visible window that come out are written back to
    // the chart's data, and the next layout starts from them. The painters below read the same
    // records, so they must run after a layout.
    ChartLayout LayOutChartNow() override {
        ChartLayoutInput input;
        input.data = &info_;
        input.hasSeries = true;
        input.bars = info_.m_pCurBars;
        input.panes = info_.m_aPane;
        input.currentPane = info_.m_nCurPane;
        input.chartKind = kType;
        input.code = info_.m_strCode;
        input.window = BarLayoutState{info_.m_nView4, info_.m_nView6, info_.m_fView8, info_.m_nView5};
        input.displayCount = info_.m_nView6;
        input.manualDisplayCount = g_bManualDisplayCount != 0;
        input.barInput.total = SeriesLength();
        input.barInput.chartKind = kType;
        input.barInput.scaleWidth = metrics_.scaleWidth;
        input.barInput.barsLeft = metrics_.barsLeft;
        input.barInput.barsRight = metrics_.barsRight;
        ChartLayout layout = LayOutChart(input, metrics_);
        info_.m_aPane = layout.records;
        // The same four fields went in as the window above: first bar, bars on screen, bar width
        // and gap.
        info_.m_nView4 = layout.window.firstBar;
        info_.m_nView6 = layout.window.barsOnScreen;
        info_.m_fView8 = layout.window.barWidth;
        info_.m_nView5 = layout.window.barGap;
        return layout;
    }
    int SeriesLength() const override { return static_cast<int>(info_.m_pCurBars->size()); }
    // Nothing on this side forbids a tail, so a full composition comes either from the checks in
    // Compose or from the composer itself.
    bool TailAllowed() const override { return true; }
    Rect PaneArea() const override { return PaneAreaOf(metrics_); }
    std::vector<Rect> PaneRegions() const override { return PaneRegionsOf(info_.m_aPane, kTop); }
    std::vector<PaneSpot> PaneSpots() const override {
        return PaneSpotsOf(info_.m_aPane, kTop, Size{kWidth, kHeight}, Size{kWidth, kHeight});
    }
    std::optional<ColorRef> PaneFill() const override { return ChartBackground(palette_); }
    // Called for one part at a time. The scale is painted for each pane that has been laid out,
    // the time axis only for the price pane, which carries it for the whole chart. The saver puts
    // the context's drawing state back on every way out, so the ink chosen here does not reach
    // later painters.
    void PaintPaneFrame(DeviceContext& dc, const PaneScene& scene, FramePart part) override {
        if (scene.frame.kind == PaneFrameKind::Unlaid) return;
        platform::ui::DrawStateSaver saved(dc);
        SelectFrameInk(dc, palette_, kType);
        if (part == FramePart::Scale)
            return PaintFrameScale(dc, scene, FrameStyle{palette_, kType, metrics_.axisHeight, metrics_.scaleWidth,
                                                         metrics_.barsRight, true});
        if (!scene.frame.pricePane) return;
        const AxisInput input{kType, info_.m_nCycle, info_.m_pCurBars, nullptr, metrics_.barsLeft,
                              metrics_.gridTopOffset, true, timeLabels_, &info_.m_aPane};
        DrawKLineAxis(dc, AxisChartArea(metrics_.chart, kType, metrics_.scaleWidth, metrics_.axisHeight),
                      scene.geometry, input);
    }
    void PaintPaneIndicator(int paneIndex, const PaneScene& scene) override {
        const IndicatorTraits& row = *TraitsOf(info_.m_aPane[static_cast<size_t>(paneIndex)].m_nIndexId);
        // The scene's geometry is shifted by the chart's corner, because the painters work in
        // window coordinates.
        const PaneGeometry pane = scene.geometry.MovedTo(metrics_.chart.TopLeft());
        DeviceContext& dc = composer.PaneContext();
        if (row.paint != IndicatorPaint::PricePane)
            return PaintIndicatorPane(dc, pane, row, row.block(info_), info_.m_pCurBars, PaneInk{palette_, false}, 0);
        // The averages go first, so the price bars lie over them where they cross.
        DrawPriceAverages(dc, pane, *info_.m_pCurBars, info_.m_IndexMA, palette_, AverageSignals{});
        DrawPriceBars(dc, pane, *info_.m_pCurBars, palette_, 0);
    }
    void PanesPainted(const std::vector<PaneScene>&) override {}
    std::vector<Rect> TitleParts(const Rect& area) override {
        return TitlePartsOf(info_.m_aPane, area, metrics_.chart.TopLeft(), rise_, Rect{});
    }
    std::vector<Rect> TailTitleParts(const Rect& area) override {
        return TailTitlePartsOf(info_.m_aPane, area, metrics_.chart.TopLeft(), rise_, Rect{});
    }
    // Builds the words anew on each call from the current indicator blocks, so a trade's values
    // show without any cached text to refresh. The unnamed flag makes no difference here.
    void DrawTitles(DeviceContext& dc, const std::vector<PaneScene>& scenes, bool) override {
        TitleWords words{palette_};
        words.kind = kType;
        words.origin = metrics_.chart.TopLeft();
        words.name = info_.m_strCode;
        words.cycle = CycleName(info_.m_nCycle, 0);
        words.currentPane = info_.m_nCurPane;
        PaneGeometry decimals;
        for (const PANE& pane : info_.m_aPane) {
            const IndicatorTraits& row = *TraitsOf(pane.m_nIndexId);
            const void* block = row.block(info_);
            PaneTitleWords& title = words.panes.emplace_back();
            title.indexId = pane.m_nIndexId;
            title.title = IndicatorTitle(row, block);
            std::vector<std::string> texts;
            int count = 0;
            // A negative cursor bar means no crosshair, and the titles then show the latest values
            // instead of those of a chosen bar.
            const bool latest = cursorBar < 0;
            // The smaller of the two counts keeps the index below within the texts that were
            // really made.
            const int shown = std::min(
                FormatIndicatorValues(row, block, decimals, cursorBar, texts, cursorBar, &count, latest),
                static_cast<int>(texts.size()));
            const ValueLineStyle style = ValueLineStyleOf(pane.m_nIndexId);
            for (int j = 0; j < shown; ++j) {
                title.values.texts.push_back(texts[static_cast<size_t>(j)]);
                title.values.colors.push_back(ValueTextColor(style, palette_, j, texts[static_cast<size_t>(j)]));
            }
            title.values.gap = style.gap;
        }
        PaintTitleLines(dc, scenes, words);
    }
    std::vector<IndicatorLine> SceneLines() const override { return PaneLinesOf(info_, info_.m_aPane); }
    void TailBegins() override {}

    static constexpr int kWidth = 800;
    static constexpr int kHeight = 560;
    static constexpr int kTop = 20;
    // Taken from a default node, so the layout and the painters here use the kind a newly made
    // chart has.
    static inline const ChartKind kType = CChartNode{}.PaneOfChart().kind;
    ChartComposer composer;
    // The bar whose values the titles show, the latest without one.
    int cursorBar = -1;

private:
    CDrawViewInfo& info_;
    const CChartPalette& palette_;
    ChartMetrics metrics_;
    int rise_ = 0;
    std::vector<TIME_LABEL> timeLabels_;
};

// Runs the same cases without a view or a store: the trade is written straight into the day bars,
// the indicators are recomputed, and the composer is asked to draw. A difference found here
// therefore lies in the composition and not in the window's painting.
class ComposerTradeRepaint : public ChartDataFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        ChartDataFixture::SetUp();
        chart->m_aDayBars = WavingDays();
        if (GetParam().recentHigh) chart->m_aDayBars[117].high = 1650;
        // Points at the vector itself and not at its elements, so it stays good when a trade
        // appends a bar and the storage moves.
        chart->m_pCurBars = &chart->m_aDayBars;
        chart->m_nCycle = DATATYPE_DAY;
        int top = WindowlessChart::kTop;
        // The panes are stacked from the chart's top: 20 to 320, 320 to 420 and 420 to 520, which
        // leaves 60 rows to the chart's bottom at 580.
        for (const auto& [id, height] : {std::pair{INDICATOR_MA, 300}, {INDICATOR_VOL, 100}, {INDICATOR_MACD, 100}}) {
            PANE pane{};
            pane.m_nFlag = 1;
            pane.m_nIndexId = id;
            pane.m_rcAlloc = PANE_RECT{0, top, WindowlessChart::kWidth, top + height};
            top += height;
            chart->m_aPane.push_back(pane);
        }
        chart->m_nCurPane = 0;
        chart->m_nView6 = 80;
        // Shows the last 80 of 121 bars, 41 to 120. The 121st is today's, which the first trade
        // below appends.
        chart->m_nView4 = 121 - 80;
        chart->m_fView8 = 5.0f;
        chart->m_nView5 = 2;
        made = std::make_unique<WindowlessChart>(*chart, palette);
        chartSource = made.get();
        ASSERT_TRUE(chartSource->Create());
        Trade({3, 1500, 1510, 1490, 1505, 150});
        // Whatever way the first trade took, each test starts from a full composition.
        chartSource->ComposeFull();
    }
    // Today's bar as the trade leaves it, the indicators recomputed, then the chart composed.
    bool Trade(const Day& day) {
        BarSeries& bars = chart->m_aDayBars;
        // The size test catches the first trade, when the last bar is still one of 2023 and its
        // day of the month says nothing. Later a different day opens a new bar, as 4 January does
        // after 3 January.
        if (bars.size() == 120 || bars.back().day != day.day)
            bars.push_back(MakeBar({2024, 1, day.day, 0, 0, day.open, day.high, day.low, day.close, day.totalVolume, 1000}));
        // Taken only after a possible append, which can move the bars and would leave an earlier
        // reference dangling.
        stock& today = bars.back();
        today.open = day.open;
        today.high = day.high;
        today.low = day.low;
        today.close = day.close;
        today.volume = static_cast<int32_t>(day.totalVolume);
        // The last bar was changed in place, so the averages are marked as out of date before the
        // indicators are loaded; otherwise they could keep the values from before the trade.
        chart->m_bMainMADirty = true;
        LoadTargetData(*chart, true);
        return chartSource->Compose();
    }
    static int Differences(const Bitmap& a, const Bitmap& b) {
        if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
        int count = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x) count += a.GetPixel(x, y) != b.GetPixel(x, y);
        return count;
    }
    // The composer draws into the same bitmap again, so a composition that is to be compared later
    // needs its own pixels.
    static Bitmap Copy(const Bitmap& image) {
        Bitmap copy(image.Width(), image.Height());
        DeviceContext(copy).BitBlt(0, 0, image.Width(), image.Height(), image, 0, 0, platform::ui::SRCCOPY);
        return copy;
    }

    // Made once the fixture's chart is.
    std::unique_ptr<WindowlessChart> made;
    // Does not own the object; it points into the member above.
    WindowlessChart* chartSource = nullptr;
};

}  // namespace

TEST_P(ComposerTradeRepaint, ATradesCompositionShowsWhatAFullCompositionOfTheSameStateShows) {
    const Case& c = GetParam();
    ASSERT_FALSE(chartSource->composer.Scene().tail.IsEmpty()) << "the chart keeps a tail to redraw";
    if (c.crosshair) {
        // Without a window there are no crosshair lines, so the case means only that the titles
        // read a chosen bar. Its trade stays on the same day, which keeps this index on the last
        // bar.
        chartSource->cursorBar = static_cast<int>(chart->m_pCurBars->size()) - 1;
        chartSource->ComposeFull();
    }
    EXPECT_EQ(Trade(c.trade), c.tail);
    EXPECT_EQ(chartSource->composer.LastWasTail(), c.tail);
    EXPECT_EQ(chart->m_pCurBars->back().close, c.trade.close);
    // Taken before the composition is completed, so it tests what a paint makes of the trade's
    // composition as it stands. CompleteComposition then brings the bitmap itself up to the whole
    // picture, which the direct comparison needs.
    const Bitmap shown = chartSource->Shown();
    chartSource->composer.CompleteComposition();
    const Bitmap composed = Copy(chartSource->composer.CompositionBitmap());

    // The reference, composed in full from the state the trade left.
    chartSource->ComposeFull();
    EXPECT_FALSE(chartSource->composer.LastWasTail());
    EXPECT_EQ(Differences(composed, chartSource->composer.CompositionBitmap()), 0) << "the composition";
    EXPECT_EQ(Differences(shown, chartSource->Shown()), 0) << "what a paint shows";
}

TEST_P(ComposerTradeRepaint, ARunOfTradesLeavesWhatAFullCompositionShows) {
    const Case& c = GetParam();
    if (c.crosshair) {
        chartSource->cursorBar = static_cast<int>(chart->m_pCurBars->size()) - 1;
        chartSource->ComposeFull();
    }
    const std::array<Day, 5> run = RunFrom(c.trade);
    Bitmap shown = chartSource->Shown();
    for (const Day& day : run) {
        SCOPED_TRACE(testing::Message() << "close " << day.close << ", high " << day.high);
        Trade(day);
        shown = chartSource->Shown();
        // What a paint shows where the chart lies is the whole composition.
        chartSource->composer.CompleteComposition();
        const Bitmap& composed = chartSource->composer.CompositionBitmap();
        int differing = 0;
        // Row y of the composition is row 20 + y of the shown picture, which also holds the strip
        // above the chart.
        for (int y = 0; y < composed.Height(); ++y)
            for (int x = 0; x < composed.Width(); ++x)
                differing += shown.GetPixel(x, WindowlessChart::kTop + y) != composed.GetPixel(x, y);
        EXPECT_EQ(differing, 0);
    }
    // After the checks of each single step, this one finds errors that build up over the run, as
    // the last picture may rest on several tails in a row.
    chartSource->ComposeFull();
    EXPECT_EQ(Differences(shown, chartSource->Shown()), 0);
}

// The same table serves both fixtures, so a case that fails only with the window points to the
// view, and one that fails here as well to the composer or the painters they share.
INSTANTIATE_TEST_SUITE_P(Cases, ComposerTradeRepaint, ::testing::ValuesIn(kCases),
                         CaseName);
