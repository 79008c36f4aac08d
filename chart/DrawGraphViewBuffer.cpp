// The painting pipeline: the chart is composed off screen in two buffers
// (DrawBuffer, DrawAllPanes) and a paint only copies the composition with
// the overlays (OnDraw). Also the cached pictures of the chart.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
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
PANE_RECT ToPaneRect(const Rect& rect) { return PANE_RECT{rect.left, rect.top, rect.right, rect.bottom}; }

bool PaintsBarsUnder(int id) {
    const IndicatorTraits* row = TraitsOf(id);
    if (row && (row->paint == IndicatorPaint::BandOverBars || row->paint == IndicatorPaint::SarMarks)) return false;
    return !IsTickIndicator(id);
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

bool CDrawGraphView::CopyCachedScreenshot() {
    std::string path;
    if (!BuildScreenshotPath(path) || !platform::FileExists(path)) return false;
    const bool fewBars = !m_pBars || m_pBars->size() <= 1;
    if (m_bScreenshotShown && !fewBars) return false;
    // NOTE: a damaged picture is skipped: the chart is composed as usual.
    std::optional<Bitmap> picture = Bitmap::LoadFile(path);
    if (!picture || picture->IsNull()) return false;
    m_dcBack->BitBlt(0, 0, picture->Width(), picture->Height(), *picture, 0, 0, SRCCOPY);
    m_bScreenshotShown = true;
    // NOTE: the picture stands for the chart while its series has no bars to
    // show; once the bars are there the composition covers it.
    return fewBars;
}

void CDrawGraphView::FillBackground() {
    const int width = m_rcChart.Width();
    const int height = m_rcChart.Height();
    if (g_nSkinType == 5 && !m_pPalette->m_bPrintScheme) {
        m_dcBuffer->FillSolidRect(Rect{0, 0, width, height}, g_crChartBack);
        std::optional<Bitmap> picture = Bitmap::LoadFile(platform::InstallFolder() + "IMAGE\\h80.bmp");
        // NOTE: without its picture the skin's colour, not the last picture
        // (a printed one, say), is under the panes.
        if (picture && !picture->IsNull())
            m_dcBack->StretchBlt(Rect{0, 0, width, height}, *picture, Rect{0, 0, picture->Width(), picture->Height()},
                                 SRCCOPY);
        else
            m_dcBack->FillSolidRect(Rect{0, 0, width, height}, g_crChartBack);
        return;
    }
    const Brush brush = Brush::Solid(ChartBackground(*m_pPalette));
    for (DeviceContext* dc : {m_dcBuffer.get(), m_dcBack.get()}) {
        DrawStateSaver saved(*dc);
        dc->SelectBrush(brush);
        dc->PatBlt(Rect{0, 0, width, height}, PATCOPY);
    }
}

void CDrawGraphView::ComposePending() {
    if (!m_bCompositionPending) return;
    const bool marks = m_bPaneMarksOwed;
    m_fFlash = 1;
    DrawBuffer();
    m_fFlash = 0;
    if (marks) DrawPaneMarks();
}

void CDrawGraphView::DrawBuffer() {
    if (!m_pTreeNode || !m_dcBuffer || !m_dcBack) return;
    const auto started = std::chrono::steady_clock::now();
    // Whatever asks for a composition takes the merged updates with it.
    m_bCompositionPending = false;
    m_bPaneMarksOwed = false;
    if (std::exchange(m_bIndicatorsStale, false)) RecomputeIndicators(false);
    if (CopyCachedScreenshot()) return;
    FillBackground();

    const int paneCount = m_pPanes ? static_cast<int>(m_pPanes->size()) : 0;
    for (int i = 0; i < paneCount; ++i) {
        if (m_pBarsOnScreen && m_pDisplayCount) *m_pBarsOnScreen = *m_pDisplayCount;
        DrawAllPanes(i);
    }
    const int width = (m_rcChart.right - m_nBarsRight) - (m_rcChart.left + m_nBarsLeft - 4) + 6;
    const int height = (m_rcChart.bottom - m_nPaneGap) - (m_nAxisHeight - 2) - (m_rcChart.top + m_nGridTopOffset) + 8;
    m_dcBack->BitBlt(1, 1, width, height, *m_dcBuffer, 1, 1, SRCCOPY);
    if (m_pPanes && IsIntradayTitlePage())
        DrawIntradayTitleLines(*m_dcBack);
    else if (m_pPanes)
        DrawTitleLines(*m_dcBack);

    const int current = m_pCurPane ? *m_pCurPane : -1;
    const bool currentInList = current >= 0 && current < paneCount;
    if (paneCount >= 2 && currentInList) {
        const PANE& pane = (*m_pPanes)[static_cast<size_t>(current)];
        m_pane.rect = ToRect(pane.m_rcPlot);
        m_pane.valuePerPixel = pane.m_fRangeScale;
        m_pane.maximum = pane.m_dRangeMax;
        m_pane.minimum = pane.m_dRangeMin;
    }
    if (currentInList) m_rcGraphDefault = ToRect((*m_pPanes)[static_cast<size_t>(current)].m_rcPlot);
    SyncScrollBar();

    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    char line[96];
    std::snprintf(line, sizeof line, "###CDrawGraphView::drawbuffer(): %d\r\n", static_cast<int>(elapsed));
    WriteDownLoadLog(line);
}

void CDrawGraphView::DrawAllPanes(int paneIndex) {
    if (!m_pTreeNode || !m_pPanes || paneIndex < 0 || paneIndex >= static_cast<int>(m_pPanes->size())) return;
    PANE record = (*m_pPanes)[static_cast<size_t>(paneIndex)];
    const bool hasData = *m_pCycle != DATATYPE_TICK ? m_pBars != nullptr : m_pTicks != nullptr;
    if (!hasData) return;

    m_bFrameDrawn = false;
    m_bKeepPaneRange = m_bUserRange && m_typedRange.pane == paneIndex && m_typedRange.indexId == record.m_nIndexId;
    if (m_bUserRange) {
        m_pane.maximum = record.m_dRangeMax;
        m_pane.minimum = record.m_dRangeMin;
        m_pane.valuePerPixel = record.m_fRangeScale;
    }
    const Rect plot = DrawPaneFrame(ToRect(record.m_rcAlloc), *m_dcBack, record.m_nIndexId);
    record.m_rcPlot = ToPaneRect(plot);
    m_pane.rect = plot;
    record.m_dRangeMin = m_pane.minimum;
    record.m_dRangeMax = m_pane.maximum;
    record.m_fRangeScale = m_pane.valuePerPixel;

    // The frame's grid and labels go under the indicator.
    // NOTE: always, not only with the grid on: the pane region of the pane
    // buffer later covers the composition, labels included, so a pane
    // without its frame image would lose its price scale with the grid off.
    int above = 0;
    for (int i = 0; i < paneIndex; ++i) {
        const PANE_RECT& alloc = (*m_pPanes)[static_cast<size_t>(i)].m_rcAlloc;
        above += alloc.bottom - alloc.top;
    }
    const Rect alloc = ToRect(record.m_rcAlloc);
    m_dcBuffer->BitBlt(alloc.left + 1, alloc.top - m_nMarginTop + 2, alloc.Width(), alloc.Height(), *m_dcBack, 1,
                       above + 1, SRCCOPY);
    (*m_pPanes)[static_cast<size_t>(paneIndex)] = record;

    if (m_pane.valuePerPixel == -1.0f || m_pCode->empty()) return;
    if (record.m_nFlag == 0 && PaintsBarsUnder(record.m_nIndexId)) DrawPriceBarsUnder(paneIndex, record, plot);
    DrawIndicator(record.m_nIndexId, *m_dcBuffer, m_rcChart.TopLeft());
}

void CDrawGraphView::DrawPriceBarsUnder(int paneIndex, const PANE& record, const Rect& plot) {
    const double savedMin = m_pane.minimum;
    const double savedMax = m_pane.maximum;
    const uint8_t savedGrid = *m_pGridFlag;
    *m_pGridFlag = 0;
    // The pane shows the price averages while the bars' range is computed.
    PANE& listed = (*m_pPanes)[static_cast<size_t>(paneIndex)];
    listed.m_nIndexId = INDICATOR_MA;
    if (IsIntradayPageType())
        LoadIntradayTargetData(*ViewInfo(), false);
    else
        LoadTargetData(*ViewInfo(), false);
    CalcPaneRange(*ViewInfo(), *m_pFirstBar, *m_pBarsOnScreen, m_pane.minimum, m_pane.maximum, INDICATOR_MA);
    int count = 0;
    int64_t step = 0;
    CalcGridStep(plot.Height(), &m_pane.maximum, &m_pane.minimum, &count, &step, INDICATOR_MA);
    DrawKLineBars(*m_dcBuffer, m_rcChart.TopLeft(), 0);
    *m_pGridFlag = savedGrid;
    m_pane.minimum = savedMin;
    m_pane.maximum = savedMax;
    (*m_pPanes)[static_cast<size_t>(paneIndex)].m_nIndexId = record.m_nIndexId;
    m_pane.valuePerPixel = record.m_fRangeScale;
}

void CDrawGraphView::DrawIndicator(int id, DeviceContext& dc, Point origin) {
    // Ids without a row (40 and above 41) draw nothing.
    if (const IndicatorTraits* row = TraitsOf(id)) PaintIndicator(dc, origin, *row, row->block(*ViewInfo()));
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
    const Font previous = dc.SelectFont(font);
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
        dc.SelectFont(previous);
        return;
    }
    const CStock& stock = *record->m_pStock;
    const double change = std::atof(stock.GetFieldText(20).value_or("0").c_str());
    const int sign = change > 0 ? 1 : change < 0 ? -1 : 0;
    QuoteStripInput input;
    input.titles = m_pTreeNode->ColumnTitles();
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
    dc.SelectFont(previous);
}

void CDrawGraphView::OnDraw(DeviceContext& dc) {
    if (!m_pTreeNode) return;
    if (TheChartServices().isOnShownPage && !TheChartServices().isOnShownPage(*m_pTreeNode)) return;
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
    DrawQuoteBox(dc);
    const Rect chart = m_bmpBack.IsNull() ? Rect{m_nMarginLeft, m_nMarginTop, m_nMarginLeft, m_nMarginTop}
                                          : Rect::FromSize(m_nMarginLeft, m_nMarginTop, m_rcChart.Width(),
                                                           m_rcChart.Height());
    const int top = m_nMarginTop;
    dc.FillRect(Rect{0, top, chart.left, shownHeight}, black);
    dc.FillRect(Rect{chart.right, top, client.Width(), shownHeight}, black);
    dc.FillRect(Rect{chart.left, chart.bottom, chart.right, shownHeight}, black);
    dc.BitBlt(chart.left, chart.top, chart.Width(), chart.Height(), m_bmpBack, 0, 0, SRCCOPY);
    PaintGraphs(dc);
    DrawInputOverlays(dc);
    DrawTextCaret(dc);
    dc.ResetClip();
}
