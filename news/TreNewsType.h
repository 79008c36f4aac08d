#pragma once
// The tree of news categories in the category combination dialogs: big
// categories with their sub-categories, chosen by a click on an item's
// state icon. A choice spreads to the children and the parents follow.
#include <cstdint>

#include "platform/ui/TreeCtrl.h"

class CTreNewsType : public platform::ui::TreeCtrl {
public:
    // State images.
    static constexpr int kBigCollapsed = 1;  // big category with sub-categories, not chosen
    static constexpr int kBigExpanded = 2;
    static constexpr int kNotChosen = 3;     // sub-category, or big category without any
    static constexpr int kBigChosen = 4;
    static constexpr int kSubChosen = 5;

    CTreNewsType();

    // Sets the item's state image; with `cascade` 1 or 2 clears every
    // descendant and 4 chooses them; the ancestors follow in every case.
    void SetCheckState(platform::ui::TreeItem item, int stateImage, bool cascade);
    // What a click on the item's state icon does.
    void ClickStateIcon(platform::ui::TreeItem item);

protected:
    // The clicks on the check boxes are the tree's own.
    int OnCreate() override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;

private:
    void SetChildrenState(platform::ui::TreeItem item, int stateImage);
    void UpdateParentState(platform::ui::TreeItem item, int stateImage);
};
