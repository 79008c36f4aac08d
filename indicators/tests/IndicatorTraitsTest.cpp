// The indicator table's rows agree with their formulas: each row computes,
// marks and reads one block, and its lines' first bars put each line's last
// value on the last bar, which the chart's curves, texts and ranges rely on.
#include <gtest/gtest.h>

#include <set>

#include "SeriesBuilders.h"
#include "indicators/IndicatorCatalogue.h"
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
    std::set<int> ids;
    for (const IndicatorTraits& row : AllIndicatorTraits()) {
        EXPECT_TRUE(ids.insert(row.id).second) << "id " << row.id << " has two rows";
        EXPECT_FALSE(IndicatorName(row.id).empty()) << row.id;
        EXPECT_EQ(TraitsOf(row.id), &row);
        const IndicatorLines lines = LinesOf(row, chart);
        EXPECT_GE(lines.count, 1) << row.id;
        EXPECT_LE(lines.count, IndicatorLines::kCapacity) << row.id;
    }
    EXPECT_EQ(TraitsOf(INDICATOR_MA), nullptr) << "the price averages keep their own rules";
}

TEST_F(Rows, ComputingARowFillsItsOwnLinesClearsItsOwnMarkAndTouchesNoOtherRow) {
    for (const IndicatorTraits& row : AllIndicatorTraits()) {
        CDrawViewInfo fresh;
        fresh.m_pCurBars = &bars;
        PANE pane{};
        pane.m_nIndexId = row.id;
        fresh.m_aPane = {pane};
        LoadTargetData(fresh, false);
        EXPECT_EQ(row.dirty(fresh), 0) << row.id;
        for (const IndicatorLine& line : LinesOf(row, fresh).All()) {
            ASSERT_FALSE(line.values->empty()) << row.id << " line " << line.slot;
            // Some formulas place element 0 where the painters begin, not N - 1 from the end.
            if (row.placedByFormula) continue;
            EXPECT_EQ(line.firstBar + static_cast<int64_t>(line.values->size()), static_cast<int64_t>(bars.size()))
                << "id " << row.id << ", slot " << line.slot << ": the last value stands on the last bar";
        }
        for (const IndicatorTraits& other : AllIndicatorTraits()) {
            if (other.block == row.block) continue;
            EXPECT_EQ(other.dirty(fresh), 1) << row.id << " cleared the mark of " << other.id;
            EXPECT_TRUE(LinesOf(other, fresh).line[0].values->empty()) << row.id << " filled " << other.id;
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
