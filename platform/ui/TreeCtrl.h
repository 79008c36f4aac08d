#pragma once
// A tree of texts, each item with a number of the program's. A double click
// reaches the parent as NM_DBLCLK.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Control.h"

namespace platform::ui {

inline constexpr uint32_t NM_DBLCLK = 0xFFFD;

// An item of the tree; null for none (and for the roots' parent).
using TreeItem = void*;

class TreeCtrl : public Control {
public:
    TreeItem InsertItem(std::string_view gbk, TreeItem parent = nullptr);
    void DeleteItem(TreeItem item);
    void DeleteAllItems();
    TreeItem GetSelectedItem() const;
    void SelectItem(TreeItem item);
    TreeItem GetParentItem(TreeItem item) const;
    TreeItem GetRootItem(int index) const;
    int GetChildCount(TreeItem item) const;
    TreeItem GetChildItem(TreeItem item, int index) const;
    std::string GetItemText(TreeItem item) const;
    void SetItemData(TreeItem item, uintptr_t data);
    uintptr_t GetItemData(TreeItem item) const;
    void Expand(TreeItem item, bool expand);
    bool IsExpanded(TreeItem item) const;
    void SetItemBold(TreeItem item);
    void EnsureVisible(TreeItem item);
    // Siblings in tree order; null past either end.
    TreeItem GetNextSiblingItem(TreeItem item) const;
    TreeItem GetPrevSiblingItem(TreeItem item) const;
    // What a state image shows before the item's text.
    enum class StateLook { None, Empty, Partly, Checked };
    // The tree's state images, by index from 0; an index past the table
    // shows nothing. By default 0 none, 1 empty, 2 partly checked, 3 checked.
    void SetStateLooks(std::vector<StateLook> looks);
    // The item's state image by its index. The user's clicks do not change
    // it by themselves.
    void SetStateImage(TreeItem item, int stateImage);
    int GetStateImage(TreeItem item) const;
    // The item's row and the place of its state image, in client coordinates;
    // empty for an item not shown.
    Rect GetItemRect(TreeItem item) const;
    Rect GetStateIconRect(TreeItem item) const;
    // The item at a client point, and whether the point is on its check box.
    TreeItem HitTest(Point point, bool* onStateIcon) const;
    // From here on the pointer's presses and moves over the items reach the
    // tree's own mouse handlers first, in client coordinates; what they
    // leave to the default still selects, expands and scrolls.
    void HandleItemMouse();

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;

private:
    StateLook LookOf(int stateImage) const;

    bool itemMouseHandled_ = false;
    std::vector<StateLook> stateLooks_{StateLook::None, StateLook::Empty, StateLook::Partly, StateLook::Checked};
};

}  // namespace platform::ui
