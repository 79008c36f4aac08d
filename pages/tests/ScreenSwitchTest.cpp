// Screen switching of a page's node: the two-level zoom, what each switch
// leaves in the node and its chart data, and the composite pages' columns.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "chart/DrawGraphView.h"
#include "pages/PageViewType.h"
#include "chart/tests/FakePageHost.h"
#include "market/DrawViewInfo.h"
#include "market/tests/StoreFixture.h"
#include "pages/ChartContainer.h"
#include "pages/ChildFrame.h"
#include "pages/DrawGraphDoc.h"
#include "pages/QuoteListColumns.h"
#include "pages/RightView.h"
#include "pages/TikListView.h"
#include "pages/RealTimeView.h"
#include "pages/ScreenSwitch.h"
#include "pages/TikView.h"
#include "pages/TimeView.h"
#include "pages/Tree.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"

namespace {

// The root holds the first zoom level and its first child the second. ZoomIn raises the root and
// then the child, ZoomOut lowers them in the reverse order, and both stop at the ends: "iio" goes
// 1/0, 1/1, 1/0, while a third 'i' or an 'o' at 0/0 changes nothing.
TEST(ScreenZoom, TwoStepsInNeedTwoStepsOut) {
    struct Case {
        const char* steps;  // 'i' zoom in, 'o' zoom out
        int rootZoom;
        int childZoom;
    };
    const Case cases[] = {
        {"i", 1, 0}, {"ii", 1, 1}, {"iio", 1, 0}, {"iioo", 0, 0}, {"io", 0, 0}, {"o", 0, 0}, {"iii", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        CTree root;
        root.m_pFirstChild = std::make_unique<CTree>();
        for (const char* step = c.steps; *step; ++step) {
            if (*step == 'i')
                ZoomIn(root);
            else
                ZoomOut(root);
        }
        EXPECT_EQ(root.m_nZoom, c.rootZoom);
        EXPECT_EQ(root.m_pFirstChild->m_nZoom, c.childZoom);
    }
    CTree single;
    ZoomIn(single);
    ZoomIn(single);
    EXPECT_EQ(single.m_nZoom, 1) << "a page of one pane has one level";
}

// ColumnsOf gives the fixed panel 284 pixels and the chart what is left, and sets no columns when
// nothing is left: 285 gives 1 and 284, while 284 gives none. For the tick page three quarters are
// cut down to whole pixels and the panel takes the remainder, so 1001 makes 750 and 251 and no
// pixel is lost.
TEST(ContainerColumns, TheRightPanelKeeps284PixelsAndTheTickPageSplitsByQuarters) {
    struct Case {
        const ContainerKind& kind;
        int width;
        CChartContainer::Columns columns;
    };
    const Case cases[] = {
        {CRealTimeView::kKind, 284, {false, 0, 0}}, {CRealTimeView::kKind, 285, {true, 1, 284}},
        {CTimeView::kKind, 1000, {true, 716, 284}}, {CTimeView::kKind, 0, {false, 0, 0}},
        {CTikView::kKind, 10, {true, 7, 3}},        {CTikView::kKind, 1001, {true, 750, 251}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind.viewType << " at " << c.width);
        const CChartContainer::Columns got = CChartContainer::ColumnsOf(c.kind, c.width);
        EXPECT_EQ(got.set, c.columns.set);
        EXPECT_EQ(got.chart, c.columns.chart);
        EXPECT_EQ(got.panel, c.columns.panel);
    }
}

// A page of two panes, the first showing AU; the rebuild hook runs the
// change as the frame would, between dropping the old frame and making the new.
class NodeSwitch : public StoreFixture {
protected:
    // The second pane starts as the active one, so a switch of the first has to take the mark from
    // it. The parent pointers lead from a pane to the root, which holds the page's zoom.
    void SetUp() override {
        ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "AU", "黄金")}), 1);
        root.m_nSplitType = 2;
        root.m_pFirstChild = std::make_unique<CTree>();
        root.m_pSecondChild = std::make_unique<CTree>();
        root.m_pFirstChild->m_pParent = root.m_pSecondChild->m_pParent = &root;
        root.m_pSecondChild->m_bActive = 1;
    }
    CTree& Pane() { return *root.m_pFirstChild; }
    // A detail pane keeps its code in the node itself. strncpy fills up to six characters with
    // zeros after a shorter code, so nothing of an earlier one remains there.
    void ShowDetail(const char* code) {
        Pane().m_nPageViewType = PageViewType::QuoteBoard;
        std::strncpy(Pane().m_szCode, code, 6);
    }
    // Here the code sits in the chart data instead. New chart data each time drops the cycle and
    // code that an earlier case left behind.
    void ShowContainer(int type, const char* code) {
        Pane().m_nPageViewType = type;
        Pane().SetDrawViewInfo(std::make_unique<CDrawViewInfo>());
        Pane().DrawViewInfo()->m_strCode = code;
    }

    CTree root;
    FakePageHost host;
};

