// The chart window's side of its composition: the layout from the bound
// chart data, the panes' parts, and the painters each pane's scene is
// handed to (frames, indicators, the price bars, the title lines).
#include "chart/ChartWindowSource.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "chart/ChartKind.h"
#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
#include "chart/FramePainters.h"
#include "chart/GridScale.h"
#include "chart/PaneParts.h"
#include "chart/PricePainters.h"
#include "chart/TitlePainters.h"
#include "indicators/IndicatorCatalogue.h"
#include "indicators/TargetData.h"
#include "market/AllCodeInfo.h"
#include "market/GB_ControlData.h"
#include "platform/ui/DrawStateSaver.h"

using namespace platform::ui;

namespace {

// An id without a catalogue row passes the first test, so IsTickIndicator alone decides for it.
// PaintPaneIndicator and TailAllowed both ask here, so a change alters what is painted as well as
// which charts may redraw just their tail.
bool PaintsBarsUnder(int id) {
    const IndicatorTraits* row = TraitsOf(id);
    if (row && (row->paint == IndicatorPaint::BandOverBars || row->paint == IndicatorPaint::SarMarks)) return false;
    return !IsTickIndicator(id);
}

// The kinds whose painters can leave out the bars before a given one.
bool PaintsFromABar(IndicatorPaint paint) {
    // A kind belongs here only if its painter honours a starting bar, because TailAllowed relies
    // on the list when it lets a trade redraw just the last columns. A kind left out costs a full
    // composition, nothing worse.
    constexpr IndicatorPaint kKinds[] = {
        IndicatorPaint::Curves,       IndicatorPaint::CurvesOverBars,  IndicatorPaint::BandOverBars,
        IndicatorPaint::CurvesPaneScale, IndicatorPaint::VolumeColumns, IndicatorPaint::MacdSticks,
        IndicatorPaint::CurvesUnprinted, IndicatorPaint::AmountColumns, IndicatorPaint::PricePane,
    };
    return std::find(std::begin(kKinds), std::end(kKinds), paint) != std::end(kKinds);
}

}  // namespace

int ChartWindowSource::SeriesLength() const { return m_view.CurrentSeriesCount(); }

std::vector<PaneSpot> ChartWindowSource::PaneSpots() const {
    std::vector<PaneSpot> spots;
    if (!m_view.m_pPanes || !m_view.m_pCycle) return spots;
    // The cycle picks the series that counts: ticks for DATATYPE_TICK, bars for the others. The
    // test is for a bound series, so one that is bound but empty still gets its spots.
    const bool hasData = *m_view.m_pCycle != DATATYPE_TICK ? m_view.m_pBars != nullptr : m_view.m_pTicks != nullptr;
    if (!hasData) return spots;
    return PaneSpotsOf(*m_view.m_pPanes, m_view.m_nMarginTop,
                       Size{m_composer.CompositionBitmap().Width(), m_composer.CompositionBitmap().Height()},
                       Size{m_composer.PaneBitmap().Width(), m_composer.PaneBitmap().Height()});
}

std::vector<Rect> ChartWindowSource::PaneRegions() const {
    return m_view.m_pPanes ? PaneRegionsOf(*m_view.m_pPanes, m_view.m_nMarginTop) : std::vector<Rect>{};
}

std::optional<ColorRef> ChartWindowSource::PaneFill() const {
    // Skin 5 has no fill colour on the screen, which the empty optional tells the caller. The
    // print scheme is filled under that skin too.
    if (g_nSkinType == 5 && !m_view.m_pPalette->m_bPrintScheme) return std::nullopt;
    return ChartBackground(*m_view.m_pPalette);
}

Rect ChartWindowSource::PaneArea() const { return PaneAreaOf(Metrics()); }

// Copies the view's fixed measures only. The title height and half label depend on fonts, so
// ComputeLayout adds them afterwards, and PaneArea works without them.
ChartMetrics ChartWindowSource::Metrics() const {
    ChartMetrics metrics;
    metrics.chart = m_view.m_rcChart;
    metrics.scaleWidth = m_view.m_nScaleWidth;
    metrics.barsLeft = m_view.m_nBarsLeft;
    metrics.barsRight = m_view.m_nBarsRight;
    metrics.paneGap = m_view.m_nPaneGap;
    metrics.gridTopOffset = m_view.m_nGridTopOffset;
    metrics.axisHeight = m_view.m_nAxisHeight;
    return metrics;
}

