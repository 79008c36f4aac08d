// The moving-average and band formulas against series worked out by hand,
// with the empty and the too-short series.
#include <gtest/gtest.h>

#include <cmath>

#include "ExpectValues.h"
#include "SeriesBuilders.h"
#include "indicators/AverageFormulas.h"

namespace {

// Sets only the three lengths, in the order short, long, signal; a test that needs old results
// plants them itself.
INDEX_MACD Macd(int shortDays, int longDays, int signal) {
    INDEX_MACD block;
    block.m_nShort = shortDays;
    block.m_nLong = longDays;
    block.m_nSignal = signal;
    return block;
}

// The width multiplies the deviation: a width of 2 puts each band two deviations from the middle.
INDEX_BAND Band(int days, int width) {
    INDEX_BAND block;
    block.m_nDays = days;
    block.m_nWidth = width;
    return block;
}

// Shared by the MACD tests and the first MaBias test, whose fractions are worked from these
// closes; changing one close means working them all out again.
const BarSeries kFiveCloses = Closes({10, 20, 40, 30, 50});

}  // namespace

TEST(Macd, DifIsTheShortMinusTheLongAverageOnTheSameBarAndDeaItsAverage) {
    INDEX_MACD block = Macd(2, 3, 2);
    CalculateMACD(&kFiveCloses, &block);
    // Long: 70/3, 80/3, 115/3 at bars 2-4; short: 15, 95/3, 275/9, 1175/27 at bars 1-4.
    ExpectValues(block.m_arDif, {95.0 / 3 - 70.0 / 3, 275.0 / 9 - 80.0 / 3, 1175.0 / 27 - 115.0 / 3});
    // DIF is 25/3, 35/9 and 140/27. DEA starts at the mean of the first two, as the signal length
    // is 2; each later value is (previous + 2 * DIF) / 3.
    const double firstDea = (25.0 / 3 + 35.0 / 9) / 2;
    ExpectValues(block.m_arDea, {firstDea, (firstDea + 2 * (140.0 / 27)) / 3});
}

TEST(Macd, TheLengthsMayComeInEitherOrder) {
    INDEX_MACD given = Macd(2, 3, 2);
    INDEX_MACD swapped = Macd(3, 2, 2);
    CalculateMACD(&kFiveCloses, &given);
    CalculateMACD(&kFiveCloses, &swapped);
    // Compared exactly, without a tolerance: swapping the lengths must not change even the
    // rounding.
    EXPECT_EQ(given.m_arDif, swapped.m_arDif);
    EXPECT_EQ(given.m_arDea, swapped.m_arDea);
}

TEST(Macd, DegenerateLengthsAndShortSeriesLeaveBothLinesEmpty) {
    struct Case {
        const char* name;
        INDEX_MACD block;
        BarSeries bars;
    };
    // Five bars with a long length of 5 give a single long average, and DIF needs at least two.
    const std::vector<Case> cases = {
        {"equal lengths", Macd(3, 3, 2), kFiveCloses},
        {"a short length of 0", Macd(0, 3, 2), kFiveCloses},
        {"one long value only", Macd(2, 5, 2), kFiveCloses},
        {"no bars", Macd(2, 3, 2), BarSeries{}},
    };
    // Each case is taken by copy because the calculation writes into its block and the list is
    // const.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        // Planted values show that both lines are emptied, not merely left unfilled.
        c.block.m_arDif = {1};
        c.block.m_arDea = {1};
        CalculateMACD(&c.bars, &c.block);
        EXPECT_TRUE(c.block.m_arDif.empty());
        EXPECT_TRUE(c.block.m_arDea.empty());
    }
}

// A long length of 4 has averages at bars 3 and 4 only, so DIF has two values and a signal of 3
// cannot start.
TEST(Macd, OneBarMoreThanTheLongLengthGivesTwoDifValues) {
    INDEX_MACD block = Macd(2, 4, 3);
    CalculateMACD(&kFiveCloses, &block);
    EXPECT_EQ(block.m_arDif.size(), 2u);
    EXPECT_TRUE(block.m_arDea.empty()) << "a signal longer than DIF gives no DEA";
}

// The signal length affects DEA alone: DIF keeps its 5 - 3 + 1 = 3 values.
TEST(Macd, ASignalLengthBelowOneGivesNoDea) {
    INDEX_MACD block = Macd(2, 3, 0);
    CalculateMACD(&kFiveCloses, &block);
    EXPECT_EQ(block.m_arDif.size(), 3u);
    EXPECT_TRUE(block.m_arDea.empty());
}

