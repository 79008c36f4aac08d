// The page dialogs of the menu bar as a person uses them: 页面 → 颜色设置's
// preset taken with a held click, 系统工具 → 启动页面设置's tree row and list
// row clicked, moved and saved with held clicks; 页面 → 翻屏设置's interval
// typed and its switch clicked; a quote list's column title picked from the
// title row's menu.
#include <gtest/gtest.h>

#include <string>

#include "ColourShare.h"
#include "FrameFixture.h"
#include "GridPage.h"
#include "GuestTerminalFixture.h"
#include "ListRowClick.h"
#include "RetypeBox.h"
#include "app/ViewRefreshPeriods.h"
#include "app/DlgTimeSet.h"
#include "lists/MyStockView.h"
#include "lists/MyTitleChange.h"
#include "pages/ChildFrame.h"
#include "pages/DefaultPages.h"
#include "pages/MyColorDlg.h"
#include "pages/PageTemplate.h"
#include "pages/StartPageSetDlg.h"
#include "pages/Tree.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/TreeCtrl.h"

using namespace platform::ui;

namespace {

using PageColorsByHand = GuestTerminalTest;
using PageTurnByHand = GuestTerminalTest;
using ColumnTitleByHand = GuestTerminalTest;

// Fixture for the start page test: a main frame is made and the default template folder exists
// before the test body runs, so pages can be written there before the dialog opens and lists them.
class StartPagesByHand : public MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        MakeFrame();
        platform::CreateFolders("TPT\\DEFAULT_TPT");
    }
    // The name carries its extension, so "GOLD.TPT" becomes TPT\DEFAULT_TPT\GOLD.TPT. A failing
    // ASSERT leaves only this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well.
    void WritePage(const std::string& name) {
        auto page = ChartLeaf("00700", DATATYPE_DAY, 1000, 700);
        page->m_bActive = 1;
        AssignNodeKeys(*page);
        ASSERT_TRUE(WritePageTemplateFile("TPT\\DEFAULT_TPT\\" + name, *page, {}));
    }
};

// A person's held click on the tree's item, its group opened first by a
// double click on the group when the item is out of sight.
bool ClickTreeItemAsPerson(TreeCtrl& tree, TreeItem group, TreeItem item) {
    // An empty rectangle is taken to mean that the item is not in sight, usually because its group
    // is closed. An item already in sight skips the double click, which could close the group
    // again.
    if (tree.GetItemRect(item).IsEmpty()) {
        const Rect place = tree.GetItemRect(group);
        if (place.IsEmpty()) return false;
        // The click goes 20 to the right of the row's left edge at mid height: a row at left 0,
        // top 40 and 18 high is hit at (20, 49).
        DoubleClickAsPerson(tree, Point{place.left + 20, place.top + place.Height() / 2});
        ProcessPendingEvents();
    }
    // Asked again because opening the group gives the item a place it did not have before; if it
    // is still empty, nothing is clicked and the caller gets false.
    const Rect place = tree.GetItemRect(item);
    if (place.IsEmpty()) return false;
    ClickAsPerson(tree, Point{place.left + 10, place.top + place.Height() / 2});
    return true;
}

}  // namespace

