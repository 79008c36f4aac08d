// Page editing through the frame's commands on a page written by the
// program's writer: panes split and deleted, each change a new frame built
// from the changed tree, the page as it was on the history.
#include <gtest/gtest.h>

#include <cstring>

#include "DevaAppFixture.h"
#include "OnePageFixture.h"
#include "PageMenuPick.h"
#include "PromptRecorder.h"
#include "account/NewLoginDlg.h"
#include "app/AppServices.h"
#include "app/DevaApp.h"
#include "pages/PageViewType.h"
#include "common/controls/FreeList1.h"
#include "news/SetNewsType33.h"
#include "chart/DrawGraphView.h"
#include "feed/FeedFlags.h"
#include "lists/AddStock.h"
#include "lists/MyStockView.h"
#include "market/Records.h"
#include "pages/BlankView.h"
#include "pages/ChildFrame.h"
#include "pages/DefaultPages.h"
#include "pages/PageMenus.h"
#include "pages/NewsSettingsText.h"
#include "pages/PageTemplate.h"
#include "pages/PaneCopy.h"
#include "pages/QuoteListColumns.h"
#include "pages/TalvoSplitter.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

// Starts from a page with one chart pane and adds short ways to ask for a command's state and to
// read the page and its tree.
class PageEditTest : public OnePageFrameTest {
protected:
    // The expectation fails if the page book does not know the id; otherwise an unhandled command
    // would return the state's initial value as if it were an answer.
    bool Enabled(uint32_t id) {
        CommandState state;
        state.id = id;
        EXPECT_TRUE(frame->PageBook().UpdatePageEditCommand(state));
        return state.enabled;
    }
    CTreeList& Page() { return *frame->PageBook().Pages().front(); }
    // Takes the key as 12 characters of fixed width and does not look for a terminator.
    std::string Key(const CTree& node) { return std::string(node.m_szKey, 12); }
    // Split kinds and view types in pre-order: "2(6,1)" and so on.
    static std::string Shape(const CTree& node) {
        // A leaf gives its view type; a split gives its kind, 1 for rows or 2 for columns, and
        // then both children by the same rule.
        if (node.IsLeaf()) return std::to_string(node.m_nPageViewType);
        return std::to_string(node.m_nSplitType) + "(" + Shape(*node.m_pFirstChild) + "," + Shape(*node.m_pSecondChild) + ")";
    }
};

}  // namespace

TEST_F(PageEditTest, SplittingByRowsThenColumnsBuildsANewFrameEachTimeWithTheChartInTheFirstPane) {
    // Kept only to be compared with the later frame. It must not be used after the split, which
    // replaces the frame.
    CChildFrame* first = frame->PageBook().ShownFrame();
    const size_t backBefore = Page().BackCount();
    ASSERT_TRUE(PickForActivePane(CPageBook::ID_HORSPLIT));
    ASSERT_NE(frame->PageBook().ShownFrame(), first) << "a new frame shows the changed tree";
    EXPECT_EQ(Page().m_pFrame, frame->PageBook().ShownFrame());
    // The page and the page book must point at the same tree, or edits through one would miss what
    // the other shows.
    EXPECT_EQ(Page().m_pRoot.get(), frame->PageBook().ShownRoot());
    EXPECT_EQ(Page().BackCount(), backBefore + 1) << "the page as it was is on the history";
    EXPECT_EQ(frame->PageBook().ShownModify(), 1);
    EXPECT_EQ(Page().m_bModify, 1);
    CTree& root = *frame->PageBook().ShownRoot();
    ASSERT_FALSE(root.IsLeaf());
    EXPECT_EQ(root.m_nSplitType, 1);
    // A key holds the path from the root, one digit for each level, and stars fill the rest: the
    // root is 0, its children 00 and 01.
    EXPECT_EQ(Key(root), "0***********");
    EXPECT_EQ(Key(*root.m_pFirstChild), "00**********");
    EXPECT_EQ(Key(*root.m_pSecondChild), "01**********");
    const Rect client = frame->PageBook().ShownFrame()->ClientRect();
    EXPECT_EQ(root.m_pFirstChild->m_rcPane.Height(), client.Height() / 2);
    auto* chart = dynamic_cast<CDrawGraphView*>(frame->PageBook().ShownFrame()->ViewOf(root.m_pFirstChild.get()));
    ASSERT_NE(chart, nullptr) << "the first pane shows the chart";
    EXPECT_EQ(chart->ViewInfo()->m_strCode, "00700");
    EXPECT_NE(dynamic_cast<CBlankView*>(frame->PageBook().ShownFrame()->ViewOf(root.m_pSecondChild.get())), nullptr);
    // A splitter is found through the split node it belongs to, not through one of the panes.
    CTalvoSplitter* splitter = frame->PageBook().ShownFrame()->SplitterOf(&root);
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->PaneSizes().at(0), client.Height() / 2);

    ASSERT_TRUE(PickForActivePane(CPageBook::ID_VERLICALSPLIT));
    // The second split replaced the tree again, so the root is fetched anew; the reference taken
    // before belongs to the former one.
    CTree& rows = *frame->PageBook().ShownRoot();
    ASSERT_FALSE(rows.m_pFirstChild->IsLeaf()) << "the active first pane split into columns";
    EXPECT_EQ(rows.m_pFirstChild->m_nSplitType, 2);
    EXPECT_EQ(frame->PageBook().ShownFrame()->SplitterCount(), 2);
    // Splitting hands the activity to the first half, so a further command would again act on the
    // chart.
    EXPECT_EQ(SearchActive(&rows), rows.m_pFirstChild->m_pFirstChild.get());
    EXPECT_EQ(Page().BackCount(), backBefore + 2);
    ASSERT_NE(frame->PageBook().ActiveChart(), nullptr);
    EXPECT_EQ(frame->PageBook().ActiveChart()->ViewInfo()->m_strCode, "00700");

    // Back gives the page as it was before the column split.
    PressSystemBarButton(CPageBook::ID_PAGE_BACK);
    EXPECT_EQ(frame->PageBook().ShownFrame()->SplitterCount(), 1);
}

