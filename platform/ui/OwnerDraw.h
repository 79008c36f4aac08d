#pragma once
// What an owner-drawn control is told when one of its items is to be drawn:
// the item, what to draw and the item's state, its rectangle in the context
// it is given.
#include <cstdint>

#include "platform/ui/Geometry.h"

namespace platform::ui {

inline constexpr uint32_t ODA_DRAWENTIRE = 0x1;
inline constexpr uint32_t ODA_SELECT = 0x2;
inline constexpr uint32_t ODA_FOCUS = 0x4;

inline constexpr uint32_t ODS_SELECTED = 0x1;
inline constexpr uint32_t ODS_GRAYED = 0x2;
inline constexpr uint32_t ODS_DISABLED = 0x4;
inline constexpr uint32_t ODS_FOCUS = 0x10;

struct DrawItemInfo {
    int itemID = -1;
    uint32_t itemAction = ODA_DRAWENTIRE;
    uint32_t itemState = 0;
    Rect rcItem;
    uintptr_t itemData = 0;
};

}  // namespace platform::ui
