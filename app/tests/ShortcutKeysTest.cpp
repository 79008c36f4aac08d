// The shortcut sets through the running terminal: real key events in a quote
// list and a blank pane do what the set the user chose says, and the keys
// that leave a view bring a hidden menu bar back; the button bar's chart
// buttons follow whether the current page holds a chart.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "GuestTerminalFixture.h"
#include "MenuBarPick.h"
#include "account/NewLoginDlg.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "pages/PageViewType.h"
#include "lists/AddStock.h"
#include "lists/MyStockView.h"
#include "pages/BlankView.h"
#include "pages/ChildFrame.h"
#include "pages/PageTemplate.h"
#include "pages/Tree.h"
#include "pages/XGView.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"
#include "testing/LoginPeers.h"

using namespace platform::ui;

namespace {

// Builds small pages, saves them as templates, opens them in the start section and sends keys to
// their views under a chosen shortcut set. OpenPage and OpenListBesideBlank make the tree, and
// OpenAsOnlyPage writes it to a file and has the page book open that. The frame, its chosen set
// and its menu bar live on through a test's cases, so cases either reset what they need or build
// on the state the one before left. Views may be replaced by a key, so they are fetched from the
// page again.
constexpr int kListRows = 60;

class ShortcutKeysTest : public GuestTerminalTest {
protected:
    // A one-pane page of view type `type`, made the section's only page; a
    // quote list holds kListRows rows of three demo codes.
    void OpenPage(int type) {
        auto root = std::make_unique<CTree>();
        root->m_nPageViewType = type;
        root->m_rcPane = {0, 0, 1000, 700};
        if (type == PageViewType::QuoteList)
            for (int i = 0; i < kListRows; ++i) root->m_CodeList.push_back(i % 3 == 0 ? "00700" : i % 3 == 1 ? "000001" : "000300");
        if (type == PageViewType::QuoteBoard) {
            // Six bytes take the five characters of 00700 and the terminating zero.
            std::strncpy(root->m_szCode, "00700", 6);
            root->m_nDecimal = 2;
            root->m_CodeList = {"00700", "000001", "000300"};
        }
        root->m_TitleList = {"代码", "商品名称", "最新价", "涨跌"};
        root->m_nTitleWidth.fill(120);
        root->m_lfFont.height = -14;
        // Marks the pane that SearchActive is to find; a page without an active pane would give
        // the tests no node to check.
        root->m_bActive = 1;
        // The tree made here ends with this call. What the tests see afterwards is the tree the
        // page book shows, reached through ShownRoot.
        OpenAsOnlyPage(*root, "KEYS.TPT");
    }
    // `root`'s page saved as `name` and opened as the section's only page.
    void OpenAsOnlyPage(CTree& root, const std::string& name) {
        AssignNodeKeys(root);
        // Closed first: a page a key changed is saved as it closes.
        ASSERT_TRUE(frame->PageBook().CloseSectionPages(frame->PageBook().Section()));
        const std::optional<std::string> image = SavePageTemplate(root, {});
        ASSERT_TRUE(image);
        ASSERT_TRUE(platform::WriteWholeFile("TPT\\CUSTOM_TPT\\" + name, *image));
        // The key's section number counts from 1, while OpenPageTabs below takes kStartSection as
        // it is. For KEYS.TPT the value written is "KEYS.TPT.C,", a single entry, which makes it
        // the section's only page.
        ASSERT_TRUE(platform::ProfileWriteString("setup.ini", "TPT_CLASS",
                                                 "Class" + std::to_string(CMainFrame::kStartSection + 1), name + ".C,"));
        frame->PageBook().OpenPageTabs(CMainFrame::kStartSection, name);
        ASSERT_NE(frame->PageBook().ShownFrame(), nullptr);
    }
    // A quote list beside a blank pane, the list active.
    void OpenListBesideBlank() {
        auto root = std::make_unique<CTree>();
        root->m_nSplitType = 2;
        root->m_rcPane = {0, 0, 1000, 700};
        root->m_pFirstChild = std::make_unique<CTree>();
        root->m_pSecondChild = std::make_unique<CTree>();
        CTree& list = *root->m_pFirstChild;
        list.m_nPageViewType = PageViewType::QuoteList;
        // Both children's rectangles start at x = 0 and are 500 wide, each half of the root's
        // 1000.
        list.m_rcPane = {0, 0, 500, 700};
        list.m_CodeList = {"00700", "000001"};
        list.m_TitleList = {"代码", "商品名称"};
        list.m_nTitleWidth.fill(120);
        list.m_bActive = 1;
        root->m_pSecondChild->m_nPageViewType = PageViewType::Blank;
        root->m_pSecondChild->m_rcPane = {0, 0, 500, 700};
        // The child pointers own downwards only, so the way back up to the parent has to be set by
        // hand.
        for (CTree* child : {&list, root->m_pSecondChild.get()}) child->m_pParent = root.get();
        OpenAsOnlyPage(*root, "ZOOM.TPT");
    }
    // Looks up the view of the root node, which fits one-pane pages. On the split page the tests
    // ask for the views of the two children instead.
    Window* PaneView() { return frame->PageBook().ShownFrame()->ViewOf(frame->PageBook().ShownRoot()); }
    // Picks the menu item only while the switch is 1, so a second call in a row changes nothing.
    // Both the switch and what the caption really shows are then checked, since they are separate
    // states.
    void HideMenuBar() {
        if (frame->Caption().MenuBarSwitch() == 1) {
            ASSERT_TRUE(PickMenuBarItemOf(*frame, CFrameCaption::ID_VIEW_MENU_BAR));
        }
        ASSERT_EQ(frame->Caption().MenuBarSwitch(), 0);
        ASSERT_FALSE(frame->Caption().IsMenuBarShown());
    }
    // The message is a toggle, so it is sent only when the switch is 0; sent to a shown bar it
    // would hide it.
    void ShowMenuBar() {
        // A hidden menu bar comes back by the caption's toggle, as a view's Escape posts it.
        if (frame->Caption().MenuBarSwitch() == 0) frame->SendMessage(CFrameCaption::WM_TOGGLE_MENU_BAR, 0, 0);
    }
    // Lets a posted menu-bar toggle arrive.
    static void Settle() { ProcessEventsUntil([] { return false; }, 100); }

};

}  // namespace

