#pragma once
// A right click on a pane's view and an item of the page's menu picked by
// its texts, as a person picks it: the popup's texts lead to the item, a
// grey item is not picked.
#include <string>
#include <vector>

#include "pages/ChildFrame.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestSupport.h"

// The text of a menu item without its shortcut column.
inline std::string ShownMenuText(const std::string& text) { return text.substr(0, text.find('\t')); }

// The id of the item of this text in a menu or its popups; 0 for none.
inline uint32_t FindCommand(const platform::ui::Menu& menu, const std::string& text) {
    for (int i = 0; i < menu.ItemCount(); ++i) {
        if (const platform::ui::Menu* popup = menu.SubMenu(i)) {
            if (const uint32_t id = FindCommand(*popup, text)) return id;
        } else if (menu.ItemText(i) == text) {
            return menu.ItemId(i);
        }
    }
    return 0;
}

// The state the page's menus show an item in.
inline platform::ui::CommandState PageMenuState(CChildFrame& page, uint32_t id) {
    platform::ui::CommandState state;
    state.id = id;
    page.RouteCommandUpdate(state);
    return state;
}

// False when the item is missing or grey. `offered` receives the texts of
// the popup that holds the item.
inline bool PickFromPageMenu(CChildFrame& page, platform::ui::Window& view, const std::vector<std::string>& path,
                             std::vector<std::string>* offered = nullptr) {
    using namespace platform::ui;
    uint32_t picked = 0;
    if (offered) offered->clear();
    int popups = 0;
    SetPopupAnswerForTests([&](const Menu& menu) -> uint32_t {
        // One click, one menu: a second popup would be a fault of the view.
        if (popups++ > 0) return 0;
        const Menu* level = &menu;
        for (size_t step = 0; level && step < path.size(); ++step) {
            const Menu* next = nullptr;
            for (int i = 0; i < level->ItemCount(); ++i) {
                if (ShownMenuText(level->ItemText(i)) != path[step]) continue;
                if (step + 1 == path.size()) {
                    if (!level->SubMenu(i)) picked = level->ItemId(i);
                    for (int j = 0; offered && j < level->ItemCount(); ++j)
                        offered->push_back(ShownMenuText(level->ItemText(j)));
                }
                next = level->SubMenu(i);
                break;
            }
            level = next;
        }
        if (picked && !PageMenuState(page, picked).enabled) picked = 0;
        return picked;
    });
    const Point at{view.ClientRect().Width() / 3, view.ClientRect().Height() / 3};
    view.SendMessage(WM_RBUTTONDOWN, 0, MakeLParam(at.x, at.y));
    view.SendMessage(WM_RBUTTONUP, 0, MakeLParam(at.x, at.y));
    // A zoomed page's views post the click on to their page, which shows the menu then.
    ProcessPendingEvents();
    SetPopupAnswerForTests(nullptr);
    ProcessPendingEvents();
    return popups == 1 && picked != 0;
}