// Covers both ends of deletion: a single pane must stay, and removing one of two must fold the
// split away and leave the other view.
TEST_F(PageEditTest, DeletingTheOnlyPaneIsRefusedAndDeletingASecondPaneLeavesTheFirstsView) {
    EXPECT_TRUE(Enabled(CPageBook::ID_HORSPLIT));
    EXPECT_FALSE(Enabled(CPageBook::ID_OPERTION_DELETE)) << "a page of one pane";
    CChildFrame* only = frame->PageBook().ShownFrame();
    // The counts below are relative to this one, so images from the page's opening do not matter.
    const size_t backBefore = Page().BackCount();
    EXPECT_FALSE(PickForActivePane(CPageBook::ID_OPERTION_DELETE)) << "grey on a page of one pane";
    EXPECT_EQ(frame->PageBook().ShownFrame(), only) << "the page keeps its frame";
    EXPECT_TRUE(only->Exists());
    EXPECT_EQ(Page().BackCount(), backBefore) << "a refused delete takes no history image";

    ASSERT_TRUE(PickForActivePane(CPageBook::ID_VERLICALSPLIT));
    EXPECT_TRUE(Enabled(CPageBook::ID_OPERTION_DELETE));
    CTree& root = *frame->PageBook().ShownRoot();
    // The command acts on the active leaf. Both flags are changed, as exactly one leaf may be
    // active.
    root.m_pFirstChild->m_bActive = 0;
    root.m_pSecondChild->m_bActive = 1;
    ASSERT_TRUE(PickForActivePane(CPageBook::ID_OPERTION_DELETE));
    // The remaining pane takes the place of the split, so the root itself is a leaf and no
    // splitter is left.
    ASSERT_TRUE(frame->PageBook().ShownRoot()->IsLeaf());
    EXPECT_EQ(frame->PageBook().ShownFrame()->SplitterCount(), 0);
    ASSERT_NE(frame->PageBook().ActiveChart(), nullptr);
    EXPECT_EQ(frame->PageBook().ActiveChart()->ViewInfo()->m_strCode, "00700");
    // One image for the split and one for the delete that went through; the refused one added
    // none.
    EXPECT_EQ(Page().BackCount(), backBefore + 2);
}

TEST_F(PageEditTest, AZoomedPageOffersNoSplitOrDelete) {
    ASSERT_TRUE(PickForActivePane(CPageBook::ID_HORSPLIT));
    ASSERT_TRUE(Enabled(CPageBook::ID_OPERTION_DELETE));
    // Set directly on the root, after the split has made delete available, so the zoom is the only
    // thing that can grey the commands.
    frame->PageBook().ShownRoot()->m_nZoom = 1;
    for (uint32_t id : {CPageBook::ID_HORSPLIT, CPageBook::ID_VERLICALSPLIT, CPageBook::ID_OPERTION_DELETE})
        EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(PageEditTest, ANewBarFollowsThePointerUntilAClickAndEscapeLeavesItInTheMiddle) {
    ASSERT_TRUE(PickForActivePane(CPageBook::ID_HORSPLIT));
    CTalvoSplitter* rows = frame->PageBook().ShownFrame()->SplitterOf(frame->PageBook().ShownRoot());
    ASSERT_NE(rows, nullptr);
    EXPECT_TRUE(rows->IsTrackingBar()) << "the chart's new bar is placed with the mouse";
    // The splitter holds the capture, so mouse moves reach it even when the pointer is over a
    // pane's view.
    EXPECT_EQ(Window::CaptureWindow(), rows);
    rows->SendMessage(WM_MOUSEMOVE, 0, MakeLParam(300, 202));
    rows->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(300, 202));
    EXPECT_FALSE(rows->IsTrackingBar());
    EXPECT_EQ(Window::CaptureWindow(), nullptr);
    // The pointer marks the middle of the bar, so the pane above ends half a bar width before y =
    // 202.
    EXPECT_EQ(rows->PaneSizes().at(0), 202 - CTalvoSplitter::kBarWidth / 2);
    // Dragging changes only the windows; this call writes their sizes into the tree, which the
    // next rebuild starts from.
    frame->PageBook().ShownFrame()->UpdateRectInfo();
    EXPECT_EQ(frame->PageBook().ShownRoot()->m_pFirstChild->m_rcPane.Height(), 202 - CTalvoSplitter::kBarWidth / 2)
        << "the page keeps the placed size";

    // The active chart split into columns; Esc puts the bar back in the middle.
    ASSERT_TRUE(PickForActivePane(CPageBook::ID_VERLICALSPLIT));
    CTree* columnsNode = frame->PageBook().ShownRoot()->m_pFirstChild.get();
    CTalvoSplitter* columns = frame->PageBook().ShownFrame()->SplitterOf(columnsNode);
    ASSERT_NE(columns, nullptr);
    ASSERT_TRUE(columns->IsTrackingBar());
    // Saved before the move, since Esc has to bring back exactly these sizes.
    const std::vector<int> middle = columns->PaneSizes();
    columns->SendMessage(WM_MOUSEMOVE, 0, MakeLParam(120, 50));
    // Makes sure the bar really moved, otherwise the check after Esc would pass without anything
    // being restored.
    EXPECT_NE(columns->PaneSizes(), middle);
    columns->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(columns->IsTrackingBar());
    EXPECT_EQ(columns->PaneSizes(), middle);
    EXPECT_EQ(frame->PageBook().ShownFrame()->SplitterOf(frame->PageBook().ShownRoot())->PaneSizes().at(0), 202 - CTalvoSplitter::kBarWidth / 2)
        << "the rebuilt page kept the first bar where it was placed";
}

