/*
 * Keeps a picture id as each item's data, so selecting, looking up and exchanging with a dialog go
 * by id, not by index. AddIcon scales each picture to one size before adding it.
 */
#include "common/controls/LargeIconComboBox.h"

#include <optional>

#include "platform/ui/DeviceContext.h"
#include "platform/ui/NumberedBitmap.h"

using namespace platform::ui;

uint32_t CSmallIconComboBox::GetCurIcon() const {
    const int selected = GetCurSel();
    return selected < 0 ? 0 : static_cast<uint32_t>(GetItemData(selected));
}

int CSmallIconComboBox::SelectIcon(uint32_t iconId) {
    for (int i = 0; i < GetCount(); ++i)
        if (static_cast<uint32_t>(GetItemData(i)) == iconId) return SetCurSel(i);
    return -1;
}

int CLargeIconComboBox::AddIcon(uint32_t iconId) {
    // Loaded before an item is added, so a missing picture leaves the list unchanged.
    const std::optional<Bitmap> picture = LoadNumberedBitmap(iconId);
    if (!picture) return -1;
    // Shown at 49 x 12 whatever the file's size.
    Bitmap icon(kIconWidth, kIconHeight);
    {
        // The inner block ends the device context's hold on the bitmap before the item gets it.
        DeviceContext dc(icon);
        dc.StretchBlt(Rect{0, 0, kIconWidth, kIconHeight}, *picture, Rect{0, 0, picture->Width(), picture->Height()},
                      SRCCOPY);
    }
    const int index = AddString("");
    if (index < 0) return -1;
    SetItemData(index, iconId);
    SetItemImage(index, icon);
    return index;
}

void DDX_IconCombo(bool save, CSmallIconComboBox& control, uint32_t& iconId) {
    if (save)
        iconId = control.GetCurIcon();
    else
        control.SelectIcon(iconId);
}
