// The quote grid through the real frame against the agent peer: a page's
// quote list shows rows of the demo market's codes, subscribes them, and a
// trade changes and flashes the cells of its own row only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BarButtonClick.h"
#include "DevaAppFixture.h"
#include "GridPage.h"
#include "GuestTerminalFixture.h"
#include "MenuBarPick.h"
#include "PageMenuPick.h"
#include "account/NewLoginDlg.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "app/MainMenu.h"
#include "chart/ChartSettings.h"
#include "pages/PageViewType.h"
#include "common/TextTrim.h"
#include "feed/CurrentViewOfCode.h"
#include "common/controls/BitComboBox.h"
#include "lists/AddStock.h"
#include "lists/CodeListFile.h"
#include "lists/GridColors.h"
#include "lists/KeyBoardDlg.h"
#include "lists/MetalStockView.h"
#include "lists/MyStockView.h"
#include "lists/StockDlg.h"
#include "market/AllCodeInfo.h"
#include "market/GB_ControlData.h"
#include "market/QuoteFieldTitles.h"
#include "chart/DrawGraphView.h"
#include "market/DrawViewInfo.h"
#include "pages/ChildFrame.h"
#include "pages/PageViews.h"
#include "pages/DrawGraphDoc.h"
#include "pages/PageMenus.h"
#include "pages/PageTemplate.h"
#include "pages/Tree.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/ScrollCodes.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"
#include "testing/LoginPeers.h"

using namespace platform::ui;

namespace {

// Runs the terminal against the agent peer with a quote-list page open. StartOnGridPage() is the
// usual first step and fills `grid`; tests that need other exchanges, codes or views call
// StartTerminal() and OpenGridPage() themselves and find their view through the page book.
class QuoteGridPageTest : public GuestTerminalTest {
protected:
    // The grid page of the demo codes shown, as GridPage.h makes it; its
    // grid, null when none shows.
    CMyStockView* OpenGrid() {
        OpenGridPage(*frame);
        // A fatal assertion inside OpenGridPage() leaves only that function, so the failure has to
        // be looked for here before the page is used.
        if (HasFatalFailure()) return nullptr;
        CChildFrame* page = frame->PageBook().ShownFrame();
        EXPECT_NE(page, nullptr) << "the grid page is shown";
        return page ? dynamic_cast<CMyStockView*>(page->ViewOf(frame->PageBook().ShownRoot())) : nullptr;
    }
    // The terminal started on that page.
    void StartOnGridPage() {
        ASSERT_NO_FATAL_FAILURE(StartTerminal());
        grid = OpenGrid();
        ASSERT_NE(grid, nullptr) << "a quote-list pane shows the grid";
    }
    // Codes can carry trailing blanks, such as "00700 ", and those from the editor need not.
    // Trimming lets a test compare a list without regard to that padding.
    static std::vector<std::string> Trimmed(const std::vector<std::string>& codes) {
        std::vector<std::string> trimmed;
        for (const std::string& code : codes) trimmed.emplace_back(TrimRight(code));
        return trimmed;
    }
    // True when the exact colour occurs anywhere in the rectangle; its right and bottom edges are
    // left out and cut to the image.
    static bool Shows(const Bitmap& image, const Rect& rect, ColorRef color) {
        for (int y = rect.top; y < rect.bottom && y < image.Height(); ++y)
            for (int x = rect.left; x < rect.right && x < image.Width(); ++x)
                if (image.GetPixel(x, y) == color) return true;
        return false;
    }

