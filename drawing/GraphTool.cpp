/*
 * Runs the drawing tools of a chart: a command starts a tool, mouse presses and moves place a
 * figure, and the finished figure joins the bound list, where it can be selected, dragged,
 * restyled, typed into or deleted. m_pPending owns a figure until Commit releases it to the list.
 * m_pCurGraph, m_pDragGraph and the index m_nSelGraph merely refer to objects, so code that
 * removes one must reset them. Points are held twice, as bar position and value in m_LgPoint and
 * as pixels in m_Point, and a negative bar position means that the pixel stands alone. BindList
 * must supply a list before a figure can be committed.
 */
#include "drawing/GraphTool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "drawing/GraphGeometry.h"
#include "drawing/GraphHitTest.h"

using namespace platform::ui;

// Shared by the hit tests: HitTestGraphs and the delete-mode hover set it on a find, and the hover
// clears it before each search.
bool g_bGraphHit = false;

DrawToolValues (*CGraphTool::s_paletteValues)() = nullptr;

namespace {

// With no callback installed, a default-constructed DrawToolValues stands in, so callers need no
// null test.
DrawToolValues PaletteValues() {
    return CGraphTool::s_paletteValues ? CGraphTool::s_paletteValues() : DrawToolValues{};
}

bool KindIn(int kind, std::initializer_list<int> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// StartTool makes the object for these kinds before any press, so it can follow the mouse and a
// single press places it.
bool IsPreCreated(int kind) { return KindIn(kind, {0, 1, 2, 30, 32}); }

// How a kind is placed with the mouse.
enum class Placing { kPreCreated, kTwoPoints, kAtPress, kThreePoints, kThreeVertical, kWave, kRegression, kNone };

// The group decides how many presses OnPreLButtonDown_DoLine needs: one for kPreCreated, three for
// kThreePoints and kThreeVertical, two for the others. A kind in kNone is never completed by
// Advance. A new kind must be added here as well as to kToolCommands.
Placing PlacingOf(int kind) {
    if (IsPreCreated(kind)) return Placing::kPreCreated;
    if (KindIn(kind, {4, 5, 8, 11, 12, 22, 23, 24, 25, 26, 27, 28})) return Placing::kTwoPoints;
    if (KindIn(kind, {13, 14, 21})) return Placing::kAtPress;
    if (KindIn(kind, {3, 6, 7})) return Placing::kThreePoints;
    if (KindIn(kind, {19, 20})) return Placing::kThreeVertical;
    if (KindIn(kind, {15, 16, 17, 18})) return Placing::kWave;
    if (kind == kToolRegression) return Placing::kRegression;
    return Placing::kNone;
}

// One row for each command that starts a tool. A kind may have two rows, as kind 5 has with 32902
// and 33727; the palette row also ends the current selection first.
struct ToolCommand {
    uint32_t id;
    int kind;
    bool down;
    const char* trail;   // null: none
    bool palette;
    const char* before;  // a palette button's own trail text before the menu's
};

// RunToolCommand stops at the first row with a matching id, so ids must stay unique. The flag down
// tells apart rows that share a kind, such as 33753 and 33754, both of kind 30.
constexpr ToolCommand kToolCommands[] = {
    {32899, 1, false, "画甘氏上升", false, nullptr},
    {32900, 2, true, "画甘氏下降", false, nullptr},
    {32901, 3, false, nullptr, false, nullptr},
    {32902, 5, false, "画单切线", false, nullptr},
    {32903, 6, false, "切换通道线", false, nullptr},
    {32904, 7, false, "画平行通道", false, nullptr},
    {32905, 4, false, "画黄金分割", false, nullptr},
    {32906, 8, false, "画箱体", false, nullptr},
    {33042, 0, false, "画报价(TIK)", false, nullptr},
    {33727, 5, false, "画单切线", true, nullptr},
    {33728, 11, false, "画射线", true, nullptr},
    {33729, 12, false, "画线段", true, nullptr},
    {33730, 13, false, "画水平线", true, nullptr},
    {33731, 14, false, "画垂直线", true, nullptr},
    {33734, 6, false, "切换通道线", true, "画平行线"},
    {33735, 15, false, "画五浪线", true, nullptr},
    {33736, 16, false, "画三浪线", true, nullptr},
    {33737, 17, false, "画头肩线", true, nullptr},
    {33738, 18, false, "画WM线", true, nullptr},
    {33739, 19, false, "切换周期线", true, nullptr},
    {33740, 20, false, "切换对称线", true, nullptr},
    {33741, 4, false, "画黄金分割", true, nullptr},
    {33742, 21, false, "画斐波那次线", true, nullptr},
    {33743, 23, false, "画幅度尺", true, nullptr},
    {33744, 22, false, nullptr, true, nullptr},
    {33745, 24, false, "画量度目标", true, nullptr},
    {33746, 25, false, nullptr, true, nullptr},
    {33747, 26, false, "速阻线", true, nullptr},
    {33748, 8, false, "画箱体", true, nullptr},
    {33749, 29, false, "回归通道弧", true, nullptr},
    {33750, 28, false, "半圆弧", true, nullptr},
    {33751, 27, false, "圆", true, nullptr},
    {33752, 0, false, "画报价(TIK)", true, nullptr},
    {33753, 30, false, "上箭头", true, nullptr},
    {33754, 30, true, "下箭头", true, nullptr},
    {33755, 32, false, "文本输入", true, nullptr},
};

constexpr uint32_t kDeleteCommands[] = {32907, 33732};
constexpr uint32_t kDeleteAllCommands[] = {32909, 33733};

// The parameter is a reference to an array of exactly two ids, so a delete command with a third id
// would need this signature changed.
bool OneOf(uint32_t id, const uint32_t (&ids)[2]) { return id == ids[0] || id == ids[1]; }

// Bytes of whole GBK characters: a lead byte of 0x81 or more takes the next.
size_t LastCharacterSize(const std::string& text) {
    // The scan runs from the start because a second byte may also be 0x81 or more, so the last
    // byte alone does not show where its character begins. Bytes B0 A1 41 give sizes 2 then 1, so
    // the result is 1; B0 A1 gives 2. Empty text gives 0, which makes Backspace on it harmless.
    size_t last = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t size = static_cast<unsigned char>(text[i]) >= 0x81 && i + 1 < text.size() ? 2 : 1;
        last = size;
        i += size;
    }
    return last;
}

}  // namespace

