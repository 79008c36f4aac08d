// DMI, SAR and the tower line against series worked out by hand.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "ExpectValues.h"
#include "SeriesBuilders.h"
#include "indicators/TrendFormulas.h"

namespace {

INDEX_DMI Dmi(int n) {
    INDEX_DMI block;
    block.m_nDays = n;
    return block;
}

std::vector<std::array<int32_t, 3>> Entries(const INDEX_TOWER& block) {
    std::vector<std::array<int32_t, 3>> out;
    for (const TOWER_AUX& entry : block.m_arTower) out.push_back({entry.m_nFirst, entry.m_nSecond, entry.m_nThird});
    return out;
}

}  // namespace

TEST(Dmi, WorkedSeriesThroughAdxr) {
    // +DM 2, 0, 0, 5, 0 and -DM 0, 2 (same high, lower low), 1, 0, 0; TR 3, 5, 3, 7, 2.
    const BarSeries bars =
        HighsLowsCloses({{10, 8, 9}, {12, 9, 11}, {12, 7, 8}, {9, 6, 7}, {14, 10, 13}, {14, 12, 13}});
    INDEX_DMI block = Dmi(2);
    CalculateDMI(&bars, &block);
    ExpectValues(block.m_arPdi, {25, 10, 5.25 / 9.5 * 100, 2.625 / 6.75 * 100});
    ExpectValues(block.m_arMdi, {25, 30, 0.75 / 9.5 * 100, 0.375 / 6.75 * 100});
    // DX 0, 50, 75, 75.
    ExpectValues(block.m_arAdx, {25, 50, 62.5});
    ExpectValues(block.m_arAdxr, {43.75});
}

TEST(Dmi, EdgesOfTheSeedAndTheSeries) {
    struct Case {
        const char* name;
        BarSeries bars;
        int n;
        std::vector<double> pdi, mdi;
        size_t adx;
    };
    const std::vector<Case> cases = {
        // The previous close above the high: TR is that close less the low.
        {"a gap down", HighsLowsCloses({{10, 8, 10}, {7, 5, 6}}), 1, {0}, {60}, 1},
        {"one bar more than N", HighsLowsCloses({{10, 8, 9}, {12, 9, 11}, {12, 7, 8}}), 2, {25}, {25}, 0},
        {"a flat seed gives 100 to both", Closes({5, 5, 5}), 2, {100}, {100}, 0},
        {"N not below the bar count", Closes({5, 6}), 2, {}, {}, 0},
        {"a length of 0", Closes({5, 6}), 0, {}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        INDEX_DMI block = Dmi(c.n);
        block.m_arAdxr = {1};
        CalculateDMI(&c.bars, &block);
        ExpectValues(block.m_arPdi, c.pdi);
        ExpectValues(block.m_arMdi, c.mdi);
        EXPECT_EQ(block.m_arAdx.size(), c.adx);
        EXPECT_TRUE(block.m_arAdxr.empty());
    }
}

TEST(Dmi, AZeroRangeAfterTheSeedGivesTheEmptyElement) {
    const BarSeries bars = HighsLowsCloses({{10, 8, 9}, {12, 9, 11}, {11, 11, 11}, {11, 11, 11}, {11, 11, 11}});
    INDEX_DMI block = Dmi(1);
    CalculateDMI(&bars, &block);
    ASSERT_EQ(block.m_arPdi.size(), 4u);
    // From bar 2 on the true range is 0; at N = 1 the smoothed sums are the bar's own.
    EXPECT_EQ(block.m_arPdi[2], 0.0f);
    EXPECT_EQ(block.m_arMdi[3], 0.0f);
    for (float value : block.m_arAdx) EXPECT_TRUE(std::isfinite(value));
}

TEST(Sar, RisesStepsTowardsThePreviousHighAndTurns) {
    const BarSeries bars = HighsLowsCloses(
        {{10, 8, 9}, {11, 9, 10}, {12, 10, 11}, {13, 11, 12}, {9, 7, 8}, {8, 6, 7}, {7, 5, 6}});
    INDEX_LINE block;
    block.m_nDays = 2;
    CalculateSAR(&bars, &block);
    // Rising from the lowest low 8; F 0.02, then 0.04 on a higher high; the
    // turn at bar 5 restarts at the highest high of bars 4-5 with 0.02, which
    // the lower low of bar 6 raises to 0.04.
    ExpectValues(block.m_arValue, {8, 8.08, 8.2368, 8.427328, 9, 8.88}, 1e-4);
}

TEST(Sar, TheStartingDirectionAndTooShortSeries) {
    const std::vector<OneLineCase> cases = {
        // Falling from the highest high 12, stepping towards the low of bar 2.
        {"the first close above the Nth: falling", HighsLowsCloses({{12, 9, 11}, {11, 8, 9}, {10, 6, 7}}), 2,
         {12, 12 - 0.02 * 6}},
        {"equal closes: rising from the lowest low", HighsLowsCloses({{12, 9, 10}, {11, 8, 9}, {14, 6, 10}}), 2,
         {8, 8 + 0.02 * 6}},
        {"N not below the bar count", Closes({1, 2}), 2, {}},
        {"a length of 0", Closes({1, 2}), 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        INDEX_LINE block;
        block.m_nDays = c.n;
        block.m_arValue = {1};
        CalculateSAR(&c.bars, &block);
        ExpectValues(block.m_arValue, c.expected, 1e-4);
    }
}

TEST(Tower, EveryStateAndCondition) {
    struct Case {
        const char* name;
        BarSeries bars;
        std::vector<std::array<int32_t, 3>> expected;
    };
    const std::vector<Case> cases = {
        {"rising, its turn and back", Closes({10, 12, 11, 9, 13, 13}),
         {{10, 10, 10}, {12, 10, 10}, {12, 11, 11}, {11, 12, 9}, {13, 9, 11}, {13, 13, 13}}},
        {"falling on", Closes({10, 8, 9, 7}), {{10, 10, 10}, {10, 10, 8}, {9, 9, 8}, {8, 8, 7}}},
        {"a constant close stays rising", Closes({4, 4, 4}), {{4, 4, 4}, {4, 4, 4}, {4, 4, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        INDEX_TOWER block;
        CalculateTOWER(&c.bars, &block);
        EXPECT_EQ(Entries(block), c.expected);
    }
    INDEX_TOWER kept;
    kept.m_arTower = {{1, 2, 3}};
    const BarSeries none;
    CalculateTOWER(&none, &kept);
    EXPECT_EQ(Entries(kept), (std::vector<std::array<int32_t, 3>>{{1, 2, 3}})) << "an empty series";
}
