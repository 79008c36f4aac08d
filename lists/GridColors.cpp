#include "lists/GridColors.h"

#include <cstdlib>

using platform::ui::ColorRef;
using platform::ui::Rgb;

namespace {

// FIXME: the scheme colours (stripes, face, title and cell text) and the
// flash, pointer and band colours are stand-ins until the page frame keeps
// them; the rise, fall and level colours outside a page frame too.
constexpr ColorRef kSchemeStripeA = Rgb(0, 0, 0);
constexpr ColorRef kSchemeStripeB = Rgb(16, 20, 32);
constexpr ColorRef kSchemeFace = Rgb(40, 44, 60);
constexpr ColorRef kSchemeTitleText = Rgb(230, 230, 230);
constexpr ColorRef kSchemeCellText = Rgb(220, 220, 220);

GridColors SchemeColors() {
    return {kSchemeStripeA, kSchemeStripeB, kSchemeCellText, kSchemeFace, kSchemeFace, kSchemeTitleText, false, true,
            false,          Rgb(255, 82, 82), Rgb(82, 255, 82), Rgb(255, 255, 255), Rgb(255, 255, 0),
            Rgb(255, 255, 0), Rgb(255, 128, 0)};
}

}  // namespace

GridColors GridColorsOf(int skinType) {
    GridColors colors = SchemeColors();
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
        return colors;
    default: return colors;
    }
    colors.titleText = Rgb(255, 255, 255);
    colors.titleShadow = true;
    return colors;
}

ColorRef StripeOf(const GridColors& colors, int k) { return k % 2 == 0 ? colors.stripeB : colors.stripeA; }

int SignOfChange(const char* text) {
    const double value = text ? std::strtod(text, nullptr) : 0;
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}
