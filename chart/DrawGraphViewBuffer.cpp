// The painting pipeline: the chart is composed off screen in two buffers,
// its scene computed first and then painted (DrawBuffer), or after a live
// trade only its tail (ComposeTail); a paint only copies the composition
// with the overlays (OnDraw). Also the cached pictures of the chart.
#include <algorithm>
#include <vector>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "chart/ChartComposer.h"
#include "chart/ChartLayout.h"
#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
#include "chart/ChartKind.h"
#include "chart/PaneParts.h"
#include "chart/QuoteStrip.h"
#include "chart/GridScale.h"
#include "chart/PaneRange.h"
#include "chart/ScreenshotCache.h"
#include "common/LogWriters.h"
#include "common/QX_TOOL.h"
#include "indicators/IndicatorCatalogue.h"
#include "indicators/TargetData.h"
#include "market/Stock.h"
#include "market/GB_ControlData.h"
#include "market/AllCodeInfo.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/ui/DrawStateSaver.h"

using namespace platform::ui;

namespace {

Rect ToRect(const PANE_RECT& rect) { return Rect{rect.left, rect.top, rect.right, rect.bottom}; }

bool PaintsBarsUnder(int id) {
    const IndicatorTraits* row = TraitsOf(id);
    if (row && (row->paint == IndicatorPaint::BandOverBars || row->paint == IndicatorPaint::SarMarks)) return false;
    return !IsTickIndicator(id);
}

// The kinds whose painters can leave out the bars before a given one.
bool PaintsFromABar(IndicatorPaint paint) {
    constexpr IndicatorPaint kKinds[] = {
        IndicatorPaint::Curves,       IndicatorPaint::CurvesOverBars,  IndicatorPaint::BandOverBars,
        IndicatorPaint::CurvesPaneScale, IndicatorPaint::VolumeColumns, IndicatorPaint::MacdSticks,
        IndicatorPaint::CurvesUnprinted, IndicatorPaint::AmountColumns, IndicatorPaint::PricePane,
    };
    return std::find(std::begin(kKinds), std::end(kKinds), paint) != std::end(kKinds);
}

}  // namespace

ColorRef ChartBackground(const CChartPalette& palette) {
    if (palette.m_bPrintScheme) return palette.Color(SLOT_BACKGROUND);
    switch (g_nSkinType) {
    case 0: return Rgb(254, 248, 252);
    case 1:
    case 8: return Rgb(0, 0, 0);
    case 7: return palette.Color(SLOT_BACKGROUND);
    default: return g_crChartBack;
    }
}


bool CDrawGraphView::BuildScreenshotPath(std::string& path) const {
    if (!m_pCycle || !m_pCode) return false;
    return ::BuildScreenshotPath(*m_pCode, *m_pCycle, path);
}

void CDrawGraphView::RegisterScreenshot() {
    if (m_pCode) ::RegisterScreenshot(*m_pCode);
}

bool CDrawGraphView::AwaitsItsBars() const { return !m_pBars || m_pBars->size() <= 1; }

bool CDrawGraphView::HasCachedScreenshot() const {
    std::string path;
    return BuildScreenshotPath(path) && platform::FileExists(path);
}

bool CDrawGraphView::CopyCachedScreenshot() {
    // NOTE: the picture stands for the chart only while its series has no
    // bars to show; with the bars there the composition covers all of it,
    // so the picture's file is not looked for on every composition.
    if (!AwaitsItsBars()) return false;
    std::string path;
    if (!BuildScreenshotPath(path) || !platform::FileExists(path)) return false;
    // NOTE: a damaged picture is skipped: the chart is composed as usual.
    std::optional<Bitmap> picture = Bitmap::LoadFile(path);
    if (!picture || picture->IsNull()) return false;
    m_composer.CompositionContext().BitBlt(0, 0, picture->Width(), picture->Height(), *picture, 0, 0, SRCCOPY);
    return true;
}

