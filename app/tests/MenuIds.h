#pragma once
// The command ids of a menu's items, its popups' items included.
#include <cstdint>
#include <vector>

#include "platform/ui/Menu.h"

inline void CollectMenuIds(const platform::ui::Menu& menu, std::vector<uint32_t>& ids) {
    for (int i = 0; i < menu.ItemCount(); ++i) {
        if (const platform::ui::Menu* popup = menu.SubMenu(i))
            CollectMenuIds(*popup, ids);
        else if (!menu.IsSeparator(i) && menu.ItemId(i) != 0)
            ids.push_back(menu.ItemId(i));
    }
}