CGraphTool::~CGraphTool() = default;

// Switches to another list, or to none when list is null. The pending figure is destroyed and the
// selection index and drag pointer are reset, because they refer to the old list; that list and
// its objects are left alone. Graphs in the new list take this host as their view, which DeleteAll
// compares before it removes one.
void CGraphTool::BindList(GraphList* list) {
    DropPending();
    if (m_bTextEdit) m_host.HideCaret();
    m_bTextEdit = false;
    m_trailByte = TrailByte::kNone;
    m_pGraphList = list;
    m_nSelGraph = -1;
    m_pDragGraph = nullptr;
    m_nDragMode = -1;
    if (!list) return;
    for (CDrawnObject* object : *list)
        if (auto* graph = dynamic_cast<CGraph*>(object)) graph->m_pView = &m_host;
}

// The mapping itself is not wanted here; the call is made for its result, which tells whether the
// host has the pane.
bool CGraphTool::IsShown(const CGraph& graph) const {
    GraphMapping unused;
    return graph.m_strCode == m_host.Code() && m_host.PaneMapping(graph.m_nPane, unused);
}

// Index counts every list entry, including those that are not a CGraph, so code that produces an
// index must count them too. The result is null without a list, for an index out of range such as
// -1, and for an entry of another class.
CGraph* CGraphTool::GraphAt(int index) const {
    if (!m_pGraphList || index < 0 || index >= static_cast<int>(m_pGraphList->size())) return nullptr;
    return dynamic_cast<CGraph*>(*std::next(m_pGraphList->begin(), index));
}

// Recomputes the pixels of the first three points from their bar positions and values under the
// present mapping of each graph's own pane. A graph whose pane the host lacks keeps its old
// pixels, and so does a point with a negative bar position.
void CGraphTool::RemapGraphs() {
    if (!m_pGraphList) return;
    for (CDrawnObject* object : *m_pGraphList) {
        auto* graph = dynamic_cast<CGraph*>(object);
        GraphMapping m;
        if (!graph || !m_host.PaneMapping(graph->m_nPane, m)) continue;
        graph->m_pView = &m_host;
        graph->m_BoundRect = m.draw;
        for (int i = 0; i < 3; ++i)
            if (graph->m_LgPoint[0][i] >= 0)
                graph->m_Point[i] = ValueToPoint(m, graph->m_LgPoint[0][i], graph->m_LgPoint[1][i]);
    }
}

void CGraphTool::DrawGraphs(DeviceContext& dc, bool printing) {
    auto paint = [&](CGraph& graph) {
        // Kinds 27 and 28 are painted without a clip, so their shape may reach beyond the bound
        // rectangle.
        const bool clipped = !KindIn(graph.m_nDrawType, {27, 28});
        if (clipped) dc.SelectClipRect(graph.m_BoundRect);
        graph.m_bPrint = printing ? 1 : 0;
        graph.DrawWithPen(dc);
        graph.m_bPrint = 0;
        // Restores the normal pen mode, so that a mode set while painting one figure cannot carry
        // over to the next.
        dc.SetROP2(R2_COPYPEN);
        if (clipped) dc.ResetClip();
    };
    if (m_pGraphList)
        for (CDrawnObject* object : *m_pGraphList)
            if (auto* graph = dynamic_cast<CGraph*>(object); graph && IsShown(*graph)) paint(*graph);
    // The figure being placed; a pre-created one once the mouse has moved it.
    if (m_pPending && !(IsPreCreated(m_nDrawTool) && m_pPending->m_Point[0] == Point{0, 0})) paint(*m_pPending);
}

// ---- Tool commands ---------------------------------------------------------

void CGraphTool::AddToolCommandSpans(platform::ui::CommandSpans& spans) {
    // Covers the same ids that RunToolCommand answers, taken from the same tables, so a new row
    // there is included without a change here.
    for (uint32_t id : kDeleteCommands) platform::ui::AddCommand(spans, id);
    for (uint32_t id : kDeleteAllCommands) platform::ui::AddCommand(spans, id);
    platform::ui::AddCommandRows(spans, kToolCommands, [](const ToolCommand& row) { return row.id; });
}

// Returns false for an id it does not handle. For 33734 the order is: the button's own trail text,
// the end of the selection, then StartTool with the second trail text.
bool CGraphTool::RunToolCommand(uint32_t command) {
    if (OneOf(command, kDeleteCommands)) {
        DeleteSelected();
        return true;
    }
    if (OneOf(command, kDeleteAllCommands)) {
        DeleteAll();
        return true;
    }
    for (const ToolCommand& row : kToolCommands) {
        if (row.id != command) continue;
        if (row.before) m_host.WritePaceLog(row.before);
        if (row.palette) DeselectGraph();
        StartTool(row.kind, row.down, row.trail);
        return true;
    }
    return false;
}

void CGraphTool::StartTool(int kind, bool down, const char* trailText) {
    if (trailText) m_host.WritePaceLog(trailText);
    m_host.PushPageHistory();
    m_host.SetCursor(kCursorDrawing);
    m_bDrawing = true;
    // Must come before the new object is made, since it destroys whatever m_pPending holds, such
    // as a figure left half placed by the previous tool. It also ends delete mode.
    ResetDrawTool();
    m_nDrawTool = kind;
    if (IsPreCreated(kind)) {
        m_pPending = MakeGraphForTool(kind, down);
        m_pPending->m_pView = &m_host;
        m_pPending->m_BoundRect = m_host.CurrentMapping().draw;
        m_pCurGraph = m_pPending.get();
    }
    m_nDrawStep = 0;
    if (kind == kToolText) {
        // Typing is switched on early, but OnChar also asks for a selected text object, which
        // Commit provides once the press has placed it.
        m_bTextEdit = true;
        // NOTE: a new text starts empty, not with the last text typed.
        m_strEditText.clear();
        m_trailByte = TrailByte::kNone;
    }
    m_host.RedrawNow();
}

