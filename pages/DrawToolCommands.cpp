/*
 * Keeps one modeless palette window for the frame and passes drawing commands and palette notices
 * on to the active chart. Commands arrive through the two handlers put in the command table and
 * end in Run, which either toggles the palette or offers the number to the chart. The palette's
 * own notices come in through OnToolStyle and OnToolClosed. The chart is looked up afresh through
 * the links on each call, so no chart pointer is held across a change of page.
 */
#include "pages/DrawToolCommands.h"

#include "chart/DrawGraphView.h"
#include "pages/ChartContainer.h"
#include "pages/ChildFrame.h"
#include "platform/ui/CommandState.h"

using namespace platform::ui;

namespace {

constexpr uint32_t ID_DRAWING_TOOLBAR = 32819;

}  // namespace

CDrawToolCommands::CDrawToolCommands(DrawToolLinks links) : m_Links(std::move(links)) {}

CDrawToolCommands::~CDrawToolCommands() { DestroyPalette(); }

void CDrawToolCommands::CreatePalette(Window& frame) {
    m_pFrame = &frame;
    m_pDrawTool = std::make_unique<CDlgDrawTool>(&frame);
    // A failed creation leaves the object without a window, so later uses ask Exists() first.
    if (m_pDrawTool->CreateModeless()) m_pDrawTool->Show(ShowCommand::Hide);
    SetDrawToolPalette(m_pDrawTool.get());
}

void CDrawToolCommands::DestroyPalette() {
    // The shared pointer is cleared before the window goes, so it does not point at a palette
    // being destroyed. A second call, as from the destructor, finds m_pDrawTool null and does
    // nothing more.
    SetDrawToolPalette(nullptr);
    if (m_pDrawTool && m_pDrawTool->Exists()) m_pDrawTool->Destroy();
    m_pDrawTool.reset();
}

void CDrawToolCommands::RegisterCommands(CommandTable& table) {
    table.Add({{{ID_DRAWING_TOOLBAR, ID_DRAWING_TOOLBAR}}, [this](uint32_t id, uint32_t) { return Run(id); },
               [this](CommandState& state) { return Update(state); }, "draw-tool palette"});
    // NOTE: the chart decides which of its drawing commands it takes.
    table.Add({{}, [this](uint32_t id, uint32_t) { return Run(id); }, nullptr, "draw-tool palette: drawing"});
}

CDrawGraphView* CDrawToolCommands::DrawingChart() const {
    if (CDrawGraphView* chart = m_Links.activeChart()) return chart;
    // With no active view the cast gives null, and so does the result.
    auto* container = dynamic_cast<CChartContainer*>(m_Links.activeView());
    return container ? container->Chart() : nullptr;
}

bool CDrawToolCommands::Update(CommandState& state) const {
    CDrawGraphView* chart = DrawingChart();
    return chart && chart->UpdateDrawingCommand(state);
}

bool CDrawToolCommands::Run(uint32_t id) {
    if (id == ID_DRAWING_TOOLBAR) {
        // Still reported as handled, so the toggle's number is not offered to the chart.
        if (!m_pDrawTool || !m_pDrawTool->Exists()) return true;
        if (m_pDrawTool->IsVisible()) {
            m_pDrawTool->Show(ShowCommand::Hide);
        } else {
            // Centred on the frame.
            const Rect frame = m_pFrame->WindowRect(), own = m_pDrawTool->WindowRect();
            // Recomputed at each showing, so a dragged position is not kept. A frame at left 100,
            // 800 wide, puts a palette 200 wide at 100 + 600 / 2 = 400.
            m_pDrawTool->Move(Rect::FromSize(frame.left + (frame.Width() - own.Width()) / 2,
                                             frame.top + (frame.Height() - own.Height()) / 2, own.Width(),
                                             own.Height()));
            m_pDrawTool->Show(ShowCommand::Show);
        }
        if (CDrawGraphView* chart = DrawingChart()) chart->Invalidate(true);
        return true;
    }
    CDrawGraphView* chart = DrawingChart();
    return chart && chart->RunDrawingCommand(id);
}

LResult CDrawToolCommands::OnToolStyle(WParam which) {
    if (CDrawGraphView* chart = DrawingChart()) {
        chart->ApplyToolStyle(static_cast<int>(which));
        chart->Invalidate(true);
        // Paints at once instead of waiting for the next paint message.
        chart->UpdateWindow();
    }
    return 1;
}

LResult CDrawToolCommands::OnToolClosed() {
    if (!DrawingChart()) return 1;
    if (m_pFrame) m_pFrame->SetForegroundWindow();
    if (CChildFrame* shown = m_Links.shownFrame()) shown->Invalidate(true);
    // Every open page's charts end their tools, up to a chart already gone.
    for (CChildFrame* page : m_Links.pageFrames()) {
        if (!page || !page->Exists()) continue;
        for (CDrawGraphView* chart : page->ChartViews()) {
            if (!chart->Exists()) return 1;
            // Posted, not sent, so the charts reset after this walk has returned.
            chart->PostMessage(WM_DRAWTOOL_RESET, 0, 0);
        }
    }
    return 1;
}
