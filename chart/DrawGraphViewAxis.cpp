// The time axis under the panes: calendar labels under the bars of K-line
// and tick charts, the chosen minutes of a time-sharing day, their grid
// lines, and the trading-day arithmetic the time-sharing layout uses.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
#include "chart/GridScale.h"
#include "chart/IntradaySessionGrid.h"
#include "chart/PageViewType.h"
#include "platform/ui/DrawStateSaver.h"
#include "chart/TimeAxis.h"
#include "common/TextTrim.h"
#include "market/GB_ControlData.h"

using namespace platform::ui;

namespace {

constexpr ColorRef kTradeLabelColor = Rgb(255, 0, 0);
constexpr ColorRef kCycleTagColor = Rgb(255, 255, 0);
// The time-sharing day of trading-time class 1.

void VerticalLine(DeviceContext& dc, int x, int bottom, int top) {
    dc.MoveTo(x, bottom);
    dc.LineTo(x, top);
}

Pen TimeSharingGridPen(const TIME_LABEL& label, size_t position, size_t count) {
    const int width = label.major ? 2 : 1;
    int style = label.major ? PS_SOLID : PS_DOT;
    ColorRef color = g_crChartGrid;
    switch (g_nSkinType) {
    case 0:
    case 7: color = Rgb(192, 192, 192); break;
    case 1: color = Rgb(66, 66, 6); break;
    case 3: color = Rgb(153, 204, 204); break;
    case 4:
    case 5: color = Rgb(50, 110, 150); break;
    case 8:
        color = Rgb(178, 0, 0);
        style = position == 0 || position + 1 == count || position % 2 == 0 ? PS_SOLID : PS_DOT;
        break;
    default: break;
    }
    return Pen{style, width, color};
}

// NOTE: where the next axis label may begin: a blank's width after the end
// of the one drawn, so that neighbours ("10", "11") never read as one.
int AxisLabelEnd(DeviceContext& dc, int x, int width) { return x + width + std::max(dc.GetTextExtent(" ").width, 3); }

std::string TrimmedCode(const std::string& code) { return std::string(TrimRight(std::string_view(code).substr(0, 6))); }

}  // namespace

Rect CDrawGraphView::DrawTimeAxis(DeviceContext& dc, const Rect& pricePlot, const PaneGeometry& pane) {
    if (!m_pTreeNode) return Rect{};
    const int type = PageViewType();
    const Rect area = AxisChartArea(m_rcChart, type, m_nScaleWidth, m_nAxisHeight);
    m_nAxisRight = m_rcChart.left + area.right;
    m_nAxisBottom = m_rcChart.top + area.bottom;
    if (!IsBound()) return Rect{};

    DrawStateSaver saved(dc);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_pPalette->Color(SLOT_SCALE_TEXT));
    Font labelFont = dc.CurrentFont();
    labelFont.height = -12;
    labelFont.face = "system";
    dc.SelectFont(labelFont);

    const bool timeSharing = type == PageViewType::TQTimeSharingChart || ((type == PageViewType::TimeSharing || type == PageViewType::TimeSharingVariant) && FindCodeInfo(TrimmedCode(*m_pCode)));
    if (type == PageViewType::TimeSharing || type == PageViewType::TQTimeSharingChart || type == PageViewType::TimeSharingVariant) {
        if (!timeSharing || !DrawTimeSharingAxis(dc, area, pricePlot, pane)) return Rect{};
        return area;
    }
    return DrawKLineAxis(dc, area, pane) ? area : Rect{};
}

