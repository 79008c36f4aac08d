/*
 * Turns indicator data into pens, brushes and pixels inside one chart pane. PaintIndicatorLines is
 * the dispatcher: it reads a block's lines and picks a painter by the row's paint kind, and the
 * curve kinds pass through DrawIndicatorCurves down to DrawCurveFrom. Element k of a line belongs
 * to bar firstBar + k, so the line painters start at a visible bar and subtract firstBar to find
 * the element. Nothing is kept between calls, and a painter that selects pens or brushes first
 * creates a DrawStateSaver. PaneLinesOf draws nothing; it gathers the lines of several panes.
 */
#include "chart/IndicatorPainters.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/ui/DrawStateSaver.h"

using namespace platform::ui;

namespace {

// The curve from `fromBar` on at the most.
void DrawCurveFrom(DeviceContext& dc, const PaneGeometry& pane, float perPixel, const IndicatorLine& line, ColorRef color,
                   bool bandRule, int fromBar) {
    const IndicatorValues& values = *line.values;
    // An empty line is left before anything is selected, which also means the size arithmetic
    // below starts from at least one element.
    if (values.empty()) return;
    const BarPitch& pitch = pane.pitch;
    // With no usable scale every point stands off the pane.
    const float scale = pane.valuePerPixel == 0.0f ? 0.0f : perPixel;
    auto y = [&](float value) { return ValueToY(value, pane.maximum, scale, pane.rect.top); };
    DrawStateSaver saved(dc);
    dc.SelectPen(Pen{PS_SOLID, 1, color});
    const int64_t size = static_cast<int64_t>(values.size());
    const int firstBar = line.firstBar;
    bool connected = false;
    // Each step draws the segment from a bar to the next, so the loop stops one bar short of both
    // the pane's end and the last element. With firstBar 4 and 10 elements, bars 4 to 13 have
    // values and segments start at bars 4 to 12. Starting no earlier than firstBar keeps the index
    // from going negative. The counter is 64 bits wide to match EndBar.
    for (int64_t bar = std::max<int64_t>({firstBar, pitch.firstBar, fromBar, pane.redrawFrom});
         bar < pane.EndBar() - 1 && bar - firstBar + 1 < size; ++bar) {
        const float from = values[static_cast<size_t>(bar - firstBar)];
        const float to = values[static_cast<size_t>(bar - firstBar + 1)];
        const int x = pitch.Centre(static_cast<int>(bar));
        // Under the band rule a rejected start point breaks the line. Clearing `connected` makes
        // the next accepted bar begin with a MoveTo; without it the line would run on from the
        // last point drawn, across the gap.
        if (bandRule && (from < 0 || x < pane.rect.left)) {
            connected = false;
            continue;
        }
        // Only the start of a run moves the pen position. Later segments continue from where the
        // previous LineTo ended.
        if (!connected) dc.MoveTo(x, y(from));
        dc.LineTo(pitch.NextCentre(static_cast<int>(bar)), y(to));
        connected = true;
    }
}

// Draws one stick a pixel wide per bar, from the zero level to DIF minus DEA. The two lines start
// at different bars, so each has its own index: with DIF from bar 0 and DEA from bar 8, bar 10
// reads difs[10] and deas[2]. DIF must not start later than DEA, because difIndex is checked only
// against the upper end.
void DrawSticks(DeviceContext& dc, const PaneGeometry& pane, float perPixel, const IndicatorLine& difLine,
                const IndicatorLine& deaLine, const PaneInk& ink) {
    const IndicatorValues& difs = *difLine.values;
    const IndicatorValues& deas = *deaLine.values;
    DrawStateSaver saved(dc);
    const BarPitch& pitch = pane.pitch;
    const Brush up = Brush::Solid(ink.palette.Color(19));
    const Brush down = Brush::Solid(ink.palette.Color(SLOT_FALLING));
    auto y = [&](double value) { return ValueToY(value, pane.maximum, perPixel, pane.rect.top); };
    for (int64_t bar = std::max({pitch.firstBar, deaLine.firstBar, pane.redrawFrom}); bar < pane.EndBar(); ++bar) {
        const int64_t difIndex = bar - difLine.firstBar;
        const int64_t deaIndex = bar - deaLine.firstBar;
        // The index only grows, so once DIF has run out no later bar can have a value.
        if (difIndex >= static_cast<int64_t>(difs.size())) break;
        if (deaIndex < 0 || deaIndex >= static_cast<int64_t>(deas.size())) continue;
        const double value = static_cast<double>(difs[static_cast<size_t>(difIndex)]) - deas[static_cast<size_t>(deaIndex)];
        if (value == 0) continue;
        const int x = (pitch.Left(static_cast<int>(bar)) + pitch.Right(static_cast<int>(bar))) / 2;
        if (value > 0) {
            int top = y(value);
            // The stick stands on zero, or on the pane's minimum when the whole range is positive,
            // so that it does not reach below the pane.
            const int bottom = y(pane.minimum > 0 ? pane.minimum : 0);
            // A rectangle with equal top and bottom paints nothing. Moving the top up a row keeps
            // a tiny positive value visible: with both at row 120 the stick fills row 119.
            if (top == bottom) --top;
            dc.FillRect(Rect{x, top, x + 1, bottom}, up);
        } else {
            // The mirror case: a negative stick hangs from zero, or from the pane's maximum when
            // the whole range is negative, and takes at least one row downwards.
            const int top = y(pane.maximum < 0 ? pane.maximum : 0);
            int bottom = y(value);
            if (top == bottom) ++bottom;
            dc.FillRect(Rect{x, top, x + 1, bottom}, down);
        }
    }
}

// Gives one element per bar, so the resulting line starts at bar 0. A float holds whole numbers
// exactly up to 16,777,216; larger prices may be rounded.
IndicatorValues PricesOf(const BarSeries& bars, bool opens) {
    IndicatorValues values;
    values.reserve(bars.size());
    for (const stock& bar : bars) values.push_back(static_cast<float>(opens ? bar.open : bar.close));
    return values;
}

}  // namespace

