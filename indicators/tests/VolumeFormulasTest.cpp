// The volume, amount and breadth formulas against series worked out by hand.
#include <gtest/gtest.h>

#include "ExpectValues.h"
#include "SeriesBuilders.h"
#include "indicators/VolumeFormulas.h"

namespace {

INDEX_LINES<2> TwoLines(int a, int b) {
    // Only the two lengths are set, so both value lines start out as the block's constructor
    // leaves them.
    INDEX_LINES<2> block;
    block.m_Line[0].m_nDays = a;
    block.m_Line[1].m_nDays = b;
    return block;
}

}  // namespace

TEST(Cash, TheSimpleAverageOfTheAmountField) {
    // The expected means come from amounts of 10, 20, 30 and 40: with N = 2 they give 15, 25 and
    // 35.
    const BarSeries bars = Volumes({1, 2, 3, 4});
    INDEX_LINES<2> block = TwoLines(2, 0);
    CalculateCASH(&bars, &block);
    ExpectValues(block.m_Line[0].m_arValue, {15, 25, 35});
    EXPECT_TRUE(block.m_Line[1].m_arValue.empty()) << "a length of 0";
}

TEST(Vrsi, TheRelativeStrengthOfTheVolume) {
    // The changes are +2, -1, 0 and +3. At N = 2 the seed averages are 1 up and 0.5 down, so 1 /
    // 1.5. The unchanged bar halves both and keeps the ratio, and the last bar gives (0.5 + 3) / 2
    // = 1.75 up against 0.125 down.
    const BarSeries bars = Volumes({10, 12, 11, 11, 14});
    INDEX_VRSI block;
    block.m_nDays[0] = 2;
    // Five bars hold only four changes, one short of this length.
    block.m_nDays[1] = 5;
    block.m_arVrsi[1] = {7};
    CalculateVRSI(&bars, &block);
    ExpectValues(block.m_arVrsi[0], {200.0 / 3, 200.0 / 3, 100 * 1.75 / 1.875});
    {
        SCOPED_TRACE("too short a series leaves the line as it was");
        ExpectValues(block.m_arVrsi[1], {7}, 0);
    }
}

TEST(Vr, RisingOverFallingVolumeOfTheWindowFromTheFirstBar) {
    // Up, down, unchanged, up.
    const BarSeries bars = Candles({{1, 2, 1, 2, 10}, {2, 2, 1, 1, 5}, {1, 1, 1, 1, 7}, {1, 3, 1, 3, 4}});
    INDEX_LINES<2> block = TwoLines(2, 5);
    // A leftover value shows that a length above the four bars empties the line instead of keeping
    // it.
    block.m_Line[1].m_arValue = {1};
    CalculateVR(&bars, &block);
    // Windows of two: a window without falling volume gives 100 (first and last), 10 over 5 gives
    // 200, and nothing rising over 5 gives 0. The unchanged bar's 7 counts on neither side.
    ExpectValues(block.m_Line[0].m_arValue, {100, 200, 0, 100});
    EXPECT_TRUE(block.m_Line[1].m_arValue.empty());
}

TEST(Obv, AWindowedBalanceOfSignedVolume) {
    const BarSeries bars =
        Candles({{10, 10, 10, 10, 1}, {12, 12, 12, 12, 2}, {12, 12, 12, 12, 3}, {11, 11, 11, 11, 4}, {13, 13, 13, 13, 5}});
    INDEX_LINES<2> block = TwoLines(3, 1);
    CalculateOBV(&bars, &block);
    // A window's first bar has no sign, because its predecessor lies outside: +2 and 0 give 2,
    // then 0 and -4 give -4, then -4 and +5 give 1.
    ExpectValues(block.m_Line[0].m_arValue, {2, -4, 1});
    {
        SCOPED_TRACE("a window of one bar is empty");
        ExpectValues(block.m_Line[1].m_arValue, {0, 0, 0, 0, 0});
    }
}

TEST(Tapi, AmountOverCloseWithAZeroCloseEmpty) {
    const BarSeries bars = Candles({{10, 10, 10, 10, 0, 100}, {0, 0, 0, 0, 0, 50}, {20, 20, 20, 20, 0, 50}});
    INDEX_LINE block;
    CalculateTAPI(&bars, &block);
    ExpectValues(block.m_arValue, {10, 0, 2.5});
}

TEST(Cho, TwoAveragesTakenAtTheSameElementIndex) {
    // Weighted volumes 2, 0, -4 and 0 (a high plus low below 1).
    const BarSeries bars = Candles({{12, 12, 8, 12, 10}, {10, 10, 10, 10, 5}, {2, 6, 2, 2, 8}, {0, 0, 0, 0, 9}});
    struct Case {
        int n1, n2;
        std::vector<double> expected;
    };
    // For 2 and 3 the averages are 1, -2, -2 and -2/3, -4/3. Element 0 pairs with element 0
    // although they end on different bars, so the first value is 1 + 2/3. The shorter result sets
    // the length.
    const std::vector<Case> cases = {
        {2, 3, {1 + 2.0 / 3, -2 + 4.0 / 3}},
        {3, 2, {-2.0 / 3 - 1, -4.0 / 3 + 2}},
        {5, 2, {}},
        {0, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n1 << "," << c.n2);
        INDEX_CHO block;
        block.m_nDays1 = c.n1;
        block.m_nDays2 = c.n2;
        block.m_arValue = {1};
        CalculateCHO(&bars, &block);
        ExpectValues(block.m_arValue, c.expected);
    }
}

TEST(Hotpoint, AmountPerUnitOfVolumeAndZeroWithoutVolume) {
    const BarSeries bars = Candles({{1, 1, 1, 1, 2, 10}, {1, 1, 1, 1, 0, 7}, {1, 1, 1, 1, 4, 2}});
    INDEX_LINE block;
    CalculateHOTPOINT(&bars, &block);
    ExpectValues(block.m_arValue, {5, 0, 0.5});
    const BarSeries none;
    // The block still holds the three values from above, so this proves that an empty series
    // clears them.
    CalculateHOTPOINT(&none, &block);
    EXPECT_TRUE(block.m_arValue.empty());
}

TEST(Zyp, PriceAlignedAtTheLastBarsVolumeAtTheFirst) {
    const BarSeries mine = Candles({{10, 10, 10, 10, 1}, {20, 20, 20, 20, 2}});
    const BarSeries index = Candles({{100, 100, 100, 100, 10}, {200, 200, 200, 200, 20}, {400, 400, 400, 400, 0}});
    IndicatorValues out;
    ZypValues(mine, index, true, out);
    // Aligned at the last bar, 10 meets 200 and 20 meets 400; each ratio times 1000 is 50.
    ExpectValues(out, {50, 50});
    ZypValues(mine, index, false, out);
    // Aligned at the first bar, 1 meets 10 and 2 meets 20, giving 100. The index's last bar with
    // volume 0 is not reached.
    ExpectValues(out, {100, 100});
    ZypValues(index, mine, true, out);
    EXPECT_TRUE(out.empty()) << "an index with fewer bars than the chart";
}