    // Points to the page's view and does not own it. It is no longer valid once the page is closed
    // or its pane shows another view.
    CMyStockView* grid = nullptr;
};

TEST_F(QuoteGridPageTest, AQuoteListShowsTheDemoCodesAndATradeFlashesItsOwnRowOnly) {
    ASSERT_NO_FATAL_FAILURE(StartOnGridPage());
    CMainFrame& frame = *this->frame;
    ASSERT_EQ(grid->Rows().size(), 3u);
    // A row without code information could show no quote, so this must hold before any trade is
    // sent.
    for (const auto& row : grid->Rows()) EXPECT_NE(row->m_pInfo, nullptr) << row->m_szCode << " is a demo code";

    // Collects the shown page's codes anew, so that the list read next belongs to this page.
    frame.CodeRouter().CollectPageCodes(*frame.PageBook().ShownPage());
    const std::vector<std::string> subscribed = g_CurrentViewOfCode.QuoteCodes();
    for (const char* code : {"00700", "000001", "000300"})
        EXPECT_NE(std::find(subscribed.begin(), subscribed.end(), code), subscribed.end()) << code << " is subscribed";
    // The subscription has to arrive at the peer, not just stand in the program's own list.
    EXPECT_TRUE(ProcessEventsUntil([&] { return peers->Agent().Received().find("000300") != std::string::npos; }));

    const int title = grid->TitleHeight();
    const int row = grid->RowHeight();
    // The cell of the last price in row 1. The first two columns end at x = 240 and this one is
    // 120 wide; the title takes the space above row 0.
    const Rect latestOf1{240, title + row, 360, title + 2 * row};
    const Rect latestOf0{240, title, 360, title + row};
    const ColorRef flash = GridColorsOf(g_nSkinType).flashText;
    // The flash colour must not be in the cell beforehand, or finding it after the trade would
    // mean nothing.
    ASSERT_FALSE(Shows(RenderClientArea(*grid), latestOf1, flash));

    // The trade's price 312345 is shown as 3123.45, since this code has two decimals. 000001
    // stands in row 1 of the grid.
    peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "1030", 0x25)) +
                                StuffFrame(TradePacket("000001", {{1, "312345"}, {3, "5"}, {5, "900"}}, "103000", 0x4A)));
    CStock* stock = FindCodeInfo("000001")->m_pStock.get();
    ASSERT_TRUE(ProcessEventsUntil([&] { return grid->FlashedColumns(1).any(); })) << TodaysLog();
    EXPECT_EQ(stock->GetFieldText(FIELD_LATEST).value_or(""), "3123.45");
    EXPECT_TRUE(grid->FlashedColumns(1).test(2)) << "the last price flashes";
    EXPECT_FALSE(grid->FlashedColumns(1).test(1)) << "the name does not";
    EXPECT_TRUE(grid->FlashedColumns(0).none());
    EXPECT_TRUE(grid->FlashedColumns(2).none()) << "the other rows are not touched";
    // Painted once and kept, so that both cells are judged by the same moment of the flash.
    const Bitmap flashed = RenderClientArea(*grid);
    EXPECT_TRUE(Shows(flashed, latestOf1, flash)) << "the changed cell is drawn in the flash colour";
    EXPECT_FALSE(Shows(flashed, latestOf0, flash));

    // The timer counts the flash down and the row returns to its steady colours.
    ASSERT_TRUE(ProcessEventsUntil([&] { return grid->FlashedColumns(1).none(); }, 5000));
    // The countdown on the stock has to end at 0 together with the grid's marks; a rest would mean
    // that the flash is not over.
    EXPECT_EQ(stock->m_nFlashTime, 0);
    EXPECT_FALSE(Shows(RenderClientArea(*grid), latestOf1, flash));

    EXPECT_EQ(ExitApp(), 0);
}

TEST_F(QuoteGridPageTest, ACodeChosenInTheKeyboardWizardJoinsTheGridOfTheActivePage) {
    ASSERT_NO_FATAL_FAILURE(StartOnGridPage());
    CMainFrame& frame = *this->frame;
    CKeyBoardDlg* wizard = frame.SideBar().KeyboardWizard();
    ASSERT_NE(wizard, nullptr);

    // 小米集团-W, initials XMJTW, typed into the grid.
    TypeIntoWindow(*grid, "x");
    ASSERT_TRUE(wizard->IsVisible()) << "a letter typed in the grid opens the wizard";
    // Only the remaining initials are typed here. The "x" that opened the wizard must already have
    // been passed on to its box to make XMJTW.
    TypeIntoWindow(wizard->EditBox(), "mjtw");
    ASSERT_GE(wizard->List().GetCount(), 1);
    // Sends no text, just the Enter key, which takes the entry chosen in the list.
    TypeIntoWindow(wizard->EditBox(), "", VK_RETURN);
    ASSERT_TRUE(ProcessEventsUntil([&] { return grid->Codes().size() == 4; })) << TodaysLog();
    // Compares the first five characters because the code may be padded with blanks.
    EXPECT_EQ(grid->Codes().front().substr(0, 5), "01810") << "the chosen code is the grid's first row";
    EXPECT_EQ(frame.PageBook().ShownRoot()->m_CodeList.front().substr(0, 5), "01810") << "and the page's";
    EXPECT_NE(grid->Rows().front()->m_pInfo, nullptr);
    // The grid can show the row before the request reaches the peer, so this is waited for
    // separately.
    EXPECT_TRUE(ProcessEventsUntil([&] { return peers->Agent().Received().find("01810") != std::string::npos; }))
        << "the new row is subscribed";

    EXPECT_EQ(ExitApp(), 0);
}

}  // namespace