// Each pair takes pen and brush from the same slot, so a bar's outline and its filling agree.
DirectionColors::DirectionColors(const CChartPalette& palette, int risingSlot, int fallingSlot, int unchangedSlot) {
    rising = {Pen{PS_SOLID, 1, palette.Color(risingSlot)}, Brush::Solid(palette.Color(risingSlot))};
    falling = {Pen{PS_SOLID, 1, palette.Color(fallingSlot)}, Brush::Solid(palette.Color(fallingSlot))};
    unchanged = {Pen{PS_SOLID, 1, palette.Color(unchangedSlot)}, Brush::Solid(palette.Color(unchangedSlot))};
}

void DrawIndicatorCurve(DeviceContext& dc, const PaneGeometry& pane, float perPixel, const IndicatorLine& line,
                        ColorRef color, bool bandRule) {
    // INT_MIN can never win the maximum taken for the starting bar, so the line's own start and
    // the pane decide it.
    DrawCurveFrom(dc, pane, perPixel, line, color, bandRule, INT_MIN);
}

void DrawIndicatorCurves(DeviceContext& dc, const PaneGeometry& pane, std::span<const IndicatorLine> lines,
                         const PaneInk& ink, CurveStyle style) {
    if (pane.rect.IsEmpty()) return;
    // Only the pane's own scale depends on the range having a height. In the other style a flat
    // range is still drawn, with the pane's value per pixel.
    if (style.ownScale && pane.Flat()) return;
    const float perPixel = style.ownScale ? pane.OwnScale() : pane.valuePerPixel;
    for (const IndicatorLine& line : lines)
        DrawIndicatorCurve(dc, pane, perPixel, line, ink.Line(line.slot, style.honoursPrint), style.bandRule);
}

