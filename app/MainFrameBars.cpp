// The frame's bar and view toggles: the states of the bars' items, the page
// tab strip, and the button bar's chart buttons following the shown page.
#include "app/MainFrame.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/Messages.h"

using namespace platform::ui;

namespace {

// The commands greyed while the pages cycle by themselves.
constexpr uint32_t kGreyedWhileCycling[] = {33595, 33687, 33612, 33613, 33614, 33655, 33210, 33684, 57601, 33066};

}  // namespace

bool CMainFrame::UpdateBarCommand(CommandState& state) {
    switch (state.id) {
    case ID_VIEW_STATUS_BAR: state.SetCheck(m_Status.IsFirstStatusBarShown()); return true;
    case CPageBook::ID_FILE_NEW: state.Enable(m_PageBook.AutoCycle() == 0 && m_PageBook.Section() != 3); return true;
    default: break;
    }
    for (uint32_t id : kGreyedWhileCycling)
        if (id == state.id) {
            state.Enable(m_PageBook.AutoCycle() == 0);
            return false;  // the command's own handler may narrow it further
        }
    return false;
}

bool CMainFrame::ToggleControlBar(bool show) {
    if (m_wndTabStatus.SetStripShown(show)) LayOutBars();
    return show;
}

void CMainFrame::ShowChartButtonsOfCurrentPage() {
    m_wndDlgBar.ShowChartButtons(m_PageBook.ShownFrame() && !m_PageBook.ShownFrame()->ChartViews().empty());
}

void CMainFrame::SetAutoPageControls(int state) {
    m_SideBar.EnableControls(state != 1);
    m_Caption.MenuBar().Invalidate();
}