// Gathers the view's state into one input and hands it to LayOutChart, without storing the result:
// the page node changes only in TakeLayout. Missing pointers leave the input's defaults in place,
// so an unbound view can be laid out too.
ChartLayout ChartWindowSource::ComputeLayout() {
    ChartLayoutInput input;
    if (m_view.m_pPanes) input.panes = *m_view.m_pPanes;
    input.data = m_view.IsBound() ? m_view.ViewInfo() : nullptr;
    input.hasSeries = m_view.m_pCycle && (*m_view.m_pCycle != DATATYPE_TICK ? m_view.m_pBars != nullptr
                                                                     : m_view.m_pTicks != nullptr);
    // On the tick cycle the layout gets no bars even if the view still holds some, so it cannot
    // scale a pane by a series that is not shown.
    input.bars = m_view.m_pCycle && *m_view.m_pCycle != DATATYPE_TICK ? m_view.m_pBars : nullptr;
    input.currentPane = m_view.m_pCurPane ? *m_view.m_pCurPane : -1;
    input.chartKind = m_view.Kind();
    if (m_view.m_pCode) input.code = *m_view.m_pCode;
    // The window is taken whole or not at all: with one of the four pointers missing, all four
    // values stay at their defaults instead of mixing two states.
    if (m_view.m_pFirstBar && m_view.m_pBarsOnScreen && m_view.m_pBarWidth && m_view.m_pBarGap)
        input.window =
            BarLayoutState{*m_view.m_pFirstBar, *m_view.m_pBarsOnScreen, *m_view.m_pBarWidth, *m_view.m_pBarGap};
    // The fallback reads the window filled just above, so this line has to stay after it.
    input.displayCount = m_view.m_pDisplayCount ? *m_view.m_pDisplayCount : input.window.barsOnScreen;
    input.manualDisplayCount = g_bManualDisplayCount != 0;
    // Each pane's bars are laid out from the bars asked for.
    if (input.data) input.barInput = m_view.LayoutInputOf(Rect{}, input.displayCount);
    input.decimals = m_view.m_nDecimals;
    const PaneGeometry start = m_view.InputPane();
    input.start = PaneValueRange{start.minimum, start.maximum, start.valuePerPixel};
    input.userRange = m_view.m_bUserRange;
    input.typedPane = m_view.m_typedRange.pane;
    input.typedIndexId = m_view.m_typedRange.indexId;

    ChartMetrics metrics = Metrics();
    // Text can be measured only once the composer has its context; until then both heights keep
    // their defaults. The saver puts back the font that the two selections replace.
    if (m_composer.Ready()) {
        DrawStateSaver saved(m_composer.CompositionContext());
        const ChartKind type = input.chartKind;
        m_composer.CompositionContext().SelectFont(m_view.m_pPalette->m_lfFonts[FONT_TITLE]);
        // The two TQ kinds get 20 pixels more above the plot: a text 12 pixels high gives 12 on
        // the other charts and 32 on these.
        metrics.titleHeight = m_composer.CompositionContext().GetTextExtent("yin").height +
                              (type == ChartKind::TQTimeSharing || type == ChartKind::TQDay ? 20 : 0);
        m_composer.CompositionContext().SelectFont(m_view.m_pPalette->m_lfFonts[FONT_SCALE]);
        // Integer division rounds the half down, so a label 13 pixels high counts 6.
        metrics.halfLabel = m_composer.CompositionContext().GetTextExtent("yin").height / 2;
    }
    return LayOutChart(input, metrics);
}

// NOTE: the one place a composition's compute step writes the page node:
// the pane records' plots and ranges and the visible window.
void ChartWindowSource::TakeLayout(const ChartLayout& layout) {
    // Records are copied over the old ones only while the counts agree; a layout made for another
    // pane list would otherwise write past the end or leave old records among new ones. Copying in
    // place also keeps the addresses of the elements.
    if (m_view.m_pPanes && m_view.m_pPanes->size() == layout.records.size())
        std::copy(layout.records.begin(), layout.records.end(), m_view.m_pPanes->begin());
    // A layout without records says nothing about the bars, so the page's visible window then
    // stays as it was.
    if (m_view.m_pFirstBar && m_view.m_pBarsOnScreen && m_view.m_pBarWidth && m_view.m_pBarGap &&
        !layout.records.empty()) {
        *m_view.m_pFirstBar = layout.window.firstBar;
        *m_view.m_pBarsOnScreen = layout.window.barsOnScreen;
        *m_view.m_pBarWidth = layout.window.barWidth;
        *m_view.m_pBarGap = layout.window.barGap;
    }
}