// Answers for the two delete ids and the ids in kChecked; any other id, such as 33727, returns
// false with the state untouched. The pairs repeat kinds from kToolCommands, so a kind changed
// there must be changed here too. Auto cycling disables all these commands, and the delete ones
// also need a list that is not empty.
bool CGraphTool::UpdateToolCommand(CommandState& state, bool autoCycling) const {
    static constexpr std::pair<uint32_t, int> kChecked[] = {{32899, 1}, {32900, 2}, {32901, 3}, {32902, 5},
                                                            {32903, 6}, {32904, 7}, {32905, 4}, {32906, 8}};
    const bool empty = !m_pGraphList || m_pGraphList->empty();
    if (state.id == 32907 || state.id == 32909) {
        state.Enable(!empty && !autoCycling);
        state.SetCheck(state.id == 32907 && m_nDrawTool == kToolDelete);
        return true;
    }
    for (const auto& [id, kind] : kChecked) {
        if (id != state.id) continue;
        state.Enable(!autoCycling);
        state.SetCheck(!autoCycling && m_nDrawTool == kind);
        return true;
    }
    return false;
}

// The comparison has to come before the reset, which destroys the object. A current graph that
// belongs to the list is kept.
void CGraphTool::DropPending() {
    if (m_pPending && m_pCurGraph == m_pPending.get()) m_pCurGraph = nullptr;
    m_pPending.reset();
}

// Leaves m_nDrawTool and m_bDrawing as they are, so callers set those themselves.
void CGraphTool::ResetDrawTool() {
    // NOTE: only an object not yet listed is deleted; a listed one (a trade
    // marker, a hit-test find) is released and stays in its list.
    DropPending();
    m_pCurGraph = nullptr;
    m_nDrawStep = 0;
    m_bDeleteMode = false;
}

// Unlike ResetDrawTool, this leaves the tool altogether, clearing the kind and m_bDrawing. With no
// tool running it returns at once, without touching the cursor or redrawing.
void CGraphTool::CancelDrawing() {
    if (!m_bDrawing) return;
    m_host.SetCursor(kCursorArrow);
    DropPending();
    m_pCurGraph = nullptr;
    m_bDrawing = false;
    m_nDrawTool = kToolNone;
    m_nDrawStep = 0;
    m_host.RedrawNow();
}

// ---- Placing ---------------------------------------------------------------

void CGraphTool::SetPoint(CGraph& graph, int i, Point point) {
    // The stored pixel is worked back from the bar position and value instead of being taken from
    // the mouse, so it agrees with what RemapGraphs gives later for the same mapping.
    const GraphMapping m = m_host.CurrentMapping();
    const double bar = PointToBarPos(m, point);
    graph.m_LgPoint[0][i] = bar;
    graph.m_LgPoint[1][i] = YToValue(m, point.y);
    // NOTE: a point beyond the drawn bars (bar -1) keeps its pixel.
    graph.m_Point[i] = bar >= 0 ? ValueToPoint(m, bar, graph.m_LgPoint[1][i]) : point;
}

void CGraphTool::WriteBarDate(CGraph& graph, int point) {
    // Emptied first, so a point off the bars leaves no date from an earlier position.
    graph.m_szDate[0] = 0;
    const BarSeries* bars = m_host.Bars();
    const double pos = graph.m_LgPoint[0][point];
    if (!bars || pos < 0 || pos >= static_cast<double>(bars->size())) return;
    // The position is truncated to an index, so 12.7 reads bar 12. A year of 2024, month 3 and day
    // 5 are written as 2024/03/05.
    const stock& bar = (*bars)[static_cast<size_t>(pos)];
    std::snprintf(graph.m_szDate, sizeof graph.m_szDate, "%04d/%02d/%02d", bar.year % 10000, bar.month % 100,
                  bar.day % 100);
}

// Stamps the pending figure with the pane, cycle, code, kind and colour of the moment, then moves
// it into the list. The points must be set beforehand. Afterwards m_pPending is empty, so a caller
// that still needs the object must take its address first, as Advance does. Without a pending
// figure or a list nothing happens.
void CGraphTool::Commit(Point point) {
    CGraph* graph = m_pPending.get();
    if (!graph || !m_pGraphList) return;
    const int kind = m_nDrawTool;
    const DrawToolValues palette = PaletteValues();
    graph->m_nPane = m_host.CurrentPane();
    graph->m_nCycle = m_host.Cycle();
    graph->m_strCode = m_host.Code();
    graph->m_nDrawType = kind;
    graph->m_crColor = palette.color;
    // The kinds listed here keep the line style their object was made with.
    if (!KindIn(kind, {0, 1, 2, 4, 22, 23, 24, 25, 26, 30, 32})) graph->m_nLineStyle = palette.style;
    graph->m_pView = &m_host;
    m_pGraphList->push_back(m_pPending.release());
    m_pCurGraph = nullptr;
    // Kinds 1, 2, 3 and 7 do not become the selection, so whatever was selected before stays
    // selected.
    if (!KindIn(kind, {1, 2, 7, 3})) {
        // The new figure went to the end of the list, so the old index still finds the previous
        // selection here; it has to be read before the index is overwritten.
        if (CGraph* previous = GetSelectedGraph(); previous && previous != graph) previous->m_bSelected = 0;
        m_nSelGraph = static_cast<int>(m_pGraphList->size()) - 1;
    }
    EndTool(point);
}

void CGraphTool::EndTool(Point point) {
    m_nDrawStep = 0;
    // With the tool locked, the kind and m_bDrawing stay set, and step 0 lets the next press start
    // another figure through BeginFigure, for kinds that are not pre-created.
    if (m_host.ToolLocked()) {
        m_host.RedrawNow();
        return;
    }
    CancelDrawing();
    m_host.SelectPaneAt(point);
    m_host.RedrawNow();
}

// Handles the first press of a figure that takes several. All three points are laid on the press,
// so the figure has defined points before the mouse moves. If no object can be made for the kind,
// the step stays 0.
void CGraphTool::BeginFigure(int x, int y) {
    const Point at{x, y};
    const int kind = m_nDrawTool;
    m_pPending = MakeGraphForTool(kind, false);
    if (!m_pPending) return;
    CGraph& g = *m_pPending;
    m_pCurGraph = &g;
    g.m_pView = &m_host;
    g.m_BoundRect = m_host.CurrentMapping().draw;
    // NOTE: the channel shows its handles while placed, as the parallel channel does.
    if (kind != kToolParaLine) g.m_bSelected = 1;
    for (int i = 0; i < 3; ++i) g.m_Point[i] = at;
    SetPoint(g, 0, at);
    // Copied after SetPoint, so the other points take the snapped position and not the raw press.
    for (int i = 1; i < 3; ++i) {
        g.m_Point[i] = g.m_Point[0];
        g.m_LgPoint[0][i] = g.m_LgPoint[0][0];
        g.m_LgPoint[1][i] = g.m_LgPoint[1][0];
    }
    // The raw press is kept because Advance and TrackToolMouse use it later for figures that must
    // stay at its x.
    m_ptDrawFirst = m_ptDrawEnd = at;
    // Step 1 means the first point stands, and step 2 that the second does too; 0 waits for a new
    // figure.
    m_nDrawStep = 1;
}

