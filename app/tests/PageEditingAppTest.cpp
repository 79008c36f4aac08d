// Page editing end to end: the running terminal against the loopback peers
// splits the start page by rows and by columns, switches a pane to news,
// saves the page under a new name, closes it and opens it again.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "DevaAppFixture.h"
#include "GuestTerminalFixture.h"
#include "MenuBarPick.h"
#include "PageMenuPick.h"
#include "SplitterDrag.h"
#include "app/DlgSaveDefaultTpt.h"
#include "app/DevaApp.h"
#include "pages/PageViewType.h"
#include "feed/FeedFlags.h"
#include "app/OpenPage.h"
#include "app/SavePage.h"
#include "chart/DrawGraphView.h"
#include "market/DrawViewInfo.h"
#include "pages/BlankView.h"
#include "pages/ChildFrame.h"
#include "pages/PageTemplate.h"
#include "pages/PaneLayout.h"
#include "pages/TalvoSplitter.h"
#include "pages/WindowTabCtrl.h"
#include "platform/Files.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"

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

    ASSERT_TRUE(PickActivePaneItemOf(*frame.PageBook().ShownFrame(), CPageBook::ID_HORSPLIT));
    EXPECT_EQ(Shape(frame.PageBook().ShownRoot()), "2(1(6,1),2)");
    ASSERT_TRUE(PickActivePaneItemOf(*frame.PageBook().ShownFrame(), CPageBook::ID_VERLICALSPLIT));
    EXPECT_EQ(Shape(frame.PageBook().ShownRoot()), "2(1(2(6,1),1),2)");
    EXPECT_EQ(frame.PageBook().ShownFrame()->SplitterCount(), 3);
    ASSERT_NE(frame.PageBook().ActiveChart(), nullptr);
    EXPECT_EQ(frame.PageBook().ActiveChart()->ViewInfo()->m_strCode, "00700");

    // The chart's neighbour, a blank pane, becomes the active one and turns into news.
    CTree* blank = frame.PageBook().ShownRoot()->m_pFirstChild->m_pFirstChild->m_pSecondChild.get();
    frame.PageBook().ShownFrame()->ViewOf(blank)->SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(5, 5));
    ASSERT_EQ(SearchActive(frame.PageBook().ShownRoot()), blank);
    ASSERT_TRUE(PickMenuBarItemOf(frame, 32883));
    EXPECT_EQ(blank->m_nPageViewType, PageViewType::News);
    EXPECT_FALSE(blank->m_NewsTemplate.empty()) << "the news model's templates";
    EXPECT_NE(dynamic_cast<CBlankView*>(frame.PageBook().ShownFrame()->ViewOf(blank)), nullptr);

    SetModalAnswerForTests([](Window& window) {
        if (auto* save = dynamic_cast<CSavePage*>(&window)) save->SetItemText(CSavePage::IDC_NAME, "edited");
        return IDOK;
    });
    ASSERT_TRUE(PickActivePaneItemOf(*frame.PageBook().ShownFrame(), 32886));
    const std::optional<std::string> saved = platform::ReadWholeFile("TPT\\CUSTOM_TPT\\EDITED.TPT");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(frame.PageBook().ShownPageName(), "EDITED.TPT");
    EXPECT_EQ(frame.PageTabs().Tabs().GetItemText(0), "EDITED");
    const std::string shape = Shape(frame.PageBook().ShownRoot());
    const size_t pages = frame.PageBook().Pages().size();

    // A page closes once the first news titles came (until then its data are
    // being set up); the test's peers serve no news, so they are taken as come.
    g_bNewsLoaded = true;
    ASSERT_TRUE(PickActivePaneItemOf(*frame.PageBook().ShownFrame(), CPageBook::ID_FILE_CLOSE));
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
    PressKeyWithControl(frame, 'O');
    ASSERT_EQ(frame.PageBook().ShownPageName(), "EDITED.TPT");
    EXPECT_EQ(Shape(frame.PageBook().ShownRoot()), shape);
    EXPECT_EQ(frame.PageBook().ShownFrame()->SplitterCount(), 3);
    ASSERT_EQ(frame.PageBook().ShownFrame()->ChartViews().size(), 1u);
    EXPECT_EQ(frame.PageBook().ShownFrame()->ChartViews()[0]->ViewInfo()->m_strCode, "00700");
    EXPECT_EQ(SearchActive(frame.PageBook().ShownRoot())->m_nPageViewType, PageViewType::News) << "the news pane is still the active one";
    frame.PageBook().ShownFrame()->UpdateRectInfo();
    EXPECT_EQ(*SavePageTemplate(*frame.PageBook().ShownRoot(), frame.PageBook().ShownFrame()->PageBlock()), *saved)
        << "the reopened page writes the very bytes it was saved as";

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

