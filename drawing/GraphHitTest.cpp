/*
 * Decides whether a click touches a drawn object, working on its pixel points and on values its
 * painter left behind. HitsGraph picks the test by tool kind and rebuilds the lines the painter
 * draws; segments go through HitsSegment, which first limits the click to a box chosen by BoxOf
 * and then measures the distance to the line. HitVertex is separate and looks at the points alone.
 * Stored slopes, cycle widths and label boxes come from an earlier Draw, so tests that use them
 * describe the object as it was last painted.
 */
#include "drawing/GraphHitTest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "drawing/GraphGeometry.h"

using namespace platform::ui;

namespace {

// Distance measures to an endless line, so this box is what gives a line its ends: around the two
// points, the whole pane, or from the first point to the pane corner the second one points to.
// kNone makes HitsSegment refuse the kind.
enum class SegmentBox { kPoints, kBound, kTowardsCorner, kNone };

SegmentBox BoxOf(int kind) {
    switch (kind) {
    case 4: case 12: case 15: case 16: case 17: case 18: case 22: case 23: case 24: case 29:
        return SegmentBox::kPoints;
    case 5: case 6: case 8: case 13: case 14: case 19: case 20: case 21:
        return SegmentBox::kBound;
    case 11: case 25: case 26:
        return SegmentBox::kTowardsCorner;
    default:
        return SegmentBox::kNone;
    }
}

// Inclusive box test, inflated by one pixel.
bool InBox(int left, int top, int right, int bottom, Point c) {
    // A level at y 100 gets a box from 99 to 101, so for horizontal segments boxed by their points
    // this limit is tighter than the line tolerance of 2.
    return c.x >= left - 1 && c.x <= right + 1 && c.y >= top - 1 && c.y <= bottom + 1;
}

bool IsFibonacciOffset(int d) {
    if (d < 0) return false;
    if (d <= 1) return true;  // 0 and 1 lie within 1 of the sequence's start
    // Walks 1, 2, 3, 5, 8, 13 and accepts a neighbour on either side. An offset of 9 hits at 8;
    // for 10 both 8 and 13 are more than 1 away, and the loop ends because 13 exceeds 11.
    for (int a = 1, b = 2; a <= d + 1;) {
        if (std::abs(d - a) <= 1) return true;
        const int next = a + b;
        a = b;
        b = next;
    }
    return false;
}

double Distance(Point p, Point q, Point c) {
    // Also takes two equal points, so the square root below is never zero.
    if (p.y == q.y) return std::abs(c.y - p.y);
    if (p.x == q.x) return std::abs(c.x - p.x);
    const double dy = p.y - q.y, dx = p.x - q.x;
    return std::abs(dy * (c.x - q.x) - dx * (c.y - q.y)) / std::sqrt(dy * dy + dx * dx);
}

// Distance to the parallel of P0-P1 through p (vertical, horizontal or slanted).
double ParallelDistance(const CGraph& g, Point p, Point c) {
    const Point p0 = g.m_Point[0], p1 = g.m_Point[1];
    if (p0.x == p1.x) return std::abs(c.x - p.x);
    if (p0.y == p1.y) return std::abs(c.y - p.y);
    // The slope is the one stored in the object, not worked out from the points; CPipe::Draw
    // refreshes it. A vertical pair has to return earlier because SlopeOf gives 0 for it.
    const double s = g.m_dSlope;
    return std::abs(c.y - p.y - s * (c.x - p.x)) / std::sqrt(s * s + 1);
}

bool Horizontal(const CGraph& g, int y, Point c, const GraphMapping& m) {
    return HitsSegment(g, Point{g.m_Point[0].x, y}, Point{g.m_Point[1].x, y}, c, m);
}

bool CycleTest(const CGraph& g, Point c, const GraphMapping& m) {
    const Point p0 = g.m_Point[0], p2 = g.m_Point[2];
    if (HitsSegment(g, p0, g.m_Point[1], c, m)) return true;
    if (p0.x != g.m_Point[1].x) return false;
    const bool sameSide = (p2.x - p0.x) * (c.x - p0.x) >= 0;
    if (!sameSide) return false;
    // With P0 or P2 off the pane, the stored cycle width stands in. With P0 at x 100 and P2 at 130
    // the period is 30; a click at 189 is 89 away, its remainder 29 is 1 short of a full period,
    // and it hits.
    const int p = g.Inside(p0) && g.Inside(p2) ? std::abs(p0.x - p2.x) : g.m_nCycleWidth;
    // NOTE: a zero period (all points on one vertical) hits nothing more.
    if (p <= 0) return false;
    const int d = std::abs(c.x - p0.x);
    return d % p <= kLineTolerance || p - d % p <= kLineTolerance;
}

bool SemicircleTest(const CGraph& g, Point c) {
    const Point p0 = g.m_Point[0], p1 = g.m_Point[1];
    if (p1.y > p0.y ? c.y < p0.y : c.y > p0.y) return false;
    // Half an ellipse centred at P1's x and P0's y, on P1's side. Points on it have distances to
    // the two foci that add up to twice the longer half-axis: for a 50 and b 30 the foci lie 40
    // from the centre, and the apex gives 50 + 50 = 100.
    const double a = std::abs(p1.x - p0.x), b = std::abs(p1.y - p0.y);
    auto dist = [](double x0, double y0, double x1, double y1) { return std::hypot(x1 - x0, y1 - y0); };
    if (a == b) return std::abs(dist(p1.x, p0.y, c.x, c.y) - a) < kSemicircleTolerance;
    if (a > b) {
        const double f = std::sqrt(a * a - b * b);
        return std::abs(dist(p1.x - f, p0.y, c.x, c.y) + dist(p1.x + f, p0.y, c.x, c.y) - 2 * a) <
               kSemicircleTolerance;
    }
    const double f = std::sqrt(b * b - a * a);
    return std::abs(dist(p1.x, p0.y - f, c.x, c.y) + dist(p1.x, p0.y + f, c.x, c.y) - 2 * b) < kSemicircleTolerance;
}

double FoldedAngle(Point p, Point q) {
    double a = AngleOf(p, q);
    while (a < 0) a += 180;
    while (a >= 180) a -= 180;
    return a;
}

bool RegressionTest(const CGraph& g, Point c, const GraphMapping& m) {
    const Point p0 = g.m_Point[0], p1 = g.m_Point[1];
    if (c.x >= std::min(p0.x, p1.x) && c.x <= std::max(p0.x, p1.x)) {
        const double main = FoldedAngle(p0, p1);
        for (int i : {2, 3}) {
            if (g.m_Point[i] == c) continue;
            // Compares directions from the side point instead of distances, so 2 degrees allow
            // about 3.5 pixels at 100 pixels away. The smaller of d and 180 - d lets 179 and 1
            // degrees count as 2 apart.
            const double d = std::abs(FoldedAngle(g.m_Point[i], c) - main);
            if (std::min(d, 180 - d) <= 2) return true;
        }
    }
    return HitsSegment(g, p0, p1, c, m);
}

// Must give the same guide ends as CGumpLine::Draw and CSRLine::Draw. With P0 at 100,100 and P1 at
// 180,140 the first pair for kind 25 is 110,140 and 180,105.
std::vector<Point> GuidesOf(const CGraph& g) {
    const Point p0 = g.m_Point[0], p1 = g.m_Point[1];
    const int w = std::abs(p1.x - p0.x), h = std::abs(p1.y - p0.y);
    const int sx = p1.x < p0.x ? -1 : 1, sy = p1.y < p0.y ? -1 : 1;
    std::vector<Point> guides;
    if (g.m_nDrawType == 25) {
        for (double f : {1.0 / 8, 1.0 / 4, 1.0 / 3, 1.0 / 2}) {
            guides.push_back(Point{p0.x + sx * Trunc(f * w), p1.y});
            guides.push_back(Point{p1.x, p0.y + sy * Trunc(f * h)});
        }
    } else {
        guides = {Point{p1.x, p0.y + sy * (h / 3)}, Point{p1.x, p0.y + sy * (2 * h / 3)}};
    }
    return guides;
}

}  // namespace