TEST_F(PageColorsByHand, APresetTakenWithAHeldClickRepaintsTheChartInItsColoursAndMarksThePage) {
    ASSERT_NO_FATAL_FAILURE(StartApp());
    // The white scheme, whose charts paint in the page's colours (the shipped
    // skin paints its own picture under them).
    ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "页面", "素雅纯白(TV版)"));
    ProcessPendingEvents();
    // This reference is read again after the dialog has closed, so the test relies on the preset
    // recolouring the same frame.
    CChildFrame& page = *frame->PageBook().ShownFrame();
    const ColorRef white = Rgb(255, 255, 255);
    ASSERT_EQ(page.m_Colors.m_PageColor[0], white);
    // Cleared so that the mark of 1 checked at the end can only come from what happens after this
    // point.
    frame->PageBook().SetShownModify(0);
    int category = -1;
    bool ended = false;
    // Set up before the menu pick, since the callback has to work the dialog while it is open. It
    // writes to the locals above by reference.
    const WindowWatch watch = WhenShown<CMyColor_dlg>([&](CMyColor_dlg& colours) {
        category = colours.CurrentCategory();
        EXPECT_TRUE(ClickButtonAsPerson(colours, "套色一"));
        ended = IsModalEnded(colours);
        // Closes the dialog if the click did not, so a failure shows in the checks instead of
        // leaving the dialog open. The result is stored first, so this close cannot make it pass.
        if (!ended) colours.EndDialog(CMyColor_dlg::IDC_CANCEL_EDITS);
    });
    ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "页面", "颜色设置"));
    ProcessPendingEvents();
    EXPECT_TRUE(watch.Acted());
    EXPECT_TRUE(ended) << "the held click on the preset closed the dialog";
    EXPECT_EQ(category, CMyColor_dlg::kChart) << "the active chart opens the chart window's colours";
    const ColorRef background = page.m_Colors.m_PageColor[0];
    EXPECT_NE(background, white) << "the preset's background";
    EXPECT_GT(ShareOf(*chart, background), 0.5) << "the chart repainted in it";
    EXPECT_EQ(frame->PageBook().ShownModify(), 1);
}

TEST_F(StartPagesByHand, ThePageAddedAndMovedUpWithHeldClicksIsTheFirstStartPageWrittenAtOk) {
    ASSERT_NO_FATAL_FAILURE(WritePage("GOLD.TPT"));
    ASSERT_NO_FATAL_FAILURE(WritePage("SILVER.TPT"));
    // One entry is seeded, so the dialog's list starts with a single row and the added page
    // becomes row 1.
    platform::ProfileWriteString("setup.ini", "DEFAULT_TPT", "Custom", "MINE.TPT.C,");
    bool ended = false;
    std::string picked;
    const WindowWatch watch = WhenShown<CStartPageSetDlg>([&](CStartPageSetDlg& pages) {
        TreeCtrl& tree = pages.m_wndTree;
        const TreeItem defaults = tree.GetRootItem(0);
        // The child at index 1 is used below, so the count is checked first. The dialog is ended
        // by hand before returning, as a bare return would leave it open.
        if (tree.GetChildCount(defaults) != 2) {
            ADD_FAILURE() << "the two default pages under 默认页面";
            pages.EndDialog(IDCANCEL);
            return;
        }
        const TreeItem silver = tree.GetChildItem(defaults, 1);
        picked = tree.GetItemText(silver);
        EXPECT_TRUE(ClickTreeItemAsPerson(tree, defaults, silver));
        EXPECT_TRUE(ClickButtonAsPerson(pages, CStartPageSetDlg::IDC_ADD));
        EXPECT_EQ(pages.m_wndList.GetCount(), 2) << "SILVER added";
        // Row 1 is the page just added below MINE; moving it up once makes the order SILVER, MINE.
        EXPECT_TRUE(ClickListRowAsPerson(pages.m_wndList, 1));
        EXPECT_TRUE(ClickButtonAsPerson(pages, CStartPageSetDlg::IDC_UP));
        EXPECT_TRUE(ClickButtonAsPerson(pages, CStartPageSetDlg::IDC_SAVE));
        EXPECT_TRUE(ClickButtonAsPerson(pages, IDOK));
        ended = IsModalEnded(pages);
        if (!ended) pages.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "系统工具", "启动页面设置"));
    ProcessPendingEvents();
    EXPECT_TRUE(watch.Acted());
    EXPECT_TRUE(ended) << "the held click on OK closed the dialog";
    EXPECT_EQ(picked, "SILVER");
    EXPECT_EQ(platform::ProfileGetString("setup.ini", "DEFAULT_TPT", "Default", "", 5120), "SILVER.TPT.D,");
    // The whole list in its new order, with the seeded entry kept behind the added one; the
    // Default key above holds only the default page's entry.
    EXPECT_EQ(platform::ProfileGetString("setup.ini", "DEFAULT_TPT", "Custom", "", 5120), "SILVER.TPT.D,MINE.TPT.C,");
}

