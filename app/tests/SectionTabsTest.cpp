// The sections as a user moves between them in the running terminal: the
// top bar's buttons open a section's pages and the bar follows; the metals
// section shows the metal and oil lists, whose rows open the time-sharing
// page, and the chart's "返    回" comes back to the list it came from.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DevaAppFixture.h"
#include "BarButtonClick.h"
#include "PageMenuPick.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "app/NewDlgBar.h"
#include "chart/DrawGraphView.h"
#include "pages/PageViewType.h"
#include "lists/MetalStockView.h"
#include "market/DrawViewInfo.h"
#include "pages/ChartContainer.h"
#include "pages/ChildFrame.h"
#include "pages/PageViews.h"
#include "pages/TabStatus.h"
#include "pages/Tree.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

// Runs the terminal as a guest and moves it between sections, page tabs, lists and charts by sent
// clicks, menu picks and keys, then checks the page book, the section bar and the page tree. SetUp
// brings up the peers and the app and fills the frame pointer that the helpers read; TearDown
// takes the app down before the base fixture. A tree node is held across a change of view type,
// while its view is asked for again through ShownView.
constexpr uint32_t kQuoteSectionButton = 1448;  // section 1
constexpr uint32_t kMetalsSectionButton = 1449;  // section 12
constexpr uint32_t kStartSectionButton = 1525;   // section 10

// The guest logged in, with the exchanges of the metal and oil lists' codes.
class SectionsApp : public DevaAppTest {
protected:
    // The peers and the login answer come before InitInstance, because the guest login happens
    // during that call. A failed assertion here skips the test body but not TearDown, which is why
    // TearDown checks app first.
    void SetUp() override {
        DevaAppTest::SetUp();
        peers = StartPeers({"HKEX", "SHSE", "GJS", "COMX", "NYMX", "IPE"});
        WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
        app = std::make_unique<CDevaApp>();
        ASSERT_TRUE(app->InitInstance("deva")) << TodaysLog();
        frame = app->MainFrame();
        ASSERT_NE(frame, nullptr);
        // A section left is not asked about.
        SetModalAnswerForTests([](Window&) { return IDCANCEL; });
    }
    // The modal answer changes from SetUp's IDCANCEL to IDOK before OnAppExit, so that a dialog
    // asked on the way out is accepted instead of cancelling the exit.
    void TearDown() override {
        SetPopupAnswerForTests(nullptr);
        if (app) {
            SetModalAnswerForTests([](Window&) { return IDOK; });
            app->OnAppExit();
            app->ExitInstance();
            app.reset();
        }
        DevaAppTest::TearDown();
    }

    void ClickBarButton(uint32_t id) { ::ClickBarButton(*frame, id); }
    // The tab counts from 0 and CurrentTab from 1, so a click on tab 0 waits for CurrentTab to be
    // 1. The result of the wait is dropped: a test that depends on the switch asserts CurrentTab
    // itself.
    void ClickPageTab(int tab) {
        CWindowTabCtrl& tabs = frame->PageTabs().Tabs();
        tabs.SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(tabs.GetItemRect(tab).left + 2, 5));
        ProcessEventsUntil([&] { return frame->PageBook().CurrentTab() == tab + 1; });
    }
    std::vector<std::string> TabTexts() {
        std::vector<std::string> texts;
        CWindowTabCtrl& tabs = frame->PageTabs().Tabs();
        for (int i = 0; i < tabs.GetItemCount(); ++i) texts.push_back(tabs.GetItemText(i));
        return texts;
    }
    // Gives the page's root, which is the pane itself on an unsplit page; on a split one it would
    // be the node above the panes.
    CTree* ShownNode() const {
        CTree* root = frame->PageBook().ShownRoot();
        return root;
    }
    Window* ShownView() const {
        CChildFrame* page = frame->PageBook().ShownFrame();
        return page && ShownNode() ? page->ViewOf(ShownNode()) : nullptr;
    }
    // A double click on the list's row, as a person opens its screen.
    void DoubleClickRow(CMetalStockView& list, int row) {
        // Aims at the middle of the row, counted from the first line below the title: with a title
        // of 20 and rows of 16, row 1 gives 20 + 16 + 8 = 44, inside 36 to 52.
        const int y = list.TitleHeight() + list.RowHeight() * row + list.RowHeight() / 2;
        list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MakeLParam(50, y));
        ProcessPendingEvents();
    }
    CDrawGraphView* ContainerChart() const {
        auto* container = dynamic_cast<CChartContainer*>(ShownView());
        return container ? container->Chart() : nullptr;
    }

    // Declared before app so that member destruction, which runs in reverse, would end the app
    // before the peers.
    std::unique_ptr<CLoginPeers> peers;
    std::unique_ptr<CDevaApp> app;
    // Borrowed from app and invalid once TearDown resets it.
    CMainFrame* frame = nullptr;
};

}  // namespace

