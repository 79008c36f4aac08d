#pragma once
// What a tree item's state image shows on the screen, read from the pixels
// of its check box's place: "none", "empty" or "ticked".
#include <string>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Color.h"
#include "platform/ui/TreeCtrl.h"

// `shown` is the tree's client area; `box` the place of the item's check box
// (taken while it showed one, for an item that may show none).
inline std::string StateBoxLook(const platform::ui::Bitmap& shown, const platform::ui::TreeCtrl& tree,
                                platform::ui::TreeItem item, const platform::ui::Rect& box) {
    using platform::ui::ColorRef;
    const platform::ui::Rect row = tree.GetItemRect(item);
    const auto ink = [&](int x, int y) { return shown.GetPixel(x, y) != shown.GetPixel(row.right - 10, y); };
    const auto dark = [&](int x, int y) {
        const ColorRef c = shown.GetPixel(x, y);
        return (platform::ui::RedOf(c) + platform::ui::GreenOf(c) + platform::ui::BlueOf(c)) / 3 < 0x80;
    };
    // The box's top edge, and the mark inside its frame.
    int frame = 0, mark = 0;
    for (int x = box.left - 1; x < box.right - 1; ++x) frame += ink(x, box.top);
    for (int y = box.top + 2; y < box.bottom - 2; ++y)
        for (int x = box.left + 1; x < box.right - 3; ++x) mark += dark(x, y);
    if (frame < box.Width() / 2) return "none";
    return mark >= 5 ? "ticked" : "empty";
}
