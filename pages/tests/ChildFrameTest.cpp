/*
 * Checks how a page frame turns a tree of pane nodes into splitters and views, and how it handles
 * the active pane, saved rectangles, colours and the intervals in dtime.ini. Leaf and Split build
 * the trees, and the fixture's Build creates the frame over a 1000 by 700 host window. Create
 * reads the tree, so sizes, codes, the active mark and the zoom flag are set on the nodes before
 * it runs. The frame writes back into the same nodes through m_pView, m_bActive and m_rcPane,
 * which is why many checks look at the tree and not only at the windows. The tree therefore has to
 * stay alive until the frame is gone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "chart/DrawGraphView.h"
#include "pages/PageViewType.h"
#include "common/controls/DlgWarn1.h"
#include "market/Records.h"
#include "lists/MyStockView.h"
#include "pages/BlankView.h"
#include "pages/ChildFrame.h"
#include "pages/DefaultPages.h"
#include "pages/NewForm.h"
#include "pages/PageTemplate.h"
#include "pages/PageViews.h"
#include "pages/PaneLayout.h"
#include "pages/PaneRefresher.h"
#include "pages/TalvoSplitter.h"
#include "pages/TikListView.h"
#include "pages/TodayView.h"
#include "pages/Tree.h"
#include "pages/XGView.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// The rectangle starts at the origin, so right and bottom are in effect the pane's width and
// height. Siblings are not offset from one another.
std::unique_ptr<CTree> Leaf(int type, int right, int bottom) {
    auto node = std::make_unique<CTree>();
    node->m_nPageViewType = type;
    node->m_rcPane = {0, 0, right, bottom};
    return node;
}

// Joins two subtrees under a new node. Type 1 stacks them as rows and type 2 sets them side by
// side. The children's parent links are raw pointers, which stay valid because the node lives on
// the heap and does not move when its unique_ptr does.
std::unique_ptr<CTree> Split(int type, std::unique_ptr<CTree> first, std::unique_ptr<CTree> second) {
    // The split node copies the first child's extent, not the sum of both: two leaves 500 wide
    // give a parent 500 wide. This has to happen before first is moved from below.
    auto node = Leaf(PageViewType::Blank, first->m_rcPane.right, first->m_rcPane.bottom);
    node->m_nSplitType = type;
    first->m_pParent = node.get();
    second->m_pParent = node.get();
    node->m_pFirstChild = std::move(first);
    node->m_pSecondChild = std::move(second);
    return node;
}

// A page frame over a host window of a fixed size; each test builds its tree.
class ChildFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // host.
        ASSERT_TRUE(host.Create(nullptr, Rect{0, 0, 1000, 700}, WS_POPUP));
    }
    // The frame goes before the host it is a child of. Events still queued are then handled here,
    // while root is alive, because the fixture's members are destroyed only after TearDown.
    void TearDown() override {
        frame.reset();
        host.Destroy();
        ProcessPendingEvents();
    }
    // The parameter hides the member of the same name, so the frame gets whichever tree the caller
    // passes. ASSERT_TRUE needs a void function, so a failed Create is only recorded here and the
    // test carries on.
    CChildFrame& Build(CTree& root) {
        frame = std::make_unique<CChildFrame>();
        EXPECT_TRUE(frame->Create("page", WS_CHILD | WS_VISIBLE, Rect{0, 0, 1000, 700}, &host, &root, nullptr));
        return *frame;
    }

    Window host;
    std::unique_ptr<CTree> root;  // the page record's tree outlives its frame
    // Declared after root and host, so even without TearDown it would be destroyed before both.
    std::unique_ptr<CChildFrame> frame;
};

}  // namespace

// A type with PaneMaking::None still has a row, while a type such as 13 has none and PageViewRowOf
// returns null for it. The table keeps these two outcomes apart.
TEST(PageViews, EachViewTypeGetsTheViewOfItsKind) {
    struct Case {
        int type;
        std::optional<PaneMaking> making;  // nullopt: the number has no row
    } cases[] = {{PageViewType::Blank, PaneMaking::Pages}, {PageViewType::QuoteList, PaneMaking::Pages},  {PageViewType::Chart, PaneMaking::Pages},
                 {PageViewType::HistoryChart, PaneMaking::Pages}, {PageViewType::CompactNews, PaneMaking::Pages}, {13, std::nullopt},
                 {14, std::nullopt}, {PageViewType::TQRoot, PaneMaking::None},  {29, std::nullopt},
                 {PageViewType::RealTimeVariant, PaneMaking::None}, {0, std::nullopt},   {-1, std::nullopt},
                 {PageViewType::MetalList, PaneMaking::Pages}, {PageViewType::OilList, PaneMaking::Pages},
                 {PageViewType::SupportResistance, PaneMaking::Registered}, {PageViewType::EconomicCalendar, PaneMaking::Registered},
                 {PageViewType::HongKongScreen, PaneMaking::Registered}};
    for (const Case& c : cases) {
        const PageViewRow* row = PageViewRowOf(c.type);
        // Once this holds, a non-null row implies that making has a value, so the dereference
        // below is valid.
        ASSERT_EQ(row != nullptr, c.making.has_value()) << c.type;
        if (row) {
            EXPECT_EQ(row->making, *c.making) << c.type;
        }
    }
    // The chart types share the chart's view, the metals and oil lists theirs.
    EXPECT_EQ(PageViewRowOf(PageViewType::Chart)->make, PageViewRowOf(PageViewType::HistoryChart)->make);
    // These rows are dereferenced without a null check because the loop above has already asserted
    // that each one exists.
    EXPECT_EQ(PageViewRowOf(PageViewType::MetalList)->make, PageViewRowOf(PageViewType::OilList)->make);
    EXPECT_NE(PageViewRowOf(PageViewType::QuoteList)->make, PageViewRowOf(PageViewType::MetalList)->make);
}

TEST_F(ChildFrameTest, AChartBesideAQuoteListIsOneSplitterWithTheChartAndTheGridBound) {
    auto chart = ChartLeaf("00700", DATATYPE_DAY, 700, 700);
    // Taken before the unique_ptr is moved into Split. The node keeps its address, so the pointer
    // stays good for the checks below.
    CTree* chartNode = chart.get();
    chart->m_bActive = 1;
    root = Split(2, std::move(chart), Leaf(PageViewType::QuoteList, 300, 700));
    // Set before Build, because the grid picks up its codes while the frame is being created.
    root->m_pSecondChild->m_CodeList = {"00700", "000001"};
    CChildFrame& page = Build(*root);

    ASSERT_EQ(page.SplitterCount(), 1);
    CTalvoSplitter* splitter = page.SplitterOf(root.get());
    ASSERT_NE(splitter, nullptr);
    ASSERT_EQ(splitter->PaneCount(), 2);
    auto* view = dynamic_cast<CDrawGraphView*>(splitter->Pane(0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ViewInfo(), chartNode->DrawViewInfo()) << "the chart reads its pane's chart data";
    EXPECT_EQ(chartNode->m_pView, view) << "a type-6 pane records its view";
    auto* grid = dynamic_cast<CMyStockView*>(splitter->Pane(1));
    ASSERT_NE(grid, nullptr) << "a quote-list pane shows the grid";
    EXPECT_EQ(grid->Node(), root->m_pSecondChild.get());
    EXPECT_EQ(root->m_pSecondChild->m_pView, grid);
    EXPECT_EQ(grid->Codes(), root->m_pSecondChild->m_CodeList) << "the grid takes its pane's codes";
    EXPECT_EQ(page.ActiveView(), view);
    // The chart leaf's saved width of 700 comes through unchanged in a frame 1000 wide.
    EXPECT_EQ(splitter->PaneSizes().at(0), 700);
}

// The first row was saved 200 high, and a vertical scale of 1.5 makes it 200 * 1.5 = 300.
TEST_F(ChildFrameTest, ATwoRowSplitGivesTheFirstRowItsSavedHeightScaled) {
    root = Split(1, Leaf(PageViewType::Blank, 1000, 200), Leaf(PageViewType::Blank, 1000, 500));
    root->m_pFirstChild->m_bActive = 1;
    // Build is not used here because the scale has to be set between constructing the frame and
    // calling Create.
    frame = std::make_unique<CChildFrame>();
    frame->m_scaleY = 1.5;
    ASSERT_TRUE(frame->Create("page", WS_CHILD | WS_VISIBLE, Rect{0, 0, 1000, 700}, &host, root.get(), nullptr));
    EXPECT_EQ(frame->SplitterOf(root.get())->PaneSizes().at(0), 300);
    EXPECT_EQ(frame->m_scaleY, 1.0) << "the scale holds only while the frame is built";
}

// With a scale of 4, a saved width of 2000000000 becomes 8000000000, which no 32-bit int can hold,
// and must end at the frame's width less the bar. A saved width of -50 becomes -200 and must end
// at 0.
TEST_F(ChildFrameTest, ASavedFirstPaneSizeOutOfRangeStaysWithinItsSplitter) {
    const struct {
        int savedWidth;
        int want;
    } cases[] = {{2000000000, 1000 - CTalvoSplitter::kBarWidth}, {-50, 0}};
    for (const auto& c : cases) {
        root = Split(2, Leaf(PageViewType::Blank, 0, 700), Leaf(PageViewType::Blank, 300, 700));
        // Set after Split has run, so the root's own rectangle keeps its width of 0. The upper
        // limit expected above therefore comes from the frame's 1000 pixels and not from the
        // root's rectangle.
        root->m_pFirstChild->m_rcPane = Rect{0, 0, c.savedWidth, 700};
        root->m_pFirstChild->m_bActive = 1;
        frame = std::make_unique<CChildFrame>();
        frame->m_scaleX = 4.0;
        ASSERT_TRUE(frame->Create("page", WS_CHILD | WS_VISIBLE, Rect{0, 0, 1000, 700}, &host, root.get(), nullptr));
        EXPECT_EQ(frame->SplitterOf(root.get())->PaneSizes().at(0), c.want) << c.savedWidth;
        // The next round assigns a new tree to root and frees this one, so the frame over it has
        // to go first.
        frame.reset();
    }
}

TEST_F(ChildFrameTest, AZoomedPageWithoutAnActivePaneSaysSoAndShowsNoView) {
    root = Split(2, Leaf(PageViewType::Blank, 700, 700), Leaf(PageViewType::QuoteList, 300, 700));
    // Neither leaf is marked active, so the zoom has no pane to show.
    root->m_nZoom = 1;
    // Declared before the answer that captures it by reference, so it outlives the callback.
    std::string told;
    // Answers the message box in place of a person; otherwise the modal box would wait for input.
    // If no box of this class appears, told stays empty and the check on its text fails.
    ScopedModalAnswer answer([&](Window& window) {
        if (auto* box = dynamic_cast<CDlgWarn1*>(&window)) told = box->m_strMessage;
        return IDOK;
    });
    CChildFrame& page = Build(*root);
    EXPECT_EQ(told, "can't find the active window,sth. is wrong!");
    EXPECT_EQ(page.ActiveView(), nullptr);
    EXPECT_EQ(page.SplitterCount(), 0);
}

TEST_F(ChildFrameTest, ADeeperTreeMakesASplitterPerSplitNodeAndAViewPerLeafThatHasOne) {
    // Rows: a chart over (a blank beside (a type-13 pane beside a type-4 chart)).
    auto inner = Split(2, Leaf(13, 200, 300), ChartLeaf("000001", DATATYPE_MIN5, 300, 300));
    // ChartLeaf supplies the chart data and only the type is changed. The tree then holds two
    // kinds of chart pane, of which only one records its view in its node.
    inner->m_pSecondChild->m_nPageViewType = PageViewType::Chart;
    // Taken while the path to the node is short; inner is moved into middle on the next line.
    CTree* typeFour = inner->m_pSecondChild.get();
    auto middle = Split(2, Leaf(PageViewType::Blank, 500, 300), std::move(inner));
    root = Split(1, ChartLeaf("00700", DATATYPE_DAY, 1000, 400), std::move(middle));
    root->m_pFirstChild->m_bActive = 1;
    CChildFrame& page = Build(*root);

    // One splitter for each Split call above: root, middle and inner.
    EXPECT_EQ(page.SplitterCount(), 3);
    EXPECT_NE(dynamic_cast<CDrawGraphView*>(page.ViewOf(root->m_pFirstChild.get())), nullptr);
    EXPECT_NE(dynamic_cast<CBlankView*>(page.ViewOf(root->m_pSecondChild->m_pFirstChild.get())), nullptr);
    EXPECT_EQ(page.ViewOf(root->m_pSecondChild->m_pSecondChild->m_pFirstChild.get()), nullptr)
        << "type 13 has no view in a page";
    // ViewOf finds this view although the node's m_pView is null, so m_pView cannot serve as a
    // complete index of a page's views.
    EXPECT_NE(dynamic_cast<CDrawGraphView*>(page.ViewOf(typeFour)), nullptr);
    EXPECT_EQ(typeFour->m_pView, nullptr) << "a type-4 pane does not record its view";
    EXPECT_EQ(page.ChartViews().size(), 2u);
    // The innermost split has two child nodes but only one pane, because its type-13 leaf makes no
    // view. Pane indexes in a splitter therefore need not match the order of the child nodes.
    EXPECT_EQ(page.SplitterOf(root->m_pSecondChild->m_pSecondChild.get())->PaneCount(), 1);
}

TEST_F(ChildFrameTest, AZoomedPageShowsTheActivePaneAloneAndKeepsItsTree) {
    root = Split(2, ChartLeaf("00700", DATATYPE_DAY, 700, 700), Leaf(PageViewType::QuoteList, 300, 700));
    // The second leaf is the active one, so the test would fail if zooming simply took the first
    // pane.
    root->m_pSecondChild->m_bActive = 1;
    root->m_nZoom = 1;
    CChildFrame& page = Build(*root);
    EXPECT_EQ(page.SplitterCount(), 0);
    EXPECT_NE(dynamic_cast<CMyStockView*>(page.ActiveView()), nullptr);
    EXPECT_EQ(page.ViewOf(root->m_pFirstChild.get()), nullptr);
    // Zooming changes what is shown and not what the page holds: the hidden chart's node is still
    // in the tree.
    EXPECT_TRUE(root->m_pFirstChild && root->m_pSecondChild);
}

TEST_F(ChildFrameTest, ClosingThePageLeavesNoNodeWithAView) {
    root = Split(2, ChartLeaf("00700", DATATYPE_DAY, 700, 700), ChartLeaf("000001", DATATYPE_DAY, 300, 700));
    root->m_pFirstChild->m_bActive = 1;
    Build(*root);
    // Makes sure there is a link to clear; otherwise the walk below could pass without proving
    // anything.
    ASSERT_NE(root->m_pFirstChild->m_pView, nullptr);
    // Destroys the window while the frame object is still alive. The nodes must have lost their
    // views by then, without waiting for the destructor.
    frame->Destroy();
    ForEachNode(root.get(), [](CTree& node) { EXPECT_EQ(node.m_pView, nullptr); });
    frame.reset();
    ProcessPendingEvents();
}

TEST_F(ChildFrameTest, ABlankPaneClickedBecomesThePagesActivePane) {
    root = Split(2, Leaf(PageViewType::Blank, 500, 700), Leaf(PageViewType::Blank, 500, 700));
    root->m_pFirstChild->m_bActive = 1;
    CChildFrame& page = Build(*root);
    auto* second = dynamic_cast<CBlankView*>(page.ViewOf(root->m_pSecondChild.get()));
    ASSERT_NE(second, nullptr);
    // SendMessage returns only after the click has been handled, so the flags can be checked at
    // once without running the event queue.
    second->SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(10, 10));
    // The old pane has to lose its mark as the new one gains it, or the page would have two active
    // leaves.
    EXPECT_EQ(root->m_pFirstChild->m_bActive, 0);
    EXPECT_EQ(root->m_pSecondChild->m_bActive, 1);
    EXPECT_EQ(page.ActiveView(), second);
}

TEST(ChildFrame, ExtractNameTakesTheTextBetweenTheLastBackslashAndTheLastDot) {
    struct Case {
        const char* path;
        std::string name;
    } cases[] = {{"TPT\\CUSTOM_TPT\\我的.TPT", "我的"},
                 {"TPT\\CUSTOM_TPT\\A.B.TPT", "A.B"},
                 {"noext", ""},
                 {"", LoadResourceString(31460)}};
    // Only the last dot ends the name, so A.B.TPT gives A.B. A path with neither backslash nor dot
    // gives an empty name, while an empty path gives string resource 31460.
    for (const Case& c : cases) EXPECT_EQ(CChildFrame::ExtractName(c.path), c.name) << c.path;
}

TEST(ChildFrame, AnIntervalWrittenToDtimeKeepsTheWholeRestOfTheFile) {
    std::string later;
    // Adds forty sections, 780 bytes in all, so that a rewrite which dropped or cut the tail would
    // show.
    for (int i = 0; i < 40; ++i) later += "[CView" + std::to_string(i) + "]\r\nTime=" + std::to_string(i) + "\r\n";
    const std::string file = "[NewsView]\r\nTime=5\r\n[CMyStockView]\r\nTime=10\r\n" + later;
    struct Case {
        const char* section;
        std::optional<std::string> want;
    } cases[] = {
        {"CMyStockView", "[NewsView]\r\nTime=5\r\n[CMyStockView]\r\nTime=30\r\n" + later},
        {"NewsView", "[NewsView]\r\nTime=30\r\n[CMyStockView]\r\nTime=10\r\n" + later},
        {"CDlsFormView", std::nullopt},
    };
    // Changing 5 to 30 makes the text one character longer, so everything after it has to shift
    // and not be overwritten. A section that is not in the file gives nullopt.
    for (const Case& c : cases) EXPECT_EQ(CChildFrame::DtimeWithInterval(file, c.section, 30), c.want) << c.section;
    EXPECT_EQ(CChildFrame::DtimeWithInterval("[NewsView]\r\nTime=5", "NewsView", 3), std::nullopt)
        << "no CR after the value";
    // A section without a Time entry gives nullopt too; no entry is added.
    EXPECT_EQ(CChildFrame::DtimeWithInterval("[NewsView]", "NewsView", 3), std::nullopt);

    // The checks above work on strings alone. From here on, WriteToDtime reads and writes a real
    // file.
    platform::ScopedInstallFolder folder;
    CChildFrame::WriteToDtime("NewsView", 7);
    EXPECT_FALSE(platform::FileExists("dtime.ini")) << "a missing file is not made";
    ASSERT_TRUE(platform::WriteWholeFile("dtime.ini", file));
    CChildFrame::WriteToDtime("CMyStockView", 30);
    // Both sides are optionals, so a failed read cannot pass for the wanted text.
    EXPECT_EQ(platform::ReadWholeFile("dtime.ini"), cases[0].want);
}

TEST_F(ChildFrameTest, TheBoardAndTheIntradayChartPaintInThePagesColoursAndFollowAChange) {
    root = Split(2, Leaf(PageViewType::QuoteBoard, 500, 700), Leaf(PageViewType::Intraday, 500, 700));
    root->m_pFirstChild->m_bActive = 1;
    CChildFrame& page = Build(*root);
    auto* detail = dynamic_cast<CXGView*>(page.ViewOf(root->m_pFirstChild.get()));
    auto* today = dynamic_cast<CTodayView*>(page.ViewOf(root->m_pSecondChild.get()));
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(today, nullptr);
    ASSERT_NE(detail->Board(), nullptr);
    // Compares addresses, not colours: the views refer to the page's own palette object, which is
    // what lets them follow a later change.
    EXPECT_EQ(&detail->Board()->Palette(), &page.ChartPalette()) << "the board inside its container is reached at build";
    EXPECT_EQ(&today->Palette(), &page.ChartPalette());
    ASSERT_NE(detail->TickList(), nullptr);
    EXPECT_EQ(&detail->TickList()->Palette(), &page.ChartPalette()) << "the tick list beside the board too";

    const ColorRef rise = Rgb(1, 2, 3);
    page.m_Colors.m_PageColor[SLOT_RISE] = rise;
    page.m_Colors.m_PageColor[SLOT_BACKGROUND] = Rgb(4, 5, 6);
    // The edits above went into m_Colors. This carries them into the palette that the views refer
    // to, and the window walk comes after it.
    page.RefreshChartPalette();
    EXPECT_EQ(page.UpdateWindowColor(page.FirstChildWindow()), 1);
    EXPECT_EQ(detail->Board()->Palette().Color(SLOT_RISE), rise);
    EXPECT_EQ(today->Palette().Color(SLOT_BACKGROUND), Rgb(4, 5, 6));
    EXPECT_EQ(detail->TickList()->Palette().Color(SLOT_RISE), rise);
}

namespace {

// A view that counts its pane refreshes.
class CountingRefresher : public Window, public CPaneRefresher {
public:
    // A running total that is not reset between walks, so the test below expects 1, then 2, then
    // still 2.
    int refreshes = 0;
    void RefreshPanes() override { ++refreshes; }
};

}  // namespace

TEST_F(ChildFrameTest, TheColourAndFontWalksHandAViewThatRefreshesItsPanesToItFromAnyPaneInside) {
    root = Leaf(PageViewType::Blank, 1000, 700);
    root->m_bActive = 1;
    CChildFrame& page = Build(*root);
    // Declared before the windows inside it. Locals are destroyed in reverse order, so the
    // children go before their parents.
    CountingRefresher view;
    ASSERT_TRUE(view.Create(&page, Rect{0, 0, 100, 100}));
    Window splitter, pane, elsewhere;
    ASSERT_TRUE(splitter.Create(&view, Rect{0, 0, 100, 100}));
    ASSERT_TRUE(pane.Create(&splitter, Rect{0, 0, 50, 50}));
    ASSERT_TRUE(elsewhere.Create(&page, Rect{0, 0, 10, 10}));
    // The pane is two levels down, so the refresher is found by going up through the splitter to
    // the view.
    EXPECT_EQ(page.UpdateWindowColor(&pane), 1);
    EXPECT_EQ(view.refreshes, 1);
    // Starting at the view itself counts as being inside it.
    page.UpdateWindowFont(&view);
    EXPECT_EQ(view.refreshes, 2);
    // This window's parent is the page, so no refresher lies on its way up.
    page.UpdateWindowColor(&elsewhere);
    page.UpdateWindowFont(&elsewhere);
    EXPECT_EQ(view.refreshes, 2) << "a window outside the view is not the view's";
    EXPECT_EQ(CPaneRefresher::Enclosing(&page), nullptr);
}

TEST_F(ChildFrameTest, AShippedPageSavedFromItsFrameKeepsItsRectanglesAndADraggedBarKeepsThemInPlace) {
    // A page that carries category pages is read against the shipped news types.
    const std::string newsTypes =
        platform::ReadWholeFile(std::string(std::getenv("DEVA_SOURCE_DIR")) + "/install/newstype.dat").value_or("");
    TptReadContext context;
    // Accepts every code, so restoring a page does not depend on a stock list.
    context.knownCode = [](std::string_view) { return true; };
    context.newsTypes = [newsTypes] { return std::optional<std::string>(newsTypes); };
    for (const ShippedFile& file : ShippedPageFiles(newsTypes)) {
        if (!file.path.starts_with("TPT\\DEFAULT\\")) continue;
        root = RestorePageContent(file.bytes, TemplateVersion(file.bytes), context);
        ASSERT_TRUE(root) << file.path;
        std::vector<Rect> shipped;
        // Copied before the frame exists, because UpdateRectInfo overwrites m_rcPane in these same
        // nodes.
        ForEachNode(root.get(), [&](CTree& node) { shipped.push_back(node.m_rcPane); });
        CChildFrame& page = Build(*root);
        page.UpdateRectInfo();
        std::vector<Rect> saved;
        ForEachNode(root.get(), [&](CTree& node) { saved.push_back(node.m_rcPane); });
        EXPECT_EQ(saved, shipped) << file.path;
        // A page whose root is a single pane has no splitter, so there is no bar to drag.
        if (CTalvoSplitter* splitter = page.SplitterOf(root.get())) {
            const std::vector<int> sizes = splitter->PaneSizes();
            // Moves the bar 120 pixels while keeping the sum the same: 700 and 300 would become
            // 580 and 420.
            splitter->SetPaneSizes({sizes[0] - 120, sizes[1] + 120});
            page.UpdateRectInfo();
            EXPECT_EQ(PaneLayoutFault(*root), "") << file.path;
            // ForEachNode visits the root and then its first child, so index 1 holds that child's
            // shipped rectangle.
            EXPECT_NE(root->m_pFirstChild->m_rcPane, shipped[1]) << file.path << ": the drag is stored";
        }
        // The next file replaces root, so the frame over the current tree has to go first.
        frame.reset();
    }
}
