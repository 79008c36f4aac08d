/*
 * Maps a skin number to the five bitmap numbers of its tool bars, listed in the field order of
 * BarImageSet. Skins 3 and 6 share one set, as do 0, 7 and 8.
 */
#include "app/SkinImages.h"

std::optional<BarImageSet> SkinBarImages(int skinType) {
    switch (skinType) {
    case 1: return BarImageSet{478, 480, 481, 532, 479};
    case 2: return BarImageSet{470, 472, 473, 533, 471};
    case 3:
    case 6: return BarImageSet{474, 476, 477, 534, 475};
    case 4: return BarImageSet{466, 468, 469, 535, 467};
    case 5: return BarImageSet{537, 538, 539, 536, 479};
    case 0:
    case 7:
    case 8: return BarImageSet{458, 460, 461, 531, 459};
    default: return std::nullopt;
    }
}

BarImageSet FixedBarImages() { return BarImageSet{482, 484, 485, 540, 483}; }