// Computes and stores in one go, so the returned layout matches what the page node has been
// offered. Code that must leave the node alone calls ComputeLayout instead.
ChartLayout ChartWindowSource::LayOutChartNow() {
    ChartLayout layout = ComputeLayout();
    TakeLayout(layout);
    return layout;
}

void ChartWindowSource::DrawTitles(DeviceContext& dc, const std::vector<PaneScene>& scenes, bool tail) {
    if (!m_view.m_pTreeNode || !m_view.m_pPanes) return;
    // A tail redraw takes the plain title lines whatever the page; this agrees with TailAllowed,
    // which turns intraday title pages away. The words are fetched for the same choice, so both
    // must use this one flag.
    const bool intraday = !tail && m_view.IsIntradayTitlePage();
    const TitleWords words = m_view.TitleWordsOf(intraday);
    if (intraday)
        PaintIntradayTitleLines(dc, scenes, words);
    else
        PaintTitleLines(dc, scenes, words);
}

// Text height in the title font plus 5 pixels, so 12 gives 17. TitleParts and TailTitleParts share
// it, which keeps the full and the tail redraw agreed on how far titles reach.
int ChartWindowSource::TitleRise() {
    DrawStateSaver saved(m_composer.CompositionContext());
    m_composer.CompositionContext().SelectFont(m_view.m_pPalette->m_lfFonts[FONT_TITLE]);
    return m_composer.CompositionContext().GetTextExtent("dong").height + 5;
}

// An empty rectangle stands for no panel while the crosshair is off, so callers can pass the
// result on without asking.
Rect ChartWindowSource::CursorPanelPart() const {
    return m_view.CrosshairOn() ? Rect{0, 0, m_view.m_nScaleWidth, CDrawGraphView::kCursorPanelHeight} : Rect{};
}

std::vector<Rect> ChartWindowSource::TitleParts(const Rect& area) {
    if (!m_view.m_pPanes) return {};
    return TitlePartsOf(*m_view.m_pPanes, area, Point{m_view.m_nMarginLeft, m_view.m_nMarginTop}, TitleRise(),
                        CursorPanelPart());
}

void ChartWindowSource::PanesPainted(const std::vector<PaneScene>& scenes) {
    // Runs from the last pane to the first and stops at the first one that was drawn: with three
    // scenes of which the last is skipped, the input pane becomes 1. If all are skipped, the
    // former input pane stays. The decrement inside the test keeps the unsigned index from
    // wrapping in the body.
    for (size_t i = scenes.size(); i-- > 0;)
        if (!scenes[i].skipped) {
            m_view.m_nInputPane = static_cast<int>(i);
            return;
        }
}

void ChartWindowSource::PaintPaneIndicator(int paneIndex, const PaneScene& scene) {
    // A valuePerPixel of exactly -1 means there is no scale to paint by, so neither the bars nor
    // the indicator are drawn.
    if (scene.geometry.valuePerPixel == -1.0f || m_view.m_pCode->empty()) return;
    const PANE record = (*m_view.m_pPanes)[static_cast<size_t>(paneIndex)];
    // The bars go first so that the indicator lies over them. They take the price range from
    // PriceRangeUnder, not the pane's own range, since the indicator's values need not be prices.
    if (record.m_nFlag == 0 && PaintsBarsUnder(record.m_nIndexId)) {
        const PaneValueRange range = PriceRangeUnder(paneIndex, scene.geometry);
        if (m_view.m_pBars)
            PaintPriceBarsUnder(m_composer.PaneContext(), scene.geometry.MovedTo(m_view.m_rcChart.TopLeft()),
                                range.minimum, range.maximum, *m_view.m_pBars, *m_view.m_pPalette, m_view.Kind());
    }
    DrawIndicator(record.m_nIndexId, m_composer.PaneContext(), m_view.m_rcChart.TopLeft(), scene.geometry);
}

