/*
 * Packs and unpacks colour values, with red in the lowest byte.
 */
#pragma once
// Colours as the program writes them: 0x00BBGGRR.
#include <cstdint>

namespace platform::ui {

using ColorRef = uint32_t;

// Rgb never yields this, as it leaves the top byte zero.
inline constexpr ColorRef CLR_INVALID = 0xFFFFFFFF;

// Rgb(1, 2, 3) is 0x00030201; a channel of 256 wraps to 0.
constexpr ColorRef Rgb(int red, int green, int blue) {
    return static_cast<ColorRef>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(ColorRef color) { return color & 0xFF; }
constexpr int GreenOf(ColorRef color) { return (color >> 8) & 0xFF; }
constexpr int BlueOf(ColorRef color) { return (color >> 16) & 0xFF; }

}  // namespace platform::ui
