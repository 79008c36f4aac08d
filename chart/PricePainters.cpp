/*
 * Draws the price pane's bars, extreme markers and six averages into a device context, using a
 * PaneGeometry that already holds the visible window and the scale. PaintIndicatorPane is the
 * entry for a whole pane: bars first if the row wants them, then the indicator lines on top.
 * PaintPriceBarsUnder reuses DrawPriceBars with a price scale of its own, while DrawPriceAverages
 * is a separate pass over the same geometry. Series are indexed by absolute bar number, and
 * pitch.firstBar turns that number into a screen position.
 */
#include "chart/PricePainters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "chart/BarGeometry.h"
#include "chart/IndicatorPainters.h"
#include "chart/ChartFormats.h"
#include "chart/ChartSettings.h"
#include "chart/GridScale.h"
#include "market/Records.h"
#include "platform/ui/DrawStateSaver.h"
#include "platform/ui/NumberedBitmap.h"

using namespace platform::ui;

namespace {

constexpr ColorRef kBelowAverage = Rgb(3, 84, 214);
constexpr ColorRef kAboveAverage = Rgb(255, 216, 0);
constexpr int kSignalExchange = 159;

// The vertical pixels of one bar.
struct BarRows {
    int bodyTop, bodyBottom, highY, lowY;
};

// Turns a bar's prices into rows, with y growing downwards from `maximum` at rc.top. The body's
// height is truncated on its own and added to the top, and the shadows are measured from the
// body's edges, so the four rows keep their order. With maximum 1000, 2 units per pixel, rc.top 10
// and open 900, close 940, high 950, low 880, the body is 40 to 60, the high 35 and the low 70.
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

// Draws a short leader from the bar's extreme and writes the price at its end. The digit "8"
// serves as the unit for both the leader's length and the room that the text needs.
void DrawExtremeMarker(DeviceContext& dc, const PaneGeometry& pane, const CChartPalette& palette, const stock& bar,
                       int x, int y, bool high) {
    const Rect& rc = pane.rect;
    const ColorRef color = g_nSkinType == 0 || g_nSkinType == 1 ? palette.Color(SLOT_SCALE_TEXT) : g_crScaleText;
    DrawStateSaver saved(dc);
    dc.SelectPen(Pen{PS_SOLID, 1, color});
    dc.SetTextColor(color);
    dc.SelectFont(palette.m_lfFonts[FONT_AXIS]);
    dc.SetBkMode(TRANSPARENT);
    const Size digit = dc.GetTextExtent("8");
    const int a = digit.width;
    const int h = digit.height;
    const std::string text = FormatScaledPrice(high ? bar.high : bar.low, pane.decimals);
    // The label flips to the left when the text plus three digit widths does not fit before the
    // right edge: a five-character price with 6-pixel digits needs 48 pixels.
    const bool towardsLeft = rc.right - x < a * (static_cast<int>(text.size()) + 3);
    const int endX = towardsLeft ? x - a : x + a;
    int endY = y;
    // The text stands on endY and reaches one text height above it. A high near the top edge
    // therefore gets its leader drawn downwards, and a low near the bottom edge keeps a level
    // leader.
    if (high)
        endY = y - rc.top > 2 * h ? y - a : y + h;
    else if (rc.bottom - y >= 2 * h)
        endY = y + a;
    DrawSegment(dc, x, y, endX, endY);
    const int textWidth = dc.GetTextExtent(text).width;
    const Rect box = towardsLeft ? Rect{endX - textWidth, endY - h, endX, endY} : Rect{endX, endY - h, endX + textWidth, endY};
    dc.DrawText(text, box, DT_SINGLELINE | DT_NOCLIP | (towardsLeft ? DT_RIGHT : DT_LEFT));
}

}  // namespace

