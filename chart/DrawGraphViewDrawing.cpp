// The chart's side of its drawn objects: the list it binds, the mapping of
// its panes, the painting over the composed chart, and the mouse, key and
// command entries that go to its drawing tools.
#include <cmath>

#include "chart/ChartFormats.h"
#include "chart/ChartGraphHost.h"
#include "chart/ChartMessages.h"
#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
#include "chart/ChartKind.h"
#include "market/IndicatorId.h"
#include "drawing/DlgDrawTool.h"
#include "platform/ui/CursorHandle.h"
#include "platform/ui/DrawStateSaver.h"
#include "platform/ui/Messages.h"

using namespace platform::ui;

namespace {

Rect PlotOf(const PANE& pane) {
    return Rect{pane.m_rcPlot.left, pane.m_rcPlot.top, pane.m_rcPlot.right, pane.m_rcPlot.bottom};
}

}  // namespace

// ---- The host --------------------------------------------------------------

bool CDrawGraphView::GraphPaneMapping(int pane, GraphMapping& m) const {
    // On false the mapping is left as it came in, so a caller must supply its own fallback, as
    // CurrentMapping does.
    if (!IsBound() || !m_pPanes || pane < 0 || pane >= static_cast<int>(m_pPanes->size())) return false;
    const PANE& record = (*m_pPanes)[static_cast<size_t>(pane)];
    m.draw = PlotOf(record);
    m.price = m.draw;
    m.barWidth = m_pBarWidth ? *m_pBarWidth : 5.0f;
    m.barGap = m_pBarGap ? *m_pBarGap : 0;
    m.firstBar = m_pFirstBar ? *m_pFirstBar : 0;
    // Limited to the bars that really follow the first one. With 100 bars, first bar 95 and room
    // for 60, the result is 5; a first bar at or past the end gives 0, not a negative count.
    m.barsOnScreen = std::max(0, std::min(m_pBarsOnScreen ? *m_pBarsOnScreen : 0,
                                          CurrentSeriesCount() - m.firstBar));
    // The top edge is the range's maximum and the low edge is measured down from it. A maximum of
    // 12, 0.01 a pixel and a plot 200 pixels high give a low of 10. Without a positive value per
    // pixel the range's own minimum is used.
    m.high = record.m_dRangeMax;
    // NOTE: the low edge from the pane's own value a pixel, so that objects
    // stand on the bars as the painters place them.
    m.low = record.m_fRangeScale > 0 ? m.high - static_cast<double>(record.m_fRangeScale) * m.draw.Height()
                                     : record.m_dRangeMin;
    m.scale = GetIndexScale(record.m_nIndexId);
    return true;
}

GraphMapping ChartGraphHost::CurrentMapping() const {
    GraphMapping m;
    // With no pane to map, both rectangles take the view's default area, and the other fields keep
    // the values GraphMapping starts with.
    if (!m_view.GraphPaneMapping(CurrentPane(), m)) m.draw = m.price = m_view.m_rcGraphDefault;
    return m;
}

bool ChartGraphHost::PaneMapping(int pane, GraphMapping& m) const { return m_view.GraphPaneMapping(pane, m); }
int ChartGraphHost::CurrentPane() const { return m_view.m_pCurPane ? *m_view.m_pCurPane : 0; }
int ChartGraphHost::Cycle() const { return m_view.m_pCycle ? *m_view.m_pCycle : 0; }
std::string ChartGraphHost::Code() const { return m_view.m_pCode ? *m_view.m_pCode : std::string(); }
const BarSeries* ChartGraphHost::Bars() const { return m_view.m_pBars; }