void CDrawGraphView::FillBackground() {
    const int width = m_rcChart.Width();
    const int height = m_rcChart.Height();
    if (g_nSkinType == 5 && !m_pPalette->m_bPrintScheme) {
        m_composer.PaneContext().FillSolidRect(Rect{0, 0, width, height}, g_crChartBack);
        std::optional<Bitmap> picture = Bitmap::LoadFile(platform::InstallFolder() + "IMAGE\\h80.bmp");
        // NOTE: without its picture the skin's colour, not the last picture
        // (a printed one, say), is under the panes.
        if (picture && !picture->IsNull())
            m_composer.CompositionContext().StretchBlt(Rect{0, 0, width, height}, *picture, Rect{0, 0, picture->Width(), picture->Height()},
                                 SRCCOPY);
        else
            m_composer.CompositionContext().FillSolidRect(Rect{0, 0, width, height}, g_crChartBack);
        return;
    }
    m_composer.FillOutsidePanes(ChartBackground(*m_pPalette), Size{width, height}, PaneArea(), PaneSpots());
}

std::vector<PaneSpot> CDrawGraphView::PaneSpots() const {
    std::vector<PaneSpot> spots;
    if (!m_pPanes || !m_pCycle) return spots;
    const bool hasData = *m_pCycle != DATATYPE_TICK ? m_pBars != nullptr : m_pTicks != nullptr;
    if (!hasData) return spots;
    return PaneSpotsOf(*m_pPanes, m_nMarginTop,
                       Size{m_composer.CompositionBitmap().Width(), m_composer.CompositionBitmap().Height()},
                       Size{m_composer.PaneBitmap().Width(), m_composer.PaneBitmap().Height()});
}

std::vector<Rect> CDrawGraphView::PaneRegions() const {
    return m_pPanes ? PaneRegionsOf(*m_pPanes, m_nMarginTop) : std::vector<Rect>{};
}

std::optional<ColorRef> CDrawGraphView::PaneFill() const {
    if (g_nSkinType == 5 && !m_pPalette->m_bPrintScheme) return std::nullopt;
    return ChartBackground(*m_pPalette);
}

void CDrawGraphView::ComposePending() {
    if (!m_composer.CompositionOwed()) return;
    const bool marks = m_composer.PaneMarksOwed();
    if (!ComposeTail()) DrawBuffer();
    if (marks) DrawPaneMarks();
}

Rect CDrawGraphView::PaneArea() const { return PaneAreaOf(Metrics()); }

ChartMetrics CDrawGraphView::Metrics() const {
    ChartMetrics metrics;
    metrics.chart = m_rcChart;
    metrics.scaleWidth = m_nScaleWidth;
    metrics.barsLeft = m_nBarsLeft;
    metrics.barsRight = m_nBarsRight;
    metrics.paneGap = m_nPaneGap;
    metrics.gridTopOffset = m_nGridTopOffset;
    metrics.axisHeight = m_nAxisHeight;
    return metrics;
}

ChartLayout CDrawGraphView::ComputeLayout() {
    ChartLayoutInput input;
    if (m_pPanes) input.panes = *m_pPanes;
    input.data = IsBound() ? ViewInfo() : nullptr;
    input.hasSeries = m_pCycle && (*m_pCycle != DATATYPE_TICK ? m_pBars != nullptr : m_pTicks != nullptr);
    input.bars = m_pCycle && *m_pCycle != DATATYPE_TICK ? m_pBars : nullptr;
    input.currentPane = m_pCurPane ? *m_pCurPane : -1;
    input.chartKind = Kind();
    if (m_pCode) input.code = *m_pCode;
    if (m_pFirstBar && m_pBarsOnScreen && m_pBarWidth && m_pBarGap)
        input.window = BarLayoutState{*m_pFirstBar, *m_pBarsOnScreen, *m_pBarWidth, *m_pBarGap};
    input.displayCount = m_pDisplayCount ? *m_pDisplayCount : input.window.barsOnScreen;
    input.manualDisplayCount = g_bManualDisplayCount != 0;
    // Each pane's bars are laid out from the bars asked for.
    if (input.data) input.barInput = LayoutInputOf(Rect{}, input.displayCount);
    input.decimals = m_nDecimals;
    const PaneGeometry start = InputPane();
    input.start = PaneValueRange{start.minimum, start.maximum, start.valuePerPixel};
    input.userRange = m_bUserRange;
    input.typedPane = m_typedRange.pane;
    input.typedIndexId = m_typedRange.indexId;

    ChartMetrics metrics = Metrics();
    if (m_composer.Ready()) {
        DrawStateSaver saved(m_composer.CompositionContext());
        const ChartKind type = input.chartKind;
        m_composer.CompositionContext().SelectFont(m_pPalette->m_lfFonts[FONT_TITLE]);
        metrics.titleHeight = m_composer.CompositionContext().GetTextExtent("yin").height +
                              (type == ChartKind::TQTimeSharing || type == ChartKind::TQDay ? 20 : 0);
        m_composer.CompositionContext().SelectFont(m_pPalette->m_lfFonts[FONT_SCALE]);
        metrics.halfLabel = m_composer.CompositionContext().GetTextExtent("yin").height / 2;
    }
    return LayOutChart(input, metrics);
}