// Every case gets a fresh page of 60 rows with row 1 highlighted and the menu bar hidden, then one
// key. The columns after the key say what that key may change, so a key that a set ignores, such
// as Delete in set 5, must leave the menu bar, highlight, row count, view type and scroll position
// alone.
TEST_F(ShortcutKeysTest, AQuoteListsKeysDoWhatTheChosenSetSays) {
    StartApp();
    struct Case {
        int set;
        uint32_t key;
        bool menuShownAfter;  // the menu bar is hidden before each key
        int highlightAfter;   // the highlight was row 1: -1 after a reload or a deletion
        size_t rowsAfter;
        bool editorOpened;
        int viewTypeAfter;   // the time-sharing page where it replaced the list
        bool scrolled;  // the list's top moved
    };
    const size_t all = kListRows;
    // Escape in set 2 both brings the menu bar back and reloads the list, which clears the
    // highlight to -1. Delete leaves 59 of the 60 rows. Down in set 3 scrolls the list and leaves
    // the highlight on row 1.
    const Case cases[] = {
        {2, VK_ESCAPE, true, -1, all, false, PageViewType::QuoteList, false},
        {3, VK_ESCAPE, false, 1, all, false, PageViewType::QuoteList, false},
        {5, VK_ESCAPE, false, 1, all, false, PageViewType::QuoteList, false},
        {2, VK_INSERT, false, 1, all, false, PageViewType::QuoteList, false},
        {3, VK_INSERT, false, 1, all, true, PageViewType::QuoteList, false},
        {2, VK_RETURN, false, 1, all, false, PageViewType::QuoteList, false},
        {3, VK_RETURN, false, 1, all, false, PageViewType::TimeSharing, false},
        {2, VK_DELETE, false, -1, all - 1, false, PageViewType::QuoteList, false},
        {3, VK_DELETE, false, -1, all - 1, false, PageViewType::QuoteList, false},
        {5, VK_DELETE, false, 1, all, false, PageViewType::QuoteList, false},
        {2, VK_NEXT, false, 1, all, false, PageViewType::QuoteList, true},
        {3, VK_NEXT, false, 1, all, false, PageViewType::QuoteList, true},
        {2, VK_END, false, 1, all, false, PageViewType::QuoteList, true},
        {3, VK_DOWN, false, 1, all, false, PageViewType::QuoteList, true},
        {5, VK_NEXT, false, 1, all, false, PageViewType::QuoteList, false},
    };
    for (const Case& c : cases) {
        const std::string what = "set " + std::to_string(c.set) + " key " + std::to_string(c.key);
        // Put back before the page opens, because HideMenuBar hides the bar by a pick from the
        // menu bar itself.
        ShowMenuBar();
        OpenPage(PageViewType::QuoteList);
        auto* grid = dynamic_cast<CMyStockView*>(PaneView());
        ASSERT_NE(grid, nullptr) << what;
        ASSERT_EQ(grid->Rows().size(), all);
        // Five pixels into row 1: with a title of 20 and rows of 18 this is 20 + 18 + 5 = 43,
        // within 38 to 56. The message packs y into the high 16 bits and x = 50 into the low ones.
        const int rowY = grid->TitleHeight() + grid->RowHeight() + 5;
        grid->SendMessage(WM_LBUTTONDOWN, 0, static_cast<LParam>((rowY << 16) | 50));
        grid->SendMessage(WM_LBUTTONUP, 0, static_cast<LParam>((rowY << 16) | 50));
        ASSERT_EQ(grid->HighlightRow(), 1) << what;
        HideMenuBar();
        // Chosen after the click and the hiding, just before the key, so that the preparation does
        // not depend on this case's set.
        frame->Dialogs().SelectShortcutSet(c.set);
        const int top = grid->Top();

        bool editorOpened = false;
        // Declared inside the loop because it refers to this round's editorOpened. The flag stays
        // true once the editor has been seen, even if another dialog follows, and IDCANCEL closes
        // the editor without adding a row.
        ScopedModalAnswer answer([&](Window& window) {
            editorOpened = editorOpened || dynamic_cast<CAddStock*>(&window) != nullptr;
            return static_cast<int>(IDCANCEL);
        });
        TypeIntoWindow(*grid, "", c.key);
        // Most cases expect no menu bar change, so there is no event to wait for. The toggle
        // arrives as a posted message, and checking at once could miss a wrong one.
        Settle();

        EXPECT_EQ(frame->Caption().IsMenuBarShown(), c.menuShownAfter) << what;
        EXPECT_EQ(frame->Caption().MenuBarSwitch(), c.menuShownAfter ? 1 : 0) << what;
        EXPECT_EQ(editorOpened, c.editorOpened) << what;
        CTree* node = SearchActive(frame->PageBook().ShownRoot());
        ASSERT_NE(node, nullptr) << what;
        EXPECT_EQ(node->m_nPageViewType, c.viewTypeAfter) << what;
        if (c.viewTypeAfter != PageViewType::QuoteList) continue;  // the list is gone with its page
        // Asked for again, as a reload or a deletion may have replaced the view that the key went
        // to.
        grid = dynamic_cast<CMyStockView*>(PaneView());
        ASSERT_NE(grid, nullptr) << what;
        EXPECT_EQ(grid->HighlightRow(), c.highlightAfter) << what;
        EXPECT_EQ(grid->Rows().size(), c.rowsAfter) << what;
        EXPECT_EQ(grid->Top() != top, c.scrolled) << what;
    }
    frame->Dialogs().SelectShortcutSet(2);
}

