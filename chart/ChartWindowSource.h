#pragma once
// What the chart window's composition asks of its chart: the layout from
// the bound chart data, metrics and size, the panes' parts of the buffers,
// and each pane's frame, indicator and title lines painted from its scene,
// read from the window's bound data, palette and metrics. Owned by the
// window, which keeps binding, commands and input and starts compositions.
#include <optional>
#include <vector>

#include "chart/ChartComposer.h"
#include "chart/ChartLayout.h"
#include "chart/IndicatorPainters.h"
#include "chart/PaneGeometry.h"
#include "chart/PaneRange.h"

class CDrawGraphView;

class ChartWindowSource final : public ChartCompositionSource {
public:
    ChartWindowSource(CDrawGraphView& view, ChartComposer& composer) : m_view(view), m_composer(composer) {}

    // The layout computed anew from the chart's data and taken into its node.
    ChartLayout LayOutChartNow() override;
    int SeriesLength() const override;
    bool TailAllowed() const override;
    platform::ui::Rect PaneArea() const override;
    std::vector<platform::ui::Rect> PaneRegions() const override;
    std::vector<PaneSpot> PaneSpots() const override;
    std::optional<platform::ui::ColorRef> PaneFill() const override;
    void PaintPaneFrame(platform::ui::DeviceContext& dc, const PaneScene& scene, FramePart part) override;
    void PaintPaneIndicator(int paneIndex, const PaneScene& scene) override;
    // The pane the input reads after a composition: the last pane painted.
    void PanesPainted(const std::vector<PaneScene>& scenes) override;
    std::vector<platform::ui::Rect> TitleParts(const platform::ui::Rect& area) override;
    std::vector<platform::ui::Rect> TailTitleParts(const platform::ui::Rect& area) override;
    void DrawTitles(platform::ui::DeviceContext& dc, const std::vector<PaneScene>& scenes, bool tail) override;
    std::vector<IndicatorLine> SceneLines() const override;
    void TailBegins() override;

private:
    ChartLayout ComputeLayout();
    void TakeLayout(const ChartLayout& layout);
    ChartMetrics Metrics() const;
    // A title line's height in the title font, and the cursor panel's part
    // of the composition while the crosshair shows it.
    int TitleRise();
    platform::ui::Rect CursorPanelPart() const;
    // The range of the price bars drawn under pane `paneIndex`'s indicator:
    // the price pane's over the pane's visible bars, its data loaded.
    PaneValueRange PriceRangeUnder(int paneIndex, const PaneGeometry& pane);
    // A row's indicator painted from its block in the pane `pane` of the
    // scene; `origin` is the buffer's top-left in client pixels.
    void DrawIndicator(int id, platform::ui::DeviceContext& dc, platform::ui::Point origin, const PaneGeometry& pane);
    void PaintIndicator(platform::ui::DeviceContext& dc, platform::ui::Point origin, const IndicatorTraits& row,
                        const void* block, const PaneGeometry& pane);
    // The price pane: its averages, then the bars in the bar style's picture.
    void DrawPricePane(platform::ui::DeviceContext& dc, platform::ui::Point origin, const PaneGeometry& pane);
    void DrawKLineBars(platform::ui::DeviceContext& dc, platform::ui::Point origin, int barMode,
                       const PaneGeometry& pane);
    void DrawMainMA(platform::ui::DeviceContext& dc, platform::ui::Point origin, const PaneGeometry& pane);
    // The palette as the painters read it.
    PaneInk Ink() const;

    CDrawGraphView& m_view;      // Not owned: the window that owns this.
    ChartComposer& m_composer;   // Not owned: the window's.
};