namespace {

// What the layout check says of the page file written at `path`.
std::string LayoutFaultOfFile(const std::string& path) {
    const std::optional<std::string> file = platform::ReadWholeFile(path);
    if (!file) return "no file";
    const std::unique_ptr<CTree> root = RestorePageContent(*file, TemplateVersion(*file), ProgramReadContext());
    return root ? PaneLayoutFault(*root) : "the file cannot be read";
}

}  // namespace

// Every save of a page the user edits writes its panes where the page's
// splitters put them: Ctrl+S after a split, a dragged bar and the side bar
// toggled, then the silent save of 退出 after more of the same.
TEST_F(GuestTerminalTest, EverySaveOfAnEditedPageWritesItsPanesWhereItsSplittersPutThem) {
    StartApp();
    const std::string path = "TPT\\CUSTOM_TPT\\R5DRAW.TPT";
    CPageBook& book = frame->PageBook();
    const auto splitPane = [&](Window& pane, const char* item) {
        ASSERT_TRUE(PickFromPageMenu(*book.ShownFrame(), pane, {"窗口操作", item})) << item;
        // The new bar follows the mouse until Enter leaves it.
        CTalvoSplitter* placed = book.ShownFrame()->SplitterOf(SearchActive(book.ShownRoot())->Parent());
        ASSERT_NE(placed, nullptr);
        ASSERT_TRUE(placed->IsTrackingBar());
        TypeIntoWindow(*placed, "", VK_RETURN);
        EXPECT_FALSE(placed->IsTrackingBar());
    };
    const auto toggleSideBar = [&] {
        const bool shown = frame->SideBar().IsShown();
        const int width = book.ShownFrame()->ClientRect().Width();
        ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "查看", "边  栏"));
        ProcessPendingEvents();
        ASSERT_NE(frame->SideBar().IsShown(), shown);
        ASSERT_NE(book.ShownFrame()->ClientRect().Width(), width) << "the page takes the side bar's room or gives it";
    };

    splitPane(*chart, "横向拆分");
    CTalvoSplitter* root = book.ShownFrame()->SplitterOf(book.ShownRoot());
    ASSERT_NE(root, nullptr);
    const int before = root->PaneSizes().at(0);
    ASSERT_EQ(DragBar(*root, -120), before - 120);
    toggleSideBar();
    {
        // The default page is saved under a new name: 另存为, then the name.
        ScopedModalAnswer answer([](Window& window) {
            if (dynamic_cast<CDlgSaveDefaultTpt*>(&window)) return static_cast<int>(CDlgSaveDefaultTpt::IDC_SAVE_AS);
            if (auto* save = dynamic_cast<CSavePage*>(&window)) save->SetItemText(CSavePage::IDC_NAME, "r5draw");
            return IDOK;
        });
        PressKeyWithControl(*book.ActiveChart(), 'S');
    }
    ASSERT_EQ(book.ShownPageName(), "R5DRAW.TPT");
    EXPECT_EQ(LayoutFaultOfFile(path), "");

    // More changes, kept only by the silent save at exit.
    Window* chartPane = book.ShownFrame()->ViewOf(SearchActive(book.ShownRoot()));
    ASSERT_NE(chartPane, nullptr);
    splitPane(*chartPane, "竖向拆分");
    CTalvoSplitter* columns = book.ShownFrame()->SplitterOf(SearchActive(book.ShownRoot())->Parent());
    ASSERT_NE(columns, nullptr);
    const int columnBefore = columns->PaneSizes().at(0);
    const int dragged = DragBar(*columns, 60);
    ASSERT_EQ(dragged, columnBefore + 60);
    toggleSideBar();
    // The splitters share out the page's new width: the file holds what shows.
    const int shownWidth = columns->PaneSizes().at(0);
    const Rect client = book.ShownFrame()->ClientRect();
    const std::string shape = Shape(book.ShownRoot());
    ASSERT_EQ(shape, "2(1(2(6,1),1),2)");

    SetModalAnswerForTests([](Window&) { return IDOK; });  // the exit dialog's 立即退出
    ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "系统设置", "退出(&X)"));
    app->ExitInstance();
    app.reset();
    EXPECT_EQ(LayoutFaultOfFile(path), "");
    const std::optional<std::string> file = platform::ReadWholeFile(path);
    ASSERT_TRUE(file);
    const std::unique_ptr<CTree> saved = RestorePageContent(*file, TemplateVersion(*file), ProgramReadContext());
    ASSERT_TRUE(saved);
    EXPECT_EQ(Shape(saved.get()), shape) << "the second split is in the file";
    EXPECT_EQ(saved->m_rcPane, client) << "the page's area with the side bar toggled back";
    const CTree& upper = *saved->m_pFirstChild->m_pFirstChild;
    EXPECT_EQ(PaneOfStoredRect(*upper.m_pFirstChild).Width(), shownWidth) << "the dragged pane as it showed";
}

