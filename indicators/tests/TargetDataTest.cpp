// Which panes the dispatch recomputes, and when.
#include <gtest/gtest.h>

#include "SeriesBuilders.h"
#include "indicators/IndicatorCatalogue.h"
#include "indicators/TargetData.h"
#include "platform/TestSupport.h"

namespace {

// A chart of 30 rising closes with panes of the given indicators; no
// parameter file exists, so the blocks hold their defaults.
class Dispatch : public ::testing::Test {
protected:
    void ShowPanes(std::initializer_list<int> ids, std::vector<PANE>& list) {
        list.clear();
        for (int id : ids) {
            PANE pane{};
            pane.m_nIndexId = id;
            list.push_back(pane);
        }
    }
    // The chart keeps a pointer to the fixture's own series, so a test that assigns to bars or
    // appends to it changes what the next load reads without setting the pointer again.
    void SetUp() override { chart.m_pCurBars = &bars; }

    // Declaration order matters: the folder must be there before the chart is constructed, since
    // that is when parameter files are read. Destruction runs in reverse, so the chart goes before
    // the bars it points to.
    platform::ScopedInstallFolder folder;
    BarSeries bars = Ramp(30, 100);
    CDrawViewInfo chart;
};

}  // namespace

TEST_F(Dispatch, ComputesTheIndicatorsOfThePanesOnly) {
    ShowPanes({INDICATOR_MA, INDICATOR_VOL, INDICATOR_MACD}, chart.m_aPane);
    LoadTargetData(chart, false);
    // A window of n bars over 30 gives 30 - n + 1 values, here 30 - 5 + 1 = 26.
    EXPECT_EQ(chart.m_IndexMA[0].m_arValue.size(), 26u) << "MA5 over 30 bars";
    EXPECT_EQ(chart.m_IndexVOL.m_Line[0].m_arValue.size(), 26u);
    EXPECT_EQ(chart.m_IndexMACD.m_arDif.size(), 5u);
    EXPECT_EQ(chart.m_IndexMACD.m_bDirty, 0);
    EXPECT_TRUE(chart.m_IndexBOLL.m_arMid.empty()) << "no pane shows BOLL";
    // BOLL starts dirty and keeps its flag, because no pane led the load to it.
    EXPECT_EQ(chart.m_IndexBOLL.m_bDirty, 1);
}

TEST_F(Dispatch, TheIntradayListIsWalkedOnItsOwn) {
    ShowPanes({INDICATOR_BOLL}, chart.m_aIntradayPane);
    LoadTargetData(chart, false);
    // This must still be empty, or the count below would not show that the second call did the
    // work.
    EXPECT_TRUE(chart.m_IndexBOLL.m_arMid.empty());
    LoadIntradayTargetData(chart, false);
    EXPECT_EQ(chart.m_IndexBOLL.m_arMid.size(), 5u);
}

TEST_F(Dispatch, TheIntradayPriceAveragesAreTheSameSixLines) {
    ShowPanes({INDICATOR_PRICE_AVERAGES}, chart.m_aPane);
    LoadTargetData(chart, false);
    // The pane fills the same array as INDICATOR_MA does; its second line has 30 - 10 + 1 = 21
    // values.
    EXPECT_EQ(chart.m_IndexMA[1].m_arValue.size(), 21u) << "MA10";
    EXPECT_EQ(chart.m_bMainMADirty, 1) << "the averages' flag is never cleared here";
}

TEST_F(Dispatch, PanesWithoutAFormulaComputeNothing) {
    ShowPanes({INDICATOR_OPEN_CLOSE, INDICATOR_TIK, INDICATOR_TIK_VOLUME, INDICATOR_TIK_PRICE_VOLUME, 42, -1},
              chart.m_aPane);
    // Forcing rules out a clean block as the reason for the empty results. The ids 42 and -1 show
    // that a pane with an unknown id is passed over.
    LoadTargetData(chart, true);
    for (const INDEX_LINE& line : chart.m_IndexMA) EXPECT_TRUE(line.m_arValue.empty());
    EXPECT_TRUE(chart.m_IndexMACD.m_arDif.empty());
}