void DrawValueColumns(DeviceContext& dc, const PaneGeometry& pane, const BarSeries& bars, const PaneInk& ink,
                      bool volume, int risingSlot) {
    if (pane.rect.IsEmpty() || pane.Flat()) return;
    const float perPixel = pane.valuePerPixel == 0.0f ? 0.0f : pane.OwnScale();
    DrawStateSaver saved(dc);
    const Pen risingPen{PS_SOLID, 1, ink.palette.Color(risingSlot)};
    const Brush rising = Brush::Solid(ink.palette.Color(risingSlot));
    const Brush falling = Brush::Solid(ink.palette.Color(SLOT_FALLING));
    const Brush unchanged = Brush::Solid(ink.palette.Color(SLOT_FLAT));
    const BarPitch& pitch = pane.pitch;
    // The pane may have room for more bars than the series holds, so the smaller count ends the
    // loop. The comparison is made in 64 bits, before the result is narrowed.
    const int end = static_cast<int>(std::min(pane.EndBar(), static_cast<int64_t>(bars.size())));
    // The pane's first bar may be negative, hence the 0. Bars before redrawFrom are left as they
    // are on the screen.
    for (int bar = std::max({pitch.firstBar, 0, pane.redrawFrom}); bar < end; ++bar) {
        const stock& record = bars[static_cast<size_t>(bar)];
        const double value = static_cast<double>(volume ? record.volume : record.amount);
        // A bar without volume gets no mark at all, not even the flat line drawn below for a
        // column without height. An amount of 0 is not skipped.
        if (volume && record.volume == 0) continue;
        const int left = pitch.Left(bar);
        const int right = pitch.Right(bar);
        const int top = ValueToY(value, pane.maximum, perPixel, pane.rect.top);
        // The first bar has no previous close: the volume pane shows it
        // falling, the amount pane rising.
        int direction = volume ? -1 : 1;
        // The direction compares two closes, not the bar's own open and close. Closes of 1050 and
        // then 1048 give -1, even if the second bar rose from its open.
        if (bar > 0) {
            const int32_t previous = bars[static_cast<size_t>(bar) - 1].close;
            direction = record.close > previous ? 1 : record.close < previous ? -1 : 0;
        }
        // A column whose value rounds to the pane's bottom row has no height and would not show as
        // a rectangle, so a horizontal line across the bar's width stands for it.
        if (top == pane.rect.bottom) {
            const int slot = direction > 0 || bar == 0 ? risingSlot : direction < 0 ? SLOT_FALLING : SLOT_FLAT;
            dc.SelectPen(Pen{PS_SOLID, 1, ink.palette.Color(slot)});
            dc.MoveTo(left, top);
            dc.LineTo(right, top);
            continue;
        }
        const Rect column{left, top, right, pane.rect.bottom};
        // Rising columns are only framed and the others filled, so the shape tells a rise as well
        // as the colour does.
        if (direction > 0) {
            dc.SelectPen(risingPen);
            dc.FrameRect(column, rising);
        } else {
            dc.FillRect(column, direction < 0 ? falling : unchanged);
        }
    }
}

void DrawMacdSticks(DeviceContext& dc, const PaneGeometry& pane, const IndicatorLines& lines, const PaneInk& ink) {
    const IndicatorLine& dif = lines.line[0];
    const IndicatorLine& dea = lines.line[1];
    if (pane.rect.IsEmpty() || pane.Flat() || dif.values->empty()) return;
    const float perPixel = pane.OwnScale();
    // The sticks go first so that both curves lie on top of them.
    if (pane.valuePerPixel != 0.0f) DrawSticks(dc, pane, perPixel, dif, dea, ink);
    // Both lines begin where the sticks do.
    const int start = std::max(pane.pitch.firstBar, dea.firstBar);
    // The common start cuts off the earlier part of DIF. If DIF begins at bar 25 and DEA at bar
    // 33, both curves begin at bar 33, and DIF's first eight elements are passed over.
    DrawCurveFrom(dc, pane, perPixel, dif, ink.palette.Color(dif.slot), false, start);
    DrawCurveFrom(dc, pane, perPixel, dea, ink.palette.Color(dea.slot), false, start);
}

// Names the kinds that lie over price bars. PaintIndicatorLines draws only the overlay for them,
// so a new overlay kind has to be added here as well as to the switch there.
bool DrawsBarsFirst(const IndicatorTraits& row) {
    return row.paint == IndicatorPaint::CurvesOverBars || row.paint == IndicatorPaint::BandOverBars ||
           row.paint == IndicatorPaint::SarMarks;
}

