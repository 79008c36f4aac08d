// The chart data model: defaults, parameter files, reset, panes, drawn objects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "market/DateRoutines.h"
#include "market/DrawViewInfo.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"

namespace {

// A fresh install folder, so that each chart reads the parameter files the test wrote.
class ChartModel : public ::testing::Test {
protected:
    // A parameter file is a bare run of 32-bit integers in the machine's byte order, without a
    // header or a count, so its length alone tells how many values it holds. The chart reads the
    // files in its constructor, so a test must write them before it declares the chart.
    void WriteInts(const std::string& name, const std::vector<int32_t>& values) {
        platform::CreateFolders("exp");
        ASSERT_TRUE(platform::WriteWholeFile(
            "exp\\" + name, std::string(reinterpret_cast<const char*>(values.data()), values.size() * 4)));
    }
    // gtest builds a new fixture for each test, so parameter files written by one test are not
    // seen by the next.
    platform::ScopedInstallFolder folder;
};

// One indicator's parameters and the values expected of them without a file. There are two lists
// because construction and ResetViewInfo do not give the same defaults for all indicators.
struct ParameterCase {
    const char* name;
    std::function<std::vector<int32_t>(const CDrawViewInfo&)> values;
    std::vector<int32_t> construction;
    std::vector<int32_t> reset;
};

// The two lists differ in three rows: RSI goes from 6, 12, 24 to 6, 24, 24, %BB from 10, 80 to 3,
// 2, and the second AR.BR period from 10 to 26. A change to one set of defaults must not be
// carried over to the other unseen.
const std::vector<ParameterCase>& ParameterCases() {
    static const std::vector<ParameterCase> cases = {
        {"MA periods",
         [](const CDrawViewInfo& c) {
             std::vector<int32_t> v;
             for (const INDEX_LINE& line : c.m_IndexMA) v.push_back(line.m_nDays);
             return v;
         },
         {5, 10, 30, 60, 120, 0},
         {5, 10, 30, 60, 120, 0}},
        {"MACD", [](const CDrawViewInfo& c) { return std::vector{c.m_IndexMACD.m_nShort, c.m_IndexMACD.m_nLong, c.m_IndexMACD.m_nSignal}; },
         {12, 26, 9}, {12, 26, 9}},
        {"VOL", [](const CDrawViewInfo& c) { return std::vector{c.m_IndexVOL.m_Line[0].m_nDays, c.m_IndexVOL.m_Line[1].m_nDays}; },
         {5, 10}, {5, 10}},
        {"RSI", [](const CDrawViewInfo& c) { return std::vector(c.m_IndexRSI.m_nDays, c.m_IndexRSI.m_nDays + 3); },
         {6, 12, 24}, {6, 24, 24}},
        {"KDJ", [](const CDrawViewInfo& c) { return std::vector{c.m_IndexKDJ.m_nDays, c.m_IndexKDJ.m_nM1, c.m_IndexKDJ.m_nM2}; },
         {9, 3, 3}, {9, 3, 3}},
        {"BOLL", [](const CDrawViewInfo& c) { return std::vector{c.m_IndexBOLL.m_nDays, c.m_IndexBOLL.m_nWidth}; },
         {26, 2}, {26, 2}},
        {"%BB", [](const CDrawViewInfo& c) { return std::vector{c.m_IndexBB.m_nDays, c.m_IndexBB.m_nWidth}; },
         {10, 80}, {3, 2}},
        {"AR.BR", [](const CDrawViewInfo& c) { return std::vector{c.m_IndexARBR.m_Line[0].m_nDays, c.m_IndexARBR.m_Line[1].m_nDays}; },
         {26, 10}, {26, 26}},
        {"MA_BIAS", [](const CDrawViewInfo& c) { return std::vector{c.m_IndexMABIAS.m_nPair[0][0], c.m_IndexMABIAS.m_nPair[0][1], c.m_IndexMABIAS.m_nPair[1][0], c.m_IndexMABIAS.m_nPair[1][1]}; },
         {3, 6, 6, 12}, {3, 6, 6, 12}},
        {"VRSI", [](const CDrawViewInfo& c) { return std::vector{c.m_IndexVRSI.m_nDays[0], c.m_IndexVRSI.m_nDays[1]}; },
         {6, 14}, {6, 14}},
        {"one-value files", [](const CDrawViewInfo& c) { return std::vector{c.m_IndexDMI.m_nDays, c.m_IndexOSC.m_nDays, c.m_IndexSMI.m_nDays, c.m_IndexSM.m_nDays, c.m_IndexSAR.m_nDays, c.m_IndexMASS.m_nDays, c.m_IndexMIKE.m_nDays}; },
         {14, 9, 9, 9, 20, 27, 10}, {14, 9, 9, 9, 20, 27, 10}},
        {"two-value files", [](const CDrawViewInfo& c) { return std::vector{c.m_IndexMTM.m_nDays, c.m_IndexMTM.m_MaLine.m_nDays, c.m_IndexWMS.m_nDays[0], c.m_IndexWMS.m_nDays[1], c.m_IndexBIAS.m_nDays[0], c.m_IndexBIAS.m_nDays[1], c.m_IndexPSY.m_Line[0].m_nDays, c.m_IndexPSY.m_Line[1].m_nDays, c.m_IndexVR.m_Line[0].m_nDays, c.m_IndexOBV.m_Line[1].m_nDays, c.m_IndexBBI.m_Line[0].m_nDays, c.m_IndexDK.m_nDays2, c.m_IndexCHO.m_nDays1, c.m_IndexCHO.m_nDays2}; },
         {10, 10, 10, 40, 6, 12, 12, 24, 20, 30, 24, 10, 2, 3}, {10, 10, 10, 40, 6, 12, 12, 24, 20, 30, 24, 10, 2, 3}},
        {"EXPMA", [](const CDrawViewInfo& c) { return std::vector{c.m_IndexEXPMA.m_Line[0].m_nDays, c.m_IndexEXPMA.m_Line[1].m_nDays}; },
         {12, 50}, {12, 50}},
    };
    return cases;
}

// Counts its own destruction, which lets a test see whether the chart deleted an object or just
// dropped the pointer. The draw type is free to choose because the chart decides by it which
// objects to delete.
class CountedObject : public CDrawnObject {
public:
    CountedObject(int32_t drawType, int& deletions) : drawType_(drawType), deletions_(deletions) {}
    ~CountedObject() override { ++deletions_; }
    int32_t DrawType() const override { return drawType_; }

private:
    int32_t drawType_;
    // A reference to the test's counter, which must outlive the object. The tests declare the
    // counter before the chart, so it still exists when the chart's destructor deletes what it
    // holds.
    int& deletions_;
};

PANE PaneOf(int32_t indicator, int32_t bottom) {
    // The braces set the remaining fields to zero, so a flag or a size found later was put there
    // by the chart.
    PANE pane{};
    pane.m_nIndexId = indicator;
    pane.m_rcAlloc.bottom = bottom;
    return pane;
}

std::vector<int32_t> IndicatorsOf(const CDrawViewInfo& chart) {
    std::vector<int32_t> ids;
    for (const PANE& pane : chart.m_aPane) ids.push_back(pane.m_nIndexId);
    return ids;
}

}  // namespace