// NOTE: the one place a composition's compute step writes the page node:
// the pane records' plots and ranges and the visible window.
void CDrawGraphView::TakeLayout(const ChartLayout& layout) {
    if (m_pPanes && m_pPanes->size() == layout.records.size())
        std::copy(layout.records.begin(), layout.records.end(), m_pPanes->begin());
    if (m_pFirstBar && m_pBarsOnScreen && m_pBarWidth && m_pBarGap && !layout.records.empty()) {
        *m_pFirstBar = layout.window.firstBar;
        *m_pBarsOnScreen = layout.window.barsOnScreen;
        *m_pBarWidth = layout.window.barWidth;
        *m_pBarGap = layout.window.barGap;
    }
}

ChartLayout CDrawGraphView::LayOutChartNow() {
    ChartLayout layout = ComputeLayout();
    TakeLayout(layout);
    return layout;
}

void CDrawGraphView::DrawBuffer() {
    if (!m_pTreeNode || !m_composer.Ready()) return;
    const auto started = std::chrono::steady_clock::now();
    // Whatever asks for a composition takes the merged updates with it.
    m_composer.BeginFull();
    if (m_composer.TakeIndicatorsStale()) RecomputeIndicators(false);
    if (CopyCachedScreenshot()) return;
    FillBackground();
    m_composer.ComposeFull(*this, Size{m_rcChart.Width(), m_rcChart.Height()}, m_rcChart.left);
    FinishComposition(started);
}

void CDrawGraphView::DrawTitles(DeviceContext& dc, const std::vector<PaneScene>& scenes, bool tail) {
    if (!m_pTreeNode || !m_pPanes) return;
    const bool intraday = !tail && IsIntradayTitlePage();
    const TitleWords words = TitleWordsOf(intraday);
    if (intraday)
        PaintIntradayTitleLines(dc, scenes, words);
    else
        PaintTitleLines(dc, scenes, words);
}

int CDrawGraphView::TitleRise() {
    DrawStateSaver saved(m_composer.CompositionContext());
    m_composer.CompositionContext().SelectFont(m_pPalette->m_lfFonts[FONT_TITLE]);
    return m_composer.CompositionContext().GetTextExtent("dong").height + 5;
}

Rect CDrawGraphView::CursorPanelPart() const {
    return CrosshairOn() ? Rect{0, 0, m_nScaleWidth, kCursorPanelHeight} : Rect{};
}

std::vector<Rect> CDrawGraphView::TitleParts(const Rect& area) {
    if (!m_pPanes) return {};
    return TitlePartsOf(*m_pPanes, area, Point{m_nMarginLeft, m_nMarginTop}, TitleRise(), CursorPanelPart());
}

void CDrawGraphView::FinishComposition(std::chrono::steady_clock::time_point started) {
    const int paneCount = m_pPanes ? static_cast<int>(m_pPanes->size()) : 0;
    const int current = m_pCurPane ? *m_pCurPane : -1;
    const bool currentInList = current >= 0 && current < paneCount;
    if (paneCount >= 2 && currentInList) m_nInputPane = current;
    if (currentInList) m_rcGraphDefault = ToRect((*m_pPanes)[static_cast<size_t>(current)].m_rcPlot);
    SyncScrollBar();

    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    char line[96];
    std::snprintf(line, sizeof line, "###CDrawGraphView::drawbuffer(): %d\r\n", static_cast<int>(elapsed));
    WriteDownLoadLog(line);
}

void CDrawGraphView::PanesPainted(const std::vector<PaneScene>& scenes) {
    for (size_t i = scenes.size(); i-- > 0;)
        if (!scenes[i].skipped) {
            m_nInputPane = static_cast<int>(i);
            return;
        }
}