// A bar dragged on a saved page, and nothing else, is kept by the silent
// save of 退出: the drag alone changes the page.
TEST_F(GuestTerminalTest, ABarDraggedOnASavedPageIsKeptByTheSaveAtExit) {
    StartApp();
    const std::string path = "TPT\\CUSTOM_TPT\\DRAGGED.TPT";
    CPageBook& book = frame->PageBook();
    ASSERT_TRUE(PickFromPageMenu(*book.ShownFrame(), *chart, {"窗口操作", "横向拆分"}));
    CTalvoSplitter* placed = book.ShownFrame()->SplitterOf(SearchActive(book.ShownRoot())->Parent());
    ASSERT_NE(placed, nullptr);
    TypeIntoWindow(*placed, "", VK_RETURN);
    {
        ScopedModalAnswer answer([](Window& window) {
            if (dynamic_cast<CDlgSaveDefaultTpt*>(&window)) return static_cast<int>(CDlgSaveDefaultTpt::IDC_SAVE_AS);
            if (auto* save = dynamic_cast<CSavePage*>(&window)) save->SetItemText(CSavePage::IDC_NAME, "dragged");
            return IDOK;
        });
        PressKeyWithControl(*book.ActiveChart(), 'S');
    }
    ASSERT_EQ(book.ShownPageName(), "DRAGGED.TPT");
    ASSERT_EQ(book.ShownModify(), 0);
    CTalvoSplitter* root = book.ShownFrame()->SplitterOf(book.ShownRoot());
    ASSERT_NE(root, nullptr);
    const int before = root->PaneSizes().at(0);
    const bool sideBySide = root->Direction() == SplitDirection::SideBySide;
    const int dragged = DragBar(*root, -80);
    ASSERT_EQ(dragged, before - 80);
    EXPECT_NE(book.ShownModify(), 0) << "the drag changed the page";

    SetModalAnswerForTests([](Window&) { return IDOK; });  // the exit dialog's 立即退出
    ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "系统设置", "退出(&X)"));
    app->ExitInstance();
    app.reset();
    const std::optional<std::string> file = platform::ReadWholeFile(path);
    ASSERT_TRUE(file);
    const std::unique_ptr<CTree> saved = RestorePageContent(*file, TemplateVersion(*file), ProgramReadContext());
    ASSERT_TRUE(saved);
    const Rect stored = PaneOfStoredRect(*saved->m_pFirstChild);
    EXPECT_EQ(sideBySide ? stored.Width() : stored.Height(), dragged) << "the dragged pane as it showed";
}

// The default page's save question (Ctrl+S after a split): its text stands
// beside the sign of its body picture, never over it.
TEST_F(GuestTerminalTest, TheDefaultPagesSaveQuestionShowsItsTextBesideTheSignOfItsPicture) {
    StartApp();
    CPageBook& book = frame->PageBook();
    ASSERT_TRUE(PickFromPageMenu(*book.ShownFrame(), *chart, {"窗口操作", "横向拆分"}));
    CTalvoSplitter* placed = book.ShownFrame()->SplitterOf(SearchActive(book.ShownRoot())->Parent());
    ASSERT_NE(placed, nullptr);
    TypeIntoWindow(*placed, "", VK_RETURN);

    const std::optional<Bitmap> body = Bitmap::LoadFile("IMAGE\\DlgBkg\\Save_BG.bmp");
    ASSERT_TRUE(body);
    // The sign: the box of the picture's pixels off its background colour.
    const ColorRef ground = body->GetPixel(0, 0);
    Rect sign{body->Width(), body->Height(), 0, 0};
    for (int y = 0; y < body->Height(); ++y)
        for (int x = 0; x < body->Width(); ++x)
            if (body->GetPixel(x, y) != ground) {
                sign.left = std::min(sign.left, x);
                sign.top = std::min(sign.top, y);
                sign.right = std::max(sign.right, x + 1);
                sign.bottom = std::max(sign.bottom, y + 1);
            }
    ASSERT_LT(sign.left, sign.right) << "the picture has a sign";

    std::optional<Bitmap> shown;
    {
        ScopedModalAnswer answer([&](Window& window) {
            if (dynamic_cast<CDlgSaveDefaultTpt*>(&window)) shown = RenderClientArea(window);
            return IDCANCEL;
        });
        PressKeyWithControl(*book.ActiveChart(), 'S');
    }
    ASSERT_TRUE(shown) << "the default page's question was asked";
    int covered = 0;
    for (int y = sign.top; y < sign.bottom; ++y)
        for (int x = sign.left; x < sign.right; ++x)
            if (shown->GetPixel(x, y) != body->GetPixel(x, y)) ++covered;
    EXPECT_EQ(covered, 0) << "pixels of the sign drawn over";
    int text = 0;
    for (int y = 0; y < std::min(body->Height(), shown->Height() - 38); ++y)
        for (int x = sign.right; x < std::min(body->Width(), shown->Width()); ++x)
            if (shown->GetPixel(x, y) != body->GetPixel(x, y)) ++text;
    EXPECT_GT(text, 0) << "the question's text shows beside the sign";
}