TEST_F(QuoteGridPageTest, AListEditedFromThePageMenuIsShownSubscribedExportedAndSavedWithThePage) {
    ASSERT_NO_FATAL_FAILURE(StartOnGridPage());
    CMainFrame& frame = *this->frame;
    frame.CodeRouter().CollectPageCodes(*frame.PageBook().ShownPage());
    // The list to compare with after the cancelled edit.
    const std::vector<std::string> subscribedBefore = g_CurrentViewOfCode.QuoteCodes();

    // A cancelled editor leaves the rows and the subscriptions.
    {
        // Empties the list inside the editor and then cancels. An editor working directly on the
        // page's list would lose the rows here.
        ScopedModalAnswer answer([](Window& window) {
            if (auto* editor = dynamic_cast<CAddStock*>(&window)) editor->OnDeleteall();
            return IDCANCEL;
        });
        ASSERT_TRUE(PickPageMenuItemOf(*frame.PageBook().ShownFrame(), *grid, page_cmd::kAddCode));
    }
    EXPECT_EQ(Trimmed(grid->Codes()), (std::vector<std::string>{"00700", "000001", "000300"}));
    EXPECT_EQ(g_CurrentViewOfCode.QuoteCodes(), subscribedBefore);

    // The page menu's "新增商品": 000001 removed, 汇丰控股 found and added, the list exported.
    ScopedFileDialogAnswer file([](const FileDialogRequest& request) -> std::optional<std::string> {
        // Answers only a dialog for saving; one for opening gets no file.
        return request.save ? std::optional<std::string>("mine.lst") : std::nullopt;
    });
    {
        int shown = 0;
        ScopedModalAnswer answer([&](Window& window) {
            auto* editor = dynamic_cast<CAddStock*>(&window);
            // The counter goes up only for a code editor, since the first half of the condition
            // ends the check for other windows. A second editor would be cancelled and then fail
            // the count below.
            if (!editor || shown++ > 0) return IDCANCEL;
            // Index 1 is 000001, the second of the page's three codes. The selection must be set
            // before OnRemove(), which takes no argument.
            editor->Chosen().SetCurSel(1);
            editor->OnRemove();
            editor->OnSearchFocus();
            // The search text must be in the box before OnSearch(), and the code must have been
            // found before OnAddCode() can add it.
            editor->SearchText().SetText("汇丰");
            editor->OnSearch();
            editor->OnAddCode();
            editor->OnSaveList();
            return IDOK;
        });
        ASSERT_TRUE(PickPageMenuItemOf(*frame.PageBook().ShownFrame(), *grid, page_cmd::kAddCode));
        EXPECT_EQ(shown, 1);
    }
    // Removing the middle code closes the gap and the new one goes to the end: 00700, 000001,
    // 000300 becomes 00700, 000300, 00005.
    const std::vector<std::string> edited{"00700", "000300", "00005"};
    EXPECT_EQ(Trimmed(grid->Codes()), edited);
    // The grid and the page's node each have a list. The node's is the one looked at here, since a
    // list changed only in the grid would be missing from the saved page.
    EXPECT_EQ(Trimmed(frame.PageBook().ShownRoot()->m_CodeList), edited) << "the page's node holds the list";
    ASSERT_EQ(grid->Rows().size(), 3u);
    EXPECT_NE(grid->Rows()[2]->m_pInfo, nullptr);
    EXPECT_TRUE(ProcessEventsUntil([&] { return peers->Agent().Received().find("00005") != std::string::npos; }))
        << "the new row is subscribed";
    // The codes are written as the list holds them, the page's padding kept.
    EXPECT_EQ(platform::ReadWholeFile("mine.lst").value_or(""),
              std::string(kCodeListMarker) + "\r\n00700 \r\n000300\r\n00005\r\n");

    // The page saved and opened again shows the edited list.
    EXPECT_EQ(frame.PageBook().OnFileSave(), 1);
    // From here on `grid` must not be used: its page is closed, and the reopened one has a view of
    // its own.
    ASSERT_TRUE(frame.PageBook().CloseSectionPages(frame.PageBook().Section()));
    frame.PageBook().OpenPageTabs(CMainFrame::kStartSection, "GRID.TPT");
    ASSERT_NE(frame.PageBook().ShownFrame(), nullptr);
    // Looks the view up afresh from the reopened page.
    auto* reopened = dynamic_cast<CMyStockView*>(frame.PageBook().ShownFrame()->ViewOf(frame.PageBook().ShownRoot()));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(Trimmed(reopened->Codes()), edited);

    EXPECT_EQ(ExitApp(), 0);
}

