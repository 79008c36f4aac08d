#pragma once
// A chart's drawing tools: the tool made current by a command, the placing
// of a figure with the mouse, the selected object, its dragging, the delete
// commands and the typing into a text object. The chart view holds one and
// forwards its mouse, key and command events; the figures it shows are
// state, painted over the composed chart on every repaint.
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "drawing/Graph.h"
#include "drawing/GraphHost.h"
#include "platform/ui/CommandSpans.h"
#include "platform/ui/CommandState.h"

// The palette's colour and line style that new objects take.
struct DrawToolValues {
    platform::ui::ColorRef color = 0xFFFFFF;
    int style = 0;
};

// Set while a hit test or the delete-mode hover has found an object: the
// chart then ignores right-button presses.
extern bool g_bGraphHit;

class CGraphTool {
public:
    using GraphList = std::list<CDrawnObject*>;
    explicit CGraphTool(GraphHost& host) : m_host(host) {}
    ~CGraphTool();
    CGraphTool(const CGraphTool&) = delete;
    CGraphTool& operator=(const CGraphTool&) = delete;

    // The list the chart bound (owned by its chart data); every object's
    // owner becomes the chart.
    void BindList(GraphList* list);
    GraphList* BoundList() const { return m_pGraphList; }
    // Before a repaint: every object's pixel points follow its logical
    // points in its pane. NOTE: an object whose pane the chart lacks is
    // skipped; the others are still mapped and painted.
    void RemapGraphs();
    // The objects of the chart's code, then the one being placed.
    void DrawGraphs(platform::ui::DeviceContext& dc, bool printing);

    // Tool commands (a DrawToolKind; `down` picks the descending Gann fan
    // or the down arrow) and the palette's buttons by command id.
    bool RunToolCommand(uint32_t command);
    // The ids RunToolCommand carries out.
    static void AddToolCommandSpans(platform::ui::CommandSpans& spans);
    void StartTool(int kind, bool down, const char* trailText);
    bool UpdateToolCommand(platform::ui::CommandState& state, bool autoCycling) const;
    void ResetDrawTool();
    void CancelDrawing();
    void DeleteSelected();
    void DeleteAll();
    // Pane `pane` of the panes `list` is drawn on is removed: its objects are
    // deleted, those of later panes take the index one lower.
    void RemovePaneGraphs(GraphList& list, int pane);
    void ApplyToolStyle(int which);

    // Mouse and keys. A press or release while a tool is active places.
    void OnPreLButtonDown_DoLine(int x, int y);
    // A press with no tool: selects the object under the point and starts
    // its drag; true when an object was hit.
    bool SelectAt(platform::ui::Point point);
    void EndDrag(platform::ui::Point point);
    void TrackToolMouse(int x, int y);
    void OnChar(uint32_t character);

    int HitTestGraphs(platform::ui::Point point);
    int HitTestSelectedGraph(platform::ui::Point point);
    int HitTestGraphVertex(platform::ui::Point point, const CGraph* graph) const;
    CGraph* GetSelectedGraph() const;
    void DeselectGraph();
    void DragGraph(platform::ui::Point from, platform::ui::Point to, CGraph* graph);
    bool MoveGraphVertex(int vertex, platform::ui::Point point, CGraph* graph);
    void ComputeRegression(CGraph& graph);

    int m_nDrawTool = kToolNone;
    bool m_bDrawing = false;
    int m_nDrawStep = 0;
    CGraph* m_pCurGraph = nullptr;  // Not owned unless it is m_pPending.
    platform::ui::Point m_ptDrawFirst;
    platform::ui::Point m_ptDrawEnd;
    platform::ui::Point m_ptDrawThird;
    bool m_bDeleteMode = false;
    bool m_bTextEdit = false;
    std::string m_strEditText;
    int m_nSelGraph = -1;
    int m_nDragMode = -1;
    platform::ui::Point m_ptDrag;
    int m_nDragVertex = -1;
    CGraph* m_pDragGraph = nullptr;

    // The palette's values; white and style 0 while there is no palette.
    static DrawToolValues (*s_paletteValues)();

private:
    bool IsShown(const CGraph& graph) const;
    CGraph* GraphAt(int index) const;
    void SetPoint(CGraph& graph, int i, platform::ui::Point point);
    void Relocate(CGraph& graph, int i, bool snap, bool moveY);
    void Commit(platform::ui::Point point);
    void EndTool(platform::ui::Point point);
    void GenerateVertices(CGraph& graph);
    void BeginFigure(int x, int y);
    void Advance(int x, int y);
    void WriteBarDate(CGraph& graph, int point);
    void DropPending();
    void RemoveObject(CGraph* graph);

    GraphHost& m_host;
    GraphList* m_pGraphList = nullptr;  // Not owned.
    // What becomes of the next typed byte, the second of a double-byte character.
    enum class TrailByte { kNone, kTake, kDrop };
    TrailByte m_trailByte = TrailByte::kNone;
    std::unique_ptr<CGraph> m_pPending;  // the figure not yet listed
};
