// The chart's mouse: the crosshair and the data tip follow the pointer, a
// press selects the pane under it (a press on a border drags the border),
// the right button selects the pane before the page menu opens, and a
// double click leaves the chart or toggles the crosshair. The drawing tools
// see the moves and the left button after the pane is chosen.
#include "chart/ChartInput.h"
#include "chart/ChartMessages.h"
#include "chart/DrawGraphView.h"
#include "chart/ChartKind.h"
#include "drawing/GraphTool.h"
#include "indicators/IndicatorCatalogue.h"
#include "platform/ui/ClientContext.h"
#include "platform/ui/DrawStateSaver.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

// The time-sharing pages keep their pane heights.
bool KeepsPaneHeights(ChartKind type) { return IsTimeSharingPage(type); }

}  // namespace

bool CDrawGraphView::TextPageShown() const {
    const CDrawViewInfo* info = ViewInfo();
    return info && info->m_byViewState;
}

void CDrawGraphView::SelectPaneAt(Point point) {
    if (!IsBound() || !m_pPanes || m_pPanes->empty() || !m_pCurPane) return;
    const PaneHit hit = HitTestPanes(*m_pPanes, point);
    if (hit.border > 0 && !KeepsPaneHeights(Kind())) {
        m_bDragBorder = true;
        m_nDragPane = hit.border;
        m_nDragY = point.y;
        SetCursor(CursorShape::SizeNS);
        SetCapture();
    }
    if (hit.pane < 0) return;
    TakeInputPaneAt(point);
    if (*m_pCurPane != hit.pane) {
        *m_pCurPane = hit.pane;
        if (m_pCurIndexId) *m_pCurIndexId = (*m_pPanes)[static_cast<size_t>(hit.pane)].m_nIndexId;
    }
}

void CDrawGraphView::TrackPaneBorder(Point point) {
    if (!IsBound() || !m_pPanes || m_pPanes->empty()) return;
    if (m_bDragBorder) {
        const int lower = m_nDragPane;
        if (lower <= 0 || lower >= static_cast<int>(m_pPanes->size())) return;
        const PANE_RECT& upper = (*m_pPanes)[static_cast<size_t>(lower - 1)].m_rcAlloc;
        m_nDragY = ClampBorderDrag(point.y, upper.top, (*m_pPanes)[static_cast<size_t>(lower)].m_rcAlloc.bottom);
        // The drag line is state: the paint draws it over the chart.
        Invalidate(false);
        return;
    }
    const PaneHit hit = HitTestPanes(*m_pPanes, point);
    if (hit.border > 0 && !KeepsPaneHeights(Kind())) {
        SetCursor(CursorShape::SizeNS);
        return;
    }
    TakeInputPaneAt(point);
}

void CDrawGraphView::EndBorderDrag() {
    if (!m_bDragBorder) return;
    m_bDragBorder = false;
    SetCursor(CursorShape::Arrow);
    ReleaseCapture();
    MovePaneBorder();
    m_nDragPane = -1;
}

void CDrawGraphView::ApplyCursorMove(Point point) {
    const int previous = m_nCursorBar;
    const int bar = PointToBarIndex(point);
    m_ptMouse = point;
    m_dCursorValue = 0.0;
    if (bar < 0) {
        const bool shown = m_nLastCursorBar >= 0;
        m_ptCursor = m_ptLastCursor = Point{};
        m_nCursorBar = m_nLastCursorBar = -1;
        if (shown && CrosshairOn()) {
            DrawBuffer();
            RedrawNow();
        }
        return;
    }
    m_nCursorBar = bar;
    m_ptCursor = Point{CrossX(bar, *m_pFirstBar, *m_pBarWidth, *m_pBarGap, InputPane().rect.left), point.y};
    m_nLastCursorBar = bar;
    m_ptLastCursor = m_ptCursor;
    if (!CrosshairOn()) return;
    // NOTE: the titles show the values of the bar under the cross, so only a
    // new bar recomposes the chart; any move repaints the overlay.
    if (bar != previous) DrawBuffer();
    // The values window skips a bar it already shows.
    SendBarValues(bar);
    Invalidate(false);
    UpdateWindow();
}

