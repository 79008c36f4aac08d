#pragma once
// How much of what a window shows is one colour.
#include "platform/ui/Bitmap.h"
#include "platform/ui/TestSupport.h"

// The share of the window's client pixels in the colour, 0 for an empty window.
inline double ShareOf(const platform::ui::Window& window, platform::ui::ColorRef colour) {
    const platform::ui::Bitmap shown = platform::ui::RenderClientArea(window);
    int count = 0;
    for (int y = 0; y < shown.Height(); ++y)
        for (int x = 0; x < shown.Width(); ++x) count += shown.GetPixel(x, y) == colour ? 1 : 0;
    return shown.Width() * shown.Height() == 0 ? 0.0 : static_cast<double>(count) / (shown.Width() * shown.Height());
}
