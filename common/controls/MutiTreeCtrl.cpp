/*
 * Keeps a tree's check marks consistent after one item changes. SetCheckState sets the item,
 * pushes the state down through TravelChild when asked, then has TravelSiblingAndParent work out
 * the ancestors. A click on the state icon and the space bar both arrive through ToggleCheck,
 * which goes in both directions.
 */
#include "common/controls/MutiTreeCtrl.h"

#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

bool CMutiTreeCtrl::SetCheckState(TreeItem item, int stateImage, bool searchDown) {
    if (!item) return false;
    SetStateImage(item, stateImage);
    // Taking an item's check box away changes none of its relatives.
    if (stateImage == kNoCheckBox) return true;
    if (searchDown) TravelChild(item, stateImage);
    TravelSiblingAndParent(item, stateImage);
    return true;
}

void CMutiTreeCtrl::ToggleCheck(TreeItem item) {
    SetCheckState(item, GetStateImage(item) == kChecked ? kEmpty : kChecked, true);
}

void CMutiTreeCtrl::TravelChild(TreeItem item, int state) {
    TreeItem child = GetChildCount(item) > 0 ? GetChildItem(item, 0) : nullptr;
    if (!child) return;
    // NOTE: the first child takes the state even without a check box, as the
    // original walk does; later siblings only when they have one.
    SetStateImage(child, state);
    TravelChild(child, state);
    for (TreeItem sibling = GetNextSiblingItem(child); sibling; sibling = GetNextSiblingItem(sibling)) {
        if (!HasCheckBox(sibling)) continue;
        SetStateImage(sibling, state);
        TravelChild(sibling, state);
    }
}

// Climbs a level at a time while the siblings with check boxes agree with the new state. When the
// last empty child of three is checked, the parent becomes checked and is then compared with its
// own siblings; had another child been empty, the parent would become partly checked.
void CMutiTreeCtrl::TravelSiblingAndParent(TreeItem item, int state) {
    for (TreeItem parent = GetParentItem(item); parent; item = parent, parent = GetParentItem(item)) {
        bool differs = false;
        for (TreeItem next = GetNextSiblingItem(item); next && !differs; next = GetNextSiblingItem(next))
            differs = HasCheckBox(next) && GetStateImage(next) != state;
        for (TreeItem previous = GetPrevSiblingItem(item); previous && !differs;
             previous = GetPrevSiblingItem(previous))
            differs = HasCheckBox(previous) && GetStateImage(previous) != state;
        if (differs) {
            // One differing sibling settles every level above, since no ancestor can then be
            // uniform.
            for (TreeItem ancestor = parent; ancestor; ancestor = GetParentItem(ancestor))
                if (HasCheckBox(ancestor)) SetStateImage(ancestor, kPartly);
            return;
        }
        if (HasCheckBox(parent)) SetStateImage(parent, state);
    }
}

int CMutiTreeCtrl::OnCreate() {
    if (TreeCtrl::OnCreate() == -1) return -1;
    HandleItemMouse();
    return 0;
}

void CMutiTreeCtrl::OnLButtonDown(uint32_t flags, Point point) {
    bool onStateIcon = false;
    TreeItem item = HitTest(point, &onStateIcon);
    if (item && onStateIcon) ToggleCheck(item);
    TreeCtrl::OnLButtonDown(flags, point);
}

void CMutiTreeCtrl::OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) {
    if (key != VK_SPACE) {
        TreeCtrl::OnKeyDown(key, repeatCount, flags);
        return;
    }
    // The space bar only toggles; the tree does not act on it.
    TreeItem caret = GetSelectedItem();
    if (caret && HasCheckBox(caret)) ToggleCheck(caret);
}
