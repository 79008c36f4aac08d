// The price oscillators against series worked out by hand from their
// definitions, with the flat, the too-short and the zero-length cases.
#include <gtest/gtest.h>

#include "ExpectValues.h"
#include "SeriesBuilders.h"
#include "indicators/Oscillators.h"

namespace {

// Three bars whose windows of two give raw stochastics of 75 and 20.
const BarSeries kSwing = HighsLowsCloses({{10, 8, 9}, {12, 9, 11}, {11, 7, 8}});
// Shared by the BIAS and MTM tests, whose expected values are worked from these closes.
const BarSeries kFiveCloses = Closes({10, 20, 40, 30, 50});

INDEX_RSI Rsi(int a, int b, int c) {
    INDEX_RSI block;
    block.m_nDays[0] = a;
    block.m_nDays[1] = b;
    block.m_nDays[2] = c;
    return block;
}

// KDJ and KD blocks name their lengths alike, so one builder serves both. Block cannot be deduced
// from the integers, so the caller must name it.
template <typename Block>
Block Stochastic(int n, int m1, int m2) {
    Block block;
    block.m_nDays = n;
    block.m_nM1 = m1;
    block.m_nM2 = m2;
    return block;
}

}  // namespace

TEST(Rsi, WorkedSeriesFlatSeriesAndTooShortLines) {
    // A line holds one value per bar from bar N on, so five bars at N = 2 give three. In the
    // worked case the last rise of 3 makes up (3 + 0.5) / 2 = 1.75 and down 0.25 / 2 = 0.125. In a
    // flat series both sides are 0: the seed value is then 0, the later ones 50.
    const std::vector<OneLineCase> cases = {
        // Seed over bars 1-2: up 2, down 1, halved; bar 3 adds nothing to either side.
        {"worked", Closes({10, 12, 11, 11, 14}), 2, {200.0 / 3, 200.0 / 3, 100 * 1.75 / 1.875}},
        {"one bar more than N", Closes({10, 12, 11}), 2, {200.0 / 3}},
        {"flat: 0 first, then 50", Closes({5, 5, 5, 5}), 2, {0, 50}},
        {"no bar more than N", Closes({1, 2, 3}), 3, {}},
        {"a length of 0", Closes({1, 2, 3}), 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        INDEX_RSI block = Rsi(c.n, c.n, c.n);
        // Seven old values, more than any case yields, would show up if the calculation appended
        // or overwrote in place.
        block.m_arRsi[0] = {1, 2, 3, 4, 5, 6, 7};
        CalculateRSI(&c.bars, &block);
        for (const IndicatorValues& line : block.m_arRsi) ExpectValues(line, c.expected);
    }
}

TEST(Rsi, LargePricesOverALongPeriodGiveTheExactSinglePrecisionSteps) {
    BarSeries bars;
    for (int i = 0; i < 400; ++i) {
        stock bar{};
        // The closes stay within 2,999,000 to 3,001,002, which a float holds exactly, so rounding
        // enters only through the averaging steps.
        bar.close = 3'000'000 + (i * 7919) % 2003 - 1000;
        bars.push_back(bar);
    }
    const int n = 120;
    // Each step of the definition rounded to float, written out on its own.
    std::vector<float> expected;
    // Both sums are kept positive: a fall is subtracted from down, and an unchanged close adds 0
    // to it.
    float up = 0, down = 0;
    for (int i = 1; i <= n; ++i) {
        const float d = static_cast<float>(bars[i].close - bars[i - 1].close);
        if (d > 0) up = up + d;
        else down = down - d;
    }
    up = up / 120.0f;
    down = down / 120.0f;
    expected.push_back(100.0f * up / (up + down));
    // Each side becomes (move + 119 * previous) / 120, with a move of 0 on the side that did not
    // move. The order of operations matters: an algebraically equal form can round differently,
    // and the comparison below allows no tolerance.
    for (size_t i = n + 1; i < bars.size(); ++i) {
        const float d = static_cast<float>(bars[i].close - bars[i - 1].close);
        up = d > 0 ? (d + 119.0f * up) / 120.0f : (119.0f * up) / 120.0f;
        down = d > 0 ? (119.0f * down) / 120.0f : (-d + 119.0f * down) / 120.0f;
        expected.push_back(100.0f * up / (up + down));
    }
    INDEX_RSI block = Rsi(n, n, n);
    CalculateRSI(&bars, &block);
    EXPECT_EQ(block.m_arRsi[0], expected);
}

TEST(Kdj, SmoothingOfTheRawStochastic) {
    struct Case {
        const char* name;
        int m1, m2;
        std::vector<double> k, d, j;
    };
    // K and D both start from 50, and each step keeps two thirds of the old value: K = (2 * 50 +
    // 75) / 3 = 58.33, then D = (2 * 50 + 58.33) / 3 = 52.78. The second bar repeats this with the
    // raw value 20.
    const double k1 = 100.0 / 3 + 25, d1 = 100.0 / 3 + k1 / 3;
    const double k2 = 2 * k1 / 3 + 20.0 / 3, d2 = 2 * d1 / 3 + k2 / 3;
    const std::vector<Case> cases = {
        {"M1 = 3: no integer quotient", 3, 3, {k1, k2}, {d1, d2}, {3 * k1 - 2 * d1, 3 * k2 - 2 * d2}},
        {"M1 below 1 is taken as 3", 0, -2, {k1, k2}, {d1, d2}, {3 * k1 - 2 * d1, 3 * k2 - 2 * d2}},
        // K = RSV - 1; J leaves 0..100 both ways and is kept.
        {"M1 = 1", 1, 3, {74, 19}, {58, 45}, {106, -33}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        INDEX_KDJ block = Stochastic<INDEX_KDJ>(2, c.m1, c.m2);
        CalculateKDJ(&kSwing, &block);
        ExpectValues(block.m_arK, c.k);
        ExpectValues(block.m_arD, c.d);
        ExpectValues(block.m_arJ, c.j);
    }
}

// With the highest high equal to the lowest low the raw value has no range to divide by and counts
// as 50. K then stays at (2 * 50 + 50) / 3 = 50, and J = 3 * 50 - 2 * 50 pins D at 50 as well.
TEST(Kdj, AFlatWindowIsFiftyAndTooFewBarsEmptyEveryLine) {
    INDEX_KDJ flat = Stochastic<INDEX_KDJ>(2, 3, 3);
    const BarSeries level = Closes({7, 7, 7});
    CalculateKDJ(&level, &flat);
    ExpectValues(flat.m_arK, {50, 50});
    ExpectValues(flat.m_arJ, {50, 50});
    // N = 3 equals the bar count and already empties the lines: KDJ needs more than N bars,
    // although a full window exists.
    for (int n : {3, 4, 0}) {
        INDEX_KDJ block = Stochastic<INDEX_KDJ>(n, 3, 3);
        block.m_arK = block.m_arD = block.m_arJ = {1};
        CalculateKDJ(&kSwing, &block);
        EXPECT_TRUE(block.m_arK.empty() && block.m_arD.empty() && block.m_arJ.empty()) << "N = " << n;
    }
}

TEST(Kd, SettlesOnePointBelowAndZeroLengthsBecomeThreeInTheBlock) {
    // One is taken off before each division by 3: K = (2 * 50 + 75 - 1) / 3 = 58, then (2 * 58 +
    // 20 - 1) / 3 = 45; D = (2 * 50 + 58 - 1) / 3 = 157 / 3. A steady input x therefore settles at
    // x - 1.
    for (int m1 : {3, 0}) {
        SCOPED_TRACE(m1);
        INDEX_KD block = Stochastic<INDEX_KD>(2, m1, 3);
        CalculateKD(&kSwing, &block);
        ExpectValues(block.m_arK, {58, 45});
        ExpectValues(block.m_arD, {157.0 / 3, (2 * 157.0 / 3 + 44) / 3});
        // The replacement for a length of 0 is written back into the block, so the caller sees 3
        // afterwards.
        EXPECT_EQ(block.m_nM1, 3);
        EXPECT_EQ(block.m_nM2, 3);
    }
    INDEX_KD tooLong = Stochastic<INDEX_KD>(3, 3, 3);
    tooLong.m_arK = {1};
    CalculateKD(&kSwing, &tooLong);
    EXPECT_TRUE(tooLong.m_arK.empty());
}

TEST(Wms, LinesByLengthAndTheFirstTooLongLineStopsTheRest) {
    struct Case {
        const char* name;
        int first, second;
        std::vector<double> line0, line1;
    };
    // Each value is the close's distance below the window's high: (12 - 11) / (12 - 8) = 25 %,
    // then (12 - 8) / (12 - 7) = 80 %. A length equal to the bar count still gives one value. A
    // first length that is too long leaves the second line empty even though its own length fits,
    // while a first length of 0 does not stop it.
    const std::vector<Case> cases = {
        {"both fit", 2, 3, {25, 80}, {80}},
        {"the series between the lengths", 2, 4, {25, 80}, {}},
        {"the first too long", 4, 2, {}, {}},
        {"a length of 0 gives its line nothing", 0, 2, {}, {25, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        INDEX_WMS block;
        block.m_nDays[0] = c.first;
        block.m_nDays[1] = c.second;
        block.m_arWr[0] = block.m_arWr[1] = {9, 9, 9, 9};
        CalculateWMS(&kSwing, &block);
        ExpectValues(block.m_arWr[0], c.line0);
        ExpectValues(block.m_arWr[1], c.line1);
    }
}

TEST(Wms, AFlatWindowGivesTheEmptyElementNotADivisionByZero) {
    INDEX_WMS block;
    block.m_nDays[0] = 2;
    block.m_nDays[1] = 2;
    // The two zeros have different causes: the window 5, 5 has no range, while in 5, 8 the close
    // stands at the high.
    const BarSeries bars = Closes({5, 5, 8});
    CalculateWMS(&bars, &block);
    ExpectValues(block.m_arWr[0], {0, 0});
}

TEST(Bias, TheCloseAgainstItsSeededExponentialAverage) {
    INDEX_BIAS block;
    block.m_nDays[0] = 2;
    block.m_nDays[1] = 5;
    // This old value must survive, because BIAS skips a line whose length is not below the bar
    // count instead of clearing it.
    block.m_arBias[1] = {7};
    CalculateBIAS(&kFiveCloses, &block);
    // Averages 15, 95/3, 275/9, 1175/27 at bars 1-4.
    ExpectValues(block.m_arBias[0], {100.0 / 3, (40 / (95.0 / 3) - 1) * 100, (30 / (275.0 / 9) - 1) * 100,
                                     (50 / (1175.0 / 27) - 1) * 100});
    {
        SCOPED_TRACE("a length equal to the bar count leaves the line as it was");
        ExpectValues(block.m_arBias[1], {7}, 0);
    }
    const BarSeries three = Closes({10, 20, 40});
    block.m_nDays[1] = 2;
    CalculateBIAS(&three, &block);
    EXPECT_EQ(block.m_arBias[1].size(), 2u) << "one bar more than N";
}

TEST(Mtm, DifferenceAndItsAverage) {
    struct Case {
        const char* name;
        int n, m;
        std::vector<double> mtm, average;
    };
    // Each difference is the close less the close N bars back: 40 - 10 = 30, 30 - 20 = 10, 50 - 40
    // = 10. The average is smoothed, not windowed: the seed (30 + 10) / 2 = 20 is followed by (10
    // + 20) / 2 = 15, where a simple average would give 10. It needs more differences than its
    // length, so three differences at length 3 give none.
    const std::vector<Case> cases = {
        {"worked", 2, 2, {30, 10, 10}, {20, 15}},
        {"an average as long as the differences", 2, 3, {30, 10, 10}, {}},
        {"an average of length 0", 2, 0, {30, 10, 10}, {}},
        {"N not below the bar count", 5, 2, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        INDEX_MTM block;
        block.m_nDays = c.n;
        block.m_MaLine.m_nDays = c.m;
        block.m_MaLine.m_arValue = {1};
        CalculateMTM(&kFiveCloses, &block);
        ExpectValues(block.m_arMtm, c.mtm);
        ExpectValues(block.m_MaLine.m_arValue, c.average);
    }
}

TEST(Osc, RatioToTheCloseNMinusOneBarsBackWithZerosBehind) {
    // At N = 2 each close is divided by the one before it, 5 / 10 = 0.5 and 20 / 5 = 4, and stored
    // from element 0. The N - 1 elements left at the end are 0, which keeps the line as long as
    // the series.
    const std::vector<OneLineCase> cases = {
        {"worked", Closes({10, 5, 20, 40}), 2, {0.5, 4, 2, 0}},
        {"a zero close back gives 0", Closes({10, 0, 20}), 2, {0, 0, 0}},
        {"too short", Closes({10, 5}), 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        INDEX_LINE block;
        block.m_nDays = c.n;
        CalculateOSC(&c.bars, &block);
        ExpectValues(block.m_arValue, c.expected);
    }
}

TEST(Psy, ShareOfRisingCandlesWhereAnUnchangedOneDoesNotRise) {
    // A candle rises when it closes above its own open, so the first bar counts without a
    // predecessor. Bars 0 and 3 rise: windows of two hold 1, 0 and 1 of them, giving 50, 0, 50.
    const BarSeries bars = Candles({{1, 2, 1, 2}, {2, 2, 2, 2}, {3, 3, 2, 2}, {1, 5, 1, 5}});
    INDEX_LINES<2> block;
    block.m_Line[0].m_nDays = 2;
    block.m_Line[1].m_nDays = 5;
    block.m_Line[1].m_arValue = {1};
    CalculatePSY(&bars, &block);
    ExpectValues(block.m_Line[0].m_arValue, {50, 0, 50});
    EXPECT_TRUE(block.m_Line[1].m_arValue.empty()) << "longer than the series";
    // Reusing the block shows that a second run replaces the three earlier values with two.
    block.m_Line[0].m_nDays = 3;
    CalculatePSY(&bars, &block);
    ExpectValues(block.m_Line[0].m_arValue, {100.0 / 3, 100.0 / 3});
}

// Without a series the old values stay, whereas a series that is too short empties these same
// lines.
TEST(Oscillators, ANullSeriesChangesNothing) {
    INDEX_RSI rsi = Rsi(2, 2, 2);
    rsi.m_arRsi[0] = {1};
    CalculateRSI(nullptr, &rsi);
    INDEX_KDJ kdj = Stochastic<INDEX_KDJ>(2, 3, 3);
    kdj.m_arK = {1};
    CalculateKDJ(nullptr, &kdj);
    INDEX_LINE osc;
    osc.m_arValue = {1};
    CalculateOSC(nullptr, &osc);
    EXPECT_EQ(rsi.m_arRsi[0], IndicatorValues{1});
    EXPECT_EQ(kdj.m_arK, IndicatorValues{1});
    EXPECT_EQ(osc.m_arValue, IndicatorValues{1});
}
