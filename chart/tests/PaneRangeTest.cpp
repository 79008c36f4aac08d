// The value ranges of the panes over the bars on screen.
#include <gtest/gtest.h>

#include "chart/PaneRange.h"
#include "indicators/IndicatorCatalogue.h"
#include "market/tests/StoreFixture.h"

namespace {

// A chart of "AU" over bars whose highs and lows the tests choose; the
// store knows the instrument, so the centred ranges find its reference price.
class PaneRanges : public StoreFixture {
protected:
    // The chart points at the fixture's own bar vector, so tests can refill or edit the bars
    // without setting the pointer again.
    void SetUp() override {
        ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "AU", "黄金")}), 1);
        chart = std::make_unique<CDrawViewInfo>();
        chart->m_strCode = "AU";
        chart->m_pCurBars = &bars;
    }
    // Pairs are high first, then low. Open and close both get the middle in integer division: 1250
    // and 1234 give 1242.
    void Bars(std::initializer_list<std::pair<int32_t, int32_t>> highLows) {
        bars.clear();
        for (const auto& [high, low] : highLows) {
            stock bar{};
            bar.high = high;
            bar.low = low;
            bar.open = bar.close = (high + low) / 2;
            bar.volume = 100;
            bars.push_back(bar);
        }
    }
    // Stores a snapshot marked valid for the active code. A second call replaces the prices of the
    // first. A failed assertion leaves only this helper, not the calling test.
    void ReferencePrices(int32_t previousClose, int32_t open) {
        tagQUOTE_SNAPSHOT snapshot = SnapshotOf("AU");
        snapshot.previousClose = previousClose;
        snapshot.open = open;
        snapshot.validMark = kSnapshotValidMark;
        store.SetCodeActive("AU", 1);
        int index = -1;
        ASSERT_EQ(store.AccessSnapshot("AU", &snapshot, 0, &index), 1);
    }
    // The window is given as first bar and count; the pair returned is minimum, then maximum.
    std::pair<double, double> RangeOf(int id, int first, int count) {
        double minimum = 0, maximum = 0;
        CalcPaneRange(*chart, first, count, minimum, maximum, id);
        return {minimum, maximum};
    }
    // The function's own result is the reference price, or -1 when there is none; the range comes
    // back through the arguments.
    std::pair<double, double> Centred(int id, int first, int count, double* reference = nullptr) {
        double minimum = 0, maximum = 0;
        const double found = CalcReferenceRange(*chart, first, count, minimum, maximum, id);
        if (reference) *reference = found;
        return {minimum, maximum};
    }

    // Declared before chart and therefore destroyed after it, since the chart keeps a pointer to
    // this vector.
    BarSeries bars;
    std::unique_ptr<CDrawViewInfo> chart;
};

using MinMax = std::pair<double, double>;

}  // namespace

// The bar and the indicator values exist, yet the window has a count of 0. The default range
// therefore depends on the window, not on missing data.
TEST_F(PaneRanges, AWindowWithoutBarsGetsEachIndicatorsEmptyRange) {
    Bars({{110, 90}});
    chart->m_IndexMTM.m_arMtm = {1};
    chart->m_IndexMACD.m_arDif = {1};
    chart->m_IndexMACD.m_arDea = {1};
    chart->m_IndexTOWER.m_arTower = {TOWER_AUX{1, 2, 3}};
    struct Case {
        int id;
        MinMax expected;
    };
    const Case cases[] = {
        {INDICATOR_MTM, {-5, 105}},  {INDICATOR_DK, {-5, 105}},   {INDICATOR_MIKE, {-5, 105}},
        {INDICATOR_TIK, {-5, 105}},  {INDICATOR_BOLL, {0, 110}},  {INDICATOR_BLJTD, {0, 110}},
        {INDICATOR_SAR, {0, 110}},   {INDICATOR_VOL, {0, 10}},    {INDICATOR_CASH, {0, 10}},
        {INDICATOR_MACD, {-5, 5}},   {INDICATOR_TOWER, {-5, 5}},  {INDICATOR_MA, {0, 100}},
        {INDICATOR_KDJ, {0, 100}},   {INDICATOR_EXPMA, {0, 100}}, {INDICATOR_TIK_VOLUME, {0, 100}},
    };
    for (const Case& c : cases) EXPECT_EQ(RangeOf(c.id, 0, 0), c.expected) << "IndicatorId " << c.id;
}