std::string ChartGraphHost::FormatValue(double value) const {
    const int pane = CurrentPane();
    // A missing pane gives id 0 here, so the index is checked before the pane is read.
    const int id = m_view.m_pPanes && pane >= 0 && pane < static_cast<int>(m_view.m_pPanes->size())
                       ? (*m_view.m_pPanes)[static_cast<size_t>(pane)].m_nIndexId
                       : 0;
    // Volume and cash values are shown whole and the fraction is cut off, not rounded: 12.9
    // becomes 12.
    if (id == INDICATOR_VOL || id == INDICATOR_CASH || id == INDICATOR_TIK_VOLUME) return FormatText("%d", static_cast<int>(value));
    // A negative number of decimals counts as unknown and gives two places.
    return FormatText(DecimalFormat(m_view.Decimals() < 0 ? 2 : m_view.Decimals()).c_str(), value);
}

Font ChartGraphHost::LabelFont() const { return m_view.m_lfChart; }
ColorRef ChartGraphHost::LabelColor() const { return PaneTitleColor(ChartBackground(*m_view.m_pPalette)); }
int ChartGraphHost::SkinType() const { return g_nSkinType; }
void ChartGraphHost::RedrawNow() {
    // Only marks the view for repainting, without erasing the background; nothing is painted
    // inside this call.
    if (m_view.Exists()) m_view.Invalidate(false);
}

void ChartGraphHost::SetCursor(int cursor) {
    if (!m_view.Exists()) return;
    switch (cursor) {
    case kCursorSizeAll: return m_view.Window::SetCursor(CursorShape::SizeAll);
    case kCursorSizeNWSE: return m_view.Window::SetCursor(CursorShape::SizeNWSE);
    case kCursorDrawing:
    case kCursorVertex: {
        const CursorHandle numbered = CursorHandle::Numbered(static_cast<uint32_t>(cursor));
        // The numbered cursor may fail to load, and a stock shape then takes its place: a cross
        // for drawing, a sizing arrow for a vertex.
        if (numbered.IsValid()) return m_view.Window::SetCursor(numbered);
        return m_view.Window::SetCursor(cursor == kCursorDrawing ? CursorShape::Cross : CursorShape::SizeNWSE);
    }
    default: return m_view.Window::SetCursor(CursorShape::Arrow);
    }
}

void ChartGraphHost::WritePaceLog(const std::string& text) {
    if (TheChartServices().writePaceLog) TheChartServices().writePaceLog(text);
}

void ChartGraphHost::PushPageHistory() {
    if (PageHost* host = TheChartServices().pageHost) host->PushPageHistory();
}

bool ChartGraphHost::ToolLocked() const { return m_view.KeysOff(); }
bool ChartGraphHost::CrosshairOn() const { return m_view.m_pCrosshair && *m_view.m_pCrosshair; }

void ChartGraphHost::SelectPaneAt(Point point) {
    // NOTE: the pane under the point becomes current; the border drag is the
    // mouse handling's.
    if (!m_view.m_pPanes || !m_view.m_pCurPane) return;
    // A point outside all plots leaves the current pane unchanged. The loop does not stop at a
    // hit, so if plots overlapped the last one would win.
    for (size_t i = 0; i < m_view.m_pPanes->size(); ++i)
        if (PlotOf((*m_view.m_pPanes)[i]).Contains(point)) *m_view.m_pCurPane = static_cast<int>(i);
}

void ChartGraphHost::ShowCaret(Point origin, const std::string& text, int line) {
    m_view.ShowTextCaret(origin, text, line);
}
void ChartGraphHost::HideCaret() { m_view.HideTextCaret(); }

// ---- The text tool's caret -------------------------------------------------