TEST_F(QuoteGridPageTest, TheTitleSettingsCommandReachesTheGridAndTheColumnsFollowTheDialog) {
    ASSERT_NO_FATAL_FAILURE(StartOnGridPage());
    CMainFrame& frame = *this->frame;
    {
        ScopedModalAnswer answer([](Window& window) {
            auto* dialog = dynamic_cast<CStockDlg*>(&window);
            if (!dialog) return IDCANCEL;
            // The selection counts from 0, so 3 is the fourth and last heading. Removing it and
            // adding another puts the new one in the same place, as column 3.
            dialog->Chosen().SetCurSel(3);  // 涨跌
            dialog->OnRemove();
            // Finds the heading by its whole text, so the test does not depend on the order of the
            // available list.
            dialog->Available().SetCurSel(dialog->Available().FindStringExact("开盘价"));
            dialog->OnAdd();
            return IDOK;
        });
        // The menu bar's 抬头设置, which the frame hands to the active pane's view.
        Window* view = frame.PageBook().ShownFrame()->ActiveView();
        // The menu command goes to the active view, so the grid must be that view before the item
        // is picked.
        ASSERT_EQ(view, grid);
        ASSERT_TRUE(PickMenuBarItemOf(frame, CMyStockView::kTitleSettings));
    }
    const std::vector<std::string> titles{"代码", "商品名称", "最新价", "开盘价"};
    EXPECT_EQ(grid->Titles(), titles);
    // The page's node has to follow the grid, since it is the node that holds the page's headings.
    EXPECT_EQ(frame.PageBook().ShownRoot()->m_TitleList, titles);
    // The heading's text alone is not enough: the column must also read the opening price's field.
    EXPECT_EQ(grid->ColumnIds()[3], FIELD_OPEN);
    EXPECT_EQ(grid->Widths()[2], 120) << "a kept column keeps its width";

    EXPECT_EQ(ExitApp(), 0);
}

TEST_F(QuoteGridPageTest, ADoubleClickedRowOpensItsTimeSharingPageWithThePaneAlone) {
    ASSERT_NO_FATAL_FAILURE(StartOnGridPage());
    CMainFrame& frame = *this->frame;
    // Packs the point as a mouse message carries it: y in the upper 16 bits, x in the lower. One
    // title height, one row height and 5 more pixels land just inside row 1, at x = 50.
    const LParam secondRow = static_cast<LParam>(((grid->TitleHeight() + grid->RowHeight() + 5) << 16) | 50);
    grid->SendMessage(WM_LBUTTONDBLCLK, 0, secondRow);
    // The node is looked up after the double click, because its view type and code are what the
    // click changes.
    CTree* node = SearchActive(frame.PageBook().ShownRoot());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->m_nPageViewType, PageViewType::TimeSharing) << "a new list's screen kind opens the time-sharing page";
    ASSERT_NE(node->DrawViewInfo(), nullptr);
    // Row 1 of the demo list holds 000001, so the page took the clicked row and not the first.
    EXPECT_EQ(node->DrawViewInfo()->m_strCode, "000001");
    EXPECT_NE(frame.PageBook().ShownRoot()->m_nZoom, 0) << "the page shows the pane alone";
    // The pane's view has been replaced; a grid still found here would mean that only the node's
    // type had changed.
    EXPECT_EQ(dynamic_cast<CMyStockView*>(frame.PageBook().ShownFrame()->ViewOf(node)), nullptr);

    EXPECT_EQ(ExitApp(), 0);
}

TEST_F(QuoteGridPageTest, TheHistoryCommandOpensTheSelectedRowsChartInTheGridsPane) {
    ASSERT_NO_FATAL_FAILURE(StartOnGridPage());
    CMainFrame& frame = *this->frame;
    grid->SetSelectedRow(2);
    // A list of no screen kind of 1 to 5, whose double click on a row opens its chart.
    frame.PageBook().ShownRoot()->m_nListMode = 0;
    // The middle of row 2, allowing for scrolling. With a title of 30, rows of 20 and nothing
    // scrolled it is 30 + 2 * 20 + 10 = 80.
    const int rowY = grid->TitleHeight() + (2 - grid->FirstVisibleRow()) * grid->RowHeight() + grid->RowHeight() / 2;
    // Sends press, release and double click, as a mouse does, so that the row is also selected on
    // the way.
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(40, rowY));
    grid->SendMessage(WM_LBUTTONUP, 0, MakeLParam(40, rowY));
    grid->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MakeLParam(40, rowY));
    CTree* node = SearchActive(frame.PageBook().ShownRoot());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->m_nPageViewType, PageViewType::HistoryChart);
    ASSERT_NE(node->DrawViewInfo(), nullptr);
    // The selected row 2 holds 000300; another code would mean that the click or the selection
    // missed the row.
    EXPECT_EQ(node->DrawViewInfo()->m_strCode, "000300");
    EXPECT_NE(dynamic_cast<CDrawGraphView*>(frame.PageBook().ShownFrame()->ViewOf(node)), nullptr) << "the chart is shown";

    EXPECT_EQ(ExitApp(), 0);
}

