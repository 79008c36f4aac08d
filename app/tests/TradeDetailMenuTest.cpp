// The menu of the trade-detail page (视图类型 → 明细成交画面) through the
// real frame: each item it offers does what its text says, and the items
// the page has nothing for are grey.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "GuestTerminalFixture.h"
#include "PageMenuPick.h"
#include "pages/PageViewType.h"
#include "pages/ChartContainer.h"
#include "pages/ChildFrame.h"
#include "pages/NewForm.h"
#include "pages/Tree.h"
#include "pages/XGView.h"
#include "platform/IniFile.h"

namespace {

// The start page's chart of 腾讯控股 turned into its trade-detail page.
class TradeDetailMenuTest : public GuestTerminalTest {
protected:
    void SetUp() override {
        GuestTerminalTest::SetUp();
        StartApp();
        node = SearchActive(frame->PageBook().ShownRoot());
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(PickFromPageMenu(*Page(), *chart, {"视图类型", "明细成交画面"}));
        ASSERT_EQ(node->m_nPageViewType, PageViewType::QuoteBoard);
    }
    CChildFrame* Page() { return frame->PageBook().ShownFrame(); }
    CXGView* Detail() { return dynamic_cast<CXGView*>(Page()->ViewOf(node)); }
    // The item of the board's right-click menu picked; false when it is grey.
    bool PickOnBoard(const std::vector<std::string>& path, std::vector<std::string>* offered = nullptr) {
        CXGView* detail = Detail();
        return detail && detail->Board() && PickFromPageMenu(*Page(), *detail->Board(), path, offered);
    }

    CTree* node = nullptr;
};

}  // namespace

TEST_F(TradeDetailMenuTest, TheCodeListItemsAreGreyAndPickingThemChangesNothing) {
    for (const char* item : {"新增商品", "删除商品"}) {
        std::vector<std::string> offered;
        EXPECT_FALSE(PickOnBoard({item}, &offered)) << item << " is grey";
        EXPECT_NE(std::find(offered.begin(), offered.end(), item), offered.end()) << item << " is shown";
        EXPECT_EQ(node->m_nPageViewType, PageViewType::QuoteBoard);
        EXPECT_NE(Detail(), nullptr);
    }
}

TEST_F(TradeDetailMenuTest, AddToSelfSelectPutsThePagesCodeIntoTheSelfSelectList) {
    platform::ProfileWriteString("setup.ini", "TQSTOCK", "CustomCode", "000001,");
    ASSERT_TRUE(PickOnBoard({"加入自选"}));
    EXPECT_EQ(platform::ProfileGetString("setup.ini", "TQSTOCK", "CustomCode", ""), "000001,00700 ,");
    EXPECT_EQ(platform::ProfileGetString("setup.ini", "CUSTOM_CODES", "Codes", ""), "000001,00700 ,");
}

TEST_F(TradeDetailMenuTest, EachChartStyleOpensTheQuoteTrendScreenOfThePagesCode) {
    for (const char* style : {"蜡烛图", "美国线", "宝塔线", "收盘价线"}) {
        SCOPED_TRACE(style);
        ASSERT_TRUE(PickOnBoard({"K线形态", style}));
        node = SearchActive(frame->PageBook().ShownRoot());
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->m_nPageViewType, PageViewType::RealTime) << "报价走势画面";
        auto* container = dynamic_cast<CChartContainer*>(Page()->ViewOf(node));
        ASSERT_NE(container, nullptr);
        CDrawGraphView* trend = container->Chart();
        ASSERT_NE(trend, nullptr);
        EXPECT_EQ(trend->ViewInfo()->m_strCode, "00700");
        // Back to the trade-detail page by the trend page's own menu, for the next style.
        ASSERT_TRUE(PickFromPageMenu(*Page(), *trend, {"视图类型", "明细成交画面"}));
        node = SearchActive(frame->PageBook().ShownRoot());
        ASSERT_NE(node, nullptr);
        ASSERT_EQ(node->m_nPageViewType, PageViewType::QuoteBoard);
    }
}