// The real-time, tick and time-sharing screens take the full page and zoom the root; the other
// targets leave it at 0. Each switch saves the page once, except the one to the intraday chart.
// The cycle follows the target: tick and time-sharing have their own, real-time and history use
// day bars.
TEST_F(NodeSwitch, EachScreenLeavesItsTypeChartDataAndZoomInTheNode) {
    struct Case {
        int fromType;
        int target;
        int viewType;
        int zoom;
        int cycle;  // -1: no chart data looked at
        int pushes;
    };
    const Case cases[] = {
        {PageViewType::QuoteBoard, PageViewType::RealTime, PageViewType::RealTime, 1, DATATYPE_DAY, 1},
        {PageViewType::QuoteBoard, PageViewType::Tick, PageViewType::Tick, 1, DATATYPE_TICK, 1},
        {PageViewType::QuoteBoard, PageViewType::TimeSharing, PageViewType::TimeSharing, 1, DATATYPE_TIME_SHARING, 1},
        {PageViewType::QuoteBoard, PageViewType::HistoryChart, PageViewType::HistoryChart, 0, DATATYPE_DAY, 1},
        {PageViewType::QuoteBoard, PageViewType::Intraday, PageViewType::Intraday, 0, -1, 0},
        {PageViewType::QuoteBoard, PageViewType::QuoteList, PageViewType::QuoteList, 0, -1, 1},
        // A plain chart goes to a full-page screen zoomed, its page saved first.
        {PageViewType::HistoryChart, PageViewType::Tick, PageViewType::Tick, 1, DATATYPE_TICK, 1},
        {PageViewType::HistoryChart, PageViewType::TimeSharing, PageViewType::TimeSharing, 1, DATATYPE_TIME_SHARING, 1},
        {PageViewType::HistoryChart, PageViewType::QuoteBoard, PageViewType::QuoteBoard, 0, -1, 1},
        {PageViewType::HistoryChart, PageViewType::Intraday, PageViewType::Intraday, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.target));
        // The same two panes serve each row, so the zoom and the count of saved pages are put back
        // first.
        root.m_nZoom = 0;
        host.pushes = 0;
        ShowDetail("AU");
        ASSERT_TRUE(SwitchScreen(Pane(), c.target, c.fromType));
        EXPECT_EQ(Pane().m_nPageViewType, c.viewType);
        EXPECT_EQ(root.m_nZoom, c.zoom);
        EXPECT_EQ(host.pushes, c.pushes);
        if (host.rebuilds) EXPECT_EQ(host.rebuiltRoot, &root);
        EXPECT_EQ(Pane().m_bActive, 1) << "the switching pane becomes the active one";
        EXPECT_EQ(root.m_pSecondChild->m_bActive, 0);
        if (c.cycle < 0) continue;
        ASSERT_NE(Pane().DrawViewInfo(), nullptr);
        EXPECT_EQ(Pane().DrawViewInfo()->m_strCode, "AU");
        // ShowDetail gives the node a code and no market, so the market has to come from the
        // stored instrument.
        EXPECT_EQ(Pane().DrawViewInfo()->m_strMarket, "SHFE");
        EXPECT_EQ(Pane().DrawViewInfo()->m_nCycle, c.cycle);
    }
}