// Tells whether a trade may redraw just the last columns. Each test names a state in which the
// rest of the picture could change or could not be left out, and a single failing pane sends the
// whole chart to a full composition.
bool ChartWindowSource::TailAllowed() const {
    if (!m_view.IsBound() || !m_view.m_pPanes || !m_view.m_pBars || !m_view.m_pCode ||
        *m_view.m_pCycle == DATATYPE_TICK)
        return false;
    const ChartKind type = m_view.Kind();
    if (m_view.IsIntradayPageType() || IsTimeSharingPage(type) || m_view.IsIntradayTitlePage() ||
        type == ChartKind::TQTimeSharing || type == ChartKind::TQDay)
        return false;
    // Styles other than 0 and 1 paint another indicator's row in place of the bars, and skin 5 has
    // no fill colour to lay under redrawn columns.
    if ((g_nBarStyle != 0 && g_nBarStyle != 1) || g_nSkinType == 5 || m_view.m_pPalette->m_bPrintScheme ||
        m_view.m_bPrinting)
        return false;
    for (const PANE& pane : *m_view.m_pPanes) {
        const IndicatorTraits* row = TraitsOf(pane.m_nIndexId);
        if (!row || !PaintsFromABar(row->paint)) return false;
        // Bars under an indicator follow a price range that PriceRangeUnder works out anew at each
        // paint, so a trade may shift all of them.
        if (pane.m_nFlag == 0 && PaintsBarsUnder(pane.m_nIndexId)) return false;
    }
    return true;
}

std::vector<IndicatorLine> ChartWindowSource::SceneLines() const {
    const CDrawViewInfo* info = m_view.ViewInfo();
    if (!info || !m_view.m_pPanes) return {};
    return PaneLinesOf(*info, *m_view.m_pPanes);
}

// DrawPaneMarks serves here to take the marks off, which is why it is called only while they are
// shown.
void ChartWindowSource::TailBegins() {
    // The pane buffer without the marks of the last trade, as a full composition leaves it.
    if (m_composer.PaneMarksShown()) m_view.DrawPaneMarks();
}

// Needs a pane list, which TailAllowed demands before it permits a tail.
std::vector<Rect> ChartWindowSource::TailTitleParts(const Rect& area) {
    return TailTitlePartsOf(*m_view.m_pPanes, area, Point{m_view.m_nMarginLeft, m_view.m_nMarginTop}, TitleRise(),
                            CursorPanelPart());
}

PaneValueRange ChartWindowSource::PriceRangeUnder(int paneIndex, const PaneGeometry& pane) {
    CDrawViewInfo& info = *m_view.ViewInfo();
    // NOTE: the indicators of the list the chart loads are brought up to
    // date as if the pane showed the price averages, whose range the bars
    // take; the pane list itself is left as it is.
    const std::vector<PANE>& loaded = m_view.IsIntradayPageType() ? info.m_aIntradayPane : info.m_aPane;
    std::vector<PANE> panes = loaded;
    // The index counts in the view's current list, so it is applied only if that is the very list
    // loaded, compared by address. In another list it could name a different pane or none.
    if (m_view.m_pPanes == &loaded) panes[static_cast<size_t>(paneIndex)].m_nIndexId = INDICATOR_MA;
    LoadPaneIndicators(info, panes, false);
    PaneValueRange range;
    // Fills both ends of the range from the visible bars alone, so the bars under an indicator
    // rescale as the chart scrolls. It must follow the load, whose averages it reads.
    CalcPaneRange(info, pane.pitch.firstBar, pane.barsOnScreen, range.minimum, range.maximum, INDICATOR_MA);
    return range;
}

void ChartWindowSource::DrawIndicator(int id, DeviceContext& dc, Point origin, const PaneGeometry& pane) {
    // Ids without a row (40 and above 41) draw nothing.
    if (const IndicatorTraits* row = TraitsOf(id))
        PaintIndicator(dc, origin, *row, row->block(*m_view.ViewInfo()), pane);
}

// Draws one of two parts per call: the time axis, which only the price pane has, or the scale. The
// ink is selected anew for each, so neither part depends on the other having run.
void ChartWindowSource::PaintPaneFrame(DeviceContext& dc, const PaneScene& scene, FramePart part) {
    const PaneFrame& frame = scene.frame;
    if (frame.kind == PaneFrameKind::Unlaid) return;
    const ChartKind type = m_view.Kind();
    DrawStateSaver saved(dc);
    SelectFrameInk(dc, *m_view.m_pPalette, type);
    // NOTE: the axis puts back what it selects, so the scale starts alike
    // with the axis drawn before it or not.
    if (part == FramePart::Axis) {
        if (frame.pricePane) m_view.DrawTimeAxis(dc, frame.axisPlot, scene.geometry);
        return;
    }
    PaintFrameScale(dc, scene, FrameStyle{*m_view.m_pPalette, type, m_view.m_nAxisHeight, m_view.m_nScaleWidth,
                                          m_view.m_nBarsRight, m_view.m_bShowGrid != 0});
}