void CDrawGraphView::ShowTextCaret(Point origin, const std::string& text, int line) {
    // The text is measured outside painting, so a one-pixel bitmap provides a device context to
    // select the chart's font into.
    Bitmap scratch(1, 1);
    DeviceContext measure(scratch);
    measure.SelectFont(m_lfChart);
    const TextMetrics metrics = measure.GetTextMetrics();
    const int x = origin.x + (text.empty() ? 0 : measure.GetTextExtent(text).width);
    // NOTE: an eighth of the average character width is 0 for the chart's
    // small fonts; the caret is then one pixel wide, as a border is.
    const int width = std::max(1, metrics.averageCharWidth / 8);
    const Rect rect = Rect::FromSize(x, origin.y + line * metrics.height, width, metrics.height);
    // The old place has to be invalidated before m_caret is overwritten, or the caret would leave
    // its image there.
    if (m_caret.shown && Exists()) InvalidateRect(m_caret.rect, false);
    // A moved caret shows at once and blinks from there.
    m_caret = TextCaret{true, true, rect};
    if (!Exists()) return;
    SetTimer(kCaretTimerId, kCaretBlinkMs);
    InvalidateRect(rect, false);
}

void CDrawGraphView::HideTextCaret() {
    if (!m_caret.shown) return;
    // The rectangle is kept when the flag is cleared, as it is still needed below to repaint the
    // spot.
    m_caret.shown = false;
    if (!Exists()) return;
    KillTimer(kCaretTimerId);
    InvalidateRect(m_caret.rect, false);
}

void CDrawGraphView::BlinkTextCaret() {
    // A tick that arrives after the caret was hidden ends the timer instead of toggling anything.
    if (!m_caret.shown) {
        KillTimer(kCaretTimerId);
        return;
    }
    m_caret.lit = !m_caret.lit;
    InvalidateRect(m_caret.rect, false);
}

void CDrawGraphView::DrawTextCaret(DeviceContext& dc) const {
    if (!m_caret.shown || !m_caret.lit) return;
    DrawStateSaver saved(dc);
    // R2_NOT inverts the pixels below, so the caret needs no colour of its own and shows on light
    // and dark backgrounds. The saver restores the drawing mode and pen afterwards.
    dc.SetROP2(R2_NOT);
    dc.SelectPen(Pen{PS_NULL, 1, 0});
    // Without a pen the rectangle fills one pixel less each way.
    const Rect& r = m_caret.rect;
    dc.Rectangle(Rect{r.left, r.top, r.right + 1, r.bottom + 1});
}

// ---- The view's entries ----------------------------------------------------

void CDrawGraphView::BindGraphList() {
    CDrawViewInfo* info = ViewInfo();
    if (!info) return m_pGraphTool->BindList(nullptr);
    m_pGraphTool->BindList(*m_pCycle == DATATYPE_TIME_SHARING ? &info->m_lstGraph2 : &info->m_lstGraph);
}

void CDrawGraphView::PaintGraphs(DeviceContext& dc) {
    CDrawViewInfo* info = ViewInfo();
    if (!info || !AreDrawingsShown()) return;
    // A switch to or from the time-sharing cycle shows the other list.
    const auto* wanted = *m_pCycle == DATATYPE_TIME_SHARING ? &info->m_lstGraph2 : &info->m_lstGraph;
    // The list is compared at each paint, so a cycle change needs no separate call to bind.
    // Remapping follows the binding and precedes the drawing, so that the objects are placed by
    // the present pane mapping.
    if (m_pGraphTool->BoundList() != wanted) BindGraphList();
    m_pGraphTool->RemapGraphs();
    m_pGraphTool->DrawGraphs(dc, m_bPrinting);
}