// Needs a pending figure, which the caller checks. Step 2 comes before the switch because the
// third point completes a figure in the same way for each group that reaches it.
void CGraphTool::Advance(int x, int y) {
    CGraph& g = *m_pPending;
    const Point at{x, y};
    const int kind = m_nDrawTool;
    const Placing placing = PlacingOf(kind);
    if (m_nDrawStep == 2) {
        SetPoint(g, 2, at);
        m_ptDrawThird = at;
        Commit(at);
        return;
    }
    switch (placing) {
    case Placing::kTwoPoints:
        SetPoint(g, 1, at);
        if (KindIn(kind, {4, 22, 23, 24})) g.m_bShowValue = 1;
        Commit(at);
        return;
    case Placing::kAtPress:
        // The line stands where the button went down.
        SetPoint(g, 1, m_ptDrawFirst);
        if (kind != kToolFibonacci) g.m_bShowValue = 1;
        if (kind == kToolVerLine) WriteBarDate(g, 1);
        Commit(at);
        return;
    case Placing::kThreePoints:
    case Placing::kThreeVertical:
        // A vertical kind keeps the x of the first press: with a press at 120,40 and a second at
        // 150,90, the point is taken at 120,90.
        SetPoint(g, 1, placing == Placing::kThreeVertical ? Point{m_ptDrawFirst.x, y} : at);
        // The third point waits on the second, so the figure can be drawn before the last press.
        g.m_Point[2] = g.m_Point[1];
        g.m_LgPoint[0][2] = g.m_LgPoint[0][1];
        g.m_LgPoint[1][2] = g.m_LgPoint[1][1];
        m_ptDrawEnd = at;
        m_nDrawStep = 2;
        m_host.RedrawNow();
        return;
    case Placing::kWave:
    case Placing::kRegression: {
        SetPoint(g, 1, at);
        // Commit releases m_pPending, so the address is taken first. The extra points come after
        // Commit because GenerateVertices switches on m_nDrawType and ComputeRegression looks up
        // m_nPane, both of which Commit sets. Its redraw came too early to show them, hence
        // another one below.
        CGraph* placed = m_pPending.get();
        Commit(at);
        if (placing == Placing::kWave)
            GenerateVertices(*placed);
        else
            ComputeRegression(*placed);
        m_host.RedrawNow();
        return;
    }
    default: return;
    }
}

// Handles one press according to the mode: delete mode removes the figure under the mouse, a
// pre-created kind is finished at once, and other kinds begin at step 0 and advance after that.
// Presses outside the drawing area, or with no tool active, are ignored.
void CGraphTool::OnPreLButtonDown_DoLine(int x, int y) {
    const Point at{x, y};
    if (!m_bDrawing || !m_host.CurrentMapping().draw.Contains(at)) return;
    if (m_bDeleteMode) {
        // TrackToolMouse finds the figure while the mouse moves, so a press with nothing found
        // leaves delete mode on.
        if (!m_pCurGraph) return;
        RemoveObject(m_pCurGraph);
        m_pCurGraph = nullptr;
        // A removal shifts the indexes behind it, so the selection is dropped instead of adjusted.
        m_nSelGraph = -1;
        m_bDeleteMode = false;
        g_bGraphHit = false;
        m_host.RedrawNow();
        EndTool(at);
        return;
    }
    if (PlacingOf(m_nDrawTool) == Placing::kPreCreated) {
        if (!m_pPending) return;
        CGraph& g = *m_pPending;
        SetPoint(g, 0, at);
        if (m_nDrawTool != 1 && m_nDrawTool != 2) {
            g.m_bSelected = 1;
            g.m_bShowValue = 1;
        }
        // NOTE: the caret stands where the text is written: the object's
        // point, which snaps to its bar.
        if (m_nDrawTool == kToolText) m_host.ShowCaret(g.m_Point[0], std::string(), 0);
        Commit(at);
        return;
    }
    if (m_nDrawStep == 0) {
        BeginFigure(x, y);
        m_host.RedrawNow();
        return;
    }
    if (m_pPending) Advance(x, y);
}

// Extends the first leg of a wave into the full pattern, each vertex starting from the one before
// it. Both end points and m_nDrawType must already be set; a kind without a pattern is left alone.
void CGraphTool::GenerateVertices(CGraph& g) {
    const Point p0 = g.m_Point[0], p1 = g.m_Point[1];
    const int w = std::abs(p1.x - p0.x), h = std::abs(p1.y - p0.y);
    const int s = p1.y > p0.y ? 1 : -1;
    // The signed width lets kinds 15 and 16 continue in the direction they were drawn, while 17
    // and 18 use the plain width and run to the right.
    const int e = p1.x > p0.x ? w : -w;
    struct Step {
        int dxW;   // 1: +e (waves), 2: +W (always right)
        int dyNum, dyDen;  // y change = s * dyNum * H / dyDen
    };
    // For kind 15 from 100,300 to 140,200, w is 40, h is 100 and s is -1. Before any snapping the
    // next vertices are 180,250, then 220,50, then 260,116. The last uses -2 * 100 / 3, which
    // integer division cuts to -66.
    std::vector<Step> steps;
    switch (g.m_nDrawType) {
    case 15: steps = {{1, -1, 2}, {1, 2, 1}, {1, -2, 3}, {1, 3, 2}}; break;
    case 16: steps = {{1, -1, 3}, {1, 1, 1}}; break;
    case 17: steps = {{2, -1, 1}, {2, 2, 1}, {2, -2, 1}, {2, 1, 1}, {2, -1, 1}}; break;
    case 18: steps = {{2, -1, 1}, {2, 1, 1}, {2, -1, 1}}; break;
    default: return;
    }
    const GraphMapping m = m_host.CurrentMapping();
    for (size_t k = 0; k < steps.size(); ++k) {
        const int i = static_cast<int>(k) + 2;
        const Point prev = g.m_Point[i - 1];
        const int dx = steps[k].dxW == 1 ? e : w;
        const int dy = s * (steps[k].dyNum * h / steps[k].dyDen);
        const Point v{prev.x + dx, prev.y + dy};
        g.m_Point[i] = v;
        // A later vertex outside the price area keeps its generated pixel and gets no bar
        // position. Vertex 2 is mapped regardless, because BeginFigure gave it the bar position of
        // the first point and RemapGraphs would otherwise pull it back there.
        if (i > 2 && !m.price.Contains(v)) continue;
        // NOTE: a vertex beyond the bars keeps bar position -1 (unmapped,
        // so it stays where it was generated) rather than its pixel x.
        g.m_LgPoint[0][i] = PointToBarPos(m, v);
        g.m_LgPoint[1][i] = YToValue(m, v.y);
        if (g.m_LgPoint[0][i] >= 0) g.m_Point[i] = ValueToPoint(m, g.m_LgPoint[0][i], g.m_LgPoint[1][i]);
    }
}

