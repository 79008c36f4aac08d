// The side bar on a frame without peers: its lists at start, its controls
// locked while the pages cycle, and its indicator box's notice with no item
// chosen.
#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "OnePageFixture.h"
#include "app/SideBar.h"
#include "chart/DrawGraphView.h"
#include "market/DrawViewInfo.h"
#include "pages/ChildFrame.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

TEST_F(MainFrameTest, CyclingPagesLockTheSideBarsFourControlsAndStoppingFreesThem) {
    MakeFrame();
    CSideBar& bar = frame->SideBar().Bar();
    const uint32_t ids[] = {CSideBar::IDC_CODE_LIST, CSideBar::IDC_CODE_EDIT, CSideBar::IDC_EXCHANGE_LIST,
                            CSideBar::IDC_INDICATOR_COMBO};
    frame->SetAutoPageControls(1);
    for (uint32_t id : ids) EXPECT_FALSE(bar.FindChild(id)->IsEnabled()) << id;
    frame->SetAutoPageControls(0);
    for (uint32_t id : ids) EXPECT_TRUE(bar.FindChild(id)->IsEnabled()) << id;
}

TEST_F(MainFrameTest, TheSideBarListsTheIndicatorsAndTheFirstExchangesInstrumentsAtStart) {
    MakeFrame();
    EXPECT_EQ(frame->SideBar().Bar().IndicatorCombo().GetCount(), 38);
    EXPECT_EQ(frame->SideBar().Bar().IndicatorCombo().GetLBText(26), "米奇基数通道(MIKE)");
    ASSERT_GT(frame->SideBar().Bar().ExchangeList().GetCount(), 0);
    EXPECT_EQ(frame->SideBar().CodeEntryBox().m_ExchangeIds.size(),
              static_cast<size_t>(frame->SideBar().Bar().ExchangeList().GetCount()));
    EXPECT_EQ(frame->SideBar().CodeDropList().GetCount(), static_cast<int>(frame->SideBar().CodeEntryBox().m_RowCodes.size()));
    EXPECT_EQ(frame->SideBar().SelectedExchange(), 0);
}

// A person's choice always selects an item, so the box's own change notice
// with none chosen goes to its handler here: the last choice stays, in the side bar and
// in the chart's pane.
TEST_F(OnePageFrameTest, TheIndicatorBoxsNoticeWithNoItemChosenKeepsTheLastChoiceAndTheChartsPane) {
    auto* chart = dynamic_cast<CDrawGraphView*>(frame->PageBook().ShownFrame()->ActiveView());
    ASSERT_NE(chart, nullptr) << "the page's chart is its active view";
    CDrawViewInfo* info = chart->ViewInfo();
    ASSERT_GE(info->m_aPane.size(), 2u);
    info->m_nCurPane = 1;
    ComboBox& box = frame->SideBar().Bar().IndicatorCombo();
    ChooseComboItem(box, 10);
    ProcessEventsUntil([&] { return info->m_aPane[1].m_nIndexId == 10; }, 1000);
    ASSERT_EQ(info->m_aPane[1].m_nIndexId, 10) << "a choice goes into the current pane";

    box.SetCurSel(-1);
    frame->SideBar().OnSelchangeParam();
    ProcessPendingEvents();
    EXPECT_EQ(info->m_aPane[1].m_nIndexId, 10);
    EXPECT_EQ(info->m_aPane[0].m_nIndexId, 0) << "the price pane keeps its averages";
    EXPECT_EQ(frame->SideBar().Indicator(), box.GetLBText(10));
}
