/*
 * Holds what drawn chart objects share and the factories that create them. DrawWithPen prepares
 * the device context and calls the object's own Draw, which can use the line, ray, handle and
 * label helpers here; these work in pixels within m_BoundRect. Objects are made from two tables:
 * one indexed by saved type, the other searched by tool kind, which also gives the number of
 * points to place.
 */
#include "drawing/Graph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "drawing/GraphGeometry.h"
#include "platform/ui/DrawStateSaver.h"

using namespace platform::ui;

// Unknown styles fall back to the thin solid line of style 0.
Pen CGraph::StylePen() const {
    switch (m_nLineStyle) {
    case 1: return Pen{PS_SOLID, 2, m_crColor};
    case 2: return Pen{PS_SOLID, 3, m_crColor};
    case 3: return Pen{PS_DOT, 1, m_crColor};
    case 4: return Pen::UserStyle(2, m_crColor, 5, 2);
    default: return Pen{PS_SOLID, 1, m_crColor};
    }
}

// Print output is black whatever the object's colour.
Pen CGraph::LevelPen() const {
    const int width = m_pView && m_pView->SkinType() == 7 ? 2 : 1;
    return Pen{PS_DOT, width, m_bPrint ? Rgb(0, 0, 0) : m_crColor};
}

// A vertical pair gives 0.0, the same as a flat one, to avoid dividing by zero; a caller that must
// tell them apart has to compare the x values. Pixel y grows downwards, so a positive slope falls
// to the right.
double CGraph::SlopeOf(int a, int b) const {
    const int dx = m_Point[b].x - m_Point[a].x;
    if (dx == 0) return 0.0;
    return static_cast<double>(m_Point[b].y - m_Point[a].y) / dx;
}

// On screen the XOR mode means that drawing the same object again in the same place removes it.
// For print the mode is left unchanged. The saver comes first so that pen and modes are restored
// after Draw.
void CGraph::DrawWithPen(DeviceContext& dc) {
    DrawStateSaver saved(dc);
    dc.SelectPen(StylePen());
    // NOTE: dotted pens leave their gaps alone, also in XOR.
    dc.SetBkMode(TRANSPARENT);
    if (!m_bPrint) dc.SetROP2(R2_XORPEN);
    Draw(dc);
}

