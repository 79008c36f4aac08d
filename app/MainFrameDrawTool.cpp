// The main frame's drawing-tool palette and the commands it routes to the
// active chart.
#include "app/FrameCommandSpans.h"
#include "app/MainFrame.h"
#include "chart/DrawGraphView.h"
#include "pages/ChartContainer.h"
#include "pages/ChildFrame.h"
#include "platform/ui/CommandState.h"

using namespace platform::ui;

namespace {

constexpr uint32_t ID_DRAWING_TOOLBAR = 32819;

}  // namespace

void CMainFrame::CreateDrawToolPalette() {
    m_pDrawTool = std::make_unique<CDlgDrawTool>(this);
    if (m_pDrawTool->CreateModeless()) m_pDrawTool->Show(ShowCommand::Hide);
    SetDrawToolPalette(m_pDrawTool.get());
}

void CMainFrame::DestroyDrawToolPalette() {
    SetDrawToolPalette(nullptr);
    if (m_pDrawTool && m_pDrawTool->Exists()) m_pDrawTool->Destroy();
    m_pDrawTool.reset();
}

CDrawGraphView* CMainFrame::DrawingChart() const {
    if (CDrawGraphView* chart = m_PageBook.ActiveChart()) return chart;
    auto* container = dynamic_cast<CChartContainer*>(m_PageBook.ActiveView());
    return container ? container->Chart() : nullptr;
}

bool CMainFrame::UpdateDrawToolCommand(CommandState& state) const {
    CDrawGraphView* chart = DrawingChart();
    return chart && chart->UpdateDrawingCommand(state);
}

bool CMainFrame::RunDrawToolCommand(uint32_t id) {
    if (id == ID_DRAWING_TOOLBAR) {
        if (!m_pDrawTool || !m_pDrawTool->Exists()) return true;
        if (m_pDrawTool->IsVisible()) {
            m_pDrawTool->Show(ShowCommand::Hide);
        } else {
            // Centred on the frame.
            const Rect frame = WindowRect(), own = m_pDrawTool->WindowRect();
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

LResult CMainFrame::OnDrawToolStyle(WParam which) {
    if (CDrawGraphView* chart = DrawingChart()) {
        chart->ApplyToolStyle(static_cast<int>(which));
        chart->Invalidate(true);
        chart->UpdateWindow();
    }
    return 1;
}

LResult CMainFrame::OnDrawToolClosed() {
    if (!DrawingChart()) return 1;
    SetForegroundWindow();
    if (m_PageBook.ShownFrame()) m_PageBook.ShownFrame()->Invalidate(true);
    // Every open page's charts end their tools, up to a chart already gone.
    for (const auto& page : m_PageBook.Pages()) {
        if (!page->m_pFrame || !page->m_pFrame->Exists()) continue;
        for (CDrawGraphView* chart : page->m_pFrame->ChartViews()) {
            if (!chart->Exists()) return 1;
            chart->PostMessage(WM_DRAWTOOL_RESET, 0, 0);
        }
    }
    return 1;
}

void AddDrawToolCommandSpans(platform::ui::CommandSpans& spans) { platform::ui::AddCommand(spans, ID_DRAWING_TOOLBAR); }