PaneGeometry CDrawGraphView::InputPane() const {
    PaneGeometry pane;
    pane.decimals = m_nDecimals;
    if (!m_pPanes || m_nInputPane < 0 || m_nInputPane >= static_cast<int>(m_pPanes->size())) return pane;
    const PANE& record = (*m_pPanes)[static_cast<size_t>(m_nInputPane)];
    pane.rect = ToRect(record.m_rcPlot);
    pane.minimum = record.m_dRangeMin;
    pane.maximum = record.m_dRangeMax;
    pane.valuePerPixel = record.m_fRangeScale;
    return pane;
}

void CDrawGraphView::PaintPaneIndicator(int paneIndex, const PaneScene& scene) {
    if (scene.geometry.valuePerPixel == -1.0f || m_pCode->empty()) return;
    const PANE record = (*m_pPanes)[static_cast<size_t>(paneIndex)];
    if (record.m_nFlag == 0 && PaintsBarsUnder(record.m_nIndexId)) {
        const PaneValueRange range = PriceRangeUnder(paneIndex, scene.geometry);
        if (m_pBars)
            PaintPriceBarsUnder(m_composer.PaneContext(), PaneIn(scene.geometry, m_rcChart.TopLeft()), range.minimum,
                                range.maximum, *m_pBars, *m_pPalette, Kind());
    }
    DrawIndicator(record.m_nIndexId, m_composer.PaneContext(), m_rcChart.TopLeft(), scene.geometry);
}

bool CDrawGraphView::TailAllowed() const {
    if (!IsBound() || !m_pPanes || !m_pBars || !m_pCode || *m_pCycle == DATATYPE_TICK) return false;
    const ChartKind type = Kind();
    if (IsIntradayPageType() || IsTimeSharingPage(type) || IsIntradayTitlePage() || type == ChartKind::TQTimeSharing || type == ChartKind::TQDay)
        return false;
    if ((g_nBarStyle != 0 && g_nBarStyle != 1) || g_nSkinType == 5 || m_pPalette->m_bPrintScheme || m_bPrinting)
        return false;
    for (const PANE& pane : *m_pPanes) {
        const IndicatorTraits* row = TraitsOf(pane.m_nIndexId);
        if (!row || !PaintsFromABar(row->paint)) return false;
        if (pane.m_nFlag == 0 && PaintsBarsUnder(pane.m_nIndexId)) return false;
    }
    return true;
}

// The lines of the panes' rows, in pane order.
std::vector<IndicatorLine> CDrawGraphView::SceneLines() const {
    std::vector<IndicatorLine> lines;
    CDrawViewInfo* info = ViewInfo();
    if (!info || !m_pPanes) return lines;
    for (const PANE& pane : *m_pPanes) {
        const IndicatorTraits* row = TraitsOf(pane.m_nIndexId);
        if (!row) continue;
        if (row->paint == IndicatorPaint::PricePane) {
            for (const INDEX_LINE& line : info->m_IndexMA)
                lines.push_back(IndicatorLine{&line.m_arValue, line.m_nMaType == 1 ? 0 : line.m_nDays - 1, 0});
            continue;
        }
        for (const IndicatorLine& line : LinesOfBlock(*row, row->block(*info)).All()) lines.push_back(line);
    }
    return lines;
}

bool CDrawGraphView::ComposeTail() {
    if (!m_composer.TailReady() || !TailAllowed()) return false;
    if (CurrentSeriesCount() != m_composer.Scene().seriesCount || m_pPanes->size() != m_composer.Scene().panes.size()) return false;
    if (AwaitsItsBars() && HasCachedScreenshot()) return false;
    const auto started = std::chrono::steady_clock::now();
    if (m_composer.TakeIndicatorsStale()) RecomputeIndicators(false);
    if (!m_composer.ComposeTail(*this, LayOutChartNow().panes)) return false;
    FinishComposition(started);
    return true;
}

void CDrawGraphView::TailBegins() {
    // The pane buffer without the marks of the last trade, as a full composition leaves it.
    if (m_composer.PaneMarksShown()) DrawPaneMarks();
}

std::vector<Rect> CDrawGraphView::TailTitleParts(const Rect& area) {
    return TailTitlePartsOf(*m_pPanes, area, Point{m_nMarginLeft, m_nMarginTop}, TitleRise(), CursorPanelPart());
}

