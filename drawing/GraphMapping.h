#pragma once
// Between a chart's pixels and the logical points of its drawn objects: a
// bar position (index in the series shown) and a value in the unit the pane
// displays. The chart fills one mapping per pane it maps.
#include "platform/ui/Geometry.h"

struct GraphMapping {
    platform::ui::Rect price;  // the current pane (clicks are tested against it)
    platform::ui::Rect draw;   // the pane being mapped
    float barWidth = 5.0f;
    int barGap = 0;
    int firstBar = 0;
    int barsOnScreen = 0;
    double low = 0.0;   // the pane's value range, internal unit
    double high = 0.0;
    double scale = 1.0;  // internal units a displayed unit

    float Pitch() const { return barWidth + static_cast<float>(barGap); }
};

// The bar under a point: -1 outside the price rectangle or the visible bars.
// Below a width of 2 the index goes to the nearest bar.
int PointToBarIndex(const GraphMapping& m, platform::ui::Point pt);
double PointToBarPos(const GraphMapping& m, platform::ui::Point pt);
// The fractional bar position of an x, unrounded; -1 for an empty pane.
double XToBarPos(const GraphMapping& m, int x);
// A y in the displayed unit. NOTE: a flat pane (no height) gives its low value.
double YToValue(const GraphMapping& m, int y);
// A logical point's pixel in the drawing rectangle. NOTE: a flat value range
// puts every value on the pane's bottom edge rather than dividing by zero.
platform::ui::Point ValueToPoint(const GraphMapping& m, double barPos, double value);