void DrawPriceBars(DeviceContext& dc, const PaneGeometry& pane, const BarSeries& bars, const CChartPalette& palette,
                   int barMode) {
    // A scale of -1 means that nothing is drawn; other scales that are not positive go on to
    // RowsOf, which puts all four rows on one line.
    if (pane.rect.IsEmpty() || pane.valuePerPixel == -1.0f) return;
    const Rect& rc = pane.rect;
    const DirectionColors colors(palette, SLOT_RISE, SLOT_FALLING, SLOT_FLAT);
    DrawStateSaver saved(dc);
    const int firstBar = pane.pitch.firstBar;
    // firstBar may be negative when the window begins before the series; indexing starts at 0, but
    // positions are still counted from firstBar.
    const int first = std::max(firstBar, 0);
    // The window never reaches past the series.
    const int end = static_cast<int>(
        std::min<int64_t>(static_cast<int64_t>(first) + pane.barsOnScreen, static_cast<int64_t>(bars.size())));
    // The extremes are searched over the whole window, not from redrawFrom, so a partial redraw
    // marks the same bars as a full one.
    const ExtremeBars extremes = FindExtremeBars(bars, first, end, pane.barsOnScreen);
    const float width = pane.pitch.width;
    const float pitch = pane.pitch.Pitch();
    for (int i = std::max(first, pane.redrawFrom); i < end; ++i) {
        const stock& bar = bars[static_cast<size_t>(i)];
        // With firstBar = -3, bar 0 gets k = 3 and leaves three empty places at the left.
        const int k = i - firstBar;
        const BarRows rows = RowsOf(bar, pane.maximum, pane.valuePerPixel, rc);
        const int centre = rc.left + static_cast<int>(pitch * static_cast<float>(k) + width / 2);
        if (i == extremes.highest) DrawExtremeMarker(dc, pane, palette, bar, centre, rows.highY, true);
        if (i == extremes.lowest) DrawExtremeMarker(dc, pane, palette, bar, centre, rows.lowY, false);
        const BarColors& color = colors.Of(bar.open, bar.close);
        int left = rc.left + static_cast<int>(pitch * static_cast<float>(k));
        // A body that would cross the right edge is moved to start half a pitch before it: with
        // right = 500, width 8 and pitch 10, a left of 498 becomes 495.
        if (static_cast<float>(left) > static_cast<float>(rc.right) - width)
            left = rc.right - static_cast<int>(pitch / 2);
        const int right = left + static_cast<int>(width);
        dc.SelectPen(color.pen);
        dc.SelectBrush(color.brush);
        if (barMode == 1) {
            DrawSegment(dc, centre, rows.highY, centre, rows.lowY);
            // The open tick goes left and the close tick goes right. A falling bar opens at the
            // body's top row; a rising or flat one opens at the bottom row.
            const bool falling = bar.close < bar.open;
            DrawSegment(dc, centre, falling ? rows.bodyTop : rows.bodyBottom, left, falling ? rows.bodyTop : rows.bodyBottom);
            DrawSegment(dc, centre, falling ? rows.bodyBottom : rows.bodyTop, right, falling ? rows.bodyBottom : rows.bodyTop);
            continue;
        }
        // The shadows stop at the body's edges, so no line runs through a hollow candle.
        DrawSegment(dc, centre, rows.highY, centre, rows.bodyTop);
        DrawSegment(dc, centre, rows.bodyBottom, centre, rows.lowY);
        // The rows are compared, not the prices, so a body of less than one pixel also becomes a
        // dash instead of an empty rectangle.
        if (rows.bodyTop == rows.bodyBottom) {
            DrawSegment(dc, left, rows.bodyTop, right, rows.bodyTop);
        } else if (bar.open < bar.close && g_nSkinType != 7) {
            // Rising candles are only framed and stay hollow; under skin 7 they take the filled
            // branch below, like falling ones.
            dc.FrameRect(Rect{left, rows.bodyTop, right, rows.bodyBottom}, colors.rising.brush);
        } else {
            dc.Rectangle(Rect{left, rows.bodyTop, right, rows.bodyBottom});
        }
    }
}

