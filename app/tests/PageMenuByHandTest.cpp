// A page's context menu as a person uses it: a right click on the chart
// through the window system, then the submenu and the item clicked by
// their texts in the menu that shows.
#include <gtest/gtest.h>

#include "OnePageFixture.h"
#include "chart/DrawGraphView.h"
#include "pages/ChildFrame.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

TEST_F(OnePageFrameTest, APersonsRightClickOnTheChartSplitsThePageFromItsMenu) {
    // The frame on the screen, as a person has it: the window system takes the clicks.
    frame->Show(ShowCommand::Show);
    ProcessPendingEvents();
    CDrawGraphView* chart = frame->PageBook().ActiveChart();
    ASSERT_NE(chart, nullptr);
    const Point middle{chart->ClientRect().Width() / 3, chart->ClientRect().Height() / 3};
    CChildFrame* before = frame->PageBook().ShownFrame();
    EXPECT_FALSE(ChooseFromContextMenu(*chart, middle, {"窗口操作", "没有这一项"}));
    ProcessPendingEvents();
    EXPECT_EQ(frame->PageBook().ShownFrame(), before) << "nothing was picked";
    ASSERT_TRUE(ChooseFromContextMenu(*chart, middle, {"窗口操作", "横向拆分"}));
    ProcessPendingEvents();
    EXPECT_NE(frame->PageBook().ShownFrame(), before) << "the split page is a new frame";
    ASSERT_FALSE(frame->PageBook().ShownRoot()->IsLeaf());
    EXPECT_EQ(frame->PageBook().ShownRoot()->m_nSplitType, 1);
}
