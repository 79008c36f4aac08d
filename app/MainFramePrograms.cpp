// The external programs of runexe.ini: the order system (33119), the
// program of 33757 and the one last chosen in the external-program dialog
// (33120). Each runs as its path with its arguments as a list.
#include "app/DlgWarnYM.h"
#include "app/MainFrame.h"
#include "app/RunOtherExe.h"
#include "common/controls/PromptMessage.h"
#include "platform/IniFile.h"
#include "platform/Process.h"
#include "platform/ui/StringTable.h"

namespace {

constexpr const char* kProgramsFile = ".\\runexe.ini";
constexpr uint32_t kNotConfiguredText = 61514;
constexpr uint32_t kNothingToRunText = 61519;

std::string ProgramOfSlot(const char* slot) {
    return platform::ProfileGetString(kProgramsFile, "SOFT", slot, "", 512);
}

// The message of a failed start; 0 for a start that needs none.
uint32_t StartFailureText(int result) {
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

void CMainFrame::OnOrderStartNotice() {
    CDlgWarnYM notice(this);
    notice.DoModal();
}

void CMainFrame::OnMenuitemRunExe() {
    const std::string program = ProgramOfSlot("2");
    if (program.empty()) return OnOrderStartNotice();
    StartAndTell(program);
}

void CMainFrame::RunOrderSystem() {
    const std::string program = ProgramOfSlot("1");
    if (program.empty()) return PromptMessage(platform::ui::LoadResourceString(kNotConfiguredText));
    StartAndTell(program);
}

void CMainFrame::OnRunOtherProgeam() {
    if (g_strLastConfirmedProgram.empty()) {
        PromptMessage(platform::ui::LoadResourceString(kNothingToRunText));
        return RunOrderSystem();
    }
    const int result = platform::StartProgram(platform::SplitCommandLine(g_strLastConfirmedProgram));
    const uint32_t text = StartFailureText(result);
    if (text == 0) return;
    PromptMessage(platform::ui::LoadResourceString(text));
    if (result != platform::kStartOutOfMemory) RunOrderSystem();
}
