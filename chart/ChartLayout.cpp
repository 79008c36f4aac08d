/*
 * Computes where each pane of a chart is drawn and which bars, value range and grid it shows.
 * LayOutChart copies the records and the window, then walks the panes in order; PaneLayout::Frame
 * fits the bars through LayOutBars, cuts the plot out of the pane's rectangle and finds its range,
 * grid and scale. All panes work on one shared window and one working geometry, so a pane starts
 * from what the one before left, unless it is reset for it. The results go into both the scene and
 * the record copies; the input is not changed.
 */
#include "chart/ChartLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "chart/GridScale.h"
#include "chart/PaneRange.h"
#include "chart/PricePainters.h"
#include "market/GB_ControlData.h"

using platform::ui::Rect;

namespace {

Rect RectOf(const PANE_RECT& rect) { return Rect{rect.left, rect.top, rect.right, rect.bottom}; }
PANE_RECT PaneRectOf(const Rect& rect) { return PANE_RECT{rect.left, rect.top, rect.right, rect.bottom}; }

// One pane's layout: its frame, with the range and scale the panes carry
// and the visible window as the pane leaves them.
class PaneLayout {
public:
    PaneLayout(const ChartLayoutInput& input, const ChartMetrics& metrics, const std::vector<PANE>& records,
               BarLayoutState& window, PaneGeometry& working)
        : input_(input), metrics_(metrics), records_(records), window_(window), working_(working) {}