// Fits a least-squares line, in pixels, through the closes between the two end bars and moves
// points 0 and 1 onto it. Points 2 and 3 go to the high farthest above the line and the low
// farthest below it. When the ends or the scale do not allow a fit, the figure keeps its points.
void CGraphTool::ComputeRegression(CGraph& g) {
    const BarSeries* bars = m_host.Bars();
    GraphMapping m;
    if (!bars || !m_host.PaneMapping(g.m_nPane, m)) return;
    // Bar positions are truncated, so 4.8 counts as bar 4. The second end must lie at least one
    // bar to the right of the first.
    const int b0 = static_cast<int>(g.m_LgPoint[0][0]), b1 = static_cast<int>(g.m_LgPoint[0][1]);
    // NOTE: the last bar index is size - 1; an end at the size itself would
    // read past the series.
    if (g.m_LgPoint[0][0] < 0 || g.m_LgPoint[0][1] < 0 || b1 - b0 < 1 || b1 >= static_cast<int>(bars->size())) return;
    const int height = m.draw.Height();
    // Value per pixel: a range of 10 to 20 over 40 pixels gives 0.25, so a close of 15 lies 20
    // pixels below the top. It is 0 for an empty pane or a flat range, and the return below avoids
    // dividing by it.
    const double vpp = height > 0 ? (m.high - m.low) / height : 0.0;
    if (vpp == 0.0) return;
    auto px = [&](int i) { return Trunc(m.Pitch() * (i - m.firstBar)) + g.m_BoundRect.left; };
    auto py = [&](double v) { return Trunc((m.high - v) / vpp) + g.m_BoundRect.top; };
    const int n = b1 - b0 + 1;
    double sx = 0, sy = 0, sxy = 0;
    for (int i = b0; i <= b1; ++i) {
        const double x = px(i), y = py((*bars)[static_cast<size_t>(i)].close);
        sx += x;
        sy += y;
        sxy += x * y;
    }
    const double mx = sx / n, my = sy / n;
    double sxx = 0;
    for (int i = b0; i <= b1; ++i) sxx += std::pow(px(i) - mx, 2.0);
    // All bars fell on one pixel column, so no slope can be computed.
    if (sxx == 0) return;
    // For x of 10, 20, 30 and y of 5, 9, 16 the means are 20 and 10, sxy is 710 and sxx is 200.
    // The slope b is then (710 - 600) / 200 = 0.55, and a is 10 - 11 = -1.
    const double b = (sxy - n * mx * my) / sxx, a = my - b * mx;
    const GraphMapping current = m_host.CurrentMapping();
    auto place = [&](int i, Point p) {
        g.m_Point[i] = p;
        g.m_LgPoint[0][i] = PointToBarPos(current, p);
        g.m_LgPoint[1][i] = YToValue(current, p.y);
        if (g.m_LgPoint[0][i] >= 0) g.m_Point[i] = ValueToPoint(current, g.m_LgPoint[0][i], g.m_LgPoint[1][i]);
    };
    // The ends keep their x and take their y from the line. Snapping may shift them slightly, but
    // a and b still describe the fitted line for the distances below.
    for (int i : {0, 1}) place(i, Point{g.m_Point[i].x, Trunc(a + b * g.m_Point[i].x)});
    const double norm = std::sqrt(b * b + 1);
    // Perpendicular distance to the line: with b = 0.75 and a = 0 the norm is 1.25, so the point
    // 0,10 is 8 away.
    auto distance = [&](double x, double y) { return std::abs(y - b * x - a) / norm; };
    // Starting at -1 lets a bar that just touches the line count with distance 0, and still shows
    // at the end whether any bar qualified. On a tie the earlier bar stays.
    double far2 = -1, far3 = -1;
    Point high, low;
    for (int i = b0; i <= b1; ++i) {
        const stock& bar = (*bars)[static_cast<size_t>(i)];
        const int x = px(i), yh = py(bar.high), yl = py(bar.low);
        const double line = a + b * x;
        // Screen y grows downwards: a high above the line has a smaller y.
        const bool offersHigh = yh <= line, offersLow = yl >= line;
        if (offersHigh && distance(x, yh) > far2) {
            far2 = distance(x, yh);
            high = Point{x, yh};
        }
        if (offersLow && distance(x, yl) > far3) {
            far3 = distance(x, yl);
            low = Point{x, yl};
        }
    }
    if (far2 >= 0) place(2, high);
    if (far3 >= 0) place(3, low);
}

// ---- Mouse moves -----------------------------------------------------------