// Unlike an empty series, which empties the lines, a null one must leave the old value standing.
TEST(Macd, WithoutASeriesNothingChanges) {
    INDEX_MACD block = Macd(2, 3, 2);
    block.m_arDif = {4};
    CalculateMACD(nullptr, &block);
    ExpectValues(block.m_arDif, {4});
}

// The same block computed again over other series and lengths holds what a
// new block computes: kept lines are overwritten or emptied, never left over.
TEST(Macd, AKeptBlockGivesWhatANewOneDoes) {
    struct Step {
        const char* name;
        BarSeries bars;
        int shortDays, longDays, signal;
    };
    // The order matters, since each step meets what the one before left: longer lines before
    // shorter ones, a DEA before the step without one, and full lines before the last step, which
    // empties both.
    const Step steps[] = {
        {"a long series", Closes({10, 20, 40, 30, 50, 60, 20, 10, 70, 80, 30}), 2, 4, 3},
        {"a shorter one", kFiveCloses, 2, 3, 2},
        {"a longer one again", Closes({10, 20, 40, 30, 50, 60, 20, 10, 70}), 2, 3, 2},
        {"no DEA", kFiveCloses, 2, 3, 0},
        {"DEA again", kFiveCloses, 2, 3, 2},
        {"too short for the long line", kFiveCloses, 2, 5, 2},
    };
    // Lives across all steps, while the block it is compared with is built anew in each.
    INDEX_MACD kept = Macd(2, 3, 2);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        INDEX_MACD fresh = Macd(step.shortDays, step.longDays, step.signal);
        kept.m_nShort = step.shortDays;
        kept.m_nLong = step.longDays;
        kept.m_nSignal = step.signal;
        CalculateMACD(&step.bars, &fresh);
        CalculateMACD(&step.bars, &kept);
        EXPECT_EQ(kept.m_arDif, fresh.m_arDif);
        EXPECT_EQ(kept.m_arDea, fresh.m_arDea);
    }
}

TEST(MaBias, EachPairIsTheShortMinusTheLongAverageAtTheSameElement) {
    INDEX_MABIAS block;
    block.m_nPair[0][0] = 3;
    block.m_nPair[0][1] = 2;
    block.m_nPair[1][0] = 2;
    block.m_nPair[1][1] = 3;
    CalculateMA_BIAS(&kFiveCloses, &block, true);
    // Unlike MACD, values are paired by element, not by bar: 15 is the short average at bar 1 and
    // 70/3 the long one at bar 2. The short line's fourth value has no partner and is dropped.
    const std::vector<double> expected = {15 - 70.0 / 3, 95.0 / 3 - 80.0 / 3, 275.0 / 9 - 115.0 / 3};
    ExpectValues(block.m_arValue[0], expected);
    ExpectValues(block.m_arValue[1], expected);
}

TEST(MaBias, TheVolumeVariantAveragesVolumes) {
    const BarSeries bars = Volumes({10, 20, 30});
    INDEX_MABIAS block;
    block.m_nPair[0][0] = 1;
    block.m_nPair[0][1] = 2;
    CalculateMA_BIAS(&bars, &block, false);
    // Length 1 repeats the volume; length 2 is 15, then (60 + 15) / 3.
    ExpectValues(block.m_arValue[0], {10 - 15, 20 - 25});
}

// The line is kept when the bars are fewer than the longer length minus 1. Four bars are fewer
// than 6 - 1, so the first pair keeps its 9; they are not fewer than 5 - 1, so the second is
// computed, finds no long average and ends empty.
TEST(MaBias, ASeriesTooShortKeepsTheLineAndOneBarShortEmptiesIt) {
    INDEX_MABIAS block;
    block.m_nPair[0][0] = 3;
    block.m_nPair[0][1] = 6;
    block.m_nPair[1][0] = 3;
    block.m_nPair[1][1] = 5;
    block.m_arValue[0] = {9};
    block.m_arValue[1] = {9};
    const BarSeries fourBars = Closes({1, 2, 3, 4});
    CalculateMA_BIAS(&fourBars, &block, true);
    ExpectValues(block.m_arValue[0], {9});
    EXPECT_TRUE(block.m_arValue[1].empty());
}

// The weight of a new close is 2 / (N + 1). Length 3 gives one half, so 10, 15, 27.5; length 1
// gives the whole, so the line repeats the closes.
TEST(Expma, BothLinesStartAtTheFirstCloseAndFollowWithTheirWeight) {
    INDEX_LINES<2> block;
    block.m_Line[0].m_nDays = 3;
    block.m_Line[1].m_nDays = 1;
    const BarSeries bars = Closes({10, 20, 40});
    CalculateEXPMA(&bars, &block);
    ExpectValues(block.m_Line[0].m_arValue, {10, 15, 27.5});
    ExpectValues(block.m_Line[1].m_arValue, {10, 20, 40});
}

