// The start page saved in place through the default-page question, with and
// without figures on its chart and after the window was resized, reopens
// with the same panes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DevaAppFixture.h"
#include "app/DevaApp.h"
#include "app/DlgSaveDefaultTpt.h"
#include "app/MainFrame.h"
#include "chart/DrawGraphView.h"
#include "drawing/Graph.h"
#include "market/DrawViewInfo.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "platform/ui/IdleWork.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// The page tree as a line per node: depth, split, view type, codes, place.
std::string Outline(const CTree& node, int depth = 0) {
    // Each level indents by one blank, so a child of the root starts with " split". Two trees give
    // equal outlines only if split, view type, codes and rectangles agree node by node.
    std::string line = std::string(static_cast<size_t>(depth), ' ') + "split " + std::to_string(node.m_nSplitType) +
                       " view " + std::to_string(node.m_nPageViewType) + " codes";
    for (const std::string& code : node.m_CodeList) line += " " + code;
    const Rect& r = node.m_rcPane;
    line += " at " + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
            std::to_string(r.bottom) + "\n";
    if (node.m_pFirstChild) line += Outline(*node.m_pFirstChild, depth + 1);
    if (node.m_pSecondChild) line += Outline(*node.m_pSecondChild, depth + 1);
    return line;
}

std::string ShownOutline(CMainFrame& frame) {
    // Outline reads the rectangles stored in the nodes, so they are brought up to date first;
    // otherwise a resize could leave old places in the text.
    frame.PageBook().ShownFrame()->UpdateRectInfo();
    return Outline(*frame.PageBook().ShownRoot());
}

// A straight line on the chart, as the palette's tool leaves it.
void DrawLine(CDrawViewInfo& info) {
    // The assertion below leaves only this helper when no figure is made, not the test that called
    // it.
    std::unique_ptr<CGraph> line = MakeGraphForTool(kToolSinLine, false);
    ASSERT_NE(line, nullptr);
    line->m_strCode = info.m_strCode;
    line->m_LgPoint[0][0] = 5;
    line->m_LgPoint[0][1] = 25;
    line->m_LgPoint[1][0] = 300;
    line->m_LgPoint[1][1] = 320;
    // The list holds plain pointers, so the unique_ptr gives up the figure here and no longer
    // deletes it.
    info.m_lstGraph.push_back(line.release());
}

}  // namespace

TEST_F(DevaAppTest, TheStartPageSavedAsTheDefaultPageReopensWithItsPanesWithFiguresAndAfterAResize) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    NoteActivity();
    ProcessPendingEvents();
    ASSERT_EQ(frame.PageBook().ShownPageName(), "MAIN.TPT") << "the start page";
    ASSERT_NE(ShownOutline(frame).find("view 2 codes"), std::string::npos) << "the quote list beside the chart";

    struct Case {
        const char* what;
        bool drawn;
        int grow;  // pixels the frame grows by, each way, after the page opened
    };
    // The cases run one after another in the same program and build on each other. The third still
    // has the figure saved by the second, the fourth draws one more, and the frame ends 100 pixels
    // larger than it began (+300, then -200).
    const Case cases[] = {
        {"bare", false, 0},
        {"with a figure", true, 0},
        {"after the window grew", false, 300},
        {"after the window shrank", true, -200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.grow != 0) {
            const Rect now = frame.WindowRect();
            frame.Move(Rect::FromSize(now.left, now.top, now.Width() + c.grow, now.Height() + c.grow));
            ProcessPendingEvents();
        }
        CDrawGraphView* chart = frame.PageBook().ActiveChart();
        ASSERT_NE(chart, nullptr);
        if (c.drawn) DrawLine(*chart->ViewInfo());
        // Counted after the drawing, so the figures of earlier cases are part of the number.
        const size_t figures = chart->ViewInfo()->m_lstGraph.size();
        // Taken after the resize, so the rectangles to compare belong to the present window size.
        const std::string before = ShownOutline(frame);

        int asked = 0;
        ScopedModalAnswer yes([&](Window& window) {
            // A dialog other than the default-page question is cancelled and not counted.
            if (!dynamic_cast<CDlgSaveDefaultTpt*>(&window)) return IDCANCEL;
            ++asked;
            return IDOK;
        });
        // The figure goes straight into the list and the resize only moves the window, so the page
        // is marked as modified by hand.
        frame.PageBook().SetModify(1);
        EXPECT_EQ(frame.PageBook().OnFileSave(), 1);
        EXPECT_EQ(asked, 1) << "the default-page question";
        // Without the close, the outline below could come from the page that was still open and
        // prove nothing about the saved one.
        ASSERT_TRUE(frame.PageBook().CloseSectionPages(frame.PageBook().Section()));
        frame.PageBook().OpenPageTabs(CMainFrame::kStartSection, "MAIN.TPT");
        NoteActivity();
        ProcessPendingEvents();
        ASSERT_EQ(frame.PageBook().ShownPageName(), "MAIN.TPT");
        EXPECT_EQ(ShownOutline(frame), before) << "the page as it was saved";
        // Asked for again, because the earlier pointer belongs to the page that was closed.
        CDrawGraphView* reopened = frame.PageBook().ActiveChart();
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->ViewInfo()->m_lstGraph.size(), figures);
    }
}