void CDrawGraphView::OnMouseMove(uint32_t flags, Point point) {
    if (TheChartServices().clearBarHot) TheChartServices().clearBarHot();
    if (TextPageShown() || !IsBound()) return Window::OnMouseMove(flags, point);
    TrackToolMouse(point.x, point.y);
    TrackPaneBorder(point);
    if (m_bDragBorder) return;
    if (!CrosshairOn()) {
        int tip = -1;
        const int bar = PointToBarIndex(point);
        if (bar >= 0 && m_pBars && m_pCycle && *m_pCycle != DATATYPE_TICK) {
            const stock& record = (*m_pBars)[static_cast<size_t>(bar)];
            const PaneGeometry pane = InputPane();
            const double value = pane.maximum - (point.y - pane.rect.top) * static_cast<double>(pane.valuePerPixel);
            if (value >= record.low && value <= record.high) tip = bar;
        }
        const bool placing = GraphTool().m_bDrawing;
        const bool pricePane = m_pCurIndexId && *m_pCurIndexId == INDICATOR_MA;
        if (pricePane && !placing) SendChartTip(tip);
    }
    ApplyCursorMove(point);
    Window::OnMouseMove(flags, point);
}

void CDrawGraphView::OnLButtonDown(uint32_t flags, Point point) {
    // NOTE: the chart data's lock byte is the one F12 flips: a locked chart
    // takes no presses, and a tool on it outlives its figure.
    if (AutoCycling() || KeysOff()) return;
    if (!IsBound() || TextPageShown()) return Window::OnLButtonDown(flags, point);
    SetFocus();
    ActivatePagePane();
    SelectPaneAt(point);
    // A tool being placed takes the press; without one the drawn objects are
    // hit-tested, except with the crosshair on.
    const bool placing = GraphTool().m_bDrawing;
    if (!m_bDragBorder && (placing || !CrosshairOn()) && DrawingLButtonDown(point)) {
        Invalidate(false);
        return;
    }
    DrawBuffer();
    Invalidate(false);
    Window::OnLButtonDown(flags, point);
}

void CDrawGraphView::OnLButtonUp(uint32_t flags, Point point) {
    if (AutoCycling()) return;
    if (m_bDragBorder) {
        EndBorderDrag();
        return;
    }
    if (DrawingLButtonUp(point)) {
        Invalidate(false);
        return;
    }
    RedrawNow();
    Window::OnLButtonUp(flags, point);
}

void CDrawGraphView::OnLButtonDblClk(uint32_t flags, Point point) {
    if (!IsBound()) return;
    // The TQ page's charts leave for their screens, whatever the shortcut
    // set; the page goes with the switch, so nothing of this chart is
    // touched after.
    if (Kind() == ChartKind::TQTimeSharing) return OnIntradayChart();
    if (Kind() == ChartKind::TQDay) return OnTrendStyle(0);
    if (AutoCycling()) return;
    HideChartTip();
    const int set = ShortcutSet();
    if (set == 3) {
        SendMessage(WM_KEYDOWN, VK_F3, 0);
        return;
    }
    // In set 2 the double click leaves the chart for the list it came from;
    // the chart may go with its page, so nothing of it is touched after.
    if (set == 2) {
        RemoveFromDownLoadQueue();
        OnBack();
        return;
    }
    Window::OnLButtonDblClk(flags, point);
}

void CDrawGraphView::ActivatePagePane() {
    if (PageHost* host = TheChartServices().pageHost) host->ActivatePane(*this);
}

void CDrawGraphView::OnRButtonDown(uint32_t flags, Point point) {
    if (AutoCycling()) return;
    const bool placing = GraphTool().m_bDrawing;
    m_bForwardRButton = !placing;
    // A right press on an object just hit keeps its selection and pane.
    if (g_bGraphHit) return;
    if (IsBound() && !TextPageShown() && Kind() != ChartKind::TQTimeSharing && Kind() != ChartKind::TQDay) {
        if (KeysOff()) return Window::OnRButtonDown(flags, point);
        if (placing) CancelDrawing();
        ActivatePagePane();
        SelectPaneAt(point);
        // A right press never drags a border.
        if (m_bDragBorder) {
            m_bDragBorder = false;
            ReleaseCapture();
        }
        DrawBuffer();
        Invalidate(false);
    }
    Window::OnRButtonDown(flags, point);
}

void CDrawGraphView::OnRButtonUp(uint32_t flags, Point point) {
    if (!m_bForwardRButton) return Window::OnRButtonUp(flags, point);
    m_bForwardRButton = false;
    if (m_RightClick) m_RightClick(point);
}

bool CDrawGraphView::OnMouseWheel(uint32_t, int delta, Point) {
    if (const uint32_t key = WheelKey(delta)) PostMessage(WM_KEYDOWN, key, MakeLParam(1, 0));
    return true;
}

bool CDrawGraphView::OnSetCursor(uint32_t, uint32_t) {
    SetCursor(m_bDragBorder ? CursorShape::SizeNS : CursorShape::Arrow);
    return true;
}
