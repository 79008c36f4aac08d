// The frame's period commands reach the active chart of the shown page:
// 1-minute, day, week and back, each rebuilding the series of its cycle.
#include <gtest/gtest.h>

#include "BarButtonClick.h"
#include "FrameFixture.h"
#include "app/ChartPeriodCommands.h"
#include "chart/ChartCell.h"
#include "chart/ChartMessages.h"
#include "chart/ChartSettings.h"
#include "chart/MySetTime.h"
#include "pages/PageViewType.h"
#include "market/SeriesFilePaths.h"
#include "pages/DefaultPages.h"
#include "pages/PageTemplate.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/IdleWork.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/ModalAnswer.h"

namespace {

constexpr const char* kCode = "HSKI";

// Bars of one day a week apart for `days`, or `minutes` one-minute bars.
std::vector<stock> Bars(int count, bool minutes) {
    std::vector<stock> bars;
    for (int i = 0; i < count; ++i) {
        stock bar{};
        bar.year = 2023;
        bar.month = static_cast<uint8_t>(1 + i / 28);
        bar.day = static_cast<uint8_t>(1 + i % 28);
        bar.hour = minutes ? static_cast<uint8_t>(10 + i / 60) : 0;
        bar.minute = minutes ? static_cast<uint8_t>(i % 60) : 0;
        if (minutes) bar.day = 3, bar.month = 1;
        bar.open = bar.high = bar.low = bar.close = 1000 + i;
        bar.volume = 1;
        bars.push_back(bar);
    }
    return bars;
}

class ChartPeriodCommands : public MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        MakeFrame();
        tagQUOTE_SNAPSHOT snapshot{};
        store.CopySnapshot(store.FindCodeInfo(kCode), &snapshot);
        int32_t markers[3] = {};
        ASSERT_EQ(store.WriteSeriesFile(Bars(56, false), snapshot, SERIES_DAY, 0, markers), 1);
        ASSERT_EQ(store.WriteSeriesFile(Bars(90, true), snapshot, SERIES_MINUTE, 0, markers), 1);
        // A section of one page: the code's day chart alone.
        platform::CreateFolders("TPT\\DEFAULT_TPT");
        auto page = ChartLeaf(kCode, DATATYPE_DAY, 1000, 700);
        page->m_bActive = 1;
        AssignNodeKeys(*page);
        ASSERT_TRUE(WritePageTemplateFile("TPT\\DEFAULT_TPT\\ONE.TPT", *page, {}));
        platform::ProfileWriteString("setup.ini", "TPT_CLASS", "Class1", "ONE.TPT.D,");
        frame->PageBook().OpenPageTabs(0, {});
        ASSERT_NE(frame->PageBook().ActiveChart(), nullptr);
    }
    void TearDown() override {
        g_nSkinType = 0;
        MainFrameTest::TearDown();
    }
    // A click on the time-cycle bar's button, its states brought up to date
    // first as the running frame's idle time does between clicks.
    void Click(uint32_t id) {
        Idle();
        PressFrameBarButton(*frame, frame->ToolBars().TimeCycleBar(), id);
    }
    CDrawViewInfo& Chart() { return *frame->PageBook().ShownRoot()->DrawViewInfo(); }
    CTree& Node() { return *frame->PageBook().ShownRoot(); }
    void ClosePage() { frame->PageBook().CloseSectionPages(0); }
    // What the running frame does once the event loop has handled the input.
    void Idle() {
        platform::ui::NoteActivity();
        platform::ui::ProcessPendingEvents();
    }
};

}  // namespace

