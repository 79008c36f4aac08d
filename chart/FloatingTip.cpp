/*
 * Turns the cursor messages of a chart into a small pop-up describing the bar or tick under the
 * pointer. A message first settles which chart and index are meant, then the text lines are built
 * and measured, and the window is placed beside the pointer and shown. Painting happens later and
 * reads the stored lines and size, so these must be complete before the window is invalidated. The
 * chart is not owned and may vanish between messages, so its pointer is checked against its window
 * handle before it is used.
 */
#include "chart/FloatingTip.h"

#include <algorithm>

#include "chart/ChartFormats.h"
#include "chart/ChartMessages.h"
#include "chart/DrawGraphView.h"
#include "market/GB_ControlData.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/SystemColors.h"

using namespace platform::ui;

namespace {

constexpr int kOpenInterestType = 7;

// The longer the cycle, the shorter the date: cycle 5 gives "2024.03.07 09:35", cycle 12
// "2024.03.07", cycle 14 "2024.03" and cycle 16 "2024". A cycle outside 1 to 16 keeps the previous
// text.
std::string BarDate(const stock& bar, int cycle, const std::string& previous) {
    if (cycle >= 1 && cycle <= 11)
        return FormatText("%d.%02d.%02d %02d:%02d", bar.year, bar.month, bar.day, bar.hour, bar.minute);
    if (cycle == 12 || cycle == 13) return FormatText("%d.%02d.%02d", bar.year, bar.month, bar.day);
    if (cycle == 14 || cycle == 15) return FormatText("%d.%02d", bar.year, bar.month);
    if (cycle == 16) return FormatText("%d", bar.year);
    return previous;
}

}  // namespace

bool CMyTipWnd::CreateTip(Window* frame) {
    SetBackgroundColor(GetSysColor(COLOR_INFOBK));
    return Create(frame, Rect{0, 0, 0, 0}, WS_POPUP | WS_BORDER);
}

// Compares the pointers without dereferencing m_pView, so the check also works after the chart
// object is gone.
CDrawGraphView* CMyTipWnd::LiveView() const {
    return m_pView && Window::FromHandle(m_hView) == m_pView ? m_pView : nullptr;
}

void CMyTipWnd::Hide() {
    m_bShown = false;
    if (Exists()) Show(ShowCommand::Hide);
}

LResult CMyTipWnd::OnChartCursor(WParam wParam, LParam lParam) {
    auto* view = reinterpret_cast<CDrawGraphView*>(wParam);
    if (lParam == kChartCursorHide) {
        m_pView = nullptr;
        m_hView = WindowHandle{};
        m_nBar = -1;
        Hide();
        return 0;
    }
    // A remembered chart whose window has gone counts as new too, so its handle is taken afresh.
    const bool newView = !LiveView() || m_pView != view;
    if (newView) {
        m_pView = view;
        m_hView = view ? view->Handle() : WindowHandle{};
        m_nBar = static_cast<int>(lParam);
    }
    // The upper bound is checked here and not in BuildLines, which indexes the series with m_nBar
    // directly.
    if (!view || lParam < 0 || lParam >= view->SeriesLength()) {
        Hide();
        return 0;
    }
    if (!newView) {
        // Repeated messages for the same bar neither rebuild the tip nor restart its timer. Once
        // the timer has hidden it, m_bShown is false and the same bar shows it again.
        if (lParam == m_nBar && m_bShown) return 0;
        m_nBar = static_cast<int>(lParam);
    }
    m_bShown = true;
    ShowTip();
    return 1;
}

void CMyTipWnd::ForgetView(const CDrawGraphView* view) {
    if (view && view == m_pView) OnChartCursor(0, kChartCursorHide);
}

