// The news view's tab strip in a pane a person narrows by dragging the
// page's splitter: the tabs wrap onto rows, each caption whole in its tab,
// no tab over another, and the titles start below the last row.
#include <gtest/gtest.h>

#include <string>

#include "NewsAppFixture.h"
#include "SplitterDrag.h"
#include "news/NewsView.h"
#include "pages/ChildFrame.h"
#include "pages/TalvoSplitter.h"
#include "pages/Tree.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// Gives the width a caption needs in the 宋体 font set here. The one-pixel bitmap merely provides a
// device context to measure with, since nothing is drawn. The font has to agree with the strip's
// own: measured in a smaller one, a cut caption would still pass as whole.
int CaptionWidth(const std::string& caption) {
    Bitmap scratch(1, 1);
    DeviceContext dc(scratch);
    Font font;
    font.height = -12;
    font.face = "宋体";
    font.weight = 600;
    dc.SelectFont(font);
    return dc.GetTextExtent(caption).width;
}

TEST_F(NewsViewApp, InANarrowedPaneTheNewsTabsWrapOntoRowsWithTheirCaptionsWhole) {
    ASSERT_TRUE(StartOnTheNewsView());
    CChildFrame& page = *frame->PageBook().ShownFrame();
    // The news pane may be either child of the split root. Which one it is decides the direction
    // in which the bar must be dragged to narrow it.
    const bool first = newsNode == frame->PageBook().ShownRoot()->m_pFirstChild.get();
    ASSERT_TRUE(first || newsNode == frame->PageBook().ShownRoot()->m_pSecondChild.get()) << "a pane of the start page";
    CTalvoSplitter* splitter = page.SplitterOf(frame->PageBook().ShownRoot());
    ASSERT_NE(splitter, nullptr);
    CNew_Tab& strip = newsView->TabStrip();
    // Enough tabs to make wrapping certain to matter at the widths below.
    ASSERT_GE(strip.GetItemCount(), 8);
    // The second width starts from the layout the first one left, which is why the total and the
    // pane size are read again in each round.
    for (const int paneWidth : {300, 160}) {
        const int total = splitter->ClientRect().Width();
        const int before = splitter->PaneSizes().at(0);
        // The drag distance is the bar's target minus its present place. With a total of 1000, a
        // bar of 4, a first pane of 500 and a wanted width of 300, a news pane on the left needs
        // 300 - 500 = -200, and one on the right needs 1000 - 4 - 300 - 500 = 196.
        DragBar(*splitter, first ? paneWidth - before : total - CTalvoSplitter::kBarWidth - paneWidth - before);
        ProcessPendingEvents();
        const int width = newsView->ClientRect().Width();
        // The view may differ from the pane's width by less than 20 pixels, so for 300 the
        // accepted widths are 281 to 319.
        ASSERT_LT(width, paneWidth + 20) << "the pane was narrowed";
        ASSERT_GT(width, paneWidth - 20) << "the pane was narrowed";
        RenderClientArea(*newsView);
        EXPECT_GT(strip.RowsFor(strip.ClientRect().Width()), 1) << width << " px: the tabs take more than one row";
        for (int i = 0; i < strip.GetItemCount(); ++i) {
            const Rect tab = strip.ItemRect(i);
            EXPECT_GE(tab.left, 0) << width << " px, tab " << i;
            EXPECT_LE(tab.right, strip.ClientRect().right) << width << " px, tab " << i << " within the strip";
            EXPECT_LE(tab.bottom, newsView->ListTop()) << width << " px, tab " << i << " above the titles";
            EXPECT_GE(tab.Width(), CaptionWidth(strip.ItemText(i))) << width << " px: " << strip.ItemText(i) << " whole";
            // Comparing with the earlier tabs alone covers each pair once: 8 tabs make 28 pairs.
            for (int j = 0; j < i; ++j) {
                const Rect other = strip.ItemRect(j);
                // Right and bottom edges lie outside a rectangle, so tabs that touch count as
                // apart. One separating side is enough.
                const bool apart = tab.left >= other.right || other.left >= tab.right || tab.top >= other.bottom ||
                                   other.top >= tab.bottom;
                EXPECT_TRUE(apart) << width << " px: tabs " << j << " and " << i << " overlap";
            }
        }
        EXPECT_EQ(strip.ClientRect().Height(), newsView->ListTop()) << "the strip is the band above the titles";
    }
}

}  // namespace
