#include "chart/ChartPalette.h"

using platform::ui::ColorRef;
using platform::ui::Rgb;

namespace {

// The page colour table of the default scheme (skin type 1, the dark one),
// as 0x00BBGGRR words; 0 marks a slot the scheme leaves as it was.
constexpr ColorRef kDarkScheme[100] = {
    0x000000, 0xE6FFFF, 0xE6FFFF, 0xDCDCDC, 0xE9E9E9, 0xE9E9E9, 0x566A69, 0x0033FF, 0x1FE932, 0xFFFFFF,  // 0-9
    0x15EAD5, 0xF8F107, 0xFA0574, 0xD9D6A8, 0x107036, 0xC080FF,                                          // 10-15 MA
    0x008AFF, 0xFF0000, 0x008AFF, 0x1F1FF5, 0x4AF35A,                                                    // 16-20 MACD
    0xFF00FF, 0xFF0000, 0x1F1FF5, 0x4AF35A, 0xFF00FF, 0xFF0000, 0x1F1FF5, 0x4AF35A,                      // 21-28
    0xFF00FF, 0xFF0000, 0x1F1FF5, 0x4AF35A,                                                              // 29-32 DMI
    0x1F1FF5, 0x4AF35A, 0xFF0000,                                                                        // 33-35 RSI
    0x1F1FF5, 0x4AF35A, 0x1F1FF5, 0x4AF35A,                                                              // 36-39
    0x804000, 0x4AF35A, 0x1F1FF5, 0x1F1FF5, 0x4AF35A,                                                    // 40-44
    0x1F1FF5, 0x4AF35A, 0x804000, 0x1F1FF5, 0x4AF35A, 0x1F1FF5, 0x4AF35A,                                // 45-51
    0x4AF35A, 0x1F1FF5, 0x4AF35A, 0x804000,                                                              // 52-55 ticks
    0x1F1FF5, 0x4AF35A, 0x1F1FF5, 0x4AF35A, 0x1F1FF5, 0x4AF35A, 0x1F1FF5, 0x4AF35A, 0x1F1FF5, 0x4AF35A,  // 56-65
    0x1F1FF5, 0x4AF35A, 0x804000, 0,                                                                     // 66-69
    0xFF00FF, 0xFF0000, 0x1F1FF5, 0x4AF35A, 0x696969,                                                    // 70-74 CDP
    0x1F1FF5, 0x4AF35A, 0xFF0000, 0x1F1FF5, 0x4AF35A, 0,                                                 // 75-80
    0xFF0000, 0x1F1FF5, 0x4AF35A, 0, 0, 0, 0, 0, 0, 0,                                                   // 81-90
    0x1F1FF5, 0x4AF35A, 0x1F1FF5, 0x4AF35A, 0x4AF35A, 0x804000, 0x4AF35A, 0xFFFFFF, 0,                   // 91-99
};

// NOTE: a new page starts its table at 0, so the slots the scheme leaves
// would draw black lines on the black chart; they take visible colours
// here, and the falling bars (99) the scheme's falling colour.
void FillDefaultColors(std::array<ColorRef, 100>& colors) {
    const ColorRef unset[] = {Rgb(255, 255, 255), Rgb(255, 255, 0), Rgb(255, 0, 255), Rgb(0, 255, 0),
                              Rgb(0, 192, 255),   Rgb(255, 128, 0), Rgb(128, 128, 255)};
    for (size_t i = 0; i < colors.size(); ++i) colors[i] = kDarkScheme[i] != 0 || i == 0 ? kDarkScheme[i] : unset[i % 7];
    colors[SLOT_FALLING] = kDarkScheme[SLOT_FALL];
}

}  // namespace

CChartPalette::CChartPalette() : m_crBackground(0x000000), m_crPanel(0x400000) {
    FillDefaultColors(m_crColors);
    platform::ui::Font font;
    font.height = -12;
    font.face = "宋体";
    m_lfFonts.fill(font);
}

ColorRef CChartPalette::Color(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(m_crColors.size())) return Rgb(255, 255, 255);
    return m_crColors[static_cast<size_t>(slot)];
}

CChartPalette BlackAndWhitePrintPalette(const CChartPalette& screen) {
    CChartPalette print = screen;
    print.m_crColors.fill(Rgb(0, 0, 0));
    for (int slot : kPrintKeptSlots) print.m_crColors[static_cast<size_t>(slot)] = screen.Color(slot);
    // NOTE: falling bars and columns would look like rising ones in black.
    print.m_crColors[SLOT_FALL] = print.m_crColors[SLOT_FALLING] = Rgb(192, 192, 192);
    print.m_crColors[SLOT_BACKGROUND] = print.m_crBackground = print.m_crPanel = Rgb(255, 255, 255);
    print.m_bPrintScheme = true;
    return print;
}

const CChartPalette& DefaultChartPalette() {
    static const CChartPalette palette;
    return palette;
}

platform::ui::ColorRef PaneTitleColor(platform::ui::ColorRef background) {
    using namespace platform::ui;
    const int luminance = (RedOf(background) * 299 + GreenOf(background) * 587 + BlueOf(background) * 114) / 1000;
    return luminance > 160 ? Rgb(0, 0, 0) : Rgb(255, 255, 255);
}
