// The document routes updates to the quote grids of the shown page only: a
// grid of a hidden page neither paints a flash nor starts its countdown.
#include <gtest/gtest.h>

#include <memory>

#include "pages/PageViewType.h"
#include "chart/ViewServices.h"
#include "chart/tests/FakePageHost.h"
#include "feed/FeedMessages.h"
#include "feed/FeedResults.h"
#include "lists/MyStockView.h"
#include "market/AllCodeInfo.h"
#include "market/tests/StoreFixture.h"
#include "pages/ChildFrame.h"
#include "pages/DrawGraphDoc.h"
#include "pages/Tree.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// One quote grid of AU and CU in a real page frame. The frame gets the document when it is
// created, and that is the path by which an update given to the document reaches the grid.
class QuoteGridRouting : public StoreFixture {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "AU", "黄金"), Instrument("SHFE", "CU", "沪铜")}), 1);
        ASSERT_TRUE(host.Create(nullptr, Rect{0, 0, 800, 600}, WS_POPUP));
        root = std::make_unique<CTree>();
        root->m_nPageViewType = PageViewType::QuoteList;
        root->m_rcPane = {0, 0, 800, 600};
        root->m_CodeList = {"AU", "CU"};
        root->m_TitleList = {"代码", "最新价"};
        root->m_nTitleWidth.fill(100);
        root->m_bActive = 1;
        frame = std::make_unique<CChildFrame>();
        ASSERT_TRUE(frame->Create("page", WS_CHILD | WS_VISIBLE, Rect{0, 0, 800, 600}, &host, root.get(), &document));
    }
    // The frame is a child of the host window and points at the node, so it goes before both of
    // them.
    void TearDown() override {
        frame.reset();
        host.Destroy();
        ProcessPendingEvents();
    }
    // Sends a new-price update that carries nothing but the code, which is enough to pick the row.
    void Trade(const char* code) {
        FeedUpdateBlock block;
        block.SetCode(code);
        document.DispatchQuoteUpdate(kUpdateNewPrice, &block);
    }

    Window host;
    CDrawGraphDoc document;
    std::unique_ptr<CTree> root;
    std::unique_ptr<CChildFrame> frame;
};

TEST_F(QuoteGridRouting, ATradeFlashesTheRowOfItsCodeOnTheShownPageOnly) {
    auto* grid = dynamic_cast<CMyStockView*>(frame->ViewOf(root.get()));
    ASSERT_NE(grid, nullptr);
    CStock* au = store.FindCodeInfo("AU")->m_pStock.get();
    CStock* cu = store.FindCodeInfo("CU")->m_pStock.get();

    // This local hides the fixture's window of the same name. Its shown flag decides whether the
    // document counts the page as shown.
    FakePageHost host;
    host.shown = false;
    // The code comes padded to six characters while the grid lists "AU", so the two forms have to
    // match.
    Trade("AU    ");
    EXPECT_EQ(au->m_nFlashTime, 0) << "a hidden page's grid does not flash";
    EXPECT_TRUE(grid->FlashedColumns(0).none());

    host.shown = true;
    Trade("AU    ");
    EXPECT_EQ(au->m_nFlashTime, CMyStockView::kFlashMs);
    // Column 1 is the latest price, the second title of the node.
    EXPECT_TRUE(grid->FlashedColumns(0).test(1));
    EXPECT_EQ(cu->m_nFlashTime, 0);
    EXPECT_TRUE(grid->FlashedColumns(1).none());
}

}  // namespace
