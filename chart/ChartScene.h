#pragma once
// The chart's scene: what the compute step of a composition finds for each
// pane (its frame, value range and scale, its visible bars and their
// extremes) and the paint step reads. A live trade computes the scene anew;
// where it comes out the same, the picture keeps all but its tail.
#include <cstdint>
#include <vector>

#include "chart/PaneGeometry.h"
#include "chart/PricePainters.h"
#include "platform/ui/Geometry.h"

// What a pane's frame draws besides the time axis of the price pane.
enum class PaneFrameKind {
    Unlaid,        // no layout: nothing, no plot
    Placeholder,   // no bars: the 0 to 100 scale
    Unlisted,      // no pane list or current pane: no plot
    Bare,          // too low for labels
    Oscillator,    // the 0, 20, 50, 80 and 100 levels
    Values,        // grid lines and value labels
    Unreferenced,  // the price pane of an instrument the store does not know: no plot
};

struct PaneFrame {
    PaneFrameKind kind = PaneFrameKind::Unlaid;
    int id = -1;
    platform::ui::Rect alloc;       // client pixels
    platform::ui::Rect plot;        // composition pixels
    platform::ui::Rect clientPlot;  // what the frame gives the pane
    platform::ui::Rect axisPlot;    // the price pane's plot the time axis follows: the last composition's
    bool pricePane = false;
    int halfLabel = 0;
    int count = 0;
    int64_t step = 0;
    double reference = -1;       // the centred price pane's reference price, raw units
    double priceReference = 0;   // the percentages' reference price
    int labelDecimals = 0;
    double divisor = 1.0;

    platform::ui::Rect Result() const;
    bool operator==(const PaneFrame&) const = default;
};

struct PaneScene {
    bool skipped = false;  // no series to show: nothing drawn
    PaneFrame frame;
    // The pane the painters read, in client pixels; a skipped pane keeps
    // where it lay last.
    PaneGeometry geometry;
    ExtremeBars extremes;
    int32_t highest = 0;
    int32_t lowest = 0;

    bool operator==(const PaneScene&) const = default;
};

struct ChartScene {
    std::vector<PaneScene> panes;
    int seriesCount = 0;
    // What a live trade redraws, in composition pixels: the columns a trade
    // can change (`exact`), found by drawing the bars from `redrawFrom` on
    // over the columns `tail` as they are under the panes' lines, which
    // reach further left; empty when a trade recomposes everything.
    platform::ui::Rect tail;
    platform::ui::Rect exact;
    int redrawFrom = 0;
};