TEST_F(PaneRanges, APricePaneIsRoundedToWholeDecadesAroundItsMiddle) {
    // Lowest 1234 and highest 1299 differ by 65, which becomes 70. Half of that on either side of
    // the middle 1266.5, with the halves dropped, gives 1231 and 1301.
    Bars({{1250, 1234}, {1299, 1260}});
    EXPECT_EQ(RangeOf(INDICATOR_MA, 0, 2), MinMax(1231, 1301));
}

// A plain average of n days has its first value at bar n - 1, so bar 2 reads entry 1 of the
// two-day average, 1000, and the 1400 of bar 1 stays out. Type 1 has an entry for each bar from
// bar 0. A span that is already a whole decade still grows by one: 1000 to 1270 becomes 280 wide,
// 995 to 1275.
TEST_F(PaneRanges, ThePriceAveragesCountWithTheBarsFromTheirFirstBar) {
    Bars({{1250, 1234}, {1260, 1240}, {1270, 1250}});
    chart->m_IndexMA[0].m_nDays = 2;
    chart->m_IndexMA[0].m_arValue = {1400, 1000};  // bars 1 and 2
    chart->m_IndexMA[1].m_nDays = 3;
    chart->m_IndexMA[1].m_nMaType = 1;  // one value per bar from bar 0
    chart->m_IndexMA[1].m_arValue = {900, 1250, 1250};
    EXPECT_EQ(RangeOf(INDICATOR_MA, 2, 1), MinMax(995, 1275)) << "bar 2 only: 1000 and 1250..1270";
    EXPECT_EQ(RangeOf(INDICATOR_MA, 0, 1), MinMax(895, 1255)) << "bar 0 only: 900 and 1234..1250";
}

// Highest and lowest are equal, and the widening seen in the tests above is left out.
TEST_F(PaneRanges, AFlatPricePaneKeepsItsSingleValue) {
    Bars({{1000, 1000}, {1000, 1000}});
    EXPECT_EQ(RangeOf(INDICATOR_MA, 0, 2), MinMax(1000, 1000));
}

// Only the lower limit is chosen, by the smallest volume on screen: 20000 gives 10000, 500 gives
// 0. The maximum is the largest volume, not rounded.
TEST_F(PaneRanges, AVolumePaneStandsOnZeroOrOnTenThousand) {
    Bars({{10, 10}, {10, 10}});
    bars[0].volume = 20000;
    bars[1].volume = 30000;
    EXPECT_EQ(RangeOf(INDICATOR_VOL, 0, 2), MinMax(10000, 30000));
    bars[0].volume = 500;
    EXPECT_EQ(RangeOf(INDICATOR_VOL, 0, 2), MinMax(0, 30000));
}

TEST_F(PaneRanges, OscillatorsAreAlwaysZeroToHundred) {
    Bars({{10, 10}});
    // A value above 100 shows that the range does not look at the series.
    chart->m_IndexRSI.m_arRsi[0] = {150};
    for (int id : {3, 10, 11, 12, 14, 40, 77})
        EXPECT_EQ(RangeOf(id, 0, 1), MinMax(0, 100)) << id;
}