TEST_F(PageEditTest, TheStoredPaneRectanglesAreTheDraggedSizesInTheFramesClientArea) {
    ASSERT_TRUE(PickForActivePane(CPageBook::ID_VERLICALSPLIT));
    CTalvoSplitter* splitter = frame->PageBook().ShownFrame()->SplitterOf(frame->PageBook().ShownRoot());
    ASSERT_NE(splitter, nullptr);
    const Rect client = frame->PageBook().ShownFrame()->ClientRect();
    // The sizes and the bar add up to the client width: 300, the bar, and the rest for the second
    // pane.
    splitter->SetPaneSizes({300, client.Width() - 300 - CTalvoSplitter::kBarWidth});
    frame->PageBook().ShownFrame()->UpdateRectInfo();
    CTree& root = *frame->PageBook().ShownRoot();
    // Stored rectangles are shifted by 2 in both directions: the pane from 0 to 300 is kept as -2
    // to 298, still 300 wide.
    EXPECT_EQ(root.m_pFirstChild->m_rcPane, (Rect{-2, -2, 298, client.Height() - 2}))
        << "a leaf in the top-left pane is stored 2 up and left of it";
    // The second pane starts after the bar, with the same shift of 2.
    EXPECT_EQ(root.m_pSecondChild->m_rcPane.left, 300 + CTalvoSplitter::kBarWidth - 2);
    // A rebuild shows the dragged size.
    ASSERT_TRUE(PickForActivePane(CPageBook::ID_HORSPLIT));
    // The split falls on the active first pane, one level down, so the root's own splitter must
    // still have the dragged 300.
    EXPECT_EQ(frame->PageBook().ShownFrame()->SplitterOf(frame->PageBook().ShownRoot())->PaneSizes().at(0), 300);
}

namespace {

constexpr uint32_t ID_CHANGE_INTO_NEWS = 32883;
constexpr uint32_t ID_CALENDAR = 33187;
constexpr uint32_t ID_HTML_03 = 33228;

// Writes the model file from which the news switch and the information dialog take their
// templates. An ASSERT that fails here leaves only this helper; the calling test goes on.
void WriteNewsModel(const std::vector<std::string>& names) {
    std::vector<tag_news_template> templates;
    for (const std::string& name : names) templates.push_back(tag_news_template{1, "text", name, {}});
    CTree holder;
    ASSERT_TRUE(platform::WriteWholeFile("TPT\\NewsModel.ntpt", NewsSettingsText(holder, templates)));
}

}  // namespace

TEST_F(PageEditTest, AChartPaneOfASplitPageBecomesANewsViewInTheSameCellWithTheModelsTemplates) {
    WriteNewsModel({"全部新闻", "金融财经"});
    ASSERT_TRUE(PickForActivePane(CPageBook::ID_VERLICALSPLIT));
    CChildFrame* shown = frame->PageBook().ShownFrame();
    CTalvoSplitter* splitter = shown->SplitterOf(frame->PageBook().ShownRoot());
    ASSERT_NE(splitter, nullptr);
    // An uneven size on purpose: a cell laid out anew in the middle would not be 280 wide.
    splitter->SetPaneSizes({280, shown->ClientRect().Width() - 280 - CTalvoSplitter::kBarWidth});
    ASSERT_EQ(splitter->PaneSizes().at(0), 280);
    CTree& pane = *frame->PageBook().ShownRoot()->m_pFirstChild;
    Window* chart = shown->ViewOf(&pane);
    ASSERT_NE(dynamic_cast<CDrawGraphView*>(chart), nullptr);
    const size_t images = Page().BackCount();
    // The split has already marked the page as changed. Both marks are cleared, so that only the
    // switch can set them again.
    frame->PageBook().SetShownModify(0);
    Page().m_bModify = 0;

    ASSERT_TRUE(PickFromMenuBar(ID_CHANGE_INTO_NEWS));
    // Unlike a split, a switch keeps the frame and the tree, which is why the pane reference taken
    // above stays good for the checks that follow.
    EXPECT_EQ(frame->PageBook().ShownFrame(), shown) << "switched in place, not rebuilt";
    EXPECT_EQ(pane.m_nPageViewType, PageViewType::News);
    ASSERT_EQ(pane.m_NewsTemplate.size(), 2u);
    EXPECT_EQ(pane.m_NewsTemplate[1].m_strName, "金融财经");
    Window* news = shown->ViewOf(&pane);
    ASSERT_NE(dynamic_cast<CBlankView*>(news), nullptr);
    // The splitter's own cell is checked too: a view could be known to the frame and still not be
    // placed in the layout.
    EXPECT_EQ(splitter->Pane(0), news) << "the new view sits in the old one's cell";
    EXPECT_EQ(splitter->PaneSizes().at(0), 280);
    EXPECT_EQ(Page().BackCount(), images + 1);
    EXPECT_EQ(frame->PageBook().ShownModify(), 1);
    EXPECT_EQ(Page().m_bModify, 1);
    CommandState state;
    state.id = ID_CHANGE_INTO_NEWS;
    // Asks the state directly, while the pick further down shows that the menu follows it.
    ASSERT_TRUE(frame->PageBook().UpdatePaneSwitchCommand(state));
    EXPECT_FALSE(state.enabled) << "a news pane offers no switch to news";

    // The same switch again changes nothing and takes no image.
    EXPECT_FALSE(PickFromMenuBar(ID_CHANGE_INTO_NEWS)) << "grey on a news pane";
    EXPECT_EQ(shown->ViewOf(&pane), news);
    EXPECT_EQ(Page().BackCount(), images + 1);

    // Back brings the chart.
    PressSystemBarButton(CPageBook::ID_PAGE_BACK);
    // Going back shows the saved tree instead, so the pane is reached again from the shown root.
    EXPECT_EQ(frame->PageBook().ShownRoot()->m_pFirstChild->m_nPageViewType, PageViewType::HistoryChart);
    EXPECT_NE(frame->PageBook().ActiveChart(), nullptr);
}