TEST_F(ChartPeriodCommands, TheToolBarSwitchesTheActiveChartAndBack) {
    ASSERT_EQ(Chart().m_nCycle, DATATYPE_DAY);
    ASSERT_EQ(Chart().m_pCurBars, &Chart().m_aDayBars);
    Click(ID_FRAME_CYCLE_MIN1);
    EXPECT_EQ(Chart().m_nCycle, DATATYPE_MIN1);
    EXPECT_EQ(Chart().m_pCurBars, &Chart().m_aMinBars);
    EXPECT_EQ(Chart().m_aMinBars.size(), 90u);
    Click(ID_FRAME_CYCLE_DAY);
    EXPECT_EQ(Chart().m_nCycle, DATATYPE_DAY);
    EXPECT_EQ(Chart().m_pCurBars, &Chart().m_aDayBars);
    Click(ID_FRAME_CYCLE_WEEK);
    EXPECT_EQ(Chart().m_nCycle, DATATYPE_WEEK);
    ASSERT_NE(Chart().m_pCurBars, nullptr);
    EXPECT_EQ(Chart().m_pCurBars, Chart().m_apCycleBars[CYCLE_SLOT_WEEK].get()) << "the week series is built";
    // 56 days of 2023 from 1 January (a Sunday), 28 to a month: weeks of days 1-7, 8-14 ...
    EXPECT_GE(Chart().m_pCurBars->size(), 8u);
    EXPECT_LT(Chart().m_pCurBars->size(), 56u);
    Click(ID_FRAME_CYCLE_MIN1);
    EXPECT_EQ(Chart().m_nCycle, DATATYPE_MIN1);
    EXPECT_EQ(Chart().m_pCurBars, &Chart().m_aMinBars);
}

// The chart keeps the minute file's descriptor from one load to the next:
// what the store writes in between shows at the next switch.
TEST_F(ChartPeriodCommands, SwitchingBackShowsTheMinuteFileAsTheStoreLastWroteIt) {
    Click(ID_FRAME_CYCLE_MIN1);
    ASSERT_EQ(Chart().m_aMinBars.size(), 90u);
    tagQUOTE_SNAPSHOT snapshot{};
    store.CopySnapshot(store.FindCodeInfo(kCode), &snapshot);
    int32_t markers[3] = {};
    ASSERT_EQ(store.WriteSeriesFile(Bars(120, true), snapshot, SERIES_MINUTE, 0, markers), 1);
    Click(ID_FRAME_CYCLE_DAY);
    Click(ID_FRAME_CYCLE_MIN1);
    ASSERT_EQ(Chart().m_aMinBars.size(), 120u);
    EXPECT_EQ(Chart().m_aMinBars.back().close, 1119);
    ASSERT_EQ(store.WriteSeriesFile(Bars(30, true), snapshot, SERIES_MINUTE, 0, markers), 1);
    Click(ID_FRAME_CYCLE_DAY);
    Click(ID_FRAME_CYCLE_MIN1);
    EXPECT_EQ(Chart().m_aMinBars.size(), 30u) << "a shorter rewrite in place";
}

TEST_F(ChartPeriodCommands, OtherCommandsAndOtherPagesLeaveTheChartAlone) {
    EXPECT_FALSE(RunChartPeriodCommand(33210)) << "not a period command";
    Node().m_nPageViewType = PageViewType::QuoteList;  // a quote list
    Click(ID_FRAME_CYCLE_WEEK);
    EXPECT_EQ(Chart().m_nCycle, DATATYPE_DAY);
    Node().m_nPageViewType = PageViewType::RealTime;  // a real-time page's chart
    Click(ID_FRAME_CYCLE_WEEK);
    EXPECT_EQ(Chart().m_nCycle, DATATYPE_WEEK);
}

TEST_F(ChartPeriodCommands, WithoutAPageTheCommandsDoNothing) {
    ClosePage();
    EXPECT_TRUE(RunChartPeriodCommand(ID_FRAME_CYCLE_WEEK)) << "taken, with no chart to change";
}

TEST_F(ChartPeriodCommands, ThePrintItemsAreGreyWithoutAChartToPrint) {
    for (bool withChart : {true, false}) {
        if (!withChart) ClosePage();
        for (uint32_t id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW}) {
            platform::ui::CommandState state;
            state.id = id;
            frame->RouteCommandUpdate(state);
            EXPECT_EQ(state.enabled, withChart) << id << (withChart ? " with" : " without") << " a chart";
        }
    }
}

TEST_F(ChartPeriodCommands, ThePagesChartPaintsByTheFramesSkin) {
    EXPECT_EQ(g_nSkinType, frame->SkinType());
}

