// The frame's bar and view toggles: the tool bars, the first status bar, the
// side bar, the menu bar and the caption, with the states of their items;
// the chart buttons of the button bar and the page tab strip.
#include "app/MainFrame.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/Messages.h"

using namespace platform::ui;

namespace {

// The button bar's chart buttons in the order they are shown; the last one
// stands for the group.
constexpr uint32_t kChartButtons[] = {32819, 33204, 33205, 32916, 32917, 32918, 32920, 32919, 32914, 32944, 32945,
                                      32946, 32947, 32915, 32948, 32949, 32950, 33062, 33661, 33061, 33670};
constexpr uint32_t kChartGroupButton = 33670;

// The commands greyed while the pages cycle by themselves.
constexpr uint32_t kGreyedWhileCycling[] = {33595, 33687, 33612, 33613, 33614, 33655, 33210, 33684, 57601, 33066};

}  // namespace

bool CMainFrame::UpdateBarCommand(CommandState& state) {
    if (m_ToolBars.UpdateBarCommand(state)) return true;
    switch (state.id) {
    case ID_VIEW_STATUS_BAR: state.SetCheck(m_Status.IsFirstStatusBarShown()); return true;
    case ID_VIEW_MENU_BAR: state.SetCheck(m_bMenuBar == 1); return true;
    case ID_SYSTEM_CAPTION: state.SetCheck(m_bCaption == 1); return true;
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

void CMainFrame::OnViewMenuBar() {
    if (m_bMenuBar == 1) {
        m_bMenuBar = 0;
        m_bMenuKept = true;
        m_bMenuShown = false;
        m_wndMenuBar.Show(ShowCommand::Hide);
    } else {
        m_bMenuBar = 1;
        // Never hidden before: the flag changes, nothing comes back.
        if (m_bMenuKept) {
            m_bMenuShown = true;
            m_wndMenuBar.Show(ShowCommand::Show);
        }
    }
    LayOutBars();
}

void CMainFrame::OnSystemcaption() {
    m_bCaption = m_bCaption == 1 ? 0 : 1;
    SetCaptionShown(m_bCaption == 1);
}

bool CMainFrame::ToggleControlBar(bool show) {
    if (m_bTabStripShown != show) {
        m_bTabStripShown = show;
        m_wndTabStatus.Show(show ? ShowCommand::Show : ShowCommand::Hide);
        LayOutBars();
    }
    return show;
}

void CMainFrame::ToggleSideBar() {
    if (!IsSideBarVisible()) return OnViewSidebar();
    HideSideBar();
}

void CMainFrame::OnAlertWindowKey() { OnPriceAlert(); }

void CMainFrame::ShowChartButtonsOfCurrentPage() {
    ShowChartButtons(m_PageBook.ShownFrame() && !m_PageBook.ShownFrame()->ChartViews().empty());
}

void CMainFrame::ShowChartButtons(bool show) {
    // NOTE: the group's state is kept, not read from the window, which is
    // not visible while the frame itself is not on screen.
    if (m_bChartButtonsShown == show || !m_wndDlgBar.ButtonOf(kChartGroupButton)) return;
    m_bChartButtonsShown = show;
    for (uint32_t id : kChartButtons)
        if (Window* button = m_wndDlgBar.ButtonOf(id)) button->Show(show ? ShowCommand::Show : ShowCommand::Hide);
    m_wndDlgBar.Invalidate(true);
}

LResult CMainFrame::OnToggleMenuBar() {
    OnViewMenuBar();
    return 1;
}

void CMainFrame::PostMenuBarToggleIfHidden() {
    if (m_bMenuBar == 0) PostMessage(WM_TOGGLE_MENU_BAR, 0, 0);
}
