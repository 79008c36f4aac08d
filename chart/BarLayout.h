#pragma once
// How many bars a pane shows and how wide they are, from the pane's
// rectangle, the bars asked for and the series' size.
#include "chart/ChartKind.h"
#include "platform/ui/Geometry.h"

struct BarLayoutInput {
    platform::ui::Rect rect;  // the pane's rectangle, client pixels
    int requested = 0;        // bars asked for
    int total = 0;            // bars (or ticks) in the series
    ChartKind chartKind = ChartKind::History;
    int panMode = 0;
    int scaleWidth = 0;
    int barsLeft = 10;
    int barsRight = 10;
    // Time-sharing pages: the slots of the trading day and the first bar of
    // the session.
    int daySlots = 0;
    int sessionOpenBar = 0;
};

// The visible window and bar pitch; kept as they were where the layout
// stops early.
struct BarLayoutState {
    int firstBar = 0;
    int barsOnScreen = 0;
    float barWidth = 5.0f;
    int barGap = 0;
};

// Returns the whole bar width in pixels, 0 when no bar is shown and -1 when
// nothing fits; moves the state's window so that it lies in the series.
int CalcBarLayout(const BarLayoutInput& input, BarLayoutState& state);

// With the bar pitch kept: how many bars fit the rectangle; moves the first
// bar so that the window stays inside the series.
int CalcBarsToFit(const BarLayoutInput& input, BarLayoutState& state);
