// The quote list a shipped Hong Kong page turns into on Esc: its "代码"
// column shows the fund's code, its "商品名称" column the name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "HongKongScreenFixture.h"
#include "pages/PageViewType.h"
#include "lists/MyStockView.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

// Opens each of two shipped pages, sends Esc and checks that the active view has become a quote
// list whose first row shows the fund's code and name under the right titles. Columns are found by
// title, so their order may change. A title that is missing gives the index titles.size(), which
// the ASSERT_LT checks stop before it reaches ShownText.
TEST_F(HongKongScreenApp, TheQuoteListAfterEscShowsTheFundsCodeInItsCodeColumn) {
    for (const char* page : {"HK", "HKFORM"}) {
        SCOPED_TRACE(page);
        Window* view = OpenShippedPageView(page);
        ASSERT_NE(view, nullptr);
        TypeIntoWindow(*view, "", VK_ESCAPE);
        ProcessPendingEvents();
        CTree* active = frame->PageBook().ShownRoot() ? SearchActive(frame->PageBook().ShownRoot()) : nullptr;
        ASSERT_NE(active, nullptr);
        ASSERT_EQ(active->m_nPageViewType, PageViewType::QuoteList);
        auto* grid = dynamic_cast<CMyStockView*>(frame->PageBook().ShownFrame()->ViewOf(active));
        ASSERT_NE(grid, nullptr);
        const std::vector<std::string>& titles = grid->Titles();
        const auto column = [&](const char* title) {
            return static_cast<int>(std::find(titles.begin(), titles.end(), title) - titles.begin());
        };
        ASSERT_LT(column("代码"), grid->ColumnCount());
        ASSERT_LT(column("商品名称"), grid->ColumnCount());
        ASSERT_FALSE(grid->Rows().empty());
        EXPECT_EQ(grid->ShownText(0, column("代码")), "02800");
        // Compares the first 8 bytes, four characters of two bytes each, so text after the name is
        // ignored.
        EXPECT_EQ(grid->ShownText(0, column("商品名称")).substr(0, 8), "盈富基金");
    }
}