    PaneFrame Frame(const Rect& rcAlloc, int id, bool keepRange);

private:
    const ChartLayoutInput& input_;
    const ChartMetrics& metrics_;
    const std::vector<PANE>& records_;
    BarLayoutState& window_;
    PaneGeometry& working_;
};

// The frame's kind is raised stage by stage, from Unlisted through Bare to Oscillator,
// Unreferenced or Values, so an early return tells how far the layout got. Without data or a bar
// layout it returns before any plot is set.
PaneFrame PaneLayout::Frame(const Rect& rcAlloc, int id, bool keepRange) {
    PaneFrame frame;
    frame.id = id;
    frame.alloc = rcAlloc;
    if (!input_.data) return frame;
    const ChartKind type = input_.chartKind;
    const int titleHeight = metrics_.titleHeight;
    frame.halfLabel = metrics_.halfLabel;

    if (!LayOutBars(input_.barInput, rcAlloc, input_.manualDisplayCount, window_)) return frame;
    const bool hasBars = window_.barsOnScreen > 0;
    // An inverted range is flattened to 0 before it can serve as a start or as the typed range.
    if (working_.maximum < working_.minimum) working_.maximum = working_.minimum = 0;

    const bool hasPanes = !records_.empty();
    // The price pane is known by its rectangle, not its index. The plot read for axisPlot is still
    // the last layout's, since LayOutChart stores the new one after this call.
    frame.pricePane = hasPanes && rcAlloc == RectOf(records_.front().m_rcAlloc);
    if (frame.pricePane) frame.axisPlot = RectOf(records_.front().m_rcPlot);
    const bool lastPane = hasPanes && rcAlloc == RectOf(records_.back().m_rcAlloc);
    Rect plot = rcAlloc;
    plot.top += titleHeight;
    // The sides depend on the bars too: a quote-trend chart has scales on both sides with bars and
    // only on the left without, while a Bars chart has its scale on the left with bars and on the
    // right without.
    const bool bothSides = hasBars ? (IsTradePage(type) || IsTimeSharingPage(type)) : IsTimeSharingPage(type);
    const bool scaleRight = hasBars ? type == ChartKind::TQDay : !IsTradePage(type);
    if (bothSides) {
        plot.left += metrics_.scaleWidth;
        plot.right -= metrics_.scaleWidth;
    } else if (scaleRight) {
        plot.right -= metrics_.scaleWidth;
    } else {
        plot.left += metrics_.scaleWidth;
    }
    const Rect& chart = metrics_.chart;
    // From here the plot is relative to the chart's corner; clientPlot moves it back. With the
    // chart and pane at 200, a left scale of 50 and barsLeft 10, plot.left is 60 and
    // clientPlot.left 260.
    plot = plot.Offset(-chart.left, -chart.top);
    plot.left += metrics_.barsLeft;
    plot.right -= metrics_.barsRight;
    plot.bottom -= metrics_.paneGap;
    // A lone pane is both first and last, so it gives up the top offset as well as the axis
    // height.
    if (frame.pricePane) plot.top += metrics_.gridTopOffset + 2;
    if (lastPane) plot.bottom -= metrics_.axisHeight;
    const int height = plot.bottom - plot.top;
    frame.plot = plot;
    frame.clientPlot = plot.Offset(chart.left, chart.top);

    // With no bars the pane shows a fixed 0 to 100 range; as the geometry is shared, the next pane
    // inherits it.
    if (!hasBars) {
        window_.barsOnScreen = 0;
        working_.valuePerPixel = -1.0f;
        working_.maximum = 100;
        working_.minimum = 0;
        frame.kind = PaneFrameKind::Placeholder;
        return frame;
    }
    frame.kind = PaneFrameKind::Unlisted;
    if (!hasPanes || input_.currentPane < 0) return frame;

    const CDrawViewInfo& info = *input_.data;
    const bool centred = id == INDICATOR_PRICE_AVERAGES || (IsTimeSharingPage(type) && id != INDICATOR_VOL);
    // NOTE: a range the user typed (Ctrl+Y; the painter put it back) stands
    // until Ctrl+D or another indicator in its pane: the bars do not replace
    // it, nor does the grid's rounding widen it by a step at every repaint.
    // The other panes stay automatic.
    const double typedMin = working_.minimum, typedMax = working_.maximum;
    if (centred) {
        const double found =
            CalcReferenceRange(info, window_.firstBar, window_.barsOnScreen, working_.minimum, working_.maximum, id);
        // Only the price averages keep the value as the frame's reference; other centred panes use
        // the range alone.
        if (id == INDICATOR_PRICE_AVERAGES) frame.reference = found;
    } else {
        CalcPaneRange(info, window_.firstBar, window_.barsOnScreen, working_.minimum, working_.maximum, id);
    }
    // The range is computed even when a typed one stands, because the reference above is still
    // needed; the typed limits then go back over it.
    if (keepRange) {
        working_.minimum = typedMin;
        working_.maximum = typedMax;
    }
    frame.kind = PaneFrameKind::Bare;
    // A plot lower than the axis height gets no grid and keeps the value per pixel it came in
    // with.
    if (height < metrics_.axisHeight) return frame;
    GridSteps steps;
    // Tested before centred, since a centred pane can hold a typed range too.
    if (keepRange)
        steps = KeptRangeGridSteps(height, working_.maximum, working_.minimum, id, type);
    else if (centred)
        steps = CalcCenteredGridStep(height, working_.maximum, working_.minimum, id);
    else
        steps = CalcGridStep(height, working_.maximum, working_.minimum, id, type);
    frame.count = steps.count;
    frame.step = steps.step;
    working_.valuePerPixel = steps.valuePerPixel;

    // Oscillator values are shown undivided, so the decimal scaling below is skipped.
    if (IsOscillator(id)) {
        working_.valueScale = 1.0;
        frame.kind = PaneFrameKind::Oscillator;
        return frame;
    }
    const ValueScale scale = FrameValueScale(id, working_.decimals);
    working_.valueScale = scale.divisor;
    frame.labelDecimals = scale.decimals;
    frame.divisor = scale.divisor;
    // The price pane's percentages against the reference price.
    if (id == INDICATOR_MA && type != ChartKind::TQTimeSharing) {
        tagALL_CODE_INFO* record = FindCodeInfo(input_.code);
        // Set before the lookup result is tested, so an unknown code leaves the pane without
        // percentages. A failed snapshot copy still ends as Values, with priceReference untouched.
        frame.kind = PaneFrameKind::Unreferenced;
        if (!record) return frame;
        tagQUOTE_SNAPSHOT snapshot{};
        if (TheStore().CopySnapshot(record, &snapshot)) {
            // The open stands in when there is no previous close. Prices are scaled integers:
            // 123450 with 2 decimals gives 1234.5.
            const double raw = snapshot.previousClose != 0 ? snapshot.previousClose : snapshot.open;
            frame.priceReference = raw / std::pow(10.0, static_cast<int8_t>(snapshot.decimals));
        }
    }
    frame.kind = PaneFrameKind::Values;
    return frame;
}

}  // namespace