TEST_F(ChartModel, ARecordThatWasNeverLoadedShowsTheDayCycleOfTheDefaultCode) {
    CDrawViewInfo chart;
    EXPECT_EQ(chart.m_nCycle, DATATYPE_DAY);
    EXPECT_EQ(chart.m_nIntradayCycle, DATATYPE_TIME_SHARING);
    EXPECT_EQ(chart.m_strCode, "000001");
    EXPECT_TRUE(chart.m_aDayBars.empty() && chart.m_aMinBars.empty() && chart.m_aMin30Bars.empty() &&
                chart.m_aTimeBars.empty() && chart.m_aTik.empty());
    // No series is selected yet, although the cycle already reads as the day: the pointer is set
    // apart from the cycle, and code that draws has to expect null.
    EXPECT_EQ(chart.m_pCurBars, nullptr);
    EXPECT_EQ(chart.m_nCurPane, -1);
    EXPECT_EQ(chart.m_nCurIntradayIndex, 41);
    EXPECT_EQ(std::tie(chart.m_nView6, chart.m_nView7), std::make_tuple(127, 127));
    EXPECT_EQ(std::make_tuple(chart.m_byView9, chart.m_byView10, chart.m_byView11, chart.m_byView12),
              std::make_tuple(0, 1, 0, 1));
    // The last folded time starts at a fixed early date and not at zero. It is compared field by
    // field in local time, so the check does not depend on the time zone.
    const WallFields folded = ToWallFields(chart.m_tLastFolded);
    EXPECT_EQ(std::make_tuple(folded.year, folded.month, folded.day, folded.hour, folded.minute, folded.second),
              std::make_tuple(1971, 1, 1, 1, 1, 1));
}

