#include "app/MainFrame.h"
#include "app/MainMenu.h"

using namespace platform::ui;

namespace {
constexpr uint32_t ID_TOGGLE_SIDE_BAR = 32908;
}  // namespace

bool CMainFrame::CreateMainMenu() {
    if (!m_wndMenuBar.CreateBar(*this, kMainMenuId)) return false;
    m_PageBook.StartPageMenuSync();
    return CreateCaptionButtons();
}

void CMainFrame::SetUpDropDownButtons() {
    m_ToolBars.SetUpDropDownButtons();
    // The side bar is shown once the message loop runs.
    PostMessage(WM_COMMAND, MakeWParam(ID_TOGGLE_SIDE_BAR, 0));
    m_bSaveCustomPages = 1;
}

int CMainFrame::MenuBarHeight() const {
    return m_wndMenuBar.Exists() ? m_wndMenuBar.FittingHeight() : 0;
}
