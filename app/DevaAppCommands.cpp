#include "app/AboutDlg.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "chart/ChartSettings.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/Printing.h"

bool CDevaApp::OnCommand(uint32_t id) {
    switch (id) {
    case ID_APP_ABOUT: OnAppAbout(); return true;
    case ID_APP_EXIT: OnAppExit(); return true;
    case ID_TOGGLE_SCREEN_DAYS: OnToggleScreenDays(); return true;
    case ID_FILE_PRINT_SETUP: OnFilePrintSetup(); return true;
    default: return false;
    }
}

bool CDevaApp::OnUpdateCommand(platform::ui::CommandState& state) const {
    if (state.id != ID_TOGGLE_SCREEN_DAYS) return false;
    state.Enable(true);
    state.SetCheck(g_bManualDisplayCount != 0);
    return true;
}

void CDevaApp::OnAppAbout() {
    CAboutDlg dialog(m_strValidityDate, m_pMainFrame.get());
    dialog.DoModal();
}

void CDevaApp::OnToggleScreenDays() {
    g_bManualDisplayCount = g_bManualDisplayCount ? 0 : 1;
}

void CDevaApp::OnFilePrintSetup() {
    if (m_pMainFrame) platform::ui::PrintSetup(*m_pMainFrame);
}
