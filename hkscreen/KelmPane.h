#pragma once
// What every pane of the Hong Kong screen shares: it finds its screen by
// walking up its parents, passes code changes on to it, turns the context
// menu's screen commands into the screen's messages, and hands a right click
// to the page frame, whose context menu the screen's page shows.
#include <cstdint>

#include "platform/ui/Window.h"

// Marks the screen window the panes look for.
class KelmScreenMark {
public:
    virtual ~KelmScreenMark() = default;
};

class CKelmPane : public platform::ui::Window {
public:
    // The enclosing screen, null when the pane is not inside one.
    platform::ui::Window* Screen() const;

protected:
    // WM_CHANGE_CODE: a borrowed code (-11) is left alone and 0 returned;
    // any other is posted on to the screen with its code, and wParam returned.
    platform::ui::LResult ForwardChangeCode(platform::ui::WParam wParam, platform::ui::LParam lParam);
    // 32849 (back to the quote list: Esc for the screen), 32941 (history
    // page) and 32963 (quote page); false for any other command.
    bool OnScreenCommand(uint32_t id);
    // The right click goes to the page frame, in its client coordinates.
    void OnRButtonDown(uint32_t flags, platform::ui::Point point) override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam, platform::ui::LParam lParam) override;
};
