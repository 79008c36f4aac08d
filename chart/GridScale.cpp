/*
 * Turns a pane's value range and pixel height into grid steps: a raw step between lines, a count
 * of intervals and the value one pixel stands for. The general grid picks a unit from the range,
 * rounds both ends outward by it and widens them until whole steps fit. The kept-range grid runs
 * the same calculation on copies, and the centred grid splits half the range instead. Indicator
 * rules come from the traits table, and an id without a row there follows none of them.
 */
#include "chart/GridScale.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "indicators/IndicatorTraits.h"

namespace {

float PerPixel(double maximum, double minimum, int height) {
    // NOTE: a pane without height has no usable scale (0), rather than a
    // division by zero.
    if (height <= 0) return 0.0f;
    return static_cast<float>(maximum - minimum) / static_cast<float>(height);
}

}  // namespace

int GridIntervalTarget(int height, int id, ChartKind chartKind) {
    // The page kind is tested before the height, so these pages keep a fixed target however tall
    // the pane is.
    if (IsTimeSharingPage(chartKind)) return 5;
    if (IsTradePage(chartKind)) return id == INDICATOR_MA ? 7 : 2;
    // The bounds are exclusive: a height of 270 gives 5, and 271 gives 10.
    if (height > 540) return 20;
    if (height > 405) return 15;
    if (height > 270) return 10;
    if (height > 135) return 5;
    return 2;
}

namespace {

int StepUnit(int64_t range) {
    if (range <= 10) return 1;
    if (range >= 21 && range <= 30) return 2;
    if (range >= 41 && range <= 50) return 3;
    // Ranges in the gaps land here too: 15, 35 and 51 all use a unit of 5.
    return 5;
}

int64_t DivideUp(int64_t value, int64_t divisor) { return value / divisor + (value % divisor != 0 ? 1 : 0); }

// The row's rule, false for an id without a row.
bool RowSays(int id, bool IndicatorTraits::*rule) {
    const IndicatorTraits* row = TraitsOf(id);
    return row && row->*rule;
}

}  // namespace

double RoundToTick(double value, int decimals, int step, bool up) {
    if (step < 1) return value;
    const double sign = value < 0 ? -1.0 : 1.0;
    const double scale = std::pow(10.0, decimals);
    // The cast drops what lies beyond the decimals before rounding. With one decimal and step 5,
    // 12.37 becomes 123, then 125 going up (12.5) or 120 going down (12.0).
    int64_t magnitude = static_cast<int64_t>(std::fabs(value) * scale);
    const int64_t remainder = magnitude % step;
    if (up) {
        if (remainder != 0) magnitude = magnitude - remainder + step;
    } else {
        magnitude -= remainder;
    }
    return static_cast<double>(magnitude) / scale * sign;
}

GridSteps CalcGridStep(int height, double& maximum, double& minimum, int id, ChartKind chartKind) {
    GridSteps steps;
    const int target = GridIntervalTarget(height, id, chartKind);
    // The unit comes from the caller's range, before a signed indicator's range is mirrored below.
    const int unit = StepUnit(static_cast<int64_t>(maximum - minimum));
    if (IsSignedIndicator(id) && minimum <= 0) {
        const double half = std::max(std::fabs(minimum), maximum);
        maximum = half;
        minimum = -half;
    }
    const double top = RoundToTick(maximum, 0, unit, true);
    const double bottom = RoundToTick(minimum, 0, unit, false);
    const int64_t above = static_cast<int64_t>(top - maximum);
    const int64_t below = static_cast<int64_t>(minimum - bottom);
    // The extra unit at each end keeps the data inside the grid: rounding down moves a negative
    // minimum towards zero, so -12 with unit 5 gives -10, and only this line takes it past the
    // data, to -15.
    maximum = top + unit;
    minimum = bottom - unit;
    const int64_t range = static_cast<int64_t>(maximum - minimum);
    // Rounding the step up keeps the count within the target. For 12 to 112 at height 300 (unit 5,
    // target 10) the ends become 5 and 120, and the range 115 gives 12, raised to 15.
    int64_t step = DivideUp(range, target);
    if (step % unit != 0) step = (step / unit + 1) * unit;
    // The rounding leaves at least two units of range, so the step is never 0.
    steps.step = step;
    steps.count = static_cast<int>(DivideUp(range, step));
    // What the whole steps cover beyond the range, always whole units. In the same example 8 steps
    // of 15 cover 120, so 5 is left over and the minimum takes it, ending at 0 to 120.
    const int32_t surplus = static_cast<int32_t>(step * steps.count - range);
    const int units = surplus / unit;
    const int half = (units / 2) * unit;
    const int rest = (units / 2 + units % 2) * unit;
    // The larger share of an odd surplus goes to the end that rounding gave less room.
    if (below > above) {
        minimum -= half;
        maximum += rest;
    } else {
        minimum -= rest;
        maximum += half;
    }
    if (RowSays(id, &IndicatorTraits::scaleFromZero) && minimum < 0) {
        // The range is shifted, not cut: its width stays, so the step and count still fit.
        maximum -= minimum;
        minimum = 0;
    }
    steps.valuePerPixel = PerPixel(maximum, minimum, height);
    return steps;
}