TEST_F(PageTurnByHand, TheIntervalTypedAndTheSwitchClickedAreKeptAndTurnTheChartAfterAHeldClickOnOk) {
    ASSERT_NO_FATAL_FAILURE(StartApp());
    CTree* active = SearchActive(frame->PageBook().ShownRoot());
    ASSERT_NE(active, nullptr);
    // The switch must start off, because the single click below flips it; on a chart already
    // turning, the click would stop it.
    ASSERT_FALSE(frame->PageBook().ShownFrame()->IsPageTurning(active));
    std::string shownInterval;
    bool ended = false;
    const WindowWatch watch = WhenShown<CDlgTimeSet>([&](CDlgTimeSet& turn) {
        // Read before retyping, so it is the interval the dialog opened with. The typed 15 differs
        // from it, so an unchanged setting cannot pass.
        shownInterval = turn.ItemText(CDlgTimeSet::IDC_INTERVAL);
        RetypeAsPerson(turn, CDlgTimeSet::IDC_INTERVAL, "15");
        EXPECT_TRUE(ClickButtonAsPerson(turn, CDlgTimeSet::IDC_AUTO_TURN));
        EXPECT_TRUE(ClickButtonAsPerson(turn, IDOK));
        ended = IsModalEnded(turn);
        if (!ended) turn.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "页面", "翻屏设置"));
    ProcessPendingEvents();
    EXPECT_TRUE(watch.Acted());
    EXPECT_EQ(shownInterval, "10") << "the shipped interval";
    EXPECT_TRUE(ended) << "the held click on OK closed the dialog";
    EXPECT_EQ(ReadTimeFromDtime("CDrawGraphView", "Time"), 15) << "the typed interval is kept";
    EXPECT_TRUE(frame->PageBook().ShownFrame()->IsPageTurning(active)) << "the clicked switch turns the chart";
}

TEST_F(ColumnTitleByHand, TheTitleClickedInThePickerFromTheTitleRowsMenuIsTheColumnsAfterAHeldClickOnOk) {
    ASSERT_NO_FATAL_FAILURE(StartTerminal());
    OpenGridPage(*frame);
    auto* grid = dynamic_cast<CMyStockView*>(frame->PageBook().ShownFrame()->ViewOf(frame->PageBook().ShownRoot()));
    ASSERT_NE(grid, nullptr);
    // Confirms that the right click below lands on this title: with columns 120 wide, x = 420
    // falls between 360 and 480, which is index 3.
    ASSERT_EQ(grid->Titles().at(3), "涨跌");
    std::string picked;
    bool ended = false;
    const WindowWatch watch = WhenShown<CMyTitleChange>([&](CMyTitleChange& titles) {
        // Looked up by its text, so the test does not depend on the order of the picker's rows.
        const int row = titles.Titles().FindStringExact("开盘价");
        picked = titles.Titles().GetText(row);
        EXPECT_TRUE(ClickListRowAsPerson(titles.Titles(), row)) << "开盘价 in sight";
        EXPECT_TRUE(ClickButtonAsPerson(titles, IDOK));
        ended = IsModalEnded(titles);
        if (!ended) titles.EndDialog(IDCANCEL);
    });
    // The right click on 涨跌's title, the fourth of four columns of 120.
    ASSERT_TRUE(ChooseFromContextMenu(*grid, Point{420, 6}, {"基本行情", "基本行情数据"}));
    ProcessPendingEvents();
    EXPECT_TRUE(watch.Acted());
    EXPECT_EQ(picked, "开盘价");
    EXPECT_TRUE(ended) << "the held click on OK closed the picker";
    // All four titles are compared, so a change to the wrong column or an added column fails too.
    const std::vector<std::string> titles{"代码", "商品名称", "最新价", "开盘价"};
    EXPECT_EQ(grid->Titles(), titles);
    EXPECT_EQ(frame->PageBook().ShownRoot()->m_TitleList, titles) << "the page keeps it";
}
