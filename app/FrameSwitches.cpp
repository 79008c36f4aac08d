/*
 * Runs the frame's small on-off commands and those that open a folder, a document or an outside
 * program. RegisterCommands ties the ids to their handlers and asks UpdateSwitchCommand for the
 * menu state, so a new command needs a row in the first and, if it shows a state, a case in the
 * second. The switches live in members and in shared globals, and several are written to setup.ini
 * as soon as they change. A program start splits a command line, hands it to the launcher and
 * turns the result into a message.
 */
#include "app/FrameSwitches.h"

#include <algorithm>
#include <filesystem>

#include "account/LoginSettings.h"
#include "account/StoredPassword.h"
#include "app/KeyHelp.h"
#include "app/DlgWarnYM.h"
#include "app/PageBook.h"
#include "app/TickerCodes.h"
#include "chart/ChartSettings.h"
#include "feed/AgentLoginResults.h"
#include "common/controls/PromptMessage.h"
#include "platform/ui/CommandState.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/ui/ShellOpen.h"
#include "platform/ui/StringTable.h"
#include "platform/Process.h"
#include "app/RunOtherExe.h"

namespace {

constexpr const char* kSetup = ".\\setup.ini";

const char* OneOrZero(bool on) { return on ? "1" : "0"; }

}  // namespace

bool CFrameSwitches::UpdateSwitchCommand(platform::ui::CommandState& state) const {
    switch (state.id) {
    case ID_SAVE_CUSTOM_SWITCH: state.SetCheck(m_bSaveCustomPages != 0); return true;
    // The copy is offered only while the pages' auto cycle is 0.
    case ID_COPY_DEFAULT_TO_CUSTOM: state.Enable(m_Pages.AutoCycle() == 0); return true;
    case ID_AUTORUN_SWITCH:
    case ID_MENUITEM_AUTORUN: state.SetCheck(LoginSettings.autoRun != 0); return true;
    // The check mark is the inverse of the flag: g_bDefaultPrint at 0 shows the item checked.
    case ID_DEFAULT_PRINT: state.SetCheck(g_bDefaultPrint == 0); return true;
    default: return false;
    }
}

void CFrameSwitches::OnDefaultPrint() { g_bDefaultPrint = g_bDefaultPrint ? 0 : 1; }

void CFrameSwitches::OnSaveCustomSwitch() {
    m_bSaveCustomPages = m_bSaveCustomPages ? 0 : 1;
    platform::ProfileWriteInt(kSetup, "DEFAULT_TPT", "bSaveCustom", m_bSaveCustomPages);
}

// Replaces the Custom list as a whole with the Default one; nothing of the old Custom list is
// merged in.
void CFrameSwitches::OnCopyDefaultToCustom() {
    const std::string list = platform::ProfileGetString(kSetup, "DEFAULT_TPT", "Default", "", 5120);
    platform::ProfileWriteString(kSetup, "DEFAULT_TPT", "Custom", list);
}

void CFrameSwitches::OnAutorunSwitch() {
    LoginSettings.autoRun = LoginSettings.autoRun ? 0 : 1;
    platform::ProfileWriteString(kSetup, "LOGIN", "AUTORUN", OneOrZero(LoginSettings.autoRun != 0));
}

// Flips the same flag as OnAutorunSwitch, but saves it through WriteConfigInfo, so the account,
// the password and its switch are written along with it.
void CFrameSwitches::OnMenuitemAutorun() {
    LoginSettings.autoRun = LoginSettings.autoRun ? 0 : 1;
    WriteConfigInfo();
}

// Writes the login record as it stands in memory, so LoginSettings must hold the current values
// before this runs. With rememberPassword at 0 an empty string overwrites the password kept
// earlier.
void CFrameSwitches::WriteConfigInfo() {
    const LoginSettingsRecord& login = LoginSettings;
    platform::ProfileWriteString(kSetup, "LOGIN", "USERNAME", login.loginAccount);
    platform::ProfileWriteInt(kSetup, "LOGIN", "SAVEPASSWORD", login.rememberPassword);
    // NOTE: a remembered password is stored in the login's protected form,
    // which the login dialog reads back, never in a reversible shift.
    platform::ProfileWriteString(kSetup, "LOGIN", "PASSWORD",
                                 login.rememberPassword ? ProtectPassword(login.loginPassword) : std::string());
    platform::ProfileWriteString(kSetup, "LOGIN", "AUTORUN", OneOrZero(login.autoRun != 0));
}

void CFrameSwitches::OnOpenLogFolder() {
    platform::CreateFolders("Log");
    platform::ui::ShellOpenFile(platform::InstallPath("Log"));
}

void CFrameSwitches::OnHelpFinder1() {
    // The document's name is held in GBK and has to become UTF-8 before it is resolved to a path.
    const std::filesystem::path document = platform::ResolvePath(platform::GbkToUtf8(kKeyHelpDocument));
    // NOTE: a missing document or viewer is said; the desktop itself would stay silent.
    if (!std::filesystem::exists(document)) {
        PromptMessage("找不到行情分析软件快捷键一览.pdf");
        return;
    }
    if (!platform::ui::ShellOpenFile(document)) PromptMessage("没有可打开PDF文件的程序");
}

void CFrameSwitches::OnOrderSystem() {
    // Both shortcut sets run the order program here.
    if (const int version = m_shortcutVersion(); version == 2 || version == 3) RunOrderSystem();
}