void CGraphTool::TrackToolMouse(int x, int y) {
    // One move serves the first mode that applies: delete mode, then placing, then dragging.
    const Point at{x, y};
    if (m_bDeleteMode) {
        m_pCurGraph = nullptr;
        g_bGraphHit = false;
        if (m_pGraphList) {
            int index = 0;
            for (CDrawnObject* object : *m_pGraphList) {
                auto* graph = dynamic_cast<CGraph*>(object);
                const int vertex = graph && IsShown(*graph) ? HitVertex(*graph, at, true) : -1;
                if (vertex >= 0) {
                    m_pCurGraph = graph;
                    // In delete mode this holds the vertex that was hit, not a placing step;
                    // EndTool sets it back to 0.
                    m_nDrawStep = vertex;
                    m_nSelGraph = index;
                    g_bGraphHit = true;
                    break;
                }
                ++index;
            }
        }
        m_host.SetCursor(m_pCurGraph ? kCursorVertex : kCursorDrawing);
        return;
    }
    if (m_bDrawing) {
        m_host.SetCursor(kCursorDrawing);
        if (!m_pPending) return;
        CGraph& g = *m_pPending;
        const int kind = m_nDrawTool;
        if (IsPreCreated(kind)) {
            // The preview moves pixels alone; bar positions are worked out by SetPoint when the
            // button is pressed.
            g.m_Point[0] = at;
        } else if (m_nDrawStep == 1) {
            if (KindIn(kind, {3, 6, 7})) {
                g.m_Point[1] = g.m_Point[2] = at;
            } else if (KindIn(kind, {19, 20})) {
                g.m_Point[1] = g.m_Point[2] = Point{m_ptDrawFirst.x, y};
            } else if (kind == kToolFibonacci) {
                g.m_Point[1] = Point{m_ptDrawFirst.x, y};
            } else {
                g.m_Point[1] = at;
                m_ptDrawEnd = at;
            }
        } else if (m_nDrawStep == 2 && KindIn(kind, {6, 7, 19, 20})) {
            // Kind 3 has no preview at this step: its third point stays on the second until the
            // press.
            g.m_Point[2] = at;
        } else {
            return;
        }
        m_host.RedrawNow();
        return;
    }
    if (m_nDragMode >= 0 && m_pDragGraph) {
        if (m_nDragMode == 0)
            DragGraph(m_ptDrag, at, m_pDragGraph);
        else if (!MoveGraphVertex(m_nDragVertex, at, m_pDragGraph))
            m_host.SetCursor(kCursorArrow);
        // Updated after the move, because DragGraph measures its step from the old m_ptDrag.
        m_ptDrag = at;
    }
}

// ---- Selecting and hit tests -----------------------------------------------

int CGraphTool::HitTestGraphs(Point point) {
    // Searches from the end of the list, so among overlapping figures the one painted last is
    // found first. A hit also sets the current graph and, for a text object, turns typing on; a
    // miss changes none of this.
    if (!m_pGraphList) return -1;
    const GraphMapping m = m_host.CurrentMapping();
    int index = static_cast<int>(m_pGraphList->size()) - 1;
    for (auto it = m_pGraphList->rbegin(); it != m_pGraphList->rend(); ++it, --index) {
        auto* graph = dynamic_cast<CGraph*>(*it);
        // NOTE: only the objects drawn (of the chart's code, in a pane it
        // has) can be hit, as the eye expects.
        if (!graph || !IsShown(*graph) || !HitsGraph(*graph, point, m)) continue;
        m_pCurGraph = graph;
        m_nDrawStep = 0;
        g_bGraphHit = true;
        if (graph->m_nDrawType == kToolText) m_bTextEdit = true;
        return index;
    }
    return -1;
}

CGraph* CGraphTool::GetSelectedGraph() const { return GraphAt(m_nSelGraph); }

// The selected flag is cleared while the index still finds the graph. Typing ends too, and a
// second byte still awaited is forgotten so that it cannot reach another text.
void CGraphTool::DeselectGraph() {
    if (CGraph* graph = GetSelectedGraph()) graph->m_bSelected = 0;
    if (m_bTextEdit) m_host.HideCaret();
    m_bTextEdit = false;
    m_trailByte = TrailByte::kNone;
    m_nSelGraph = -1;
}

int CGraphTool::HitTestGraphVertex(Point point, const CGraph* graph) const {
    if (!graph) return -1;
    const int vertex = HitVertex(*graph, point, false);
    if (vertex >= 0) m_host.SetCursor(kCursorVertex);
    return vertex;
}

// Returns the drag mode: 1 for a vertex, whose number goes to m_nDragVertex, 0 for the whole
// figure and -1 for no drag. It also sets m_pDragGraph.
int CGraphTool::HitTestSelectedGraph(Point point) {
    if (m_bDrawing || !m_pGraphList || m_pGraphList->empty() || m_nSelGraph < 0) return -1;
    const int saved = m_nSelGraph;
    const int hit = HitTestGraphs(point);
    // Another figure lying on top of the selected one is hit first, and then no drag starts.
    if (hit < 0 || hit != saved) return -1;
    CGraph* selected = GetSelectedGraph();
    if (!selected) return -1;
    m_pDragGraph = selected;
    const int vertex = HitVertex(*selected, point, false);
    if (vertex < 0) {
        m_host.SetCursor(kCursorSizeAll);
        m_nDragVertex = -1;
        return 0;
    }
    m_host.SetCursor(kCursorSizeNWSE);
    m_nDragVertex = vertex;
    return 1;
}

bool CGraphTool::SelectAt(Point point) {
    if (m_bDrawing || !m_pGraphList || m_pGraphList->empty() || m_host.CrosshairOn()) return false;
    // Has to come before the hit test, which may turn typing on for a text object; in the other
    // order this call would turn it off again.
    DeselectGraph();
    m_nSelGraph = HitTestGraphs(point);
    CGraph* selected = GetSelectedGraph();
    if (!selected) {
        m_host.RedrawNow();
        return false;
    }
    selected->m_bSelected = 1;
    // Loads the text already in the object, so that typing continues at its end.
    if (selected->m_nDrawType == kToolText) m_strEditText = selected->m_szText;
    m_nDragMode = HitTestSelectedGraph(point);
    m_ptDrag = point;
    m_host.RedrawNow();
    return true;
}

// A regression is refitted once, at the end of the drag, and not on each move. Mode -1 is enough
// to stop TrackToolMouse from dragging, so m_pDragGraph may stay set.
void CGraphTool::EndDrag(Point) {
    if (m_nDragMode >= 0 && m_pDragGraph && m_pDragGraph->m_nDrawType == kToolRegression)
        ComputeRegression(*m_pDragGraph);
    if (m_nDragMode >= 0) m_host.SetCursor(kCursorArrow);
    m_nDragMode = -1;
    m_host.RedrawNow();
}

// ---- Moving ----------------------------------------------------------------

