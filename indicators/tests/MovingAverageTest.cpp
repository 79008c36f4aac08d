// The shared moving-average line against averages worked out by hand.
#include <gtest/gtest.h>

#include "ExpectValues.h"
#include "SeriesBuilders.h"
#include "indicators/MovingAverage.h"

namespace {

// The defaults ask for a simple average (kind 0) of the close (price type 3), so a test names only
// what it varies.
INDEX_LINE Line(int days, int kind = 0, int priceType = 3) {
    INDEX_LINE line;
    line.m_nDays = days;
    line.m_nMaType = kind;
    line.m_nPriceType = priceType;
    return line;
}

struct AverageCase {
    const char* name;
    int days;
    int kind;
    bool exponential;
    // Windowed averages begin at bar days - 1, but kind 1 begins at bar 0 and so has one value per
    // bar.
    std::vector<double> expected;
};

}  // namespace

TEST(MovingAverage, EachKindGivesTheHandWorkedAverageOfTheCloses) {
    const BarSeries bars = Closes({1, 2, 3, 4, 5});
    // Kind 1 starts at the first close and moves by 2 / (3 + 1) = 0.5 of the gap: 1, 1.5, 2.25.
    // The weighted kinds count the newest close three times: (1 * 1 + 2 * 2 + 3 * 3) / 6 = 14 / 6.
    const std::vector<AverageCase> cases = {
        {"simple", 3, 0, false, {2, 3, 4}},
        {"simple over every bar", 5, 0, false, {3}},
        {"exponential from the first bar", 3, 1, false, {1, 1.5, 2.25, 3.125, 4.0625}},
        {"weighted", 3, 2, false, {14.0 / 6, 20.0 / 6, 26.0 / 6}},
        {"weighted of a higher kind", 3, 7, false, {14.0 / 6, 20.0 / 6, 26.0 / 6}},
        {"seeded exponential ignores the kind", 3, 2, true, {2, 3, 4}},
    };
    for (const AverageCase& c : cases) {
        SCOPED_TRACE(c.name);
        INDEX_LINE line = Line(c.days, c.kind);
        CalculateMAL(&bars, &line, c.exponential, AVERAGE_PRICE);
        ExpectValues(line.m_arValue, c.expected);
    }
}

TEST(MovingAverage, TheSeededExponentialWeighsTheNewCloseTwice) {
    // The seed is the mean of the first three closes, 70 / 3; then (2 * 30 + 2 * 70 / 3) / 4 = 80
    // / 3.
    const BarSeries bars = Closes({10, 20, 40, 30, 50});
    INDEX_LINE line = Line(3);
    CalculateMAL(&bars, &line, true, AVERAGE_PRICE);
    ExpectValues(line.m_arValue, {70.0 / 3, 80.0 / 3, 115.0 / 3});
}

TEST(MovingAverage, TheLinesPriceTypeChoosesTheAveragedPrice) {
    BarSeries bars = HighsLowsCloses({{12, 8, 10}, {16, 10, 14}});
    bars[0].open = 9;
    bars[1].open = 11;
    // The opens average 10, the highs 14, the lows 9 and the closes 12; type 9 falls back to the
    // close.
    const std::vector<std::pair<int, double>> cases = {{0, 10}, {1, 14}, {2, 9}, {3, 12}, {9, 12}};
    for (const auto& [priceType, average] : cases) {
        INDEX_LINE line = Line(2, 0, priceType);
        CalculateMAL(&bars, &line, false, AVERAGE_PRICE);
        ExpectValues(line.m_arValue, {average});
    }
}

TEST(MovingAverage, VolumeAndAmountAreAveragedWhateverTheKind) {
    const BarSeries bars = Volumes({10, 20, 30});
    // Kind 1 would give three values here and kind 2 would weight the amounts, yet both come out
    // as simple averages. Only the exponential flag still changes the result.
    INDEX_LINE volume = Line(2, 1);
    CalculateMAL(&bars, &volume, false, AVERAGE_VOLUME);
    ExpectValues(volume.m_arValue, {15, 25});
    INDEX_LINE amount = Line(2, 2);
    CalculateMAL(&bars, &amount, false, AVERAGE_AMOUNT);
    ExpectValues(amount.m_arValue, {150, 250});
    INDEX_LINE seeded = Line(2);
    CalculateMAL(&bars, &seeded, true, AVERAGE_VOLUME);
    ExpectValues(seeded.m_arValue, {15, (60 + 15) / 3.0});
}

TEST(MovingAverage, ALengthOutsideTheSeriesEmptiesTheLine) {
    const BarSeries bars = Closes({1, 2, 3});
    for (int days : {0, -2, 4}) {
        INDEX_LINE line = Line(days);
        // Old values show that a refused length clears the line rather than merely skipping it.
        line.m_arValue = {7, 7};
        CalculateMAL(&bars, &line, false, AVERAGE_PRICE);
        EXPECT_TRUE(line.m_arValue.empty()) << "length " << days;
    }
    const BarSeries empty;
    INDEX_LINE line = Line(1, 1);
    CalculateMAL(&empty, &line, false, AVERAGE_PRICE);
    EXPECT_TRUE(line.m_arValue.empty());
}

// A null series differs from an empty one: it keeps the old values, where an empty one clears
// them.
TEST(MovingAverage, WithoutASeriesTheLineIsLeftAsItWas) {
    INDEX_LINE line = Line(2);
    line.m_arValue = {7, 8};
    CalculateMAL(nullptr, &line, false, AVERAGE_PRICE);
    ExpectValues(line.m_arValue, {7, 8});
}

TEST(MovingAverage, ALengthEqualToTheSeriesYieldsOneValueExceptFromTheFirstBar) {
    const BarSeries bars = Closes({2, 4, 6});
    // Windowed kinds yield size - days + 1 values, here 3 - 3 + 1 = 1.
    for (int kind : {0, 2}) {
        INDEX_LINE line = Line(3, kind);
        CalculateMAL(&bars, &line, false, AVERAGE_PRICE);
        EXPECT_EQ(line.m_arValue.size(), 1u) << "kind " << kind;
    }
    INDEX_LINE fromFirst = Line(3, 1);
    CalculateMAL(&bars, &fromFirst, false, AVERAGE_PRICE);
    EXPECT_EQ(fromFirst.m_arValue.size(), 3u);
}
