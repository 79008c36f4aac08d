// The chart's keys: each key of the chosen shortcut set runs one view
// operation (zoom, scroll, the keyboard cursor, display switches, panes) or
// the command it stands for; the wheel arrives here as the Up and Down keys.
// While the frame cycles its pages the chart takes no key.
#include <algorithm>

#include "chart/ChartInput.h"
#include "chart/ChartMessages.h"
#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
#include "chart/ChartKind.h"
#include "indicators/IndicatorCatalogue.h"
#include "indicators/TargetData.h"
#include "platform/ui/KeyState.h"
#include "platform/ui/ScrollCodes.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

// Both zoom operations ask this first, so on a time-sharing page neither the bar width nor the
// requested bar count changes.
bool KeepsItsZoom(ChartKind type) { return IsTimeSharingPage(type); }

}  // namespace

// The switch is a byte in the view info, flipped by F12. With no view info the keys count as on.
// Mouse presses and the scroll bar ask here too.
bool CDrawGraphView::KeysOff() const {
    const CDrawViewInfo* info = ViewInfo();
    return info && info->m_byView9;
}

// The order of the tests matters: Escape, Page Up and Page Down go to the container before
// anything else is asked, so they work even while pages cycle, on an unbound chart or with the
// keys off. F12 comes before the test of its own switch.
void CDrawGraphView::OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) {
    // The container steps through the codes and leaves for the quote list.
    Window* container = CompositeContainer();
    if (container && (key == VK_ESCAPE || key == VK_PRIOR || key == VK_NEXT)) {
        container->SendMessage(WM_KEYDOWN, key, 0);
        return;
    }
    if (AutoCycling() || !IsBound()) return;
    if (key == VK_F2 && IsKeyHeld(VK_CONTROL)) return;
    // NOTE: F12 switches the keys back on too: were it one of the keys it
    // switches off, a chart would stay deaf to its keys for good.
    if (key == VK_F12) {
        ViewInfo()->m_byView9 = ViewInfo()->m_byView9 ? 0 : 1;
        return;
    }
    if (KeysOff()) return Window::OnKeyDown(key, repeatCount, flags);
    // NOTE: while a text object is typed its keys are the text's (Enter a
    // new line, letters its characters), never the chart's commands.
    if (DrawingTakesTyping()) return Window::OnKeyDown(key, repeatCount, flags);
    // A false result means the key was not consumed, and the base window then gets it.
    if (RunChartKey(key)) return;
    Window::OnKeyDown(key, repeatCount, flags);
}

// Returns true when the key is used up, which includes Dropped keys that do nothing. The results
// of the cursor, zoom and pane operations are ignored, so their keys are consumed even when the
// operation refuses.
bool CDrawGraphView::RunChartKey(uint32_t key) {
    const auto command = [this](uint32_t id) {
        OnCommand(id, 0);
        return true;
    };
    const auto repaint = [this] {
        DrawBuffer();
        RedrawNow();
    };
    switch (ChartKeyOf(key, IsKeyHeld(VK_CONTROL), ShortcutSet())) {
    case ChartKey::Default: return false;
    case ChartKey::Back: return LeaveHomePage();
    case ChartKey::Dropped: return true;
    case ChartKey::TradeDetail: return command(ID_TRADE_DETAIL_SCREEN);
    case ChartKey::ClickThenIntraday:
        // SendMessage returns only after the press and the release at point (1, 1) have been
        // handled, so their effects on focus and pane selection come before the switch.
        SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(1, 1));
        SendMessage(WM_LBUTTONUP, 0, MakeLParam(1, 1));
        return SwitchToIntraday() != 0;
    // NOTE: a page the toggle does not take lets the key go on.
    case ChartKey::Intraday: return SwitchToIntraday() != 0;
    case ChartKey::PrevCode: PrevCode(); return true;
    case ChartKey::NextCode: NextCode(); return true;
    case ChartKey::First: ScrollToFirst(); return true;
    case ChartKey::Last: ScrollToLast(); return true;
    case ChartKey::CursorLeft: CursorLeft(); return true;
    case ChartKey::CursorRight: CursorRight(); return true;
    case ChartKey::ZoomIn: ZoomIn(); return true;
    case ChartKey::ZoomOut: ZoomOut(); return true;
    case ChartKey::InsertPane: InsertPane(); return true;
    case ChartKey::RemovePane: RemoveCurrentPane(); return true;
    case ChartKey::AutoRange:
        m_bUserRange = false;
        repaint();
        return true;
    case ChartKey::UserRange:
        m_bUserRange = true;
        SetPaneValueRange();
        repaint();
        return true;
    // NOTE: the refresh only; the key leaves the connection and login state alone.
    case ChartKey::Download: return command(ID_DOWNLOAD_HISTORY);
    case ChartKey::SnapHigh: SnapToBarPrice(1); return true;
    case ChartKey::ToggleTitles: ToggleTitles(); return true;
    case ChartKey::ToggleCrosshair: ToggleCrosshair(); return true;
    case ChartKey::CursorUpOrNextIndex: CursorUpOrNextIndex(); return true;
    case ChartKey::CycleTitleMode: CycleTitleMode(); return true;
    case ChartKey::ToggleGrid: ToggleGrid(); return true;
    case ChartKey::NextCycle: NextCycle(); return true;
    case ChartKey::EditDisplayNum: EditDisplayNum(); return true;
    case ChartKey::ToggleZoomWindow: ToggleZoomWindow(); return true;
    }
    return false;
}

