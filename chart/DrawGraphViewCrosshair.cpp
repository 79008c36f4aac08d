// The crosshair overlay: the cross through the bar under the pointer and its
// time and value labels, drawn over the composed chart at every paint from
// the crosshair's state (the composition itself never holds them).
#include <algorithm>
#include <cmath>

#include "chart/ChartFormats.h"
#include "chart/ChartInput.h"
#include "chart/ChartMessages.h"
#include "chart/DrawGraphView.h"
#include "indicators/IndicatorCatalogue.h"
#include "platform/ui/DrawStateSaver.h"

using namespace platform::ui;

namespace {

// The ids whose values are prices: the label divides them by the decimals' power.
bool IsPriceScaled(int id) {
    constexpr int kPriceIds[] = {0, 5, 6, 8, 9, 18, 19, 20, 22, 23, 24, 26, 28, 34, 37, 41};
    for (int price : kPriceIds)
        if (price == id) return true;
    return false;
}

constexpr ColorRef kLabelBack = Rgb(0, 0, 255);
constexpr ColorRef kLabelText = Rgb(255, 255, 255);

}  // namespace

void CDrawGraphView::DrawInvertedLine(DeviceContext& dc, Point from, Point to) {
    dc.MoveTo(from.x, from.y);
    dc.LineTo(to.x, to.y);
}

void CDrawGraphView::DrawCrosshair(DeviceContext& dc, Point point) {
    const Rect plot = InputPane().rect;
    if (!CrosshairOn() || plot.IsEmpty()) return;
    DrawStateSaver saved(dc);
    // NOTE: a black pen under NOT-XOR inverts the screen: drawing the same cross twice removes it.
    dc.SetROP2(R2_NOT);
    dc.SelectPen(Pen{PS_SOLID, 1, Rgb(0, 0, 0)});
    DrawInvertedLine(dc, Point{plot.left, point.y}, Point{plot.right, point.y});
    DrawInvertedLine(dc, Point{point.x, m_rcChart.top + m_nPaneGap - 1},
                     Point{point.x, m_rcChart.bottom - m_nAxisHeight});
}

bool CDrawGraphView::TakeInputPaneAt(Point point) {
    if (!m_pPanes) return false;
    const PaneHit hit = HitTestPanes(*m_pPanes, point);
    if (hit.pane < 0) return false;
    m_nInputPane = hit.pane;
    const PANE& pane = (*m_pPanes)[static_cast<size_t>(hit.pane)];
    if (m_pCurIndexId && m_pCurPane && *m_pCurPane == hit.pane) *m_pCurIndexId = pane.m_nIndexId;
    return true;
}

int CDrawGraphView::PointToBarIndex(Point point) {
    if (!IsBound() || !m_pFirstBar || !m_pBarWidth || !m_pBarGap || !m_pBarsOnScreen) return -1;
    const int bar = BarIndexAt(InputPane().rect, point, *m_pBarWidth, *m_pBarGap, *m_pFirstBar, *m_pBarsOnScreen);
    // NOTE: a bar past the series' end is no bar, whatever the window holds.
    return bar < CurrentSeriesCount() ? bar : -1;
}

void CDrawGraphView::RestoreCrosshair(DeviceContext& dc) {
    const CDrawViewInfo* info = ViewInfo();
    // The tracking switch is cleared while a modal editor of the chart is open.
    if (!info || !info->m_byView12) return;
    TakeInputPaneAt(m_ptMouse);
    const int bar = PointToBarIndex(m_ptMouse);
    m_nCursorBar = bar;
    if (bar < 0) {
        m_nLastCursorBar = -1;
        m_ptLastCursor = Point{};
        return;
    }
    m_ptCursor = Point{CrossX(bar, *m_pFirstBar, *m_pBarWidth, *m_pBarGap, InputPane().rect.left), m_ptMouse.y};
    DrawCrosshair(dc, m_ptCursor);
    m_nLastCursorBar = bar;
    m_ptLastCursor = m_ptCursor;
    if (CrosshairOn()) DrawCursorLabels(dc, m_ptMouse);
}

std::string CDrawGraphView::CursorTimeText() const {
    if (!m_pCycle || m_nCursorBar < 0) return {};
    if (*m_pCycle == DATATYPE_TICK) {
        if (!m_pTicks || m_nCursorBar >= static_cast<int>(m_pTicks->size())) return {};
        const TIK& tick = (*m_pTicks)[static_cast<size_t>(m_nCursorBar)];
        return FormatText("%d.%d.%d", tick.hour, tick.minute, tick.second);
    }
    if (!m_pBars || m_nCursorBar >= static_cast<int>(m_pBars->size())) return {};
    const stock& bar = (*m_pBars)[static_cast<size_t>(m_nCursorBar)];
    const std::string hour = TableText(31535, "时"), year = TableText(31536, "年");
    switch (*m_pCycle) {
    case DATATYPE_MIN180: return hour + FormatText(":%d", bar.hour);
    case DATATYPE_DAY:
    case DATATYPE_WEEK: return FormatText("%d.%d.%d", bar.year, bar.month, bar.day);
    case DATATYPE_MONTH:
    case DATATYPE_QUARTER: return year + FormatText(":%d.%d", bar.year, bar.month);
    case DATATYPE_YEAR: return year + FormatText(":%d", bar.year);
    case 17:
    case 18:
    case 19: return {};
    default: return hour + FormatText(":%d.%d", bar.hour, bar.minute);
    }
}

