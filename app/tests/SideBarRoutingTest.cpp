// The side bar on a frame without peers: its lists at start, and its
// controls locked while the pages cycle.
#include <gtest/gtest.h>

#include "FrameFixture.h"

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
