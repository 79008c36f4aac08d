// A pane's frame: how many bars it shows and how wide, its plotting
// rectangle, its value range rounded to whole grid steps, and the grid
// lines, price-scale labels and zero line drawn into the pane buffer.
#include <algorithm>
#include <cmath>

#include "chart/BarLayout.h"
#include "chart/ChartFormats.h"
#include "chart/ChartLayout.h"
#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
#include "chart/FramePainters.h"
#include "chart/ChartKind.h"
#include "platform/ui/DrawStateSaver.h"
#include "chart/GridScale.h"
#include "chart/PaneRange.h"
#include "common/TextTrim.h"
#include "indicators/IndicatorCatalogue.h"
#include "market/GB_ControlData.h"

using namespace platform::ui;

namespace {

Rect ToRect(const PANE_RECT& rect) { return Rect{rect.left, rect.top, rect.right, rect.bottom}; }

}  // namespace

BarLayoutInput CDrawGraphView::LayoutInputOf(Rect rc, int barsOnScreen) const {
    BarLayoutInput input;
    input.rect = rc;
    input.total = CurrentSeriesCount();
    input.chartKind = Kind();
    input.panMode = m_nPanMode;
    input.scaleWidth = m_nScaleWidth;
    input.barsLeft = m_nBarsLeft;
    input.barsRight = m_nBarsRight;
    if (IsTimeSharingPage(input.chartKind) && m_pCode) {
        const std::string code = m_pCode->substr(0, 6);
        input.daySlots = GetDaySlotCount(code);
        input.sessionOpenBar = SessionOpenBar(code, barsOnScreen);
    }
    return input;
}

int CDrawGraphView::CalcBarLayout(Rect rc, int requested) {
    if (!IsBound()) return 0;
    BarLayoutInput input = LayoutInputOf(rc, *m_pBarsOnScreen);
    input.requested = requested;
    BarLayoutState state{*m_pFirstBar, *m_pBarsOnScreen, *m_pBarWidth, *m_pBarGap};
    const int result = ::CalcBarLayout(input, state);
    *m_pFirstBar = state.firstBar;
    *m_pBarsOnScreen = state.barsOnScreen;
    *m_pBarWidth = state.barWidth;
    *m_pBarGap = state.barGap;
    return result;
}

int CDrawGraphView::CalcBarsToFit(Rect rc) {
    if (!IsBound()) return 0;
    BarLayoutState state{*m_pFirstBar, *m_pBarsOnScreen, *m_pBarWidth, *m_pBarGap};
    const int result = ::CalcBarsToFit(LayoutInputOf(rc, *m_pBarsOnScreen), state);
    *m_pFirstBar = state.firstBar;
    return result;
}

bool CDrawGraphView::LayOutBars(const Rect& rcAlloc) {
    BarLayoutState window{*m_pFirstBar, *m_pBarsOnScreen, *m_pBarWidth, *m_pBarGap};
    const bool laid = ::LayOutBars(LayoutInputOf(rcAlloc, *m_pBarsOnScreen), rcAlloc, g_bManualDisplayCount, window);
    *m_pFirstBar = window.firstBar;
    *m_pBarsOnScreen = window.barsOnScreen;
    *m_pBarWidth = window.barWidth;
    *m_pBarGap = window.barGap;
    return laid;
}

// NOTE: the visible window as the next composition will place it, pane by
// pane as the panes are drawn, so that a merged update that is not composed
// yet leaves the window where its composition will show it.
void CDrawGraphView::PlaceVisibleBars() {
    if (!IsBound() || !m_pPanes) return;
    const bool hasData = *m_pCycle != DATATYPE_TICK ? m_pBars != nullptr : m_pTicks != nullptr;
    if (!hasData) return;
    for (const PANE& pane : *m_pPanes) {
        if (m_pBarsOnScreen && m_pDisplayCount) *m_pBarsOnScreen = *m_pDisplayCount;
        if (LayOutBars(ToRect(pane.m_rcAlloc)) && *m_pBarsOnScreen <= 0) *m_pBarsOnScreen = 0;
    }
}

Rect PaneFrame::Result() const {
    switch (kind) {
    case PaneFrameKind::Unlaid:
    case PaneFrameKind::Unlisted:
    case PaneFrameKind::Unreferenced: return Rect{};
    default: return clientPlot;
    }
}

