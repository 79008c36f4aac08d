// The composer's steps over a chart of two line panes, without a window: a
// live trade's repaint of the tail leaves the buffers as a full composition
// of the same chart does, and where it must not repaint only the tail it
// draws nothing.
#include <gtest/gtest.h>

#include <cstdio>

#include "chart/ChartComposer.h"
#include "chart/IndicatorPainters.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// Builds a synthetic chart source, composes it in full, changes its data the way a trade would and
// then asks the composer to repaint the tail. LineChart answers the composer's calls from its
// public values and scenes, so a case alters the chart simply by writing to them. Its counters
// tell which callbacks ran, and pixel comparison tells what reached the two bitmaps. An accepted
// tail is measured against a second chart that had the same trade before its first composition, a
// refused one against the bitmaps taken beforehand.
constexpr int kWidth = 400;
constexpr int kHeight = 240;
constexpr int kBars = 100;
const ColorRef kBackground = Rgb(0, 0, 40);

// Two panes of 100 bars, 60 on screen ending at the last; the upper pane's
// axis reaches down through the lower one.
class LineChart : public ChartCompositionSource {
public:
    LineChart() {
        for (int pane = 0; pane < 2; ++pane) {
            values[pane].resize(kBars);
            // A repeating sawtooth from 20 to 79, the same in each new chart. Bar 99 gives 20 +
            // 693 % 60 = 53 in the upper pane and 20 + 1188 % 60 = 68 in the lower, so the cases'
            // new last values differ from the old ones.
            for (int bar = 0; bar < kBars; ++bar) values[pane][bar] = 20.0f + static_cast<float>((bar * (7 + pane * 5)) % 60);
            PaneScene scene;
            // The plots span rows 20 to 110 and 130 to 220. Their alloc rectangles, rows 5 to 115
            // and 115 to 225, meet without overlapping.
            const Rect plot{20, 20 + pane * 110, 340, 110 + pane * 110};
            scene.frame.kind = PaneFrameKind::Values;
            scene.frame.pricePane = pane == 0;
            scene.frame.alloc = Rect{0, plot.top - 15, kWidth, plot.bottom + 5};
            scene.frame.plot = plot;
            scene.frame.clientPlot = plot;
            scene.geometry.rect = plot;
            scene.geometry.minimum = 0;
            scene.geometry.maximum = 100;
            // The 0 to 100 range over 90 rows gives about 1.11 per pixel. The range is fixed here
            // rather than derived from the values, so a new last value does not move the scale by
            // itself.
            scene.geometry.valuePerPixel = 100.0f / static_cast<float>(plot.Height());
            scene.geometry.pitch = BarPitch{40, 4.0f, 1, plot.left};
            scene.geometry.barsOnScreen = 60;
            scenes.push_back(scene);
        }
    }

    ChartLayout LayOutChartNow() override { return ChartLayout{scenes, {}, {}}; }
    int SeriesLength() const override { return kBars; }
    bool TailAllowed() const override { return true; }
    Rect PaneArea() const override { return Rect{1, 1, kWidth - 1, kHeight - 1}; }
    std::vector<Rect> PaneRegions() const override {
        std::vector<Rect> regions;
        for (const PaneScene& scene : scenes) regions.push_back(scene.frame.alloc);
        return regions;
    }
    std::vector<PaneSpot> PaneSpots() const override {
        std::vector<PaneSpot> spots;
        for (const Rect& region : PaneRegions()) spots.push_back(PaneSpot{region, Point{}});
        return spots;
    }
    // Must stay the colour that ComposeFull hands to Recreate.
    std::optional<ColorRef> PaneFill() const override { return kBackground; }
    void PaintPaneFrame(DeviceContext& dc, const PaneScene& scene, FramePart part) override {
        dc.SelectPen(Pen{PS_SOLID, 1, Rgb(90, 0, 0)});
        const Rect& plot = scene.frame.plot;
        if (part == FramePart::Axis) {
            // Only the price pane draws the axis, and its lines run on through the lower pane.
            // They belong to no single pane, so a tail repaint has to restore them in both.
            if (!scene.frame.pricePane) return;
            // Marks stand at bars 40, 60 and 80, the first being the first bar on screen.
            for (int bar = 40; bar < kBars; bar += 20) {
                const int x = scene.geometry.pitch.Centre(bar);
                dc.MoveTo(x, plot.top);
                dc.LineTo(x, kHeight - 10);
            }
            return;
        }
        // A third of the 90 rows is 30, so the upper pane gets lines at rows 20, 50, 80 and 110,
        // both edges included.
        for (int y = plot.top; y <= plot.bottom; y += plot.Height() / 3) {
            dc.MoveTo(plot.left, y);
            dc.LineTo(plot.right, y);
        }
        dc.SetTextColor(Rgb(200, 200, 200));
        dc.DrawText("100", Rect{plot.right + 4, plot.top, kWidth, plot.top + 14}, 0);
    }
    void PaintPaneIndicator(int paneIndex, const PaneScene& scene) override {
        // Counts one call per pane, in full and tail compositions alike.
        ++painted;
        const IndicatorLine line{&values[paneIndex], 0, 0};
        // Draws into the composer's own pane context rather than one passed in, which is why the
        // composer pointer must be set before any composition starts.
        DrawIndicatorCurve(composer->PaneContext(), scene.geometry, scene.geometry.valuePerPixel, line,
                           Rgb(255, 255, 0), false);
    }
    void PanesPainted(const std::vector<PaneScene>&) override {}
    // Full and tail compositions share the same title bands, 15 rows above each plot's top to 5
    // below it, clipped to the area. The text drawn by DrawTitles lies within those rows.
    std::vector<Rect> TitleParts(const Rect& area) override { return TailTitleParts(area); }
    std::vector<Rect> TailTitleParts(const Rect& area) override {
        std::vector<Rect> parts;
        for (const PaneScene& scene : scenes)
            parts.push_back(Rect{area.left, scene.frame.plot.top - 15, area.right, scene.frame.plot.top + 5}.Intersect(area));
        return parts;
    }
    void DrawTitles(DeviceContext& dc, const std::vector<PaneScene>&, bool) override {
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(Rgb(255, 255, 255));
        for (size_t pane = 0; pane < scenes.size(); ++pane) {
            char text[32];
            // The title prints the last value, so a trade changes the text as well as the curve,
            // for example from 68.0 to 99.0 in the lower pane. A tail that left the titles alone
            // would fail the comparison.
            std::snprintf(text, sizeof text, "LAST %.1f", static_cast<double>(values[pane].back()));
            const int top = scenes[pane].frame.plot.top - 14;
            dc.DrawText(text, Rect{200, top, kWidth, top + 14}, 0);
        }
    }
    std::vector<IndicatorLine> SceneLines() const override {
        // Points at the live vectors, so a value written by a trade is visible through these lines
        // without any further call on the chart.
        return {IndicatorLine{&values[0], 0, 0}, IndicatorLine{&values[1], 0, 0}};
    }
    void TailBegins() override { ++tails; }

