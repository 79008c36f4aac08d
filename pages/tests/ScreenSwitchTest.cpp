// Screen switching of a page's node: the two-level zoom, what each switch
// leaves in the node and its chart data, and the composite pages' columns.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "chart/DrawGraphView.h"
#include "market/DrawViewInfo.h"
#include "market/tests/StoreFixture.h"
#include "pages/ChartContainer.h"
#include "pages/RealTimeView.h"
#include "pages/ScreenSwitch.h"
#include "pages/TikView.h"
#include "pages/TimeView.h"
#include "pages/Tree.h"

namespace {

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
    void SetUp() override {
        ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "AU", "黄金")}), 1);
        root.m_nSplitType = 2;
        root.m_pFirstChild = std::make_unique<CTree>();
        root.m_pSecondChild = std::make_unique<CTree>();
        root.m_pFirstChild->m_pParent = root.m_pSecondChild->m_pParent = &root;
        root.m_pSecondChild->m_bActive = 1;
        TheChartServices().rebuildPage = [this](const CChartNode& page, const std::function<void()>& change) {
            ++rebuilds;
            EXPECT_EQ(&page, &root);
            change();
            return true;
        };
        TheChartServices().pushPageHistory = [this] { ++pushes; };
    }
    void TearDown() override {
        TheChartServices().rebuildPage = nullptr;
        TheChartServices().pushPageHistory = nullptr;
    }
    CTree& Pane() { return *root.m_pFirstChild; }
    void ShowDetail(const char* code) {
        Pane().m_nPageViewType = 7;
        std::strncpy(Pane().m_szCode, code, 6);
    }
    void ShowContainer(int type, const char* code) {
        Pane().m_nPageViewType = type;
        Pane().SetDrawViewInfo(std::make_unique<CDrawViewInfo>());
        Pane().DrawViewInfo()->m_strCode = code;
    }

    CTree root;
    int rebuilds = 0;
    int pushes = 0;
};

TEST_F(NodeSwitch, EachScreenLeavesItsTypeChartDataAndZoomInTheNode) {
    struct Case {
        int fromType;
        Screen target;
        int viewType;
        int zoom;
        int cycle;  // -1: no chart data looked at
        int pushes;
    };
    const Case cases[] = {
        {7, Screen::RealTime, 5, 1, DATATYPE_DAY, 1},
        {7, Screen::Tick, 18, 1, DATATYPE_TICK, 1},
        {7, Screen::TimeSharing, 19, 1, DATATYPE_TIME_SHARING, 1},
        {7, Screen::History, 6, 0, DATATYPE_DAY, 1},
        {7, Screen::Today, 8, 0, -1, 0},
        {7, Screen::QuoteList, 2, 0, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.target));
        root.m_nZoom = 0;
        pushes = 0;
        ShowDetail("AU");
        ASSERT_TRUE(SwitchScreen(Pane(), c.target, c.fromType));
        EXPECT_EQ(Pane().m_nPageViewType, c.viewType);
        EXPECT_EQ(root.m_nZoom, c.zoom);
        EXPECT_EQ(pushes, c.pushes);
        EXPECT_EQ(Pane().m_bActive, 1) << "the switching pane becomes the active one";
        EXPECT_EQ(root.m_pSecondChild->m_bActive, 0);
        if (c.cycle < 0) continue;
        ASSERT_NE(Pane().DrawViewInfo(), nullptr);
        EXPECT_EQ(Pane().DrawViewInfo()->m_strCode, "AU");
        EXPECT_EQ(Pane().DrawViewInfo()->m_strMarket, "SHFE");
        EXPECT_EQ(Pane().DrawViewInfo()->m_nCycle, c.cycle);
    }
}

TEST_F(NodeSwitch, TheChartPagesGoBackToTheListWithTheirScreenKindAndOneZoomLevelLess) {
    struct Case {
        int fromType;
        int screenKind;
    };
    for (const Case c : {Case{5, 1}, Case{32, 1}, Case{18, 4}, Case{19, 5}, Case{31, 5}}) {
        SCOPED_TRACE(c.fromType);
        ShowContainer(c.fromType, "AU");
        Pane().DrawViewInfo()->m_nCycle = DATATYPE_TICK;
        root.m_nZoom = 1;
        root.m_pFirstChild->m_nZoom = 1;
        ASSERT_TRUE(SwitchScreen(Pane(), Screen::QuoteList, c.fromType));
        EXPECT_EQ(Pane().m_nPageViewType, 2);
        EXPECT_EQ(Pane().m_nListMode, c.screenKind);
        EXPECT_EQ(root.m_nZoom, 1) << "the second level falls back to the first";
        EXPECT_EQ(root.m_pFirstChild->m_nZoom, 0);
        EXPECT_EQ(Pane().DrawViewInfo()->m_strCode, "000001") << "the chart data is reset";
    }
    // To the trade-detail page: the node takes the chart's code.
    ShowContainer(18, "AU");
    root.m_nZoom = 1;
    ASSERT_TRUE(SwitchScreen(Pane(), Screen::TradeDetail, 18));
    EXPECT_EQ(Pane().m_nPageViewType, 7);
    EXPECT_STREQ(Pane().m_szCode, "AU");
    EXPECT_EQ(root.m_nZoom, 0);
    EXPECT_EQ(Pane().DrawViewInfo()->m_nCycle, DATATYPE_DAY) << "the tick page's chart leaves on day bars";
}

TEST_F(NodeSwitch, AnUnknownCodeOrAPageWithoutItsFrameChangesNothing) {
    ShowDetail("ZZ");
    EXPECT_FALSE(SwitchScreen(Pane(), Screen::Tick, 7));
    EXPECT_EQ(rebuilds, 0);
    EXPECT_EQ(pushes, 0);
    EXPECT_EQ(Pane().m_nPageViewType, 7);
    ShowContainer(19, "ZZ");
    EXPECT_FALSE(SwitchScreen(Pane(), Screen::QuoteList, 19));
    EXPECT_EQ(Pane().m_nPageViewType, 19);

    TheChartServices().rebuildPage = [](const CChartNode&, const std::function<void()>&) { return false; };
    ShowDetail("AU");
    EXPECT_FALSE(SwitchScreen(Pane(), Screen::Tick, 7));
    EXPECT_EQ(Pane().m_nPageViewType, 7);
    EXPECT_EQ(root.m_nZoom, 0);
}

}  // namespace