// `block` must be the type that `row` describes, since it arrives untyped and some cases cast it.
// `bars` may be null: the painters that need prices or volumes are then skipped, while curves
// taken from the block are still drawn.
void PaintIndicatorLines(DeviceContext& dc, const PaneGeometry& pane, const IndicatorTraits& row, const void* block,
                         const BarSeries* bars, const PaneInk& ink) {
    const IndicatorLines lines = LinesOfBlock(row, block);
    switch (row.paint) {
    case IndicatorPaint::Curves:
    // The empty style takes CurveStyle's defaults: own scale, black when printing in black, no
    // band rule.
    case IndicatorPaint::CurvesOverBars: return DrawIndicatorCurves(dc, pane, lines.All(), ink, {});
    // The bands' first elements hold a negative mark and are not drawn.
    case IndicatorPaint::BandOverBars: return DrawIndicatorCurves(dc, pane, lines.All(), ink, {true, true, true});
    // These curves use the pane's value per pixel, not a scale of their own. Lines with a negative
    // firstBar are dropped first, because the subtraction would shift them: with firstBar -1, bar
    // 0 would read element 1.
    case IndicatorPaint::CurvesPaneScale: {
        std::vector<IndicatorLine> started;
        for (const IndicatorLine& line : lines.All())
            if (line.firstBar >= 0) started.push_back(line);
        return DrawIndicatorCurves(dc, pane, started, ink, {false, true, false});
    }
    case IndicatorPaint::VolumeColumns:
        // Columns are painted before the curves so that the curves stay visible over them. The
        // curves keep their palette colours when printing in black.
        if (bars) DrawValueColumns(dc, pane, *bars, ink, true, 23);
        return DrawIndicatorCurves(dc, pane, lines.All(), ink, {true, false, false});
    case IndicatorPaint::MacdSticks: return DrawMacdSticks(dc, pane, lines, ink);
    case IndicatorPaint::CurvesUnprinted: return DrawIndicatorCurves(dc, pane, lines.All(), ink, {true, false, false});
    case IndicatorPaint::AmountColumns:
        if (bars) DrawValueColumns(dc, pane, *bars, ink, false, 27);
        return DrawIndicatorCurves(dc, pane, lines.All(), ink, {true, false, false});
    case IndicatorPaint::CurvesOverZero:
        // Drawn first, so the curves cross over it. It is placed by the pane's own scale, which
        // the default style below uses too, so the curves cross it where their value is 0.
        DrawZeroLine(dc, pane, ink);
        return DrawIndicatorCurves(dc, pane, lines.All(), ink, {});
    case IndicatorPaint::SarMarks:
        if (bars) DrawSarMarks(dc, pane, lines.line[0], *bars, ink);
        return;
    case IndicatorPaint::PricePane: return;
    case IndicatorPaint::OpenCloseLines:
        if (bars) DrawOpenCloseLines(dc, pane, *bars, ink);
        return;
    // NOTE: the record kinds know their block's type from the row.
    case IndicatorPaint::TowerBoxes:
        // The bars only decide whether anything is drawn; the boxes come from the block alone.
        if (bars && !bars->empty()) DrawTowerBoxes(dc, pane, *static_cast<const INDEX_TOWER*>(block), ink);
        return;
    case IndicatorPaint::TickLine: return DrawTickPrices(dc, pane, *static_cast<const TikSeries*>(block), ink);
    case IndicatorPaint::TickVolumes: return DrawTickVolumes(dc, pane, *static_cast<const TikSeries*>(block), ink);
    case IndicatorPaint::ClosingLine:
        if (bars) DrawClosingLine(dc, pane, *bars, ink);
        return;
    }
}

void DrawOpenCloseLines(DeviceContext& dc, const PaneGeometry& pane, const BarSeries& bars, const PaneInk& ink) {
    const IndicatorValues opens = PricesOf(bars, true);
    const IndicatorValues closes = PricesOf(bars, false);
    // The lines point at the two local vectors, which outlive the drawing call below. Both start
    // at bar 0.
    const IndicatorLine lines[2] = {{&opens, 0, 50}, {&closes, 0, 51}};
    DrawIndicatorCurves(dc, pane, lines, ink, {true, false, false});
}

