// The indicator table's rows agree with their formulas: each row computes,
// marks and reads one block, and its lines' first bars put each line's last
// value on the last bar, which the chart's curves, texts and ranges rely on.
#include <gtest/gtest.h>

#include <set>

#include "SeriesBuilders.h"
#include "indicators/IndicatorCatalogue.h"
#include "indicators/IndicatorIdentity.h"
#include "indicators/IndicatorTraits.h"
#include "indicators/TargetData.h"
#include "platform/TestSupport.h"

namespace {

class Rows : public ::testing::Test {
protected:
    void SetUp() override { chart.m_pCurBars = &bars; }
    void ShowOnly(int id) {
        PANE pane{};
        pane.m_nIndexId = id;
        chart.m_aPane = {pane};
    }

    platform::ScopedInstallFolder folder;
    BarSeries bars = Ramp(80, 1000);
    CDrawViewInfo chart;
};

}  // namespace

TEST_F(Rows, EachRowHasOneIdOfTheCatalogueAndLinesWithinCapacity) {
    // The kinds that draw records (bars, ticks, towers) rather than lines of values.
    const std::set<IndicatorPaint> records = {IndicatorPaint::OpenCloseLines, IndicatorPaint::TowerBoxes,
                                              IndicatorPaint::TickLine, IndicatorPaint::TickVolumes};
    std::set<int> ids;
    for (const IndicatorTraits& row : AllIndicatorTraits()) {
        EXPECT_TRUE(ids.insert(row.id).second) << "id " << row.id << " has two rows";
        EXPECT_TRUE(row.titleName || !IndicatorName(row.id).empty()) << row.id << " has no name";
        EXPECT_EQ(TraitsOf(row.id), &row);
        const IndicatorLines lines = LinesOf(row, chart);
        if (records.contains(row.paint))
            EXPECT_EQ(lines.count, 0) << row.id;
        else
            EXPECT_GE(lines.count, 1) << row.id;
        EXPECT_LE(lines.count, IndicatorLines::kCapacity) << row.id;
    }
    for (int id = INDICATOR_MA; id <= INDICATOR_PRICE_AVERAGES; ++id)
        EXPECT_EQ(ids.contains(id), id != INDICATOR_TIK_PRICE_VOLUME) << id;
    for (int id : {-1, 42}) EXPECT_EQ(TraitsOf(id), nullptr) << id;
}

TEST_F(Rows, ComputingARowFillsItsOwnLinesClearsItsOwnMarkAndTouchesNoOtherRow) {
    // The price averages' one mark stays set; ZYP needs the index's series,
    // which this store has not.
    const std::set<int> markKept = {INDICATOR_MA, INDICATOR_PRICE_AVERAGES};
    const std::set<int> needsIndex = {INDICATOR_ZYP_PRICE, INDICATOR_ZYP_VOLUME};
    for (const IndicatorTraits& row : AllIndicatorTraits()) {
        EXPECT_EQ(row.load == nullptr, row.dirty == nullptr) << row.id;
        if (!row.load) continue;
        CDrawViewInfo fresh;
        fresh.m_pCurBars = &bars;
        PANE pane{};
        pane.m_nIndexId = row.id;
        fresh.m_aPane = {pane};
        LoadTargetData(fresh, false);
        EXPECT_EQ(row.dirty(fresh), markKept.contains(row.id) ? 1 : 0) << row.id;
        int filled = 0;
        for (const IndicatorLine& line : LinesOf(row, fresh).All()) {
            // An average of length 0 or longer than the series has no values.
            if (line.values->empty() && markKept.contains(row.id)) continue;
            EXPECT_EQ(line.values->empty(), needsIndex.contains(row.id)) << row.id << " line " << line.slot;
            if (line.values->empty()) continue;
            ++filled;
            // Some formulas place element 0 where the painters begin, not N - 1 from the end.
            if (row.placedByFormula) continue;
            EXPECT_EQ(line.firstBar + static_cast<int64_t>(line.values->size()), static_cast<int64_t>(bars.size()))
                << "id " << row.id << ", slot " << line.slot << ": the last value stands on the last bar";
        }
        if (row.paint != IndicatorPaint::TowerBoxes) {
            EXPECT_EQ(filled > 0, !needsIndex.contains(row.id)) << row.id;
        }
        for (const IndicatorTraits& other : AllIndicatorTraits()) {
            if (!other.load || other.block == row.block) continue;
            EXPECT_EQ(other.dirty(fresh), 1) << row.id << " cleared the mark of " << other.id;
            const IndicatorLines lines = LinesOf(other, fresh);
            for (const IndicatorLine& line : lines.All())
                EXPECT_TRUE(line.values->empty()) << row.id << " filled " << other.id;
        }
    }
}

TEST_F(Rows, ARowIsRecomputedOnlyWhenItsMarkIsSet) {
    ShowOnly(INDICATOR_BOLL);
    LoadTargetData(chart, false);
    const IndicatorTraits& boll = *TraitsOf(INDICATOR_BOLL);
    const IndicatorValues before = *LinesOf(boll, chart).line[0].values;
    bars.back().close += 500;
    LoadTargetData(chart, false);
    EXPECT_EQ(*LinesOf(boll, chart).line[0].values, before) << "a clean block is not recomputed";
    boll.dirty(chart) = 1;
    LoadTargetData(chart, false);
    EXPECT_NE(*LinesOf(boll, chart).line[0].values, before) << "its mark asks for the new close";
    EXPECT_EQ(boll.dirty(chart), 0);
}

TEST_F(Rows, EachRowRangesItsPaneOverEveryLineItDraws) {
    for (const IndicatorTraits& row : AllIndicatorTraits()) {
        SCOPED_TRACE(row.id);
        const IndicatorLines drawn = LinesOf(row, chart);
        const IndicatorLines ranged = RangeLinesOf(row, chart);
        ASSERT_GE(ranged.count, drawn.count);
        for (int k = 0; k < drawn.count; ++k) {
            EXPECT_EQ(ranged.line[k].values, drawn.line[k].values) << k;
            EXPECT_EQ(ranged.line[k].firstBar, drawn.line[k].firstBar) << k;
        }
    }
    // VR's second line takes part in the range though it is not drawn.
    const IndicatorTraits& vr = *TraitsOf(INDICATOR_VR);
    EXPECT_EQ(LinesOf(vr, chart).count, 1);
    ASSERT_EQ(RangeLinesOf(vr, chart).count, 2);
    EXPECT_EQ(RangeLinesOf(vr, chart).line[1].values, &chart.m_IndexVR.m_Line[1].m_arValue);
}

TEST(IndicatorIdentities, OnlyThePricePaneIndicatorsStandOnlyInThePricePane) {
    for (int id = 0; id <= 41; ++id) {
        const bool pricePane = id == 0 || id == 8 || id == 18 || id == 19 || id == 22 || id == 23 || id == 26;
        const IndicatorIdentity* identity = IdentityOf(id);
        ASSERT_NE(identity, nullptr) << id;
        EXPECT_EQ(identity->pricePaneOnly, pricePane) << id;
    }
}
