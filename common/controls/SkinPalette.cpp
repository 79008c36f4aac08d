/*
 * Keeps one palette, built at the first call and shared by reference.
 */
#include "common/controls/SkinPalette.h"

SkinPaletteColors& SkinPalette() {
    static SkinPaletteColors colors;
    return colors;
}
