#pragma once
// A person's pick of the menu bar's item that sends a command: the item is
// found by the command, then chosen by its popup's title and its own text.
#include <cstdint>
#include <string>

#include "app/MainFrame.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TestSupport.h"

// Where the command stands in the menu bar: its popup's title and its own
// text (found in the popup or its submenus); false when no item sends it.
inline bool FindMenuBarItem(const platform::ui::Menu& menu, uint32_t id, std::string& popupTitle,
                            std::string& itemText) {
    for (int i = 0; i < menu.ItemCount(); ++i) {
        const platform::ui::Menu* popup = menu.SubMenu(i);
        if (!popup) continue;
        for (int j = 0; j < popup->ItemCount(); ++j) {
            const platform::ui::Menu* inner = popup->SubMenu(j);
            const int count = inner ? inner->ItemCount() : 1;
            for (int k = 0; k < count; ++k) {
                if ((inner ? inner->ItemId(k) : popup->ItemId(j)) != id) continue;
                popupTitle = menu.ItemText(i);
                itemText = inner ? inner->ItemText(k) : popup->ItemText(j);
                return true;
            }
        }
    }
    return false;
}

// False when no item sends the command or its item is grey.
inline bool PickMenuBarItemOf(CMainFrame& frame, uint32_t id) {
    std::string popupTitle, itemText;
    return FindMenuBarItem(frame.MenuBarWindow().GetMenu(), id, popupTitle, itemText) &&
           platform::ui::ChooseMenuBarItem(frame.MenuBarWindow(), popupTitle, itemText);
}