TEST_F(ShortcutKeysTest, F10InAQuoteListZoomsItsPaneAloneOntoThePageAndBackInTheSecondSetOnly) {
    StartApp();
    OpenListBesideBlank();
    CTree* root = frame->PageBook().ShownRoot();
    ASSERT_NE(root, nullptr);
    CTree& listNode = *root->m_pFirstChild;
    // Both lookups run anew at each use, because zooming and restoring change which views the page
    // has. The nodes they start from stay in the tree throughout.
    const auto grid = [&] { return dynamic_cast<CMyStockView*>(frame->PageBook().ShownFrame()->ViewOf(&listNode)); };
    const auto blank = [&] { return frame->PageBook().ShownFrame()->ViewOf(root->m_pSecondChild.get()); };
    ASSERT_NE(grid(), nullptr);
    ASSERT_NE(blank(), nullptr);
    struct Case {
        int set;
        bool zoomedAfter;  // from the page as it stands after the case before
    };
    // The cases form a chain on one page. Sets 3 and 5 leave it whole, set 2 zooms it, set 3 then
    // leaves it zoomed, and the second F10 in set 2 restores it. Changing the order changes the
    // expected values.
    const Case cases[] = {{3, false}, {5, false}, {2, true}, {3, true}, {2, false}};
    for (const Case& c : cases) {
        const std::string what = "set " + std::to_string(c.set);
        frame->Dialogs().SelectShortcutSet(c.set);
        ASSERT_NE(grid(), nullptr) << what;
        grid()->SetFocus();
        TypeIntoWindow(*grid(), "", VK_F10);
        ProcessPendingEvents();
        EXPECT_EQ(root->m_nZoom != 0, c.zoomedAfter) << what;
        ASSERT_NE(grid(), nullptr) << what << ": the list stays on its page";
        EXPECT_EQ(blank() == nullptr, c.zoomedAfter) << what << ": the other pane is built only with the whole page";
    }
    // The menu's "放大" and "恢复" do the same whatever the set.
    frame->Dialogs().SelectShortcutSet(3);
    // Asks the grid for the state of its zoom command, the way a menu would before showing the
    // item.
    const auto enabled = [&] {
        CommandState state;
        state.id = CMyStockView::kZoomPane;
        grid()->RouteCommandUpdate(state);
        return state.enabled;
    };
    EXPECT_TRUE(enabled());
    // The grid's menu has no 放大, as the menu is laid out: its id stands for the item.
    grid()->SendMessage(WM_COMMAND, CMyStockView::kZoomPane, 0);
    ProcessPendingEvents();
    EXPECT_NE(root->m_nZoom, 0);
    EXPECT_EQ(blank(), nullptr);
    EXPECT_FALSE(enabled()) << "a zoomed page zooms no further";
    // Nor has it 恢复: its id stands for it too.
    grid()->SendMessage(WM_COMMAND, CMyStockView::kRestorePane, 0);
    ProcessPendingEvents();
    EXPECT_EQ(root->m_nZoom, 0);
    EXPECT_NE(blank(), nullptr);
    frame->Dialogs().SelectShortcutSet(2);
}