// The same chart is checked twice, with nothing changed in between. A value that ResetViewInfo
// leaves alone therefore looks the same here as one it sets again.
TEST_F(ChartModel, MissingParameterFilesGiveTheConstructionThenTheResetDefaults) {
    CDrawViewInfo chart;
    for (const ParameterCase& c : ParameterCases()) EXPECT_EQ(c.values(chart), c.construction) << c.name;
    chart.ResetViewInfo();
    for (const ParameterCase& c : ParameterCases()) EXPECT_EQ(c.values(chart), c.reset) << c.name;
}

// The values are moved away from their defaults first, which tells a kept value from one set
// again. Without the files, the KDJ period returns to 9, while the smoothings 5 and 7 and the
// third RSI period 30 stay as they were.
TEST_F(ChartModel, ResetKeepsTheKdjSmoothingsAndTheThirdRsiPeriodWhenTheirFilesAreMissing) {
    CDrawViewInfo chart;
    chart.m_IndexKDJ.m_nM1 = 5;
    chart.m_IndexKDJ.m_nM2 = 7;
    chart.m_IndexRSI.m_nDays[2] = 30;
    chart.ResetViewInfo();
    EXPECT_EQ(std::make_tuple(chart.m_IndexKDJ.m_nDays, chart.m_IndexKDJ.m_nM1, chart.m_IndexKDJ.m_nM2),
              std::make_tuple(9, 5, 7));
    EXPECT_EQ(chart.m_IndexRSI.m_nDays[2], 30);
}

TEST_F(ChartModel, ParameterFilesFillTheirFieldsInFileOrder) {
    // The file order is signal, short, long, which is not the order in which the periods are
    // usually named. Three different numbers make a swap of two fields visible.
    WriteInts("macd_type.ar", {7, 11, 33});
    // The file holds three blocks of six: the periods, the average types and the price types. Line
    // i takes the values at i, 6 + i and 12 + i, so the second line gets 6, 1 and 2.
    std::vector<int32_t> maValues = {3, 6, 9, 12, 15, 18, 1, 1, 2, 2, 0, 0, 0, 1, 2, 3, 3, 3};
    WriteInts("k_line.ar", maValues);
    WriteInts("bb_type.ar", {20, 2});
    CDrawViewInfo chart;
    EXPECT_EQ(std::make_tuple(chart.m_IndexMACD.m_nSignal, chart.m_IndexMACD.m_nShort, chart.m_IndexMACD.m_nLong),
              std::make_tuple(7, 11, 33));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(chart.m_IndexMA[i].m_nDays, maValues[i]);
        EXPECT_EQ(chart.m_IndexMA[i].m_nMaType, maValues[6 + i]);
        EXPECT_EQ(chart.m_IndexMA[i].m_nPriceType, maValues[12 + i]);
    }
    // The reset reads the files again. With bb_type.ar present it gives 20 and 2, where a missing
    // file would have given 3 and 2.
    chart.ResetViewInfo();
    EXPECT_EQ(std::make_tuple(chart.m_IndexBB.m_nDays, chart.m_IndexBB.m_nWidth), std::make_tuple(20, 2));
}

TEST_F(ChartModel, AShortParameterFileLeavesTheValuesItDoesNotReach) {
    // Six values cover just the block of periods, so the two type blocks keep their defaults of 0
    // and 3.
    WriteInts("k_line.ar", {4, 8, 16, 32, 64, 128});
    // The explicit length of 6 is needed because the text contains zero bytes, at which a plain
    // literal would end. It gives one whole value, 7, and half of a second.
    platform::WriteWholeFile("exp\\rsi_type.ar", std::string("\x07\x00\x00\x00\x09\x00", 6));
    CDrawViewInfo chart;
    for (const INDEX_LINE& line : chart.m_IndexMA) {
        EXPECT_EQ(line.m_nMaType, 0);
        EXPECT_EQ(line.m_nPriceType, 3);
    }
    EXPECT_EQ(chart.m_IndexMA[5].m_nDays, 128);
    // A trailing fragment of a value is not a value.
    EXPECT_EQ(std::vector(chart.m_IndexRSI.m_nDays, chart.m_IndexRSI.m_nDays + 3), (std::vector<int32_t>{7, 12, 24}));
}

