/*
 * Keeps a menu as a tree of entries and copies it into Qt menus on demand. Fill makes the actions,
 * stores each command's id and state on them, and has UpdateActions ask the owner's route whenever
 * a menu is about to show. A choice from a menu bar is sent as the action triggers, while
 * TrackPopupMenu reads the id from the action that exec returns. Filled widgets keep no link to
 * the Menu, so later changes to it show only after another fill.
 */
#include "platform/ui/Menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

#include "platform/ui/CommandState.h"
#include "platform/ui/Messages.h"
#include "platform/ui/QtText.h"
#include "platform/ui/Window.h"

namespace platform::ui {

// A command, a separator, or a popup when `popup` is set. The entry owns its popup, and a copy
// clones the whole subtree, so two menus never share entries.
struct Menu::Entry {
    uint32_t id = 0;
    std::string text;
    bool separator = false;
    bool enabled = true;
    bool checked = false;
    std::unique_ptr<Menu> popup;

    Entry() = default;
    Entry(const Entry& other)
        : id(other.id), text(other.text), separator(other.separator), enabled(other.enabled), checked(other.checked),
          popup(other.popup ? std::make_unique<Menu>(*other.popup) : nullptr) {}
    Entry& operator=(const Entry& other) {
        // The full copy is made before anything here is released, so a copy that throws leaves
        // this entry as it was, and `other` may even lie inside this entry's own popup.
        if (this != &other) *this = Entry(other);
        return *this;
    }
    Entry(Entry&&) = default;
    Entry& operator=(Entry&&) = default;
};

namespace {
// While this function is empty, TrackPopupMenu shows a real menu.
std::function<uint32_t(const Menu&)>& PopupAnswer() {
    static std::function<uint32_t(const Menu&)> answer;
    return answer;
}

// Asks the owner's route for the state of every command of `menu`.
void UpdateActions(QMenu& menu, WindowHandle owner) {
    Window* window = Window::FromHandle(owner);
    if (!window) return;
    for (QAction* action : menu.actions()) {
        // A submenu's commands are not visited here: Fill connected the submenu to its own update.
        if (action->isSeparator() || action->menu()) continue;
        CommandState state;
        state.id = action->data().toUInt();
        // Each opening starts from the state stored by Fill, not from the last answer, so a
        // command the route leaves alone goes back to the menu's own state. A text set by the
        // route stays until another replaces it.
        state.enabled = action->property("enabledByMenu").toBool();
        state.checked = action->property("checkedByMenu").toBool();
        window->RouteCommandUpdate(state);
        action->setEnabled(state.enabled);
        // Only a checkable action can show a mark, so this comes before setChecked. Once
        // checkable, the action stays so.
        action->setCheckable(state.checked || action->isCheckable());
        action->setChecked(state.checked);
        if (state.text) action->setText(ToQString(*state.text));
    }
}
}  // namespace

// An item that has items becomes a popup even without the flag, and its id is dropped. The flag is
// needed only for an empty popup; with no flag, items or id, the result is a separator and the
// text is ignored.
Menu::Menu(const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        if (item.popup || !item.items.empty())
            AppendPopup(item.text, Menu(item.items));
        else if (item.id == 0)
            AppendSeparator();
        else
            AppendItem(item.id, item.text);
    }
}

// These are defaulted here, where Entry is complete, because the vector needs the full type to
// copy or destroy its elements.
Menu::Menu() = default;
Menu::Menu(const Menu& other) = default;
Menu& Menu::operator=(const Menu& other) = default;
Menu::~Menu() = default;

int Menu::ItemCount() const { return static_cast<int>(entries_.size()); }

// Popups, separators and positions out of range all give 0; SubMenu and IsSeparator tell them
// apart.
uint32_t Menu::ItemId(int position) const {
    return position >= 0 && position < ItemCount() ? entries_[position].id : 0;
}

std::string Menu::ItemText(int position) const {
    return position >= 0 && position < ItemCount() ? entries_[position].text : std::string();
}

bool Menu::IsSeparator(int position) const {
    return position >= 0 && position < ItemCount() && entries_[position].separator;
}

// The entry keeps ownership. The pointer outlives insertions beside it, since entries move their
// popup by pointer, but not the removal of its entry or an assignment to this menu.
Menu* Menu::SubMenu(int position) {
    return position >= 0 && position < ItemCount() ? entries_[position].popup.get() : nullptr;
}

const Menu* Menu::SubMenu(int position) const {
    return position >= 0 && position < ItemCount() ? entries_[position].popup.get() : nullptr;
}

void Menu::AppendItem(uint32_t id, std::string_view text) {
    Entry entry;
    entry.id = id;
    entry.text = std::string(text);
    entries_.push_back(std::move(entry));
}

void Menu::AppendSeparator() {
    Entry entry;
    entry.separator = true;
    entries_.push_back(std::move(entry));
}

// `popup` is copied, so changing it afterwards has no effect here; go through SubMenu instead.
void Menu::AppendPopup(std::string_view text, const Menu& popup) {
    Entry entry;
    entry.text = std::string(text);
    entry.popup = std::make_unique<Menu>(popup);
    entries_.push_back(std::move(entry));
}

