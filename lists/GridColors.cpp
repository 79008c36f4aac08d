/*
 * Builds the grid's colours in layers: the scheme and three fixed colours fill every field, then
 * the skin type overwrites some. Skins 0, 1 and 7 go on to the white, shadowed title after the
 * switch, while 8 and unknown skins return before it. Two helpers pick a row's stripe and a change
 * text's sign.
 */
#include "lists/GridColors.h"

#include <cstdlib>

using platform::ui::ColorRef;
using platform::ui::Rgb;

namespace {

// NOTE: outside a page frame the grid paints as a page of the default
// scheme (1) does as a run starts: the list palette's entries still black,
// that scheme's accents and its rise, fall and level colours.
constexpr GridScheme kDefaultScheme{0, 0, 0, 0, 0, 0x00CCFF, 0x80FFFF, 0x0000FF};
// GridScheme has no such fields, so these three apply whatever scheme is passed.
constexpr ColorRef kDefaultUp = 0x0033FF;
constexpr ColorRef kDefaultDown = 0x1FE932;
constexpr ColorRef kDefaultNormal = 0xFFFFFF;

}  // namespace

GridColors GridColorsOf(int skinType) { return GridColorsOf(skinType, kDefaultScheme); }

GridColors GridColorsOf(int skinType, const GridScheme& scheme) {
    // Filled by position, so the order must follow GridColors' fields; scheme.face serves both
    // rightOfColumns and titleFace.
    GridColors colors{scheme.stripeA, scheme.stripeB, scheme.cellText,  scheme.face,         scheme.face,
                      scheme.titleText, false,        true,            false,               kDefaultUp,
                      kDefaultDown,   kDefaultNormal, scheme.flashText, scheme.pointerFrame, scheme.activeBand};
    switch (skinType) {
    case 0:
        colors.cellText = Rgb(0, 0, 0);
        colors.rightOfColumns = Rgb(220, 220, 220);
        colors.titleFace = Rgb(112, 112, 137);
        break;
    case 1:
        colors.stripeA = Rgb(0, 0, 0);
        colors.stripeB = Rgb(24, 28, 24);
        colors.cellText = Rgb(255, 255, 255);
        colors.rightOfColumns = Rgb(0, 0, 0);
        colors.titleFace = Rgb(41, 40, 24);
        break;
    case 7:
        colors.stripeA = Rgb(255, 255, 255);
        colors.stripeB = Rgb(225, 225, 225);
        colors.cellText = Rgb(0, 0, 0);
        colors.titleFace = Rgb(112, 112, 137);
        break;
    case 8:
        colors.titleFace = Rgb(0, 0, 0);
        colors.titleText = Rgb(0, 255, 255);
        colors.titleShadow = true;
        colors.titleCentred = false;
        colors.blackBevel = true;
        // Returning here keeps the cyan title text, which the shared lines below would turn white.
        return colors;
    default: return colors;
    }
    colors.titleText = Rgb(255, 255, 255);
    colors.titleShadow = true;
    return colors;
}

ColorRef StripeOf(const GridColors& colors, int k) { return k % 2 == 0 ? colors.stripeB : colors.stripeA; }

int SignOfChange(const char* text) {
    // strtod stops at the first character that is not part of the number: "-1.25%" gives -1, while
    // empty or non-numeric text gives 0.
    const double value = text ? std::strtod(text, nullptr) : 0;
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}