bool HitsSegment(const CGraph& g, Point p, Point q, Point c, const GraphMapping& m, double tolerance) {
    const int kind = g.m_nDrawType;
    const Rect& r = g.m_BoundRect;
    switch (BoxOf(kind)) {
    case SegmentBox::kPoints:
        if (!InBox(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y), c)) return false;
        break;
    case SegmentBox::kBound:
        if (!InBox(r.left, r.top, r.right, r.bottom, c)) return false;
        break;
    case SegmentBox::kTowardsCorner: {
        const int cx = q.x < p.x ? r.left : r.right;
        const int cy = q.y > p.y ? r.bottom : r.top;
        if (!InBox(std::min(p.x, cx), std::min(p.y, cy), std::max(p.x, cx), std::max(p.y, cy), c)) return false;
        break;
    }
    case SegmentBox::kNone: return false;
    }
    if (kind == 13) return std::abs(c.y - p.y) <= tolerance;
    if (kind == 14) return std::abs(c.x - p.x) <= tolerance;
    // Counted in whole bars to the right of P0. The cast cuts towards zero, so a click less than
    // one bar to the left still counts as 0.
    if (kind == 21) return IsFibonacciOffset(static_cast<int>(XToBarPos(m, c.x) - XToBarPos(m, p.x)));
    return Distance(p, q, c) <= tolerance;
}