// The two values change at different times: OnBeginPrinting sets the black switch and
// OnEndPrinting clears it, while BlackAndWhitePicture swaps the palette only as long as it paints.
PaneInk ChartWindowSource::Ink() const { return PaneInk{*m_view.m_pPalette, m_view.m_bPrintBlack != 0}; }

void ChartWindowSource::PaintIndicator(DeviceContext& dc, Point origin, const IndicatorTraits& row,
                                       const void* block, const PaneGeometry& pane) {
    // The price pane is put together from several painters and ignores the block. DrawPricePane
    // may come back here with another row, which must not be of the PricePane kind or the two
    // would call each other without end.
    if (row.paint == IndicatorPaint::PricePane) return DrawPricePane(dc, origin, pane);
    PaintIndicatorPane(dc, pane.MovedTo(origin), row, block, m_view.m_pBars, Ink(), g_nBarStyle);
}

void ChartWindowSource::DrawPricePane(DeviceContext& dc, Point origin, const PaneGeometry& pane) {
    // The averages are painted before the bars, which therefore cover them where they cross. This
    // switch is the view's own; DrawMainMA also asks the program-wide one, and both must be on.
    if (m_view.m_bShowMA) DrawMainMA(dc, origin, pane);
    if (g_nBarStyle == 0 || g_nBarStyle == 1) return DrawKLineBars(dc, origin, g_nBarStyle, pane);
    // The other bar styles draw another row's picture in place of the bars.
    constexpr int kStyleRows[] = {INDICATOR_TOWER, INDICATOR_OPEN_CLOSE};
    // Two rows allow styles 2 and 3, which become index 0 and 1 below. Any other number leaves the
    // pane with its averages only.
    if (g_nBarStyle < 2 || g_nBarStyle >= 2 + static_cast<int>(std::size(kStyleRows))) return;
    const IndicatorTraits& row = *TraitsOf(kStyleRows[g_nBarStyle - 2]);
    CDrawViewInfo& info = *m_view.ViewInfo();
    // This row need not belong to any pane, so its data is brought up to date here before the
    // block is read.
    if (row.load) row.load(info, false);
    PaintIndicator(dc, origin, row, row.block(info), pane);
}

void ChartWindowSource::DrawKLineBars(DeviceContext& dc, Point origin, int barMode, const PaneGeometry& pane) {
    if (m_view.m_pBars) DrawPriceBars(dc, pane.MovedTo(origin), *m_view.m_pBars, *m_view.m_pPalette, barMode);
}

void ChartWindowSource::DrawMainMA(DeviceContext& dc, Point origin, const PaneGeometry& pane) {
    if (!g_bShowMA || !m_view.m_pBars || !m_view.IsBound()) return;
    // A window that starts at or past the end has no bar to draw: with 200 bars the last valid
    // start is 199.
    if (pane.pitch.firstBar >= static_cast<int>(m_view.m_pBars->size())) return;
    const int index = TheStore().FindCode(*m_view.m_pCode);
    tagALL_CODE_INFO* record = GetCodeInfoAt(index);
    // Without a store record the averages are left out altogether, while DrawPricePane still goes
    // on to the bars.
    if (!record) return;
    tagQUOTE_SNAPSHOT snapshot{};
    TheStore().CopySnapshot(record, &snapshot);
    AverageSignals signals;
    signals.shown = ShowsAverageSignals(record->m_cExchangeId, *m_view.m_pCycle);
    signals.arrows = m_view.m_bArrowIndex;
    signals.boxes = m_view.m_bProIndex;
    // Turns the decimals into a factor, read as a signed byte: 2 gives 0.01 and 0 gives 1.
    signals.priceFactor = std::pow(10.0, -static_cast<int8_t>(snapshot.decimals));
    DrawPriceAverages(dc, pane.MovedTo(origin), *m_view.m_pBars, m_view.ViewInfo()->m_IndexMA, *m_view.m_pPalette,
                      signals);
}