// The toggle must be sent only for a hidden bar. The last case starts with the bar that the third
// one brought back, and Escape must leave it shown.
TEST_F(ShortcutKeysTest, EscapeInABlankPaneBringsAHiddenMenuBarBackInTheSecondSetOnly) {
    StartApp();
    OpenPage(PageViewType::Blank);
    auto* blank = dynamic_cast<CBlankView*>(PaneView());
    ASSERT_NE(blank, nullptr);
    struct Case {
        int set;
        bool hiddenBefore;
        bool shownAfter;
    };
    // After the first case the bar is still hidden, so HideMenuBar has nothing to do in the second
    // and third.
    const Case cases[] = {{3, true, false}, {5, true, false}, {2, true, true}, {2, false, true}};
    for (const Case& c : cases) {
        if (c.hiddenBefore) HideMenuBar();
        frame->Dialogs().SelectShortcutSet(c.set);
        TypeIntoWindow(*blank, "", VK_ESCAPE);
        Settle();
        EXPECT_EQ(frame->Caption().IsMenuBarShown(), c.shownAfter) << c.set << " " << c.hiddenBefore;
        EXPECT_EQ(frame->Caption().MenuBarSwitch(), c.shownAfter ? 1 : 0) << c.set << " " << c.hiddenBefore;
    }
    frame->Dialogs().SelectShortcutSet(2);
}

