/*
 * Runs the application's own menu commands from one table that pairs an id with a member function.
 * Dispatch and the list of handled ids both read that table, while the check mark of the toggle is
 * answered separately.
 */
#include "app/AboutDlg.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "chart/ChartSettings.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/Printing.h"

namespace {

struct AppCommand {
    uint32_t id;
    void (CDevaApp::*run)();
};
// A new row is enough to have a command both dispatched and reported as handled; one that needs a
// check mark also needs a branch in OnUpdateCommand.
constexpr AppCommand kAppCommands[] = {{CDevaApp::ID_APP_ABOUT, &CDevaApp::OnAppAbout},
                                       {CDevaApp::ID_APP_EXIT, &CDevaApp::OnAppExit},
                                       {CDevaApp::ID_TOGGLE_SCREEN_DAYS, &CDevaApp::OnToggleScreenDays},
                                       {CDevaApp::ID_FILE_PRINT_SETUP, &CDevaApp::OnFilePrintSetup}};

}  // namespace

bool CDevaApp::OnCommand(uint32_t id) {
    for (const AppCommand& command : kAppCommands)
        if (command.id == id) {
            (this->*command.run)();
            return true;
        }
    return false;
}

platform::ui::CommandSpans CDevaApp::HandledCommands() {
    platform::ui::CommandSpans spans;
    platform::ui::AddCommandRows(spans, kAppCommands, [](const AppCommand& command) { return command.id; });
    return spans;
}

bool CDevaApp::OnUpdateCommand(platform::ui::CommandState& state) const {
    if (state.id != ID_TOGGLE_SCREEN_DAYS) return false;
    state.Enable(true);
    state.SetCheck(g_bManualDisplayCount != 0);
    return true;
}

void CDevaApp::OnAppAbout() {
    CAboutDlg dialog(m_started.validityDate, m_pMainFrame.get());
    dialog.DoModal();
}

void CDevaApp::OnToggleScreenDays() {
    // Only the flag in memory changes here; ExitInstance writes it to the profile, and only after
    // a completed start.
    g_bManualDisplayCount = g_bManualDisplayCount ? 0 : 1;
}

void CDevaApp::OnFilePrintSetup() {
    // The frame is null before InitInstance makes it and after ExitInstance releases it.
    if (m_pMainFrame) platform::ui::PrintSetup(*m_pMainFrame);
}
