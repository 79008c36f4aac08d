#pragma once
// The program switches' owner in the frame: the switches kept in setup.ini
// (start-up pages, automatic login, printing in the screen's colours), the
// help commands (the log folder, the key-help document), the external
// programs of runexe.ini and the account manager in the window title.
#include <cstdint>
#include <functional>

#include "app/MainFrameIds.h"
#include "platform/ui/CommandTable.h"
#include "platform/ui/Window.h"

class CPageBook;

class CFrameSwitches : public MainFrameIds {
public:
    // `shortcutVersion` gives the shortcut set in force.
    CFrameSwitches(platform::ui::Window& frame, const CPageBook& pages, std::function<int()> shortcutVersion)
        : m_Frame(frame), m_Pages(pages), m_shortcutVersion(std::move(shortcutVersion)) {}
    void RegisterCommands(platform::ui::CommandTable& table);
    bool UpdateSwitchCommand(platform::ui::CommandState& state) const;
    // Set at creation; command 33671 toggles it.
    int SavesCustomPages() const { return m_bSaveCustomPages; }
    void SetSavesCustomPages() { m_bSaveCustomPages = 1; }
    void OnSaveCustomSwitch();
    void OnCopyDefaultToCustom();
    void OnAutorunSwitch();
    void OnMenuitemAutorun();
    void WriteConfigInfo();
    void OnOpenLogFolder();
    void OnHelpFinder1();
    void OnOrderSystem();
    // "按屏幕颜色打印": the views print in the screen's colours or in black.
    void OnDefaultPrint();
    // External programs of runexe.ini: the order system (33119), the program
    // of 33757 and the one last chosen in the external-program dialog (33120).
    void OnMenuitemRunExe();
    void RunOrderSystem();
    void OnRunOtherProgeam();
    void OnOrderStartNotice();
    // "我的客户经理" of the system tools: the manager's name and landline
    // after the window title, or taken away again.
    void OnManagerInTitle();

private:
    platform::ui::Window& m_Frame;
    const CPageBook& m_Pages;
    std::function<int()> m_shortcutVersion;
    int m_bSaveCustomPages = 0;
    bool m_bManagerInTitle = false;
};
