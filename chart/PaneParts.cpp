/*
 * Turns the panes' allocation and plot rectangles into the areas that are copied, filled or
 * redrawn. PaneCopyRegion gives a pane's place in the pane buffer, and PaneSpotsOf matches that
 * place with the pane's position in the composition. The two title functions shift plots by the
 * composition's origin and clip their strips to the given area.
 */
#include "chart/PaneParts.h"

using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::Size;

namespace {

Rect PaneRectToRect(const PANE_RECT& rect) { return Rect{rect.left, rect.top, rect.right, rect.bottom}; }

}  // namespace

Rect PaneCopyRegion(const PANE& pane, int marginTop) {
    const Rect alloc = PaneRectToRect(pane.m_rcAlloc);
    // An allocation from (0, 100) to (400, 300) with a margin of 20 becomes 400 by 200 pixels at
    // (1, 82).
    return Rect::FromSize(alloc.left + 1, alloc.top - marginTop + 2, alloc.Width(), alloc.Height());
}

std::vector<Rect> PaneRegionsOf(const std::vector<PANE>& panes, int marginTop) {
    std::vector<Rect> regions;
    for (const PANE& pane : panes) regions.push_back(PaneCopyRegion(pane, marginTop));
    return regions;
}

std::vector<PaneSpot> PaneSpotsOf(const std::vector<PANE>& panes, int marginTop, Size composition, Size buffer) {
    std::vector<PaneSpot> spots;
    const Rect back{0, 0, composition.width, composition.height};
    const Rect held{0, 0, buffer.width, buffer.height};
    // Height of the panes already passed, so the records must come in the order they are drawn:
    // heights 200 and 100 give sources starting at rows 1 and 201.
    int above = 0;
    for (const PANE& pane : panes) {
        const Rect region = PaneCopyRegion(pane, marginTop);
        // The frames are drawn at the top of the composition one pane under the other.
        const Point shift{region.left - 1, region.top - above - 1};
        const Rect source = Rect::FromSize(1, above + 1, region.Width(), region.Height()).Intersect(back);
        // Clipped by both buffers: a pixel of the spot lies in the pane buffer, and the pixel at
        // that place minus the shift lies in the composition. A pane with nothing left still gets
        // its entry, which keeps spots and panes at the same index.
        spots.push_back(PaneSpot{region.Intersect(held).Intersect(source.Offset(shift.x, shift.y)), shift});
        above += pane.m_rcAlloc.bottom - pane.m_rcAlloc.top;
    }
    return spots;
}

Rect PaneAreaOf(const ChartMetrics& metrics) {
    const Rect& chart = metrics.chart;
    // Comes to the chart's width less both bar margins plus 10: 800 wide with margins 50 and 60
    // gives 700.
    const int width = (chart.right - metrics.barsRight) - (chart.left + metrics.barsLeft - 4) + 6;
    const int height =
        (chart.bottom - metrics.paneGap) - (metrics.axisHeight - 2) - (chart.top + metrics.gridTopOffset) + 8;
    return Rect::FromSize(1, 1, width, height);
}

std::vector<Rect> TitlePartsOf(const std::vector<PANE>& panes, const Rect& area, Point origin, int rise,
                               const Rect& cursorPanel) {
    std::vector<Rect> parts;
    // NOTE: with a margin around each: the titles and the header above a
    // plot, the outline's top and bottom edges (8 and 4 to 6 pixels beyond
    // the plot) and its sides, and the cursor panel.
    for (const PANE& pane : panes) {
        const Rect plot = PaneRectToRect(pane.m_rcPlot).Offset(-origin.x, -origin.y);
        if (plot.right <= plot.left) continue;
        // The upper strip is three title lines high: with a rise of 16 and a plot top at 100 it
        // runs from 68 to 116.
        const int top = plot.top - 2 * rise, bottom = plot.bottom + 10;
        parts.push_back(Rect{area.left, top, area.right, plot.top + rise});
        parts.push_back(Rect{area.left, plot.bottom, area.right, bottom});
        parts.push_back(Rect{plot.left - 12, top, plot.left - 4, bottom});
        parts.push_back(Rect{plot.right + 3, top, plot.right + 11, bottom});
    }
    if (!cursorPanel.IsEmpty()) parts.push_back(cursorPanel);
    std::vector<Rect> inside;
    // Empty parts are dropped, so the result's indexes do not follow the panes.
    for (const Rect& part : parts)
        if (const Rect clipped = part.Intersect(area); !clipped.IsEmpty()) inside.push_back(clipped);
    return inside;
}

std::vector<Rect> TailTitlePartsOf(const std::vector<PANE>& panes, const Rect& area, Point origin, int rise,
                                   const Rect& cursorPanel) {
    std::vector<Rect> parts;
    for (const PANE& pane : panes) {
        const Rect plot = PaneRectToRect(pane.m_rcPlot).Offset(-origin.x, -origin.y);
        // Unlike TitlePartsOf, this keeps an entry for a pane even when clipping leaves it empty.
        parts.push_back(Rect{area.left, plot.top - 2 * rise, area.right, plot.top + rise}.Intersect(area));
    }
    if (!cursorPanel.IsEmpty()) parts.push_back(cursorPanel.Intersect(area));
    return parts;
}
