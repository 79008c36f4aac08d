#pragma once
// A picture-only drop-down list of 49 x 12 pictures from the program's
// numbered images (the drawing palette's line styles); each item remembers
// its picture's id, which the dialog exchanges.
#include <cstdint>

#include "platform/ui/ComboBox.h"

class CSmallIconComboBox : public platform::ui::ComboBox {
public:
    // The selected item's picture id; 0 when nothing is selected.
    uint32_t GetCurIcon() const;
    // The new selection, or -1 with the selection kept when no item has the id.
    int SelectIcon(uint32_t iconId);
};

class CLargeIconComboBox : public CSmallIconComboBox {
public:
    static constexpr int kIconWidth = 49;
    static constexpr int kIconHeight = 12;

    // The new item's index; -1, nothing added, when the picture cannot be loaded.
    int AddIcon(uint32_t iconId);
};

// Saving, the variable takes the control's picture id; loading, the control
// selects the variable's.
void DDX_IconCombo(bool save, CSmallIconComboBox& control, uint32_t& iconId);
