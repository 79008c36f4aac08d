// The main frame's drawing-tool palette and the commands it routes to the
// active chart.
#include "app/MainFrame.h"
#include "chart/DrawGraphView.h"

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
        if (CDrawGraphView* chart = ActiveChart()) chart->Invalidate(true);
        return true;
    }
    CDrawGraphView* chart = ActiveChart();
    return chart && chart->RunDrawingCommand(id);
}

LResult CMainFrame::OnDrawToolStyle(WParam which) {
    if (CDrawGraphView* chart = ActiveChart()) {
        chart->ApplyToolStyle(static_cast<int>(which));
        chart->Invalidate(true);
        chart->UpdateWindow();
    }
    return 1;
}

LResult CMainFrame::OnDrawToolClosed() {
    if (!ActiveChart()) return 1;
    SetForegroundWindow();
    if (m_pCurFrame) {
        m_pCurFrame->Invalidate(true);
        // NOTE: the charts of the shown page: the others end their tools
        // when their page is built again.
        for (CDrawGraphView* chart : m_pCurFrame->ChartViews()) {
            if (!chart->Exists()) break;
            chart->PostMessage(WM_DRAWTOOL_RESET, 0, 0);
        }
    }
    return 1;
}
