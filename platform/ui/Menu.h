#pragma once
// Menus by command id, built from tables in code. A chosen item reaches its
// owner window as WM_COMMAND; before a menu opens, each item's state is
// asked through the owner's command route (CommandState). Texts are GBK:
// "&" marks the mnemonic, a tab starts the shortcut text.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Geometry.h"

class QMenu;
class QMenuBar;
class QWidget;

namespace platform::ui {

class Window;

struct MenuItem {
    uint32_t id = 0;  // 0 without items: a separator
    std::string text;
    std::vector<MenuItem> items;
    bool popup = false;

    static MenuItem Command(uint32_t id, std::string text) { return MenuItem{id, std::move(text), {}, false}; }
    static MenuItem Separator() { return MenuItem{}; }
    static MenuItem Popup(std::string text, std::vector<MenuItem> items) {
        return MenuItem{0, std::move(text), std::move(items), true};
    }
};

class Menu {
public:
    Menu();
    explicit Menu(const std::vector<MenuItem>& items);
    Menu(const Menu& other);
    Menu& operator=(const Menu& other);
    ~Menu();

    int ItemCount() const;
    uint32_t ItemId(int position) const;
    std::string ItemText(int position) const;
    bool IsSeparator(int position) const;
    // Null when the item is no popup.
    Menu* SubMenu(int position);
    const Menu* SubMenu(int position) const;
    void AppendItem(uint32_t id, std::string_view text);
    void AppendSeparator();
    void AppendPopup(std::string_view text, const Menu& popup);
    // Put before the item at `position`; at the end when there is none.
    void InsertItem(int position, uint32_t id, std::string_view text);
    void InsertPopup(int position, std::string_view text, const Menu& popup);
    bool RemoveItem(int position);
    // Searched in this menu and its popups.
    bool EnableItem(uint32_t id, bool enable);
    bool CheckItem(uint32_t id, bool check);
    bool IsItemEnabled(uint32_t id) const;
    bool IsItemChecked(uint32_t id) const;

    // Fills `target` with the items; their states come from `owner`'s route
    // each time a menu opens. With `sendChoice` a chosen item is sent to
    // `owner` at once.
    void Fill(QMenu& target, Window& owner, bool sendChoice) const;

private:
    struct Entry;
    const Entry* Find(uint32_t id) const;
    Entry* Find(uint32_t id);
    std::vector<Entry> entries_;
};

// Fills a menu bar with the popups of `menu`; chosen items are sent to `owner`.
void FillMenuBar(QMenuBar& target, const Menu& menu, Window& owner);

// Shows `menu` as a pop-up at a screen point. The chosen command is posted
// to `owner` as WM_COMMAND and returned; 0 when none was chosen. With
// `returnOnly` nothing is posted.
uint32_t TrackPopupMenu(const Menu& menu, Point screenPoint, Window& owner, bool returnOnly = false);

// Tests choose from pop-up menus instead of a person: the answer returns the
// command id (0 for none).
void SetPopupAnswerForTests(std::function<uint32_t(const Menu& menu)> answer);

}  // namespace platform::ui
