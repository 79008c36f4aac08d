/*
 * Shows the figures of the bar under a chart's crosshair in a small pop-up. WM_CHART_CURSOR brings
 * a view and a bar number to OnChartCursor, which records them and calls ShowValues; that has
 * FormatValues build and measure the text lines, then sizes and shows the window, and OnPaint
 * draws the stored lines. The view is held as a bare pointer with its handle, so later methods
 * fetch it through LiveView. An empty entry in m_strLines stands for a separator.
 */
#include "chart/IndexInfoWnd.h"

#include <algorithm>
#include <cstring>

#include "chart/ChartFormats.h"
#include "chart/ChartMessages.h"
#include "chart/DrawGraphView.h"
#include "market/IndicatorId.h"
#include "market/GB_ControlData.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/SystemColors.h"

using namespace platform::ui;

namespace {

constexpr int kOpenInterestType = 7;

std::string BarDate(const stock& bar, int cycle, const std::string& previous) {
    if ((cycle >= 1 && cycle <= 11) || cycle == DATATYPE_TIME_SHARING)
        return FormatText("%d.%02d.%02d %02d:%02d", bar.year, bar.month, bar.day, bar.hour, bar.minute);
    if (cycle == 12 || cycle == 13) return FormatText("%d.%d.%d", bar.year, bar.month, bar.day);
    if (cycle == 14 || cycle == 15) return FormatText("%d.%d", bar.year, bar.month);
    if (cycle == 16) return FormatText("%d", bar.year);
    return previous;
}

// The ids whose panes list values here: those before the tick ones but the
// two without texts.
bool HasValueTexts(int id) {
    return id >= INDICATOR_MA && id < INDICATOR_TIK && id != INDICATOR_OPEN_CLOSE && id != INDICATOR_TOWER;
}

}  // namespace

