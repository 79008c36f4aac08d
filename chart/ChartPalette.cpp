#include "chart/ChartPalette.h"

using platform::ui::ColorRef;
using platform::ui::Rgb;

namespace {

// NOTE: the schemes belong to the page frame; this one only stands in until
// a frame gives its own: a dark screen, red rising and cyan falling bars.
void FillDefaultColors(std::array<ColorRef, 100>& colors) {
    const ColorRef cycle[] = {Rgb(255, 255, 255), Rgb(255, 255, 0), Rgb(255, 0, 255), Rgb(0, 255, 0),
                              Rgb(0, 192, 255),   Rgb(255, 128, 0), Rgb(128, 128, 255)};
    for (size_t i = 0; i < colors.size(); ++i) colors[i] = cycle[i % std::size(cycle)];
    colors[SLOT_BACKGROUND] = Rgb(0, 0, 0);
    colors[1] = Rgb(255, 255, 255);
    colors[2] = Rgb(192, 192, 192);
    colors[3] = Rgb(128, 128, 128);
    colors[SLOT_SCALE_TEXT] = Rgb(192, 192, 192);
    colors[SLOT_TITLE_TEXT] = Rgb(255, 255, 255);
    colors[6] = Rgb(0, 0, 128);
    colors[SLOT_RISE] = Rgb(255, 60, 60);
    colors[SLOT_FALL] = Rgb(84, 252, 252);
    colors[SLOT_FLAT] = Rgb(255, 255, 255);
    const ColorRef averages[6] = {Rgb(255, 255, 255), Rgb(255, 255, 0), Rgb(255, 0, 255),
                                  Rgb(0, 255, 0),     Rgb(0, 192, 255), Rgb(255, 128, 0)};
    for (int k = 0; k < 6; ++k) colors[SLOT_MA_FIRST + k] = averages[k];
    colors[16] = Rgb(255, 255, 0);   // MACD DEA
    colors[17] = Rgb(255, 255, 255); // MACD DIF
    colors[19] = Rgb(255, 60, 60);   // MACD above zero
    colors[20] = Rgb(84, 252, 252);  // MACD below zero
    colors[21] = Rgb(255, 255, 255); // volume averages
    colors[22] = Rgb(255, 255, 0);
    colors[23] = Rgb(255, 60, 60);   // rising volume
    colors[SLOT_FALLING] = Rgb(84, 252, 252);
}

}  // namespace

CChartPalette::CChartPalette() : m_crBackground(Rgb(0, 0, 0)), m_crPanel(Rgb(0, 0, 128)) {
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

const CChartPalette& DefaultChartPalette() {
    static const CChartPalette palette;
    return palette;
}