// In sets 2 and 3 the snap runs when Q (the high) or Z (the low) is released with Ctrl still down.
// The key goes on to the base window in either case.
void CDrawGraphView::OnKeyUp(uint32_t key, uint32_t repeatCount, uint32_t flags) {
    if (AutoCycling()) return;
    const int set = ShortcutSet();
    if (IsBound() && (set == 2 || set == 3) && IsKeyHeld(VK_CONTROL)) {
        if (key == 'Q') SnapToBarPrice(1);
        if (key == 'Z') SnapToBarPrice(0);
    }
    Window::OnKeyUp(key, repeatCount, flags);
}

// Only the low byte of lParam is read, as a letter in either case. The result is 1 on every path,
// so the sender cannot tell whether anything ran.
LResult CDrawGraphView::OnShortcutKey(WParam wParam, LParam lParam) {
    if (wParam != 0 || !IsBound()) return 1;
    switch (static_cast<char>(lParam & 0xFF)) {
    case 'H':
    case 'h': JumpToHigh(); return 1;
    case 'K':
    case 'k': ToggleOverlay(); return 1;
    case 'L':
    case 'l': JumpToLow(); return 1;
    default: return 1;
    }
}

// Zooms in one of two ways: with a manual display count it changes how many bars are requested,
// otherwise how wide they are. The true result comes only from the width path.
bool CDrawGraphView::ZoomIn() {
    if (!IsBound() || KeepsItsZoom(Kind())) return false;
    if (g_bManualDisplayCount) {
        m_nPrevFirstBar = *m_pFirstBar;
        const CountZoom zoom = ZoomInByCount(CurrentSeriesCount(), *m_pDisplayCount, *m_pFirstBar);
        *m_pDisplayCount = zoom.request;
        *m_pFirstBar = zoom.first;
        if (zoom.repaint) {
            DrawBuffer();
            RedrawNow();
        }
        return false;
    }
    const WidthZoom zoom = ZoomInByWidth(*m_pBarWidth, *m_pBarGap, InputPane().rect.Width());
    *m_pBarWidth = zoom.width;
    // Read before the new gap is stored, so the result describes the spacing before this step: a
    // gap of 2 returns true, a gap of 0 returns false.
    const bool gapOnly = *m_pBarGap == 0;
    *m_pBarGap = zoom.gap;
    if (zoom.repaint) {
        DrawBuffer();
        RedrawNow();
    }
    return !gapOnly;
}

void CDrawGraphView::ZoomOut() {
    if (!IsBound() || KeepsItsZoom(Kind())) return;
    if (g_bManualDisplayCount) {
        const CountZoom zoom = ZoomOutByCount(CurrentSeriesCount(), *m_pDisplayCount, *m_pFirstBar, m_nBarAreaWidth);
        *m_pDisplayCount = zoom.request;
        *m_pFirstBar = zoom.first;
        // The request is made only when the zoom step reports a need for older bars and a history
        // service is set; the chart is redrawn without regard to either.
        if (zoom.olderHistory && TheChartServices().requestHistory) TheChartServices().requestHistory(*this, 1);
        DrawBuffer();
        RedrawNow();
        return;
    }
    const WidthZoom zoom = ZoomOutByWidth(*m_pBarWidth, *m_pBarGap);
    *m_pBarWidth = zoom.width;
    *m_pBarGap = zoom.gap;
    if (zoom.repaint) {
        DrawBuffer();
        RedrawNow();
    }
}

