#pragma once
// What a chart takes from the page frame that holds it: the page's colour
// table of 100 slots, the background and panel colours and its three fonts.
// The chart reads them at every paint, so a new scheme shows on the next one.
#include <array>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

// Slots of the colour table the chart uses by name.
enum ChartColorSlot {
    SLOT_BACKGROUND = 0,
    SLOT_SCALE_TEXT = 4,
    SLOT_TITLE_TEXT = 5,
    SLOT_RISE = 7,
    SLOT_FALL = 8,
    SLOT_FLAT = 9,
    SLOT_MA_FIRST = 10,
    SLOT_TICK_LINE = 52,
    SLOT_TICK_RISE = 53,
    SLOT_TICK_FALL = 54,
    SLOT_TICK_FLAT = 55,
    SLOT_FALLING = 99,
};

// The fonts by the kind the chart applies them as.
enum ChartFontKind { FONT_TITLE = 0, FONT_AXIS = 1, FONT_SCALE = 2, kChartFontKinds = 3 };

class CChartPalette {
public:
    // The scheme a chart shows until its page frame gives it one.
    CChartPalette();

    platform::ui::ColorRef Color(int slot) const;

    std::array<platform::ui::ColorRef, 100> m_crColors{};
    platform::ui::ColorRef m_crBackground;
    platform::ui::ColorRef m_crPanel;
    std::array<platform::ui::Font, kChartFontKinds> m_lfFonts;
};

// The one default scheme.
const CChartPalette& DefaultChartPalette();

// The chart's background under the skin in force.
platform::ui::ColorRef ChartBackground(const CChartPalette& palette);
// The pane titles are white; on a light background white would not show,
// so they are black there.
platform::ui::ColorRef PaneTitleColor(platform::ui::ColorRef background);
