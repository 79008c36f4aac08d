/*
 * Builds the colours of the support and resistance table. The list palette supplies a base set,
 * and SupportPaletteFor then replaces single entries for the skins that have their own. The
 * palette is looked up on each call, so a changed scheme shows at the next one.
 */
#include "webpanels/SupportColours.h"

#include <cstddef>

#include "pages/SharedPalettes.h"

using platform::ui::Rgb;

namespace {

constexpr platform::ui::ColorRef kWhite = Rgb(255, 255, 255);

// The list palette's entries that hold the view's nine colours, in the
// order of SupportPalette's members. A run's first values are the light
// skin's.
constexpr int kTitleBand = 12, kResistanceTitle = 13, kEvenRow = 14, kOddRow = 15, kResistancePrice = 16,
              kResistanceText = 17, kSupportTitle = 18, kSupportPrice = 19, kSupportText = 49;

}  // namespace

SupportPalette SupportColours() {
    const SharedListPaletteTable& table = SharedListPalette();
    const auto entry = [&table](int index) { return table[static_cast<size_t>(index)]; };
    // The values go in by position, so their order must stay that of the struct's members; the
    // tenth, the pane marker, is a fixed red.
    return SupportPalette{entry(kTitleBand),       entry(kResistanceTitle), entry(kEvenRow),
                          entry(kOddRow),          entry(kResistancePrice), entry(kResistanceText),
                          entry(kSupportTitle),    entry(kSupportPrice),    entry(kSupportText),
                          Rgb(255, 0, 0)};
}

// The tests are not exclusive: skin 7 takes the light rows and shares its resistance title with
// skin 1. Skins 3 and 6 meet no test and keep the scheme's colours.
SupportPalette SupportPaletteFor(int skin) {
    SupportPalette p = SupportColours();
    const bool light = skin == 0 || skin == 7;
    if (light) p.titleBand = Rgb(255, 255, 230);
    if (skin == 1) p.titleBand = Rgb(41, 44, 49);
    if (skin == 0) p.resistanceTitle = Rgb(0, 153, 51);
    if (skin == 1 || skin == 7) p.resistanceTitle = Rgb(90, 243, 74);
    if (skin == 2) p.resistanceTitle = p.supportTitle = kWhite;
    if (skin == 0 || skin == 1 || skin == 7 || skin == 8) p.supportTitle = Rgb(245, 50, 30);
    if (skin == 4 || skin == 5) p.supportTitle = Rgb(0, 255, 255);
    if (light) {
        p.evenRow = kWhite;
        p.oddRow = Rgb(225, 225, 225);
        p.resistancePrice = p.supportPrice = Rgb(0, 35, 96);
        p.resistanceText = p.supportText = Rgb(110, 105, 137);
    }
    if (skin == 1) {
        p.evenRow = Rgb(0, 0, 0);
        p.oddRow = Rgb(24, 28, 24);
        p.resistancePrice = p.supportPrice = Rgb(255, 223, 156);
        p.resistanceText = p.supportText = kWhite;
    }
    return p;
}