void DrawClosingLine(DeviceContext& dc, const PaneGeometry& pane, const BarSeries& bars, const PaneInk& ink) {
    if (pane.rect.Height() <= 0 || pane.Flat()) return;
    DrawStateSaver saved(dc);
    dc.SelectPen(Pen{PS_SOLID, 1, ink.palette.Color(98)});
    const BarPitch& pitch = pane.pitch;
    const int end = static_cast<int>(std::min(pane.EndBar(), static_cast<int64_t>(bars.size())));
    for (int bar = std::max(pitch.firstBar, 0); bar < end; ++bar) {
        const int x1 = pitch.Centre(bar);
        const int x2 = x1 + static_cast<int>(pitch.width) + pitch.gap;
        const size_t at = static_cast<size_t>(bar);
        const int y1 = pane.Y(bars[at].close);
        // The last bar has no next close, so its segment runs level.
        const int y2 = at + 1 < bars.size() ? pane.Y(bars[at + 1].close) : y1;
        // A segment leaves out its end point, so one that starts and ends on the same pixel would
        // draw nothing. With a width of 0.5, a gap of 0 and equal closes, x2 equals x1, and the
        // added pixel leaves a dot.
        DrawSegment(dc, x1, y1, x2 == x1 && y2 == y1 ? x2 + 1 : x2, y2);
    }
}

void DrawTickPrices(DeviceContext& dc, const PaneGeometry& pane, const TikSeries& ticks, const PaneInk& ink) {
    const Rect& rc = pane.rect;
    if (rc.IsEmpty() || pane.Flat()) return;
    DrawStateSaver saved(dc);
    dc.SelectPen(Pen{PS_SOLID, 1, ink.palette.Color(52)});
    const BarPitch& bars = pane.pitch;
    const int first = std::max(bars.firstBar, 0);
    const float pitch = bars.Pitch();
    // Each segment needs the following tick, so the last tick only ends one. From tick 0 with room
    // for 100 and 40 ticks present, `last` is 39 and the final segment joins ticks 38 and 39. With
    // no ticks it is -1 and the loop does not run.
    const int last = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(first) + pane.barsOnScreen,
                                                        static_cast<int64_t>(ticks.size())) - 1);
    for (int i = first; i < last; ++i) {
        // NOTE: the ticks keep their own rounding of the centre, not the bars'.
        const int left = rc.left + static_cast<int>(pitch * static_cast<float>(i - bars.firstBar));
        // Fractions are cut off at each step. With a width of 6, a pitch of 8 and left at 100, the
        // centre is 102 and the segment ends at 110.
        const int centre = left + static_cast<int>((bars.width - 1) / 2);
        const int next = centre + static_cast<int>(pitch);
        const size_t at = static_cast<size_t>(i);
        DrawSegment(dc, centre, pane.Y(ticks[at].price), next, pane.Y(ticks[at + 1].price));
    }
}