TEST_F(Dispatch, ACleanBlockWithAFirstArrayIsNotRecomputedUnlessForced) {
    ShowPanes({INDICATOR_MACD}, chart.m_aPane);
    chart.m_IndexMACD.m_bDirty = 0;
    // A computation over these bars leaves five values, so an array still holding this single one
    // was not touched.
    chart.m_IndexMACD.m_arDif = {42};
    LoadTargetData(chart, false);
    EXPECT_EQ(chart.m_IndexMACD.m_arDif, (IndicatorValues{42}));
    EXPECT_TRUE(chart.m_IndexMACD.m_arDea.empty()) << "other arrays do not ask for a computation";
    LoadTargetData(chart, true);
    EXPECT_EQ(chart.m_IndexMACD.m_arDif.size(), 5u);
}

TEST_F(Dispatch, ADirtyBlockIsRecomputedOnceAndAnEmptyFirstArrayAlways) {
    ShowPanes({INDICATOR_MACD}, chart.m_aPane);
    // The block starts dirty, so a filled array does not hold the first load back. Before the
    // second load the flag is clean, and the emptied array alone asks for the work.
    chart.m_IndexMACD.m_arDif = {42};
    LoadTargetData(chart, false);
    EXPECT_EQ(chart.m_IndexMACD.m_arDif.size(), 5u);
    chart.m_IndexMACD.m_arDif.clear();
    LoadTargetData(chart, false);
    EXPECT_EQ(chart.m_IndexMACD.m_arDif.size(), 5u);
}

TEST_F(Dispatch, AZeroLengthAverageStaysEmpty) {
    ShowPanes({INDICATOR_MA}, chart.m_aPane);
    LoadTargetData(chart, false);
    EXPECT_EQ(chart.m_IndexMA[5].m_nDays, 0);
    EXPECT_TRUE(chart.m_IndexMA[5].m_arValue.empty());
}

TEST_F(Dispatch, WithoutASeriesTheResultsStayAsTheyWere) {
    ShowPanes({INDICATOR_MA, INDICATOR_MACD}, chart.m_aPane);
    // Takes back what SetUp connected. Even a forced load then keeps the old values instead of
    // clearing them.
    chart.m_pCurBars = nullptr;
    chart.m_IndexMA[0].m_arValue = {3};
    LoadTargetData(chart, true);
    EXPECT_EQ(chart.m_IndexMA[0].m_arValue, (IndicatorValues{3}));
}

