// Program switches kept in setup.ini (start-up pages, shortcut sets,
// automatic login) and the help commands: the log folder and the key-help
// document.
#include <algorithm>
#include <filesystem>

#include "account/LoginSettings.h"
#include "account/StoredPassword.h"
#include "app/KeyHelp.h"
#include "app/MainFrame.h"
#include "app/TickerCodes.h"
#include "chart/ChartSettings.h"
#include "common/controls/PromptMessage.h"
#include "platform/ui/CommandState.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/ui/ShellOpen.h"

namespace {

constexpr const char* kSetup = ".\\setup.ini";

const char* OneOrZero(bool on) { return on ? "1" : "0"; }

}  // namespace

bool CMainFrame::UpdateSwitchCommand(platform::ui::CommandState& state) const {
    switch (state.id) {
    case ID_SAVE_CUSTOM_SWITCH: state.SetCheck(m_bSaveCustomPages != 0); return true;
    case ID_COPY_DEFAULT_TO_CUSTOM: state.Enable(m_PageBook.AutoCycle() == 0); return true;
    case ID_AUTORUN_SWITCH:
    case ID_MENUITEM_AUTORUN: state.SetCheck(LoginSettings.autoRun != 0); return true;
    case ID_DEFAULT_PRINT: state.SetCheck(g_bDefaultPrint == 0); return true;
    default: return false;
    }
}

void CMainFrame::OnDefaultPrint() { g_bDefaultPrint = g_bDefaultPrint ? 0 : 1; }

void CMainFrame::OnSaveCustomSwitch() {
    m_bSaveCustomPages = m_bSaveCustomPages ? 0 : 1;
    platform::ProfileWriteInt(kSetup, "DEFAULT_TPT", "bSaveCustom", m_bSaveCustomPages);
}

void CMainFrame::OnCopyDefaultToCustom() {
    const std::string list = platform::ProfileGetString(kSetup, "DEFAULT_TPT", "Default", "", 5120);
    platform::ProfileWriteString(kSetup, "DEFAULT_TPT", "Custom", list);
}

void CMainFrame::OnAutorunSwitch() {
    LoginSettings.autoRun = LoginSettings.autoRun ? 0 : 1;
    platform::ProfileWriteString(kSetup, "LOGIN", "AUTORUN", OneOrZero(LoginSettings.autoRun != 0));
}

void CMainFrame::OnMenuitemAutorun() {
    LoginSettings.autoRun = LoginSettings.autoRun ? 0 : 1;
    WriteConfigInfo();
}

void CMainFrame::WriteConfigInfo() {
    const LoginSettingsRecord& login = LoginSettings;
    platform::ProfileWriteString(kSetup, "LOGIN", "USERNAME", login.loginAccount);
    platform::ProfileWriteInt(kSetup, "LOGIN", "SAVEPASSWORD", login.rememberPassword);
    // NOTE: a remembered password is stored in the login's protected form,
    // which the login dialog reads back, never in a reversible shift.
    platform::ProfileWriteString(kSetup, "LOGIN", "PASSWORD",
                                 login.rememberPassword ? ProtectPassword(login.loginPassword) : std::string());
    platform::ProfileWriteString(kSetup, "LOGIN", "AUTORUN", OneOrZero(login.autoRun != 0));
}

void CMainFrame::AddToTemplateClasses(int classIndex, const std::string& name) {
    if (classIndex == 3) return;
    const std::string entry = name + ".C";
    for (const char* key : {"Class1", "Class2", "Class3"}) {
        const std::string list = platform::ProfileGetString(kSetup, "TPT_CLASS", key, "", 1024);
        // NOTE: the entry is looked for as a whole item: found inside another
        // ("A.TPT.C" in "BA.TPT.C") it would never be added.
        const std::vector<std::string> items = SplitCommaTerminated(list);
        if (std::find(items.begin(), items.end(), entry) != items.end()) continue;
        platform::ProfileWriteString(kSetup, "TPT_CLASS", key, list + entry + ",");
    }
}

void CMainFrame::OnOpenLogFolder() {
    platform::CreateFolders("Log");
    platform::ui::ShellOpenFile(platform::InstallPath("Log"));
}

void CMainFrame::OnHelpFinder1() {
    const std::filesystem::path document = platform::ResolvePath(platform::GbkToUtf8(kKeyHelpDocument));
    // NOTE: a missing document or viewer is said; the desktop itself would stay silent.
    if (!std::filesystem::exists(document)) {
        PromptMessage("找不到行情分析软件快捷键一览.pdf");
        return;
    }
    if (!platform::ui::ShellOpenFile(document)) PromptMessage("没有可打开PDF文件的程序");
}

void CMainFrame::OnOrderSystem() {
    // Both shortcut sets run the order program here.
    if (m_nShortcutVersion == 2 || m_nShortcutVersion == 3) RunOrderSystem();
}