void DrawTickVolumes(DeviceContext& dc, const PaneGeometry& pane, const TikSeries& ticks, const PaneInk& ink) {
    const Rect& rc = pane.rect;
    if (rc.IsEmpty() || pane.Flat() || ticks.empty()) return;
    // No usable scale: nothing visible.
    if (pane.valuePerPixel == 0.0f) return;
    DrawStateSaver saved(dc);
    const DirectionColors colors(ink.palette, 53, SLOT_FALLING, 55);
    // Value units per pixel. The early returns for a flat range and an empty rectangle keep both
    // this division and the one by `scale` from meeting a zero.
    const double scale = (pane.maximum - pane.minimum) / rc.Height();
    const BarPitch& bars = pane.pitch;
    const int first = std::max(bars.firstBar, 0);
    const float pitch = bars.Pitch();
    // Unlike the price line, a column needs no following tick, so the last tick is included.
    const int end = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(first) + pane.barsOnScreen,
                                                       static_cast<int64_t>(ticks.size())));
    for (int i = first; i < end; ++i) {
        const TIK& tick = ticks[static_cast<size_t>(i)];
        const int left = rc.left + static_cast<int>(pitch * static_cast<float>(i - bars.firstBar));
        const int right = left + static_cast<int>(bars.width);
        // The first tick has no earlier price to compare with and counts as unchanged. `color`
        // must stay a reference to a member of `colors`: the test for a rising column below
        // compares addresses, and a copy would never match.
        const BarColors& color =
            i == 0 ? colors.unchanged : colors.Of(ticks[static_cast<size_t>(i) - 1].price, tick.price);
        // The low 32 bits of the volume are what the pane shows.
        const double volume = static_cast<uint32_t>(tick.volume);
        // With a maximum of 1000, a scale of 10 and the pane's top at 20, a volume of 250 gives
        // (1000 - 250) / 10 + 20, row 95.
        const int top = static_cast<int>((pane.maximum - volume) / scale + rc.top);
        dc.SelectPen(color.pen);
        dc.SelectBrush(color.brush);
        if (top == rc.bottom)
            DrawSegment(dc, left, top, right, top);
        else if (&color == &colors.rising)
            dc.FrameRect(Rect{left, top, right, rc.bottom}, colors.rising.brush);
        else
            dc.FillRect(Rect{left, top, right, rc.bottom}, color.brush);
    }
}

void DrawSarMarks(DeviceContext& dc, const PaneGeometry& pane, const IndicatorLine& marks, const BarSeries& bars,
                  const PaneInk& ink) {
    const IndicatorValues& values = *marks.values;
    if (pane.rect.IsEmpty() || pane.Flat() || values.empty()) return;
    const float perPixel = pane.valuePerPixel == 0.0f ? 0.0f : pane.OwnScale();
    DrawStateSaver saved(dc);
    // The hollow brush leaves the inside of each circle unpainted, so the price bars under it stay
    // visible.
    dc.SelectBrush(Brush::Hollow());
    const BarPitch& pitch = pane.pitch;
    const int n = marks.firstBar;
    const float width = pitch.width;
    for (int64_t bar = std::max(n, pitch.firstBar); bar < pane.EndBar(); ++bar) {
        const int64_t element = bar - n;
        // Both indexes only grow, so the first bar without a mark or a close ends the loop.
        if (element >= static_cast<int64_t>(values.size()) || bar >= static_cast<int64_t>(bars.size())) break;
        const float value = values[static_cast<size_t>(element)];
        const int32_t close = bars[static_cast<size_t>(bar)].close;
        // A mark below the close counts as rising: a mark of 1020 under a close of 1050 takes
        // SLOT_RISE, and one above the close takes SLOT_FALLING.
        const int slot = value < close ? SLOT_RISE : value > close ? SLOT_FALLING : SLOT_FLAT;
        const ColorRef color = ink.Line(slot, true);
        const int x = pitch.Centre(static_cast<int>(bar));
        const int y = ValueToY(value, pane.maximum, perPixel, pane.rect.top);
        if (width >= 4.0f) {
            // The radius is half the bar's width, cut to whole pixels and held to 5: a width of 7
            // gives 3, a width of 20 gives 5.
            const int r = static_cast<int>(std::min(width * 0.5f, 5.0f));
            dc.SelectPen(Pen{PS_SOLID, 1, color});
            dc.Ellipse(Rect{x - r, y - r, x + r, y + r});
        } else {
            dc.SetPixel(x, y, color);
            // Bars wider than one pixel get a second pixel to the right.
            if (width > 1.0f) dc.SetPixel(x + 1, y, color);
        }
    }
}