// The period of 9 is valid and is kept, while 0 and -5 are each replaced by 3. A smoothing ends up
// as a divisor in the usual KDJ formula, so 0 must not get through.
TEST_F(ChartModel, KdjSmoothingsBelowOneReadFromTheFileBecomeThree) {
    WriteInts("kdj_type.ar", {9, 0, -5});
    CDrawViewInfo chart;
    EXPECT_EQ(std::make_tuple(chart.m_IndexKDJ.m_nDays, chart.m_IndexKDJ.m_nM1, chart.m_IndexKDJ.m_nM2),
              std::make_tuple(9, 3, 3));
}

TEST_F(ChartModel, AValueOutsideItsFieldsRangeTakesTheDefault) {
    struct Case {
        const char* file;
        std::vector<int32_t> written;
        // A plain function pointer is enough, as the readers below capture nothing.
        std::vector<int32_t> (*read)(const CDrawViewInfo&);
        std::vector<int32_t> expected;
    };
    // Each value is judged by itself: in the MACD file 0 and 5000 fall back to 9 and 26, while the
    // 12 between them is taken. Limits differ by field, so 4 is refused as a DMI period and 1 as a
    // KD smoothing. In the MA file the period of -5 becomes 5, but the type 7 and the price type
    // -9 are taken as they stand.
    const std::vector<Case> cases = {
        {"macd_type.ar", {0, 12, 5000},
         [](const CDrawViewInfo& c) { return std::vector<int32_t>{c.m_IndexMACD.m_nSignal, c.m_IndexMACD.m_nShort, c.m_IndexMACD.m_nLong}; },
         {9, 12, 26}},
        {"dmi_type.ar", {4}, [](const CDrawViewInfo& c) { return std::vector<int32_t>{c.m_IndexDMI.m_nDays}; }, {14}},
        // The second and third RSI periods take any length the sheet takes.
        {"rsi_type.ar", {-1, 0, 5000},
         [](const CDrawViewInfo& c) { return std::vector<int32_t>(c.m_IndexRSI.m_nDays, c.m_IndexRSI.m_nDays + 3); },
         {6, 0, 5000}},
        {"kd_type.ar", {101, 1, 41},
         [](const CDrawViewInfo& c) { return std::vector<int32_t>{c.m_IndexKD.m_nDays, c.m_IndexKD.m_nM1, c.m_IndexKD.m_nM2}; },
         {9, 3, 3}},
        {"blj_type.ar", {401, 11},
         [](const CDrawViewInfo& c) { return std::vector<int32_t>{c.m_IndexBOLL.m_nDays, c.m_IndexBOLL.m_nWidth}; },
         {26, 2}},
        {"k_line.ar", {-5, 10, 30, 60, 120, 0, 7, 0, 0, 0, 0, 0, -9, 3, 3, 3, 3, 3},
         [](const CDrawViewInfo& c) { return std::vector<int32_t>{c.m_IndexMA[0].m_nDays, c.m_IndexMA[0].m_nMaType, c.m_IndexMA[0].m_nPriceType}; },
         {5, 7, -9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Files of earlier cases stay in the folder. That does no harm, because each case has a
        // file of its own and reads just the fields that this file fills.
        WriteInts(c.file, c.written);
        CDrawViewInfo chart;
        EXPECT_EQ(c.read(chart), c.expected);
    }
}

TEST_F(ChartModel, EachIndicatorWithAFileNamesItsFieldsAndRanges) {
    CDrawViewInfo chart;
    const std::optional<IndicatorParameterFile> macd = chart.ParameterFileOf(6);
    ASSERT_TRUE(macd);
    EXPECT_EQ(macd->path, "\\exp\\macd_type.ar");
    // The entries are addresses of members of this chart, in the order of the values in the file,
    // so writing through them changes the chart. They are valid no longer than the chart itself.
    EXPECT_EQ(macd->fields, (std::vector<int32_t*>{&chart.m_IndexMACD.m_nSignal, &chart.m_IndexMACD.m_nShort,
                                                    &chart.m_IndexMACD.m_nLong}));
    EXPECT_EQ(macd->minimum, (std::vector<int32_t>{1, 1, 1}));
    // Eighteen is three blocks for six average lines, the same layout that k_line.ar has.
    EXPECT_EQ(chart.ParameterFileOf(41)->fields.size(), 18u) << "the price pane's averages share the MA file";
    // These ids have no parameter file, which is reported as an empty optional. A caller has to
    // test the result before using it.
    for (int id : {9, 20, 21, 22, 23, 30, 31, 33, 38, 39, 40, 42}) EXPECT_FALSE(chart.ParameterFileOf(id)) << id;
}

TEST_F(ChartModel, TheShippedParameterFilesGiveTheUsualTradingPeriods) {
    // The test needs the source tree, whose root it takes from the environment. Without the
    // variable it fails here and does not go on with a null path.
    const char* source = std::getenv("DEVA_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::filesystem::path root(source);
    // The copy comes before the chart is constructed, as the constructor reads the files.
    // Recursion brings the default subfolder along, which the size checks at the end need.
    std::filesystem::copy(root / "install" / "exp", folder.Path() / "exp", std::filesystem::copy_options::recursive);
    CDrawViewInfo chart;
    std::vector<int32_t> ma;
    for (const INDEX_LINE& line : chart.m_IndexMA) ma.push_back(line.m_nDays);
    // The third and fourth periods, 20 and 60, differ from the built-in 30 and 60 in one place,
    // which shows that the file was read and not the fallback. The Bollinger period does the same
    // with 20 against 26.
    EXPECT_EQ(std::vector(ma.begin(), ma.begin() + 4), (std::vector<int32_t>{5, 10, 20, 60}));
    EXPECT_EQ(std::make_tuple(chart.m_IndexMACD.m_nShort, chart.m_IndexMACD.m_nLong, chart.m_IndexMACD.m_nSignal),
              std::make_tuple(12, 26, 9));
    EXPECT_EQ(std::make_tuple(chart.m_IndexKDJ.m_nDays, chart.m_IndexKDJ.m_nM1, chart.m_IndexKDJ.m_nM2),
              std::make_tuple(9, 3, 3));
    EXPECT_EQ(std::vector(chart.m_IndexRSI.m_nDays, chart.m_IndexRSI.m_nDays + 3), (std::vector<int32_t>{6, 12, 24}));
    EXPECT_EQ(std::make_tuple(chart.m_IndexBOLL.m_nDays, chart.m_IndexBOLL.m_nWidth), std::make_tuple(20, 2));
    // Every shipped file holds as many values as its indicator reads.
    const std::vector<std::pair<const char*, int>> sizes = {
        {"k_line.ar", 18}, {"macd_type.ar", 3}, {"volume_type.ar", 2}, {"cash_type.ar", 2}, {"dmi_type.ar", 1},
        {"rsi_type.ar", 3}, {"vrsi_type.ar", 2}, {"mtm_type.ar", 2}, {"wms_type.ar", 2}, {"kdj_type.ar", 3},
        {"kd_type.ar", 3}, {"bias_type.ar", 2}, {"blj_type.ar", 2}, {"bljtd_type.ar", 2}, {"bb_type.ar", 2},
        {"psy_type.ar", 2}, {"ar_br_type.ar", 2}, {"ma_bias_price.ar", 4}, {"ma_bias_volume.ar", 4},
        {"osc_type.ar", 1}, {"ami_type.ar", 1}, {"sm_type.ar", 1}, {"vr_type.ar", 2}, {"dbv_type.ar", 2},
        {"bbi_type.ar", 2}, {"sar_type.ar", 1}, {"dk_type.ar", 2}, {"mass_type.ar", 1}, {"mike_type.ar", 1},
        {"cho_type.ar", 2}};
    // A value takes four bytes, so k_line.ar with its 18 values must be 72 bytes long. The copies
    // in the default folder have to match in size, since they hold the same fields.
    for (const auto& [name, values] : sizes) {
        EXPECT_EQ(platform::FileSize(std::string("exp\\") + name), values * 4) << name;
        EXPECT_EQ(platform::FileSize(std::string("exp\\default\\") + name), values * 4) << name;
    }
}

TEST_F(ChartModel, ResetEmptiesTheSeriesButKeepsPanesDrawingsAndMarket) {
    int deletions = 0;
    CDrawViewInfo chart;
    chart.m_strCode = "AU";
    chart.m_strMarket = "SHFE";
    chart.m_aDayBars.resize(3);
    chart.m_aMinBars.resize(3);
    chart.m_aMin30Bars.resize(3);
    chart.m_aTimeBars.resize(3);
    chart.m_aTik.resize(3);
    chart.m_apCycleBars[CYCLE_SLOT_WEEK] = std::make_unique<BarSeries>(2);
    // The current series is a plain pointer into the slot, which owns the bars. The two have to be
    // cleared together, or the pointer would be left on freed memory after the reset.
    chart.m_pCurBars = chart.m_apCycleBars[CYCLE_SLOT_WEEK].get();
    chart.m_aPane = {PaneOf(41, 100)};
    // The list holds plain pointers and the chart deletes them. The counter stays at 0 after the
    // reset, so the object is still there, and the destructor removes it when the test ends.
    chart.m_lstGraph.push_back(new CountedObject(1, deletions));
    chart.m_nLastFoldedVolume = 40;

    chart.ResetViewInfo();
    EXPECT_EQ(chart.m_strCode, "000001");
    EXPECT_EQ(chart.m_strMarket, "SHFE");
    EXPECT_TRUE(chart.m_aDayBars.empty() && chart.m_aMinBars.empty() && chart.m_aMin30Bars.empty() &&
                chart.m_aTik.empty());
    // The time-sharing bars outlive the reset, unlike the day, minute, thirty-minute and tick
    // series. A caller that switches instruments cannot count on the reset to empty them.
    EXPECT_EQ(chart.m_aTimeBars.size(), 3u);
    EXPECT_EQ(chart.m_apCycleBars[CYCLE_SLOT_WEEK], nullptr);
    EXPECT_EQ(chart.m_pCurBars, nullptr);
    EXPECT_EQ(chart.m_aPane.size(), 1u);
    EXPECT_EQ(chart.m_lstGraph.size(), 1u);
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(chart.m_nLastFoldedVolume, 0);
}

// With indicator 41 in the first pane, the three panes shrink to that one, which takes over the
// bottom edge of the last, 300. Index 1 then no longer exists, so the call returns false and
// leaves the cycle and the current pane as they were.
TEST_F(ChartModel, SettingAPaneCollapsesATickOrAverageLayoutFirst) {
    CDrawViewInfo chart;
    chart.m_nCycle = DATATYPE_MIN5;
    chart.m_nCurPane = 2;
    chart.m_aPane = {PaneOf(41, 100), PaneOf(1, 200), PaneOf(6, 300)};
    EXPECT_FALSE(chart.SetPaneIndicator(1, 3));
    EXPECT_EQ(IndicatorsOf(chart), (std::vector<int32_t>{41}));
    EXPECT_EQ(chart.m_aPane[0].m_rcAlloc.bottom, 300);
    EXPECT_EQ(chart.m_nCycle, DATATYPE_MIN5);
    EXPECT_EQ(chart.m_nCurPane, 2);

    // With another indicator in the first pane the layout is kept: just the pane at index 2
    // changes, from 6 to 3, and it is the current one afterwards.
    chart.m_aPane = {PaneOf(0, 100), PaneOf(1, 200), PaneOf(6, 300)};
    EXPECT_TRUE(chart.SetPaneIndicator(2, 3));
    EXPECT_EQ(IndicatorsOf(chart), (std::vector<int32_t>{0, 1, 3}));
    EXPECT_EQ(chart.m_nCurPane, 2);
}

// Setting an indicator moves a chart away from the two cycles named here and leaves the minute and
// week cycles alone. The change depends on success: the chart without panes at the end keeps its
// tick cycle and its current pane of -1.
TEST_F(ChartModel, SettingAPaneLeavesTheTickAndTimeSharingCyclesForTheDay) {
    const std::vector<std::pair<int, int>> cases = {
        {DATATYPE_TICK, DATATYPE_DAY}, {DATATYPE_TIME_SHARING, DATATYPE_DAY}, {DATATYPE_MIN1, DATATYPE_MIN1},
        {DATATYPE_WEEK, DATATYPE_WEEK}};
    for (auto [before, after] : cases) {
        CDrawViewInfo chart;
        chart.m_aPane = {PaneOf(0, 100), PaneOf(1, 200)};
        chart.m_nCycle = before;
        EXPECT_TRUE(chart.SetPaneIndicator(1, 7));
        EXPECT_EQ(chart.m_nCycle, after) << before;
    }
    CDrawViewInfo empty;
    empty.m_nCycle = DATATYPE_TICK;
    EXPECT_FALSE(empty.SetPaneIndicator(0, 7));
    EXPECT_EQ(empty.m_nCycle, DATATYPE_TICK);
    EXPECT_EQ(empty.m_nCurPane, -1);
}

TEST_F(ChartModel, ResettingTheMainPaneLeavesOnePriceAveragePane) {
    CDrawViewInfo chart;
    PANE* added = chart.ResetMainPane();
    ASSERT_EQ(chart.m_aPane.size(), 1u);
    // The result points into the pane vector and not to a copy, so it is good just until the
    // vector changes. The assignment below ends its life, and the second call supplies a new
    // pointer.
    EXPECT_EQ(added, &chart.m_aPane[0]);
    EXPECT_EQ(IndicatorsOf(chart), (std::vector<int32_t>{41}));
    EXPECT_EQ(added->m_nFlag, 1) << "no price bars under the chart's own pane";
    chart.m_aPane = {PaneOf(0, 100), PaneOf(1, 200), PaneOf(6, 300)};
    chart.m_nCurPane = 2;
    PANE* pane = chart.ResetMainPane();
    EXPECT_EQ(IndicatorsOf(chart), (std::vector<int32_t>{41}));
    // The remaining pane reaches down to 300, the bottom of the last pane before the call, so it
    // covers the area of all three. The current pane moves from 2 to 0, the sole index left.
    EXPECT_EQ(pane->m_rcAlloc.bottom, 300);
    EXPECT_EQ(pane->m_nFlag, 1);
    EXPECT_EQ(chart.m_nCurPane, 0);
}

TEST_F(ChartModel, DrawnObjectsAreDeletedAndLoggedExceptThoseOwnedElsewhere) {
    // The log file is named after the local date, so the clock is held still to make the name
    // known. The value is 02:00 UTC, and the local time given is eight hours ahead of it.
    platform::SetClockForTests(1704247200);  // 2024-01-03 10:00 local
    int deletions = 0;
    // Draw type -1 marks an object that belongs to someone else. The chart must drop the pointer
    // without deleting it, so the test keeps its own and deletes the object itself.
    auto* foreign = new CountedObject(-1, deletions);
    {
        CDrawViewInfo chart;
        // The null entry shows that the cleanup passes over an empty place in the list and still
        // reaches the object behind it.
        chart.m_lstGraph = {new CountedObject(4, deletions), nullptr, new CountedObject(7, deletions)};
        chart.m_lstGraph2 = {new CountedObject(0, deletions), foreign};
        chart.DeConstructGraph();
        // The three are types 4 and 7 from the first list and type 0 from the second. Both lists
        // end up empty, with the foreign object removed from the list but still alive.
        EXPECT_EQ(deletions, 3);
        EXPECT_TRUE(chart.m_lstGraph.empty() && chart.m_lstGraph2.empty());
        // Added after the explicit cleanup, so that the end of the block tests the destructor
        // alone.
        chart.m_lstGraph.push_back(new CountedObject(2, deletions));
    }
    EXPECT_EQ(deletions, 4) << "the destructor deletes what the lists still hold";
    // This comes after the count of 4 is checked, because the foreign object adds to the same
    // counter when it is deleted.
    delete foreign;
    const std::optional<std::string> log = platform::ReadWholeFile("Log\\2024-01-03.txt");
    ASSERT_TRUE(log);
    EXPECT_NE(log->find("DeConstructGraph：delete p->m_nDrawType=4\r\n"), std::string::npos);
    EXPECT_NE(log->find("DeConstructGraph：delete p->m_nDrawType=7\r\n"), std::string::npos);
    // The object of type 0, from the second list, was deleted as well but leaves no line in the
    // log.
    EXPECT_EQ(log->find("m_nDrawType=0"), std::string::npos);
    // The test clock is shared by the whole process, so it is released for the tests that run
    // after this one.
    platform::ResetClockForTests();
}
