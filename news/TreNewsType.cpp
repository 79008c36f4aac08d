/*
 * Keeps the check boxes of a category tree in step with each other after a click. A press goes
 * from OnLButtonDown to ClickStateIcon, which derives the new state from the old one, and on to
 * SetCheckState, which writes the item, then its descendants, then its ancestors. The state images
 * in the tree are the only record of the choice, so the item must be written before its relatives
 * are worked out.
 */
#include "news/TreNewsType.h"

using namespace platform::ui;

// The pictures of the state images: every unchosen state an empty box, the
// chosen ones a ticked box.
CTreNewsType::CTreNewsType() {
    // The position in the list is the state image's number: 0 has no picture, 1 to 3 are empty
    // boxes, 4 and 5 ticked ones.
    SetStateLooks({StateLook::None, StateLook::Empty, StateLook::Empty, StateLook::Empty, StateLook::Checked,
                   StateLook::Checked});
}

void CTreNewsType::SetCheckState(TreeItem item, int stateImage, bool cascade) {
    if (!item) return;
    SetStateImage(item, stateImage);
    // A state of 0 or less is set on the item alone; children and parents keep theirs.
    if (stateImage <= 0) return;
    if (cascade) {
        if (stateImage == kBigCollapsed || stateImage == kBigExpanded) SetChildrenState(item, kNotChosen);
        if (stateImage == kBigChosen) SetChildrenState(item, kSubChosen);
    }
    UpdateParentState(item, stateImage);
}

void CTreNewsType::SetChildrenState(TreeItem item, int stateImage) {
    for (int i = 0; i < GetChildCount(item); ++i) {
        const TreeItem child = GetChildItem(item, i);
        // The first child always takes the state, the others only when they show one.
        if (i == 0 || GetStateImage(child) != 0) SetStateImage(child, stateImage);
        // The descent also goes below a child that was itself left without a state.
        SetChildrenState(child, stateImage);
    }
}

void CTreNewsType::UpdateParentState(TreeItem item, int stateImage) {
    const TreeItem parent = GetParentItem(item);
    // An item at the top is not compared with its siblings, so one big category never changes
    // another.
    if (!parent) {
        if (stateImage != kSubChosen) SetStateImage(item, stateImage);
        return;
    }
    // Siblings without a state image do not count as disagreeing.
    const auto differs = [&](TreeItem sibling) {
        return sibling != item && GetStateImage(sibling) != 0 && GetStateImage(sibling) != stateImage;
    };
    TreeItem different = nullptr;
    for (TreeItem next = GetNextSiblingItem(item); next && !different; next = GetNextSiblingItem(next))
        if (differs(next)) different = next;
    for (TreeItem previous = GetPrevSiblingItem(item); previous && !different; previous = GetPrevSiblingItem(previous))
        if (differs(previous)) different = previous;
    if (different) {
        // One chosen sub-category is enough to tick the ancestors. With siblings at 3 and 5,
        // clearing a third item finds the 5 and keeps them at 4.
        if (stateImage == kSubChosen || (stateImage == kNotChosen && GetStateImage(different) == kSubChosen))
            for (TreeItem up = parent; up; up = GetParentItem(up)) SetStateImage(up, kBigChosen);
        return;
    }
    if (GetStateImage(parent) == 0 || (stateImage == kNotChosen && !IsExpanded(parent))) return;
    // Here no sibling disagrees. If two children stand at 5 and 3 and the first is cleared, both
    // are 3 and an expanded parent goes to 2; if the second is chosen instead, the parent goes to
    // 4.
    SetStateImage(parent, stateImage == kNotChosen ? kBigExpanded : kBigChosen);
}

void CTreNewsType::ClickStateIcon(TreeItem item) {
    if (!item) return;
    // Read once, before any change: the paired tests below must see the state before the click, or
    // the second would undo what the first had just done.
    const int state = GetStateImage(item);
    if (GetParentItem(item)) {
        // For an item with a parent, any state other than 5 counts as not chosen, so the click
        // chooses it.
        SetCheckState(item, state == kSubChosen ? kNotChosen : kSubChosen, true);
        return;
    }
    if (GetChildCount(item) == 0) {
        if (state == kBigChosen) SetCheckState(item, kNotChosen, true);
        if (state == kNotChosen) SetCheckState(item, kBigChosen, true);
        return;
    }
    if (state == kBigCollapsed || state == kBigExpanded) SetCheckState(item, kBigChosen, true);
    if (state == kBigChosen) SetCheckState(item, IsExpanded(item) ? kBigExpanded : kBigCollapsed, true);
}

int CTreNewsType::OnCreate() {
    if (TreeCtrl::OnCreate() == -1) return -1;
    HandleItemMouse();
    return 0;
}

void CTreNewsType::OnLButtonDown(uint32_t flags, Point point) {
    bool onStateIcon = false;
    const TreeItem item = HitTest(point, &onStateIcon);
    // The state changes before the base class handles the press, which it gets whether or not the
    // icon was hit.
    if (item && onStateIcon) ClickStateIcon(item);
    TreeCtrl::OnLButtonDown(flags, point);
}
