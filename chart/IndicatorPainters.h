#pragma once
// The indicator painters apart from the window: each draws a block's lines,
// columns or sticks into a device context, in a pane's geometry, with a
// palette, and leaves the context's selections as it found them.
#include <span>
#include <vector>

#include "chart/ChartPalette.h"
#include "chart/PaneGeometry.h"
#include "indicators/IndicatorTraits.h"
#include "market/CycleAggregation.h"
#include "platform/ui/DeviceContext.h"

// The palette as the painters read it: printing in black turns the lines
// that honour it black.
struct PaneInk {
    const CChartPalette& palette;
    bool printBlack = false;

    platform::ui::ColorRef Line(int slot, bool honoursPrint) const {
        return honoursPrint && printBlack ? platform::ui::Rgb(0, 0, 0) : palette.Color(slot);
    }
};

struct BarColors {
    platform::ui::Pen pen;
    platform::ui::Brush brush;
};

// The pen and brush pairs of rising, falling and unchanged bars.
struct DirectionColors {
    BarColors rising, falling, unchanged;

    DirectionColors(const CChartPalette& palette, int risingSlot, int fallingSlot, int unchangedSlot);
    const BarColors& Of(int64_t from, int64_t to) const { return from < to ? rising : to < from ? falling : unchanged; }
};

struct CurveStyle {
    bool ownScale = true;      // the pane's range fills its height; else its value per pixel
    bool honoursPrint = true;  // black when printing in black
    bool bandRule = false;     // a negative element or a point left of the pane breaks the line
};

// A line from (x1, y1) up to, not including, (x2, y2).
void DrawSegment(platform::ui::DeviceContext& dc, int x1, int y1, int x2, int y2);

// One line from its first visible bar to its last element, `perPixel` value units a pixel.
void DrawIndicatorCurve(platform::ui::DeviceContext& dc, const PaneGeometry& pane, float perPixel,
                        const IndicatorLine& line, platform::ui::ColorRef color, bool bandRule);
// Lines in one style; nothing on an empty pane or, in the own scale, a flat range.
void DrawIndicatorCurves(platform::ui::DeviceContext& dc, const PaneGeometry& pane, std::span<const IndicatorLine> lines,
                         const PaneInk& ink, CurveStyle style);
// The volume (or amount) columns, coloured by the close against the previous one.
void DrawValueColumns(platform::ui::DeviceContext& dc, const PaneGeometry& pane, const BarSeries& bars,
                      const PaneInk& ink, bool volume, int risingSlot);
// DIF - DEA as sticks from the first DEA, then DIF (line 0) and DEA (line 1) from there.
void DrawMacdSticks(platform::ui::DeviceContext& dc, const PaneGeometry& pane, const IndicatorLines& lines,
                    const PaneInk& ink);
// A row's lines as its paint kind says; the price bars some kinds draw first
// are the caller's (`DrawsBarsFirst`), and so is the price pane.
void PaintIndicatorLines(platform::ui::DeviceContext& dc, const PaneGeometry& pane, const IndicatorTraits& row,
                         const void* block, const BarSeries* bars, const PaneInk& ink);
bool DrawsBarsFirst(const IndicatorTraits& row);

// SAR's marks from the line's first bar: circles on bars 4 pixels wide or
// more, pixels on narrower ones, rising, falling or flat by the mark against
// the bar's close.
void DrawSarMarks(platform::ui::DeviceContext& dc, const PaneGeometry& pane, const IndicatorLine& marks,
                  const BarSeries& bars, const PaneInk& ink);
// The tower line's boxes, an outlined upper and a filled lower one a bar.
void DrawTowerBoxes(platform::ui::DeviceContext& dc, const PaneGeometry& pane, const INDEX_TOWER& block,
                    const PaneInk& ink);
// The opens (slot 50) and the closes (slot 51) as two lines from bar 0.
void DrawOpenCloseLines(platform::ui::DeviceContext& dc, const PaneGeometry& pane, const BarSeries& bars,
                        const PaneInk& ink);
// The closes as one line from each bar's centre to the next bar's, in the
// pane's value per pixel.
void DrawClosingLine(platform::ui::DeviceContext& dc, const PaneGeometry& pane, const BarSeries& bars,
                     const PaneInk& ink);
// The ticks' prices as one line.
void DrawTickPrices(platform::ui::DeviceContext& dc, const PaneGeometry& pane, const TikSeries& ticks,
                    const PaneInk& ink);
// The ticks' volumes (their low 32 bits) as columns, rising ones outlined.
void DrawTickVolumes(platform::ui::DeviceContext& dc, const PaneGeometry& pane, const TikSeries& ticks,
                     const PaneInk& ink);
// The line of value 0 across the pane, in the background's inverse.
void DrawZeroLine(platform::ui::DeviceContext& dc, const PaneGeometry& pane, const PaneInk& ink);
// The lines of the panes' rows, in pane order: the price pane's averages,
// each other row's lines of its block.
std::vector<IndicatorLine> PaneLinesOf(const CDrawViewInfo& info, const std::vector<PANE>& panes);
