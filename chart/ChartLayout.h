#pragma once
// The compute step of a composition as a value: from the chart's data, its
// metrics and its size, each pane's scene (frame, range, scale, visible bars
// and their extremes) and the pane records and visible window they give the
// page node. It writes nothing: the window takes the result into the node in
// one place.
#include <cstdint>
#include <string>
#include <vector>

#include "chart/BarLayout.h"
#include "chart/ChartKind.h"
#include "chart/ChartScene.h"
#include "chart/PaneGeometry.h"
#include "market/DrawViewInfo.h"
#include "platform/ui/Geometry.h"

// Where the panes' frames go inside the chart, in pixels.
struct ChartMetrics {
    platform::ui::Rect chart;  // the chart's place in the window
    int scaleWidth = 0;
    int barsLeft = 10;
    int barsRight = 10;
    int paneGap = 10;
    int gridTopOffset = 0;
    int axisHeight = 0;
    // Above each plot: the title font's height (20 more on the TQ charts);
    // half the scale font's height.
    int titleHeight = 0;
    int halfLabel = 0;
};

// A pane's value range: the values its bottom and top edges show and how
// many value units a pixel stands for.
struct PaneValueRange {
    double minimum = -1.0;
    double maximum = -1.0;
    float valuePerPixel = 0.0f;
};

struct ChartLayoutInput {
    const CDrawViewInfo* data = nullptr;  // Not owned: the ranges' series and results.
    // Whether a series is there to show (the ticks on the tick cycle, else the bars).
    bool hasSeries = false;
    // Null on the tick cycle: the bars whose extremes the scene marks.
    const BarSeries* bars = nullptr;  // Not owned.
    std::vector<PANE> panes;
    int currentPane = -1;
    ChartKind chartKind = ChartKind::Bars;
    std::string code;
    // The visible window before the layout, the bars asked for before each
    // pane, and the pane-independent part of the bar layout's input.
    BarLayoutState window;
    int displayCount = 0;
    bool manualDisplayCount = false;
    BarLayoutInput barInput;
    // How many decimals the chart's values are written with.
    int16_t decimals = 2;
    // The range the first pane starts from where its frame finds none (each
    // next pane starts from the one before): the input pane's, as the node
    // holds it.
    PaneValueRange start;
    // The range the user typed: only that pane showing that indicator keeps it.
    bool userRange = false;
    int typedPane = -1;
    int typedIndexId = -1;
};

struct ChartLayout {
    std::vector<PaneScene> panes;
    // The pane records with their plots and ranges, for the page node.
    std::vector<PANE> records;
    BarLayoutState window;
};

ChartLayout LayOutChart(const ChartLayoutInput& input, const ChartMetrics& metrics);

// How many bars of the pane fit (or, with a manual count, the bars asked
// for laid out) and where the window starts; false when nothing fits.
bool LayOutBars(const BarLayoutInput& base, const platform::ui::Rect& alloc, bool manualDisplayCount,
                BarLayoutState& window);
