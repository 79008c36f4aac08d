// The indicator painters: each draws its indicator's results as curves,
// columns, sticks, markers or boxes into the pane buffer, with the range and
// visible bars of the pane's scene, and leaves the context's selections as
// it found them.
#include <algorithm>
#include <cmath>

#include "chart/BarGeometry.h"
#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
#include "chart/IndicatorPainters.h"
#include "chart/PricePainters.h"
#include "indicators/IndicatorCatalogue.h"
#include "market/GB_ControlData.h"
#include "platform/ui/DrawStateSaver.h"

using namespace platform::ui;

// Moves a pane from chart coordinates into those of a buffer whose top left corner is the origin:
// with origin x 60, a left edge of 60 becomes 0. The pitch keeps its own copy of the left edge,
// which must move too or bars would be placed off the shifted rectangle.
PaneGeometry CDrawGraphView::PaneIn(const PaneGeometry& pane, Point origin) {
    PaneGeometry shifted = pane;
    shifted.rect = pane.rect.Offset(-origin.x, -origin.y);
    shifted.pitch.paneLeft = shifted.rect.left;
    return shifted;
}

PaneInk CDrawGraphView::Ink() const { return PaneInk{*m_pPalette, m_bPrintBlack != 0}; }

void CDrawGraphView::PaintIndicator(DeviceContext& dc, Point origin, const IndicatorTraits& row, const void* block,
                                    const PaneGeometry& pane) {
    // The price pane is handed on unshifted, since its painters call PaneIn themselves; shifting
    // here as well would subtract the origin twice.
    if (row.paint == IndicatorPaint::PricePane) return DrawPricePane(dc, origin, pane);
    PaintIndicatorPane(dc, PaneIn(pane, origin), row, block, m_pBars, Ink(), g_nBarStyle);
}

void CDrawGraphView::DrawPricePane(DeviceContext& dc, Point origin, const PaneGeometry& pane) {
    // The averages go down first, so whatever is drawn for the bars lies over them.
    if (m_bShowMA) DrawMainMA(dc, origin, pane);
    if (g_nBarStyle == 0 || g_nBarStyle == 1) return DrawKLineBars(dc, origin, g_nBarStyle, pane);
    // The other bar styles draw another row's picture in place of the bars.
    constexpr int kStyleRows[] = {INDICATOR_TOWER, INDICATOR_OPEN_CLOSE};
    // With two rows in the table only styles 2 and 3 pass, giving indexes 0 and 1; other styles
    // leave the pane without bars.
    if (g_nBarStyle < 2 || g_nBarStyle >= 2 + static_cast<int>(std::size(kStyleRows))) return;
    const IndicatorTraits& row = *TraitsOf(kStyleRows[g_nBarStyle - 2]);
    CDrawViewInfo& info = *ViewInfo();
    if (row.load) row.load(info, false);
    // The pane is still unshifted here, as PaintIndicator expects. A row listed above must not
    // itself be painted as PricePane, or the two methods would call each other without end.
    PaintIndicator(dc, origin, row, row.block(info), pane);
}

void CDrawGraphView::DrawKLineBars(DeviceContext& dc, Point origin, int barMode, const PaneGeometry& pane) {
    if (m_pBars) DrawPriceBars(dc, PaneIn(pane, origin), *m_pBars, *m_pPalette, barMode);
}

void CDrawGraphView::DrawMainMA(DeviceContext& dc, Point origin, const PaneGeometry& pane) {
    // The code, cycle and view info are dereferenced below with no check of their own, so this
    // test has to stay ahead of them.
    if (!g_bShowMA || !m_pBars || !IsBound()) return;
    if (pane.pitch.firstBar >= static_cast<int>(m_pBars->size())) return;
    const int index = TheStore().FindCode(*m_pCode);
    tagALL_CODE_INFO* record = GetCodeInfoAt(index);
    if (!record) return;
    tagQUOTE_SNAPSHOT snapshot{};
    TheStore().CopySnapshot(record, &snapshot);
    AverageSignals signals;
    signals.shown = ShowsAverageSignals(record->m_cExchangeId, *m_pCycle);
    signals.arrows = m_bArrowIndex;
    signals.boxes = m_bProIndex;
    // Turns the decimals into a multiplier: 2 decimals give 0.01, so a stored 1234 stands for
    // 12.34.
    signals.priceFactor = std::pow(10.0, -static_cast<int8_t>(snapshot.decimals));
    DrawPriceAverages(dc, PaneIn(pane, origin), *m_pBars, ViewInfo()->m_IndexMA, *m_pPalette, signals);
}