TEST_F(PageEditTest, WithoutTheNewsModelANewsSwitchLeavesThePanesTypeAndViewAsTheyWere) {
    ASSERT_TRUE(PickForActivePane(CPageBook::ID_HORSPLIT));
    CTree& pane = *frame->PageBook().ShownRoot()->m_pFirstChild;
    Window* chart = frame->PageBook().ShownFrame()->ViewOf(&pane);
    const size_t images = Page().BackCount();
    // The pick itself succeeds, as the command is enabled; only its handler finds no templates and
    // leaves without touching the pane or the history.
    ASSERT_TRUE(PickFromMenuBar(ID_CHANGE_INTO_NEWS));
    EXPECT_EQ(pane.m_nPageViewType, PageViewType::HistoryChart);
    EXPECT_EQ(frame->PageBook().ShownFrame()->ViewOf(&pane), chart);
    EXPECT_EQ(Page().BackCount(), images);
}

TEST_F(PageEditTest, TheOnlyPaneSwitchesToTheCalendarAndAWebPageInsideTheSameFrame) {
    CChildFrame* shown = frame->PageBook().ShownFrame();
    ASSERT_TRUE(PickFromMenuBar(ID_CALENDAR));
    EXPECT_EQ(frame->PageBook().ShownFrame(), shown);
    EXPECT_EQ(frame->PageBook().ShownRoot()->m_nPageViewType, PageViewType::EconomicCalendar);
    // The calendar starts with country 1, set by the switch and not by the test.
    EXPECT_EQ(frame->PageBook().ShownRoot()->m_nCountry, 1);
    ASSERT_NE(dynamic_cast<CBlankView*>(shown->ActiveView()), nullptr);
    ASSERT_TRUE(PickForActivePane(ID_HTML_03));
    EXPECT_EQ(frame->PageBook().ShownRoot()->m_nPageViewType, PageViewType::WebPage);
    EXPECT_EQ(frame->PageBook().ShownRoot()->m_nHtmlIndex, 3);
    // One image for each of the two switches; this page starts with an empty history.
    EXPECT_EQ(Page().BackCount(), 2u);
    // The page saved and read again shows the web page pane.
    frame->PageBook().ShownFrame()->UpdateRectInfo();
    // Saves from the tree, not from the windows, hence the update of the sizes just before.
    const auto image = SavePageTemplate(*frame->PageBook().ShownRoot(), {});
    ASSERT_TRUE(image);
    const auto again = RestorePageContent(*image, TemplateVersion(*image), ProgramReadContext());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->m_nHtmlIndex, 3);
}

TEST_F(PageEditTest, ATickListPaneWhoseCodeTheStoreLacksIsNotSwitched) {
    CTree& root = *frame->PageBook().ShownRoot();
    // Only the node is changed, the window stays a chart: the switch judges the pane by its node's
    // type and code.
    root.m_nPageViewType = PageViewType::QuoteBoard;
    std::strcpy(root.m_szCode, "NOSUCH");
    const size_t images = Page().BackCount();
    ASSERT_TRUE(PickFromMenuBar(ID_CALENDAR));
    EXPECT_EQ(root.m_nPageViewType, PageViewType::QuoteBoard);
    EXPECT_EQ(Page().BackCount(), images);
}