GridSteps KeptRangeGridSteps(int height, double maximum, double minimum, int id, ChartKind chartKind) {
    // CalcGridStep widens its arguments in place, so it gets copies and the caller's range stays
    // untouched.
    double top = maximum, bottom = minimum;
    GridSteps steps = CalcGridStep(height, top, bottom, id, chartKind);
    steps.count = steps.step > 0 ? static_cast<int>((maximum - minimum) / static_cast<double>(steps.step)) : 0;
    steps.valuePerPixel = PerPixel(maximum, minimum, height);
    return steps;
}

GridSteps CalcCenteredGridStep(int height, double& maximum, double& minimum, int id) {
    GridSteps steps;
    // These are the steps in half the range, so at height 300 a range of -8 to 8 gets step 2 and
    // count 8.
    int intervals = 2;
    if (id != INDICATOR_MACD) {
        if (height > 540) intervals = 8;
        else if (height > 405) intervals = 6;
        else if (height > 270) intervals = 4;
    }
    const int64_t half = static_cast<int64_t>((maximum - minimum) * 0.5);
    const int64_t remainder = half % intervals;
    if (remainder != 0) {
        // Both ends move by the same amount, so the centre stays. At height 300, -10 to 10 has
        // half 10 and remainder 2, becoming -12 to 12 with step 3.
        maximum += static_cast<double>(remainder);
        minimum -= static_cast<double>(remainder);
        steps.step = static_cast<int64_t>((maximum - minimum) * 0.5) / intervals;
    } else {
        steps.step = half / intervals;
    }
    // NOTE: a range under two steps has no step; the pane then gets no labels.
    steps.count = steps.step > 0 ? static_cast<int>((maximum - minimum) / static_cast<double>(steps.step)) : 0;
    steps.valuePerPixel = PerPixel(maximum, minimum, height);
    return steps;
}

ValueScale FrameValueScale(int id, int decimals) {
    const IndicatorTraits* row = TraitsOf(id);
    if (!row || !row->priceScaled) return ValueScale{1.0, decimals};
    if (row->scaleInRawUnits) return ValueScale{1.0, 0};
    // An inverse row divides by a fraction: with 2 decimals the divisor is 0.01, which multiplies
    // the raw value by 100.
    return ValueScale{std::pow(10.0, row->inverseScale ? -decimals : decimals), decimals};
}

bool IsSignedIndicator(int id) { return RowSays(id, &IndicatorTraits::signedRange); }

bool IsOscillator(int id) { return RowSays(id, &IndicatorTraits::oscillatorLevels); }

// NOTE: the grid keeps its lines; only labels that would overlap the one
// below them are left out, so a pane with room shows every label.
std::vector<bool> LabelsWithRoom(const std::vector<int>& ys, int labelHeight) {
    std::vector<bool> drawn(ys.size(), false);
    bool any = false;
    int last = 0;
    for (size_t i = ys.size(); i-- > 0;) {
        // A skipped label leaves `last` alone, so distance is measured from the last drawn one.
        // For heights 0, 10, 15, 30 and a label height of 12, only 10 is left out.
        if (any && last - ys[i] < labelHeight) continue;
        drawn[i] = true;
        any = true;
        last = ys[i];
    }
    return drawn;
}