TEST_F(Dispatch, EveryIdWithAFormulaFillsItsFirstArrayFromTheDefaults) {
    // The fixture's 30 bars would be too few: MASS gives 37 values for 80 bars, 43 fewer than
    // there are bars, so it would stay empty.
    bars = Ramp(80, 100);
    struct Row {
        int id;
        // The blocks keep their first arrays in differently named members, so each row brings its
        // own lambda; without captures it converts to this pointer.
        size_t (*firstArray)(const CDrawViewInfo&);
        size_t expected;
    };
    // A count of 80 means one value per bar; a smaller one shows how many bars the default lengths
    // use up first. A length of 9, for example, fits both SM with 80 - 9 + 1 = 72 and SMI,
    // smoothed twice more, with 80 - 3 * 9 + 3 = 56.
    const std::vector<Row> rows = {
        {INDICATOR_CASH, [](const CDrawViewInfo& c) { return c.m_IndexCASH.m_Line[0].m_arValue.size(); }, 76},
        {INDICATOR_RSI, [](const CDrawViewInfo& c) { return c.m_IndexRSI.m_arRsi[0].size(); }, 74},
        {INDICATOR_KDJ, [](const CDrawViewInfo& c) { return c.m_IndexKDJ.m_arK.size(); }, 72},
        {INDICATOR_MTM, [](const CDrawViewInfo& c) { return c.m_IndexMTM.m_arMtm.size(); }, 70},
        {INDICATOR_BIAS, [](const CDrawViewInfo& c) { return c.m_IndexBIAS.m_arBias[0].size(); }, 75},
        {INDICATOR_WMS, [](const CDrawViewInfo& c) { return c.m_IndexWMS.m_arWr[0].size(); }, 71},
        {INDICATOR_DMI, [](const CDrawViewInfo& c) { return c.m_IndexDMI.m_arPdi.size(); }, 66},
        {INDICATOR_VRSI, [](const CDrawViewInfo& c) { return c.m_IndexVRSI.m_arVrsi[0].size(); }, 74},
        {INDICATOR_PSY, [](const CDrawViewInfo& c) { return c.m_IndexPSY.m_Line[0].m_arValue.size(); }, 69},
        {INDICATOR_ARBR, [](const CDrawViewInfo& c) { return c.m_IndexARBR.m_Line[0].m_arValue.size(); }, 55},
        {INDICATOR_VR, [](const CDrawViewInfo& c) { return c.m_IndexVR.m_Line[0].m_arValue.size(); }, 80},
        {INDICATOR_OBV, [](const CDrawViewInfo& c) { return c.m_IndexOBV.m_Line[0].m_arValue.size(); }, 61},
        {INDICATOR_SAR, [](const CDrawViewInfo& c) { return c.m_IndexSAR.m_arValue.size(); }, 61},
        {INDICATOR_TOWER, [](const CDrawViewInfo& c) { return c.m_IndexTOWER.m_arTower.size(); }, 80},
        {INDICATOR_TAPI, [](const CDrawViewInfo& c) { return c.m_IndexTAPI.m_arValue.size(); }, 80},
        {INDICATOR_DK, [](const CDrawViewInfo& c) { return c.m_IndexDK.m_arDk.size(); }, 80},
        {INDICATOR_MASS, [](const CDrawViewInfo& c) { return c.m_IndexMASS.m_arValue.size(); }, 37},
        {INDICATOR_CHO, [](const CDrawViewInfo& c) { return c.m_IndexCHO.m_arValue.size(); }, 78},
        {INDICATOR_SM, [](const CDrawViewInfo& c) { return c.m_IndexSM.m_arValue.size(); }, 72},
        {INDICATOR_SMI, [](const CDrawViewInfo& c) { return c.m_IndexSMI.m_arValue.size(); }, 56},
        {INDICATOR_OSC, [](const CDrawViewInfo& c) { return c.m_IndexOSC.m_arValue.size(); }, 80},
        {INDICATOR_HOTPOINT, [](const CDrawViewInfo& c) { return c.m_IndexHOTPOINT.m_arValue.size(); }, 80},
        {INDICATOR_KD, [](const CDrawViewInfo& c) { return c.m_IndexKD.m_arK.size(); }, 72},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(IndicatorName(row.id));
        EXPECT_TRUE(HasIndicatorFormula(row.id));
        ShowPanes({row.id}, chart.m_aPane);
        // One chart serves all rows, so this also shows that no earlier row's load filled this
        // block.
        EXPECT_EQ(row.firstArray(chart), 0u) << "nothing before its pane is shown";
        LoadTargetData(chart, false);
        EXPECT_EQ(row.firstArray(chart), row.expected);
    }
}

TEST_F(Dispatch, TheTowerLineAloneIsComputedWhenEmptyDirtyOrForced) {
    LoadTowerData(chart, false);
    EXPECT_EQ(chart.m_IndexTOWER.m_arTower.size(), 30u);
    EXPECT_EQ(chart.m_IndexTOWER.m_bDirty, 0);
    bars.push_back(bars.back());
    LoadTowerData(chart, false);
    // The series has 31 bars by now, but the load does not compare lengths: after a change of the
    // bars the caller must set the flag or force the computation.
    EXPECT_EQ(chart.m_IndexTOWER.m_arTower.size(), 30u) << "clean and not empty";
    chart.m_IndexTOWER.m_bDirty = 1;
    LoadTowerData(chart, false);
    EXPECT_EQ(chart.m_IndexTOWER.m_arTower.size(), 31u);
    bars.push_back(bars.back());
    LoadTowerData(chart, true);
    EXPECT_EQ(chart.m_IndexTOWER.m_arTower.size(), 32u);
    EXPECT_TRUE(chart.m_IndexRSI.m_arRsi[0].empty()) << "nothing else is computed";
}

TEST(IndicatorCatalogue, NamesComeByIdAndOutsideTheTableAreEmpty) {
    EXPECT_EQ(IndicatorName(INDICATOR_MACD), "MACD线");
    EXPECT_EQ(IndicatorName(INDICATOR_TIK_PRICE_VOLUME), "TIK_PV");
    EXPECT_EQ(IndicatorMenuLabel(INDICATOR_TOWER), "TWR  宝塔线");
    // An id on either side of the table gives an empty name, so a caller can look one up without
    // checking its range first.
    EXPECT_TRUE(IndicatorName(41).empty() && IndicatorName(-1).empty());
}
