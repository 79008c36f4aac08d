// The subscription of a page's one shown pane by its view type: the chart
// pages' variant types are taken from the page of their own class.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DevaAppFixture.h"
#include "account/NewLoginDlg.h"
#include "app/DevaApp.h"
#include "pages/PageViewType.h"
#include "feed/CurrentViewOfCode.h"
#include "market/Records.h"
#include "pages/ChildFrame.h"
#include "pages/DefaultPages.h"
#include "pages/PageTemplate.h"
#include "pages/Tree.h"
#include "testing/LoginPeers.h"

TEST_F(DevaAppTest, AZoomedPanesCodesAreSubscribedForTheOtherTypesOfItsChartPageOnly) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    struct Case {
        int pageType;  // the view the pane is built with
        int nodeType;  // the type the pane's node says when its codes are collected
        bool subscribed;
    };
    // The first four rows pair a type with itself or with the variant of its own class, and codes
    // are collected. The other five name a type of another class, variant or not, and nothing may
    // be collected.
    const Case cases[] = {
        {PageViewType::RealTime, PageViewType::RealTime, true},
        {PageViewType::RealTime, PageViewType::RealTimeVariant, true},
        {PageViewType::TimeSharing, PageViewType::TimeSharingVariant, true},
        {PageViewType::Tick, PageViewType::Tick, true},
        {PageViewType::RealTime, PageViewType::TimeSharingVariant, false},
        {PageViewType::TimeSharing, PageViewType::RealTimeVariant, false},
        {PageViewType::Tick, PageViewType::TimeSharingVariant, false},
        {PageViewType::TimeSharing, PageViewType::RealTime, false},
        {PageViewType::Tick, PageViewType::TimeSharing, false},
    };
    int page = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pageType) + " as " + std::to_string(c.nodeType));
        // The names run from SUB0 to SUB8, so each case opens a page of its own and none finds an
        // earlier one under the same name.
        const std::string name = "SUB" + std::to_string(page++);
        auto leaf = ChartLeaf("00700", DATATYPE_DAY, 800, 600);
        leaf->m_nPageViewType = c.pageType;
        AssignNodeKeys(*leaf);
        const std::string path = "TPT\\DEFAULT_TPT\\" + name + ".TPT";
        ASSERT_TRUE(WritePageTemplateFile(path, *leaf, {}));
        frame.PageBook().OpenQuoteTPTFile(path, name);
        ASSERT_EQ(frame.PageBook().ShownPageName(), name + ".TPT");
        CTree& node = *frame.PageBook().ShownRoot();
        ASSERT_NE(frame.PageBook().ShownFrame()->ViewOf(&node), nullptr);
        // The list is global and a subscribed case leaves 00700 in it, which would make a later
        // case that expects nothing fail.
        g_CurrentViewOfCode.Clear();
        // Changed only after the view is built: the view keeps the class of pageType while its
        // node now says nodeType.
        node.m_nPageViewType = c.nodeType;
        EXPECT_EQ(frame.CodeRouter().CollectViewCodes(node) > 0, c.subscribed);
        EXPECT_EQ(g_CurrentViewOfCode.HasTikCode("00700"), c.subscribed ? 1 : 0) << "the page's ticks";
        // The page stays open while later cases run, so its node is given back the type that
        // matches its view.
        node.m_nPageViewType = c.pageType;
    }
    EXPECT_EQ(app.ExitInstance(), 0);
}