std::string CDrawGraphView::CursorValueText(Point point) const {
    const int id = m_pCurIndexId ? *m_pCurIndexId : 0;
    const PaneGeometry pane = InputPane();
    const int decimals = pane.decimals;
    const double power = std::pow(10.0, decimals);
    double value = (pane.rect.bottom - point.y) * static_cast<double>(pane.valuePerPixel) + pane.minimum;
    const bool tick = m_pCycle && *m_pCycle == DATATYPE_TICK;
    if (tick) {
        if (id == INDICATOR_TIK) value /= power;
        if (id == INDICATOR_TIK_VOLUME) return FormatText("%d", static_cast<int>(value));
        return FormatText(DecimalFormat(decimals).c_str(), value);
    }
    if (id == INDICATOR_VOL || id == INDICATOR_CASH) return FormatText("%lld", static_cast<long long>(value));
    if (m_dCursorValue != 0.0) value = m_dCursorValue;
    if (IsPriceScaled(id)) value /= power;
    else if (id == INDICATOR_TAPI) value *= power;
    return FormatText(DecimalFormat(decimals).c_str(), value);
}

void CDrawGraphView::DrawCursorLabels(DeviceContext& dc, Point point) {
    const std::string time = CursorTimeText();
    if (time.empty() && m_nCursorBar < 0) return;
    DrawStateSaver saved(dc);
    const bool tick = m_pCycle && *m_pCycle == DATATYPE_TICK;
    Font font = m_pPalette->m_lfFonts[FONT_SCALE];
    if (!tick) {
        font.height = -11 * 96 / 72;
        font.face = "Times New Roman";
    }
    dc.SelectFont(font);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(tick ? m_pPalette->Color(1) : kLabelBack);
    dc.SetTextColor(tick ? m_pPalette->Color(6) : kLabelText);
    const int w = static_cast<int>(1.5 * m_nScaleWidth);
    const int h = m_nAxisHeight;
    if (!time.empty()) {
        const int textWidth = dc.GetTextExtent(time).width;
        dc.DrawText(time, Rect::FromSize(point.x - textWidth / 2, AxisBottom(), std::max(w, textWidth), h),
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    const std::string value = CursorValueText(point);
    // NOTE: the price scale stands left of the bars here, so the value label
    // goes into that column rather than past the chart's right edge.
    const int x = std::max(InputPane().rect.left - m_nBarsLeft - m_nScaleWidth, m_rcChart.left) + dc.GetTextExtent("- ").width;
    dc.DrawText(value, Rect::FromSize(x, point.y - h / 2, m_nScaleWidth, h), DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

ChartBarWindows CDrawGraphView::BarWindows() const {
    const ChartServices& services = TheChartServices();
    return services.barWindows ? services.barWindows(*this) : ChartBarWindows{};
}

void CDrawGraphView::HideChartTip() {
    if (Window* tip = BarWindows().tip)
        tip->SendMessage(WM_CHART_CURSOR, reinterpret_cast<WParam>(this), kChartCursorHide);
}

void CDrawGraphView::SendChartTip(int bar) {
    if (Window* tip = BarWindows().tip) tip->SendMessage(WM_CHART_CURSOR, reinterpret_cast<WParam>(this), bar);
}

// NOTE: the indicator-value window follows the crosshair: it is fed the bar
// under the cross while the crosshair is on, and its close box switches the
// crosshair off.
void CDrawGraphView::SendBarValues(int bar) {
    if (Window* values = BarWindows().values)
        values->SendMessage(WM_CHART_CURSOR, reinterpret_cast<WParam>(this), bar);
}

void CDrawGraphView::DrawInputOverlays(DeviceContext& dc) {
    if (!IsBound()) return;
    if (m_bDragBorder && m_pPanes && m_nDragPane > 0 && m_nDragPane < static_cast<int>(m_pPanes->size())) {
        const PANE_RECT& upper = (*m_pPanes)[static_cast<size_t>(m_nDragPane - 1)].m_rcAlloc;
        DrawStateSaver saved(dc);
        dc.SetROP2(R2_NOT);
        DrawInvertedLine(dc, Point{upper.left, m_nDragY}, Point{upper.right, m_nDragY});
    }
    RestoreCrosshair(dc);
}
