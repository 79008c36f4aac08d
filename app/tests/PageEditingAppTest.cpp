// Page editing end to end: the running terminal against the loopback peers
// splits the start page by rows and by columns, switches a pane to news,
// saves the page under a new name, closes it and opens it again.
#include <gtest/gtest.h>

#include "DevaAppFixture.h"
#include "app/DevaApp.h"
#include "feed/FeedFlags.h"
#include "app/OpenPage.h"
#include "app/SavePage.h"
#include "chart/DrawGraphView.h"
#include "market/DrawViewInfo.h"
#include "pages/BlankView.h"
#include "pages/ChildFrame.h"
#include "pages/PageTemplate.h"
#include "pages/WindowTabCtrl.h"
#include "platform/Files.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// The shapes and view types of a tree, in pre-order: "2(6,1)" and so on.
std::string Shape(const CTree* node) {
    if (!node) return "";
    if (node->IsLeaf()) return std::to_string(node->m_nPageViewType);
    return std::to_string(node->m_nSplitType) + "(" + Shape(node->m_pFirstChild.get()) + "," +
           Shape(node->m_pSecondChild.get()) + ")";
}

}  // namespace

TEST_F(DevaAppTest, APageSplitByRowsAndColumnsWithAPaneSwitchedIsSavedClosedAndReopenedIdentical) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ASSERT_NE(frame.PageBook().ShownRoot(), nullptr);
    ASSERT_EQ(Shape(frame.PageBook().ShownRoot()), "2(6,2)") << "the start page: a chart beside a quote list";

    frame.SendMessage(WM_COMMAND, CPageBook::ID_HORSPLIT, 0);
    EXPECT_EQ(Shape(frame.PageBook().ShownRoot()), "2(1(6,1),2)");
    frame.SendMessage(WM_COMMAND, CPageBook::ID_VERLICALSPLIT, 0);
    EXPECT_EQ(Shape(frame.PageBook().ShownRoot()), "2(1(2(6,1),1),2)");
    EXPECT_EQ(frame.PageBook().ShownFrame()->SplitterCount(), 3);
    ASSERT_NE(frame.PageBook().ActiveChart(), nullptr);
    EXPECT_EQ(frame.PageBook().ActiveChart()->ViewInfo()->m_strCode, "00700");

    // The chart's neighbour, a blank pane, becomes the active one and turns into news.
    CTree* blank = frame.PageBook().ShownRoot()->m_pFirstChild->m_pFirstChild->m_pSecondChild.get();
    frame.PageBook().ShownFrame()->ViewOf(blank)->SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(5, 5));
    ASSERT_EQ(SearchActive(frame.PageBook().ShownRoot()), blank);
    frame.SendMessage(WM_COMMAND, 32883, 0);
    EXPECT_EQ(blank->m_nPageViewType, 3);
    EXPECT_FALSE(blank->m_NewsTemplate.empty()) << "the news model's templates";
    EXPECT_NE(dynamic_cast<CBlankView*>(frame.PageBook().ShownFrame()->ViewOf(blank)), nullptr);

    SetModalAnswerForTests([](Window& window) {
        if (auto* save = dynamic_cast<CSavePage*>(&window)) save->SetItemText(CSavePage::IDC_NAME, "edited");
        return IDOK;
    });
    frame.SendMessage(WM_COMMAND, 32886, 0);
    const std::optional<std::string> saved = platform::ReadWholeFile("TPT\\CUSTOM_TPT\\EDITED.TPT");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(frame.PageBook().ShownPageName(), "EDITED.TPT");
    EXPECT_EQ(frame.PageTabs().Tabs().GetItemText(0), "EDITED");
    const std::string shape = Shape(frame.PageBook().ShownRoot());
    const size_t pages = frame.PageBook().Pages().size();

    // A page closes once the first news titles came (until then its data are
    // being set up); the test's peers serve no news, so they are taken as come.
    g_bNewsLoaded = true;
    frame.SendMessage(WM_COMMAND, CPageBook::ID_FILE_CLOSE, 0);
    ASSERT_EQ(frame.PageBook().Pages().size(), pages - 1);

    SetModalAnswerForTests([](Window& window) {
        if (auto* open = dynamic_cast<COpenPage*>(&window)) {
            TreeCtrl& tree = open->m_wndTree;
            const TreeItem users = tree.GetRootItem(1);
            for (int i = 0; i < tree.GetChildCount(users); ++i)
                if (tree.GetItemText(tree.GetChildItem(users, i)) == "EDITED") tree.SelectItem(tree.GetChildItem(users, i));
        }
        return IDOK;
    });
    frame.SendMessage(WM_COMMAND, CPageBook::ID_FILE_OPEN, 0);
    ASSERT_EQ(frame.PageBook().ShownPageName(), "EDITED.TPT");
    EXPECT_EQ(Shape(frame.PageBook().ShownRoot()), shape);
    EXPECT_EQ(frame.PageBook().ShownFrame()->SplitterCount(), 3);
    ASSERT_EQ(frame.PageBook().ShownFrame()->ChartViews().size(), 1u);
    EXPECT_EQ(frame.PageBook().ShownFrame()->ChartViews()[0]->ViewInfo()->m_strCode, "00700");
    EXPECT_EQ(SearchActive(frame.PageBook().ShownRoot())->m_nPageViewType, 3) << "the news pane is still the active one";
    frame.PageBook().ShownFrame()->UpdateRectInfo();
    EXPECT_EQ(*SavePageTemplate(*frame.PageBook().ShownRoot(), frame.PageBook().ShownFrame()->PageBlock()), *saved)
        << "the reopened page writes the very bytes it was saved as";

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}
