#pragma once
// A slot of a page frame's colour table and the colour chosen for it.
#include "platform/ui/Color.h"

struct PageSlotColor {
    int slot;
    platform::ui::ColorRef color;
    bool operator==(const PageSlotColor&) const = default;
};
