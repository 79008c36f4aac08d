// Page editing through the frame's commands on a page written by the
// program's writer: panes split and deleted, each change a new frame built
// from the changed tree, the page as it was on the history.
#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "chart/DrawGraphView.h"
#include "market/Records.h"
#include "pages/BlankView.h"
#include "pages/ChildFrame.h"
#include "pages/DefaultPages.h"
#include "pages/PageTemplate.h"
#include "pages/TalvoSplitter.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// A frame showing page A.TPT: one day chart of 00700.
class PageEditTest : public MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        MakeFrame();
        platform::CreateFolders("TPT\\DEFAULT_TPT");
        auto page = ChartLeaf("00700", DATATYPE_DAY, 1000, 700);
        page->m_bActive = 1;
        AssignNodeKeys(*page);
        ASSERT_TRUE(WritePageTemplateFile("TPT\\DEFAULT_TPT\\A.TPT", *page, {}));
        platform::ProfileWriteString("setup.ini", "TPT_CLASS", "Class1", "A.TPT.D,");
        frame->OpenPageTabs(0, {});
        ASSERT_NE(frame->m_pCurRoot, nullptr);
    }
    void Command(uint32_t id) { frame->SendMessage(WM_COMMAND, id, 0); }
    bool Enabled(uint32_t id) {
        CommandState state;
        state.id = id;
        EXPECT_TRUE(frame->UpdatePageEditCommand(state));
        return state.enabled;
    }
    CTreeList& Page() { return *frame->Pages().front(); }
    std::string Key(const CTree& node) { return std::string(node.m_szKey, 12); }
};

}  // namespace

TEST_F(PageEditTest, SplittingByRowsThenColumnsBuildsANewFrameEachTimeWithTheChartInTheFirstPane) {
    CChildFrame* first = frame->m_pCurFrame;
    const size_t backBefore = Page().BackCount();
    Command(CMainFrame::ID_HORSPLIT);
    ASSERT_NE(frame->m_pCurFrame, first) << "a new frame shows the changed tree";
    EXPECT_EQ(Page().m_pFrame, frame->m_pCurFrame);
    EXPECT_EQ(Page().m_pRoot.get(), frame->m_pCurRoot);
    EXPECT_EQ(Page().BackCount(), backBefore + 1) << "the page as it was is on the history";
    EXPECT_EQ(frame->m_bModify, 1);
    EXPECT_EQ(Page().m_bModify, 1);
    CTree& root = *frame->m_pCurRoot;
    ASSERT_FALSE(root.IsLeaf());
    EXPECT_EQ(root.m_nSplitType, 1);
    EXPECT_EQ(Key(root), "0***********");
    EXPECT_EQ(Key(*root.m_pFirstChild), "00**********");
    EXPECT_EQ(Key(*root.m_pSecondChild), "01**********");
    const Rect client = frame->m_pCurFrame->ClientRect();
    EXPECT_EQ(root.m_pFirstChild->m_rcPane.Height(), client.Height() / 2);
    auto* chart = dynamic_cast<CDrawGraphView*>(frame->m_pCurFrame->ViewOf(root.m_pFirstChild.get()));
    ASSERT_NE(chart, nullptr) << "the first pane shows the chart";
    EXPECT_EQ(chart->ViewInfo()->m_strCode, "00700");
    EXPECT_NE(dynamic_cast<CBlankView*>(frame->m_pCurFrame->ViewOf(root.m_pSecondChild.get())), nullptr);
    CTalvoSplitter* splitter = frame->m_pCurFrame->SplitterOf(&root);
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->PaneSizes().at(0), client.Height() / 2);

    Command(CMainFrame::ID_VERLICALSPLIT);
    CTree& rows = *frame->m_pCurRoot;
    ASSERT_FALSE(rows.m_pFirstChild->IsLeaf()) << "the active first pane split into columns";
    EXPECT_EQ(rows.m_pFirstChild->m_nSplitType, 2);
    EXPECT_EQ(frame->m_pCurFrame->SplitterCount(), 2);
    EXPECT_EQ(SearchActive(&rows), rows.m_pFirstChild->m_pFirstChild.get());
    EXPECT_EQ(Page().BackCount(), backBefore + 2);
    ASSERT_NE(frame->ActiveChart(), nullptr);
    EXPECT_EQ(frame->ActiveChart()->ViewInfo()->m_strCode, "00700");

    // Back gives the page as it was before the column split.
    Command(CMainFrame::ID_PAGE_BACK);
    EXPECT_EQ(frame->m_pCurFrame->SplitterCount(), 1);
}

