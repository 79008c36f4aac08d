/*
 * Runs the frame's small dialogs and keeps the number of the shortcut set that answers the
 * new-page command. RegisterCommands ties the command ids to the methods through a static table,
 * and UpdateDialogCommand supplies the check marks of the two set choices. The communication
 * quality dialog is modeless and kept by pointer between calls, while the other dialogs are modal
 * locals that end with their method.
 */
#include "app/FrameDialogs.h"

#include <string>

#include "account/MySellInfo.h"
#include "app/AppServices.h"
#include "app/CommQualityDlg.h"
#include "app/MainFrame.h"
#include "app/RunOtherExe.h"
#include "app/ShowSeverInfo.h"
#include "common/controls/CentreWindow.h"
#include "platform/IniFile.h"
#include "platform/ui/CommandState.h"

using namespace platform::ui;

void CFrameDialogs::SelectShortcutSet(int version) {
    if (m_nShortcutVersion == version) return;
    m_nShortcutVersion = version;
    platform::ProfileWriteString("setup.ini", "LOGIN", "ShortcutV", std::to_string(version));
}

// NOTE: the new-page command is the application's; the frame answers it for
// the application, since the page tabs and templates send it to the frame.
void CFrameDialogs::OnFileNew() {
    WritePaceLog("CDevaApp创建新页面");
    // Only 2 and 3 have a set object; with any other number the command does nothing more than
    // write the log line.
    if (m_nShortcutVersion == 2) m_Shortcut21.OnFileNew(m_Frame);
    if (m_nShortcutVersion == 3) m_Shortcut31.OnFileNew(m_Frame);
}

void CFrameDialogs::OnCommunicationquality() {
    if (m_pCommunicationDialog && m_pCommunicationDialog->Exists()) {
        m_pCommunicationDialog->Show(ShowCommand::Show);
        m_pCommunicationDialog->SetForegroundWindow();
        return;
    }
    auto dialog = std::make_unique<CComunicationQuality>(&m_Frame);
    // After a failed creation the unique_ptr still owns the object and deletes it on return, and
    // the member is left as it was.
    if (!dialog->CreateModeless()) return;
    // From here the window deletes the object, so the unique_ptr has to give it up by release;
    // with both as owners it would be deleted twice.
    dialog->SetLifetime(Window::Lifetime::DeletedWithWindow);
    m_pCommunicationDialog = dialog.release();
    CentreOnOwner(*m_pCommunicationDialog, m_Frame);
    m_pCommunicationDialog->Show(ShowCommand::Show);
}

void CFrameDialogs::OnExternalProgramDlg(int slot) {
    CCRunOtherExe dialog;
    dialog.m_nSlot = slot;
    dialog.DoModal();
}

void CFrameDialogs::OnAccountManager() {
    WritePaceLog("CMainFrame我的客户经理");
    CMySellInfo dialog;
    dialog.DoModal();
}

void CFrameDialogs::OnServerInfo() {
    CShowSeverInfo dialog(&m_Frame);
    dialog.DoModal();
}

bool CFrameDialogs::UpdateDialogCommand(CommandState& state) const {
    if (state.id != ID_SHORTCUT_SET_20 && state.id != ID_SHORTCUT_SET_30) return false;
    state.Enable(true);
    // With version 3, ID_SHORTCUT_SET_30 compares 3 with 3 and is checked, while
    // ID_SHORTCUT_SET_20 compares 3 with 2 and is not.
    state.SetCheck(m_nShortcutVersion == (state.id == ID_SHORTCUT_SET_20 ? 2 : 3));
    return true;
}

void CFrameDialogs::CloseCommunicationDialog() {
    if (m_pCommunicationDialog && m_pCommunicationDialog->Exists()) m_pCommunicationDialog->Destroy();
    m_pCommunicationDialog = nullptr;
}

void CFrameDialogs::RegisterCommands(CommandTable& table) {
    struct Dialog {
        uint32_t id;
        // The lambdas in the table capture nothing, so they convert to plain function pointers and
        // the table can be constexpr; the owner comes in as the argument.
        void (*run)(CFrameDialogs& dialogs);
    };
    static constexpr Dialog kDialogs[] = {
        {ID_SHORTCUT_SET_20, [](CFrameDialogs& dialogs) { dialogs.SelectShortcutSet(2); }},
        {ID_SHORTCUT_SET_30, [](CFrameDialogs& dialogs) { dialogs.SelectShortcutSet(3); }},
        {ID_COMMUNICATION_QUALITY, [](CFrameDialogs& dialogs) { dialogs.OnCommunicationquality(); }},
        {ID_ORDER_SETTINGS, [](CFrameDialogs& dialogs) { dialogs.OnExternalProgramDlg(1); }},
        {ID_ORDER_PROGRAM_SETTINGS, [](CFrameDialogs& dialogs) { dialogs.OnExternalProgramDlg(2); }},
        {ID_ACCOUNT_MANAGER, [](CFrameDialogs& dialogs) { dialogs.OnAccountManager(); }},
        {ID_SERVER_INFO, [](CFrameDialogs& dialogs) { dialogs.OnServerInfo(); }},
    };
    table.Add(StepRow(*this, kDialogs, [this](CommandState& state) { return UpdateDialogCommand(state); },
                      "shortcut sets and dialogs"));
}
