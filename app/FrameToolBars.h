#pragma once
// The main window's five tool bars (system, function, analysis, time cycle
// and the vertical draw bar): their buttons and skin pictures, their
// drop-down buttons and menus, their switches (59392, 33611, 33610, 33662)
// and the keys that keep them shown. What they need of the frame comes
// through FrameToolBarsHost.
#include <cstdint>

#include "app/SkinToolBar.h"
#include "platform/ui/CommandTable.h"

namespace platform::ui {
class Window;
struct CommandState;
struct ToolBarDropDown;
}  // namespace platform::ui

// What the tool bars ask of the window that holds them. The main frame
// implements it; the bars never reach the frame's other parts.
class FrameToolBarsHost {
public:
    virtual ~FrameToolBarsHost() = default;

    // The bars placed again after one was shown or hidden.
    virtual void LayOutBars() = 0;
    // The frame repainted with the bars' new pictures.
    virtual void RepaintFrame() = 0;
};

class CFrameToolBars {
public:
    static constexpr uint32_t ID_VIEW_TOOLBAR = 59392;
    static constexpr uint32_t ID_FUNCTION_BAR = 33611;
    static constexpr uint32_t ID_ANALYSIS_BAR = 33610;
    static constexpr uint32_t ID_TIME_CYCLE_BAR = 33662;

    explicit CFrameToolBars(FrameToolBarsHost& host) : m_Host(host) {}
    CFrameToolBars(const CFrameToolBars&) = delete;
    CFrameToolBars& operator=(const CFrameToolBars&) = delete;

    // The bars made on `parent`, shown as setup.ini [TOOLBAR] left them.
    bool CreateBars(platform::ui::Window& parent, uint32_t barId);
    // The skin's pictures: loaded at the start, changed by a colour scheme
    // (none above skin 8; 6 shows skin 3's).
    void LoadBarImages(int skinType);
    void ChangeToolIcon(int skinType);
    void SetUpDropDownButtons();
    // A drop-down button's menu shown under it, owned by `owner`; false
    // when the notice is not one of theirs.
    bool ShowToolBarDropDown(const platform::ui::ToolBarDropDown& notice, platform::ui::Window& owner);

    // The switches of the four horizontal bars.
    bool RunBarCommand(uint32_t id);
    bool UpdateBarCommand(platform::ui::CommandState& state) const;
    void RegisterCommands(platform::ui::CommandTable& table);

    // The horizontal bars placed in one row from `top`, each after the one
    // before: the row's height. The draw bar placed down the left from `top`
    // to `bottom`: the width it takes.
    int LayOutRow(int top);
    int LayOutDrawBar(int top, int bottom);

    // Their switches kept: in setup.ini [TOOLBAR] at every close, and in
    // the program's keys when a page was shown.
    void WriteShownKeys() const;
    void WriteRegistryShown() const;

    CSkinToolBar& SystemBar() { return m_wndSystemBar; }
    CSkinToolBar& FunctionBar() { return m_wndFunctionBar; }
    CSkinToolBar& AnalysisBar() { return m_wndAnalysisBar; }
    CSkinToolBar& TimeCycleBar() { return m_wndTimeCycleBar; }
    CSkinToolBar& DrawBar() { return m_wndDrawBar; }

private:
    // The bar a switch shows and hides; null for another command.
    static CSkinToolBar CFrameToolBars::*ToolBarOfCommand(uint32_t id);

    FrameToolBarsHost& m_Host;  // Not owned: the frame that holds the bars.
    CSkinToolBar m_wndSystemBar;
    CSkinToolBar m_wndFunctionBar;
    CSkinToolBar m_wndAnalysisBar;
    CSkinToolBar m_wndTimeCycleBar;
    CSkinToolBar m_wndDrawBar;
};
