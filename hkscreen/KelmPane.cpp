/*
 * Connects a pane to the screen window around it without knowing that screen's class. OnMessage
 * and OnCommand pick out code changes and screen commands and hand the rest to Window, and each of
 * the two looks the screen up through Screen() when it is needed. History and quote commands and
 * code changes are posted, so the screen acts after the pane's handler has returned, while Esc is
 * sent at once.
 */
#include "hkscreen/KelmPane.h"

#include <cstring>
#include <memory>

#include "chart/ChartMessages.h"
#include "chart/ViewServices.h"
#include "chart/ShortcutAction.h"
#include "hkscreen/KelmMessages.h"
#include "pages/ChildFrame.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Payload.h"
#include "platform/ui/VirtualKeys.h"

using platform::ui::LParam;
using platform::ui::LResult;
using platform::ui::Payload;
using platform::ui::Point;
using platform::ui::WParam;
using platform::ui::Window;
using namespace platform::ui;

Window* CKelmPane::Screen() const {
    for (Window* window = Parent(); window; window = window->Parent())
        if (dynamic_cast<KelmScreenMark*>(window)) return window;
    return nullptr;
}

LResult CKelmPane::ForwardChangeCode(WParam wParam, LParam lParam) {
    if (wParam == kChangeCodeBorrowed) return 0;
    const char* code = ChangeCodeText(CurrentMessage(), wParam, lParam);
    Window* screen = Screen();
    if (!screen || !code) return 0;
    // make_unique zeroes the 7 bytes and strncpy writes at most 6, so the block stays
    // NUL-terminated and a longer code is cut. The payload owns this copy because the post returns
    // before the screen reads it.
    auto block = std::make_unique<char[]>(7);
    std::strncpy(block.get(), code, 6);
    screen->PostMessage(WM_CHANGE_CODE, wParam, 0, Payload(std::move(block)));
    return static_cast<LResult>(wParam);
}

bool CKelmPane::OnScreenCommand(uint32_t id) {
    Window* screen = Screen();
    if (id == ID_QUOTE_LIST_SCREEN) {
        ShowHiddenMenuBar();
        // NOTE: sent once: a second, posted Esc would reach a screen the
        // first one has already replaced.
        if (screen) screen->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        return true;
    }
    if (id == ID_HISTORY_SCREEN) {
        if (screen) screen->PostMessage(WM_KELM_HISTORY_PAGE);
        return true;
    }
    // A known command returns true even when no screen was found, so Window::OnCommand does not
    // get it.
    if (id == ID_TRADE_DETAIL_SCREEN) {
        if (screen) screen->PostMessage(WM_KELM_QUOTE_PAGE);
        return true;
    }
    return false;
}

void CKelmPane::OnRButtonDown(uint32_t, Point point) {
    CChildFrame* frame = CChildFrame::Holding(*this);
    if (!frame) return;
    const Point at = frame->ScreenToClient(ClientToScreen(point));
    frame->PostMessage(WM_RBUTTONDOWN, 0, platform::ui::MakeLParam(at.x, at.y));
}

bool CKelmPane::OnCommand(uint32_t id, uint32_t notifyCode) {
    return OnScreenCommand(id) || Window::OnCommand(id, notifyCode);
}

LResult CKelmPane::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    if (number == WM_CHANGE_CODE) return ForwardChangeCode(wParam, lParam);
    return Window::OnMessage(number, wParam, lParam);
}
