// The news pane's menu in the running terminal: its 资讯类型, 报价类型,
// 设  置 and 设置滚动条 popups, each item picked by its texts as a person
// picks it from the right click on the pane.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NewsAppFixture.h"
#include "PageMenuPick.h"
#include "pages/PageViewType.h"
#include "lists/MyStockView.h"
#include "news/DlgSetNewsTab.h"
#include "news/NewsView.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "platform/ui/ModalAnswer.h"

using namespace platform::ui;

namespace {

// The pick swaps the window inside the pane, so the news view is opened afresh at the head of each
// round and its pointer is not used after the pick. What has to survive is the CTree node, whose
// m_nPageViewType names the view the pane now holds.
TEST_F(NewsViewApp, TheNewsPanesMenuTurnsThePaneIntoTheViewsItsTypePopupsName) {
    struct Case {
        std::vector<std::string> path;
        int viewType;
    } cases[] = {
        {{"报价类型", "商品报价"}, PageViewType::QuoteList},
        {{"报价类型", "返    回"}, PageViewType::QuoteList},
        {{"资讯类型", "财经月历画面"}, PageViewType::EconomicCalendar},
        {{"资讯类型", "支持位阻力位画面"}, PageViewType::SupportResistance},
    };
    StartApp();
    for (const Case& c : cases) {
        CNewsView* view = OpenNewsFromTheMenu();
        ASSERT_NE(view, nullptr) << c.path[1];
        // Taken before the pick, so that the same lookup afterwards can show that the pane was
        // turned and not replaced by another one.
        CTree* node = SearchActive(frame->PageBook().ShownRoot());
        CChildFrame& page = *frame->PageBook().ShownFrame();
            ASSERT_TRUE(PickFromPageMenu(page, *view, c.path)) << c.path[0] << " " << c.path[1];
        ProcessPendingEvents();
        ASSERT_EQ(SearchActive(frame->PageBook().ShownRoot()), node) << "the same pane";
        EXPECT_EQ(node->m_nPageViewType, c.viewType) << c.path[1];
        // The quote list is also checked by the class of its window, with the frame asked for
        // again after the pick. The other two views are judged by the node's type alone.
        if (c.viewType == PageViewType::QuoteList)
            EXPECT_NE(dynamic_cast<CMyStockView*>(frame->PageBook().ShownFrame()->ViewOf(node)), nullptr) << c.path[1];
    }
}

TEST_F(NewsViewApp, TheNewsPanesSettingsAndScrollBarPopupsReachTheView) {
    ASSERT_TRUE(StartOnTheNewsView());
    CChildFrame& page = *frame->PageBook().ShownFrame();
    newsView->Move(Rect{0, 0, 500, 300});
    ProcessPendingEvents();

    // The starting state is read and not assumed: the check is that the pick flips the bar,
    // whichever way it stood.
    const bool across = newsView->HorizontalBar().IsVisible();
    ASSERT_TRUE(PickFromPageMenu(page, *newsView, {"设置滚动条", "显示水平滚动条"}));
    EXPECT_NE(newsView->HorizontalBar().IsVisible(), across);
    EXPECT_EQ(newsNode->m_bShowHScroll != 0, !across) << "the pane keeps the choice";
    const bool down = newsView->VerticalBar().IsVisible();
    ASSERT_TRUE(PickFromPageMenu(page, *newsView, {"设置滚动条", "显示竖直滚动条"}));
    EXPECT_NE(newsView->VerticalBar().IsVisible(), down);

    int settings = 0;
    std::vector<std::string> offered;
    {
        // Cancelling whatever dialog comes up lets the pick return, and the count tells whether it
        // was the news settings.
        ScopedModalAnswer answer([&](Window& window) {
            if (dynamic_cast<CDlgSetNewsTab*>(&window)) ++settings;
            return IDCANCEL;
        });
        ASSERT_TRUE(PickFromPageMenu(page, *newsView, {"设  置", "新闻设置"}, &offered));
    }
    EXPECT_EQ(settings, 1) << "新闻设置 opens the news settings";
    // Compared as a whole list, so an added, missing or reordered item of the popup fails here.
    EXPECT_EQ(offered, (std::vector<std::string>{"通讯", "新闻设置"}));
}

}  // namespace