TEST_F(PageEditTest, AQuoteListsCopyPastesIntoABlankPaneButAChartIsNoCopy) {
    std::string caption;
    // Serves the whole test, so any box shown on the way is answered with OK and its caption kept.
    ScopedModalAnswer answer([&](Window& window) {
        caption = window.Text();
        return IDOK;
    });
    // The active pane is a chart here, so the copy ends in a box and leaves nothing to paste.
    ASSERT_TRUE(PickForActivePane(CPageBook::ID_WINDOW_COPY));
    EXPECT_EQ(caption, LoadResourceString(31473)) << "an empty caption shows as the box's own";
    EXPECT_FALSE(frame->PageBook().CanPastePaneCopy());

    ASSERT_TRUE(PickForActivePane(CPageBook::ID_VERLICALSPLIT));
    CTree& list = *frame->PageBook().ShownRoot()->m_pFirstChild;
    // The node is filled by hand to act as a quote list; the copy takes its codes, titles and
    // widths from the node, so no grid window is needed.
    list.m_nPageViewType = PageViewType::QuoteList;
    list.m_CodeList = {"00700", "HSI"};
    list.m_TitleList = {"代码", "最新价"};
    list.m_nTitleWidth[0] = 64;
    list.m_nTitleWidth[1] = 90;
    PressInActivePane('C');
    EXPECT_EQ(frame->PageBook().CopiedPane().codes, list.m_CodeList);

    // The paste goes to the active pane, so the activity has to move to the blank one before the
    // paste is asked for.
    list.m_bActive = 0;
    CTree& blank = *frame->PageBook().ShownRoot()->m_pSecondChild;
    blank.m_bActive = 1;
    ASSERT_TRUE(frame->PageBook().CanPastePaneCopy());
    Window* before = frame->PageBook().ShownFrame()->ViewOf(&blank);
    const size_t images = Page().BackCount();
    PressInActivePane('V');
    EXPECT_EQ(blank.m_nPageViewType, PageViewType::QuoteList);
    EXPECT_EQ(blank.m_CodeList, (std::vector<std::string>{"00700", "HSI"}));
    EXPECT_EQ(blank.m_TitleList, (std::vector<std::string>{"代码", "最新价"}));
    // The old view is compared by address only, as the paste has replaced it.
    EXPECT_NE(frame->PageBook().ShownFrame()->ViewOf(&blank), before) << "the pane has a new view";
    // The pasted grid paints its two titles in the copied widths, not one pixel each.
    auto* grid = dynamic_cast<CMyStockView*>(frame->PageBook().ShownFrame()->ViewOf(&blank));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Widths()[0], 64);
    EXPECT_EQ(grid->Widths()[1], 90);
    // Marks the grid and paints it at once, so the back buffer holds the titles before its pixels
    // are read.
    grid->Invalidate();
    grid->UpdateWindow();
    const Bitmap& shown = grid->BackBuffer();
    // Takes the background colour near the right end of the title row; the two columns cover only
    // the first 64 + 90 = 154 pixels.
    const ColorRef ground = shown.GetPixel(shown.Width() - 2, grid->TitleHeight() / 2);
    // Counts the pixels of the title row between two x positions that differ from the background,
    // stopping at the bitmap's edge; written text shows as a count well above zero.
    const auto written = [&](int left, int right) {
        int count = 0;
        for (int y = 0; y < grid->TitleHeight(); ++y)
            for (int x = left; x < right && x < shown.Width(); ++x) count += shown.GetPixel(x, y) != ground ? 1 : 0;
        return count;
    };
    // The columns run from 0 to 64 and from 64 to 154. Both ranges stay 4 pixels inside, so a line
    // between columns or a neighbour's text cannot make up the count.
    EXPECT_GT(written(4, 60), 10) << "the first title";
    EXPECT_GT(written(68, 150), 10) << "the second title, in its own column";
    EXPECT_EQ(Page().BackCount(), images + 1);
    EXPECT_EQ(frame->PageBook().CopiedPane().codes.size(), 2u) << "a paste does not use the copy up";
}

TEST_F(PageEditTest, ARightClickOnABlankPaneOffersItsMenuWhoseChoiceReachesTheFrame) {
    ASSERT_TRUE(PickForActivePane(CPageBook::ID_HORSPLIT));
    CTree* blank = frame->PageBook().ShownRoot()->m_pSecondChild.get();
    Window* view = frame->PageBook().ShownFrame()->ViewOf(blank);
    ASSERT_NE(view, nullptr);
    int popups = 0;
    // Takes the place of the user at a popup: the returned id is the item chosen, 0 means nothing.
    // It stays in force until it is reset with nullptr, which has to happen before the captured
    // locals go.
    SetPopupAnswerForTests([&](const Menu& menu) -> uint32_t {
        ++popups;
        EXPECT_EQ(menu.ItemId(0), page_cmd::kHorsplit);
        EXPECT_TRUE(menu.IsItemEnabled(page_cmd::kAddCode));
        return page_cmd::kVerlicalsplit;
    });
    view->SendMessage(WM_RBUTTONDOWN, 0, MakeLParam(10, 10));
    ProcessPendingEvents();
    SetPopupAnswerForTests(nullptr);
    EXPECT_EQ(popups, 1);
    // The blank pane was not active before the click. That the active leaf is now the first half
    // of that pane shows both the change of activity and the split.
    EXPECT_EQ(SearchActive(frame->PageBook().ShownRoot()), frame->PageBook().ShownRoot()->m_pSecondChild->m_pFirstChild.get())
        << "the clicked pane became active and was split into columns";

    // While pages cycle, a right click shows nothing.
    frame->PageBook().SetCycleRunning(1);
    // The comma counts the popup and then answers 0. The count must stay at 1, since no menu may
    // appear at all.
    SetPopupAnswerForTests([&](const Menu&) -> uint32_t { return ++popups, 0; });
    frame->PageBook().ShownFrame()->ShowContextMenu(Point{5, 5});
    SetPopupAnswerForTests(nullptr);
    frame->PageBook().SetCycleRunning(0);
    EXPECT_EQ(popups, 1);
}