// Both comparisons are strict, so the earliest of several equal bars wins. The caller must keep
// first at 0 or above and end within the series, as the indices are not checked here; an empty
// range leaves both at -1.
ExtremeBars FindExtremeBars(const BarSeries& bars, int first, int end, int barsOnScreen) {
    ExtremeBars found;
    if (barsOnScreen <= 1) return found;
    for (int i = first; i < end; ++i) {
        if (found.highest < 0 || bars[static_cast<size_t>(i)].high > bars[static_cast<size_t>(found.highest)].high)
            found.highest = i;
        if (found.lowest < 0 || bars[static_cast<size_t>(i)].low < bars[static_cast<size_t>(found.lowest)].low)
            found.lowest = i;
    }
    return found;
}

bool ShowsAverageSignals(int exchangeId, int cycle) { return exchangeId == kSignalExchange && cycle == DATATYPE_MIN15; }

void DrawPriceAverages(DeviceContext& dc, const PaneGeometry& pane, const BarSeries& bars,
                       std::span<const INDEX_LINE, 6> lines, const CChartPalette& palette,
                       const AverageSignals& signals) {
    const int firstBar = pane.pitch.firstBar;
    if (firstBar >= static_cast<int>(bars.size())) return;
    DrawStateSaver saved(dc);
    const BarPitch& pitch = pane.pitch;
    // Without a positive scale every point gets y = -10 instead of being divided by zero.
    const float perPixel = pane.valuePerPixel > 0.0f ? pane.valuePerPixel : 0.0f;
    auto y = [&](double value) { return perPixel > 0.0f ? ValueToY(value, pane.maximum, perPixel, pane.rect.top) : -10; };
    const int penWidth = g_nSkinType == 7 ? 2 : 1;
    for (int k = 0; k < 6; ++k) {
        const INDEX_LINE& line = lines[static_cast<size_t>(k)];
        const IndicatorValues& values = line.m_arValue;
        if (line.m_nDays == 0 || values.empty()) continue;
        // values[0] belongs to bar `start`: a 5-bar average has its first value at bar 4, while
        // type 1 has one from bar 0.
        const int start = line.m_nMaType == 1 ? 0 : line.m_nDays - 1;
        const INDEX_LINE* longLine = nullptr;
        // Only the 60 line looks for a partner, the first line of 120; without one no crossing
        // icons are drawn.
        if (line.m_nDays == 60)
            for (int j = 0; j < 6 && !longLine; ++j)
                if (lines[static_cast<size_t>(j)].m_nDays == 120) longLine = &lines[static_cast<size_t>(j)];
        const Pen pen{PS_SOLID, penWidth, palette.Color(SLOT_MA_FIRST + k)};
        dc.SelectPen(pen);
        bool connected = false;
        const int64_t size = static_cast<int64_t>(values.size());
        // Each step draws from a bar to the next, so the loop ends one bar before the window's
        // end, the last value and the last record.
        for (int64_t bar = std::max({start, firstBar, pane.redrawFrom});
             bar < static_cast<int64_t>(firstBar) + pane.barsOnScreen - 1 && bar - start + 1 < size &&
             bar + 1 < static_cast<int64_t>(bars.size());
             ++bar) {
            const int64_t i = bar - start;
            const int x = pitch.Centre(static_cast<int>(bar));
            const int y1 = y(values[static_cast<size_t>(i)]);
            const int y2 = y(values[static_cast<size_t>(i + 1)]);
            // Only the first segment sets the position; each later LineTo continues from the end
            // of the one before.
            if (!connected) dc.MoveTo(x, y1);
            dc.LineTo(pitch.NextCentre(static_cast<int>(bar)), y2);
            connected = true;
            if (!signals.shown || line.m_nDays != 60) continue;
            const int middle = (y1 + y2) / 2;
            if (signals.arrows && longLine) {
                const IndicatorValues& longValues = longLine->m_arValue;
                // The two value arrays are aligned at their ends, since the longer average starts
                // later. Over 300 bars they hold 241 and 181 values, so i = 100 (bar 159) pairs
                // with j = 40, also bar 159.
                const int64_t j = i - (size - static_cast<int64_t>(longValues.size()));
                if (j >= 1 && j < static_cast<int64_t>(longValues.size()) && i >= 1) {
                    const float a = values[static_cast<size_t>(i)], aBefore = values[static_cast<size_t>(i - 1)];
                    const float b = longValues[static_cast<size_t>(j)], bBefore = longValues[static_cast<size_t>(j - 1)];
                    uint32_t icon = 0;
                    int top = 0;
                    // The 60 line crosses up through the 120 line. Equality counts as crossed now
                    // but not as the state before, so lines that touch and then stay equal give
                    // one icon, not one per bar.
                    if (bBefore > aBefore && b <= a) {
                        icon = 1213;
                        top = middle + 8;
                    } else if (aBefore > bBefore && a <= b) {
                        icon = 1214;
                        top = middle - 32;
                    }
                    if (icon != 0)
                        if (std::optional<Bitmap> picture = LoadNumberedBitmap(icon))
                            dc.BitBlt(x, top, picture->Width(), picture->Height(), *picture, 0, 0, SRCCOPY);
                }
            }
            if (signals.boxes) {
                const stock& record = bars[static_cast<size_t>(bar)];
                // Close and average get the same factor, so both are compared as prices; equal
                // ones get no box.
                const double close = record.close * signals.priceFactor;
                const double average = values[static_cast<size_t>(i)] * signals.priceFactor;
                if (close == average) continue;
                const ColorRef color = close < average ? kBelowAverage : kAboveAverage;
                // The inner saver limits the box's pen and brush to this block, because the next
                // segment needs the average's own pen.
                DrawStateSaver box(dc);
                dc.SelectPen(Pen{PS_SOLID, 1, color});
                dc.SelectBrush(Brush::Solid(color));
                const float bodyHeight =
                    perPixel > 0.0f ? std::fabs(static_cast<float>(record.open - record.close)) / perPixel : 0.0f;
                // The box is as tall as the bar's body but centred on the average, not on the
                // bar's prices. Open 100 and close 110 at 2 units per pixel give 5 pixels, from y1
                // - 2 to y1 + 3.
                const int top = y1 - static_cast<int>(bodyHeight * 0.5f);
                const Rect body{x, top, pitch.NextCentre(static_cast<int>(bar)), top + static_cast<int>(bodyHeight)};
                dc.Rectangle(body);
                dc.FillRect(body, Brush::Solid(color));
                // The next LineTo starts from the current position, so it has to be the end of
                // this segment.
                dc.MoveTo(pitch.NextCentre(static_cast<int>(bar)), y2);
            }
        }
    }
}