void CDrawGraphView::ScrollToFirst() {
    if (!IsBound() || *m_pFirstBar == 0) return;
    *m_pFirstBar = 0;
    DrawBuffer();
    RedrawNow();
}

void CDrawGraphView::ScrollToLast() {
    if (!IsBound()) return;
    const int count = CurrentSeriesCount();
    // The window already ends at the newest bar when first plus shown equals the count: with 500
    // bars and 100 shown, first is 400. A series shorter than the window gives a negative
    // difference, which is raised to 0.
    if (*m_pFirstBar + *m_pBarsOnScreen == count) return;
    *m_pFirstBar = std::max(count - *m_pBarsOnScreen, 0);
    DrawBuffer();
    RedrawNow();
}

// The bar must be a valid index into the current cycle's series, since it is used unchecked; both
// arrow operations clamp it first. Nothing is drawn here, so the caller has to recompose and
// repaint.
void CDrawGraphView::MoveKeyboardCursor(int bar) {
    m_nCursorBar = bar;
    // The cross snaps to the bar's close; the value label then shows it exactly.
    const bool tick = *m_pCycle == DATATYPE_TICK;
    const double close = tick ? (*m_pTicks)[static_cast<size_t>(bar)].price : (*m_pBars)[static_cast<size_t>(bar)].close;
    const PaneGeometry pane = InputPane();
    const int x = CrossX(bar, *m_pFirstBar, *m_pBarWidth, *m_pBarGap, pane.rect.left);
    int y = pane.rect.top + pane.rect.Height() / 2;
    m_dCursorValue = 0.0;
    // A scale of 0 or -1 counts as no scale, which also avoids dividing by zero; the cross then
    // stays at mid-height with value 0. Otherwise, with a maximum of 120, a close of 100, 0.5 per
    // pixel and the top at 30, y is 30 + 40 = 70.
    if (pane.valuePerPixel != -1.0f && pane.valuePerPixel != 0.0f) {
        y = pane.rect.top + static_cast<int>((pane.maximum - close) / pane.valuePerPixel);
        m_dCursorValue = close;
    }
    const Point point{x, y};
    // A close outside the plot leaves the recorded pointer places as they were, though
    // m_nCursorBar already holds the new bar.
    if (!pane.rect.Contains(point)) {
        m_dCursorValue = 0.0;
        return;
    }
    // NOTE: the keyboard moves the cross, not the system pointer: the
    // pointer's place is the chart's own record of it.
    m_ptMouse = m_ptCursor = m_ptLastCursor = point;
    m_nLastCursorBar = bar;
}

// With Ctrl held the arrow belongs to the title strip. The result is true even when the strip
// could not step, so the cross stays put.
bool CDrawGraphView::StepStripTitles(int step) {
    if (!IsKeyHeld(VK_CONTROL)) return false;
    if (m_pTreeNode->StepFirstTitle(step) && Exists())
        InvalidateRect(Rect{0, 0, ClientRect().right, m_nMarginTop}, false);
    return true;
}