bool HitsGraph(const CGraph& g, Point c, const GraphMapping& m) {
    const Point p0 = g.m_Point[0], p1 = g.m_Point[1], p2 = g.m_Point[2];
    const int kind = g.m_nDrawType;
    switch (kind) {
    case 0: case 30: case 31: case 32: case 33:
        // P1 and P2 are here the corners of the label, picture or text, which the painters write
        // while drawing.
        return c.x >= p1.x + 1 && c.x <= p2.x + 1 && c.y >= p1.y + 1 && c.y <= p2.y + 1;
    case 4: {
        if (Horizontal(g, p0.y, c, m) || Horizontal(g, p1.y, c, m)) return true;
        const int dir = p1.y >= p0.y ? 1 : -1, h = std::abs(p1.y - p0.y);
        for (double f : {0.236, 0.382, 0.5, 0.618, 1.618, 2.618})
            if (Horizontal(g, p0.y + dir * Trunc(f * h), c, m)) return true;
        return false;
    }
    case 5: case 11: case 12: case 13: case 14:
        return HitsSegment(g, p0, p1, c, m);
    case 6:
        return HitsSegment(g, p0, p1, c, m) || ParallelDistance(g, p2, c) <= kLineTolerance;
    case 8: {
        const Point a{p0.x, p1.y}, b{p1.x, p0.y};
        return HitsSegment(g, p0, b, c, m) || HitsSegment(g, b, p1, c, m) || HitsSegment(g, p1, a, c, m) ||
               HitsSegment(g, a, p0, c, m);
    }
    case 15: case 16: case 17: case 18:
        for (int i = 0; i + 1 < std::min(g.m_nPointCount, kMaxGraphPoints); ++i)
            if (HitsSegment(g, g.m_Point[i], g.m_Point[i + 1], c, m)) return true;
        return false;
    case 19:
        return CycleTest(g, c, m);
    case 20: {
        if (HitsSegment(g, p0, p1, c, m)) return true;
        if (p0.x == p1.x ? std::abs(std::abs(c.x - p0.x) - std::abs(p2.x - p1.x)) <= kLineTolerance
                         : ParallelDistance(g, p2, c) <= kLineTolerance)
            return true;
        return CycleTest(g, c, m);
    }
    case 21:
        return HitsSegment(g, p0, p1, c, m);
    case 22: case 23: {
        if (Horizontal(g, p0.y, c, m) || Horizontal(g, p1.y, c, m)) return true;
        for (double f : {0.333, 0.5, 0.618, 0.667, 0.75})
            if (Horizontal(g, p1.y + Trunc(f * (p0.y - p1.y)), c, m)) return true;
        return false;
    }
    case 24: {
        const int dir = p1.y >= p0.y ? 1 : -1, h = std::abs(p1.y - p0.y);
        for (int y : {p0.y, p1.y, p0.y + dir * 2 * h, p0.y + dir * 3 * h})
            if (Horizontal(g, y, c, m)) return true;
        return false;
    }
    case 25: case 26: {
        if (HitsSegment(g, p0, p1, c, m)) return true;
        if (p0.x == p1.x || p0.y == p1.y) return false;
        for (const Point& guide : GuidesOf(g))
            if (HitsSegment(g, p0, guide, c, m)) return true;
        return false;
    }
    case 27: {
        const double radius = Trunc(std::hypot(p1.x - p0.x, p1.y - p0.y));
        return std::abs(std::hypot(c.x - p0.x, c.y - p0.y) - radius) <= kLineTolerance ||
               (std::abs(c.x - p0.x) <= 3 && std::abs(c.y - p0.y) <= 3);
    }
    case 28:
        return SemicircleTest(g, c);
    case 29:
        return RegressionTest(g, c, m);
    default:
        return false;
    }
}

int HitVertex(const CGraph& g, Point c, bool anyKind) {
    static constexpr int kKinds[] = {4, 5, 6, 8, 11, 12, 15, 16, 17, 18, 19, 20, 22, 23, 24, 25, 26, 27, 28, 29};
    // A kind outside the list gives up its vertices only when anyKind is set.
    if (!anyKind && std::find(std::begin(kKinds), std::end(kKinds), g.m_nDrawType) == std::end(kKinds)) return -1;
    for (int i = 0; i < std::min(g.m_nPointCount, kMaxGraphPoints); ++i) {
        const Point v = g.m_Point[i];
        if (std::abs(v.x - c.x) <= kVertexTolerance && v.y - c.y >= -kVertexTolerance && v.y - c.y <= kVertexTolerance)
            return i;
    }
    return -1;
}
