// The texts of the pane titles: indicator names with their parameters and
// the values at a bar or at the latest bar.
#include <gtest/gtest.h>

#include "ChartViewFixture.h"

namespace {

// "AU" has 2 decimals.
class ValueTexts : public ChartViewFixture {
protected:
    // AU's two decimals make price values print divided by 100. The moving averages are cleared
    // after binding, so a test sees just the lines it fills itself.
    void SetUp() override {
        ChartViewFixture::SetUp();
        Bind();
        view->LoadCode("AU");
        for (INDEX_LINE& line : chart->m_IndexMA) line.m_arValue.clear();
    }
    // The texts a formatter writes from position 0, and its result.
    std::pair<std::vector<std::string>, int> Texts(int id, int bar, bool latest) {
        CDrawGraphView::TextList out;
        int count = 0;
        // The formatter advances count past what it writes, including the empty string that
        // usually closes the list. The return value leaves that string out, so one item gives two
        // texts and a result of 1.
        const int written = view->FormatIndexValues(id, out, bar, &count, latest);
        // Cutting the list to count drops any entries beyond the formatter's last position.
        out.resize(static_cast<size_t>(count));
        return {out, written};
    }
    // The pane is zeroed apart from its indicator id, so the title cannot depend on its rectangle
    // or other fields.
    std::string Title(int id) {
        PANE pane{};
        pane.m_nIndexId = id;
        return view->GetIndexTitle(pane);
    }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(ValueTexts, TheDivisorOfEachIndicatorFollowsWhatItsValuesAre) {
    // These ids hold prices, so their divisor is 10 to the power of the decimals, 100 for AU.
    for (int id : {0, 5, 6, 8, 9, 18, 19, 20, 22, 23, 24, 26, 28, 34, 37, 38, 41})
        EXPECT_DOUBLE_EQ(view->GetIndexScale(id), 100) << id;
    // Dividing by 0.01 multiplies by 100, which is how a TAPI of 1.5 comes out as 150.00.
    EXPECT_DOUBLE_EQ(view->GetIndexScale(21), 0.01);
    for (int id : {1, 2, 3, 13, 35, 99, -1}) EXPECT_DOUBLE_EQ(view->GetIndexScale(id), 1) << id;
}

TEST_F(ValueTexts, TitlesNameTheIndicatorWithItsParameters) {
    chart->m_IndexMA[0].m_nDays = 5;
    chart->m_IndexMA[0].m_arValue = {1};
    chart->m_IndexMA[2].m_nDays = 30;
    chart->m_IndexMA[2].m_arValue = {1};
    EXPECT_EQ(Title(0), "MA(5,30)") << "only the averages that have values";
    EXPECT_EQ(Title(6), "MACD(12,26,9)");
    EXPECT_EQ(Title(10), "WMS%R(10,40)");
    EXPECT_EQ(Title(41), "均线");
    EXPECT_EQ(Title(20), "宝塔线");
    EXPECT_EQ(Title(38), "");
    EXPECT_EQ(Title(42), "");
    chart->m_IndexMA[0].m_arValue.clear();
    chart->m_IndexMA[2].m_arValue.clear();
    EXPECT_EQ(Title(0), "MA()");
}

TEST_F(ValueTexts, AnAmountThatIsATurnoverNamesTheCashPaneByIt) {
    EXPECT_EQ(Title(2), "CASH(5,10)");
    // Nothing is recalculated between the two titles; the flag alone switches the name.
    view->m_bSumAmount = true;
    EXPECT_EQ(Title(2), "成交额");
}

TEST_F(ValueTexts, ThePriceAveragesShowTheirPriceOrABlank) {
    chart->m_IndexMA[0].m_nDays = 5;
    chart->m_IndexMA[0].m_arValue = {12345, 45, 5};  // bars 4 to 6
    // In latest mode the bar argument of -1 is not used, and the last element 5 prints as 0.05.
    EXPECT_EQ(Texts(0, -1, true), (std::make_pair(Lines{"MA5: 0.05", ""}, 1)));
    // Element zero of an N-bar average belongs to bar N - 1, so bar 4 reads element 0 and bar 5
    // reads element 1.
    EXPECT_EQ(Texts(0, 4, false).first, (Lines{"MA5: 123.45", ""}));
    EXPECT_EQ(Texts(0, 5, false).first, (Lines{"MA5: 0.45", ""}));
    // Unlike the other indicators here, a price average keeps its label when the bar has no value,
    // and the item still counts in the result.
    EXPECT_EQ(Texts(0, 3, false), (std::make_pair(Lines{"MA5:  ", ""}, 1))) << "before its first bar: a blank";
}

TEST_F(ValueTexts, ALineWithoutAValueAtTheBarLeavesItsItemOut) {
    INDEX_RSI& rsi = chart->m_IndexRSI;
    rsi.m_nDays[0] = 6;
    rsi.m_nDays[1] = 2;
    // Element zero of an RSI line belongs to bar N. At bar 4 the 2-bar line reads element 4 - 2 =
    // 2, while the 6-bar line has not begun.
    rsi.m_arRsi[0] = {55.32f};
    rsi.m_arRsi[1] = {10, 20, 30};
    rsi.m_arRsi[2].clear();
    EXPECT_EQ(Texts(3, 4, false), (std::make_pair(Lines{"RSI2:30.00", ""}, 1)));
    EXPECT_EQ(Texts(3, -1, true), (std::make_pair(Lines{"RSI1:55.32", "RSI2:30.00", ""}, 2)));
}

TEST_F(ValueTexts, SomeIndicatorsTakeTheirLatestValueFurtherBack) {
    chart->m_IndexOSC.m_nDays = 3;
    // With five values and N = 3 the latest text reads element 5 - 3 = 2, so the zeros at the end
    // are not shown.
    chart->m_IndexOSC.m_arValue = {1, 2, 3, 0, 0};
    chart->m_IndexSAR.m_nDays = 2;
    // Three values give element 3 - 2 = 1, and 200 divided by 100 prints as 2.00.
    chart->m_IndexSAR.m_arValue = {100, 200, 300};
    chart->m_IndexMASS.m_nDays = 1;
    chart->m_IndexMASS.m_arValue = {4, 5, 6};
    EXPECT_EQ(Texts(32, -1, true).first, (Lines{"3OSC:3.00 ", ""})) << "count - N";
    EXPECT_EQ(Texts(19, -1, true).first, (Lines{"SAR:2.00 ", ""})) << "count - 2";
    EXPECT_EQ(Texts(25, -1, true).first, (Lines{"1MASS:5.00 ", ""})) << "count - 2";
}

TEST_F(ValueTexts, MikeTakesTheLatestElementOfItsFirstArrayForEveryLine) {
    INDEX_MIKE& mike = chart->m_IndexMIKE;
    mike.m_nDays = 1;
    mike.m_arWr = {100, 200};
    // This array is longer than the first one. The index comes from the first array's last
    // element, 1, so UPPER2 shows 400 as 4.00 and not its own last value 500.
    mike.m_arMr = {300, 400, 500};
    EXPECT_EQ(Texts(26, -1, true).first, (Lines{"UPPER1:2.00 ", "UPPER2:4.00 ", ""}));
}

TEST_F(ValueTexts, MacdShowsDifDeaAndTheirDifferenceOrNothing) {
    INDEX_MACD& macd = chart->m_IndexMACD;
    macd.m_nShort = 2;
    macd.m_nLong = 3;
    macd.m_nSignal = 2;
    // DIF begins at bar long - 1 = 2 and DEA signal - 1 bars later, at bar 3. The MACD item is the
    // plain difference 2.50 - 1.50, not doubled.
    macd.m_arDif = {100, 250};  // bars 2 and 3
    macd.m_arDea = {150};       // bar 3
    EXPECT_EQ(Texts(6, 3, false), (std::make_pair(Lines{"DIF:2.50 ", "DEA:1.50 ", "MACD:1.00 ", ""}, 3)));
    // Bar 2 does have a DIF, but the three items are shown together or not at all.
    EXPECT_EQ(Texts(6, 2, false), (std::make_pair(Lines{""}, 0))) << "before the first DEA";
    macd.m_arDea.clear();
    EXPECT_EQ(Texts(6, 3, false), (std::make_pair(Lines{}, 0))) << "not even the empty string";
}

TEST_F(ValueTexts, TheMovingAverageBiasLabelNamesTheShorterLengthFirst) {
    INDEX_MABIAS& bias = chart->m_IndexMABIAS;
    // The two pairs hold the same lengths in opposite order, yet both labels must read 3-6. Either
    // line begins at bar 5, where the longer average has its first value.
    bias.m_nPair[0][0] = 6;
    bias.m_nPair[0][1] = 3;
    bias.m_nPair[1][0] = 3;
    bias.m_nPair[1][1] = 6;
    bias.m_arValue[0] = {150};
    bias.m_arValue[1] = {250};
    EXPECT_EQ(Texts(34, 5, false).first, (Lines{"MA-BIAS(3-6):1.50  ", "MA-BIAS(3-6):2.50  ", ""}));
}

TEST_F(ValueTexts, BreadthIndicatorsAlwaysShowTwoDecimals) {
    chart->m_nViewShort = 0;
    Bind();
    chart->m_IndexOBV.m_Line[0].m_nDays = 1;
    chart->m_IndexOBV.m_Line[0].m_arValue = {1.5f};
    chart->m_IndexPSY.m_Line[1].m_nDays = 1;
    chart->m_IndexPSY.m_Line[1].m_arValue = {7};
    // Both lengths are 1, yet OBV's first element is read at bar 1 and PSY's at bar 0, so the two
    // formulas place element zero differently.
    EXPECT_EQ(Texts(17, 1, false).first, (Lines{"OBV1:1.50 ", ""}));
    EXPECT_EQ(Texts(14, 0, false).first, (Lines{"PSY2:7.00 ", ""}));
}

TEST_F(ValueTexts, TapiIsShownMultipliedAndOnlyAtTheGivenBar) {
    chart->m_IndexTAPI.m_arValue = {1.5f};
    EXPECT_EQ(Texts(21, 0, false).first, (Lines{"TAPI:150.00", ""}));
    // No item is written in latest mode, but the closing empty string is.
    EXPECT_EQ(Texts(21, -1, true), (std::make_pair(Lines{""}, 0)));
}

TEST_F(ValueTexts, DkAndCdpNeedTheCrosshairOnABar) {
    chart->m_IndexDK.m_nDays1 = 2;
    chart->m_IndexDK.m_arDk = {100, 200, 300};
    chart->m_IndexDK.m_arMa1 = {400};
    chart->m_IndexCDP.m_Line[0].m_arValue = {100};
    // A cursor bar of -1 means the crosshair is on no bar, and then even the latest mode writes no
    // item.
    view->m_nCursorBar = -1;
    EXPECT_EQ(Texts(24, -1, true), (std::make_pair(Lines{""}, 0)));
    EXPECT_EQ(Texts(22, -1, true), (std::make_pair(Lines{""}, 0)));
    view->m_nCursorBar = 0;
    EXPECT_EQ(Texts(24, 0, false).first, (Lines{"DK:1.00 ", ""})) << "DK1 begins at bar N1 - 1";
    view->m_nCursorBar = 1;
    // DK reads the element of the bar itself, while DK1 with N1 = 2 has its first value, 400, at
    // bar 1.
    EXPECT_EQ(Texts(24, 1, false).first, (Lines{"DK:2.00 ", "DK1:4.00 ", ""}));
    view->m_nCursorBar = 0;
    EXPECT_EQ(Texts(22, 0, false).first, (Lines{"CDP:1.00 ", ""}));
}

TEST_F(ValueTexts, AnEmptyExpmaLineEndsTheLatestTextsAtOnce) {
    chart->m_IndexEXPMA.m_Line[0].m_arValue.clear();
    chart->m_IndexEXPMA.m_Line[1].m_arValue = {100};
    // The empty first line ends the output before the second line and before the closing empty
    // string. With a given bar the empty line is merely skipped.
    EXPECT_EQ(Texts(23, -1, true), (std::make_pair(Lines{}, 0)));
    EXPECT_EQ(Texts(23, 0, false).first, (Lines{"EXPMA2:1.00 ", ""}));
}

TEST_F(ValueTexts, AKdPaneWithoutDShowsOnlyK) {
    chart->m_IndexKD.m_nDays = 1;
    chart->m_IndexKD.m_arK = {20};
    chart->m_IndexKD.m_arD.clear();
    // A missing D must not suppress K. The oscillator is not scaled by the decimals, so 20 prints
    // as 20.00.
    EXPECT_EQ(Texts(36, -1, true), (std::make_pair(Lines{"K:20.00", ""}, 1)));
}

TEST_F(ValueTexts, VolumeAndPercentBBLabelsCarryTheirNumbers) {
    chart->m_IndexVOL.m_Line[0].m_nDays = 1;
    chart->m_IndexVOL.m_Line[0].m_arValue = {12};
    chart->m_IndexVOL.m_Line[1].m_arValue.clear();
    EXPECT_EQ(Texts(1, 0, false).first, (Lines{"MA1:12.00  ", ""}));
    chart->m_IndexBB.m_nDays = 10;
    // The label starts with the length, 10. The value is a ratio with divisor 1 and prints as
    // stored.
    chart->m_IndexBB.m_arValue = {0.25f};
    EXPECT_EQ(Texts(13, -1, true).first, (Lines{"10BB:0.25 ", ""}));
}

TEST_F(ValueTexts, BrVrMassAndSmiAreReadWhereTheirFormulasPlaceElementZero) {
    chart->m_IndexARBR.m_Line[0].m_nDays = 5;
    chart->m_IndexARBR.m_Line[0].m_arValue = {10};
    chart->m_IndexARBR.m_Line[1].m_nDays = 3;
    chart->m_IndexARBR.m_Line[1].m_arValue = {20, 21};
    chart->m_IndexVR.m_Line[0].m_nDays = 5;
    chart->m_IndexVR.m_Line[0].m_arValue = {1, 2, 3};
    chart->m_IndexMASS.m_nDays = 1;
    chart->m_IndexMASS.m_arValue = {4, 5, 6};
    chart->m_IndexSMI.m_nDays = 2;
    chart->m_IndexSMI.m_arValue = {7, 8};
    struct Case {
        int id, bar;
        Lines expected;
    };
    // BR with N = 3 starts at bar 2 and has run out by bar 4, where AR with N = 5 starts. VR
    // starts at bar 0 despite its N of 5. MASS with N = 1 starts at bar 16, and SMI with N = 2 at
    // bar 3, so bar 2 shows nothing.
    const std::vector<Case> cases = {
        {15, 2, {"BR:20.00", ""}},
        {15, 3, {"BR:21.00", ""}},
        {15, 4, {"AR:10.00", ""}},
        {16, 0, {"VR:1.00 ", ""}},
        {25, 16, {"1MASS:4.00 ", ""}},
        {29, 3, {"2SMI:7.00 ", ""}},
        {29, 2, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(Texts(c.id, c.bar, false).first, c.expected) << c.id << " at " << c.bar;
}