bool CIndexInfoWnd::CreateInfo(Window* frame) {
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
    SetText("指标数据");
    return Create(frame, Rect{0, 0, 70, 170}, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
}

CDrawGraphView* CIndexInfoWnd::LiveView() const {
    // Looking the handle up again shows whether the window still belongs to this object; once the
    // view is destroyed, the stale pointer is not followed.
    return m_pView && Window::FromHandle(m_hView) == m_pView ? m_pView : nullptr;
}

void CIndexInfoWnd::Unbind() {
    if (!m_pView) return;
    m_bShown = false;
    if (Exists()) Show(ShowCommand::Hide);
    m_pView = nullptr;
    m_hView = WindowHandle{};
}

LResult CIndexInfoWnd::OnChartCursor(WParam wParam, LParam lParam) {
    auto* view = reinterpret_cast<CDrawGraphView*>(wParam);
    // An equal pointer is not enough to keep the binding: a new view may sit at the old one's
    // address with another handle.
    if (!LiveView() || m_pView != view) {
        m_pView = view;
        m_hView = view ? view->Handle() : WindowHandle{};
    }
    if (!view || lParam < 0 || lParam >= view->SeriesLength()) {
        // Clearing the flag lets the same bar pass the repeat test below when the cursor comes
        // back to it.
        m_bShown = false;
        return 0;
    }
    if (lParam == m_nBar && m_bShown) return 0;
    m_nBar = static_cast<int>(lParam);
    m_bShown = true;
    ShowValues();
    return 1;
}

bool CIndexInfoWnd::FormatValues() {
    CDrawGraphView* view = LiveView();
    if (m_nBar < 0 || !view) return false;
    std::vector<std::string> lines = m_strLines;
    // Work goes on in a copy of at least nine entries: indexes 0 to 8 can be assigned, BarDate
    // gets the old first line, and an early return leaves m_strLines untouched.
    lines.resize(std::max<size_t>(lines.size(), 9));
    int count = 0;
    int rows = 0;
    const int decimals = view->Decimals();
    if (view->CurrentCycle() != DATATYPE_TICK) {
        const stock& bar = (*view->Bars())[static_cast<size_t>(m_nBar)];
        lines[0] = BarDate(bar, view->CurrentCycle(), lines[0]);
        lines[1] = TableText(31555, "开") + ":" + FormatScaledPrice(bar.open, decimals);
        lines[2] = TableText(31556, "高") + ":" + FormatScaledPrice(bar.high, decimals);
        lines[3] = TableText(31557, "低") + ":" + FormatScaledPrice(bar.low, decimals);
        lines[4] = TableText(31558, "收") + ":" + FormatScaledPrice(bar.close, decimals);
        lines[5] = TableText(31553, "量") + FormatText(":%lld", static_cast<long long>(bar.volume));
        lines[6] = TableText(31554, "额") + FormatText(":%lld", static_cast<long long>(bar.amount));
        tagALL_CODE_INFO* record = FindCodeInfo(view->CodeText());
        if (!record) return false;
        // The cleared entry closes the price block as a separator: entry 8 of nine with open
        // interest, entry 7 of eight without.
        if (record->m_pDetail && record->m_pDetail->commodityType == kOpenInterestType) {
            lines[7] = FormatText("持:%lld", static_cast<long long>(bar.openInterest));
            lines[8].clear();
            count = 9;
        } else {
            lines[7].clear();
            count = 8;
        }
        rows = 5;
    } else {
        const TIK& tick = (*view->Ticks())[static_cast<size_t>(m_nBar)];
        lines[0] = FormatText("%02d:%02d:%02d", tick.hour, tick.minute, tick.second);
        lines[1] = TableText(31552, "价") + ":" + FormatScaledPrice(tick.price, decimals);
        lines[2] = TableText(31553, "量") + FormatText(":%d", static_cast<int>(tick.volume & 0x7FFFFFFF));
        lines[3] = TableText(31554, "额") + FormatText(":%d", static_cast<int>(tick.amount & 0xFFFFFFFF));
        lines[4].clear();
        count = 5;
        rows = 3;
    }
    lines.resize(static_cast<size_t>(count));
    if (const std::vector<PANE>* panes = view->Panes())
        for (const PANE& pane : *panes)
            if (HasValueTexts(pane.m_nIndexId)) rows += view->FormatIndexValues(pane.m_nIndexId, lines, m_nBar, &count, false);
    // NOTE: at most 40 lines are kept; the texts beyond them are dropped.
    lines.resize(static_cast<size_t>(std::min(count, kMaxLines)));
    m_strLines = std::move(lines);
    // A one-pixel bitmap supplies a device context to measure with. The font must be the one
    // OnPaint selects, or the right-aligned values would not fit m_nWidth.
    Bitmap scratch(1, 1);
    DeviceContext dc(scratch);
    dc.SelectFont(view->Palette().m_lfFonts[FONT_TITLE]);
    int width = 0;
    for (const std::string& line : m_strLines) width = std::max(width, dc.GetTextExtent(line).width);
    m_nWidth = width + 10;
    // Each counted row allows two text lines: five rows for the bar and two from the panes at 16
    // pixels give 2 * 7 * 16 = 224.
    m_nHeight = 2 * rows * dc.GetTextExtent("ML").height;
    m_nRows = rows;
    return true;
}

Point CIndexInfoWnd::PlaceBeside(const CDrawGraphView& view) const {
    constexpr int kInset = 4;
    const std::vector<PANE>* panes = view.Panes();
    const Rect client = view.ClientRect();
    Point corner{client.left + view.ScaleWidth(), client.top};
    if (panes && !panes->empty()) corner = Point{panes->front().m_rcPlot.left, panes->front().m_rcPlot.top};
    return view.ClientToScreen(Point{corner.x + kInset, corner.y + kInset});
}

void CIndexInfoWnd::ShowValues() {
    if (!FormatValues() || !Exists()) return;
    CDrawGraphView* view = LiveView();
    tagALL_CODE_INFO* record = FindCodeInfo(view->CodeText());
    // The tick branch of FormatValues looks up no instrument, so an unknown code can first turn up
    // here.
    if (!record) return;
    // The length is bounded by the field, so a name that fills it without a terminator is not read
    // past its end.
    SetText(std::string(record->m_szName, strnlen(record->m_szName, sizeof record->m_szName)));
    Point at = WindowRect().TopLeft();
    if (!m_bPlaced) {
        at = PlaceBeside(*view);
        m_bPlaced = true;
    }
    // The position is kept after the first placement but the size is set anew here, so a size
    // dragged by hand lasts until the next bar is shown.
    Move(Rect::FromSize(at.x, at.y, m_nWidth + 10, m_nHeight + 27));
    Show(ShowCommand::Show);
    Invalidate(true);
    UpdateWindow();
}

void CIndexInfoWnd::DrawSeparator(DeviceContext& dc, int y) {
    dc.FillSolidRect(Rect{0, y, m_nWidth, y + 1}, GetSysColor(COLOR_GRAYTEXT));
}

void CIndexInfoWnd::OnPaint(DeviceContext& dc) {
    CDrawGraphView* view = LiveView();
    if (!view || !view->Exists()) return;
    dc.SetTextColor(GetSysColor(COLOR_INFOTEXT));
    dc.SetBkMode(TRANSPARENT);
    dc.SelectFont(view->Palette().m_lfFonts[FONT_TITLE]);
    const int row = dc.GetTextExtent("LMQ").height;
    int y = 2;
    for (size_t i = 0; i < m_strLines.size(); ++i) {
        const std::string& line = m_strLines[i];
        if (line.empty()) {
            DrawSeparator(dc, y);
            y += 1;
            continue;
        }
        // The first line is a date or time whose own colons must not split it. Other lines split
        // at their first colon: "开:12.50" puts "开:" at the left and ends "12.50" at m_nWidth.
        const size_t colon = i == 0 ? std::string::npos : line.find(':');
        if (colon == std::string::npos) {
            dc.TextOut(2, y, line);
        } else {
            dc.TextOut(2, y, line.substr(0, colon + 1));
            const std::string rest = line.substr(colon + 1);
            dc.TextOut(m_nWidth - dc.GetTextExtent(rest).width, y, rest);
        }
        y += row;
    }
}

void CIndexInfoWnd::OnSysCommand(uint32_t id, LParam lParam) {
    if (id != SC_CLOSE || !m_pView) return Window::OnSysCommand(id, lParam);
    CDrawGraphView* view = LiveView();
    if (!view || !view->Exists()) {
        m_bShown = false;
        Show(ShowCommand::Hide);
        return;
    }
    // The close box is the crosshair's switch.
    view->ToggleCrosshair();
    // The state is read back after the toggle, so the flag and the window follow the crosshair the
    // view really has.
    m_bShown = view->CrosshairOn();
    Show(m_bShown ? ShowCommand::Show : ShowCommand::Hide);
    view->SetFocus();
}

void CIndexInfoWnd::OnLButtonDown(uint32_t flags, Point point) {
    // A press anywhere drags the window.
    StartMoveByPointer();
    Window::OnLButtonDown(flags, point);
}

LResult CIndexInfoWnd::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    if (number == WM_CHART_CURSOR) return OnChartCursor(wParam, lParam);
    return Window::OnMessage(number, wParam, lParam);
}
