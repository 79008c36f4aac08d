// Editing a shipped page (a default template) through the real frame, as a
// person does it: the start page's chart split by its menu, the bar placed,
// the new blank pane clicked and a code typed into it.
#include <gtest/gtest.h>

#include <string>

#include "GuestTerminalFixture.h"
#include "PageMenuPick.h"
#include "pages/PageViewType.h"
#include "lists/KeyBoardDlg.h"
#include "lists/MyStockView.h"
#include "pages/BlankView.h"
#include "pages/ChildFrame.h"
#include "pages/TalvoSplitter.h"
#include "pages/Tree.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

using ShippedPageEditTest = GuestTerminalTest;

// Splits the active chart pane of the start page, settles the splitter bar with Enter, activates
// the blank pane by a click and types a code that turns it into a quote list. The tree node of the
// blank pane is the fixed point: its view is replaced on the way, so it is looked up from the node
// again after the change.
TEST_F(ShippedPageEditTest, ACodeTypedIntoABlankPaneOfAShippedPageBecomesItsQuoteListsRow) {
    StartApp();
    CPageBook& book = frame->PageBook();
    ASSERT_TRUE(book.IsDefaultPage()) << "the start page is a shipped one: " << book.ShownPageName();
    CChildFrame* page = book.ShownFrame();
    CTree* chartPane = SearchActive(book.ShownRoot());
    ASSERT_NE(chartPane, nullptr);
    ASSERT_TRUE(PickFromPageMenu(*page, *chart, {"窗口操作", "横向拆分"}));
    // The split puts a new parent above the active pane, and the bar belongs to that parent, so
    // the active node is searched for again.
    CTalvoSplitter* bar = book.ShownFrame()->SplitterOf(SearchActive(book.ShownRoot())->Parent());
    ASSERT_NE(bar, nullptr);
    TypeIntoWindow(*bar, "", VK_RETURN);
    ProcessPendingEvents();
    CTree* blank = SearchActive(book.ShownRoot())->Parent()->m_pSecondChild.get();
    auto* blankView = dynamic_cast<CBlankView*>(book.ShownFrame()->ViewOf(blank));
    ASSERT_NE(blankView, nullptr) << "the split made a blank pane";

    const Point middle{blankView->ClientRect().Width() / 2, blankView->ClientRect().Height() / 2};
    SendPointer(*blankView, WM_LBUTTONDOWN, middle);
    SendPointer(*blankView, WM_LBUTTONUP, middle);
    ProcessPendingEvents();
    ASSERT_EQ(SearchActive(book.ShownRoot()), blank) << "the click makes the blank pane active";
    // This first digit opens the keyboard wizard, and the rest goes into the wizard's edit box:
    // "0" and then "0700" make 00700, the code checked at the end.
    TypeIntoWindow(*blankView, "0");
    CKeyBoardDlg* wizard = frame->SideBar().KeyboardWizard();
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(wizard->IsVisible());
    TypeIntoWindow(wizard->EditBox(), "0700");
    ASSERT_GE(wizard->List().GetCount(), 1);
    TypeIntoWindow(wizard->EditBox(), "", VK_RETURN);
    ASSERT_TRUE(ProcessEventsUntil([&] {
        return dynamic_cast<CMyStockView*>(book.ShownFrame()->ViewOf(blank)) != nullptr;
    })) << "the pane becomes a quote list";
    ProcessPendingEvents();
    auto* grid = dynamic_cast<CMyStockView*>(book.ShownFrame()->ViewOf(blank));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(blank->m_nPageViewType, PageViewType::QuoteList);
    ASSERT_EQ(grid->Codes().size(), 1u) << "the typed code is its row";
    // Compares the first five characters, so anything that follows 00700 in the stored code is
    // accepted.
    EXPECT_EQ(grid->Codes().front().substr(0, 5), "00700");
}
