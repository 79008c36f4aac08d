// The screen's colour roles against the HK palette's seven variants: each
// text role stays readable on the ground it is drawn on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/controls/SkinPalette.h"
#include "hkscreen/KelmLook.h"
#include "pages/SharedPalettes.h"

namespace {

// Each byte is turned back into linear light before the weights apply, since equal steps in a
// colour byte are not equal steps in brightness. Red sits in the lowest byte of a ColorRef and
// blue in the third.
double Luminance(platform::ui::ColorRef colour) {
    const auto channel = [](unsigned byte) {
        const double c = byte / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour & 0xFF) + 0.7152 * channel((colour >> 8) & 0xFF) +
           0.0722 * channel((colour >> 16) & 0xFF);
}

// The lighter colour goes on top, so the order of the arguments does not matter. The 0.05 keeps
// black from dividing by zero: white on black is 1.05 / 0.05 = 21, equal colours give 1.
double Contrast(platform::ui::ColorRef text, platform::ui::ColorRef ground) {
    const double a = Luminance(text) + 0.05;
    const double b = Luminance(ground) + 0.05;
    return std::max(a, b) / std::min(a, b);
}

}  // namespace

TEST(KelmLook, TextRolesStayReadableOnTheirGroundsInEveryVariant) {
    using namespace kelm_palette;
    struct Pair {
        int text;
        int ground;
        const char* what;
    };
    const Pair pairs[] = {{kValueText, kValue, "values"},
                          {kTitleText, kLabel, "labels"},
                          {kHeaderTitleText, kHeader, "codes and names on the headers"},
                          {kBidText, kBidHeader, "best bid"},
                          {kAskText, kAskHeader, "best ask"},
                          {kSideABrokerText, kSideABrokerBack, "side A brokers"},
                          {kSideAMarkerText, kSideAMarkerBack, "side A markers"},
                          {kSideBMarkerText, kSideBMarkerBack, "side B markers"},
                          {kCodeCaptionText, kCodeCaptionBack, "code caption"}};
    // Both shared palettes are copied by value and restored after the loop. The check inside is an
    // EXPECT, so a failing pair does not skip the restore.
    const KelmPaletteTable palette = KelmPalette();
    const SkinPaletteColors skin = SkinPalette();
    for (int variant = 0; variant <= 6; ++variant) {
        WriteKelmPalette(variant);
        for (const Pair& pair : pairs)
            EXPECT_GE(Contrast(KelmColour(pair.text), KelmColour(pair.ground)), 3.0)
                << pair.what << " in variant " << variant;
    }
    KelmPalette() = palette;
    SkinPalette() = skin;
}
