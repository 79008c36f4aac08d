#pragma once
// The shortcut sets' and the small dialogs' owner in the frame: the set in
// force and its objects, the communication quality dialog, the external
// program slots, the account manager's contact card and the server list.
#include <cstdint>

#include "app/MainFrameIds.h"
#include "app/ShortcutSets.h"
#include "platform/ui/CommandTable.h"
#include "platform/ui/Window.h"

class CComunicationQuality;
class CMainFrame;

class CFrameDialogs : public MainFrameIds {
public:
    explicit CFrameDialogs(CMainFrame& frame) : m_Frame(frame) {}
    void RegisterCommands(platform::ui::CommandTable& table);
    bool UpdateDialogCommand(platform::ui::CommandState& state) const;

    int ShortcutVersion() const { return m_nShortcutVersion; }
    // The set read at the start, not written back.
    void SetShortcutVersion(int version) { m_nShortcutVersion = version; }
    // The version becomes `version` and is kept in setup.ini, unless it is already.
    void SelectShortcutSet(int version);
    // A view's key action run on the object of shortcut set `set`.
    int RunShortcutAction(int set, ShortcutAction action, platform::ui::Window& view) const {
        return ::RunShortcutAction(m_Shortcut21, m_Shortcut31, set, action, view);
    }
    // The new-page command through the chosen set.
    void OnFileNew();
    void OnCommunicationquality();
    CComunicationQuality* CommunicationDialog() const { return m_pCommunicationDialog; }
    void CloseCommunicationDialog();
    void OnExternalProgramDlg(int slot);
    void OnAccountManager();
    void OnServerInfo();

private:
    CMainFrame& m_Frame;
    int m_nShortcutVersion = 2;
    CShortcut21 m_Shortcut21;
    CShortcut31 m_Shortcut31;
    CComunicationQuality* m_pCommunicationDialog = nullptr;  // Deleted with its window.
};