bool LayOutBars(const BarLayoutInput& base, const Rect& alloc, bool manualDisplayCount, BarLayoutState& window) {
    BarLayoutInput input = base;
    input.rect = alloc;
    if (!manualDisplayCount) {
        // With the pitch kept only the window's start moves.
        BarLayoutState fitted = window;
        // Fitting runs on a copy, so whatever it does to the width or gap is dropped. This path
        // returns true even when no bar fits; Frame then sees a count of 0 and makes a
        // placeholder.
        const int fit = CalcBarsToFit(input, fitted);
        window.firstBar = fitted.firstBar;
        window.barsOnScreen = fit;
        return true;
    }
    // The count asked for comes in through window.barsOnScreen, so the caller must set it before
    // each call.
    input.requested = window.barsOnScreen;
    return CalcBarLayout(input, window) >= 0;
}

ChartLayout LayOutChart(const ChartLayoutInput& input, const ChartMetrics& metrics) {
    ChartLayout layout;
    layout.records = input.panes;
    layout.window = input.window;
    // The range each pane's frame starts from, as the pane before left it.
    PaneGeometry working;
    working.minimum = input.start.minimum;
    working.maximum = input.start.maximum;
    working.valuePerPixel = input.start.valuePerPixel;
    working.decimals = input.decimals;
    PaneLayout pane(input, metrics, layout.records, layout.window, working);
    for (size_t i = 0; i < layout.records.size(); ++i) {
        // The pane before left its own fitted count here; without the reset a manual count would
        // carry over from pane to pane.
        layout.window.barsOnScreen = input.displayCount;
        PaneScene& scene = layout.panes.emplace_back();
        scene.skipped = true;
        // Where the pane lay last: its titles go there.
        scene.geometry.rect = RectOf(layout.records[i].m_rcPlot);
        if (!input.hasSeries) continue;
        scene.skipped = false;
        // Works on a copy, so Frame still reads the old plot from the records until the new one is
        // stored below.
        PANE record = layout.records[i];
        const bool keepRange =
            input.userRange && input.typedPane == static_cast<int>(i) && input.typedIndexId == record.m_nIndexId;
        // While a typed range is on, each pane starts from its own record instead of the pane
        // before, so the typed limits cannot leak into its neighbours.
        if (input.userRange) {
            working.maximum = record.m_dRangeMax;
            working.minimum = record.m_dRangeMin;
            working.valuePerPixel = record.m_fRangeScale;
        }
        scene.frame = pane.Frame(RectOf(record.m_rcAlloc), record.m_nIndexId, keepRange);
        const Rect plot = scene.frame.Result();
        record.m_rcPlot = PaneRectOf(plot);
        working.rect = plot;
        record.m_dRangeMin = working.minimum;
        record.m_dRangeMax = working.maximum;
        record.m_fRangeScale = working.valuePerPixel;
        layout.records[i] = record;
        scene.geometry = working;
        const BarLayoutState& window = layout.window;
        // Taken after Frame, which may have moved the first bar; plot.left is the pixel where that
        // bar starts.
        scene.geometry.pitch = BarPitch{window.firstBar, window.barWidth, window.barGap, plot.left};
        scene.geometry.barsOnScreen = window.barsOnScreen;
        if (input.bars) {
            const BarSeries& bars = *input.bars;
            const int first = std::max(scene.geometry.pitch.firstBar, 0);
            // Added in 64 bits so the sum cannot overflow, then cut to the series: 40 bars from
            // 480 of 490 end at 490.
            const int end = static_cast<int>(std::min<int64_t>(
                static_cast<int64_t>(first) + scene.geometry.barsOnScreen, static_cast<int64_t>(bars.size())));
            scene.extremes = FindExtremeBars(bars, first, end, scene.geometry.barsOnScreen);
            // A negative index means no such bar was found, and the scene's value keeps its
            // default.
            if (scene.extremes.highest >= 0) scene.highest = bars[static_cast<size_t>(scene.extremes.highest)].high;
            if (scene.extremes.lowest >= 0) scene.lowest = bars[static_cast<size_t>(scene.extremes.lowest)].low;
        }
    }
    return layout;
}
