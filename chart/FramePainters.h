#pragma once
#include <string>
#include <vector>

// The frame painters apart from the window: a pane's scale drawn from its
// scene with what the chart gives it.
#include "chart/ChartKind.h"
#include "chart/ChartPalette.h"
#include "chart/ChartScene.h"
#include "chart/TimeLabel.h"
#include "market/CycleAggregation.h"
#include "market/DrawViewInfo.h"
#include "platform/ui/DeviceContext.h"

// What a pane's scale is drawn with besides its scene.
struct FrameStyle {
    const CChartPalette& palette;
    ChartKind chartKind = ChartKind::Bars;
    int axisHeight = 0;  // a label's row
    int scaleWidth = 0;
    int barsRight = 0;
    bool showGrid = true;
};

// The grid's pen of a chart in the current skin.
platform::ui::Pen GridPen(ChartKind chartKind);
// The grid's pen, the labels' font and colour a pane's frame is drawn with
// in the current skin, selected into `dc` (whose state the caller saves).
void SelectFrameInk(platform::ui::DeviceContext& dc, const CChartPalette& palette, ChartKind chartKind);
// The pane's scale as its frame's kind says: the placeholder's levels, the
// oscillator's levels or the value labels, with their grid lines; the
// caller selects the pen, font and text colour.
void PaintFrameScale(platform::ui::DeviceContext& dc, const PaneScene& scene, const FrameStyle& style);

// What the time axis is drawn from besides the pane's geometry.
struct AxisInput {
    ChartKind chartKind = ChartKind::Bars;
    int cycle = 0;
    const BarSeries* bars = nullptr;
    const TikSeries* ticks = nullptr;
    int barsLeft = 0;
    int gridTopOffset = 0;
    bool showGrid = true;
    const std::vector<TIME_LABEL>& timeLabels;
    const std::vector<PANE>* panes = nullptr;
};

// The calendar labels under the bars of a K-line or tick chart, with their
// grid lines; false without labels.
bool DrawKLineAxis(platform::ui::DeviceContext& dc, const platform::ui::Rect& area, const PaneGeometry& pane,
                   const AxisInput& input);
// The chosen minutes of a time-sharing day and their lines through the
// panes; false without marks.
bool DrawTimeSharingAxis(platform::ui::DeviceContext& dc, const platform::ui::Rect& area,
                         const platform::ui::Rect& pricePlot, const PaneGeometry& pane, const AxisInput& input);
std::string FormatTimeLabel(const TIME_LABEL& label);
