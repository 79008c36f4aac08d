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

}  // namespace

bool CMainFrame::PreTranslateMessage(const Message& message) {
    // NOTE: while the pages cycle the frame translates no key: the views get them all.
    if (message.number == WM_KEYDOWN && m_PageBook.AutoCycle() == 1) return false;
    if (message.number == WM_CHAR) {
        if (message.wParam == kAmpersand) return true;
        if (message.wParam == VK_ESCAPE && m_Dialogs.ShortcutVersion() == kShortcutSet2) {
            if (m_SideBar.IsShown()) {
                m_SideBar.HideSideBar();
                return true;
            }
            // Shown again, the key goes on to the accelerators below.
            m_SideBar.OnViewSidebar();
        }
    }
    if (message.number == WM_KEYDOWN && message.wParam == VK_F8 && m_Dialogs.ShortcutVersion() == kShortcutSet3 &&
        IsKeyHeld(VK_CONTROL)) {
        OpenOnlineService(this);
        return true;
    }
    return TranslateMainAccelerator(message);
}