bool CDrawGraphView::CursorLeft() {
    if (!IsBound() || !CrosshairOn()) return false;
    m_nLastBarIndex = CurrentSeriesCount() - 1;
    // NOTE: the text page takes no arrow keys: its scrolling sent them back here.
    if (TextPageShown()) return true;
    if (StepStripTitles(1)) return true;
    m_nPrevFirstBar = *m_pFirstBar;
    const int count = CurrentSeriesCount();
    if (count == 0) return true;
    // Without a cursor the cross enters at the last visible bar: first 400 with 100 shown gives
    // 499. Otherwise it goes one bar left.
    int bar = m_nCursorBar < 0 ? *m_pFirstBar + *m_pBarsOnScreen - 1 : m_nCursorBar - 1;
    if (m_nCursorBar >= 0 && bar < *m_pFirstBar) {
        // Past the left edge the window follows by one bar, and reaching bar 0 asks for older
        // history. At bar 0 the cursor stays where it is.
        if (*m_pFirstBar > 0) {
            *m_pFirstBar -= 1;
            if (*m_pFirstBar <= 0 && TheChartServices().requestHistory) TheChartServices().requestHistory(*this, 1);
        } else {
            bar = *m_pFirstBar;
        }
    }
    // The window can be wider than the series: 60 bars with 100 shown would start at 99, which
    // becomes 59.
    bar = std::clamp(bar, 0, count - 1);
    // Composed twice on purpose: the first pass places the scrolled window whose geometry the
    // cross is computed from, the second draws the titles with the values of the new cursor bar.
    DrawBuffer();
    MoveKeyboardCursor(bar);
    m_bCursorAtLeftEnd = bar == *m_pFirstBar;
    DrawBuffer();
    RedrawNow();
    return true;
}

bool CDrawGraphView::CursorRight() {
    if (!IsBound() || !CrosshairOn()) return false;
    m_nLastBarIndex = CurrentSeriesCount() - 1;
    if (TextPageShown()) return true;
    if (StepStripTitles(-1)) return true;
    const int count = CurrentSeriesCount();
    if (count == 0) return true;
    int bar = m_nCursorBar < 0 ? *m_pFirstBar : m_nCursorBar + 1;
    if (bar >= *m_pFirstBar + *m_pBarsOnScreen) {
        // The window scrolls only while a bar lies beyond its right edge. With 500 bars and 100
        // shown, a step to 400 moves first from 300 to 301; with first at 400, a step to 500 falls
        // back to 499.
        if (m_nLastBarIndex >= *m_pFirstBar + *m_pBarsOnScreen) *m_pFirstBar += 1;
        else bar = m_nLastBarIndex;
    }
    bar = std::clamp(bar, 0, count - 1);
    DrawBuffer();
    MoveKeyboardCursor(bar);
    m_bCursorAtRightEnd = *m_pFirstBar + *m_pBarsOnScreen == bar + 1;
    DrawBuffer();
    RedrawNow();
    return true;
}

void CDrawGraphView::CursorUpOrNextIndex() {
    if (!IsBound()) return;
    m_dCursorValue = 0.0;
    if (CrosshairOn() && !IsKeyHeld(VK_CONTROL)) {
        const Rect plot = InputPane().rect;
        // One pixel, or with Shift a tenth of the plot height plus the bar gap: a height of 300
        // and a gap of 2 give 32. A step above the plot's top puts the point back at the last
        // recorded cursor place.
        const int step = IsKeyHeld(VK_SHIFT) ? *m_pBarGap + plot.Height() / 10 : 1;
        Point point{m_ptMouse.x, m_ptMouse.y - step};
        if (point.y < plot.top) point = m_ptLastCursor;
        m_ptMouse = point;
        m_ptCursor.y = point.y;
        RedrawNow();
        return;
    }
    if (TextPageShown() || !m_pPanes || !m_pCurPane) return;
    const int current = *m_pCurPane;
    if (current < 0 || current >= static_cast<int>(m_pPanes->size())) return;
    PANE& pane = (*m_pPanes)[static_cast<size_t>(current)];
    const int cycle = *m_pCycle;
    int id = pane.m_nIndexId;
    // The tick cycle swaps between its two indicators; cycles 1 to 16 walk the ids 0 to 37 and
    // wrap to 0. Any other cycle keeps its id.
    if (cycle == DATATYPE_TICK) id = id == INDICATOR_TIK_VOLUME ? INDICATOR_TIK : INDICATOR_TIK_VOLUME;
    else if (cycle >= 1 && cycle <= 16) id = (id + 1) % 38;
    pane.m_nIndexId = id;
    *m_pCurIndexId = id;
    RecomputeIndicators(false);
    DrawBuffer();
    RedrawNow();
}

void CDrawGraphView::ToggleCrosshair() {
    if (!m_pCrosshair) return;
    *m_pCrosshair = *m_pCrosshair ? 0 : 1;
    // The tip is sent by mouse moves only while the crosshair is off, so one left showing has to
    // be hidden here.
    if (*m_pCrosshair) HideChartTip();
    // The values window goes with the crosshair; the next move brings it back.
    if (!*m_pCrosshair) SendBarValues(-1);
    if (!*m_pCrosshair)
        if (Window* values = BarWindows().values) values->Show(ShowCommand::Hide);
    DrawBuffer();
    RedrawNow();
}