TEST_F(PaneRanges, BandValuesAtOrBelowZeroDoNotLowerTheRange) {
    Bars({{1050, 1000}, {1060, 1010}});
    chart->m_IndexBOLL.m_nDays = 1;
    chart->m_IndexBOLL.m_arUpper = {1080, 1090};
    // Left out of the minimum, which the bars then set at 1000. With the upper band's 1090 the
    // span of 90 widens to 100 around 1045.
    chart->m_IndexBOLL.m_arLower = {-10, -10};
    EXPECT_EQ(RangeOf(INDICATOR_BOLL, 0, 2), MinMax(995, 1095));
}

// With periods 1, 2 and 2, DIF starts at bar 1 and DEA at bar 2, so counting begins at bar 2 and
// the 100 is skipped. DIF minus DEA gives -1, 0 and 1; with DIF's 8 the span is 9, widened to 10
// around 3.5. Without DEA the pane falls back to 0 to 100.
TEST_F(PaneRanges, MacdCountsDifDeaAndTheirDifferenceFromTheFirstDea) {
    Bars({{10, 10}, {10, 10}, {10, 10}, {10, 10}, {10, 10}});
    chart->m_IndexMACD.m_nShort = 1;
    chart->m_IndexMACD.m_nLong = 2;
    chart->m_IndexMACD.m_nSignal = 2;
    chart->m_IndexMACD.m_arDif = {100, 4, 6, 8};  // bars 1 to 4; bar 1 has no DEA
    chart->m_IndexMACD.m_arDea = {5, 6, 7};       // bars 2 to 4
    EXPECT_EQ(RangeOf(INDICATOR_MACD, 0, 5), MinMax(-1.5, 8.5)) << "-1 .. 8 widened to ten";
    chart->m_IndexMACD.m_arDea.clear();
    EXPECT_EQ(RangeOf(INDICATOR_MACD, 0, 5), MinMax(0, 100));
}

TEST_F(PaneRanges, TheCentredPricePaneIsCentredOnThePreviousClose) {
    Bars({{1006, 990}});
    ReferencePrices(1000, 0);
    double reference = 0;
    // The price farthest from 1000 is 990, 10 away, and the range reaches 20 to each side. Around
    // 995 below, the farthest is 1006, 11 away, giving 22 to each side.
    EXPECT_EQ(Centred(INDICATOR_PRICE_AVERAGES, 0, 1, &reference), MinMax(980, 1020));
    EXPECT_EQ(reference, 1000);
    ReferencePrices(0, 995);
    EXPECT_EQ(Centred(INDICATOR_PRICE_AVERAGES, 0, 1, &reference), MinMax(973, 1017)) << "D 11 is odd: H 22";
    EXPECT_EQ(reference, 995) << "without a previous close the open";
}

TEST_F(PaneRanges, TheCentredMacdPaneIsSymmetricAboutZero) {
    Bars({{10, 10}, {10, 10}, {10, 10}});
    chart->m_IndexMACD.m_nShort = 1;
    chart->m_IndexMACD.m_nLong = 1;
    chart->m_IndexMACD.m_nSignal = 1;
    chart->m_IndexMACD.m_arDif = {-3.2f, 7.6f, 1};
    chart->m_IndexMACD.m_arDea = {0, 0, 0};
    // Periods of 1 give each bar a value. The largest distance from zero, 7.6, sets both limits,
    // and the negative side follows it although it only reaches -3.2.
    EXPECT_EQ(Centred(INDICATOR_MACD, 0, 3), MinMax(-9, 9));
}

TEST_F(PaneRanges, AnUnknownInstrumentHasNoReferenceAndIsNotCentred) {
    Bars({{1006, 990}});
    chart->m_strCode = "ZZ";
    double reference = 0;
    // The plain low and high of the bar, without the widening to decades that would give 988 to
    // 1008.
    EXPECT_EQ(Centred(INDICATOR_PRICE_AVERAGES, 0, 1, &reference), MinMax(990, 1006));
    EXPECT_EQ(reference, -1);
    EXPECT_EQ(Centred(INDICATOR_RSI, 0, 1), MinMax(0, 100));
}