void CGraphTool::Relocate(CGraph& g, int i, bool snap, bool moveY) {
    // Brings the bar position in line with a pixel already moved. With snap the pixel is then set
    // to the mapped place; without it the pixel stays where the mouse put it. When moveY is false
    // the value is kept, so a sideways move does not alter it.
    const GraphMapping m = m_host.CurrentMapping();
    const Point p = g.m_Point[i];
    g.m_LgPoint[0][i] = snap ? PointToBarPos(m, p) : XToBarPos(m, p.x);
    if (moveY) g.m_LgPoint[1][i] = YToValue(m, p.y);
    if (snap && g.m_LgPoint[0][i] >= 0) g.m_Point[i] = ValueToPoint(m, g.m_LgPoint[0][i], g.m_LgPoint[1][i]);
}

// Moves a figure by the distance from m_ptDrag to the new point; the first parameter is not used.
// Each group of kinds has its own rule for direction, bounds and snapping.
void CGraphTool::DragGraph(Point, Point to, CGraph* graph) {
    if (!graph) return;
    const int dx = to.x - m_ptDrag.x, dy = to.y - m_ptDrag.y;
    if (dx == 0 && dy == 0) return;
    CGraph& g = *graph;
    const int kind = g.m_nDrawType;
    const int count = std::min(g.m_nPointCount, kMaxGraphPoints);
    auto moved = [&](int i, int sx, int sy) { return Point{g.m_Point[i].x + sx * dx, g.m_Point[i].y + sy * dy}; };
    if (KindIn(kind, {0, 15, 16, 17, 18, 30, 31, 32})) {
        // At least one point is moved, even when the figure's count is 0.
        for (int i = 0; i < std::max(count, 1); ++i) {
            g.m_Point[i] = moved(i, 1, 1);
            Relocate(g, i, false, true);
        }
    } else if (KindIn(kind, {4, 5, 8, 11, 12, 22, 23, 24, 25, 26, 27, 28, 29})) {
        // Both ends are tested before either moves, so a figure at the border stops as a whole and
        // is not squeezed.
        if (!g.Inside(moved(0, 1, 1)) || !g.Inside(moved(1, 1, 1))) return;
        for (int i : {0, 1}) {
            g.m_Point[i] = moved(i, 1, 1);
            Relocate(g, i, true, true);
        }
    } else if (kind == 6 || kind == 20) {
        // Points 0 and 1 are tested with the opposite step as well: for dx = 5 they must pass
        // Inside both 5 pixels to the right and 5 to the left. One failure leaves all three points
        // in place.
        for (const Point& p : {moved(0, 1, 1), moved(1, 1, 1), moved(0, -1, -1), moved(1, -1, -1), moved(2, 1, 1)})
            if (!g.Inside(p)) return;
        for (int i : {0, 1, 2}) {
            g.m_Point[i] = moved(i, 1, 1);
            Relocate(g, i, false, true);
        }
    } else if (kind == 13) {
        for (int i : {0, 1}) {
            g.m_Point[i].y += dy;
            Relocate(g, i, false, true);
        }
    } else if (kind == 14) {
        // A vertical line moves sideways alone and keeps its values; its date is rewritten because
        // it may now stand on another bar.
        for (int i : {0, 1}) {
            g.m_Point[i].x += dx;
            Relocate(g, i, false, false);
        }
        WriteBarDate(g, 1);
    } else if (kind == 19 || kind == 21) {
        for (int i = 0; i < count; ++i) {
            if (!g.Inside(moved(i, 1, 1))) continue;
            g.m_Point[i].x += dx;
            Relocate(g, i, false, false);
        }
    } else if (kind == kToolTradeMarker) {
        // A trade marker changes its offset while its point stays where it was.
        g.m_nOffsetX += dx;
        g.m_nOffsetY += dy;
    } else {
        return;
    }
    m_host.RedrawNow();
}

// Returns false when the vertex does not exist or may not go there, upon which TrackToolMouse
// shows the arrow cursor.
bool CGraphTool::MoveGraphVertex(int vertex, Point point, CGraph* graph) {
    if (!graph || vertex < 0 || vertex >= std::min(graph->m_nPointCount, kMaxGraphPoints)) return false;
    CGraph& g = *graph;
    const int kind = g.m_nDrawType;
    const int last = std::min(g.m_nPointCount, kMaxGraphPoints) - 1;
    Point p = point;
    if (KindIn(kind, {15, 16, 17, 18})) {
        // A wave vertex may not pass its neighbours: between x of 100 and 140, a mouse at 150
        // gives 140 and one at 90 gives 100.
        if (vertex < last) p.x = std::min(p.x, g.m_Point[vertex + 1].x);
        if (vertex > 0) p.x = std::max(p.x, g.m_Point[vertex - 1].x);
    } else if (kind == kToolRegression && !g.Inside(p)) {
        return false;
    }
    g.m_Point[vertex] = p;
    Relocate(g, vertex, false, true);
    // For kinds 19 and 20 the next vertex is laid on the moved one, in pixels and in bar position,
    // so both forms agree.
    if ((kind == 19 || kind == 20) && vertex + 1 < kMaxGraphPoints) {
        g.m_Point[vertex + 1] = g.m_Point[vertex];
        g.m_LgPoint[0][vertex + 1] = g.m_LgPoint[0][vertex];
        g.m_LgPoint[1][vertex + 1] = g.m_LgPoint[1][vertex];
    }
    m_host.RedrawNow();
    return true;
}

// ---- Deleting and styles ---------------------------------------------------

void CGraphTool::RemoveObject(CGraph* graph) {
    // The list owns its objects, so erasing and deleting go together, and an object not found in
    // it is not deleted. The drag pointer is cleared here; callers must reset m_pCurGraph and
    // m_nSelGraph themselves.
    if (!m_pGraphList || !graph) return;
    const auto it = std::find(m_pGraphList->begin(), m_pGraphList->end(), static_cast<CDrawnObject*>(graph));
    if (it == m_pGraphList->end()) return;
    if (m_pDragGraph == graph) m_pDragGraph = nullptr;
    m_pGraphList->erase(it);
    delete graph;
}