    // Not owned; set by ComposeFull and dereferenced by PaintPaneIndicator without a check.
    ChartComposer* composer = nullptr;
    IndicatorValues values[2];
    std::vector<PaneScene> scenes;
    int painted = 0;
    int tails = 0;
};

// Compares exact colours with no tolerance and stops at the first difference.
bool Same(const Bitmap& a, const Bitmap& b) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
    return true;
}

// Returns void because ASSERT_TRUE needs that. A failed assertion leaves only this helper, not the
// test that called it.
void ComposeFull(ChartComposer& composer, LineChart& chart) {
    chart.composer = &composer;
    ASSERT_TRUE(composer.Recreate(kWidth, kHeight, kBackground));
    composer.BeginFull();
    composer.ComposeFull(chart, Size{kWidth, kHeight}, 0);
    composer.CompleteComposition();
}

}  // namespace

TEST(ComposerPipeline, ATradesTailRepaintLeavesTheBuffersAsAFullCompositionOrDrawsNothing) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing and the same trade can be
        // applied to both the repainted and the fresh chart.
        void (*trade)(LineChart& chart);
        bool tail;
    };
    platform::ui::EnsureTestApplication();
    // The last case makes the same value change as the second and also moves the lower pane's
    // maximum from 100 to 120, so the range alone accounts for the refusal. Bar 90 in the third
    // case is on screen, but it is not the last bar.
    const Case cases[] = {
        {"the last bar of both lines", [](LineChart& c) { c.values[0].back() = 95; c.values[1].back() = 5; }, true},
        {"the last bar of one line", [](LineChart& c) { c.values[1].back() = 99; }, true},
        {"a bar before the last", [](LineChart& c) { c.values[0][90] = 1; }, false},
        {"a moved range", [](LineChart& c) { c.scenes[1].geometry.maximum = 120; c.values[1].back() = 99; }, false},
    };
    for (const Case& c : cases) {
        LineChart chart;
        ChartComposer composer;
        ComposeFull(composer, chart);
        // Without a tail area a refusal would prove nothing about the trade.
        ASSERT_FALSE(composer.Scene().tail.IsEmpty()) << c.name;
        const Bitmap composed = composer.CompositionBitmap();
        const Bitmap panes = composer.PaneBitmap();
        c.trade(chart);
        // The full composition has already counted both panes. The tails counter needs no reset,
        // since the checks below expect it to be untouched by a full composition.
        chart.painted = 0;
        const bool tail = composer.ComposeTail(chart, chart.LayOutChartNow().panes);
        ASSERT_EQ(tail, c.tail) << c.name;
        if (!tail) {
            EXPECT_EQ(chart.painted + chart.tails, 0) << c.name;
            EXPECT_TRUE(Same(composer.CompositionBitmap(), composed)) << c.name;
            EXPECT_TRUE(Same(composer.PaneBitmap(), panes)) << c.name;
            continue;
        }
        // Both panes are repainted even when the trade touched only one line.
        EXPECT_EQ(chart.painted, 2) << c.name;
        EXPECT_EQ(chart.tails, 1) << c.name;
        // If the trade changed no pixel, the comparison with the full composition could pass with
        // nothing repainted.
        EXPECT_FALSE(Same(composer.CompositionBitmap(), composed)) << c.name << ": the trade shows";
        // Starts from the same constructor data and receives the trade before it is composed, so
        // its bitmaps never held the old last bar.
        LineChart fresh;
        c.trade(fresh);
        ChartComposer whole;
        ComposeFull(whole, fresh);
        EXPECT_TRUE(Same(composer.PaneBitmap(), whole.PaneBitmap())) << c.name;
        EXPECT_TRUE(Same(composer.CompositionBitmap(), whole.CompositionBitmap())) << c.name;
    }
}
