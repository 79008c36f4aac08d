#pragma once
// The pane a painter draws into: where it lies, the values its top and
// bottom edges show, how many value units a pixel stands for, how many
// decimals its values are written with and where its visible bars stand.
#include <cstdint>

#include "chart/BarGeometry.h"
#include "platform/ui/Geometry.h"

struct PaneGeometry {
    platform::ui::Rect rect;
    double minimum = -1.0;
    double maximum = -1.0;
    float valuePerPixel = 0.0f;
    double valueScale = 1.0;
    int16_t decimals = 2;
    // The visible bars: the pitch's left edge is the pane's.
    BarPitch pitch;
    int barsOnScreen = 0;
    // The bars before it are on the picture already (a live trade's
    // repaint): a painter may leave them out, and whatever of them it draws
    // is clipped away.
    int redrawFrom = 0;

    // A value's y in the pane; -10 (off the pane) when the scale is unusable.
    int Y(double value) const { return ValueToY(value, maximum, valuePerPixel, rect.top); }
    // Value units a pixel when the pane's range fills its height.
    float OwnScale() const { return static_cast<float>(maximum - minimum) / static_cast<float>(rect.Height()); }
    bool Flat() const { return minimum == maximum; }
    bool operator==(const PaneGeometry&) const = default;
    // One past the last visible bar.
    int64_t EndBar() const { return static_cast<int64_t>(pitch.firstBar) + barsOnScreen; }
    // The pane in the pixels of a buffer whose top-left is `origin`.
    PaneGeometry MovedTo(platform::ui::Point origin) const {
        PaneGeometry moved = *this;
        moved.rect = rect.Offset(-origin.x, -origin.y);
        moved.pitch.paneLeft = moved.rect.left;
        return moved;
    }
};
