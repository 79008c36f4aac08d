#pragma once
// The frame's top line: the menu bar with the account buttons at its right
// end, and the switches that hide the menu bar (33125) and the window's own
// caption (33124). What they need of the frame comes through
// FrameCaptionHost.
#include <cstdint>
#include <string>

#include "app/CaptionButtons.h"
#include "platform/ui/CommandTable.h"
#include "platform/ui/MenuBar.h"

namespace platform::ui {
class Window;
struct CommandState;
}  // namespace platform::ui

// What the menu bar and the caption ask of the window that holds them. The
// main frame implements it; they never reach the frame's other parts.
class FrameCaptionHost {
public:
    virtual ~FrameCaptionHost() = default;

    // The bars placed again after the menu bar was shown or hidden.
    virtual void LayOutBars() = 0;
    // The window's own caption shown or hidden.
    virtual void ShowSystemCaption(bool shown) = 0;
    // WM_TOGGLE_MENU_BAR posted to the frame.
    virtual void PostMenuBarToggle() = 0;
};

class CFrameCaption {
public:
    static constexpr uint32_t ID_VIEW_MENU_BAR = 33125;
    static constexpr uint32_t ID_SYSTEM_CAPTION = 33124;
    static constexpr uint32_t WM_TOGGLE_MENU_BAR = 5401;

    explicit CFrameCaption(FrameCaptionHost& host) : m_Host(host) {}
    CFrameCaption(const CFrameCaption&) = delete;
    CFrameCaption& operator=(const CFrameCaption&) = delete;

    // The menu bar (menu `menuId`) on `frame`.
    bool CreateMenuBar(platform::ui::Window& frame, uint32_t menuId);
    // The account buttons in the menu bar's corner, their clicks sent to
    // `target`, with `nickName` before them.
    bool CreateButtons(platform::ui::WindowHandle target, const std::string& nickName);
    void ShowNickName(const std::string& text) { m_wndCaptionButtons.SetNickName(text); }

    void OnViewMenuBar();
    void OnSystemcaption();
    bool UpdateCommand(platform::ui::CommandState& state) const;
    void RegisterCommands(platform::ui::CommandTable& table);
    // The menu bar's toggle posted while the bar is hidden.
    void PostMenuBarToggleIfHidden();

    // The menu bar placed across the top, `width` wide: the height it takes.
    int LayOut(int width);

    platform::ui::MenuBar& MenuBar() { return m_wndMenuBar; }
    CCaptionButtons& CaptionButtons() { return m_wndCaptionButtons; }
    bool IsMenuBarShown() const { return m_bMenuShown; }
    // The switches as their commands leave them.
    int MenuBarSwitch() const { return m_bMenuBar; }
    int CaptionSwitch() const { return m_bCaption; }

private:
    FrameCaptionHost& m_Host;  // Not owned: the frame that holds the bar.
    platform::ui::MenuBar m_wndMenuBar;
    CCaptionButtons m_wndCaptionButtons;
    int m_bMenuBar = 1;
    int m_bCaption = 1;
    bool m_bMenuKept = false;
    bool m_bMenuShown = true;
};
