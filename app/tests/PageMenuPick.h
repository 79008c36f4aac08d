#pragma once
// A right click on a pane's view and an item of the page's menu picked by
// its texts, as a person picks it: the popup's texts lead to the item, a
// grey item is not picked.
#include <functional>
#include <optional>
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

// A right click at the point (a third of the view's width and height when
// none is given), the menu it shows answered by `answer`; false unless
// exactly one menu showed and the answer picked an item.
inline bool RightClickPickingFromMenu(platform::ui::Window& view,
                                      const std::function<uint32_t(const platform::ui::Menu&)>& answer,
                                      std::optional<platform::ui::Point> point = std::nullopt) {
    using namespace platform::ui;
    uint32_t picked = 0;
    int popups = 0;
    SetPopupAnswerForTests([&](const Menu& menu) -> uint32_t {
        // One click, one menu: a second popup would be a fault of the view.
        if (popups++ > 0) return 0;
        picked = answer(menu);
        return picked;
    });
    const Point at = point.value_or(Point{view.ClientRect().Width() / 3, view.ClientRect().Height() / 3});
    view.SendMessage(WM_RBUTTONDOWN, 0, MakeLParam(at.x, at.y));
    view.SendMessage(WM_RBUTTONUP, 0, MakeLParam(at.x, at.y));
    // A zoomed page's views post the click on to their page, which shows the menu then.
    ProcessPendingEvents();
    SetPopupAnswerForTests(nullptr);
    ProcessPendingEvents();
    return popups == 1 && picked != 0;
}

// The command of the item the texts lead to, as a person follows them
// through the menu's popups; 0 when they lead to none or to a popup.
// `offered` receives the texts of the popup that holds the item.
inline uint32_t ItemByTexts(const platform::ui::Menu& menu, const std::vector<std::string>& path,
                            std::vector<std::string>* offered = nullptr) {
    uint32_t picked = 0;
    const platform::ui::Menu* level = &menu;
    for (size_t step = 0; level && step < path.size(); ++step) {
        const platform::ui::Menu* next = nullptr;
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
    return picked;
}

// False when the item is missing or grey. `offered` receives the texts of
// the popup that holds the item.
inline bool PickFromPageMenu(CChildFrame& page, platform::ui::Window& view, const std::vector<std::string>& path,
                             std::vector<std::string>* offered = nullptr) {
    if (offered) offered->clear();
    return RightClickPickingFromMenu(view, [&](const platform::ui::Menu& menu) -> uint32_t {
        const uint32_t picked = ItemByTexts(menu, path, offered);
        return picked && PageMenuState(page, picked).enabled ? picked : 0;
    });
}

// The texts leading to the item that sends the command in the menu or its
// submenus; empty when no item sends it.
inline std::vector<std::string> MenuPathOf(const platform::ui::Menu& menu, uint32_t id) {
    for (int i = 0; i < menu.ItemCount(); ++i) {
        std::vector<std::string> path;
        if (const platform::ui::Menu* sub = menu.SubMenu(i)) {
            path = MenuPathOf(*sub, id);
            if (path.empty()) continue;
        } else if (menu.ItemId(i) != id) {
            continue;
        }
        path.insert(path.begin(), ShownMenuText(menu.ItemText(i)));
        return path;
    }
    return {};
}

// A person's pick of the item that sends the command in the menu a right
// click on the view shows: the item is found by the command, then picked by
// its texts. False when the menu has no such item or it is grey. The click
// lands at `at` when given (a chart's pane takes the click's indicator).
inline bool PickPageMenuItemOf(CChildFrame& page, platform::ui::Window& view, uint32_t id,
                               std::optional<platform::ui::Point> at = std::nullopt) {
    return RightClickPickingFromMenu(
        view,
        [&](const platform::ui::Menu& menu) -> uint32_t {
            const uint32_t picked = ItemByTexts(menu, MenuPathOf(menu, id));
            return picked && PageMenuState(page, picked).enabled ? picked : 0;
        },
        at);
}

// The same in the menu of the page's active pane.
inline bool PickActivePaneItemOf(CChildFrame& page, uint32_t id) {
    platform::ui::Window* view = page.ActiveView();
    return view && PickPageMenuItemOf(page, *view, id);
}