TEST_F(ChartPeriodCommands, AnyMinutesFromTheFrameOpensTheDialogOfTheActiveChart) {
    int asked = 0;
    platform::ui::ScopedModalAnswer answer([&](platform::ui::Window& window) {
        auto& dialog = dynamic_cast<CMySetTime&>(window);
        ++asked;
        dialog.m_cboCycle.SetCurSel(7);  // 12 minutes
        return platform::ui::IDOK;
    });
    Click(ID_FRAME_CYCLE_ANY_MINUTES);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Chart().m_nCycle, DATATYPE_ANY_MINUTES);
    EXPECT_EQ(Chart().m_nView16, 12);
    ASSERT_NE(Chart().m_pCurBars, nullptr);
    EXPECT_EQ(Chart().m_pCurBars->size(), 8u) << "90 minutes from 10:00 in bars of 12";
    Node().m_nPageViewType = PageViewType::QuoteList;  // a quote list
    Click(ID_FRAME_CYCLE_ANY_MINUTES);
    EXPECT_EQ(asked, 1) << "no dialog without a chart page";
}

TEST_F(ChartPeriodCommands, TheTimeCycleBarMarksTheCycleOfTheActiveChart) {
    CSkinToolBar& bar = frame->ToolBars().TimeCycleBar();
    auto expectMarked = [&](uint32_t marked, const char* when) {
        Idle();
        for (uint32_t id : {ID_FRAME_CYCLE_DAY, ID_FRAME_CYCLE_WEEK, ID_FRAME_CYCLE_MIN1, ID_FRAME_CYCLE_MIN240}) {
            EXPECT_EQ(bar.IsButtonChecked(id), id == marked) << id << " " << when;
            EXPECT_EQ(bar.IsButtonEnabled(id), id != marked) << id << " " << when;
        }
    };
    expectMarked(ID_FRAME_CYCLE_DAY, "at the start");
    Click(ID_FRAME_CYCLE_WEEK);
    expectMarked(ID_FRAME_CYCLE_WEEK, "after the week");
    Click(ID_FRAME_CYCLE_MIN240);
    expectMarked(ID_FRAME_CYCLE_MIN240, "after 240 minutes");
    EXPECT_FALSE(bar.IsButtonChecked(ID_FRAME_CYCLE_ANY_MINUTES)) << "240 minutes has a button of its own";

    frame->PageBook().SetAutoCycle(1);
    Idle();
    EXPECT_FALSE(bar.IsButtonEnabled(ID_FRAME_CYCLE_DAY)) << "page cycling disables the cycles";
    EXPECT_TRUE(bar.IsButtonEnabled(ID_FRAME_CYCLE_MIN10)) << "but not 10 minutes";
    frame->PageBook().SetAutoCycle(0);

    ClosePage();
    Idle();
    EXPECT_TRUE(bar.IsButtonEnabled(ID_FRAME_CYCLE_MIN240)) << "without a chart every cycle is offered";
    EXPECT_FALSE(bar.IsButtonChecked(ID_FRAME_CYCLE_MIN240));
}

// A period chosen on a time-sharing page first sends the chart its F5; the
// period then applies once the page shows the chart layout, and the page
// image the F5 left in the history goes.
TEST_F(ChartPeriodCommands, APeriodAfterTheTimeSharingPagesF5DropsTheHistoryImageTheF5Left) {
    ASSERT_NE(frame->PageBook().ShownPage(), nullptr);
    frame->PageBook().PushPageHistory(0);
    frame->PageBook().PushPageHistory(0);
    const size_t images = frame->PageBook().ShownPage()->BackCount();
    ASSERT_GE(images, 1u);
    Node().m_nPageViewType = PageViewType::TimeSharing;
    Click(ID_FRAME_CYCLE_MIN1);
    EXPECT_EQ(Chart().m_nCycle, DATATYPE_DAY) << "still a time-sharing page: nothing applied";
    EXPECT_EQ(frame->PageBook().ShownPage()->BackCount(), images);
    // As the chart's F5 leaves the page: the chart layout.
    Node().m_nPageViewType = PageViewType::RealTime;
    Click(ID_FRAME_CYCLE_MIN1);
    EXPECT_EQ(Chart().m_nCycle, DATATYPE_MIN1);
    EXPECT_EQ(frame->PageBook().ShownPage()->BackCount(), images - 1) << "the F5's image dropped";
    Click(ID_FRAME_CYCLE_DAY);
    EXPECT_EQ(frame->PageBook().ShownPage()->BackCount(), images - 1) << "once only";
    Click(ID_FRAME_CYCLE_MIN1);
    EXPECT_EQ(frame->PageBook().ShownPage()->BackCount(), images - 1) << "the flag was cleared";
}