TEST_F(PageEditTest, AQuoteListOfADefaultPageGreysItsCodeItemsForThatPopupOnly) {
    // The list holds names that each end in a comma, and the shown page is given one of them,
    // which makes it a default page.
    frame->PageBook().SetDefaultTemplates("A.TPT,");
    frame->PageBook().SetShownPageName("A.TPT");
    ASSERT_TRUE(PickForActivePane(CPageBook::ID_HORSPLIT));
    CTree& root = *frame->PageBook().ShownRoot();
    root.m_pFirstChild->m_nPageViewType = PageViewType::QuoteList;
    std::vector<bool> addEnabled;
    SetPopupAnswerForTests([&](const Menu& menu) -> uint32_t {
        addEnabled.push_back(menu.IsItemEnabled(page_cmd::kAddCode));
        return 0;
    });
    frame->PageBook().ShownFrame()->ShowContextMenu(Point{5, 5});
    root.m_pFirstChild->m_bActive = 0;
    root.m_pSecondChild->m_bActive = 1;
    frame->PageBook().ShownFrame()->ShowContextMenu(Point{5, 5});
    SetPopupAnswerForTests(nullptr);
    // The first popup is over the quote list, the second over the blank pane. True in the second
    // shows that the greying did not stay on the menu.
    EXPECT_EQ(addEnabled, (std::vector<bool>{false, true}));
}

TEST_F(PageEditTest, TheLockTogglesAndMarksThePageAndTheStatesNeverAskWithoutAPage) {
    ASSERT_TRUE(PickFromMenuBar(page_cmd::kLockPage));
    EXPECT_EQ(Page().m_bLocked, 1);
    // The lock is kept on the page and on its frame, and both have to follow the command.
    EXPECT_EQ(frame->PageBook().ShownFrame()->m_bLocked, 1);
    EXPECT_EQ(Page().m_bModify, 1);
    ASSERT_TRUE(PickFromMenuBar(page_cmd::kLockPage));
    EXPECT_EQ(Page().m_bLocked, 0);
    // Clears the mark on the page and the one the page book keeps for the shown page in one call.
    frame->PageBook().SetModify(0);
    EXPECT_EQ(Page().m_bModify, 0);
    EXPECT_EQ(frame->PageBook().ShownModify(), 0);

    int boxes = 0;
    ScopedModalAnswer answer([&](Window&) { return ++boxes, IDOK; });
    // State queries may come at a moment when no page is shown, and a box from each of them would
    // block the user.
    frame->PageBook().SetShownRoot(nullptr);
    for (uint32_t id : {page_cmd::kLockPage, page_cmd::kCooperation}) {
        CommandState state;
        state.id = id;
        EXPECT_TRUE(frame->PageBook().UpdatePageCommand(state));
    }
    EXPECT_EQ(boxes, 0) << "an update handler logs instead";
    // Takes the root back from the page, which still owns it, because the queries below need a
    // shown page again.
    frame->PageBook().SetShownRoot(Page().m_pRoot.get());
    frame->PageBook().SetAutoCycle(1);
    // While pages cycle by themselves, the shown page can change at any moment, so saving,
    // exporting and going back are all grey.
    for (uint32_t id : {page_cmd::kSavePage, page_cmd::kSavePageAs, page_cmd::kExportTemplate, CPageBook::ID_PAGE_BACK}) {
        CommandState state;
        state.id = id;
        frame->PageBook().UpdatePageCommand(state);
        EXPECT_FALSE(state.enabled) << id;
    }
    frame->PageBook().SetAutoCycle(0);
}

TEST_F(PageEditTest, ARightClickOnAChartOffersTheChartsMenuForItsPane) {
    ASSERT_TRUE(PickForActivePane(CPageBook::ID_VERLICALSPLIT));
    CTree& root = *frame->PageBook().ShownRoot();
    // The other pane is made active first, so that the split landing on the chart can only come
    // from the click.
    root.m_pFirstChild->m_bActive = 0;
    root.m_pSecondChild->m_bActive = 1;
    Window* chart = frame->PageBook().ShownFrame()->ViewOf(root.m_pFirstChild.get());
    ASSERT_NE(dynamic_cast<CDrawGraphView*>(chart), nullptr);
    bool offered = false;
    SetPopupAnswerForTests([&](const Menu& menu) -> uint32_t {
        // Looks for a submenu that begins with the row split, wherever it stands in the chart's
        // menu.
        for (int position = 0; position < menu.ItemCount(); ++position)
            offered = offered || (menu.SubMenu(position) && menu.SubMenu(position)->ItemId(0) == page_cmd::kHorsplit);
        return page_cmd::kHorsplit;
    });
    // Both halves of the click are sent to the chart before the pending events run; the blank
    // pane's test needs only the press.
    chart->SendMessage(WM_RBUTTONDOWN, 0, MakeLParam(20, 20));
    chart->SendMessage(WM_RBUTTONUP, 0, MakeLParam(20, 20));
    ProcessPendingEvents();
    SetPopupAnswerForTests(nullptr);
    EXPECT_TRUE(offered) << "the window operations of the chart's menu";
    // Read from outside in: columns (2) whose first pane is split into rows (1) with the chart (6)
    // above a blank (1), and the old blank (1) beside them.
    EXPECT_EQ(Shape(*frame->PageBook().ShownRoot()), "2(1(6,1),1)") << "the chart's pane became active and was split";
}

TEST_F(PageEditTest, ARebuiltPageKeepsThePageColoursButTheLastTwo) {
    CChildFrame* old = frame->PageBook().ShownFrame();
    // Entries 0 and 97 are the two ends of the range that is carried over; 98 is the first that is
    // not.
    old->m_Colors.m_PageColor[0] = 0x123456;
    old->m_Colors.m_PageColor[97] = 0x654321;
    const ColorRef fresh98 = old->m_Colors.m_PageColor[98];
    // Flipping all 24 colour bits gives a value that differs from the fresh one whatever that is,
    // so a copied entry would be noticed.
    old->m_Colors.m_PageColor[98] = fresh98 ^ 0xFFFFFF;
    ASSERT_TRUE(PickForActivePane(CPageBook::ID_HORSPLIT));
    ASSERT_NE(frame->PageBook().ShownFrame(), old);
    EXPECT_EQ(frame->PageBook().ShownFrame()->m_Colors.m_PageColor[0], 0x123456u);
    EXPECT_EQ(frame->PageBook().ShownFrame()->m_Colors.m_PageColor[97], 0x654321u);
    EXPECT_EQ(frame->PageBook().ShownFrame()->m_Colors.m_PageColor[98], fresh98) << "entry 98 is the new frame's own";
}