void DrawTowerBoxes(DeviceContext& dc, const PaneGeometry& pane, const INDEX_TOWER& block, const PaneInk& ink) {
    if (pane.rect.IsEmpty() || pane.Flat() || block.m_arTower.empty()) return;
    DrawStateSaver saved(dc);
    const Brush outline = Brush::Solid(ink.Line(66, true));
    const Brush fill = Brush::Solid(ink.Line(67, true));
    dc.SelectPen(Pen{PS_SOLID, 1, ink.Line(68, true)});
    const BarPitch& pitch = pane.pitch;
    auto y = [&](int32_t value) { return pane.Y(value); };
    const int end = static_cast<int>(std::min(pane.EndBar(), static_cast<int64_t>(block.m_arTower.size())));
    for (int bar = std::max(pitch.firstBar, 0); bar < end; ++bar) {
        const TOWER_AUX& tower = block.m_arTower[static_cast<size_t>(bar)];
        const int left = pitch.Left(bar);
        const int right = pitch.Right(bar);
        const int a = y(std::max(tower.m_nFirst, tower.m_nSecond));
        // Splits a bar's span at m_nThird. With first 20, second 10 and third 15, the framed box
        // covers 20 to 15 and the filled one 15 to 10. With first 10, second 20 and third 15, the
        // filled box is empty.
        const int b = y(std::max(std::min(tower.m_nFirst, tower.m_nSecond), tower.m_nThird));
        // A third value above both others puts b higher on the screen than a, so the edges are
        // ordered here. Values 20, 10 and 25 frame 25 to 20 and fill 20 to 10.
        const Rect first{left, std::min(a, b), right, std::max(a, b)};
        // Starting at the first box's bottom joins the two boxes without a gap or an overlap.
        const Rect second{left, first.bottom, right, y(std::min(tower.m_nThird, tower.m_nSecond))};
        // Neither box has an area, as with first 10, second 20 and third 20, where every edge lies
        // at 20. A level line keeps the bar visible.
        if (first.IsEmpty() && second.IsEmpty()) {
            dc.MoveTo(left, first.top);
            dc.LineTo(right, first.bottom);
            continue;
        }
        if (!first.IsEmpty()) dc.FrameRect(first, outline);
        if (!second.IsEmpty()) dc.FillRect(second, fill);
    }
}

void DrawZeroLine(DeviceContext& dc, const PaneGeometry& pane, const PaneInk& ink) {
    if (pane.valuePerPixel == 0.0f || pane.rect.IsEmpty() || pane.Flat()) return;
    // The exclusive or flips all 24 colour bits, so a black background gives a white line.
    const ColorRef inverse = ink.printBlack ? Rgb(0, 0, 0) : ink.palette.Color(SLOT_BACKGROUND) ^ 0xFFFFFFu;
    DrawStateSaver saved(dc);
    dc.SelectPen(Pen{PS_SOLID, 1, inverse});
    // Zero lies maximum / scale rows below the top: a maximum of 300 at 2 units a pixel puts it
    // 150 rows down.
    const int zero = static_cast<int>(pane.maximum / pane.OwnScale()) + pane.rect.top;
    dc.MoveTo(pane.rect.left, zero);
    dc.LineTo(pane.rect.right, zero);
}

// Sets its own starting point, so it does not depend on where an earlier line ended. The caller
// selects the pen.
void DrawSegment(DeviceContext& dc, int x1, int y1, int x2, int y2) {
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

// The returned lines point into `info`, so they may be used only while its values stay in place.
std::vector<IndicatorLine> PaneLinesOf(const CDrawViewInfo& info, const std::vector<PANE>& panes) {
    std::vector<IndicatorLine> lines;
    for (const PANE& pane : panes) {
        const IndicatorTraits* row = TraitsOf(pane.m_nIndexId);
        // A pane whose id has no traits row adds no lines.
        if (!row) continue;
        if (row->paint == IndicatorPaint::PricePane) {
            // An average of type 1 has a value from bar 0. The others start once their period is
            // full: 5 days give a first value at bar 4. Every average carries slot 0 here, so the
            // slot does not tell them apart.
            for (const INDEX_LINE& line : info.m_IndexMA)
                lines.push_back(IndicatorLine{&line.m_arValue, line.m_nMaType == 1 ? 0 : line.m_nDays - 1, 0});
            continue;
        }
        for (const IndicatorLine& line : LinesOfBlock(*row, row->block(info)).All()) lines.push_back(line);
    }
    return lines;
}
