// The price bars of a pane (candles or open-high-low-close bars, with the
// markers of the highest high and the lowest low on screen).
#include <algorithm>
#include <cstdlib>

#include "chart/BarGeometry.h"
#include "chart/ChartFormats.h"
#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
#include "chart/IndicatorPainters.h"
#include "platform/ui/DrawStateSaver.h"

using namespace platform::ui;

namespace {


// Paints the visible bars of the price pane, each as a candle or as an open-high-low-close bar,
// and labels the extremes. DrawKLineBars first scans the window for the highest high and lowest
// low, then walks it again from left to right, asking RowsOf for the pixel rows of each bar.
// DrawExtremeMarker is called during that second walk and restores the drawing state it changes.
// The pane's maximum and value per pixel must be set beforehand, since all rows are measured down
// from the maximum.
void Line(DeviceContext& dc, int x1, int y1, int x2, int y2) {
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

// The vertical pixels of one bar.
struct BarRows {
    int bodyTop, bodyBottom, highY, lowY;
};

// Rows grow downwards from rc.top. With maximum 1100, 2 per pixel, rc.top 10 and a bar of open
// 1000, close 1040, high 1060, low 980, the body runs from (1100-1040)/2+10 = 40 to 40+40/2 = 60,
// the high is at 30 and the low at 70.
BarRows RowsOf(const stock& bar, double maximum, float perPixel, const Rect& rc) {
    if (perPixel <= 0.0f) {
        const int middle = (rc.bottom - rc.top) / 2;
        return BarRows{middle, middle, middle, middle};
    }
    // NOTE: the record is packed: its fields are read by value, never bound
    // to a reference (std::max takes references) at a misaligned address.
    const int32_t open = bar.open, close = bar.close, high = bar.high, low = bar.low;
    const double upper = std::max(open, close);
    const double lower = std::min(open, close);
    const int top = static_cast<int>((maximum - upper) / perPixel + rc.top);
    const int bottom = top + static_cast<int>(std::abs(static_cast<double>(open) - close) / perPixel);
    return BarRows{top, bottom, top - static_cast<int>((high - upper) / perPixel),
                   bottom + static_cast<int>((lower - low) / perPixel)};
}

}  // namespace

void CDrawGraphView::DrawKLineBars(DeviceContext& dc, Point origin, int barMode) {
    // A scale of exactly -1 draws nothing, while zero or another negative scale goes on to RowsOf,
    // which gives flat bars instead of dividing by it.
    if (m_pane.rect.IsEmpty() || m_pane.valuePerPixel == -1.0f) return;
    const Rect rc = m_pane.rect.Offset(-origin.x, -origin.y);
    const DirectionColors colors(*m_pPalette, SLOT_RISE, SLOT_FALLING, SLOT_FLAT);
    if (!m_pBars) return;
    DrawStateSaver saved(dc);
    const BarSeries& bars = *m_pBars;
    const int first = std::max(*m_pFirstBar, 0);
    // The window never reaches past the series.
    const int end = std::min<int64_t>(static_cast<int64_t>(first) + *m_pBarsOnScreen, static_cast<int64_t>(bars.size()));
    int highest = -1;
    int lowest = -1;
    // With a single bar on screen both indexes stay -1 and no marker is drawn. The strict
    // comparisons below keep the leftmost of equal extremes.
    if (*m_pBarsOnScreen > 1) {
        for (int i = first; i < end; ++i) {
            if (highest < 0 || bars[static_cast<size_t>(i)].high > bars[static_cast<size_t>(highest)].high) highest = i;
            if (lowest < 0 || bars[static_cast<size_t>(i)].low < bars[static_cast<size_t>(lowest)].low) lowest = i;
        }
    }
    const float width = *m_pBarWidth;
    const float pitch = static_cast<float>(*m_pBarGap) + width;
    for (int i = first; i < end; ++i) {
        const stock& bar = bars[static_cast<size_t>(i)];
        // The column is counted from the stored first bar, not the clamped one: at -3, bar 0 lands
        // in column 3.
        const int k = i - *m_pFirstBar;
        const BarColors& color = colors.Of(bar.open, bar.close);
        int left = rc.left + static_cast<int>(pitch * static_cast<float>(k));
        // A bar that would cross the right edge is pulled back to half a pitch before it. With
        // rc.right 300, width 6 and gap 2, a left of 298 exceeds 294 and becomes 296.
        if (static_cast<float>(left) > static_cast<float>(rc.right) - width)
            left = rc.right - static_cast<int>(pitch / 2);
        const int right = left + static_cast<int>(width);
        const int centre = rc.left + static_cast<int>(pitch * static_cast<float>(k) + width / 2);
        const BarRows rows = RowsOf(bar, m_pane.maximum, m_pane.valuePerPixel, rc);
        if (i == highest) DrawExtremeMarker(bar, centre, rows.highY, dc, rc, true);
        if (i == lowest) DrawExtremeMarker(bar, centre, rows.lowY, dc, rc, false);
        dc.SelectPen(color.pen);
        dc.SelectBrush(color.brush);
        if (barMode == 1) {
            Line(dc, centre, rows.highY, centre, rows.lowY);
            // The open tick points left and the close tick right, so a falling bar has its left
            // tick at the body's top row.
            const bool falling = bar.close < bar.open;
            Line(dc, centre, falling ? rows.bodyTop : rows.bodyBottom, left, falling ? rows.bodyTop : rows.bodyBottom);
            Line(dc, centre, falling ? rows.bodyBottom : rows.bodyTop, right, falling ? rows.bodyBottom : rows.bodyTop);
            continue;
        }
        Line(dc, centre, rows.highY, centre, rows.bodyTop);
        Line(dc, centre, rows.bodyBottom, centre, rows.lowY);
        // A small difference between open and close can round to no rows; a line keeps such a body
        // visible.
        if (rows.bodyTop == rows.bodyBottom) {
            Line(dc, left, rows.bodyTop, right, rows.bodyTop);
        } else if (bar.open < bar.close && g_nSkinType != 7) {
            dc.FrameRect(Rect{left, rows.bodyTop, right, rows.bodyBottom}, colors.rising.brush);
        } else {
            dc.Rectangle(Rect{left, rows.bodyTop, right, rows.bodyBottom});
        }
    }
}

void CDrawGraphView::DrawExtremeMarker(const stock& bar, int x, int y, DeviceContext& dc, const Rect& rc, bool high) {
    const ColorRef color = g_nSkinType == 0 || g_nSkinType == 1 ? m_pPalette->Color(SLOT_SCALE_TEXT) : g_crScaleText;
    DrawStateSaver saved(dc);
    dc.SelectPen(Pen{PS_SOLID, 1, color});
    dc.SetTextColor(color);
    dc.SelectFont(m_pPalette->m_lfFonts[FONT_AXIS]);
    dc.SetBkMode(TRANSPARENT);
    const Size digit = dc.GetTextExtent("8");
    const int a = digit.width;
    const int h = digit.height;
    const std::string text = FormatScaledPrice(high ? bar.high : bar.low, m_pane.decimals);
    // The label needs its characters plus three digit widths to the right: six characters at 7
    // pixels need 63, and with less room it goes left.
    const bool towardsLeft = rc.right - x < a * (static_cast<int>(text.size()) + 3);
    const int endX = towardsLeft ? x - a : x + a;
    // The text sits above endY. A high near the pane's top therefore turns its leader downwards,
    // and a low near the bottom keeps it level.
    int endY = y;
    if (high)
        endY = y - rc.top > 2 * h ? y - a : y + h;
    else if (rc.bottom - y >= 2 * h)
        endY = y + a;
    Line(dc, x, y, endX, endY);
    const int textWidth = dc.GetTextExtent(text).width;
    const Rect box = towardsLeft ? Rect{endX - textWidth, endY - h, endX, endY} : Rect{endX, endY - h, endX + textWidth, endY};
    dc.DrawText(text, box, DT_SINGLELINE | DT_NOCLIP | (towardsLeft ? DT_RIGHT : DT_LEFT));
}