bool CDrawGraphView::DrawKLineAxis(DeviceContext& dc, const Rect& area, const PaneGeometry& pane) {
    const std::vector<AxisLabel> labels =
        KLineAxisLabels(*m_pCycle, m_pBars, m_pTicks, pane.pitch.firstBar, pane.barsOnScreen);
    if (labels.empty()) return false;
    const bool tradePage = IsTradePage(PageViewType());
    int writtenEnd = -100;
    for (size_t k = 0; k < labels.size(); ++k) {
        const int screenX =
            area.left + AxisOffsetX(pane.pitch.width, pane.pitch.gap, labels[k].bar - pane.pitch.firstBar, m_nBarsLeft);
        const int lineOffset = AxisLineOffset(pane.pitch.width, screenX);
        const std::string text = std::to_string(labels[k].unit);
        const Size extent = dc.GetTextExtent(text);
        if (m_bShowGrid && tradePage && k == 0) {
            DrawStateSaver tag(dc);
            dc.SelectPen(Pen{PS_SOLID, 1, Rgb(255, 0, 0)});
            VerticalLine(dc, screenX - 1, area.bottom + extent.height, area.top);
            dc.SetTextColor(kCycleTagColor);
            dc.DrawText(CycleTag(*m_pCycle), Rect{0, area.bottom, area.left, area.bottom + extent.height},
                        DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        } else if (m_bShowGrid && !tradePage) {
            VerticalLine(dc, screenX + lineOffset, area.bottom - 6, area.top + m_nGridTopOffset);
        }
        const int x = k == 0 ? screenX - 1 : screenX + lineOffset - extent.width / 2;
        if (x < writtenEnd) continue;
        DrawStateSaver label(dc);
        if (tradePage) dc.SetTextColor(kTradeLabelColor);
        dc.TextOut(x, area.bottom, text);
        writtenEnd = AxisLabelEnd(dc, x, extent.width);
    }
    return true;
}

bool CDrawGraphView::DrawTimeSharingAxis(DeviceContext& dc, const Rect& area, const Rect& pricePlot,
                                         const PaneGeometry& pane) {
    if (m_vecTimeLabels.empty()) return false;
    const size_t count = m_vecTimeLabels.size();
    const bool threePanes = m_pPanes && m_pPanes->size() == 3;
    int writtenEnd = -100;
    for (size_t k = 0; k < count; ++k) {
        const TIME_LABEL& label = m_vecTimeLabels[k];
        const int screenX = area.left + AxisOffsetX(pane.pitch.width, pane.pitch.gap, label.slot, m_nBarsLeft);
        int lineOffset = AxisLineOffset(pane.pitch.width, screenX);
        const std::string text = FormatTimeLabel(label);
        const Size extent = dc.GetTextExtent(text);
        if (m_bShowGrid) {
            // The day's last mark keeps clear of the right edge, wherever its slot is.
            if (k + 1 == count) lineOffset = area.right - 10 - screenX;
            DrawStateSaver line(dc);
            dc.SelectPen(TimeSharingGridPen(label, k, count));
            const int x = screenX + lineOffset;
            VerticalLine(dc, x, pricePlot.bottom, pricePlot.top);
            if (threePanes) {
                for (size_t pane = 1; pane < 3; ++pane) {
                    const PANE_RECT& plot = (*m_pPanes)[pane].m_rcPlot;
                    VerticalLine(dc, x, plot.bottom, plot.top);
                }
                if (k == 0 || k + 1 == count) VerticalLine(dc, x, (*m_pPanes)[2].m_rcPlot.bottom, pricePlot.top);
            }
        }
        const int x = screenX + lineOffset - extent.width / 2;
        if (label.textFlag != 1 || x < writtenEnd) continue;
        dc.TextOut(x, area.bottom, text);
        writtenEnd = AxisLabelEnd(dc, x, extent.width);
    }
    return true;
}

std::string CDrawGraphView::FormatTimeLabel(const TIME_LABEL& label) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", label.hour, label.minute);
    return text;
}

int CDrawGraphView::GetSessionMinutes(const std::string& session) { return SessionMinutes(session); }

int CDrawGraphView::FindTimeCodeType(const std::string& code) const {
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
    for (int i = static_cast<int>(m_pBars->size()) - 1; i >= 0; --i) {
        const stock& bar = (*m_pBars)[static_cast<size_t>(i)];
        if (bar.hour == hour && bar.minute == minute) return i;
    }
    return 0;
}