TEST_F(PageEditTest, NewInformationOnABlankPaneTakesTheModelsTemplatesAndTheChoiceWithoutAHistoryImage) {
    ASSERT_TRUE(PickForActivePane(CPageBook::ID_HORSPLIT));
    CTree& root = *frame->PageBook().ShownRoot();
    PlaceSplitBar(root);
    CTree& blank = *root.m_pSecondChild;
    ASSERT_EQ(blank.m_nPageViewType, PageViewType::Blank);
    // Taken after the split, whose own image would otherwise count against the command.
    const size_t images = Page().BackCount();
    std::optional<Menu> offered = PageContextMenu(blank.m_nPageViewType);
    ASSERT_TRUE(offered.has_value());
    EXPECT_TRUE(offered->IsItemEnabled(page_cmd::kAddInfoView)) << "the blank pane's menu offers it";

    // Without the news model no dialog shows and the pane stays as it was.
    SetModalAnswerForTests([](Window&) -> int {
        ADD_FAILURE() << "no dialog without the model";
        return IDCANCEL;
    });
    // The pick succeeds without a model too: the item is enabled, and the handler stops before it
    // would open the dialog.
    ASSERT_TRUE(PickAddInformation(blank));
    EXPECT_EQ(blank.m_nPageViewType, PageViewType::Blank);

    WriteNewsModel({"要闻", "外汇", "期货"});
    // Cancelled: nothing changes.
    std::string names;
    SetModalAnswerForTests([&](Window& window) -> int {
        // The cast to a reference throws if another window comes up, so a wrong dialog cannot pass
        // unnoticed.
        auto& dialog = dynamic_cast<CSetNewsType33&>(window);
        for (int i = 0; i < dialog.m_wndAvailable.GetCount(); ++i)
            names += reinterpret_cast<FREE_LIST_ITEM*>(dialog.m_wndAvailable.GetItemData(i))->text + ",";
        return IDCANCEL;
    });
    ASSERT_TRUE(PickAddInformation(blank));
    EXPECT_EQ(names, "要闻,外汇,期货,") << "the model's names in template order";
    EXPECT_EQ(blank.m_nPageViewType, PageViewType::Blank);
    // A cancelled dialog neither sets nor clears the mark; it is still 1 because the page was
    // split before.
    EXPECT_EQ(frame->PageBook().ShownModify(), 1) << "from the split";

    // Templates 0 and 2 chosen.
    AddInformationPane(blank, {0, 2});
    EXPECT_EQ(blank.m_nPageViewType, PageViewType::CompactNews);
    ASSERT_EQ(blank.m_NewsTemplate.size(), 3u);
    EXPECT_EQ(blank.m_NewsTemplate[2].m_strName, "期货");
    // The choice is kept as template positions, each followed by a comma; position 1 was not
    // picked and is absent.
    EXPECT_STREQ(blank.m_szNewsTemplateSel, "0,2,");
    EXPECT_NE(frame->PageBook().ShownFrame()->ViewOf(&blank), nullptr) << "the pane shows its new view";
    EXPECT_EQ(Page().BackCount(), images) << "no history image";
    EXPECT_EQ(Page().m_bModify, 1);

    // The page keeps the choice through its template (read with the news types).
    std::filesystem::copy_file(ShippedInstallFolder() / "newstype.dat", install.Path() / "newstype.dat");
    // The image is made from the tree and the frame's page block, then read back into a separate
    // tree, so the checks below see only what the template really stores.
    const std::optional<std::string> image = SavePageTemplate(root, frame->PageBook().ShownFrame()->PageBlock());
    ASSERT_TRUE(image.has_value());
    std::unique_ptr<CTree> read = RestorePageContent(*image, TemplateVersion(*image), ProgramReadContext());
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->m_pSecondChild->m_szNewsTemplateSel, "0,2,");
    EXPECT_EQ(read->m_pSecondChild->m_nPageViewType, PageViewType::CompactNews);
}

namespace {

// The page's chart pane split as a person splits it: its menu's 窗口操作 →
// 横向拆分, the new bar left where it is with Enter.
void SplitTheChartThroughItsMenu(CPageBook& book) {
    // Takes the first history chart leaf in the order of the walk. If the page has none, the
    // assert ends this helper before a null pane is used.
    CTree* chartPane = nullptr;
    ForEachNode(book.ShownRoot(), [&](CTree& node) {
        if (!chartPane && node.IsLeaf() && node.m_nPageViewType == PageViewType::HistoryChart) chartPane = &node;
    });
    ASSERT_NE(chartPane, nullptr);
    Window* chart = book.ShownFrame()->ViewOf(chartPane);
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(PickFromPageMenu(*book.ShownFrame(), *chart, {"窗口操作", "横向拆分"}));
    // After the split the chart's pane is the active leaf, and its parent is the new split node,
    // whose splitter is the one still following the mouse.
    CTalvoSplitter* placed = book.ShownFrame()->SplitterOf(SearchActive(book.ShownRoot())->Parent());
    ASSERT_NE(placed, nullptr);
    // Enter ends the placing; until then the splitter would keep the mouse, and later clicks would
    // not reach the panes.
    TypeIntoWindow(*placed, "", VK_RETURN);
    ProcessPendingEvents();
}

}  // namespace