TEST_F(SectionsApp, TheSectionBarFollowsTheSectionTheButtonsOpen) {
    CNewDlgBar& bar = frame->ButtonBar();
    // kStartSection counts from 0 while the bar counts sections from 1, hence the + 1.
    EXPECT_EQ(bar.SelectedSection(), CMainFrame::kStartSection + 1) << "the start-up selection";
    struct Case {
        uint32_t button;
        int section;
        std::vector<std::string> tabs;
    };
    const Case cases[] = {
        {kQuoteSectionButton, 1, {"MAIN", "CHARTS", "TICKS"}},
        {kMetalsSectionButton, 12, {"METAL", "OIL"}},
        {kStartSectionButton, 10, {"MAIN", "CHARTS", "TICKS"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        ClickBarButton(c.button);
        EXPECT_EQ(frame->PageBook().Section(), c.section);
        EXPECT_EQ(bar.SelectedSection(), c.section);
        EXPECT_EQ(TabTexts(), c.tabs);
    }
}

TEST_F(SectionsApp, TheMetalAndOilListsOpenTheTimeSharingPageAndItsReturnComesBackToThem) {
    ClickBarButton(kMetalsSectionButton);
    struct Case {
        int tab;
        int viewType;
        int firstInstrumentRow;
        const char* code;
    };
    // Row 0 of each file is a heading.
    const Case cases[] = {{0, PageViewType::MetalList, 1, "XAU"}, {1, PageViewType::OilList, 1, "CL"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ClickPageTab(c.tab);
        ASSERT_EQ(frame->PageBook().CurrentTab(), c.tab + 1);
        CTree* node = ShownNode();
        ASSERT_NE(node, nullptr);
        auto* list = dynamic_cast<CMetalStockView*>(ShownView());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Kind(), PageViewRowOf(c.viewType)->list);

        DoubleClickRow(*list, c.firstInstrumentRow);
        // The same node goes from the list's type to the chart's, so it can be watched here; the
        // list pointer is not used after the double click.
        ASSERT_TRUE(ProcessEventsUntil([&] { return node->m_nPageViewType == PageViewType::TimeSharing; })) << node->m_nPageViewType;
        ASSERT_NE(ContainerChart(), nullptr);
        EXPECT_EQ(ContainerChart()->ViewInfo()->m_strCode, c.code);

        ASSERT_TRUE(PickFromPageMenu(*frame->PageBook().ShownFrame(), *ContainerChart(), {"视图类型", "返    回"}));
        ASSERT_TRUE(ProcessEventsUntil([&] { return node->m_nPageViewType == c.viewType; })) << node->m_nPageViewType;
        auto* back = dynamic_cast<CMetalStockView*>(ShownView());
        ASSERT_NE(back, nullptr) << "the list it came from";
        EXPECT_EQ(back->Kind(), PageViewRowOf(c.viewType)->list);
    }

    // Escape on the time-sharing page leaves for the plain quote list.
    auto* oil = dynamic_cast<CMetalStockView*>(ShownView());
    // The loop ended on its second case, so the oil list is the one shown here.
    ASSERT_NE(oil, nullptr);
    CTree* node = ShownNode();
    DoubleClickRow(*oil, 1);
    ASSERT_TRUE(ProcessEventsUntil([&] { return node->m_nPageViewType == PageViewType::TimeSharing; }));
    ContainerChart()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(ProcessEventsUntil([&] { return node->m_nPageViewType == PageViewType::QuoteList; }));
    EXPECT_NE(dynamic_cast<CMyStockView*>(ShownView()), nullptr);
    // The second check matters if CMetalStockView derives from CMyStockView: the first cast alone
    // would then also accept the metal or oil list.
    EXPECT_EQ(dynamic_cast<CMetalStockView*>(ShownView()), nullptr);
}

// Uses 40 as a scrolled position that differs from the expected 0. The chart pointer is kept
// through both tab clicks, so the test also relies on the hidden page keeping its view.
TEST_F(SectionsApp, APageShownAgainOpensItsChartsAtTheirLatestBars) {
    CDrawGraphView* chart = frame->PageBook().ActiveChart();
    ASSERT_NE(chart, nullptr);
    // As a scroll back into older history leaves it.
    chart->ViewInfo()->m_nView20 = 40;
    ClickPageTab(1);
    EXPECT_EQ(chart->ViewInfo()->m_nView20, 40) << "a hidden page keeps it";
    ClickPageTab(0);
    ASSERT_EQ(frame->PageBook().CurrentTab(), 1);
    EXPECT_EQ(chart->ViewInfo()->m_nView20, 0);
}