TEST_F(QuoteGridPageTest, TheMetalsAndOilPagesShowTheirShippedFilesHeadingsAndALiveTradeOnItsRow) {
    ASSERT_NO_FATAL_FAILURE(StartTerminal({"GJS", "COMX", "NYMX", "IPE"}));
    CMainFrame& frame = *this->frame;
    // Turns the grid's rows into texts that can be compared: a heading row becomes "#" and its
    // label, other rows their code without the padding.
    const auto rowsOf = [](const CMyStockView& grid) {
        std::vector<std::string> rows;
        for (const auto& row : grid.Rows())
            rows.emplace_back(row->m_bRowKind == 0 ? std::string("#") + row->m_szLabel : std::string(TrimRight(row->m_szCode)));
        return rows;
    };
    struct Case {
        int viewType;
        std::vector<std::string> rows;
    };
    // The metals come last on purpose, since the page of the last case stays open and the rest of
    // the test works on it.
    const Case cases[] = {
        {PageViewType::OilList, {"#纽约能源", "CL", "NG", "HO", "#伦敦能源", "BRN", "GOIL"}},
        {PageViewType::MetalList, {"#贵金属现货", "XAU", "XAG", "XPT", "XPD", "#纽约金属", "GC", "SI", "HG"}},
    };
    // Hides the fixture's member of the same name, which has another type and is not set in this
    // test. After the loop it points to the metals grid.
    CMetalStockView* grid = nullptr;
    for (const Case& c : cases) {
        OpenGridPage(frame, c.viewType);
        ASSERT_NE(frame.PageBook().ShownFrame(), nullptr);
        grid = dynamic_cast<CMetalStockView*>(frame.PageBook().ShownFrame()->ViewOf(frame.PageBook().ShownRoot()));
        ASSERT_NE(grid, nullptr) << c.viewType << " shows the metals grid";
        EXPECT_EQ(grid->Kind(), PageViewRowOf(c.viewType)->list);
        EXPECT_EQ(rowsOf(*grid), c.rows) << "the page's own codes give way to the file's";
    }

    frame.CodeRouter().CollectPageCodes(*frame.PageBook().ShownPage());
    const std::vector<std::string> subscribed = g_CurrentViewOfCode.QuoteCodes();
    for (const char* code : {"XAU", "XAG", "HG"})
        EXPECT_NE(std::find(subscribed.begin(), subscribed.end(), code), subscribed.end()) << code << " is subscribed";

    // The heading rows paint their band; a trade flashes its own row only.
    const int title = grid->TitleHeight();
    const int row = grid->RowHeight();
    // Row 0 is the heading of the spot metals. The point lies 5 pixels below its top edge, on the
    // band.
    EXPECT_EQ(RenderClientArea(*grid).GetPixel(200, title + 5), CMetalStockView::kLabelBand);
    // XAG is row 2 of the metals: the heading is row 0 and XAU row 1.
    peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "1030", 0x25)) +
                                StuffFrame(TradePacket("XAG", {{1, "2512"}, {3, "5"}, {5, "900"}}, "103000", 0x4A)));
    ASSERT_TRUE(ProcessEventsUntil([&] { return grid->FlashedColumns(2).any(); })) << TodaysLog();
    EXPECT_TRUE(grid->FlashedColumns(2).test(2)) << "the last price flashes";
    // Covers the rows on both sides of XAG as well as both headings, rows 0 and 5.
    for (int other : {0, 1, 3, 5}) EXPECT_TRUE(grid->FlashedColumns(other).none()) << other;
    EXPECT_TRUE(Shows(RenderClientArea(*grid), Rect{240, title + 2 * row, 360, title + 3 * row},
                      GridColorsOf(g_nSkinType).flashText));

    // The page's row menu offers no code edits for this grid.
    std::vector<bool> enabled;
    SetPopupAnswerForTests([&](const Menu& menu) -> uint32_t {
        // The states can be read only while the popup is up, so they are copied out here.
        // Returning 0 picks no item.
        enabled = {menu.IsItemEnabled(page_cmd::kAddCode), menu.IsItemEnabled(page_cmd::kRemoveCode),
                   menu.IsItemEnabled(33670)};
        return 0;
    });
    // The right click falls on row 1, a row with a code, so the greyed edits are not a result of
    // clicking a heading.
    grid->SendMessage(WM_RBUTTONDOWN, 0, MakeLParam(50, title + row + 5));
    ProcessPendingEvents();
    // The answer refers to the local vector, so it is taken away before that goes out of scope.
    SetPopupAnswerForTests(nullptr);
    // The third item stays enabled, which shows that the menu was built and that the two edits
    // alone are greyed.
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, true}));

    EXPECT_EQ(ExitApp(), 0);
}