// Each chart page leaves a number for its screen in m_nListMode: 1 for real-time, 4 for tick, 5
// for time-sharing and 3 for intraday, with a variant sharing the number of its page. The way back
// also takes off one zoom level: 1/1 becomes 1/0 here, and 1/0 becomes 0/0 in the trade-detail
// case below.
TEST_F(NodeSwitch, TheChartPagesGoBackToTheListWithTheirScreenKindAndOneZoomLevelLess) {
    struct Case {
        int fromType;
        int screenKind;
    };
    for (const Case c : {Case{PageViewType::RealTime, 1}, Case{PageViewType::RealTimeVariant, 1}, Case{PageViewType::Tick, 4}, Case{PageViewType::TimeSharing, 5}, Case{PageViewType::TimeSharingVariant, 5}}) {
        SCOPED_TRACE(c.fromType);
        ShowContainer(c.fromType, "AU");
        Pane().DrawViewInfo()->m_nCycle = DATATYPE_TICK;
        root.m_nZoom = 1;
        root.m_pFirstChild->m_nZoom = 1;
        ASSERT_TRUE(SwitchScreen(Pane(), PageViewType::QuoteList, c.fromType));
        EXPECT_EQ(Pane().m_nPageViewType, PageViewType::QuoteList);
        EXPECT_EQ(Pane().m_nListMode, c.screenKind);
        EXPECT_EQ(root.m_nZoom, 1) << "the second level falls back to the first";
        EXPECT_EQ(root.m_pFirstChild->m_nZoom, 0);
        EXPECT_EQ(Pane().DrawViewInfo()->m_strCode, "000001") << "the chart data is reset";
    }
    // The intraday chart's way back leaves its own kind.
    ShowDetail("AU");
    Pane().m_nPageViewType = PageViewType::Intraday;
    ASSERT_TRUE(SwitchScreen(Pane(), PageViewType::QuoteList, PageViewType::Intraday));
    EXPECT_EQ(Pane().m_nListMode, 3);
    // To the trade-detail page: the node takes the chart's code.
    ShowContainer(PageViewType::Tick, "AU");
    root.m_nZoom = 1;
    ASSERT_TRUE(SwitchScreen(Pane(), PageViewType::QuoteBoard, PageViewType::Tick));
    EXPECT_EQ(Pane().m_nPageViewType, PageViewType::QuoteBoard);
    EXPECT_STREQ(Pane().m_szCode, "AU");
    EXPECT_EQ(root.m_nZoom, 0);
    EXPECT_EQ(Pane().DrawViewInfo()->m_nCycle, DATATYPE_DAY) << "the tick page's chart leaves on day bars";
}

// An empty title list is what brings in the usual columns, not the kind of pane that switches. The
// Hong Kong screen has no titles and gets them; the quote board of the second switch has two by
// then and keeps them.
TEST_F(NodeSwitch, AListMadeOfAPaneWithoutColumnsGetsTheUsualOnesAndAListKeepsItsOwn) {
    ShowContainer(PageViewType::HongKongScreen, "AU");
    ASSERT_TRUE(SwitchScreen(Pane(), PageViewType::QuoteList, PageViewType::HongKongScreen));
    ASSERT_FALSE(Pane().m_TitleList.empty());
    EXPECT_EQ(Pane().m_nTitleWidth[0], kUsualColumnWidth);
    Pane().m_TitleList = {"代码", "最新价"};
    ShowDetail("AU");
    ASSERT_TRUE(SwitchScreen(Pane(), PageViewType::QuoteList, PageViewType::QuoteBoard));
    EXPECT_EQ(Pane().m_TitleList, (std::vector<std::string>{"代码", "最新价"}));
}

