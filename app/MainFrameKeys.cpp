// The frame's own look at input before any window sees it, and the tool
// bars' drop-down menus.
#include "app/MainFrame.h"
#include "pages/PageMenus.h"
#include "platform/ui/KeyState.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

constexpr WParam kAmpersand = '&';
constexpr int kShortcutSet2 = 2;
constexpr int kShortcutSet3 = 3;

// The news pane's commands of the "PROCESS" popup.
Menu NewsProcessMenu() {
    return Menu({MenuItem::Command(33685, "新闻检索"), MenuItem::Command(33199, "新闻设置"),
                 MenuItem::Command(33664, "新闻滚动")});
}

}  // namespace

bool CMainFrame::PreTranslateMessage(const Message& message) {
    // NOTE: while the pages cycle the frame translates no key: the views get them all.
    if (message.number == WM_KEYDOWN && m_PageBook.AutoCycle() == 1) return false;
    if (message.number == WM_CHAR) {
        if (message.wParam == kAmpersand) return true;
        if (message.wParam == VK_ESCAPE && m_nShortcutVersion == kShortcutSet2) {
            if (IsSideBarVisible()) {
                HideSideBar();
                return true;
            }
            // Shown again, the key goes on to the accelerators below.
            OnViewSidebar();
        }
    }
    if (message.number == WM_KEYDOWN && message.wParam == VK_F8 && m_nShortcutVersion == kShortcutSet3 &&
        IsKeyHeld(VK_CONTROL)) {
        OpenOnlineService(this);
        return true;
    }
    return TranslateMainAccelerator(message);
}

bool CMainFrame::ShowToolBarDropDown(const ToolBarDropDown& notice) {
    struct DropDown {
        uint32_t button;
        Menu (*menu)();
    };
    // NOTE: 33595's popup is shown empty, as its menu is emptied before it
    // shows; 33612's, the chart menu's 报价类型, names no items yet, so it
    // shows none.
    static constexpr DropDown kDropDowns[] = {{33595, [] { return Menu(std::vector<MenuItem>{}); }},
                                              {33687, NewsProcessMenu},
                                              {33613, WindowOperationsMenu},
                                              {33614, IndicatorsMenu}};
    for (const DropDown& dropDown : kDropDowns) {
        if (dropDown.button != notice.commandId) continue;
        auto* bar = dynamic_cast<ToolBar*>(Window::FromHandle(notice.header.from));
        if (!bar) return false;
        const Rect button = bar->ButtonRect(dropDown.button);
        TrackPopupMenu(dropDown.menu(), bar->ClientToScreen(Point{button.left, button.bottom}), *this);
        return true;
    }
    return false;
}