TEST_F(QuoteGridPageTest, TheMainMenusTitleSettingsReachTheActiveGridAndNothingElse) {
    ASSERT_NO_FATAL_FAILURE(StartTerminal());
    CMainFrame& frame = *this->frame;
    // The fifth popup of the menu bar, counting from 0.
    const Menu* pageMenu = frame.MenuBarWindow().GetMenu().SubMenu(4);
    ASSERT_NE(pageMenu, nullptr);
    ASSERT_TRUE(pageMenu->IsItemEnabled(ID_TITLE_SETTINGS_ITEM));
    struct Case {
        int viewType;
        int dialogs;
    };
    // Two kinds of grid that take the command and one pane that does not. The number of dialogs
    // doubles as the expected state of the item.
    const Case cases[] = {{PageViewType::QuoteList, 1}, {PageViewType::MetalList, 1}, {PageViewType::Blank, 0}};
    for (const Case& c : cases) {
        OpenGridPage(frame, c.viewType);
        CommandState state;
        state.id = ID_TITLE_SETTINGS_ITEM;
        // Fills in the state the way the menu would get it for the view now shown.
        frame.RouteCommandUpdate(state);
        EXPECT_EQ(state.enabled, c.dialogs == 1) << "offered only where a grid can take it " << c.viewType;
        int dialogs = 0;
        ScopedModalAnswer answer([&](Window& window) {
            // Counts the dialogs that really opened; the cancel leaves the page's columns as they
            // are for the next case.
            if (dynamic_cast<CStockDlg*>(&window)) ++dialogs;
            return IDCANCEL;
        });
        // Greyed where no grid takes it: then nothing is sent.
        EXPECT_EQ(PickMenuBarItemOf(frame, ID_TITLE_SETTINGS_ITEM), c.dialogs == 1);
        ProcessPendingEvents();
        // An enabled item whose command reaches no grid would pass the checks above and fail here
        // with 0 dialogs.
        EXPECT_EQ(dialogs, c.dialogs) << c.viewType;
    }

    EXPECT_EQ(ExitApp(), 0);
}

TEST_F(QuoteGridPageTest, AListLeftForTheTimeSharingPageComesBackAtTheRowsItShowed) {
    ASSERT_NO_FATAL_FAILURE(StartTerminal());
    CMainFrame& frame = *this->frame;
    std::vector<std::string> codes;
    // 30 rows of 00700 and 50 of 000001, then one of 000300 at the end: 81 rows. The list is long
    // enough to scroll, and 00700 stands only at the top.
    for (int i = 0; i < 80; ++i) codes.push_back(i < 30 ? "00700" : "000001");
    codes.push_back("000300");
    OpenGridPage(frame, PageViewType::QuoteList, codes);
    auto* grid = dynamic_cast<CMyStockView*>(frame.PageBook().ShownFrame()->ViewOf(frame.PageBook().ShownRoot()));
    ASSERT_NE(grid, nullptr);
    grid->OnVScroll(SB_BOTTOM, 0);
    // Both the pixel position and the first visible row are kept, since a list could come back at
    // the right row but shifted.
    const int top = grid->Top();
    const int first = grid->FirstVisibleRow();
    // Rows 0 to 29 are 00700. With the first visible row beyond 30 none of them shows, which the
    // check on the subscriptions relies on.
    ASSERT_GT(first, 30) << "the list is scrolled down to the rows of the other codes";
    grid->SetSelectedRow(first);
    // The page's menu, shown by a right click on that row.
    ASSERT_TRUE(PickPageMenuItemOf(*frame.PageBook().ShownFrame(), *grid, CMyStockView::kTimeScreen,
                                   Point{40, grid->TitleHeight() + grid->RowHeight() / 2}));
    CTree* node = SearchActive(frame.PageBook().ShownRoot());
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->m_nPageViewType, PageViewType::TimeSharing);

    // The time-sharing view now stands in the list's pane, so Escape has to be sent to it and not
    // to the old grid.
    Window* page = frame.PageBook().ShownFrame()->ViewOf(node);
    ASSERT_NE(page, nullptr);
    page->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    ProcessPendingEvents();
    // The list is looked up again, because the view opened on the way back need not be the one
    // that was left.
    auto* back = dynamic_cast<CMyStockView*>(frame.PageBook().ShownFrame()->ViewOf(SearchActive(frame.PageBook().ShownRoot())));
    ASSERT_NE(back, nullptr) << "Escape returns to the list";
    EXPECT_EQ(back->Top(), top);
    EXPECT_EQ(back->FirstVisibleRow(), first);
    // The codes this view has registered, which should be those of the rows it shows and not of
    // the whole list.
    std::vector<std::string> registered;
    for (const VIEW_CODE& entry : back->RegisteredCodes().Codes()) registered.emplace_back(TrimRight(entry.code));
    EXPECT_EQ(std::find(registered.begin(), registered.end(), "00700"), registered.end())
        << "the rows above are not subscribed";
    // 000300 is the last row and was in view at the bottom. Without this check an empty
    // registration would also pass.
    EXPECT_NE(std::find(registered.begin(), registered.end(), "000300"), registered.end());

    EXPECT_EQ(ExitApp(), 0);
}

