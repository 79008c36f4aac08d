#include "account/LoginSettings.h"
#include "app/MainFrame.h"
#include "app/MainMenu.h"

using namespace platform::ui;

bool CMainFrame::CreateMainMenu() {
    if (!m_Caption.CreateMenuBar(*this, kMainMenuId)) return false;
    m_PageBook.StartPageMenuSync();
    // The login is over before the frame exists; its account is the nick name.
    return m_Caption.CreateButtons(Handle(), LoginSettings.loginAccount);
}

void CMainFrame::SetUpDropDownButtons() {
    m_ToolBars.SetUpDropDownButtons();
    // The side bar is shown once the message loop runs.
    PostMessage(WM_COMMAND, MakeWParam(CFrameSideBar::ID_VIEW_SIDEBAR, 0));
    m_Switches.SetSavesCustomPages();
}
