// AR.BR, DK, MASS, SM and SMI against series worked out by hand.
#include <gtest/gtest.h>

#include "ExpectValues.h"
#include "SeriesBuilders.h"
#include "indicators/RangeFormulas.h"

namespace {

// DK 2, 0, -4, 0, -2; windows of two: SM 0, 2, -2, 2 over ranges 4, 8, 8, 4.
const BarSeries kRanges = HighsLowsCloses({{12, 8, 9}, {10, 10, 10}, {14, 6, 12}, {9, 7, 8}, {11, 9, 11}});

INDEX_LINE Line(int n) {
    INDEX_LINE line;
    line.m_nDays = n;
    return line;
}

}  // namespace

TEST(ArBr, TheOpenAndThePreviousCloseAgainstHighAndLow) {
    const BarSeries bars = Candles({{10, 12, 9, 11}, {11, 13, 10, 12}, {12, 12, 8, 9}});
    struct Case {
        const char* name;
        int ar, br;
        std::vector<double> arValues, brValues;
    };
    // With windows of two, AR sums high - open over open - low: (2 + 2) / (1 + 1) gives 200 and (2
    // + 0) / (1 + 4) gives 40. BR measures from the previous close and leaves out the window's
    // first bar, so its values come from 2 / 1 and 0 / 4. A window of one bar then has nothing to
    // sum and gives 100.
    const std::vector<Case> cases = {
        {"worked", 2, 2, {200, 40}, {200, 0}},
        {"a window of one bar has no BR term", 3, 1, {400.0 / 6}, {100, 100, 100}},
        {"longer than the series", 4, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        INDEX_LINES<2> block;
        block.m_Line[0].m_nDays = c.ar;
        block.m_Line[1].m_nDays = c.br;
        CalculateAR_BR(&bars, &block);
        ExpectValues(block.m_Line[0].m_arValue, c.arValues);
        ExpectValues(block.m_Line[1].m_arValue, c.brValues);
    }
}

// On flat bars the sums below the open and below the previous close are both zero, and 100 stands
// in for the quotient.
TEST(ArBr, NoDownSideGivesOneHundred) {
    const BarSeries bars = Closes({5, 5, 5});
    INDEX_LINES<2> block;
    block.m_Line[0].m_nDays = 2;
    block.m_Line[1].m_nDays = 2;
    CalculateAR_BR(&bars, &block);
    ExpectValues(block.m_Line[0].m_arValue, {100, 100});
    ExpectValues(block.m_Line[1].m_arValue, {100, 100});
}

TEST(Dk, EveryBarAndTwoIndependentAverages) {
    struct Case {
        int n1, n2;
        std::vector<double> ma1, ma2;
    };
    // DK is high + low - 2 * close, for the first bar 12 + 8 - 18 = 2. A length of 5 over these
    // five bars expects no average, as does a length of 0, while DK itself is still filled.
    const std::vector<Case> cases = {
        {2, 3, {1, -2, -2, -1}, {-2.0 / 3, -4.0 / 3, -2}},
        {5, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n1 << "," << c.n2);
        INDEX_DK block;
        block.m_nDays1 = c.n1;
        block.m_nDays2 = c.n2;
        CalculateDK(&kRanges, &block);
        ExpectValues(block.m_arDk, {2, 0, -4, 0, -2});
        ExpectValues(block.m_arMa1, c.ma1);
        ExpectValues(block.m_arMa2, c.ma2);
    }
}

TEST(Mass, RangeAverageOverItsOwnAverage) {
    // Ranges 1, 2, 3, ...: A[k] = k + 5, R[k] = k + 9, each term (m + 14) / (m + 9).
    BarSeries bars;
    // A averages nine ranges and R nine values of A, so 19 bars give 11 values of A and 3 of R.
    // Term m sets A[m + 9] over R[m], which leaves two terms, 14 / 9 and 15 / 10. The result sums
    // n of them, so a length of 3 gives nothing.
    for (int i = 0; i < 19; ++i) {
        stock bar{};
        bar.high = 100 + i + 1;
        bar.low = 100;
        bars.push_back(bar);
    }
    struct Case {
        int n;
        std::vector<double> expected;
    };
    const std::vector<Case> cases = {
        {1, {14.0 / 9, 1.5}},
        {2, {14.0 / 9 + 1.5}},
        {3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        INDEX_MASS block;
        block.m_nDays = c.n;
        CalculateMASS(&bars, &block);
        ExpectValues(block.m_arValue, c.expected);
    }
    // Eighteen bars are the fewest that give a term. Each bar's high equals its low, so that
    // term's divisor is zero.
    INDEX_MASS flat;
    flat.m_nDays = 1;
    const BarSeries level = Ramp(18);
    CalculateMASS(&level, &flat);
    {
        SCOPED_TRACE("no range: the empty element");
        ExpectValues(flat.m_arValue, {0});
    }
}

TEST(Sm, TheCloseAgainstTheMiddleOfTheRange) {
    INDEX_LINE block = Line(2);
    CalculateSM(&kRanges, &block);
    // The second window spans 6 to 14, so its middle is 10 and the close of 12 lies 2 above it.
    ExpectValues(block.m_arValue, {0, 2, -2, 2});
    block = Line(6);
    CalculateSM(&kRanges, &block);
    EXPECT_TRUE(block.m_arValue.empty());
}

TEST(Smi, TwiceSmoothedOverTheTwiceSmoothedRange) {
    const std::vector<OneLineCase> cases = {
        // X2 1, 0, 0 and W2 6, 8, 6; X3 0.5, 0 over W3 7, 7.
        {"worked", kRanges, 2, {0.5 * 200 / 7, 0}},
        {"no range gives the empty element", Closes({5, 5, 5, 5, 5}), 2, {0, 0}},
        {"fewer than 3N - 1 bars", HighsLowsCloses({{12, 8, 9}, {10, 10, 10}, {14, 6, 12}, {9, 7, 8}}), 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        INDEX_LINE block = Line(c.n);
        // The leftover value shows that a series too short for a result clears the old array.
        block.m_arValue = {1};
        CalculateSMI(&c.bars, &block);
        ExpectValues(block.m_arValue, c.expected);
    }
}
