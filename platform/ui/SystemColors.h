/*
 * Fixes the program's control colours as compile-time constants, so its controls look the same
 * whatever theme the desktop runs.
 */
#pragma once
// The system colours the program's controls ask for, as the classic
// desktop scheme has them.
#include "platform/ui/Color.h"

namespace platform::ui {

enum SystemColor {
    COLOR_WINDOW = 5,
    COLOR_WINDOWTEXT = 8,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_INFOTEXT = 23,
    COLOR_INFOBK = 24,
};

constexpr ColorRef GetSysColor(SystemColor color) {
    switch (color) {
    case COLOR_WINDOW: return Rgb(255, 255, 255);
    case COLOR_WINDOWTEXT: return Rgb(0, 0, 0);
    case COLOR_HIGHLIGHT: return Rgb(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return Rgb(255, 255, 255);
    case COLOR_BTNFACE: return Rgb(240, 240, 240);
    case COLOR_BTNSHADOW: return Rgb(160, 160, 160);
    case COLOR_GRAYTEXT: return Rgb(109, 109, 109);
    case COLOR_BTNTEXT: return Rgb(0, 0, 0);
    case COLOR_BTNHIGHLIGHT: return Rgb(255, 255, 255);
    case COLOR_INFOTEXT: return Rgb(0, 0, 0);
    case COLOR_INFOBK: return Rgb(255, 255, 225);
    }
    // Each enumerator has its own case above, so this black is reached only by a value cast in
    // from outside the list, such as SystemColor(1); it also gives the function a result on that
    // path.
    return Rgb(0, 0, 0);
}

}  // namespace platform::ui
