#pragma once
// The pane a painter draws into: where it lies, the values its top and
// bottom edges show, how many value units a pixel stands for and how many
// decimals its values are written with.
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

    // A value's y in the pane; -10 (off the pane) when the scale is unusable.
    int Y(double value) const { return ValueToY(value, maximum, valuePerPixel, rect.top); }
};