TEST_F(ShortcutKeysTest, TheBoardStepsThroughItsCodesInEitherSetAndEscapeReturnsToTheListInBoth) {
    StartApp();
    struct Case {
        int set;
        uint32_t key;
        const char* codeAfter;  // the board's code; null: the page became a quote list
    };
    // The board starts on 00700, the first of 00700, 000001, 000300. Next gives 000001, Prior
    // wraps round to the last code, 000300, and set 5 leaves 00700 in place.
    const Case cases[] = {
        {2, VK_NEXT, "000001"}, {3, VK_NEXT, "000001"}, {2, VK_PRIOR, "000300"}, {5, VK_NEXT, "00700"},
        {3, VK_ESCAPE, nullptr}, {2, VK_ESCAPE, nullptr},
    };
    for (const Case& c : cases) {
        const std::string what = "set " + std::to_string(c.set) + " key " + std::to_string(c.key);
        // Reopened for each case, so that every step counts from 00700 and not from where the
        // previous key left the board.
        OpenPage(PageViewType::QuoteBoard);
        auto* board = dynamic_cast<CXGView*>(PaneView());
        ASSERT_NE(board, nullptr) << what;
        frame->Dialogs().SelectShortcutSet(c.set);
        TypeIntoWindow(*board, "", c.key);
        CTree* node = frame->PageBook().ShownRoot();
        ASSERT_NE(node, nullptr) << what;
        if (!c.codeAfter) {
            EXPECT_EQ(node->m_nPageViewType, PageViewType::QuoteList) << what;
            continue;
        }
        EXPECT_EQ(node->m_nPageViewType, PageViewType::QuoteBoard) << what;
        // A six-character code such as 000001 fills all six places without a zero among them, so
        // the length is capped at 6.
        EXPECT_EQ(std::string(node->m_szCode, strnlen(node->m_szCode, 6)), c.codeAfter) << what;
    }
    frame->Dialogs().SelectShortcutSet(2);
}

TEST_F(ShortcutKeysTest, TheChartButtonsOfTheButtonBarFollowWhetherTheCurrentPageHoldsAChart) {
    StartApp();
    ASSERT_TRUE(frame->IsVisible());
    // Compares the two buttons with each other and with the bar's own flag, then returns the
    // common state. It uses EXPECT because a fatal assertion cannot stand in a lambda that returns
    // a value, and so it tests the pointers again before use.
    const auto buttonsShown = [&] {
        const Window* minutes = frame->ButtonBar().ButtonOf(33670);  // "分"
        const Window* days = frame->ButtonBar().ButtonOf(32916);     // "日"
        EXPECT_NE(minutes, nullptr);
        EXPECT_NE(days, nullptr);
        EXPECT_EQ(minutes && minutes->IsVisible(), days && days->IsVisible()) << "the group is shown and hidden as one";
        EXPECT_EQ(minutes && minutes->IsVisible(), frame->ButtonBar().AreChartButtonsShown());
        return minutes && minutes->IsVisible();
    };
    ASSERT_FALSE(frame->PageBook().ShownFrame()->ChartViews().empty()) << "the start page holds a chart";
    EXPECT_TRUE(buttonsShown());
    OpenPage(PageViewType::QuoteList);
    EXPECT_FALSE(buttonsShown()) << "a quote-list page has no chart";
    OpenPage(PageViewType::Blank);
    EXPECT_FALSE(buttonsShown());
    // Enter in set 3.0 makes the list's page a time-sharing chart page.
    OpenPage(PageViewType::QuoteList);
    // Set 3 is needed here: the same key in set 2 leaves the quote list as it is.
    frame->Dialogs().SelectShortcutSet(3);
    std::vector<std::string> asked;
    // Records the type of any dialog that Enter brings up, so that a failure can name it, and
    // cancels it so the test does not hang.
    ScopedModalAnswer answer([&](Window& window) {
        asked.push_back(typeid(window).name());
        return static_cast<int>(IDCANCEL);
    });
    auto* grid = dynamic_cast<CMyStockView*>(PaneView());
    ASSERT_NE(grid, nullptr);
    // Row 1 holds 000001, since OpenPage repeats its three codes by i % 3.
    grid->SetSelectedRow(1);
    TypeIntoWindow(*grid, "", VK_RETURN);
    // The message after the assertion is evaluated only when it fails, when asked has at least one
    // entry, so front() is not called on an empty vector.
    ASSERT_TRUE(asked.empty()) << asked.front();
    ASSERT_FALSE(frame->PageBook().ShownFrame()->ChartViews().empty());
    EXPECT_TRUE(buttonsShown()) << "the rebuilt page holds a chart";
    frame->Dialogs().SelectShortcutSet(2);
}