TEST_F(QuoteGridPageTest, TheSchemeCommandsRepaintTheGridInTheirListColoursAndTheFramesAccents) {
    ASSERT_NO_FATAL_FAILURE(StartOnGridPage());
    CMainFrame& frame = *this->frame;
    struct Case {
        uint32_t command;
        int skin;
        ColorRef stripeA, stripeB, face;
    };
    // The red scheme stands last because the check of the flash below runs under whatever scheme
    // the loop leaves behind.
    const Case cases[] = {
        {33213, 3, 0xFCFFFA, 0xF0F0ED, 0xA04133},  // 蓝色海洋
        {33235, 4, 0x75420F, 0x663300, 0x000000},  // 海洋靛蓝
        {33212, 2, 0xF8F6FF, 0xE6E6F4, 0x2100BD},  // 红色地带
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        ASSERT_TRUE(PickMenuBarItemOf(frame, c.command));
        ProcessPendingEvents();
        ASSERT_EQ(g_nSkinType, c.skin);
        const Bitmap image = RenderClientArea(*grid);
        // The heights are read again for each scheme, so the points below fit the grid as it is
        // now painted.
        const int title = grid->TitleHeight();
        const int row = grid->RowHeight();
        // x = 1 lies at the very edge of the row, where the stripe shows and not the text of the
        // first cell. Row 0 has the second stripe colour and row 1 the first.
        EXPECT_EQ(image.GetPixel(1, title + 1), c.stripeB) << "row 0";
        EXPECT_EQ(image.GetPixel(1, title + row + 1), c.stripeA) << "row 1";
        // x = 600 lies beyond the last column, so the empty part of the client area is seen there.
        EXPECT_EQ(image.GetPixel(600, title + 1), c.face) << "right of the columns";
        EXPECT_EQ(image.GetPixel(60, 5), c.face) << "the title face";
    }
    // The flash text is the page frame's accent of the scheme.
    peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "1030", 0x25)) +
                                StuffFrame(TradePacket("000001", {{1, "312345"}, {3, "5"}, {5, "900"}}, "103000", 0x4A)));
    ASSERT_TRUE(ProcessEventsUntil([&] { return grid->FlashedColumns(1).any(); })) << TodaysLog();
    const int title = grid->TitleHeight();
    const int row = grid->RowHeight();
    // Compares the cell with the accent held by the page frame, so the list's flash colour and the
    // frame's accents cannot drift apart unnoticed.
    EXPECT_TRUE(Shows(RenderClientArea(*grid), Rect{240, title + row, 360, title + 2 * row},
                      frame.PageBook().ShownFrame()->m_Colors.m_crAccent2));
    EXPECT_EQ(frame.PageBook().ShownFrame()->m_Colors.m_crAccent2, 0x2100BDu) << "scheme 2's";

    EXPECT_EQ(ExitApp(), 0);
}

TEST_F(QuoteGridPageTest, TheCodeListEditorsExchangeChoiceWearsTheShippedComboFace) {
    ASSERT_NO_FATAL_FAILURE(StartTerminal());
    CMainFrame& frame = *this->frame;
    OpenGridPage(frame);
    const std::optional<Bitmap> left = Bitmap::LoadFile(CBitComboBox::kLeftPicture);
    const std::optional<Bitmap> right = Bitmap::LoadFile(CBitComboBox::kRightPicture);
    ASSERT_TRUE(left && right) << "the shipped pictures";
    // Filled while the editor is open. They stay empty if it or its drop list does not appear,
    // which the assertions after the dialog catch.
    std::optional<Bitmap> face, dropList;
    std::string shown;
    {
        ScopedModalAnswer answer([&](Window& window) {
            if (auto* editor = dynamic_cast<CAddStock*>(&window)) {
                // The pictures are taken inside the answer, because the editor's controls can be
                // drawn only as long as the dialog exists.
                face = RenderClientArea(editor->Exchanges());
                shown = editor->Exchanges().Text();
                ComboBox& exchanges = editor->Exchanges();
                // The list is opened until its contents are known, closed again and only then
                // drawn. The wait ends after 2000 ms, and the picture then stays empty.
                exchanges.ShowDropDown(true);
                if (ProcessEventsUntil([&] { return exchanges.DropListKnown(); }, 2000)) {
                    exchanges.ShowDropDown(false);
                    ProcessPendingEvents();
                    dropList = RenderDropList(exchanges);
                }
            }
            return IDCANCEL;
        });
        Window* grid = frame.PageBook().ShownFrame()->ViewOf(frame.PageBook().ShownRoot());
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(PickPageMenuItemOf(*frame.PageBook().ShownFrame(), *grid, page_cmd::kAddCode));
    }
    ASSERT_TRUE(face) << "the editor opened";
    EXPECT_EQ(face->GetPixel(1, 1), left->GetPixel(1, 1)) << "the left end";
    // The right picture is flush with the face's right end. With a face 100 wide and a picture 20
    // wide, x = 82 on the face is x = 2 in the picture.
    EXPECT_EQ(face->GetPixel(face->Width() - right->Width() + 2, 1), right->GetPixel(2, 1)) << "the right end";
    // Two pixels to the left of the right picture, at half height, so that the plain field is hit
    // and not a border.
    EXPECT_EQ(face->GetPixel(face->Width() - right->Width() - 2, face->Height() / 2), CBitComboBox::kNormalBack)
        << "the text field";
    EXPECT_FALSE(shown.empty()) << "an exchange is chosen";
    const std::optional<Bitmap> edge = Bitmap::LoadFile(CBitComboBox::kListLeftPicture);
    ASSERT_TRUE(edge) << "the shipped frame of the drop list";
    ASSERT_TRUE(dropList) << "the drop list opened";
    const int h = dropList->Height(), w = dropList->Width();
    EXPECT_EQ(dropList->GetPixel(0, h / 2), edge->GetPixel(0, 0)) << "the drop list's left edge";
    EXPECT_EQ(dropList->GetPixel(w / 2, h - 1), edge->GetPixel(0, 0)) << "its bottom edge";
    bool ink = false;
    // Leaves out a border of two pixels and starts to the right of the left picture's width, so
    // the frame is not taken for text. Both loops end at the first pixel in the text colour.
    for (int y = 2; y < h - 2 && !ink; ++y)
        for (int x = left->Width(); x < w - 2 && !ink; ++x) ink = dropList->GetPixel(x, y) == CBitComboBox::kNormalText;
    EXPECT_TRUE(ink) << "the exchanges' names in black on white";

    EXPECT_EQ(ExitApp(), 0);
}

