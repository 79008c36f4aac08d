// The time axis under the panes: calendar labels under the bars of K-line
// and tick charts, the chosen minutes of a time-sharing day, their grid
// lines, and the trading-day arithmetic the time-sharing layout uses.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
#include "chart/FramePainters.h"
#include "chart/GridScale.h"
#include "chart/IntradaySessionGrid.h"
#include "chart/ChartKind.h"
#include "platform/ui/DrawStateSaver.h"
#include "chart/TimeAxis.h"
#include "common/TextTrim.h"
#include "market/GB_ControlData.h"

using namespace platform::ui;

namespace {

// Draws the time axis of a chart and turns a code's trading sessions into slot counts and bar
// positions. DrawTimeAxis packs bars, ticks, labels and panes into an AxisInput and hands it to
// the time-sharing or the K-line painter; it returns the axis area when that painter succeeds and
// an empty rectangle otherwise. The session methods start from a code known to FindCodeInfo:
// TradingHoursOf yields the session text, from which the slot count and the opening time are
// derived.
std::string TrimmedCode(const std::string& code) { return std::string(TrimRight(std::string_view(code).substr(0, 6))); }

}  // namespace

Rect CDrawGraphView::DrawTimeAxis(DeviceContext& dc, const Rect& pricePlot, const PaneGeometry& pane) {
    if (!m_pTreeNode) return Rect{};
    const ChartKind type = Kind();
    const Rect area = AxisChartArea(m_rcChart, type, m_nScaleWidth, m_nAxisHeight);
    // The composer learns the edges before the binding is tested, so an unbound chart still
    // reports them although it draws no labels.
    m_composer.NoteAxisEdges(m_rcChart.left + area.right, m_rcChart.top + area.bottom);
    if (!IsBound()) return Rect{};

    DrawStateSaver saved(dc);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_pPalette->Color(SLOT_SCALE_TEXT));
    Font labelFont = dc.CurrentFont();
    labelFont.height = -12;
    labelFont.face = "system";
    dc.SelectFont(labelFont);

    // A TimeSharingDay chart needs a known code, looked up by its first six characters without
    // trailing blanks; TQTimeSharing needs no lookup.
    const bool timeSharing = type == ChartKind::TQTimeSharing || ((type == ChartKind::TimeSharingDay) && FindCodeInfo(TrimmedCode(*m_pCode)));
    const AxisInput input{type, CurrentCycle(), m_pBars, m_pTicks, m_nBarsLeft, m_nGridTopOffset, m_bShowGrid != 0,
                          m_vecTimeLabels, m_pPanes};
    if (IsTimeSharingPage(type)) {
        if (!timeSharing || !DrawTimeSharingAxis(dc, area, pricePlot, pane, input)) return Rect{};
        return area;
    }
    return DrawKLineAxis(dc, area, pane, input) ? area : Rect{};
}

int CDrawGraphView::GetSessionMinutes(const std::string& session) { return SessionMinutes(session); }

int CDrawGraphView::FindTimeCodeType(const std::string& code) const {
    // An empty string is found inside every string, so without this test an empty code would match
    // the first entry. The result counts from 1, leaving 0 for no match.
    if (code.empty()) return 0;
    for (size_t n = 0; n < m_strTimeCodeType.size(); ++n)
        if (m_strTimeCodeType[n].find(code) != std::string::npos) return static_cast<int>(n + 1);
    return 0;
}

std::string CDrawGraphView::TradingHoursOf(const std::string& code) const {
    tagALL_CODE_INFO* record = FindCodeInfo(code);
    if (!record) return {};
    if (FindTimeCodeType(code) == 1) return kRoundTheClockDay;
    if (!record->m_pDetail) return {};
    // The field may be filled to its last byte without a terminator, so the length is bounded by
    // its size.
    const char* sessions = record->m_pDetail->sessions;
    return std::string(sessions, strnlen(sessions, sizeof record->m_pDetail->sessions));
}

int CDrawGraphView::GetDaySlotCount(const std::string& code) const {
    if (!FindCodeInfo(code)) return 0;
    return DaySlotCount(TradingHoursOf(code));
}

int CDrawGraphView::FindSessionOpenBar(const std::string& code) const {
    return m_pBarsOnScreen ? SessionOpenBar(code, *m_pBarsOnScreen) : 0;
}

int CDrawGraphView::SessionOpenBar(const std::string& code, int barsOnScreen) const {
    if (!FindCodeInfo(code) || !m_pBars || barsOnScreen <= 0) return 0;
    int hour = 0;
    int minute = 0;
    if (!m_vecTimeLabels.empty()) {
        hour = m_vecTimeLabels.front().hour;
        minute = m_vecTimeLabels.front().minute;
    } else if (!SessionOpenTime(TradingHoursOf(code), &hour, &minute)) {
        return 0;
    }
    // Searching from the end finds the latest day's opening bar. A result of 0 can mean bar 0 or
    // no match.
    for (int i = static_cast<int>(m_pBars->size()) - 1; i >= 0; --i) {
        const stock& bar = (*m_pBars)[static_cast<size_t>(i)];
        if (bar.hour == hour && bar.minute == minute) return i;
    }
    return 0;
}