// A code that is not in the store stops the switch before the page is saved, rebuilt or changed.
// The test tries "ZZ" both as the node's own code and as the code of its chart data, since the two
// kinds of page keep it in different places.
TEST_F(NodeSwitch, AnUnknownCodeOrAPageWithoutItsFrameChangesNothing) {
    ShowDetail("ZZ");
    EXPECT_FALSE(SwitchScreen(Pane(), PageViewType::Tick, PageViewType::QuoteBoard));
    EXPECT_EQ(host.rebuilds + host.replaced, 0);
    EXPECT_EQ(host.pushes, 0);
    EXPECT_EQ(Pane().m_nPageViewType, PageViewType::QuoteBoard);
    ShowContainer(PageViewType::TimeSharing, "ZZ");
    EXPECT_FALSE(SwitchScreen(Pane(), PageViewType::QuoteList, PageViewType::TimeSharing));
    EXPECT_EQ(Pane().m_nPageViewType, PageViewType::TimeSharing);

    // AU is known, so the refusal now comes from the closed page alone, and the type and zoom must
    // still be the old ones.
    host.pageOpen = false;
    ShowDetail("AU");
    EXPECT_FALSE(SwitchScreen(Pane(), PageViewType::Tick, PageViewType::QuoteBoard));
    EXPECT_EQ(Pane().m_nPageViewType, PageViewType::QuoteBoard);
    EXPECT_EQ(root.m_nZoom, 0);
}

// A tick page of AU in a real page frame, its node listing AU and CU.
class TickPage : public StoreFixture {
protected:
    // The frame gets the node and the document as plain pointers, so both must exist before it and
    // outlive it. Its Create already builds the page's view, which is why the view can be looked
    // up right after.
    void SetUp() override {
        platform::ui::EnsureTestApplication();
        ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "AU", "黄金"), Instrument("SHFE", "CU", "沪铜")}), 1);
        ASSERT_TRUE(host.Create(nullptr, platform::ui::Rect{0, 0, 800, 600}, platform::ui::WS_POPUP));
        root = std::make_unique<CTree>();
        root->m_nPageViewType = PageViewType::Tick;
        root->m_bActive = 1;
        root->SetDrawViewInfo(std::make_unique<CDrawViewInfo>());
        root->DrawViewInfo()->m_strCode = "AU";
        // The node's codes are padded to six characters and the chart's is not, so stepping has to
        // find "AU" at "AU    " and hand on "CU" without the padding.
        root->m_CodeList = {"AU    ", "CU    "};
        frame = std::make_unique<CChildFrame>();
        ASSERT_TRUE(frame->Create("page", platform::ui::WS_CHILD | platform::ui::WS_VISIBLE,
                                  platform::ui::Rect{0, 0, 800, 600}, &host, root.get(), &document));
        page = dynamic_cast<CTikView*>(frame->ViewOf(root.get()));
        ASSERT_NE(page, nullptr);
    }
    // The frame is a child of the host window and points at the node, so it is destroyed first;
    // events still queued are run once both windows are gone.
    void TearDown() override {
        frame.reset();
        host.Destroy();
        platform::ui::ProcessPendingEvents();
    }
    std::string ChartCode() const { return page->Chart()->ViewInfo()->m_strCode; }
    std::string ListCode() const { return static_cast<CRightView*>(page->Panel())->TickList()->Code(); }

    platform::ui::Window host;
    CDrawGraphDoc document;
    std::unique_ptr<CTree> root;
    std::unique_ptr<CChildFrame> frame;
    CTikView* page = nullptr;
};