PaneValueRange CDrawGraphView::PriceRangeUnder(int paneIndex, const PaneGeometry& pane) {
    PaneValueRange range;
    PANE& listed = (*m_pPanes)[static_cast<size_t>(paneIndex)];
    const int shown = listed.m_nIndexId;
    const uint8_t savedGrid = *m_pGridFlag;
    *m_pGridFlag = 0;
    // The pane shows the price averages while the bars' range is computed.
    listed.m_nIndexId = INDICATOR_MA;
    if (IsIntradayPageType())
        LoadIntradayTargetData(*ViewInfo(), false);
    else
        LoadTargetData(*ViewInfo(), false);
    CalcPaneRange(*ViewInfo(), pane.pitch.firstBar, pane.barsOnScreen, range.minimum, range.maximum, INDICATOR_MA);
    *m_pGridFlag = savedGrid;
    listed.m_nIndexId = shown;
    return range;
}

void CDrawGraphView::DrawIndicator(int id, DeviceContext& dc, Point origin, const PaneGeometry& pane) {
    // Ids without a row (40 and above 41) draw nothing.
    if (const IndicatorTraits* row = TraitsOf(id)) PaintIndicator(dc, origin, *row, row->block(*ViewInfo()), pane);
}

namespace {

// The strip's band by skin: 0 and 7, 1, the others.
ColorRef StripBandColor(int skin) {
    if (skin == 1) return Rgb(0x99, 0x75, 0x11);
    // NOTE: the other skins' strip colours are the skin code's; until it
    // sets them they take the first skin's band.
    return Rgb(0x70, 0x70, 0x89);
}

}  // namespace

void CDrawGraphView::DrawQuoteBox(DeviceContext& dc) {
    if (m_nMarginTop == 0 || !m_pCode) return;
    const int titleMode = m_pTitleMode ? *m_pTitleMode : 2;
    Font font = m_lfChart;
    if (g_nSkinType == 7) font.weight = FW_BOLD;
    DrawStateSaver saved(dc);
    dc.SelectFont(font);
    dc.SetBkMode(TRANSPARENT);
    const int cy = dc.GetTextExtent("1").height;
    const Rect client = ClientRect();
    dc.FillSolidRect(Rect{client.left, 0, client.right, m_nMarginTop}, ChartBackground(*m_pPalette));
    const int right = m_nMarginLeft + m_rcChart.Width();
    const bool print = m_pPalette->m_bPrintScheme;
    dc.FillSolidRect(Rect{0, 0, right - 1, std::min(m_nMarginTop, QuoteBandHeight(titleMode, cy))},
                     print ? ChartBackground(*m_pPalette) : StripBandColor(g_nSkinType));
    tagALL_CODE_INFO* record = FindCodeInfo(*m_pCode);
    if (!record || !record->m_pStock || !m_pTreeNode) {
        m_StripItems.clear();
        return;
    }
    const CStock& stock = *record->m_pStock;
    const double change = std::atof(stock.GetFieldText(20).value_or("0").c_str());
    const int sign = change > 0 ? 1 : change < 0 ? -1 : 0;
    QuoteStripInput input;
    input.titles = &m_pTreeNode->StripTitles();
    input.firstShown = m_pTreeNode->m_nFirstTitle;
    input.titleMode = titleMode;
    input.left = m_nMarginLeft;
    input.right = right;
    input.shortName = CQX_TOOL::GetCodeName(*m_pCode);
    input.valueOf = [&stock](const std::string& title) { return stock.GetFieldTextByTitle(title); };
    input.measure = [&dc](const std::string& text) { return dc.GetTextExtent(text); };
    // The strip's plain texts: white on the band, black on a printed page.
    const ColorRef white = print ? Rgb(0, 0, 0) : Rgb(255, 255, 255);
    const ColorRef signColor = sign > 0 ? m_pPalette->m_crColors[7] : sign < 0 ? m_pPalette->m_crColors[8]
                                                                             : m_pPalette->m_crColors[9];
    m_StripItems = LayoutQuoteStrip(input);
    for (const QuoteStripItem& item : m_StripItems) {
        if (titleMode == 0) {
            dc.SetTextColor(white);
            dc.DrawText(item.title, item.titleRect, DT_CENTER);
        }
        switch (item.kind) {
        case StripItemKind::Price:
            // White until the first live update says which way the price went.
            dc.SetTextColor(m_bQuoteArrived ? signColor : white);
            dc.DrawText(item.value, item.valueRect, DT_RIGHT);
            break;
        case StripItemKind::Gauge: {
            const double percent = std::atof(item.value.c_str());
            if (item.value.empty() || percent == -1) break;
            const Rect& box = item.valueRect;
            const int split = GaugeSplit(box.left, box.right, percent);
            dc.FillSolidRect(Rect{box.left + 8, box.top + 3, split, box.bottom - 3}, m_pPalette->m_crColors[7]);
            dc.FillSolidRect(Rect{split, box.top + 3, box.right - 8, box.bottom - 3}, m_pPalette->m_crColors[99]);
            const int middle = (box.left + box.right) / 2;
            dc.FillSolidRect(Rect{middle, box.top + 3, middle + 1, box.bottom - 3}, Rgb(0, 0, 0));
            break;
        }
        case StripItemKind::Plain:
            dc.SetTextColor(white);
            dc.DrawText(item.value, item.valueRect, DT_CENTER);
            break;
        }
        dc.SetTextColor(white);
    }
    // The active pane of a split page is marked along the chart's top.
    if (m_pTreeNode->IsActivePane() && m_pTreeNode->m_pParent)
        dc.FillSolidRect(Rect{m_nMarginLeft, 0, right, 2}, m_pPalette->m_crColors[7]);
}