TEST_F(PageEditTest, DeletingTheOnlyPaneIsRefusedAndDeletingASecondPaneLeavesTheFirstsView) {
    EXPECT_TRUE(Enabled(CMainFrame::ID_HORSPLIT));
    EXPECT_FALSE(Enabled(CMainFrame::ID_OPERTION_DELETE)) << "a page of one pane";
    CChildFrame* only = frame->m_pCurFrame;
    const size_t backBefore = Page().BackCount();
    Command(CMainFrame::ID_OPERTION_DELETE);
    EXPECT_EQ(frame->m_pCurFrame, only) << "the page keeps its frame";
    EXPECT_TRUE(only->Exists());
    EXPECT_EQ(Page().BackCount(), backBefore) << "a refused delete takes no history image";

    Command(CMainFrame::ID_VERLICALSPLIT);
    EXPECT_TRUE(Enabled(CMainFrame::ID_OPERTION_DELETE));
    CTree& root = *frame->m_pCurRoot;
    root.m_pFirstChild->m_bActive = 0;
    root.m_pSecondChild->m_bActive = 1;
    Command(CMainFrame::ID_OPERTION_DELETE);
    ASSERT_TRUE(frame->m_pCurRoot->IsLeaf());
    EXPECT_EQ(frame->m_pCurFrame->SplitterCount(), 0);
    ASSERT_NE(frame->ActiveChart(), nullptr);
    EXPECT_EQ(frame->ActiveChart()->ViewInfo()->m_strCode, "00700");
    EXPECT_EQ(Page().BackCount(), backBefore + 2);
}

TEST_F(PageEditTest, AZoomedPageOffersNoSplitOrDelete) {
    Command(CMainFrame::ID_HORSPLIT);
    ASSERT_TRUE(Enabled(CMainFrame::ID_OPERTION_DELETE));
    frame->m_pCurRoot->m_nZoom = 1;
    for (uint32_t id : {CMainFrame::ID_HORSPLIT, CMainFrame::ID_VERLICALSPLIT, CMainFrame::ID_OPERTION_DELETE})
        EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(PageEditTest, TheStoredPaneRectanglesAreTheDraggedSizesInTheFramesClientArea) {
    Command(CMainFrame::ID_VERLICALSPLIT);
    CTalvoSplitter* splitter = frame->m_pCurFrame->SplitterOf(frame->m_pCurRoot);
    ASSERT_NE(splitter, nullptr);
    const Rect client = frame->m_pCurFrame->ClientRect();
    splitter->SetPaneSizes({300, client.Width() - 300 - CTalvoSplitter::kBarWidth});
    frame->m_pCurFrame->UpdateRectInfo();
    CTree& root = *frame->m_pCurRoot;
    EXPECT_EQ(root.m_pFirstChild->m_rcPane, (Rect{-2, -2, 298, client.Height() - 2}))
        << "a leaf in the top-left pane is stored 2 up and left of it";
    EXPECT_EQ(root.m_pSecondChild->m_rcPane.left, 300 + CTalvoSplitter::kBarWidth - 2);
    // A rebuild shows the dragged size.
    Command(CMainFrame::ID_HORSPLIT);
    EXPECT_EQ(frame->m_pCurFrame->SplitterOf(frame->m_pCurRoot)->PaneSizes().at(0), 300);
}