void CMyTipWnd::BuildLines() {
    if (m_nBar < 0 || !LiveView()) return;
    const CDrawGraphView& view = *m_pView;
    const int cycle = view.CurrentCycle();
    const int decimals = view.Decimals();
    // Works on a copy that is stored only at the end, so the early return below leaves the text,
    // count and size of the last tip consistent with each other.
    std::array<std::string, 8> lines = m_strLines;
    int count = 0;
    if (cycle != DATATYPE_TICK) {
        const stock& bar = (*view.Bars())[static_cast<size_t>(m_nBar)];
        lines[0] = BarDate(bar, cycle, lines[0]);
        const int32_t prices[4] = {bar.open, bar.high, bar.low, bar.close};
        const uint32_t labels[4] = {31555, 31556, 31557, 31558};
        const char* texts[4] = {"开", "高", "低", "收"};
        for (int i = 0; i < 4; ++i)
            lines[static_cast<size_t>(i + 1)] = TableText(labels[i], texts[i]) + ":" + FormatScaledPrice(prices[i], decimals);
        lines[5] = TableText(31553, "量") + FormatText(":%lld", static_cast<long long>(bar.volume));
        lines[6] = TableText(31554, "额") + FormatText(":%lld", static_cast<long long>(bar.amount));
        tagALL_CODE_INFO* record = FindCodeInfo(view.CodeText());
        // An instrument the store does not know keeps the tip as it was.
        if (!record) return;
        count = 7;
        if (record->m_pDetail && record->m_pDetail->commodityType == kOpenInterestType) {
            lines[7] = FormatText("持:%lld", static_cast<long long>(bar.openInterest));
            count = 8;
        }
    } else {
        const TIK& tick = (*view.Ticks())[static_cast<size_t>(m_nBar)];
        lines[0] = FormatText("%02d:%02d:%02d", tick.hour, tick.minute, tick.second);
        lines[1] = TableText(31552, "价") + ":" + FormatScaledPrice(tick.price, decimals);
        lines[2] = TableText(31553, "量") + FormatText(":%lld", static_cast<long long>(tick.volume));
        lines[3] = TableText(31554, "额") + FormatText(":%lld", static_cast<long long>(tick.amount));
        count = 4;
    }
    m_strLines = lines;
    m_nLines = count;
    // The one-pixel bitmap only supplies a device context for measuring text; nothing is drawn on
    // it.
    Bitmap scratch(1, 1);
    DeviceContext dc(scratch);
    dc.SelectFont(view.Palette().m_lfFonts[FONT_TITLE]);
    int width = 0, height = 0;
    for (int i = 0; i < m_nLines; ++i) {
        const Size extent = dc.GetTextExtent(m_strLines[static_cast<size_t>(i)]);
        width = std::max(width, extent.width);
        height += extent.height;
    }
    // Three pixels of margin on each side, matching the offset of 3 in OnPaint.
    m_nWidth = width + 6;
    m_nHeight = height + 6;
}

// At pointer x 1900 with a tip 120 wide on a screen 1920 wide, 2025 is past the edge, so x becomes
// 1775 and the result 1780: the tip ends at the pointer. The vertical direction works alike.
Point CMyTipWnd::PlaceFor(Point screen, Size tip, Size screenSize) {
    Point p = screen;
    if (p.x + tip.width + 5 > screenSize.width) p.x = p.x - tip.width - 5;
    if (p.y + tip.height + 5 > screenSize.height) p.y = p.y - tip.height - 5;
    return Point{p.x + 5, p.y + 5};
}

void CMyTipWnd::ShowTip() {
    BuildLines();
    if (!Exists()) return;
    // Setting the same timer id again restarts the five seconds at each update.
    SetTimer(kHideTimer, kHideAfterMs);
    if (!LiveView() || !m_pView->Exists()) return;
    const Point pointer = m_pView->ClientToScreen(m_pView->MousePoint());
    const Point place = PlaceFor(pointer, Size{m_nWidth, m_nHeight}, ScreenSize());
    Move(Rect::FromSize(place.x, place.y, m_nWidth, m_nHeight));
    Show(ShowCommand::Show);
    Invalidate(true);
    UpdateWindow();
}

void CMyTipWnd::OnTimer(uint32_t id) {
    if (id != kHideTimer) return Window::OnTimer(id);
    KillTimer(kHideTimer);
    Hide();
}

void CMyTipWnd::OnPaint(DeviceContext& dc) {
    if (!LiveView() || !m_pView->Exists() || m_nLines <= 0) return;
    dc.SetTextColor(GetSysColor(COLOR_INFOTEXT));
    dc.SetBkMode(TRANSPARENT);
    dc.SelectFont(m_pView->Palette().m_lfFonts[FONT_TITLE]);
    // The height includes the margins: four lines of 16 give 70, a row of 17, and a last line from
    // 54 to 70. The m_nLines test above also guards this division.
    const int row = m_nHeight / m_nLines;
    for (int i = 0; i < m_nLines; ++i) dc.TextOut(3, 3 + i * row, m_strLines[static_cast<size_t>(i)]);
}

LResult CMyTipWnd::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    if (number == WM_CHART_CURSOR) return OnChartCursor(wParam, lParam);
    return Window::OnMessage(number, wParam, lParam);
}
