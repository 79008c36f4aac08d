// The frame's 页面 → 分时走势 and 报价走势画面 (commands 33770, 33771) in the
// running terminal: on the TQ page they open the screen of its charts' code
// as a double click on the chart does; elsewhere they go to the quote
// section, whose grid opens the screen of the application's current
// instrument (the code its last time-sharing page was for).
#include <gtest/gtest.h>

#include <string>

#include "BarButtonClick.h"
#include "GridPage.h"
#include "TQPageFixture.h"
#include "PageMenuPick.h"
#include "chart/DrawGraphView.h"
#include "pages/PageViewType.h"
#include "lists/MyStockView.h"
#include "market/DrawViewInfo.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "platform/IniFile.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kReturnButton = 33657;

class FrameChartScreensApp : public TQPageApp {
protected:
    // The item of 页面 picked; the screen it opened, as the active cell's type
    // and code ("" without chart data).
    std::pair<int, std::string> Pick(const char* item) {
        EXPECT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "页面", item)) << item;
        ProcessPendingEvents();
        CTree* active = Active();
        if (!active) return {0, ""};
        return {active->m_nPageViewType, active->DrawViewInfo() ? active->DrawViewInfo()->m_strCode : std::string()};
    }
};

}  // namespace

// With the 3.0 keys: the time-sharing chart's double click opens its
// intraday page in the TQ page; from there 报价走势画面 turns it into the
// quote-trend page and 分时走势 back, for the same code, and the bar's 返回
// steps back to the TQ layout.
TEST_F(FrameChartScreensApp, OnTheTQPageTheyTurnItsScreenBetweenIntradayAndTrend) {
    ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "系统设置", "3.0快捷键"));
    OpenShippedPageView("TQ");
    ASSERT_EQ(frame->PageBook().ShownRoot()->m_nPageViewType, PageViewType::TQRoot);
    Window* time = ViewOfType(PageViewType::TQTimeSharingChart);
    ASSERT_NE(time, nullptr);
    DoubleClickAsPerson(*time);
    ASSERT_EQ(Active()->m_nPageViewType, PageViewType::TimeSharing);
    const std::pair<int, std::string> trend = Pick("报价走势画面");
    EXPECT_EQ(trend.first, PageViewType::RealTime);
    EXPECT_EQ(trend.second, "00700");
    EXPECT_EQ(frame->PageBook().ShownRoot()->m_nPageViewType, PageViewType::TQRoot) << "still the TQ page";
    const std::pair<int, std::string> back = Pick("分时走势");
    EXPECT_EQ(back.first, PageViewType::TimeSharing);
    EXPECT_EQ(back.second, "00700");
    for (int step = 0; step < 3 && !ViewOfType(PageViewType::TQDayChart); ++step) {
        ClickBarButton(*frame, kReturnButton);
        ProcessPendingEvents();
    }
    EXPECT_NE(ViewOfType(PageViewType::TQDayChart), nullptr) << "the TQ layout back";
}

TEST_F(FrameChartScreensApp, ElsewhereTheQuoteSectionsGridOpensTheCurrentInstrumentsScreen) {
    OpenGridPage(*frame);
    auto* grid = dynamic_cast<CMyStockView*>(frame->PageBook().ShownFrame()->ViewOf(frame->PageBook().ShownRoot()));
    ASSERT_NE(grid, nullptr);
    // The second row's time-sharing page from the grid's menu makes 000001 current.
    grid->SetSelectedRow(1);
    ASSERT_TRUE(PickPageMenuItemOf(*frame->PageBook().ShownFrame(), *grid, CMyStockView::kTimeScreen,
                                   Point{40, grid->TitleHeight() + grid->RowHeight() + grid->RowHeight() / 2}));
    ASSERT_EQ(Active()->m_nPageViewType, PageViewType::TimeSharing);
    ClickBarButton(*frame, kReturnButton);
    ProcessPendingEvents();
    ASSERT_NE(dynamic_cast<CMyStockView*>(frame->PageBook().ShownFrame()->ViewOf(Active())), nullptr);
    const std::pair<int, std::string> trend = Pick("报价走势画面");
    EXPECT_EQ(trend.first, PageViewType::RealTime);
    EXPECT_EQ(trend.second, "000001");
    ClickBarButton(*frame, kReturnButton);
    ProcessPendingEvents();
    const std::pair<int, std::string> time = Pick("分时走势");
    EXPECT_EQ(time.first, PageViewType::TimeSharing);
    EXPECT_EQ(time.second, "000001");
}