namespace {

constexpr const char* kProgramsFile = ".\\runexe.ini";
constexpr uint32_t kNotConfiguredText = 61514;
constexpr uint32_t kNothingToRunText = 61519;

// An empty result means that the slot has no program; the callers test for it before they start
// anything.
std::string ProgramOfSlot(const char* slot) {
    return platform::ProfileGetString(kProgramsFile, "SOFT", slot, "", 512);
}

// The message of a failed start; 0 for a start that needs none.
uint32_t StartFailureText(int result) {
    // Pairs a launcher result with its string table id, so kStartPathNotFound gives 61518. A
    // result that is not in the table gives 0, and the callers then stay silent.
    struct Failure {
        int result;
        uint32_t text;
    };
    static constexpr Failure kFailures[] = {{platform::kStartOutOfMemory, 61515},
                                            {platform::kStartFileNotFound, 61517},
                                            {platform::kStartPathNotFound, 61518},
                                            {platform::kStartBadFormat, 61516}};
    for (const Failure& failure : kFailures)
        if (failure.result == result) return failure.text;
    return 0;
}

// Starts the command line and tells a failure; the launcher's result.
int StartAndTell(const std::string& commandLine) {
    const int result = platform::StartProgram(platform::SplitCommandLine(commandLine));
    if (const uint32_t text = StartFailureText(result)) PromptMessage(platform::ui::LoadResourceString(text));
    return result;
}

}  // namespace

void CFrameSwitches::OnOrderStartNotice() {
    CDlgWarnYM notice(&m_Frame);
    notice.DoModal();
}

// Slot 2 without a program opens the notice dialog, where slot 1 in RunOrderSystem shows a plain
// message.
void CFrameSwitches::OnMenuitemRunExe() {
    const std::string program = ProgramOfSlot("2");
    if (program.empty()) return OnOrderStartNotice();
    StartAndTell(program);
}

void CFrameSwitches::RunOrderSystem() {
    const std::string program = ProgramOfSlot("1");
    if (program.empty()) return PromptMessage(platform::ui::LoadResourceString(kNotConfiguredText));
    StartAndTell(program);
}

// Starts the program last confirmed and falls back on the order system. It does not use
// StartAndTell, because it needs to know whether a message was due: text 0 ends the command, while
// kStartFileNotFound shows 61517 and then runs slot 1.
void CFrameSwitches::OnRunOtherProgeam() {
    if (g_strLastConfirmedProgram.empty()) {
        PromptMessage(platform::ui::LoadResourceString(kNothingToRunText));
        return RunOrderSystem();
    }
    const int result = platform::StartProgram(platform::SplitCommandLine(g_strLastConfirmedProgram));
    const uint32_t text = StartFailureText(result);
    if (text == 0) return;
    PromptMessage(platform::ui::LoadResourceString(text));
    // Running out of memory is the one listed failure without a fallback, since it does not come
    // from the chosen program's path or format.
    if (result != platform::kStartOutOfMemory) RunOrderSystem();
}

// Works on the title the window has now, not on a kept copy. "Main" becomes "Main(name phone)",
// and the next call cuts it at the first "(" back to "Main". This relies on the base title having
// no bracket of its own.
void CFrameSwitches::OnManagerInTitle() {
    m_bManagerInTitle = !m_bManagerInTitle;
    const std::string title = m_Frame.Text();
    if (m_bManagerInTitle) {
        const std::vector<std::string> manager = g_AgentLogin.AccountManager();
        // A list with fewer than two entries reads as empty strings instead of being indexed past
        // its end.
        const auto text = [&manager](size_t i) { return i < manager.size() ? manager[i] : std::string(); };
        m_Frame.SetText(title + "(" + text(0) + " " + text(1) + ")");
    } else if (const size_t bracket = title.find('('); bracket != std::string::npos) {
        m_Frame.SetText(title.substr(0, bracket));
    }
}

void CFrameSwitches::RegisterCommands(platform::ui::CommandTable& table) {
    struct Switch {
        uint32_t id;
        void (CFrameSwitches::*run)();
    };
    static constexpr Switch kSwitches[] = {
        {ID_SAVE_CUSTOM_SWITCH, &CFrameSwitches::OnSaveCustomSwitch},
        {ID_COPY_DEFAULT_TO_CUSTOM, &CFrameSwitches::OnCopyDefaultToCustom},
        {ID_AUTORUN_SWITCH, &CFrameSwitches::OnAutorunSwitch},
        {ID_MENUITEM_AUTORUN, &CFrameSwitches::OnMenuitemAutorun},
        {ID_OPEN_LOG_FOLDER, &CFrameSwitches::OnOpenLogFolder},
        {ID_HELP_FINDER, &CFrameSwitches::OnHelpFinder1},
        {ID_HOTKEY_HELP_ITEM, &CFrameSwitches::OnHelpFinder1},
        {ID_ORDER_SYSTEM, &CFrameSwitches::OnOrderSystem},
        {ID_DEFAULT_PRINT, &CFrameSwitches::OnDefaultPrint},
        {ID_RUN_EXE, &CFrameSwitches::OnMenuitemRunExe},
        {ID_RUN_OTHER_PROGRAM, &CFrameSwitches::OnRunOtherProgeam},
        {ID_MANAGER_IN_TITLE, &CFrameSwitches::OnManagerInTitle},
    };
    // The row keeps this object's address, so the object has to live as long as the table can call
    // it. The title switch is answered here, as UpdateSwitchCommand returns false for its id.
    table.Add(platform::ui::StepRow(*this, kSwitches,
                                    [this](platform::ui::CommandState& state) {
                                        if (state.id == ID_MANAGER_IN_TITLE) {
                                            state.SetCheck(m_bManagerInTitle);
                                            return true;
                                        }
                                        return UpdateSwitchCommand(state);
                                    },
                                    "program switches"));
}