// These entries pass straight to the tool, which holds the drawing state. They do not check
// IsBound, unlike RunDrawingCommand and the button handlers below.
void CDrawGraphView::OnPreLButtonDown_DoLine(int x, int y) { m_pGraphTool->OnPreLButtonDown_DoLine(x, y); }
void CDrawGraphView::TrackToolMouse(int x, int y) { m_pGraphTool->TrackToolMouse(x, y); }
int CDrawGraphView::HitTestSelectedGraph(Point point) { return m_pGraphTool->HitTestSelectedGraph(point); }
void CDrawGraphView::DragGraph(Point from, Point to, CGraph* graph) { m_pGraphTool->DragGraph(from, to, graph); }
bool CDrawGraphView::MoveGraphVertex(int vertex, Point point, CGraph* graph) {
    return m_pGraphTool->MoveGraphVertex(vertex, point, graph);
}
void CDrawGraphView::DeselectGraph() { m_pGraphTool->DeselectGraph(); }
void CDrawGraphView::CancelDrawing() { m_pGraphTool->CancelDrawing(); }
void CDrawGraphView::ResetDrawTool() { m_pGraphTool->ResetDrawTool(); }
void CDrawGraphView::ApplyToolStyle(int which) { m_pGraphTool->ApplyToolStyle(which); }

bool CDrawGraphView::RunDrawingCommand(uint32_t id) { return IsBound() && m_pGraphTool->RunToolCommand(id); }

bool CDrawGraphView::UpdateDrawingCommand(CommandState& state) const {
    const bool autoCycling = AutoCycling();
    return m_pGraphTool->UpdateToolCommand(state, autoCycling);
}

LResult CDrawGraphView::OnDrawToolReset() {
    m_pGraphTool->ResetDrawTool();
    Invalidate(true);
    // Paints at once instead of waiting for the next paint message.
    UpdateWindow();
    return 1;
}

void CDrawGraphView::ApplyFrameColorToGraphs() {
    m_crGraphFrame = m_pPalette->Color(2);
    if (CGraphTool::GraphList* list = m_pGraphTool->BoundList())
        for (CDrawnObject* object : *list)
            if (auto* graph = dynamic_cast<CGraph*>(object)) graph->m_crFrame = m_crGraphFrame;
    Invalidate(true);
}

// Returns true when the press has been used up by the drawing tools. While a tool is drawing that
// is so for each press, even one that places nothing, such as on a time-sharing page.
bool CDrawGraphView::DrawingLButtonDown(Point point) {
    if (!IsBound()) return false;
    CGraphTool& tool = *m_pGraphTool;
    if (tool.m_bDrawing) {
        // No figure is placed while the print preview shows the chart.
        if (m_bPrintPreview) return true;
        const ChartKind type = Kind();
        if (IsTimeSharingPage(type)) return true;
        // A figure starts in the pane under the press; its later points stay there.
        if (tool.m_nDrawStep == 0 && !tool.m_bDeleteMode) m_pGraphHost->SelectPaneAt(point);
        tool.OnPreLButtonDown_DoLine(point.x, point.y);
        return true;
    }
    return tool.SelectAt(point);
}

bool CDrawGraphView::DrawingLButtonUp(Point point) {
    if (!IsBound()) return false;
    CGraphTool& tool = *m_pGraphTool;
    if (tool.m_bDrawing) {
        // The release goes to the same entry as the press, so one click reaches the tool twice and
        // a drag can supply two points.
        tool.OnPreLButtonDown_DoLine(point.x, point.y);
        return true;
    }
    // A negative mode means that nothing is being dragged, and the release is left to the chart's
    // other handling.
    if (tool.m_nDragMode < 0) return false;
    tool.EndDrag(point);
    return true;
}

// Typing goes to the tool only if text editing is on and the selected object is a text figure. The
// selection is tested before its type is read, as it may be null.
bool CDrawGraphView::DrawingTakesTyping() const {
    return m_pGraphTool->m_bTextEdit && m_pGraphTool->GetSelectedGraph() &&
           m_pGraphTool->GetSelectedGraph()->m_nDrawType == kToolText;
}

void CDrawGraphView::OnChar(uint32_t character, uint32_t repeatCount, uint32_t flags) {
    // A character taken by the text figure does not reach the window's default handling as well.
    if (DrawingTakesTyping()) return m_pGraphTool->OnChar(character);
    Window::OnChar(character, repeatCount, flags);
}

GraphHost& CDrawGraphView::GraphHostOf() { return *m_pGraphHost; }