// With a figure selected, deletes it at once and leaves the tool. With none, stays in delete mode,
// so that the next press removes the figure found under the mouse.
void CGraphTool::DeleteSelected() {
    m_host.WritePaceLog("删除画线");
    m_host.PushPageHistory();
    m_bDrawing = true;
    // Must precede the line that sets m_bDeleteMode, which this call clears.
    ResetDrawTool();
    m_nDrawTool = kToolDelete;
    m_bDeleteMode = true;
    CGraph* selected = GetSelectedGraph();
    if (m_nSelGraph < 0 || !selected) {
        m_host.SetCursor(kCursorDrawing);
        return;
    }
    if (selected->m_nDrawType == kToolText) {
        m_host.HideCaret();
        m_bTextEdit = false;
    }
    RemoveObject(selected);
    m_pCurGraph = nullptr;
    m_bDrawing = false;
    m_nDragVertex = -1;
    m_pDragGraph = nullptr;
    m_nDragMode = -1;
    m_nSelGraph = -1;
    g_bGraphHit = false;
    m_nDrawTool = kToolNone;
    ResetDrawTool();
    m_host.SetCursor(kCursorArrow);
    m_host.RedrawNow();
}

// Deletes the graphs of one pane and renumbers those of the panes after it: removing pane 1 leaves
// pane 0 alone and turns pane 2 into pane 1.
void CGraphTool::RemovePaneGraphs(GraphList& list, int pane) {
    for (auto it = list.begin(); it != list.end();) {
        auto* graph = dynamic_cast<CGraph*>(*it);
        if (!graph || graph->m_nPane < pane) {
            ++it;
            continue;
        }
        if (graph->m_nPane > pane) {
            --graph->m_nPane;
            ++it;
            continue;
        }
        // NOTE: the selection is an index into the shown list, which a
        // removal may shift, so any removal ends it.
        DeselectGraph();
        // The pointers are cleared before the object is deleted, so none is left referring to it.
        if (m_pCurGraph == graph) m_pCurGraph = nullptr;
        if (m_pDragGraph == graph) {
            m_pDragGraph = nullptr;
            m_nDragMode = -1;
        }
        it = list.erase(it);
        delete graph;
    }
}

void CGraphTool::DeleteAll() {
    m_host.WritePaceLog("全部删除画线");
    m_host.PushPageHistory();
    m_host.SetCursor(kCursorArrow);
    const int cycle = m_host.Cycle();
    const int c = (cycle >= 0 && cycle <= 16) || cycle == 20 ? cycle : 0;
    DropPending();
    if (m_pGraphList) {
        for (auto it = m_pGraphList->begin(); it != m_pGraphList->end();) {
            auto* graph = dynamic_cast<CGraph*>(*it);
            if (graph && graph->m_nDrawType == kToolText && m_bTextEdit) {
                m_host.HideCaret();
                m_bTextEdit = false;
            }
            // Graphs of another view or another code stay in the list. erase returns the next
            // position, which lets the loop go on after a removal.
            if (graph && graph->m_pView == &m_host && graph->m_nCycle == c && graph->m_strCode == m_host.Code()) {
                it = m_pGraphList->erase(it);
                delete graph;
            } else {
                ++it;
            }
        }
    }
    m_nDrawTool = kToolNone;
    m_bDrawing = false;
    m_bDeleteMode = false;
    m_pCurGraph = nullptr;
    m_pDragGraph = nullptr;
    m_nDragMode = -1;
    m_nSelGraph = -1;
    g_bGraphHit = false;
    m_host.RedrawNow();
}

// A which of 0 applies the palette's line style and 1 its colour. Style 0 is accepted by every
// kind, but another style is not applied to the kinds excluded below, which keep what they have.
void CGraphTool::ApplyToolStyle(int which) {
    CGraph* graph = GetSelectedGraph();
    if (!graph) return;
    const DrawToolValues palette = PaletteValues();
    if (which == 0) {
        if (palette.style == 0)
            graph->m_nLineStyle = 0;
        else if (!KindIn(graph->m_nDrawType, {4, 22, 23, 24, 25, 26}))
            graph->m_nLineStyle = palette.style;
    } else if (which == 1) {
        graph->m_crColor = palette.color;
    }
    m_host.RedrawNow();
}

// ---- Typing into a text object ---------------------------------------------

void CGraphTool::OnChar(uint32_t character) {
    // Edits m_strEditText and then copies it whole into the selected object. Characters are
    // ignored unless typing is on and that object is a text.
    CGraph* graph = GetSelectedGraph();
    if (!m_bTextEdit || !graph || graph->m_nDrawType != kToolText) return;
    constexpr size_t kMaxText = 20;
    const auto byte = static_cast<unsigned char>(character & 0xFF);
    // Tested first, because a second byte of 0x81 or more would otherwise be taken for the start
    // of another character.
    if (m_trailByte != TrailByte::kNone) {
        // The second byte of a double-byte character goes where its first went.
        if (m_trailByte == TrailByte::kTake) m_strEditText.push_back(static_cast<char>(byte));
        m_trailByte = TrailByte::kNone;
    } else if (character == 13) {
        m_strEditText.clear();
    } else if (character == 8) {
        // NOTE: a Chinese character goes whole, never half of its two bytes.
        m_strEditText.resize(m_strEditText.size() - LastCharacterSize(m_strEditText));
    } else if (character > 0xFF) {
        // Both bytes fit or neither is added: at 19 bytes the character is refused, at 18 it fills
        // the text to 20.
        if (m_strEditText.size() + 2 <= kMaxText) {
            m_strEditText.push_back(static_cast<char>(character >> 8));
            m_strEditText.push_back(static_cast<char>(byte));
        }
    } else if (byte >= 0x81) {
        // NOTE: the window gives a double-byte character one byte a call; a
        // first byte without room for its second is refused with it, so the
        // text never ends in half a character.
        const bool room = m_strEditText.size() + 2 <= kMaxText;
        if (room) m_strEditText.push_back(static_cast<char>(byte));
        // With 19 bytes already typed, kDrop makes the next call discard the second byte, so the
        // text stays at 19.
        m_trailByte = room ? TrailByte::kTake : TrailByte::kDrop;
        if (room) return;  // shown with its second byte
    } else if (m_strEditText.size() < kMaxText) {
        m_strEditText.push_back(static_cast<char>(byte));
    }
    // Cleared first, so a shorter text leaves nothing of the longer one behind it.
    std::memset(graph->m_szText, 0, sizeof graph->m_szText);
    std::memcpy(graph->m_szText, m_strEditText.data(), std::min(m_strEditText.size(), kMaxText));
    // After Enter the caret waits one line lower; otherwise at the text's end.
    m_host.ShowCaret(graph->m_Point[0], m_strEditText, character == 13 ? 1 : 0);
    m_host.RedrawNow();
}