void PaintIndicatorPane(DeviceContext& dc, const PaneGeometry& pane, const IndicatorTraits& row, const void* block,
                        const BarSeries* bars, const PaneInk& ink, int barStyle) {
    if (DrawsBarsFirst(row)) {
        // For such a row an empty or flat pane ends the whole paint, lines included; missing bars
        // only leave out the candles.
        if (pane.rect.IsEmpty() || pane.Flat()) return;
        if (bars) DrawPriceBars(dc, pane, *bars, ink.palette, barStyle == 1 ? 1 : 0);
    }
    PaintIndicatorLines(dc, pane, row, block, bars, ink);
}

void PaintPriceBarsUnder(DeviceContext& dc, const PaneGeometry& pane, double minimum, double maximum,
                         const BarSeries& bars, const CChartPalette& palette, ChartKind kind) {
    // The scale is changed on a copy, so the caller's pane keeps the indicator's own range. Pitch,
    // first bar and redrawFrom carry over, which keeps the candles in line with the indicator
    // drawn above them.
    PaneGeometry under = pane;
    under.minimum = minimum;
    under.maximum = maximum;
    under.valuePerPixel =
        CalcGridStep(pane.rect.Height(), under.maximum, under.minimum, INDICATOR_MA, kind).valuePerPixel;
    DrawPriceBars(dc, under, bars, palette, 0);
}
