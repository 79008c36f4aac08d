/*
 * Converts between pixels and logical points in both directions. Clicks are read against the price
 * rectangle, while points are placed in the draw rectangle, so the two directions can serve
 * different panes. The scale divides on the way out and multiplies on the way back; a scale of 0
 * counts as 1.
 */
#include "drawing/GraphMapping.h"

using platform::ui::Point;

namespace {

double Half(const GraphMapping& m) { return m.barWidth < 2.0f ? 0.5 : 0.0; }
double ScaleOf(const GraphMapping& m) { return m.scale != 0.0 ? m.scale : 1.0; }

}  // namespace

int PointToBarIndex(const GraphMapping& m, Point pt) {
    if (m.price.IsEmpty() || !m.price.Contains(pt) || m.Pitch() <= 0.0f) return -1;
    const int i = static_cast<int>(static_cast<double>(pt.x - m.price.left) / m.Pitch() + Half(m));
    return i >= 0 && i < m.barsOnScreen ? m.firstBar + i : -1;
}

double PointToBarPos(const GraphMapping& m, Point pt) { return PointToBarIndex(m, pt); }

double XToBarPos(const GraphMapping& m, int x) {
    if (m.price.IsEmpty() || m.Pitch() <= 0.0f) return -1.0;
    return static_cast<double>(x - m.price.left) / m.Pitch() + Half(m) + m.firstBar;
}

double YToValue(const GraphMapping& m, int y) {
    const int height = m.price.bottom - m.price.top;
    if (height == 0) return m.low / ScaleOf(m);
    return (m.low + static_cast<double>(m.price.bottom - y) / height * (m.high - m.low)) / ScaleOf(m);
}

Point ValueToPoint(const GraphMapping& m, double barPos, double value) {
    const int x = static_cast<int>((barPos - m.firstBar) * m.Pitch() + m.draw.left + m.barWidth * 0.5);
    if (m.high == m.low) return {x, m.draw.bottom};
    // Screen y grows downwards, so values are measured up from the bottom: a range of 10 to 20
    // over y 100 to 300 puts 15 at 200.
    const double y = m.draw.bottom - (ScaleOf(m) * value - m.low) / (m.high - m.low) * (m.draw.bottom - m.draw.top);
    return {x, static_cast<int>(y)};
}