TEST_F(QuoteGridPageTest, ACodeChosenOnALinkedPageJoinsItsGridAndIsSubscribed) {
    ASSERT_NO_FATAL_FAILURE(StartOnGridPage());
    CMainFrame& frame = *this->frame;
    CTreeList* page = frame.PageBook().ShownPage();
    ASSERT_NE(page, nullptr);
    // The grid takes a code chosen elsewhere in the frame because its page is linked, so the mark
    // is set before the code is sent.
    page->m_bLinked = 1;

    // 小米集团-W from the side bar's code box.
    frame.CodeRouter().AddStock("01810");
    ASSERT_TRUE(ProcessEventsUntil([&] { return grid->Codes().size() == 4; })) << "the linked page's grid takes it";
    // As with the keyboard wizard, the new code goes to the front and not to the end of the list.
    EXPECT_EQ(grid->Codes().front().substr(0, 5), "01810");
    EXPECT_TRUE(ProcessEventsUntil([&] { return peers->Agent().Received().find("01810") != std::string::npos; }))
        << "the new row is subscribed";

    EXPECT_EQ(ExitApp(), 0);
}

TEST_F(QuoteGridPageTest, AQuoteListsSectionChosenAgainStaysOpenAndAnyOtherSectionIsReopened) {
    ASSERT_NO_FATAL_FAILURE(StartTerminal());
    CMainFrame& frame = *this->frame;
    // The grid page as the only page of sections 9 and 10.
    OpenGridPage(frame);
    // Gives section 10 the same page file, so that the cases differ in their section and not in
    // their contents.
    ASSERT_TRUE(platform::ProfileWriteString("setup.ini", "TPT_CLASS", "Class10", "GRID.TPT.C,"));
    // Nothing is saved: a reopened page comes back from its file.
    ScopedModalAnswer noSave([](Window&) { return IDCANCEL; });
    struct Case {
        const char* what;
        uint32_t command;
        int section;
        bool kept;
    };
    // The order matters: each case starts from the section the one before it left open. The second
    // sees section 9 with its grid shown only because the first opened it.
    const Case cases[] = {
        {"the quote section from another one opens", CMainFrame::ID_SECTION_9, 9, false},
        {"chosen again with its grid shown it stays", CMainFrame::ID_SECTION_9, 9, true},
        {"the start section is reopened every time", 1525, 10, false},
        {"and so again", 1525, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(frame.PageBook().ShownRoot(), nullptr);
        // A mark that only the page open now carries.
        frame.PageBook().ShownRoot()->m_CodeList.push_back("MARK");
        // Goes through the bar's button, so the choice between keeping and reopening is made by
        // the frame's own command.
        ClickBarButton(frame, c.command);
        ProcessPendingEvents();
        EXPECT_EQ(frame.PageBook().Section(), c.section);
        ASSERT_NE(frame.PageBook().ShownRoot(), nullptr);
        // Read from the root after the click, since a reopened page has a new node and the old one
        // may be gone.
        const auto& codes = frame.PageBook().ShownRoot()->m_CodeList;
        // The mark was added in memory only. It is still there if the page was kept and missing if
        // the page was read from its file again.
        EXPECT_EQ(std::find(codes.begin(), codes.end(), "MARK") != codes.end(), c.kept);
        auto* grid = dynamic_cast<CMyStockView*>(frame.PageBook().ShownFrame()->ViewOf(frame.PageBook().ShownRoot()));
        ASSERT_NE(grid, nullptr);
        // The focus is checked just for the kept page, where the click on the bar has to hand it
        // back to the list.
        if (c.kept) {
            EXPECT_TRUE(grid->HasFocus()) << "the kept list has the focus";
        }
    }

    EXPECT_EQ(ExitApp(), 0);
}