void CDrawGraphView::ToggleGrid() {
    if (!IsBound()) return;
    // The setting is kept twice, in the member and through the bound pointer, and the two must
    // change together.
    m_bShowGrid = m_bShowGrid ? 0 : 1;
    *m_pGridFlag = static_cast<uint8_t>(m_bShowGrid);
    DrawBuffer();
    RedrawNow();
}

void CDrawGraphView::ToggleTitles() {
    CDrawViewInfo* info = ViewInfo();
    if (!info) return;
    info->m_byView13 = info->m_byView13 ? 0 : 1;
    DrawBuffer();
    RedrawNow();
}

void CDrawGraphView::CycleTitleMode() {
    if (!IsBound() || !m_pTitleMode) return;
    *m_pTitleMode = (*m_pTitleMode + 1) % 3;
    BindPane(PaneBinding(*m_pTreeNode));
    RedrawNow();
}

void CDrawGraphView::ToggleOverlay() {
    if (!IsBound() || !m_pPanes || !m_pCurPane) return;
    const int current = *m_pCurPane;
    if (current < 0 || current >= static_cast<int>(m_pPanes->size())) return;
    PANE& pane = (*m_pPanes)[static_cast<size_t>(current)];
    if (pane.m_nIndexId == INDICATOR_MA) return;
    // The flag alternates between 0 and -1, and any other nonzero value also returns to 0. A pane
    // showing INDICATOR_MA has been turned away above.
    pane.m_nFlag = pane.m_nFlag == 0 ? -1 : 0;
    DrawBuffer();
    RedrawNow();
}

void CDrawGraphView::JumpToPrice(bool high) {
    if (m_bDragBorder || !IsBound() || !m_pBars || *m_pCycle == DATATYPE_TICK) return;
    const int bar = PointToBarIndex(m_ptMouse);
    const PaneGeometry pane = InputPane();
    if (bar < 0 || pane.valuePerPixel == 0.0f || pane.valuePerPixel == -1.0f) return;
    const stock& record = (*m_pBars)[static_cast<size_t>(bar)];
    const double price = high ? record.high : record.low;
    const float pitch = static_cast<float>(*m_pBarGap) + *m_pBarWidth;
    // The centre of the bar: bar 410 with first 400, width 5, gap 2 and left 50 gives 10 * 7 + 50
    // + 2 = 122. ApplyCursorMove looks the bar up again from this point.
    const int x = static_cast<int>(static_cast<float>(bar - *m_pFirstBar) * pitch + static_cast<float>(pane.rect.left) +
                                   (*m_pBarWidth - 1.0f) * 0.5f);
    const int y = static_cast<int>((pane.maximum - price) / pane.valuePerPixel + pane.rect.top);
    ApplyCursorMove(Point{x, y});
    RedrawNow();
}

// Unlike JumpToPrice it works on the current pane, with that pane's own range, and only when it
// shows INDICATOR_MA. The argument comes back unchanged on every path, so the result says nothing
// about success.
int CDrawGraphView::SnapToBarPrice(int high) {
    if (!IsBound() || !m_pPanes || !m_pCurPane || !m_pBars || *m_pCycle == DATATYPE_TICK) return high;
    const int current = *m_pCurPane;
    if (current < 0 || current >= static_cast<int>(m_pPanes->size())) return high;
    const PANE& pane = (*m_pPanes)[static_cast<size_t>(current)];
    if (pane.m_nIndexId != INDICATOR_MA || pane.m_fRangeScale == 0.0f || pane.m_fRangeScale == -1.0f) return high;
    const int bar = PointToBarIndex(m_ptMouse);
    if (bar < 0) return high;
    const stock& record = (*m_pBars)[static_cast<size_t>(bar)];
    const double price = high ? record.high : record.low;
    const int x = CrossX(bar, *m_pFirstBar, *m_pBarWidth, *m_pBarGap, pane.m_rcPlot.left);
    const int y = static_cast<int>((pane.m_dRangeMax - price) / pane.m_fRangeScale + pane.m_rcPlot.top);
    ApplyCursorMove(Point{x, y});
    RedrawNow();
    return high;
}

