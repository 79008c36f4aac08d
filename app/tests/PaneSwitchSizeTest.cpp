// A pane of a shipped split page switched to another view by its menu keeps
// its place and size: the page's bars do not move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuestTerminalFixture.h"
#include "PageMenuPick.h"
#include "ShippedPageOpener.h"
#include "pages/PageViewType.h"
#include "pages/ChildFrame.h"
#include "pages/TodayView.h"
#include "pages/Tree.h"

using namespace platform::ui;

using PaneSwitchSizeTest = GuestTerminalTest;

namespace {

// Each leaf's view's rectangle in the page frame's client coordinates.
std::vector<Rect> PaneRects(CChildFrame& page, CTree& root) {
    // Inner nodes are passed over, as are leaves without a view, so the list can be shorter than
    // the number of leaves. The order is that of the tree walk, which lets two lists be compared
    // by index.
    std::vector<Rect> rects;
    ForEachNode(&root, [&](CTree& node) {
        if (!node.IsLeaf()) return;
        Window* view = page.ViewOf(&node);
        if (!view) return;
        const Rect screen = view->WindowRect();
        // Only the corner needs converting, as width and height are the same in both systems. With
        // the page's client area starting at screen (100, 150), a view at (300, 200) gets (200,
        // 50).
        const Point topLeft = page.ScreenToClient(screen.TopLeft());
        rects.push_back(Rect::FromSize(topLeft.x, topLeft.y, screen.Width(), screen.Height()));
    });
    return rects;
}

}  // namespace

TEST_F(PaneSwitchSizeTest, AChartsPaneSwitchedToTheIntradayChartKeepsItsSizeAndTheOtherPanesTheirs) {
    StartApp();
    Window* view = OpenShippedPageView(*frame, "CHARTS");
    ASSERT_NE(view, nullptr);
    CPageBook& book = frame->PageBook();
    ASSERT_FALSE(book.ShownRoot()->IsLeaf()) << "CHARTS is a split page";
    CTree* node = SearchActive(book.ShownRoot());
    ASSERT_NE(node, nullptr);
    const std::vector<Rect> before = PaneRects(*book.ShownFrame(), *book.ShownRoot());

    ASSERT_TRUE(PickFromPageMenu(*book.ShownFrame(), *view, {"视图类型", "进入当日走势"}));
    // The active node is looked up again, so the test doesn't depend on the switch keeping the old
    // one.
    node = SearchActive(book.ShownRoot());
    ASSERT_NE(node, nullptr);
    ASSERT_NE(dynamic_cast<CTodayView*>(book.ShownFrame()->ViewOf(node)), nullptr);
    ProcessPendingEvents();
    const std::vector<Rect> after = PaneRects(*book.ShownFrame(), *book.ShownRoot());
    // The loop indexes both lists up to the old count, so a pane lost or gained must stop the test
    // here.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].left, before[i].left) << "pane " << i;
        EXPECT_EQ(after[i].top, before[i].top) << "pane " << i;
        EXPECT_EQ(after[i].Width(), before[i].Width()) << "pane " << i;
        EXPECT_EQ(after[i].Height(), before[i].Height()) << "pane " << i;
    }
}