void CDrawGraphView::OnDraw(DeviceContext& dc) {
    if (!m_pTreeNode) return;
    if (TheChartServices().pageHost && !TheChartServices().pageHost->IsOnShownPage(*m_pTreeNode)) return;
    ComposePending();
    dc.SetBkMode(TRANSPARENT);
    const Rect client = ClientRect();
    m_nMarginBottom = (m_pTreeNode->m_byScrollBar ? 10 : 0) + (m_bShowNewsPanel ? 135 : 0);
    const int shownHeight = client.bottom - m_nMarginBottom;
    const Brush black = Brush::Solid(m_pPalette->m_bPrintScheme ? ChartBackground(*m_pPalette) : Rgb(0, 0, 0));
    CDrawViewInfo* info = ViewInfo();
    if (info && info->m_byViewState) {
        dc.FillRect(Rect{0, 0, client.right - 10, shownHeight}, black);
        return;
    }
    if (!m_pBars && !m_pTicks) return;
    // NOTE: straight onto the window's image, black where neither the quote
    // box nor the chart lies: the picture of a screen-sized scratch image
    // filled black and copied over, without its two full-size passes.
    dc.SelectClipRect(Rect{0, 0, client.Width(), shownHeight});
    dc.RecordReach();
    DrawQuoteBox(dc);
    const Rect quoteBox = dc.TakeReach();
    const Rect chart = m_composer.CompositionBitmap().IsNull() ? Rect{m_nMarginLeft, m_nMarginTop, m_nMarginLeft, m_nMarginTop}
                                          : Rect::FromSize(m_nMarginLeft, m_nMarginTop, m_rcChart.Width(),
                                                           m_rcChart.Height());
    const bool quoteBoxOverChart = !quoteBox.Intersect(chart).IsEmpty();
    const int top = m_nMarginTop;
    dc.FillRect(Rect{0, top, chart.left, shownHeight}, black);
    dc.FillRect(Rect{chart.right, top, client.Width(), shownHeight}, black);
    dc.FillRect(Rect{chart.left, chart.bottom, chart.right, shownHeight}, black);
    // The part of the chart the window shows.
    const Rect shown = chart.Intersect(Rect{0, 0, client.Width(), shownHeight});
    m_composer.Show(dc, chart, shown, quoteBoxOverChart);
    dc.RecordReach();
    PaintGraphs(dc);
    DrawInputOverlays(dc);
    DrawTextCaret(dc);
    const bool overlaid = !dc.TakeReach().IsEmpty();
    // Whether the window now shows all of the composition and nothing over it.
    m_composer.NoteShown(dc.PaintsAWindow() && !overlaid && !quoteBoxOverChart && dc.Covers(shown), chart);
    dc.ResetClip();
}