// With two codes each step lands on the other one: PageDown goes from AU to CU, the timer from CU
// round to AU, and PageUp from AU round to CU. After the first step the chart, the tick list in
// the panel and the front of the page's code list must agree.
TEST_F(TickPage, PageKeysAndTheFlipTimerStepTheChartAndItsPanelThroughTheNodesCodes) {
    EXPECT_EQ(ListCode(), "AU");
    EXPECT_EQ(page->Codes().GetFirst().code, "AU");
    page->Chart()->SendMessage(platform::ui::WM_KEYDOWN, platform::ui::VK_NEXT, 0);
    EXPECT_EQ(ChartCode(), "CU") << "the chart hands PageDown to its page";
    EXPECT_EQ(ListCode(), "CU");
    EXPECT_EQ(page->Codes().GetFirst().code, "CU");
    page->SendMessage(platform::ui::WM_TIMER, CChartContainer::kAutoFlipTimer, 0);
    EXPECT_EQ(ChartCode(), "AU") << "the flip timer steps as PageDown, round the list";
    page->SendMessage(platform::ui::WM_KEYDOWN, platform::ui::VK_PRIOR, 0);
    EXPECT_EQ(ChartCode(), "CU") << "PageUp from the first code wraps to the last";

    // Without an open page to rebuild, Escape changes nothing.
    page->Chart()->SendMessage(platform::ui::WM_KEYDOWN, platform::ui::VK_ESCAPE, 0);
    EXPECT_EQ(root->m_nPageViewType, PageViewType::Tick);
    EXPECT_EQ(frame->ViewOf(root.get()), page);
}

}  // namespace
namespace {

// ShownColumns corrects ColumnsOf on narrow pages: the chart gets at least 200 pixels, or the
// whole width where the page has less. A tick page of 240 would split into 180 and 60 and shows
// 200 and 40 instead. At 284 the fixed panel would leave no chart, so the chart takes it all.
// Width 0 still sets no columns.
TEST(ContainerColumns, ANarrowPageGivesTheChartItsMinimumOrTheWholeWidthAndThePanelTheRest) {
    struct Case {
        const ContainerKind& kind;
        int width;
        CChartContainer::Columns columns;
    };
    const Case cases[] = {
        {CTimeView::kKind, 166, {true, 166, 0}},    {CTimeView::kKind, 284, {true, 284, 0}},
        {CRealTimeView::kKind, 285, {true, 200, 85}}, {CTimeView::kKind, 1000, {true, 716, 284}},
        {CTikView::kKind, 10, {true, 10, 0}},       {CTikView::kKind, 1001, {true, 750, 251}},
        {CTikView::kKind, 240, {true, 200, 40}},    {CTimeView::kKind, 0, {false, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind.viewType << " at " << c.width);
        const CChartContainer::Columns got = CChartContainer::ShownColumns(c.kind, c.width);
        EXPECT_EQ(got.set, c.columns.set);
        EXPECT_EQ(got.chart, c.columns.chart);
        EXPECT_EQ(got.panel, c.columns.panel);
    }
}

// A time-sharing page in page frames from 166 pixels wide.
class NarrowPage : public StoreFixture {};

// With the page as wide as its frame, 166 shows the chart alone. At 300 the panel's 284 would
// leave 16, so the chart is raised to 200 and the panel gets 100. At 900 the usual 616 and 284
// apply.
TEST_F(NarrowPage, ATimeSharingPageShowsItsChartAcrossANarrowPage) {
    platform::ui::EnsureTestApplication();
    ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "AU", "黄金")}), 1);
    platform::ui::Window host;
    ASSERT_TRUE(host.Create(nullptr, platform::ui::Rect{0, 0, 800, 600}, platform::ui::WS_POPUP));
    auto root = std::make_unique<CTree>();
    root->m_nPageViewType = PageViewType::TimeSharing;
    root->m_bActive = 1;
    root->SetDrawViewInfo(std::make_unique<CDrawViewInfo>());
    root->DrawViewInfo()->m_strCode = "AU";
    CDrawGraphDoc document;
    // The same node gets a new frame for each width, so the node and the document live outside the
    // loop.
    for (const int width : {166, 300, 900}) {
        SCOPED_TRACE(width);
        auto frame = std::make_unique<CChildFrame>();
        ASSERT_TRUE(frame->Create("page", platform::ui::WS_CHILD | platform::ui::WS_VISIBLE,
                                  platform::ui::Rect{0, 0, width, 600}, &host, root.get(), &document));
        host.Show(platform::ui::ShowCommand::Show);
        // Events queued by showing the window are run before measuring, so that the layout they
        // bring is done.
        platform::ui::ProcessPendingEvents();
        auto* page = dynamic_cast<CTimeView*>(frame->ViewOf(root.get()));
        ASSERT_NE(page, nullptr);
        const int pageWidth = page->ClientRect().Width();
        const CChartContainer::Columns shown = CChartContainer::ShownColumns(CTimeView::kKind, pageWidth);
        EXPECT_EQ(page->Chart()->ClientRect().Width(), shown.chart) << "page " << pageWidth;
        EXPECT_GE(page->Chart()->ClientRect().Width(), std::min(pageWidth, CChartContainer::kChartMinimum));
        frame.reset();
        platform::ui::ProcessPendingEvents();
    }
    host.Destroy();
}

}  // namespace
