// What each drawn figure paints from its pixel points.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "drawing/Graph.h"
#include "drawing/GraphGeometry.h"
#include "platform/ui/DrawStateSaver.h"
#include "platform/ui/NumberedBitmap.h"

using namespace platform::ui;

// Each edge limits the part of the segment, from 0 at p to 1 at q, that can be inside. With x
// edges 0 and 51 (last pixel 50), a level segment from x -50 to 150 keeps 0.25 to 0.5, which is x
// 0 to 50. When the result is false, p and q are left as they were.
bool ClipToRect(const Rect& r, Point& p, Point& q) {
    // Liang-Barsky over the rectangle's pixels.
    const double xmin = r.left, xmax = r.right - 1, ymin = r.top, ymax = r.bottom - 1;
    if (xmax < xmin || ymax < ymin) return false;
    const double dx = q.x - p.x, dy = q.y - p.y;
    double t0 = 0.0, t1 = 1.0;
    const double pk[4] = {-dx, dx, -dy, dy};
    const double qk[4] = {p.x - xmin, xmax - p.x, p.y - ymin, ymax - p.y};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge: it is either wholly outside it or not limited by
        // it, and dividing by zero is avoided.
        if (pk[i] == 0) {
            if (qk[i] < 0) return false;
            continue;
        }
        const double t = qk[i] / pk[i];
        // A negative pk means the segment enters across this edge and raises the start; a positive
        // one means it leaves and lowers the end. Once the start passes the end nothing is left.
        if (pk[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    // Both ends are worked out before p is overwritten, because the second also starts from the
    // old p.
    const Point a{Trunc(p.x + t0 * dx), Trunc(p.y + t0 * dy)};
    const Point b{Trunc(p.x + t1 * dx), Trunc(p.y + t1 * dy)};
    p = a;
    q = b;
    return true;
}

namespace {

// The label font's height of "0" (and widths), measured on the context.
Size ZeroExtent(CGraph& g, DeviceContext& dc) {
    if (!g.m_pView) return dc.GetTextExtent("0");
    DrawStateSaver saved(dc);
    dc.SelectFont(g.m_pView->LabelFont());
    const Size size = dc.GetTextExtent("0");
    return size;
}

void FullLine(CGraph& g, DeviceContext& dc, Point p, double a) {
    g.DrawRay(dc, p.x, p.y, a);
    g.DrawRay(dc, p.x, p.y, Opposite(a));
}

void Handles(CGraph& g, DeviceContext& dc, int count) {
    for (int i = 0; i < count; ++i) g.DrawHandles(dc, g.m_Point[i].x, g.m_Point[i].y);
}

void HandlesIfSelected(CGraph& g, DeviceContext& dc, int count) {
    if (g.m_bSelected) Handles(g, dc, count);
}

// False without a host or when the chart no longer has the object's pane. The loops that place
// repeated lines stop on it, and out is then not set.
bool ValueToPixel(const CGraph& g, double barPos, double value, Point& out) {
    GraphMapping m;
    if (!g.m_pView || !g.m_pView->PaneMapping(g.m_nPane, m)) return false;
    out = ValueToPoint(m, barPos, value);
    return true;
}

// 0 when there is no pane to ask, so a caller comparing a width with it then only requires the
// width to be positive.
int BarPitchOf(const CGraph& g) {
    GraphMapping m;
    if (!g.m_pView || !g.m_pView->PaneMapping(g.m_nPane, m)) return 0;
    return static_cast<int>(m.Pitch());
}

// A label under a vertical line, in white (black when printed).
void BottomLabel(CGraph& g, DeviceContext& dc, int x, int widths, const std::string& text) {
    const Size zero = ZeroExtent(g, dc);
    const Rect& r = g.m_BoundRect;
    DrawStateSaver saved(dc);
    if (g.m_pView) dc.SelectFont(g.m_pView->LabelFont());
    dc.SetTextColor(g.m_bPrint ? Rgb(0, 0, 0) : Rgb(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(text, Rect{x, r.bottom - zero.height, x + widths * zero.width, r.bottom},
                DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
}

void Vertical(CGraph& g, DeviceContext& dc, int x, int y) {
    g.DrawRay(dc, x, y, 90);
    g.DrawRay(dc, x, y, -90);
}

// Main ray of a Gann or speed-resistance line, from P0 or where its line enters the pane.
void MainRay(CGraph& g, DeviceContext& dc) {
    // The direction is taken from the two points and not from the slope, because a slope is the
    // same for both directions and is 0 for a vertical pair. The slope only serves to find where
    // the line meets the pane's edge when P0 has left it.
    const Point p0 = g.m_Point[0], p1 = g.m_Point[1];
    g.m_dSlope = g.SlopeOf(0, 1);
    const Point s = g.Inside(p0) ? p0 : g.EdgeIntersect(p0, p1, g.m_dSlope, 0);
    g.DrawRay(dc, s.x, s.y, AngleOf(p0, p1));
}

void GuideRays(CGraph& g, DeviceContext& dc, const std::vector<Point>& guides) {
    const Point p0 = g.m_Point[0];
    DrawStateSaver saved(dc);
    dc.SelectPen(g.LevelPen());
    for (const Point& guide : guides) {
        const double slope = guide.x != p0.x ? static_cast<double>(guide.y - p0.y) / (guide.x - p0.x) : 0.0;
        // Each guide gets its own entry point, since lines from an outside P0 meet the pane's edge
        // in different places.
        const Point o = g.Inside(p0) ? p0 : g.EdgeIntersect(p0, guide, slope, 0);
        g.DrawRay(dc, o.x, o.y, AngleOf(p0, guide));
    }
}

// Zero counts as positive, as in the hit test's GuidesOf, so both choose the same side.
int Sign(int v) { return v < 0 ? -1 : 1; }

// One extra level of a figure. The pixel y and the value written beside it are worked out
// separately by the caller, with the same fraction.
struct Level {
    double percent;
    int y;
    double value;
};

// Lines at y0 and y1, then the levels with the level pen and their values.
void DrawLevels(CGraph& g, DeviceContext& dc, const std::vector<Level>& levels) {
    const Point p0 = g.m_Point[0], p1 = g.m_Point[1];
    const int xs = std::min(p0.x, p1.x), xe = std::max(p0.x, p1.x);
    g.DrawLine(dc, xs, p0.y, xe, p0.y);
    g.DrawLine(dc, xs, p1.y, xe, p1.y);
    DrawStateSaver saved(dc);
    dc.SelectPen(g.LevelPen());
    // Keeps one text height free above the bottom edge. A level outside the limits loses its line
    // as well as its value, which is how far extensions such as 261.8 drop out.
    const int limit = g.m_BoundRect.bottom - ZeroExtent(g, dc).height;
    for (const Level& level : levels) {
        if (level.y <= g.m_BoundRect.top || level.y >= limit) continue;
        g.DrawLine(dc, xs, level.y, xe, level.y);
        g.DrawValue(dc, xs, level.y, level.value, level.percent);
    }
}

// The level figures draw nothing at all, handles included, unless both points are in the pane and
// their x differ, as the lines span from one x to the other. Equal y is allowed.
bool LevelsDrawable(const CGraph& g) {
    return g.m_Point[0].x != g.m_Point[1].x && g.Inside(g.m_Point[0]) && g.Inside(g.m_Point[1]);
}

void Polyline(CGraph& g, DeviceContext& dc) {
    g.m_dSlope = g.SlopeOf(0, 1);
    for (int i = 0; i + 1 < g.m_nPointCount && i + 1 < kMaxGraphPoints; ++i) {
        Point a = g.m_Point[i], b = g.m_Point[i + 1];
        // Points not placed yet are still at their initial 0,0. Skipping them keeps a half-placed
        // figure from drawing a line to that corner.
        if (b == Point{0, 0}) continue;
        if (g.ClipSegment(a, b)) g.DrawLine(dc, a.x, a.y, b.x, b.y);
    }
    HandlesIfSelected(g, dc, std::min<int>(g.m_nPointCount, kMaxGraphPoints));
}

// The points are taken by value, so clipping shortens what is painted and not the object's own
// points.
void Segment(CGraph& g, DeviceContext& dc, Point p, Point q) {
    if (g.ClipSegment(p, q)) g.DrawLine(dc, p.x, p.y, q.x, q.y);
}

// A label box joined to P0 by a line in the box colour, black text in it.
void LabelBox(CGraph& g, DeviceContext& dc, const Rect& box, Point corner, const std::string& text, uint32_t format) {
    const Point p0 = g.m_Point[0];
    DrawStateSaver saved(dc);
    dc.SelectPen(Pen{PS_SOLID, 1, kLabelBoxColor});
    g.DrawLine(dc, p0.x, p0.y, corner.x, corner.y);
    dc.FillRect(box, Brush::Solid(kLabelBoxColor));
    dc.SetTextColor(Rgb(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(text, box, format | DT_SINGLELINE | DT_VCENTER);
    // HitsGraph tests clicks against these two points, so they must follow the box on every draw.
    // The label objects therefore have only P0 as a real vertex and show one handle.
    g.m_Point[1] = box.TopLeft();
    g.m_Point[2] = Point{box.right, box.bottom};
}

}  // namespace

void CSinLine::Draw(DeviceContext& dc) {
    const Point p0 = m_Point[0], p1 = m_Point[1];
    double a;
    if (Inside(p0) && Inside(p1)) {
        m_dSlope = SlopeOf(0, 1);
        a = AngleOf(p0, p1);
    } else {
        // With a point off the pane the stored slope is kept and gives an angle between -90 and
        // 90, without the direction from P0 to P1. The line runs both ways, so that direction is
        // not needed.
        a = std::atan(m_dSlope) * 180.0 / kGraphPi;
    }
    const Point s = Inside(p0) ? p0 : EdgeIntersect(p0, p1, m_dSlope, 0);
    DrawRay(dc, s.x, s.y, a);
    const double b = Opposite(a);
    if (Inside(p0))
        DrawRay(dc, p0.x, p0.y, b);
    else if ((a > 0 && b < 0) || (a < 0 && b > 0))
        DrawRay(dc, s.x, s.y, b);
    HandlesIfSelected(*this, dc, 2);
}

void CRayLine::Draw(DeviceContext& dc) {
    const Point p0 = m_Point[0], p1 = m_Point[1];
    m_dSlope = SlopeOf(0, 1);
    const Point s = Inside(p0) ? p0 : EdgeIntersect(p0, p1, m_dSlope, 0);
    DrawRay(dc, s.x, s.y, AngleOf(p0, p1));
    HandlesIfSelected(*this, dc, 2);
}

void CSegmentLine::Draw(DeviceContext& dc) {
    Point p0 = m_Point[0], p1 = m_Point[1];
    if (Inside(p0) && Inside(p1)) m_dSlope = SlopeOf(0, 1);
    Segment(*this, dc, p0, p1);
    HandlesIfSelected(*this, dc, 2);
}

void CHorLine::Draw(DeviceContext& dc) {
    const Point p0 = m_Point[0];
    // Both points must be in the pane, although the line itself passes through P0 alone.
    if (!Inside(p0) || !Inside(m_Point[1])) return;
    DrawRay(dc, p0.x, p0.y, 0);
    DrawRay(dc, p0.x, p0.y, 180);
    // The first index of m_LgPoint selects bar position (0) or value (1), the second the point, so
    // this is the value of P0.
    DrawValue(dc, m_BoundRect.left, p0.y, m_LgPoint[1][0], 0);
    HandlesIfSelected(*this, dc, 1);
}

void CVerLine::Draw(DeviceContext& dc) {
    const Point p0 = m_Point[0];
    if (!Inside(p0) || !Inside(m_Point[1])) return;
    Vertical(*this, dc, p0.x, p0.y);
    if (m_szDate[0]) DrawLabel(dc, p0.x, m_BoundRect.top, m_szDate);
    HandlesIfSelected(*this, dc, 1);
}

void CBox::Draw(DeviceContext& dc) {
    Point p0 = m_Point[0], p1 = m_Point[1];
    m_dSlope = SlopeOf(0, 1);
    const bool in0 = Inside(p0), in1 = Inside(p1);
    // One corner in the pane is enough. The other is pulled to the nearest edge for drawing only:
    // with a right edge of 600 a corner at x 750 is painted at 600, and it gets no handle there.
    if (!in0 && !in1) return;
    auto clamp = [this](Point& p) {
        p.x = std::clamp(p.x, m_BoundRect.left, m_BoundRect.right);
        p.y = std::clamp(p.y, m_BoundRect.top, m_BoundRect.bottom);
    };
    if (!in0) clamp(p0);
    if (!in1) clamp(p1);
    const Brush previous = dc.SelectBrush(Brush::Hollow());
    dc.Rectangle(Rect{p0.x, p0.y, p1.x, p1.y}.Normalized());
    dc.SelectBrush(previous);
    if (m_bSelected) {
        if (in0) DrawHandles(dc, m_Point[0].x, m_Point[0].y);
        if (in1) DrawHandles(dc, m_Point[1].x, m_Point[1].y);
    }
}

void CPipe::Draw(DeviceContext& dc) {
    const Point p0 = m_Point[0], p1 = m_Point[1], p2 = m_Point[2];
    // While P2 still equals P1 there is no second line to place; the base line is shown with its
    // handles, selected or not.
    if (p2 == p1) {
        Handles(*this, dc, 2);
        FullLine(*this, dc, p0, AngleOf(p0, p1));
        return;
    }
    m_dSlope = SlopeOf(0, 1);
    const double a = AngleOf(p0, p1);
    FullLine(*this, dc, p0, a);
    // The second line takes its angle from P0 and P1 and only its position from P2.
    // ParallelDistance tests clicks on it with the slope stored above.
    FullLine(*this, dc, p2, a);
    m_nLineCount = 2;
    HandlesIfSelected(*this, dc, 3);
}

void CParaPipe::Draw(DeviceContext& dc) {
    const Point p0 = m_Point[0], p1 = m_Point[1], p2 = m_Point[2];
    if (p2 == p1) {
        Handles(*this, dc, 2);
        FullLine(*this, dc, p0, AngleOf(p0, p1));
        return;
    }
    if (Inside(p0) && Inside(p1) && Inside(p2)) {
        const double a = AngleOf(p0, p1);
        FullLine(*this, dc, p0, a);
        FullLine(*this, dc, p2, a);
        // P0 + P1 - P2 is P2 mirrored through the middle of P0-P1, so the third line lies as far
        // from the base line on the other side. With 100,200 and 200,200 as base and P2 at 150,170
        // it passes through 150,230.
        FullLine(*this, dc, Point{p0.x + p1.x - p2.x, p0.y + p1.y - p2.y}, a);
    }
    Handles(*this, dc, 3);
}

void CParaLine::Draw(DeviceContext& dc) {
    const Point p0 = m_Point[0], p1 = m_Point[1], p2 = m_Point[2];
    const Rect& r = m_BoundRect;
    // Level and upright base lines are left out because the steps below divide by the slope and
    // need a finite one.
    if (Inside(p0) && Inside(p1) && Inside(p2) && p1.x != p0.x && p1.y != p0.y) {
        const double k = static_cast<double>(p1.y - p0.y) / (p1.x - p0.x);
        const double bottom = r.bottom, top = r.top;
        // The family of parallels is described by where each crosses the bottom edge. For P0 at
        // 100,400, P1 at 200,300, P2 at 150,400 and bottom 500, the slope is -1, the base line
        // crosses at x 0, the line through P2 at 50, and the spacing is 50.
        const double w0 = p0.x + (bottom - p0.y) / k;
        const double spacing = p2.x + (bottom - p2.y) / k - w0;
        const double delta = (top - bottom) / k;  // bottom crossing to top crossing
        if (std::abs(spacing) >= 2) {
            // A line that crosses the bottom outside the pane may still enter it higher up, so the
            // range is widened by its sideways run. In the same example, with top 60, left 60 and
            // right 600, the run is 440, so crossings from -380 to 600 count and n goes from -7 to
            // 12.
            const double lo = r.left - std::max(0.0, delta), hi = r.right - std::min(0.0, delta);
            const double step = std::abs(spacing);
            const long first = static_cast<long>(std::ceil((lo - w0) / step));
            const long last = static_cast<long>(std::floor((hi - w0) / step));
            // n 0 is the base line. The cap bounds the work of one draw, and the minimum spacing
            // of 2 above keeps the division from blowing up.
            for (long n = first; n <= last && n - first < 4096; ++n) {
                const double w = w0 + n * step;
                double xa = w, ya = bottom, xb = w + delta, yb = top;
                // Slides an end along its line to a side edge, so the line keeps its slope when it
                // is cut.
                auto onto = [&](double& x, double& y, double edge) {
                    y = bottom + k * (edge - w);
                    x = edge;
                };
                if (xa < r.left) onto(xa, ya, r.left);
                if (xa > r.right) onto(xa, ya, r.right);
                if (xb < r.left) onto(xb, yb, r.left);
                if (xb > r.right) onto(xb, yb, r.right);
                DrawLine(dc, Trunc(xa), Trunc(ya), Trunc(xb), Trunc(yb));
            }
        }
    }
    Handles(*this, dc, 3);
}

void CGoldLine::Draw(DeviceContext& dc) {
    if (!LevelsDrawable(*this)) return;
    const int y0 = m_Point[0].y, y1 = m_Point[1].y;
    const double v0 = m_LgPoint[1][0], v1 = m_LgPoint[1][1];
    // The double minus only turns the sign back, so these levels run from P0 towards and past P1.
    // With y 300 and 200 and values 10 and 20, the 23.6 level is at y 277 with value 12.36 and the
    // 161.8 level at y 139 with 26.18.
    DrawLevels(*this, dc,
               {{23.6, y0 - Trunc((y1 - y0) * -0.236), v0 - (v0 - v1) * 0.236},
                {50, (y0 + y1) / 2, (v0 + v1) * 0.5},
                {38.2, y1 - Trunc((y1 - y0) * 0.618), v1 + (v0 - v1) * 0.618},
                {61.8, y0 - Trunc((y1 - y0) * -0.618), v0 - (v0 - v1) * 0.618},
                {161.8, y0 - Trunc((y1 - y0) * -1.618), v0 - (v0 - v1) * 1.618},
                {261.8, y0 - Trunc((y1 - y0) * -2.618), v0 - (v0 - v1) * 2.618}});
    HandlesIfSelected(*this, dc, 2);
}

void CPercentLine::Draw(DeviceContext& dc) {
    if (!LevelsDrawable(*this)) return;
    const int y0 = m_Point[0].y, y1 = m_Point[1].y;
    const double v0 = m_LgPoint[1][0], v1 = m_LgPoint[1][1];
    // Percentages count back from P1, the opposite of the golden levels: with values 10 at P0 and
    // 20 at P1, 33.3 is written at 16.67 and 75 at 12.5. HitsGraph uses the same fractions from
    // P1, so changes belong in both places.
    DrawLevels(*this, dc,
               {{50, (y0 + y1) / 2, (v0 + v1) * 0.5},
                {33.3, y0 - Trunc((y0 - y1) * 0.667), v0 + (v1 - v0) * 0.667},
                {66.7, y1 - Trunc((y0 - y1) * -0.667), v1 - (v1 - v0) * 0.667},
                {61.8, y1 - Trunc((y0 - y1) * -0.618), v1 - (v1 - v0) * 0.618},
                {75, y1 - Trunc((y0 - y1) * -0.75), v1 - (v1 - v0) * 0.75}});
    HandlesIfSelected(*this, dc, 2);
}

void CMeasureTarget::Draw(DeviceContext& dc) {
    if (!LevelsDrawable(*this)) return;
    const int y0 = m_Point[0].y, y1 = m_Point[1].y;
    const double v0 = m_LgPoint[1][0], v1 = m_LgPoint[1][1];
    // The targets repeat the P0 to P1 move beyond P1, once and twice: values 10 and 14 give 18 and
    // 22.
    DrawLevels(*this, dc,
               {{100, 2 * y1 - y0, v0 - (v0 - v1) * 2}, {200, 3 * y1 - 2 * y0, v0 - (v0 - v1) * 3}});
    HandlesIfSelected(*this, dc, 2);
}

void CRangleRule::Draw(DeviceContext& dc) {
    if (!LevelsDrawable(*this)) return;
    const Point p0 = m_Point[0], p1 = m_Point[1];
    // An empty list still draws the two horizontal lines at P0 and P1.
    DrawLevels(*this, dc, {});
    const int h = std::abs(p1.x - p0.x) / 2;
    const int toward = Sign(p1.x - p0.x);
    // Half the width is cut to a whole pixel from each side, so for an odd width the two middles
    // differ by one: x 100 and 201 give 150 and 151.
    const int xm0 = p0.x + toward * h, xm1 = p1.x - toward * h;
    {
        DrawStateSaver saved(dc);
        dc.SelectPen(LevelPen());
        DrawLine(dc, xm0, p0.y, xm1, p1.y);
    }
    const double v0 = m_LgPoint[1][0], v1 = m_LgPoint[1][1];
    DrawValue(dc, xm0, p0.y, v1 - v0, 0);
    // The percentage is taken of the larger value, so a move from 20 to 15 reads -25% and one from
    // 15 to 20 reads 25%.
    const double base = std::max(v0, v1);
    char text[48];
    std::snprintf(text, sizeof text, "%.2f%%", base != 0 ? (v1 - v0) / base * 100 : 0.0);
    DrawLabel(dc, xm1, p1.y - ZeroExtent(*this, dc).height, text);
    HandlesIfSelected(*this, dc, 2);
}

void CGump::Draw(DeviceContext& dc) {
    static constexpr double kAngles[] = {7.5, 15, 18.75, 26.25, 45, 63.75, 71.25, 75, 82.5};
    const Point p0 = m_Point[0];
    // Positive angles point down the screen. The angles pair up to 90 degrees (7.5 with 82.5, 15
    // with 75), so subtracting 90 gives the same fan mirrored upwards.
    for (double a : kAngles) DrawRay(dc, p0.x, p0.y, m_bDown ? a : a - 90);
    DrawHandles(dc, p0.x, p0.y);
}

void CGumpLine::Draw(DeviceContext& dc) {
    MainRay(*this, dc);
    const Point p0 = m_Point[0], p1 = m_Point[1];
    // With a level or upright main ray there is no box between the points to divide, and only the
    // main ray is drawn.
    if (p0.x != p1.x && p0.y != p1.y) {
        const int w = std::abs(p1.x - p0.x), h = std::abs(p1.y - p0.y);
        const int sx = Sign(p1.x - p0.x), sy = Sign(p1.y - p0.y);
        std::vector<Point> guides;
        for (double f : {1.0 / 8, 1.0 / 4, 1.0 / 3, 1.0 / 2}) {
            guides.push_back(Point{p0.x + sx * Trunc(f * w), p1.y});
            guides.push_back(Point{p1.x, p0.y + sy * Trunc(f * h)});
        }
        GuideRays(*this, dc, guides);
    }
    HandlesIfSelected(*this, dc, 2);
}

void CSRLine::Draw(DeviceContext& dc) {
    MainRay(*this, dc);
    const Point p0 = m_Point[0], p1 = m_Point[1];
    if (p0.x != p1.x && p0.y != p1.y) {
        const int h = std::abs(p1.y - p0.y), sy = Sign(p1.y - p0.y);
        GuideRays(*this, dc, {Point{p1.x, p0.y + sy * (h / 3)}, Point{p1.x, p0.y + sy * (2 * h / 3)}});
    }
    HandlesIfSelected(*this, dc, 2);
}

void CCycleLine::Draw(DeviceContext& dc) {
    const Point p0 = m_Point[0], p1 = m_Point[1], p2 = m_Point[2];
    if (p2 == p1) {
        Handles(*this, dc, 2);
        Vertical(*this, dc, p0.x, p0.y);
        return;
    }
    Vertical(*this, dc, p0.x, p0.y);
    Vertical(*this, dc, p2.x, p2.y);
    // The period is refreshed only while both points are visible; otherwise the last one stays.
    // CycleTest reads the stored width in that same case.
    if (Inside(p0) && Inside(p2)) {
        m_nCycleBars = static_cast<int>(std::abs(m_LgPoint[0][2] - m_LgPoint[0][1]));
        m_nCycleWidth = std::abs(p2.x - p0.x);
    }
    m_nLineCount = 2;
    const int dir = p2.x >= p0.x ? 1 : -1;
    const Rect& r = m_BoundRect;
    auto beyond = [&](int x) { return dir > 0 ? x >= r.right : x <= r.left; };
    // With a period of at least 2 bars, each line is placed from its bar position, so pixel
    // rounding does not add up. P0 at bar 10 and P1 and P2 at bar 18 give a period of 8, further
    // lines at 26 and 34, and labels 0, 8, 16, 24.
    if (m_LgPoint[0][2] > 0 && m_LgPoint[1][2] > 0 && m_nCycleBars > 1) {
        BottomLabel(*this, dc, p0.x, 4, "0");
        BottomLabel(*this, dc, p2.x, 4, std::to_string(m_nCycleBars));
        for (int k = 1; k < 4096; ++k) {
            Point at;
            if (!ValueToPixel(*this, m_LgPoint[0][2] + dir * k * m_nCycleBars, m_LgPoint[1][2], at) || beyond(at.x))
                break;
            Vertical(*this, dc, at.x, p2.y);
            BottomLabel(*this, dc, at.x, 4, std::to_string((k + 1) * m_nCycleBars));
            ++m_nLineCount;
        }
    } else if (m_nCycleWidth > 0 && m_nCycleWidth > BarPitchOf(*this)) {
        for (int x = p2.x + dir * m_nCycleWidth; !beyond(x); x += dir * m_nCycleWidth) {
            Vertical(*this, dc, x, p2.y);
            ++m_nLineCount;
        }
    }
    if (m_bSelected) {
        DrawHandles(dc, p0.x, p0.y);
        DrawHandles(dc, p2.x, p2.y);
    }
}

void CSymLine::Draw(DeviceContext& dc) {
    const Point p0 = m_Point[0], p1 = m_Point[1], p2 = m_Point[2];
    if (!Inside(p0) || !Inside(p1) || !Inside(p2)) return;
    if (p0 == p1 && p1 == p2) {
        DrawHandles(dc, p0.x, p0.y);
        return;
    }
    if (p2 == p1) {
        Handles(*this, dc, 2);
        Vertical(*this, dc, p0.x, p0.y);
        return;
    }
    const int m = std::abs(p2.x - p0.x);
    if (m >= 2) {
        // P0.y - P1.y turns the angle to y pointing up. A line that falls outside the pane is
        // moved to the nearest edge when P1 lies to the lower right or upper left of P0, and
        // dropped when it lies to the upper right or lower left.
        const double a = std::atan2(p0.y - p1.y, p1.x - p0.x);
        const double pi = kGraphPi;
        const bool leaveOut = (a >= 0 && a < pi / 2) || (a > -pi && a < -pi / 2);
        const bool toEdge = (a > -pi / 2 && a < 0) || (a > pi / 2 && a < pi);
        const Rect& r = m_BoundRect;
        for (int x : {p0.x - m, p0.x, p0.x + m}) {
            if (x < r.left || x >= r.right) {
                if (!toEdge || leaveOut) continue;
                // x is the loop's own copy, so moving it does not affect the other lines. The
                // right edge itself is outside the pane, hence the 1 less.
                x = x < r.left ? r.left : r.right - 1;
            }
            DrawLine(dc, x, r.bottom, x, r.top);
        }
    }
    if (m_bSelected) {
        DrawHandles(dc, p0.x, p0.y);
        DrawHandles(dc, p2.x, p2.y);
    }
}

void CFibonacci::Draw(DeviceContext& dc) {
    const Point p0 = m_Point[0];
    if (!Inside(p0) || !Inside(m_Point[1])) return;
    const Rect& r = m_BoundRect;
    DrawLine(dc, p0.x, r.bottom, p0.x, r.top);
    int a = 1, b = 2;
    // Offsets run 1, 2, 3, 5, 8 bars from P0, the sequence IsFibonacciOffset accepts clicks on.
    // The line at 2 is drawn without a number. The loop ends at the right edge, or when the pane
    // cannot be mapped.
    for (int offset = 1; p0.x < r.right && offset < 1000000;) {
        Point at;
        if (!ValueToPixel(*this, m_LgPoint[0][0] + offset, m_LgPoint[1][0], at) || at.x >= r.right) break;
        DrawLine(dc, at.x, r.bottom, at.x, r.top);
        if (offset != 2) BottomLabel(*this, dc, at.x, 3, std::to_string(offset));
        offset = b;
        const int next = a + b;
        a = b;
        b = next;
    }
    HandlesIfSelected(*this, dc, 1);
}

void CFiveWave::Draw(DeviceContext& dc) { Polyline(*this, dc); }
void CThreeWave::Draw(DeviceContext& dc) { Polyline(*this, dc); }
void CHeadShoulder::Draw(DeviceContext& dc) { Polyline(*this, dc); }
void CWMLine::Draw(DeviceContext& dc) { Polyline(*this, dc); }

void CCircleLine::Draw(DeviceContext& dc) {
    const Point p0 = m_Point[0], p1 = m_Point[1];
    // The radius is cut to whole pixels exactly as in HitsGraph, so the ring tested is the ring
    // painted.
    const int radius = Trunc(std::sqrt(std::pow(p1.x - p0.x, 2.0) + std::pow(p1.y - p0.y, 2.0)));
    const Brush previous = dc.SelectBrush(Brush::Hollow());
    dc.Ellipse(Rect{p0.x - radius, p0.y - radius, p0.x + radius, p0.y + radius});
    dc.SelectBrush(previous);
    HandlesIfSelected(*this, dc, 2);
}

void CSemicircleLine::Draw(DeviceContext& dc) {
    const Point p0 = m_Point[0], p1 = m_Point[1];
    const int a = std::abs(p1.x - p0.x), b = std::abs(p1.y - p0.y);
    if (a > 0 || b > 0) {
        const bool lower = p1.y > p0.y;
        // About one step per pixel of the two half-axes: 50 and 30 give 80 steps. The lower limit
        // keeps tiny arcs round and the upper one bounds the point list.
        const int steps = std::clamp(a + b, 8, 720);
        std::vector<Point> arc;
        for (int i = 0; i <= steps; ++i) {
            // Counter-clockwise on the screen: lower half from the left end, upper from the right.
            const double t = kGraphPi * i / steps;
            const double x = lower ? p1.x - a * std::cos(t) : p1.x + a * std::cos(t);
            const double y = p0.y + (lower ? b : -b) * std::sin(t);
            arc.push_back(Point{Trunc(x), Trunc(y)});
        }
        dc.Polyline(arc);
    }
    HandlesIfSelected(*this, dc, 2);
}

void CRegression::Draw(DeviceContext& dc) {
    const Point p0 = m_Point[0], p1 = m_Point[1];
    if (Inside(p0) && Inside(p1)) {
        m_dSlope = SlopeOf(0, 1);
        DrawLine(dc, p0.x, p0.y, p1.x, p1.y);
        for (int i : {2, 3}) {
            const Point p = m_Point[i];
            // Each side line passes through its own point with the main line's slope, stretched to
            // the x of P0 and P1. With slope 0.5, a point at 150,80 and P0 at x 100, it starts at
            // y 55.
            Point a{p0.x, Trunc(p.y + m_dSlope * (p0.x - p.x))};
            Point b{p1.x, Trunc(p.y + m_dSlope * (p1.x - p.x))};
            Segment(*this, dc, a, b);
        }
    } else {
        Segment(*this, dc, p0, p1);
    }
    HandlesIfSelected(*this, dc, 2);
}

void CPtValue::Draw(DeviceContext& dc) {
    const Point p0 = m_Point[0];
    if (!Inside(p0)) return;
    const std::string text = m_pView ? m_pView->FormatValue(m_LgPoint[1][0]) : std::string();
    Rect box = Rect::FromSize(p0.x + 25, p0.y - 45, 60, 20);
    Point corner{box.left, box.bottom};
    // The box is normally up and to the right of P0, joined at its nearest corner. The top is
    // tested first, so a point close to both the top and right edges gets its box below, still to
    // the right.
    if (p0.y - 45 < m_BoundRect.top) {
        box = Rect::FromSize(p0.x + 25, p0.y + 25, 60, 20);
        corner = box.TopLeft();
    } else if (p0.x + 85 > m_BoundRect.right) {
        box = Rect::FromSize(p0.x - 85, p0.y - 45, 60, 20);
        corner = Point{box.right, box.bottom};
    }
    LabelBox(*this, dc, box, corner, text, DT_CENTER);
    HandlesIfSelected(*this, dc, 1);
}

void CZbptValue::Draw(DeviceContext& dc) {
    const Point p0 = m_Point[0];
    if (!Inside(p0)) return;
    const std::string text = m_strText + (m_pView ? m_pView->FormatValue(m_LgPoint[1][0]) : std::string());
    Font font;
    font.height = -16;
    font.face = "楷体";
    DrawStateSaver saved(dc);
    dc.SelectFont(font);
    // Measured after the font is selected, as the box is made exactly as wide as the text.
    const int width = dc.GetTextExtent(text).width;
    Rect box{p0.x + m_nOffsetX, p0.y + m_nOffsetY - 20, p0.x + m_nOffsetX + width, p0.y + m_nOffsetY};
    Point corner{box.left, box.bottom};
    if (box.top < m_BoundRect.top) {
        box = Rect{box.left, p0.y + 25, box.right, p0.y + 45};
        corner = box.TopLeft();
    } else if (box.right > m_BoundRect.right) {
        // Moved to the left, the box keeps a fixed distance of 25 from P0 and no longer uses
        // m_nOffsetX.
        box = Rect{p0.x - 25 - width, box.top, p0.x - 25, box.bottom};
        corner = Point{box.right, box.bottom};
    }
    LabelBox(*this, dc, box, corner, text, DT_LEFT);
    HandlesIfSelected(*this, dc, 1);
}

namespace {

void DrawArrow(CGraph& g, DeviceContext& dc, uint32_t icon) {
    const Point p0 = g.m_Point[0];
    if (!g.Inside(p0)) return;
    // Loaded once, at the first arrow drawn inside its pane, and then shared by all arrows. A
    // failed load is not retried: the picture is left out, while the 32 by 32 click box below is
    // still set.
    static const std::optional<Bitmap> up = LoadNumberedBitmap(219);
    static const std::optional<Bitmap> down = LoadNumberedBitmap(221);
    const std::optional<Bitmap>& picture = icon == 219 ? up : down;
    if (picture) dc.BitBlt(p0.x, p0.y, 32, 32, *picture, 0, 0, SRCCOPY);
    g.m_Point[1] = p0;
    g.m_Point[2] = Point{p0.x + 32, p0.y + 32};
    HandlesIfSelected(g, dc, 1);
}

}  // namespace

void CUpArrow::Draw(DeviceContext& dc) { DrawArrow(*this, dc, 219); }
void CDownArrow::Draw(DeviceContext& dc) { DrawArrow(*this, dc, 221); }

void CInsertText::Draw(DeviceContext& dc) {
    const Point p0 = m_Point[0];
    if (!Inside(p0)) return;
    DrawStateSaver saved(dc);
    if (m_pView) dc.SelectFont(m_pView->LabelFont());
    if (m_szText[0]) {
        dc.SetTextColor(m_bPrint ? Rgb(0, 0, 0) : Rgb(255, 255, 255));
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(p0.x, p0.y, m_szText);
        const Size extent = dc.GetTextExtent(m_szText);
        m_Point[2] = Point{p0.x + extent.width, p0.y + extent.height};
    } else {
        // An empty text still needs an area to click, so it gets room for 20 wide letters, as many
        // characters as m_szText holds before its terminator.
        const Size w = dc.GetTextExtent("W");
        m_Point[2] = Point{p0.x + 20 * w.width, p0.y + w.height};
    }
    m_Point[1] = p0;
    HandlesIfSelected(*this, dc, 1);
}
