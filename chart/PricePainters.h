#pragma once
// The price pane's painters apart from the window: the bars (candles or
// open-high-low-close bars with the markers of the highest high and the
// lowest low on screen) and the six price averages with their signals.
#include <span>

#include "chart/ChartKind.h"
#include "chart/IndicatorPainters.h"

// The bars of the highest high and the lowest low of bars [first, end);
// none (-1) with one bar or none on screen.
struct ExtremeBars {
    int highest = -1;
    int lowest = -1;
    bool operator==(const ExtremeBars&) const = default;
};
ExtremeBars FindExtremeBars(const BarSeries& bars, int first, int end, int barsOnScreen);

// The bars in `barMode` (0 candles, 1 open-high-low-close bars).
void DrawPriceBars(platform::ui::DeviceContext& dc, const PaneGeometry& pane, const BarSeries& bars,
                   const CChartPalette& palette, int barMode);

// The price bars under a pane's indicator: candles over the pane's plot and
// visible bars (`pane`, buffer pixels) on the range the price pane would
// give them (`minimum` to `maximum`, raw units), rounded to its grid.
void PaintPriceBarsUnder(platform::ui::DeviceContext& dc, const PaneGeometry& pane, double minimum, double maximum,
                         const BarSeries& bars, const CChartPalette& palette, ChartKind kind);

// What the averages draw beside their lines: the crossing icons of the 60
// and 120 lines and the boxes of the close against the average, where the
// instrument shows signals at all.
struct AverageSignals {
    bool shown = false;
    bool arrows = false;
    bool boxes = false;
    double priceFactor = 1.0;  // raw price units to prices
};
// The instruments and cycle whose averages carry signals.
bool ShowsAverageSignals(int exchangeId, int cycle);
void DrawPriceAverages(platform::ui::DeviceContext& dc, const PaneGeometry& pane, const BarSeries& bars,
                       std::span<const INDEX_LINE, 6> lines, const CChartPalette& palette,
                       const AverageSignals& signals);

// A row's pane: the price bars first where its kind wants them (in
// `barStyle`: 1 draws open-high-low-close bars), then its lines.
void PaintIndicatorPane(platform::ui::DeviceContext& dc, const PaneGeometry& pane, const IndicatorTraits& row,
                        const void* block, const BarSeries* bars, const PaneInk& ink, int barStyle);