// The line starts from the first close, not from a mean of N values, so one bar is enough even for
// lengths of 12 and 50.
TEST(Expma, OneBarGivesItsCloseAndNoBarsNothing) {
    INDEX_LINES<2> block;
    block.m_Line[0].m_nDays = 12;
    block.m_Line[1].m_nDays = 50;
    const BarSeries one = Closes({7});
    CalculateEXPMA(&one, &block);
    ExpectValues(block.m_Line[0].m_arValue, {7});
    ExpectValues(block.m_Line[1].m_arValue, {7});
    const BarSeries none;
    CalculateEXPMA(&none, &block);
    EXPECT_TRUE(block.m_Line[0].m_arValue.empty() && block.m_Line[1].m_arValue.empty());
}

// At -1 the divisor N + 1 is zero. The second line must still get its values: one unusable length
// does not stop the other.
TEST(Expma, ALengthOfMinusOneHasNoWeightAndStaysEmpty) {
    INDEX_LINES<2> block;
    block.m_Line[0].m_nDays = -1;
    block.m_Line[1].m_nDays = 2;
    const BarSeries bars = Closes({10, 20});
    CalculateEXPMA(&bars, &block);
    EXPECT_TRUE(block.m_Line[0].m_arValue.empty());
    EXPECT_EQ(block.m_Line[1].m_arValue.size(), 2u);
}

TEST(Bbi, TheFourAveragesMeetAtBar23) {
    INDEX_LINES<2> block;
    const BarSeries bars = Ramp(25);
    CalculateBBI(&bars, &block);
    // Closes 1..25: at bar 23 the averages are 23, 21.5, 18.5 and 12.5.
    ExpectValues(block.m_Line[0].m_arValue, {75.5 / 4, 79.5 / 4});
    // The second line is the close at the same bars, 23 and 24, so both lines have equal length.
    ExpectValues(block.m_Line[1].m_arValue, {24, 25});
}

TEST(Bbi, TwentyFourBarsGiveOneValueAndFewerNone) {
    INDEX_LINES<2> block;
    const BarSeries exact = Ramp(24);
    CalculateBBI(&exact, &block);
    EXPECT_EQ(block.m_Line[0].m_arValue.size(), 1u);
    // The same block is used again, so this also shows that the earlier value is cleared.
    const BarSeries tooFew = Ramp(23);
    CalculateBBI(&tooFew, &block);
    EXPECT_TRUE(block.m_Line[0].m_arValue.empty() && block.m_Line[1].m_arValue.empty());
}

TEST(Boll, TheBandsHoldTheMarkUntilElementNPlusOne) {
    INDEX_BAND block = Band(2, 2);
    const BarSeries bars = Closes({10, 20, 30, 40, 10});
    CalculateBLJ(&bars, &block);
    // The middle is real from element 0; only the bands hold the mark of -10, through element 2
    // for a length of 2.
    ExpectValues(block.m_arMid, {15, 25, 35, 25});
    // Element 3 (bar 4): the window of bars 3 and 4 lies 15 from the middle.
    ExpectValues(block.m_arUpper, {-10, -10, -10, 55});
    // 25 - 2 * 15 = -5 is a computed band, not a mark.
    ExpectValues(block.m_arLower, {-10, -10, -10, -5});
}

TEST(Boll, OneBarMoreThanTheLengthGivesTwoMarkedValues) {
    INDEX_BAND block = Band(2, 2);
    const BarSeries bars = Closes({10, 20, 30});
    CalculateBLJ(&bars, &block);
    ExpectValues(block.m_arMid, {15, 25});
    ExpectValues(block.m_arUpper, {-10, -10});
}

TEST(Boll, ALengthNotBelowTheBarCountOrBelowOneEmptiesAllThree) {
    const BarSeries bars = Closes({10, 20, 30});
    // A length of 3 would still have one average over three bars, but the bands ask for at least
    // one bar more than the length.
    for (int days : {3, 4, 0}) {
        INDEX_BAND block = Band(days, 2);
        block.m_arMid = block.m_arUpper = block.m_arLower = {1};
        CalculateBLJ(&bars, &block);
        EXPECT_TRUE(block.m_arMid.empty() && block.m_arUpper.empty() && block.m_arLower.empty()) << days;
    }
}

TEST(PercentBB, ThePriceStandsBetweenTheBandsAndAZeroWidthCountsAsTheMiddle) {
    INDEX_BB block;
    block.m_nDays = 2;
    block.m_nWidth = 2;
    // Six old values against four results: the line must shrink as well as be overwritten.
    block.m_arValue = {9, 9, 9, 9, 9, 9};
    const BarSeries bars = Closes({10, 20, 30, 40, 10});
    CalculateBB(&bars, &block);
    // Bar 4: typical price 10 between -5 and 55.
    ExpectValues(block.m_arValue, {0.5, 0.5, 0.5, 0.25});
}

