#pragma once
// The value scale of a pane: rounding the range to whole grid steps, the
// number of grid intervals, the divisor from raw values to shown numbers.
#include <cstdint>
#include <vector>

#include "chart/ChartKind.h"
#include "market/IndicatorId.h"

// The magnitude of value x 10^decimals rounded to a multiple of step, up or
// down, then divided back; "up" moves a negative value away from zero. A
// step below 1 returns the value unchanged.
double RoundToTick(double value, int decimals, int step, bool up);

struct GridSteps {
    int count = 0;         // grid intervals
    int64_t step = 0;      // raw value units between lines
    float valuePerPixel = 0.0f;
};

// About how many grid intervals a pane of this height shows.
int GridIntervalTarget(int height, int id, ChartKind chartKind);

// The general grid: widens [min, max] in place to whole steps of a unit
// chosen by the range, about as many intervals as the pane's height allows.
GridSteps CalcGridStep(int height, double& maximum, double& minimum, int id, ChartKind chartKind);
// The grid of a range that stays as it is (one the user typed): the general
// grid's step, the intervals that fit the range, the range's own scale.
GridSteps KeptRangeGridSteps(int height, double maximum, double minimum, int id, ChartKind chartKind);
// The grid of centred ranges: 2 to 8 intervals by height (2 for MACD),
// widened to a whole half-range. A range too small for a step gives count 0.
GridSteps CalcCenteredGridStep(int height, double& maximum, double& minimum, int id);

// The price scale's divisor from raw values to shown numbers, and the
// decimals it shows them with, by the indicator's row.
struct ValueScale {
    double divisor = 1.0;
    int decimals = 0;
};
ValueScale FrameValueScale(int id, int decimals);

// Which of a scale's labels, at the heights `ys` (top to bottom), are drawn:
// all of them where each is at least `labelHeight` from the next, else those
// that keep that distance, walking up from the bottom one (a volume's 0, an
// oscillator's middle line stay).
std::vector<bool> LabelsWithRoom(const std::vector<int>& ys, int labelHeight);

// Indicators whose range is made symmetric around 0 and get a zero line.
bool IsSignedIndicator(int id);
// Indicators whose scale is the oscillators' fixed levels.
bool IsOscillator(int id);