TEST_F(DevaAppTest, ABlankPaneBecomesAQuoteListOfTheCodesPickedFromItsMenuOrOfACodeSentToIt) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    // Has to be set up before InitInstance, which shows the login dialog and returns only after it
    // is closed.
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ProcessPendingEvents();
    CPageBook& book = frame.PageBook();
    SplitTheChartThroughItsMenu(book);
    CTree* chartPane = SearchActive(book.ShownRoot());
    ASSERT_NE(chartPane, nullptr);
    // The split put the chart first, so the blank pane is the second child of the same parent.
    CTree* blank = chartPane->Parent()->m_pSecondChild.get();
    Window* view = book.ShownFrame()->ViewOf(blank);
    ASSERT_NE(dynamic_cast<CBlankView*>(view), nullptr) << "the split made a blank pane";
    // Finds the item by its text, as a person would, and returns 0 if it is missing, so a menu
    // without it leaves the pane blank.
    SetPopupAnswerForTests([](const Menu& menu) -> uint32_t {
        for (int i = 0; i < menu.ItemCount(); ++i)
            if (menu.ItemText(i) == "新增商品") return menu.ItemId(i);
        return 0;
    });
    {
        ScopedModalAnswer picked([](Window& window) {
            auto* dialog = dynamic_cast<CAddStock*>(&window);
            // Any other box is cancelled, so only the dialog for adding codes can fill the pane.
            if (!dialog) return IDCANCEL;
            dialog->m_listCode = {"00700"};
            return IDOK;
        });
        view->SendMessage(WM_RBUTTONDOWN, 0, MakeLParam(10, 10));
        ProcessPendingEvents();
    }
    SetPopupAnswerForTests(nullptr);
    // The pane changes in place: the node pointer taken before the click still belongs to the
    // shown tree, while its view is a new one and is fetched again.
    EXPECT_EQ(blank->m_nPageViewType, PageViewType::QuoteList);
    auto* grid = dynamic_cast<CMyStockView*>(book.ShownFrame()->ViewOf(blank));
    ASSERT_NE(grid, nullptr) << "the pane shows a quote list";
    EXPECT_EQ(grid->ColumnCount(), 17) << "the usual columns";
    EXPECT_EQ(grid->Widths()[0], kUsualColumnWidth);
    ASSERT_FALSE(grid->Codes().empty());
    // Only the first five characters are compared, as the list may hold the code in a longer form.
    EXPECT_EQ(grid->Codes().front().substr(0, 5), "00700");

    // A code picked in the wizard while a new blank pane is active (on a
    // page of the user's: a default page's lists take no code).
    book.SetDefaultTemplates("");
    SplitTheChartThroughItsMenu(book);
    CTree* split = SearchActive(book.ShownRoot());
    ASSERT_NE(split, nullptr);
    CTree* newBlank = split->Parent()->m_pSecondChild.get();
    ASSERT_NE(dynamic_cast<CBlankView*>(book.ShownFrame()->ViewOf(newBlank)), nullptr);
    // The chart gives up the activity to the new blank pane, since a code sent by the router goes
    // to the active pane.
    split->m_bActive = 0;
    newBlank->m_bActive = 1;
    // Sends the code without menu or dialog; a blank pane has no list to take it and must first
    // turn into one.
    frame.CodeRouter().AddStock("00700");
    ProcessPendingEvents();
    auto* taken = dynamic_cast<CMyStockView*>(book.ShownFrame()->ViewOf(newBlank));
    ASSERT_NE(taken, nullptr) << "the code is not dropped";
    ASSERT_FALSE(taken->Codes().empty());
    EXPECT_EQ(taken->Codes().front().substr(0, 5), "00700");
}

TEST_F(PageEditTest, WhileThePageDataAreSetUpAPaneIsNotDeletedAndThePageNotClosed) {
    ASSERT_TRUE(PickForActivePane(CPageBook::ID_VERLICALSPLIT));
    const size_t pages = frame->PageBook().Pages().size();
    // Link state 2 with the news titles not yet loaded is the state in which the page's data count
    // as still being set up.
    g_nLinkState = 2;
    g_bNewsLoaded = false;
    {
        PromptRecorder prompts;
        // Both picks succeed because the commands stay enabled; each handler answers with the
        // notice and returns without acting.
        EXPECT_TRUE(PickForActivePane(CPageBook::ID_OPERTION_DELETE));
        EXPECT_TRUE(PickForActivePane(CPageBook::ID_FILE_CLOSE));
        EXPECT_EQ(prompts.texts, (std::vector<std::string>{"正在初始化此页面数据", "正在初始化此页面数据"}));
    }
    EXPECT_FALSE(frame->PageBook().ShownRoot()->IsLeaf()) << "both panes stay";
    EXPECT_EQ(frame->PageBook().Pages().size(), pages);
    // Only this flag changes and the link state stays 2, so the missing titles alone were holding
    // the delete back.
    g_bNewsLoaded = true;
    EXPECT_TRUE(PickForActivePane(CPageBook::ID_OPERTION_DELETE));
    EXPECT_TRUE(frame->PageBook().ShownRoot()->IsLeaf()) << "once the titles came, the pane goes";
}