bool CDrawGraphView::RemoveCurrentPane() {
    if (!IsBound() || !m_pPanes || !m_pCurPane) return false;
    constexpr ChartKind kKeepPanes[] = {ChartKind::QuoteTrend, ChartKind::TickTrend, ChartKind::TimeSharingDay, ChartKind::TQTimeSharing};
    for (ChartKind type : kKeepPanes)
        if (type == Kind()) return false;
    std::vector<PANE>& panes = *m_pPanes;
    const int current = *m_pCurPane;
    // The last remaining pane cannot be removed, and the next test also keeps a top pane that
    // shows INDICATOR_MA.
    if (panes.size() < 2 || current < 0 || current >= static_cast<int>(panes.size())) return false;
    if (current == 0 && panes[0].m_nIndexId == INDICATOR_MA) return false;
    if (PageHost* host = TheChartServices().pageHost) host->PushPageHistory();
    const size_t removed = static_cast<size_t>(current);
    // The pane below takes over the freed space, or the pane above when the bottom one goes.
    // Removing 200-300 beside a neighbour at 300-400 leaves the neighbour at 200-400.
    const size_t neighbour = removed + 1 < panes.size() ? removed + 1 : removed - 1;
    PANE_RECT& grown = panes[neighbour].m_rcAlloc;
    grown.top = std::min(grown.top, panes[removed].m_rcAlloc.top);
    grown.bottom = std::max(grown.bottom, panes[removed].m_rcAlloc.bottom);
    // Must run before the erase, while the index still names the pane being removed. The erase
    // also shifts the vector, so the reference to the grown rectangle must not be used after it.
    RemovePaneGraphs(current);
    panes.erase(panes.begin() + current);
    *m_pCurPane = current >= 2 ? current - 1 : 0;
    if (m_pCurIndexId) *m_pCurIndexId = panes[static_cast<size_t>(*m_pCurPane)].m_nIndexId;
    DrawBuffer();
    RedrawNow();
    if (PageHost* host = TheChartServices().pageHost) host->MarkPageModified();
    return true;
}

void CDrawGraphView::OnHScroll(int code, int position) {
    if (!IsBound()) return;
    const bool backwards = code == SB_LINEUP || code == SB_PAGEUP || code == SB_THUMBTRACK || code == SB_TOP;
    if (backwards) {
        const Rect client = ClientRect();
        // Older history is requested when the position moves below the last recorded one and lies
        // within a tenth of the client width: at 1000 pixels, a position of 100 or less. A
        // negative recorded position makes no request.
        if (m_nScrollFirstBar >= 0 && position < m_nScrollFirstBar && position <= client.Width() / 10 &&
            TheChartServices().requestHistory)
            TheChartServices().requestHistory(*this, 1);
        if (position >= m_nScrollFirstBar) *m_pEndOffset = 0;
    }
    if (backwards || code == SB_LINEDOWN || code == SB_PAGEDOWN || code == SB_BOTTOM) m_nScrollFirstBar = position;
    // Tested only after the position is recorded, so with the keys off the scroll bar can still
    // ask for history but does not move the window.
    if (KeysOff()) return;
    const int count = CurrentSeriesCount();
    const int shown = *m_pBarsOnScreen;
    const int before = *m_pFirstBar;
    switch (code) {
    // Line steps are sent as arrow keys, so they pass through OnKeyDown and do whatever the
    // shortcut set gives those keys.
    case SB_LINEUP: SendMessage(WM_KEYDOWN, VK_LEFT, 0); return;
    case SB_LINEDOWN: SendMessage(WM_KEYDOWN, VK_RIGHT, 0); return;
    case SB_PAGEUP: *m_pFirstBar = PageUpFirst(before, shown); break;
    case SB_PAGEDOWN: *m_pFirstBar = PageDownFirst(before, shown, count); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // Positions that would run the window past the newest bar are ignored: with 500 bars and
        // 100 shown, 400 is the highest accepted.
        if (position <= count - shown) *m_pFirstBar = position;
        break;
    default: break;
    }
    if (*m_pFirstBar == before) return;
    DrawBuffer();
    RedrawNow();
}