void Menu::InsertItem(int position, uint32_t id, std::string_view text) {
    Entry entry;
    entry.id = id;
    entry.text = std::string(text);
    // Positions are clamped to the ends: in a menu of 3 items, 10 inserts at 3, after the last,
    // and -1 at 0, before the first.
    entries_.insert(entries_.begin() + std::clamp(position, 0, ItemCount()), std::move(entry));
}

void Menu::InsertPopup(int position, std::string_view text, const Menu& popup) {
    Entry entry;
    entry.text = std::string(text);
    entry.popup = std::make_unique<Menu>(popup);
    entries_.insert(entries_.begin() + std::clamp(position, 0, ItemCount()), std::move(entry));
}

bool Menu::RemoveItem(int position) {
    if (position < 0 || position >= ItemCount()) return false;
    entries_.erase(entries_.begin() + position);
    return true;
}

// The search itself changes nothing, so the cast only lets both versions share one loop.
const Menu::Entry* Menu::Find(uint32_t id) const { return const_cast<Menu*>(this)->Find(id); }

// Goes depth first in display order, so of two entries with the same id the first is found, and
// EnableItem or CheckItem changes that one alone. A popup's own entry never matches.
Menu::Entry* Menu::Find(uint32_t id) {
    for (Entry& entry : entries_) {
        if (!entry.separator && !entry.popup && entry.id == id) return &entry;
        if (entry.popup)
            if (Entry* found = entry.popup->Find(id)) return found;
    }
    return nullptr;
}

bool Menu::EnableItem(uint32_t id, bool enable) {
    Entry* entry = Find(id);
    if (entry) entry->enabled = enable;
    return entry != nullptr;
}

bool Menu::CheckItem(uint32_t id, bool check) {
    Entry* entry = Find(id);
    if (entry) entry->checked = check;
    return entry != nullptr;
}

bool Menu::IsItemEnabled(uint32_t id) const {
    const Entry* entry = Find(id);
    return entry && entry->enabled;
}

bool Menu::IsItemChecked(uint32_t id) const {
    const Entry* entry = Find(id);
    return entry && entry->checked;
}

void FillMenuBar(QMenuBar& target, const Menu& menu, Window& owner) {
    // NOTE: the old popups go once the event that refills the bar is done:
    // the item chosen in one of them may be what refills it.
    for (QAction* action : target.actions())
        if (QMenu* popup = action->menu(); popup && popup->parent() == &target) popup->deleteLater();
    // Clearing takes the actions off the bar but leaves the popup menus alive as its children,
    // which is why they are deleted separately above.
    target.clear();
    // Only popups go on the bar; commands and separators at the top level are skipped.
    for (int i = 0; i < menu.ItemCount(); ++i)
        if (const Menu* popup = menu.SubMenu(i)) popup->Fill(*target.addMenu(ToQString(menu.ItemText(i))), owner, true);
}

void Menu::Fill(QMenu& target, Window& owner, bool sendChoice) const {
    // The connections below hold the handle, not the window, so a menu that outlives its owner
    // finds no window and sends nothing.
    const WindowHandle handle = owner.Handle();
    for (const Entry& entry : entries_) {
        if (entry.separator) {
            target.addSeparator();
        } else if (entry.popup) {
            QMenu* sub = target.addMenu(ToQString(entry.text));
            entry.popup->Fill(*sub, owner, sendChoice);
        } else {
            QAction* action = target.addAction(ToQString(entry.text));
            action->setData(entry.id);
            // UpdateActions reads these two properties by the same names, so both places must
            // change together.
            action->setProperty("enabledByMenu", entry.enabled);
            action->setProperty("checkedByMenu", entry.checked);
            action->setEnabled(entry.enabled);
            action->setCheckable(entry.checked);
            action->setChecked(entry.checked);
            // TrackPopupMenu passes false because it delivers the choice itself; connecting here
            // too would deliver it twice.
            if (sendChoice) {
                const uint32_t id = entry.id;
                QObject::connect(action, &QAction::triggered, action, [handle, id] {
                    if (Window* window = Window::FromHandle(handle)) window->SendMessage(WM_COMMAND, MakeWParam(id, 0));
                });
            }
        }
    }
    // `target` is also the context object, so the connection ends with the menu and the captured
    // reference can't outlive it.
    QObject::connect(&target, &QMenu::aboutToShow, &target, [&target, handle] { UpdateActions(target, handle); });
}

uint32_t TrackPopupMenu(const Menu& menu, Point screenPoint, Window& owner, bool returnOnly) {
    uint32_t chosen = 0;
    // A test's answer replaces only the display. No QMenu is made, so the route is not asked for
    // states, and the answer sees the menu's own.
    if (PopupAnswer()) {
        chosen = PopupAnswer()(menu);
    } else {
        QMenu popup;
        menu.Fill(popup, owner, false);
        // A menu closed without a choice gives null, and `chosen` stays 0.
        if (QAction* action = popup.exec(QPoint(screenPoint.x, screenPoint.y))) chosen = action->data().toUInt();
    }
    // Posted rather than sent, so the command runs from the event loop and not inside this call.
    if (chosen && !returnOnly) owner.PostMessage(WM_COMMAND, MakeWParam(chosen, 0));
    return chosen;
}

void SetPopupAnswerForTests(std::function<uint32_t(const Menu& menu)> answer) { PopupAnswer() = std::move(answer); }

}  // namespace platform::ui
