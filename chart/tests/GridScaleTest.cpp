// The value scale's arithmetic: rounding to ticks, the grid steps and the
// divisors of the shown numbers.
#include <gtest/gtest.h>

#include "chart/GridScale.h"
#include "chart/ChartKind.h"

TEST(RoundToTick, RoundsTheMagnitudeUpOrDownToTheStep) {
    struct Case {
        double value;
        int decimals, step;
        bool up;
        double expected;
    };
    const Case cases[] = {
        {-7.0, 0, 5, true, -10.0}, {7.0, 0, 5, false, 5.0},  {7.0, 0, 5, true, 10.0}, {-7.0, 0, 5, false, -5.0},
        {10.0, 0, 5, true, 10.0},  {10.0, 0, 5, false, 10.0}, {1.23, 2, 5, true, 1.25}, {1.23, 2, 5, false, 1.20},
        {7.0, 0, 0, true, 7.0},  // no step: unchanged
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundToTick(c.value, c.decimals, c.step, c.up), c.expected)
            << c.value << (c.up ? " up " : " down ") << c.step;
}

TEST(GridIntervalTarget, FollowsThePaneHeightAndThePageGroup) {
    struct Case {
        int height, id;
        ChartKind chartKind;
        int expected;
    };
    const Case cases[] = {
        {541, 3, ChartKind::History, 20},
        {540, 3, ChartKind::History, 15},
        {406, 3, ChartKind::History, 15},
        {405, 3, ChartKind::History, 10},
        {271, 3, ChartKind::History, 10},
        {270, 3, ChartKind::History, 5},
        {136, 3, ChartKind::History, 5},
        {135, 3, ChartKind::History, 2},
        {900, 3, ChartKind::TimeSharingDay, 5},
        {900, 0, ChartKind::QuoteTrend, 7},
        {900, 1, ChartKind::QuoteTrend, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridIntervalTarget(c.height, c.id, c.chartKind), c.expected)
            << c.height << " px, id " << c.id << ", chart " << static_cast<int>(c.chartKind);
}

TEST(CalcGridStep, WidensAPricePaneToWholeStepsAndSplitsTheSurplus) {
    double maximum = 1093, minimum = 1000;
    const GridSteps steps = CalcGridStep(600, maximum, minimum, 0, ChartKind::History);
    EXPECT_EQ(steps.step, 10);
    EXPECT_EQ(steps.count, 11);
    EXPECT_DOUBLE_EQ(minimum, 990);
    EXPECT_DOUBLE_EQ(maximum, 1100);
    EXPECT_FLOAT_EQ(steps.valuePerPixel, 110.0f / 600);
}

TEST(CalcGridStep, TheRangeChoosesTheStepUnit) {
    struct Case {
        double minimum, maximum;
        double expectedMin, expectedMax;
        int64_t step;
    };
    // An RSI pane 100 px high aims at two intervals.
    const Case cases[] = {
        {0, 25, -4, 28, 16},  // unit 2
        {0, 15, -10, 20, 15},  // unit 5
        {0, 45, -6, 48, 27},   // unit 3
        {0, 5, -2, 6, 4},      // unit 1
    };
    for (const Case& c : cases) {
        double maximum = c.maximum, minimum = c.minimum;
        const GridSteps steps = CalcGridStep(100, maximum, minimum, 3, ChartKind::History);
        EXPECT_DOUBLE_EQ(minimum, c.expectedMin) << c.maximum;
        EXPECT_DOUBLE_EQ(maximum, c.expectedMax) << c.maximum;
        EXPECT_EQ(steps.step, c.step) << c.maximum;
    }
}

TEST(CalcGridStep, SignedIndicatorsBecomeSymmetricBeforeRounding) {
    double maximum = 8, minimum = -3;
    CalcGridStep(300, maximum, minimum, 6, ChartKind::History);
    EXPECT_DOUBLE_EQ(minimum, -10);
    EXPECT_DOUBLE_EQ(maximum, 15);
}

TEST(CalcGridStep, AVolumePaneBelowZeroIsShiftedToBeginAtZero) {
    double maximum = 8, minimum = -3;
    CalcGridStep(300, maximum, minimum, 1, ChartKind::History);
    EXPECT_DOUBLE_EQ(minimum, 0);
    EXPECT_DOUBLE_EQ(maximum, 20);
}

// The volume, amount and tick volume panes count from zero: the unit the
// rounding puts under their lowest column goes to the top instead.
TEST(CalcGridStep, VolumeAndAmountPanesNeverGoBelowZero) {
    struct Case {
        int id;
        double minimum, maximum;
    };
    const Case cases[] = {
        {INDICATOR_VOL, 1, 40}, {INDICATOR_CASH, 0, 40}, {INDICATOR_TIK_VOLUME, 1, 40}, {INDICATOR_TIK_VOLUME, 0, 7},
    };
    for (const Case& c : cases) {
        double maximum = c.maximum, minimum = c.minimum;
        const GridSteps steps = CalcGridStep(150, maximum, minimum, c.id, ChartKind::History);
        EXPECT_DOUBLE_EQ(minimum, 0) << c.id << ": " << c.minimum << " .. " << c.maximum;
        EXPECT_GE(maximum, c.maximum) << c.id;
        // Every labelled line, top down, stands at zero or above.
        for (int i = 0; i <= steps.count; ++i)
            EXPECT_GE(maximum - static_cast<double>(i * steps.step), 0) << c.id << ", line " << i;
    }
}

TEST(CalcGridStep, APaneWithoutHeightHasNoUsableScale) {
    double maximum = 100, minimum = 0;
    EXPECT_EQ(CalcGridStep(0, maximum, minimum, 3, ChartKind::History).valuePerPixel, 0.0f);
}

TEST(KeptRangeGridSteps, ATypedRangeKeepsItsOwnScaleAndTheIntervalsThatFitIt) {
    struct Case {
        int height;
        double minimum, maximum;
        int64_t step;
        int count;
        float valuePerPixel;
    };
    // The general grid of 1000 to 1093 over 600 px steps by 10 and would widen to 990 .. 1100.
    const Case cases[] = {
        {600, 1000, 1093, 10, 9, 93.0f / 600},
        {600, 1000, 1100, 10, 10, 100.0f / 600},
        {0, 1000, 1093, 55, 1, 0.0f},  // no height: the fewest intervals, no usable scale
    };
    for (const Case& c : cases) {
        const GridSteps steps = KeptRangeGridSteps(c.height, c.maximum, c.minimum, 0, ChartKind::History);
        EXPECT_EQ(steps.step, c.step) << c.maximum << " over " << c.height;
        EXPECT_EQ(steps.count, c.count) << c.maximum << " over " << c.height;
        EXPECT_FLOAT_EQ(steps.valuePerPixel, c.valuePerPixel) << c.maximum << " over " << c.height;
    }
}

TEST(CalcCenteredGridStep, HalvesTheRangeIntoIntervalsByHeight) {
    struct Case {
        int height, id;
        double minimum, maximum;
        double expectedMin, expectedMax;
        int count;
        int64_t step;
    };
    const Case cases[] = {
        {600, 6, 980, 1020, 980, 1020, 4, 10},  // MACD: two intervals a half
        {600, 1, 980, 1020, 976, 1024, 16, 3},  // eight a half above 540 px; 20 is 4 past a multiple of 8
        {300, 0, 0, 30, -3, 33, 9, 4},          // four a half; 15 is 3 past a multiple of 4
        {100, 0, 0, 1, 0, 1, 0, 0},             // too small for a step: no labels
    };
    for (const Case& c : cases) {
        double maximum = c.maximum, minimum = c.minimum;
        const GridSteps steps = CalcCenteredGridStep(c.height, maximum, minimum, c.id);
        EXPECT_DOUBLE_EQ(minimum, c.expectedMin) << c.height << " " << c.id;
        EXPECT_DOUBLE_EQ(maximum, c.expectedMax) << c.height << " " << c.id;
        EXPECT_EQ(steps.count, c.count) << c.height << " " << c.id;
        EXPECT_EQ(steps.step, c.step) << c.height << " " << c.id;
    }
}

TEST(FrameValueScale, PricesAreDividedMomentumIsRawAndTapiMultiplied) {
    EXPECT_DOUBLE_EQ(FrameValueScale(0, 2).divisor, 100);
    EXPECT_DOUBLE_EQ(FrameValueScale(41, 3).divisor, 1000);
    EXPECT_DOUBLE_EQ(FrameValueScale(5, 2).divisor, 1);
    EXPECT_EQ(FrameValueScale(5, 2).decimals, 0);
    EXPECT_DOUBLE_EQ(FrameValueScale(21, 2).divisor, 0.01);
    EXPECT_DOUBLE_EQ(FrameValueScale(3, 2).divisor, 1);
    EXPECT_EQ(FrameValueScale(3, 2).decimals, 2);
}

TEST(LabelsWithRoom, EveryLabelWithRoomOtherwiseThoseThatKeepTheirDistanceFromTheBottomUp) {
    struct Case {
        std::vector<int> ys;
        int height;
        std::vector<bool> drawn;
    };
    const Case cases[] = {
        {{0, 40, 80, 120}, 14, {true, true, true, true}},                 // room for all: the fixed count stays
        {{0, 14, 28}, 14, {true, true, true}},                             // exactly one label apart
        {{0, 8, 16, 24, 32, 40}, 14, {false, true, false, true, false, true}},  // every other, the bottom one kept
        {{0, 9, 18, 27, 36}, 14, {true, false, true, false, true}},        // a centred scale keeps its middle
        {{0, 4, 8, 12}, 14, {false, false, false, true}},                  // no room but for the bottom one
        {{}, 14, {}},
    };
    for (const Case& c : cases) {
        const std::vector<bool> drawn = LabelsWithRoom(c.ys, c.height);
        EXPECT_EQ(drawn, c.drawn) << c.ys.size();
    }
}
