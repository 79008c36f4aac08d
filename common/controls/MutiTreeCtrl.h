#pragma once
// A tree with three-state check marks: a change to one item flows down to
// its descendants and up through its ancestors, so a parent shows checked
// when all its children are, empty when none is, partly checked otherwise.
#include <cstdint>

#include "platform/ui/TreeCtrl.h"

class CMutiTreeCtrl : public platform::ui::TreeCtrl {
public:
    static constexpr int kNoCheckBox = 0;
    static constexpr int kEmpty = 1;
    static constexpr int kPartly = 2;
    static constexpr int kChecked = 3;

    // Sets the item's state image; a check box state propagates upward
    // always and downward when `searchDown` says so.
    bool SetCheckState(platform::ui::TreeItem item, int stateImage, bool searchDown);
    // Checked becomes empty; anything else checked; both ways propagated.
    void ToggleCheck(platform::ui::TreeItem item);

protected:
    // The clicks on the check boxes are the tree's own.
    int OnCreate() override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) override;

private:
    void TravelChild(platform::ui::TreeItem item, int state);
    void TravelSiblingAndParent(platform::ui::TreeItem item, int state);
    bool HasCheckBox(platform::ui::TreeItem item) const { return GetStateImage(item) != kNoCheckBox; }
};
