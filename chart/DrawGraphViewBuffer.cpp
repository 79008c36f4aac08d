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
    m_composer.FillOutsidePanes(ChartBackground(*m_pPalette), Size{width, height}, m_source.PaneArea(),
                                m_source.PaneSpots());
}

void CDrawGraphView::ComposePending() {
    if (!m_composer.CompositionOwed()) return;
    const bool marks = m_composer.PaneMarksOwed();
    if (!ComposeTail()) DrawBuffer();
    if (marks) DrawPaneMarks();
}

void CDrawGraphView::DrawBuffer() {
    if (!m_pTreeNode || !m_composer.Ready()) return;
    const auto started = std::chrono::steady_clock::now();
    // Whatever asks for a composition takes the merged updates with it.
    m_composer.BeginFull();
    if (m_composer.TakeIndicatorsStale()) RecomputeIndicators(false);
    if (CopyCachedScreenshot()) return;
    FillBackground();
    m_composer.ComposeFull(m_source, Size{m_rcChart.Width(), m_rcChart.Height()}, m_rcChart.left);
    FinishComposition(started);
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

bool CDrawGraphView::ComposeTail() {
    if (!m_composer.TailReady() || !m_source.TailAllowed()) return false;
    if (CurrentSeriesCount() != m_composer.Scene().seriesCount || m_pPanes->size() != m_composer.Scene().panes.size()) return false;
    if (AwaitsItsBars() && HasCachedScreenshot()) return false;
    const auto started = std::chrono::steady_clock::now();
    if (m_composer.TakeIndicatorsStale()) RecomputeIndicators(false);
    if (!m_composer.ComposeTail(m_source, m_source.LayOutChartNow().panes)) return false;
    FinishComposition(started);
    return true;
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