TEST(PercentBB, AShortSeriesGivesNoValue) {
    INDEX_BB block;
    block.m_nDays = 10;
    block.m_nWidth = 2;
    block.m_arValue = {1};
    const BarSeries bars = Closes({10, 20});
    CalculateBB(&bars, &block);
    EXPECT_TRUE(block.m_arValue.empty());
}

TEST(Bljtd, TheBandsWidenWithTheRunningDistanceOfTheClose) {
    INDEX_BAND block = Band(2, 1);
    const BarSeries bars = Closes({10, 20, 30});
    CalculateBLJTD(&bars, &block);
    // The second middle is (15 + 30) / 2: it moves from the previous middle towards the new close,
    // and is not the mean of the last two closes, which would be 25.
    ExpectValues(block.m_arMid, {15, 22.5});
    // First pair: 2K times |15 - 20| wide.
    const double second = std::sqrt((25 + 56.25) / 2);
    // The second distance is the root of the mean of 5 squared and 7.5 squared, the gaps between
    // middle and close so far, about 6.37.
    ExpectValues(block.m_arUpper, {20, 22.5 + second});
    ExpectValues(block.m_arLower, {10, 22.5 - second});
}

TEST(Bljtd, ALengthNotBelowTheBarCountEmptiesAllThree) {
    INDEX_BAND block = Band(3, 1);
    block.m_arMid = {1};
    const BarSeries bars = Closes({10, 20, 30});
    CalculateBLJTD(&bars, &block);
    EXPECT_TRUE(block.m_arMid.empty() && block.m_arUpper.empty() && block.m_arLower.empty());
}

TEST(Mike, TheSixLinesComeFromEachWindowsExtremesAndLastClose) {
    INDEX_MIKE block;
    block.m_nDays = 2;
    const BarSeries bars = HighsLowsCloses({{12, 8, 10}, {15, 9, 14}, {13, 11, 12}});
    CalculateMIKE(&bars, &block);
    // The first window has high 15, low 8 and last close 14, so its typical price is 37/3; the
    // second has 15, 9 and 12, so 12.
    const double t = 37.0 / 3;
    ExpectValues(block.m_arWr, {2 * t - 8, 15});
    ExpectValues(block.m_arMr, {t - 8 + 15, 18});
    ExpectValues(block.m_arSr, {22, 21});
    ExpectValues(block.m_arWs, {2 * t - 15, 9});
    ExpectValues(block.m_arMs, {t - 15 + 8, 6});
    ExpectValues(block.m_arSs, {1, 3});
}

// Unlike the bands, a length equal to the bar count is enough here.
TEST(Mike, ALengthEqualToTheSeriesGivesOneValueAndLongerNone) {
    const BarSeries bars = HighsLowsCloses({{12, 8, 10}, {15, 9, 14}});
    INDEX_MIKE block;
    block.m_nDays = 2;
    CalculateMIKE(&bars, &block);
    EXPECT_EQ(block.m_arSs.size(), 1u);
    block.m_nDays = 3;
    CalculateMIKE(&bars, &block);
    EXPECT_TRUE(block.m_arWr.empty() && block.m_arSs.empty());
}

TEST(Cdp, EachBarGivesItsPivotAndFourLevels) {
    INDEX_LINES<5> block;
    const BarSeries bars = HighsLowsCloses({{12, 8, 10}, {15, 9, 14}});
    CalculateCDP(&bars, &block);
    // The pivot counts the close twice: (15 + 9 + 2 * 14) / 4 = 13 for the second bar. The outer
    // levels add or subtract the range of 6, giving 19 and 7; the inner ones are 2 * 13 - 9 = 17
    // and 2 * 13 - 15 = 11.
    ExpectValues(block.m_Line[0].m_arValue, {10, 13});
    ExpectValues(block.m_Line[1].m_arValue, {14, 19});
    ExpectValues(block.m_Line[2].m_arValue, {12, 17});
    ExpectValues(block.m_Line[3].m_arValue, {6, 7});
    ExpectValues(block.m_Line[4].m_arValue, {8, 11});
}

TEST(Cdp, OneBarGivesNothing) {
    INDEX_LINES<5> block;
    // An old value in a middle line shows that the clearing reaches past the first one.
    block.m_Line[2].m_arValue = {1};
    const BarSeries bars = HighsLowsCloses({{12, 8, 10}});
    CalculateCDP(&bars, &block);
    for (const INDEX_LINE& line : block.m_Line) EXPECT_TRUE(line.m_arValue.empty());
}