void CGraph::DrawLine(DeviceContext& dc, int x0, int y0, int x1, int y1) {
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

// Draws from (x, y) to the edge of m_BoundRect. Angles follow the screen: positive ones go down,
// negative ones up. The end is first put on the bottom or top edge, then pulled back to a side if
// it lies beyond. From (100, 50) at 45 degrees with bottom 300 it is (350, 300); with right 200 it
// becomes (200, 150).
void CGraph::DrawRay(DeviceContext& dc, int x, int y, double degrees) {
    const Rect& r = m_BoundRect;
    const double t = std::tan(degrees * kGraphPi / 180.0);
    // The cases go by whole degrees, so an angle such as 0.6 is drawn flat. This also keeps a
    // tangent near zero out of the divisions below.
    const int d = static_cast<int>(degrees);
    double ex = x;
    double ey = y;
    if (d == 0) {
        ex = r.right;
    } else if (d == 180 || d == -180) {
        ex = r.left;
    } else if (d >= 1 && d <= 179) {
        ex = x + (r.bottom - y) / t;
        ey = r.bottom;
    } else if (d <= -1 && d >= -179) {
        ex = x - (y - r.top) / t;
        ey = r.top;
    }
    // Flat rays already end on a side, and angles beyond 180 keep the start point as their end.
    if (d != 0 && std::abs(d) != 180 && std::abs(d) < 180) {
        if (r.right < ex) {
            ex = r.right;
            ey = y + t * (r.right - x);
        }
        if (ex < r.left) {
            ex = r.left;
            ey = y + t * (r.left - x);
        }
    }
    dc.MoveTo(x, y);
    dc.LineTo(Trunc(ex), Trunc(ey));
}

// Gives the point where the line through p and q, with slope s, enters the bounds on p's side, or
// on q's side when side is 1. With bounds 0 to 100, p (-50, 0), q (50, 100) and s 1, the left edge
// gives x 0 and y 100 - 50 = 50. If the chosen point already lies inside, the result is (0, 0) and
// not that point, so callers must test for this first.
Point CGraph::EdgeIntersect(Point p, Point q, double s, int side) const {
    if (side == 1) std::swap(p, q);
    const Rect& r = m_BoundRect;
    double x = 0;
    double y = p.y;
    bool clampedX = false;
    if (p.x < r.left) {
        x = r.left;
        y = q.y - s * (q.x - r.left);
        clampedX = true;
    } else if (p.x > r.right - 1) {
        // The right and bottom edges of a Rect are exclusive, so the last usable pixel is one
        // less.
        x = r.right - 1;
        y = q.y - s * (q.x - r.right + 1);
        clampedX = true;
    }
    // NOTE: a flat line (slope 0) meets no top or bottom edge; its x stays.
    if (y < r.top) {
        x = s != 0.0 ? q.x - (q.y - r.top) / s : (clampedX ? x : p.x);
        y = r.top;
    } else if (y > r.bottom - 1) {
        x = s != 0.0 ? q.x - (q.y - r.bottom + 1) / s : (clampedX ? x : p.x);
        y = r.bottom - 1;
    } else if (!clampedX) {
        y = 0;
    }
    return Point{Trunc(x), Trunc(y)};
}

bool CGraph::ClipSegment(Point& p, Point& q) const {
    return ClipToRect(m_BoundRect, p, q);
}

// A handle is left out when its centre is outside, though one near the edge may still reach 3
// pixels over it. The solid pen keeps a dotted line style from breaking up the small circle.
void CGraph::DrawHandles(DeviceContext& dc, int x, int y) {
    if (!Inside(Point{x, y})) return;
    DrawStateSaver saved(dc);
    dc.SelectBrush(Brush::Solid(m_crColor));
    dc.SelectPen(Pen{PS_SOLID, 1, m_crColor});
    dc.Ellipse(Rect{x - 3, y - 3, x + 3, y + 3});
}

// Font, colour and number format come from the view, so an object without one shows no text.
void CGraph::DrawLabel(DeviceContext& dc, int x, int y, const std::string& text) {
    if (!m_bShowValue || !m_pView) return;
    DrawStateSaver saved(dc);
    dc.SelectFont(m_pView->LabelFont());
    dc.SetTextColor(m_bPrint ? Rgb(0, 0, 0) : m_pView->LabelColor());
    dc.SetBkMode(TRANSPARENT);
    // Makes (x, y) the top left corner of the text; the returned old alignment is put back below.
    const uint32_t align = dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(x, y, text);
    dc.SetTextAlign(align);
}

void CGraph::DrawValue(DeviceContext& dc, int x, int y, double value, double percent) {
    if (!m_bShowValue || !m_pView) return;
    std::string text = m_pView->FormatValue(value);
    // Zero or a negative percent means no percent part; 38.2 adds "(38.20%)".
    if (percent > 0) {
        char tail[32];
        std::snprintf(tail, sizeof tail, "(%.2f%%)", percent);
        text += tail;
    }
    DrawLabel(dc, x, y, text);
}

namespace {

// Gives the classes one function signature, so that the tables can hold plain pointers.
template <class T>
std::unique_ptr<CGraph> Make() {
    return std::make_unique<T>();
}

using Maker = std::unique_ptr<CGraph> (*)();

// By saved type: index = GraphTypeId.
constexpr Maker kByType[] = {
    Make<CGraph>,        Make<CGump>,          Make<CPtValue>,        Make<CParaLine>,   Make<CGoldLine>,
    Make<CBox>,          Make<CParaPipe>,      Make<CPipe>,           Make<CSinLine>,    Make<CRayLine>,
    Make<CSegmentLine>,  Make<CHorLine>,       Make<CVerLine>,        Make<CFiveWave>,   Make<CThreeWave>,
    Make<CHeadShoulder>, Make<CWMLine>,        Make<CCycleLine>,      Make<CSymLine>,    Make<CFibonacci>,
    Make<CPercentLine>,  Make<CRangleRule>,    Make<CMeasureTarget>,  Make<CGumpLine>,   Make<CSRLine>,
    Make<CCircleLine>,   Make<CSemicircleLine>, Make<CRegression>,    Make<CUpArrow>,    Make<CDownArrow>,
    Make<CInsertText>,
};

// Joins a tool kind with its class and the number of points the user has to place.
struct KindRow {
    int kind;
    Maker make;
    int points;
};
// NOTE: the arrow kind's class (up or down) is chosen by the caller's flag.
constexpr KindRow kByKind[] = {
    {kToolPriceLabel, Make<CPtValue>, 1},     {kToolGannUp, Make<CGump>, 1},
    {kToolGannDown, Make<CGump>, 1},          {kToolParaLine, Make<CParaLine>, 3},
    {kToolGoldLine, Make<CGoldLine>, 2},      {kToolSinLine, Make<CSinLine>, 2},
    {kToolPipe, Make<CPipe>, 3},              {kToolParaPipe, Make<CParaPipe>, 3},
    {kToolBox, Make<CBox>, 2},                {kToolRay, Make<CRayLine>, 2},
    {kToolSegment, Make<CSegmentLine>, 2},    {kToolHorLine, Make<CHorLine>, 2},
    {kToolVerLine, Make<CVerLine>, 2},        {kToolFiveWave, Make<CFiveWave>, 6},
    {kToolThreeWave, Make<CThreeWave>, 4},    {kToolHeadShoulder, Make<CHeadShoulder>, 7},
    {kToolWMLine, Make<CWMLine>, 5},          {kToolCycleLine, Make<CCycleLine>, 3},
    {kToolSymLine, Make<CSymLine>, 3},        {kToolFibonacci, Make<CFibonacci>, 2},
    {kToolPercentLine, Make<CPercentLine>, 2}, {kToolRangleRule, Make<CRangleRule>, 2},
    {kToolMeasureTarget, Make<CMeasureTarget>, 2}, {kToolGumpLine, Make<CGumpLine>, 2},
    {kToolSRLine, Make<CSRLine>, 2},          {kToolCircle, Make<CCircleLine>, 2},
    {kToolSemicircle, Make<CSemicircleLine>, 2}, {kToolRegression, Make<CRegression>, 4},
    {kToolArrow, Make<CUpArrow>, 1},          {kToolText, Make<CInsertText>, 1},
    {kToolTradeMarker, Make<CZbptValue>, 1},
};

// The result points into a constant table, so it stays valid; null means an unknown kind.
const KindRow* RowOf(int kind) {
    for (const KindRow& row : kByKind)
        if (row.kind == kind) return &row;
    return nullptr;
}

}  // namespace

// For objects identified by saved type. A number outside the table gives a plain CGraph, not null,
// so the result can be used unchecked. The table's order must stay as it is, or saved numbers
// would produce other classes. The down flag matters only for type 1, CGump.
std::unique_ptr<CGraph> MakeGraphOfType(int typeId, bool down) {
    std::unique_ptr<CGraph> graph = typeId >= 0 && typeId < static_cast<int>(std::size(kByType))
                                        ? kByType[typeId]()
                                        : std::make_unique<CGraph>();
    if (typeId == 1) graph->m_bDown = down ? 1 : 0;
    return graph;
}

// For a newly chosen tool; unlike MakeGraphOfType it returns null for an unknown kind, which
// callers must check. The down flag only picks between the two arrow classes.
std::unique_ptr<CGraph> MakeGraphForTool(int kind, bool down) {
    const KindRow* row = RowOf(kind);
    if (!row) return nullptr;
    std::unique_ptr<CGraph> graph = kind == kToolArrow && down ? Make<CDownArrow>() : row->make();
    graph->m_nPointCount = row->points;
    // The direction comes from the kind here, since both Gann kinds make the same class; the down
    // argument plays no part in it.
    graph->m_bDown = kind == kToolGannDown ? 1 : 0;
    if (kind == kToolCycleLine) graph->m_nCycleBars = 0;
    return graph;
}

// Zero tells the caller that the kind is unknown, as each listed kind needs at least one point.
int PointCountOfKind(int kind) {
    const KindRow* row = RowOf(kind);
    return row ? row->points : 0;
}
