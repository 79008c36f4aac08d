// The frame's side of the shortcut sets and of its small dialogs: the
// communication quality dialog, the external program slots and the account
// manager's contact card.
#include <string>

#include "account/MySellInfo.h"
#include "app/AppServices.h"
#include "app/MainFrame.h"
#include "app/RunOtherExe.h"
#include "app/ShowSeverInfo.h"
#include "common/controls/CentreWindow.h"
#include "platform/IniFile.h"
#include "platform/ui/CommandState.h"

using namespace platform::ui;

void CMainFrame::SelectShortcutSet(int version) {
    if (m_nShortcutVersion == version) return;
    m_nShortcutVersion = version;
    platform::ProfileWriteString("setup.ini", "LOGIN", "ShortcutV", std::to_string(version));
}

// NOTE: the new-page command is the application's; the frame answers it for
// the application, since the page tabs and templates send it to the frame.
void CMainFrame::OnFileNew() {
    WritePaceLog("CDevaApp创建新页面");
    if (m_nShortcutVersion == 2) m_Shortcut21.OnFileNew(*this);
    if (m_nShortcutVersion == 3) m_Shortcut31.OnFileNew(*this);
}

void CMainFrame::OnCommunicationquality() {
    if (m_pCommunicationDialog && m_pCommunicationDialog->Exists()) {
        m_pCommunicationDialog->Show(ShowCommand::Show);
        m_pCommunicationDialog->SetForegroundWindow();
        return;
    }
    auto dialog = std::make_unique<CComunicationQuality>(this);
    if (!dialog->CreateModeless()) return;
    dialog->SetLifetime(Lifetime::DeletedWithWindow);
    m_pCommunicationDialog = dialog.release();
    CentreOnOwner(*m_pCommunicationDialog, *this);
    m_pCommunicationDialog->Show(ShowCommand::Show);
}

void CMainFrame::OnExternalProgramDlg(int slot) {
    CCRunOtherExe dialog;
    dialog.m_nSlot = slot;
    dialog.DoModal();
}

void CMainFrame::OnAccountManager() {
    WritePaceLog("CMainFrame我的客户经理");
    CMySellInfo dialog;
    dialog.DoModal();
}

void CMainFrame::OnServerInfo() {
    CShowSeverInfo dialog(this);
    dialog.DoModal();
}

bool CMainFrame::UpdateDialogCommand(CommandState& state) const {
    if (state.id != ID_SHORTCUT_SET_20 && state.id != ID_SHORTCUT_SET_30) return false;
    state.Enable(true);
    state.SetCheck(m_nShortcutVersion == (state.id == ID_SHORTCUT_SET_20 ? 2 : 3));
    return true;
}
