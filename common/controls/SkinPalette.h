#pragma once
// The colours of the current skin that the skinned controls read at every
// paint. The page frame sets them whenever it applies a skin; until then
// they are the first skin's.
#include "platform/ui/Color.h"

struct SkinPaletteColors {
    platform::ui::ColorRef buttonFace = 0x000000;
    platform::ui::ColorRef downText = 0xFFFFFF;
    platform::ui::ColorRef upText = 0xFFFFFF;
    platform::ui::ColorRef downPanel = 0x000000;
    friend bool operator==(const SkinPaletteColors&, const SkinPaletteColors&) = default;
};

SkinPaletteColors& SkinPalette();
