// The quote grid on a real window: rows from the code list, registration of
// the rows on screen, code changes, columns and their mouse handling, the
// painted cells and the flash of an update, through the document's routing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "ListTestNode.h"
#include "chart/ChartMessages.h"
#include "chart/ChartSettings.h"
#include "chart/ViewServices.h"
#include "feed/FeedMessages.h"
#include "feed/FeedResults.h"
#include "feed/CurrentViewOfCode.h"
#include "lists/AddStock.h"
#include "lists/GridColors.h"
#include "lists/MyStockView.h"
#include "lists/MyTitleChange.h"
#include "lists/QuoteListNode.h"
#include "lists/StockDlg.h"
#include "market/AllCodeInfo.h"
#include "market/QuoteFieldTitles.h"
#include "market/SeriesFilePaths.h"
#include "market/tests/StoreFixture.h"
#include "common/TextTrim.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/ScrollCodes.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// Packs a client point the way mouse messages carry it: y in the high 16 bits, x in the low 16.
// At(5, 3) gives 3 * 65536 + 5 = 196613. The mask keeps the sign bits of a negative x from
// overwriting y.
LParam At(int x, int y) { return static_cast<LParam>((y << 16) | (x & 0xFFFF)); }

// Three instruments of one exchange and a grid of 400 x 300 over a node with
// three columns of 100 pixels; the frame's services answer as a custom page.
class QuoteGrid : public StoreFixture {
protected:
    // Prepares the globals, the node and the host window but no view. A test may still change the
    // node here, since the view is bound to it only in Open. The service callbacks read the
    // fixture's fields when called, so a test can also switch page kind, page name or shortcut set
    // while a view is open.
    void SetUp() override {
        EnsureTestApplication();
        // Counts a modal window and presses OK for it, so a prompt raised inside a SendMessage
        // cannot block the test.
        SetModalAnswerForTests([this](Window&) { return ++prompts, IDOK; });
        ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "AU", "黄金"), Instrument("SHFE", "CU", "沪铜"),
                                   Instrument("SHFE", "AG", "白银")}),
                  1);
        g_nSkinType = 1;
        QuoteListServices& services = TheQuoteListServices();
        services.markPageModified = [this] { return ++modified, pageFound; };
        services.isDefaultTemplate = [this] { return defaultTemplate; };
        services.currentPageName = [this] { return pageName; };
        services.collectActivePageCodes = [this] { ++collected; };
        services.shortcutSet = [this] { return shortcutSet; };
        // The frame's sets as far as these tests' keys go: each asked action
        // is kept and runs the grid operation the sets give it.
        TheChartServices().shortcutAction = [this](int set, ShortcutAction action, Window& grid) {
            // Kept before the table is searched, so actions without a grid operation below, such
            // as PageUp, are recorded as well.
            asked.emplace_back(set, action);
            struct Run {
                ShortcutAction action;
                void (CMyStockView::*operation)();
            };
            // Maps the four actions whose effect on the grid the tests look at. The grid itself
            // does not act on Insert, for example: it asks for the action here, and EditCodeList
            // is then called back on the grid.
            static constexpr Run kRuns[] = {{ShortcutAction::Delete, &CMyStockView::DeleteSelectedCode},
                                            {ShortcutAction::Escape, &CMyStockView::RefreshCodeList},
                                            {ShortcutAction::Insert, &CMyStockView::EditCodeList},
                                            {ShortcutAction::Down, &CMyStockView::LineDown}};
            for (const Run& run : kRuns)
                if (run.action == action) (dynamic_cast<CMyStockView&>(grid).*run.operation)();
            return 1;
        };
        // Three titles of 100 pixels put the column edges at x = 100, 200 and 300, which leaves
        // the strip from 300 to 400 free to the right of the columns. The ids start at -1 and are
        // filled from the titles when a view is bound.
        node.list = QuoteListKind::Quotes;
        node.m_lfFont.height = -14;
        node.m_TitleList = {"代码", "最新价", "涨跌"};
        node.m_nTitleWidth.fill(100);
        node.m_nTitleId.fill(-1);
        ASSERT_TRUE(host.Create(nullptr, Rect{0, 0, 400, 300}, WS_POPUP));
        host.Show(ShowCommand::Show);
    }
    // The view goes before its host, because it is a child window of the host. Pending events are
    // drained last, so that nothing queued by this test reaches the next one.
    void TearDown() override {
        SetModalAnswerForTests(nullptr);
        view.reset();
        host.Destroy();
        ProcessPendingEvents();
    }
    // Puts the codes into the node first, then creates a view and binds it, since the rows are
    // built from the node's list at binding. It may be called again within a test and then
    // replaces the earlier view. A failed ASSERT in here leaves this function but not the calling
    // test.
    void Open(std::vector<std::string> codes, int height = 300) {
        node.m_CodeList = std::move(codes);
        view = std::make_unique<CMyStockView>();
        ASSERT_TRUE(view->Create(&host, Rect{0, 0, 400, height}, WS_CHILD | WS_VISIBLE));
        view->BindPane(PaneBinding(node));
    }
    // Stores a quote for a loaded code; the code must be one of the three of SetUp, because the
    // lookup result is used unchecked. Prices are whole numbers with two decimals implied, so
    // 50000 against 49000 is 500.00 after 490.00, a rise of 10.00.
    void Quote(const char* code, int32_t price, int32_t previousClose) {
        tagALL_CODE_INFO* info = store.FindCodeInfo(code);
        tagQUOTE_SNAPSHOT snapshot{};
        std::memcpy(snapshot.code, info->m_szCode, 6);
        snapshot.decimals = 2;
        snapshot.latestPrice = price;
        snapshot.previousClose = previousClose;
        snapshot.validMark = 1;
        info->m_pStock->StoreSource(snapshot, 1, 0, nullptr);
    }
    // Lists the codes the view has registered, in registration order, which may differ from the
    // row order. Trailing blanks are cut so that the codes compare equal to plain literals.
    std::vector<std::string> Registered() {
        std::vector<std::string> codes;
        for (const VIEW_CODE& entry : view->RegisteredCodes().Codes()) codes.push_back(std::string(TrimRight(entry.code)));
        return codes;
    }
    // A press and release on the same point. The move message is sent too, so a click also passes
    // through the drag handling with no distance covered.
    void Click(int x, int y) { Press(x, y, x, y); }
    // Sends the three messages of a drag synchronously, so the grid has finished the drop when
    // this returns. Both points are client coordinates of the view.
    void Press(int x, int y, int toX, int toY) {
        view->SendMessage(WM_LBUTTONDOWN, 0, At(x, y));
        view->SendMessage(WM_MOUSEMOVE, 0, At(toX, toY));
        view->SendMessage(WM_LBUTTONUP, 0, At(toX, toY));
    }
    // Invalidates the whole client area first, so the picture reflects the present state and not
    // what an earlier paint left.
    Bitmap Painted() {
        view->Invalidate(true);
        return RenderClientArea(*view);
    }
    // Top of a row in an unscrolled grid: with a title and rows of 19 pixels, row 1 starts at 38.
    // RowTop(row + 1) serves as the exclusive bottom of a row. The scroll position is not taken
    // into account.
    int RowTop(int row) const { return view->TitleHeight() + row * view->RowHeight(); }
    // Whether any pixel of the rectangle has the colour.
    static bool Shows(const Bitmap& image, const Rect& rect, ColorRef color) {
        // The right and bottom edges are exclusive, so a cell's rectangle does not reach into its
        // neighbours. The match is exact: a pixel blended from text and background colour does not
        // count.
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if (image.GetPixel(x, y) == color) return true;
        return false;
    }

    // Members are destroyed in reverse order, so the view would go before the node it is bound to
    // and the host it sits in, even without TearDown.
    Window host;
    ListTestNode node;
    std::unique_ptr<CMyStockView> view;
    // Counts the requests to mark the page modified, including those answered with pageFound =
    // false, since the count is raised before the answer is given.
    int modified = 0;
    // Counts how often the view asked for the page's codes to be collected again. Tests compare it
    // with an earlier value where opening the view may already have raised it.
    int collected = 0;
    int prompts = 0;
    // The shortcut set the view is told is chosen. The tests use 2 and 3, plus 5 as a set for
    // which the keys tried do nothing.
    int shortcutSet = 2;
    std::vector<std::pair<int, ShortcutAction>> asked;
    // The answer to a request to mark the page modified. With false the view finds no page record
    // and gives up the deletion of a row.
    bool pageFound = true;
    // With true the page counts as a default one: code changes, the Delete key and the command for
    // adding and removing codes have no effect on it.
    bool defaultTemplate = false;
    std::string pageName = "A.TPT";
};

// The unknown code stays as a row without an instrument, so row numbers keep matching positions in
// the code list. Dropping it would shift the rows below against the node's list.
TEST_F(QuoteGrid, RowsFollowTheCodeListAndAnUnknownCodeKeepsItsPlaceholder) {
    Open({"AU", "XX", "CU"});
    ASSERT_EQ(view->Rows().size(), 3u);
    EXPECT_STREQ(view->Rows()[1]->m_szCode, "XX");
    EXPECT_EQ(view->Rows()[1]->m_pInfo, nullptr);
    EXPECT_NE(view->Rows()[2]->m_pInfo, nullptr) << "the code after an unknown one keeps its instrument";
    EXPECT_EQ(Registered(), (std::vector<std::string>{"AU", "CU"})) << "only known rows are registered";
    EXPECT_EQ(view->ColumnIds()[1], FIELD_LATEST);
    EXPECT_EQ(node.m_nTitleId[2], FIELD_CHANGE) << "the node's ids follow the titles";
    // The row height follows from the node's font: height -14 gives 19 here, and the font test
    // further down gets 64 from -46.
    EXPECT_EQ(view->RowHeight(), 19);
    EXPECT_EQ(view->TitleHeight(), 19);
}

TEST_F(QuoteGrid, ThePageTurnRollsTheRowsRoundAndKeepsTheShownCodesRegistered) {
    // Four of the five rows show; the last two are no instruments.
    Open({"AU", "CU", "AG", "XX", "YY"}, 19 + 2 * 19 + 10);
    // The quotes fill the price cells of the three known codes. The two unknown rows stay blank
    // there, which helps a turned list differ from the still one.
    for (const char* code : {"AU", "CU", "AG"}) Quote(code, 1000, 990);
    // Compares pixel by pixel over the size of the first image. Both come from the same view at an
    // unchanged size, so the bounds fit the second as well.
    const auto sameImage = [](const Bitmap& a, const Bitmap& b) {
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
        return true;
    };
    const Bitmap still = Painted();
    ASSERT_EQ(Registered(), (std::vector<std::string>{"AU", "CU", "AG"}));
    // Delivers the timer message by hand, so the turns are exact in number and no time has to
    // pass.
    const auto tick = [this] {
        view->SendMessage(WM_TIMER, CMyStockView::kPageTurnTimer);
        return Painted();
    };
    EXPECT_TRUE(sameImage(tick(), still)) << "the timer turns nothing until the page turn starts";

    view->SetRolling(true);
    EXPECT_FALSE(sameImage(tick(), still));
    // The data row is (shown row + turns) modulo the row count. After one turn row 0 shows data
    // row 1; after two, row 3 shows (3 + 2) % 5 = 0.
    EXPECT_EQ(view->DataRowOf(0), 1);
    tick();
    EXPECT_EQ(view->DataRowOf(3), 0) << "the list wraps round";
    EXPECT_EQ(Registered(), (std::vector<std::string>{"AU", "AG"})) << "the row that left is no longer registered";
    tick();
    tick();
    // This is the fifth tick since the page turn was started, one for each of the five rows, so
    // the turn count is back at 0. The tick sent before SetRolling(true) does not count.
    EXPECT_TRUE(sameImage(tick(), still)) << "after as many ticks as rows, the rows as before";
    EXPECT_EQ(view->TurnCount(), 0);

    // Leaves the list turned by one row, so that stopping has something to undo.
    tick();
    view->SetRolling(false);
    EXPECT_EQ(view->TurnCount(), 0);
    EXPECT_TRUE(sameImage(Painted(), still)) << "stopped, the list shows its own order";
}

// Ten characters go in and seven come out. EXPECT_STREQ also needs the terminator, as it would
// otherwise compare whatever follows the seventh character.
TEST_F(QuoteGrid, ALongCodeIsCutToSevenCharactersAndStaysTerminated) {
    Open({"ABCDEFGHIJ"});
    ASSERT_EQ(view->Rows().size(), 1u);
    EXPECT_STREQ(view->Rows()[0]->m_szCode, "ABCDEFG");
}

TEST_F(QuoteGrid, TheSelfSelectPageWritesItsFirstSixCodesEvenWhenEmpty) {
    pageName = "自选.TPT";
    Open({});
    EXPECT_TRUE(view->Rows().empty());
    EXPECT_TRUE(Registered().empty());
    // The default "unset" tells a key written with an empty value from a key not written at all;
    // the empty list has to overwrite an older entry.
    EXPECT_EQ(platform::ProfileGetString("setup.ini", "TQSTOCK", "CustomCode", "unset"), "");
    // Ten codes, of which six are written, each followed by a comma. The blank after "A" checks
    // that codes are trimmed before they are joined.
    node.m_CodeList = {"A ", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
    // Binding the same view again is enough to take over the node's new list; the window need not
    // be created anew.
    view->BindPane(PaneBinding(node));
    EXPECT_EQ(platform::ProfileGetString("setup.ini", "TQSTOCK", "CustomCode", ""), "A,B,C,D,E,F,");
}

TEST_F(QuoteGrid, ACodeChangeInsertsAtTheFrontOnACustomPageAndNowhereOnADefaultOne) {
    Open({"AU"});
    defaultTemplate = true;
    // With a zero WParam the LParam is the address of a code's text. The message is sent, not
    // posted, so the text has to live only until the call returns.
    view->SendMessage(WM_CHANGE_CODE, 0, reinterpret_cast<LParam>("CU"));
    EXPECT_EQ(view->Codes().size(), 1u) << "a default page keeps its list";
    defaultTemplate = false;
    view->SendMessage(WM_CHANGE_CODE, 0, reinterpret_cast<LParam>("CU"));
    ASSERT_EQ(view->Codes().size(), 2u);
    EXPECT_EQ(TrimRight(view->Codes()[0]), "CU");
    EXPECT_EQ(TrimRight(node.m_CodeList[0]), "CU");
    // CU is row 0 but comes second here: AU was registered earlier and keeps its place when the
    // new code joins it.
    EXPECT_EQ(Registered(), (std::vector<std::string>{"AU", "CU"}));
    // Two changes were sent so far, and a count of one shows that the one refused on the default
    // page did not mark the page.
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(collected, 1) << "the page is subscribed again";
    view->SendMessage(WM_CHANGE_CODE, 0, reinterpret_cast<LParam>("ZZ"));
    EXPECT_EQ(view->Codes().size(), 2u) << "an unknown code adds nothing";
}

TEST_F(QuoteGrid, AnExchangeAppendsItsCodesInOrderAndSkipsTheOnesShown) {
    Open({"CU"});
    // For a change by exchange the LParam points to the exchange's byte, followed by a zero. The
    // byte 1 finds the loaded exchange, and 9 further down finds none.
    const char exchange[2] = {1, 0};
    view->SendMessage(WM_CHANGE_CODE, CMyStockView::kChangeByExchange, reinterpret_cast<LParam>(exchange));
    ASSERT_EQ(view->Codes().size(), 3u);
    // The exchange holds AU, CU, AG in this order. CU is already shown and keeps its place in
    // front, so AU and AG follow it.
    EXPECT_EQ(TrimRight(view->Codes()[1]), "AU");
    EXPECT_EQ(TrimRight(view->Codes()[2]), "AG");
    EXPECT_EQ(node.m_CodeList.size(), 3u);
    const char unknown[2] = {9, 0};
    view->SendMessage(WM_CHANGE_CODE, CMyStockView::kChangeByExchange, reinterpret_cast<LParam>(unknown));
    EXPECT_EQ(view->Codes().size(), 3u);
}

TEST_F(QuoteGrid, DeletingTheSelectedRowAndTheLastOne) {
    Open({"AU", "CU"});
    view->DeleteSelectedCode();
    EXPECT_EQ(prompts, 1) << "nothing selected: a prompt";
    EXPECT_EQ(view->Rows().size(), 2u);
    // The point lies in the first column, five pixels below the row's top, and so clear of the
    // title row and of the row edges.
    Click(10, RowTop(1) + 5);
    EXPECT_EQ(view->SelectedRow(), 1);
    EXPECT_EQ(node.m_nSelRow, 1) << "the chosen row is the node's too";
    view->DeleteSelectedCode();
    ASSERT_EQ(view->Codes().size(), 1u);
    EXPECT_EQ(TrimRight(node.m_CodeList[0]), "AU");
    // A selection is made again before the second deletion, since the remaining code now stands in
    // row 0.
    Click(10, RowTop(0) + 5);
    view->DeleteSelectedCode();
    EXPECT_TRUE(view->Rows().empty());
    EXPECT_TRUE(node.m_CodeList.empty());
}

TEST_F(QuoteGrid, APageWithoutARecordKeepsItsRows) {
    Open({"AU", "CU"});
    Click(10, RowTop(0) + 5);
    // The view asks to mark the page before it takes the row out. The false answer therefore stops
    // the deletion with nothing changed and one prompt shown.
    pageFound = false;
    view->DeleteSelectedCode();
    EXPECT_EQ(prompts, 1) << "error,can't find plist";
    EXPECT_EQ(view->Rows().size(), 2u);
}

TEST_F(QuoteGrid, AddingTheSelectedRowToTheSelfSelectList) {
    Open({"AU", "CU"});
    view->OnAddToCustom();
    // The default "unset" shows that without a selected row the key is not even written.
    EXPECT_EQ(platform::ProfileGetString("setup.ini", "TQSTOCK", "CustomCode", "unset"), "unset") << "no selection";
    Click(10, RowTop(1) + 5);
    view->OnAddToCustom();
    // The list is kept under two keys in two sections of the same file, and both have to receive
    // the added code.
    EXPECT_EQ(platform::ProfileGetString("setup.ini", "TQSTOCK", "CustomCode", ""), "CU,");
    EXPECT_EQ(platform::ProfileGetString("setup.ini", "CUSTOM_CODES", "Codes", ""), "CU,");
}

TEST_F(QuoteGrid, ColumnInsertAndDeleteAtTheEdges) {
    Open({"AU"});
    // Sets the column a menu would have been opened on. Column 2 is the last of three, so the new
    // column takes index 3 and carries the default title.
    view->SetClickedColumn(2);
    view->OnInsertColumn();
    ASSERT_EQ(view->ColumnCount(), 4);
    EXPECT_EQ(view->Titles().back(), "最新价") << "inserted on the last column it ends the list";
    EXPECT_EQ(node.m_TitleList.size(), 4u);
    EXPECT_EQ(node.m_nTitleId[3], FIELD_LATEST);

    // Seventy is the capacity of the column arrays. The list is first filled exactly to it, so
    // that the insertion below is tried on full arrays.
    std::vector<std::string> many(70, "涨跌");
    view->ReplaceColumns(many);
    EXPECT_EQ(view->ColumnCount(), 70);
    view->SetClickedColumn(0);
    view->OnInsertColumn();
    EXPECT_EQ(view->ColumnCount(), 70) << "seventy columns take no more";
    // One title more than the capacity: 71 go in and 70 remain.
    many.push_back("最新价");
    view->ReplaceColumns(many);
    EXPECT_EQ(view->ColumnCount(), 70) << "titles past seventy are dropped";

    view->ReplaceColumns({"代码"});
    ASSERT_EQ(view->ColumnCount(), 1);
    // Clearing the ids behind the last column matters after shrinking, because a stale id would
    // still name a column that is gone.
    EXPECT_EQ(node.m_nTitleId[1], -1) << "the unused slots are emptied";
    view->SetClickedColumn(0);
    view->OnDeleteColumn();
    EXPECT_EQ(view->ColumnCount(), 0);
    EXPECT_TRUE(node.m_TitleList.empty());
    // No column is left and none is clicked; the deletion must cope with index -1 on an empty
    // list.
    view->SetClickedColumn(-1);
    view->OnDeleteColumn();
    EXPECT_EQ(view->ColumnCount(), 0);
}

TEST_F(QuoteGrid, ReplacedColumnsKeepTheWidthsOfTheirTitles) {
    // The widths are now 60, 100 and 80. They differ so that the test can tell a width that
    // followed its title from one that stayed in its slot.
    node.m_nTitleWidth[0] = 60;
    node.m_nTitleWidth[2] = 80;
    Open({"AU"});
    view->ReplaceColumns({"涨跌", "代码", "开盘价"});
    // The widths are looked up by title: 涨跌 brings 80 from slot 2 to slot 0, and 代码 brings 60 from
    // slot 0 to slot 1. 开盘价 was not shown before, so slot 2 stays at 80.
    EXPECT_EQ(view->Widths()[0], 80);
    EXPECT_EQ(view->Widths()[1], 60);
    EXPECT_EQ(view->Widths()[2], 80) << "a new title keeps the width of its slot";
    EXPECT_EQ(node.m_nTitleWidth[0], 80);
}

TEST_F(QuoteGrid, DraggingAColumnEdgeResizesItAndNeverBelowOnePixel) {
    Open({"AU"});
    const int title = view->TitleHeight();
    // Grabs the right edge of column 1 one pixel to the left of x = 200. The new width is the drop
    // position less the column's left edge, 230 - 100 = 130, and not the old width plus the 31
    // pixels moved.
    Press(199, title / 2, 230, title / 2);
    EXPECT_EQ(view->Widths()[1], 130);
    EXPECT_EQ(node.m_nTitleWidth[1], 130);
    EXPECT_EQ(modified, 1);
    Press(230, title / 2, 230, title / 2);
    EXPECT_EQ(view->Widths()[1], 130) << "a press and release in place keeps the width";
    EXPECT_EQ(modified, 2) << "but marks the page modified";
    // Column 2 now runs from 230 to 330. Dropping its right edge at 5 would give 5 - 230 = -225,
    // which is held at 1.
    Press(330, title / 2, 5, title / 2);
    EXPECT_EQ(view->Widths()[2], 1);
    // The press at x = 1 starts a title drag that ends on its own column instead of a resize.
    Press(1, title / 2, 50, title / 2);
    EXPECT_EQ(view->Widths()[0], 100) << "the left edge of the first column is no edge";
}

TEST_F(QuoteGrid, DroppingATitle) {
    // One drag of a title: the column it starts in, the x at which it is released, and the order
    // of titles expected afterwards.
    struct Case {
        int from;
        int dropX;
        std::vector<std::string> titles;
    };
    // A dropped title lands behind the column it is released on. Title 2 released over column 0
    // becomes column 1, and title 1 released there is already in that place, so nothing moves.
    const Case cases[] = {
        {0, 50, {"代码", "最新价", "涨跌"}},     // on its own column
        {1, 50, {"代码", "最新价", "涨跌"}},     // on the column to its left
        {0, 150, {"最新价", "代码", "涨跌"}},    // on the one to its right: swapped
        {0, 390, {"最新价", "涨跌", "代码"}},    // right of the last column: to the end
        {0, 0, {"代码", "最新价", "涨跌"}},      // released at x = 0
        {2, 50, {"代码", "涨跌", "最新价"}},     // moved left
    };
    for (const Case& c : cases) {
        // The node is set up anew for each case, because the drop before has written its order and
        // widths back into it.
        node.m_TitleList = {"代码", "最新价", "涨跌"};
        node.m_nTitleWidth.fill(100);
        // The width of 90 marks 涨跌, so that its width can be followed through the move. The
        // columns then end at x = 290, left of the drop at 390.
        node.m_nTitleWidth[2] = 90;
        Open({"AU"});
        // Starts in the middle of the title, far from its edges, where a press would begin a
        // resize instead.
        Press(c.from * 100 + 50, view->TitleHeight() / 2, c.dropX, view->TitleHeight() / 2);
        EXPECT_EQ(view->Titles(), c.titles) << c.from << " to " << c.dropX;
        EXPECT_EQ(node.m_TitleList, c.titles);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(view->ColumnIds()[static_cast<size_t>(i)], FindQuoteFieldId(c.titles[static_cast<size_t>(i)]));
        const auto at = std::find(c.titles.begin(), c.titles.end(), "涨跌") - c.titles.begin();
        EXPECT_EQ(view->Widths()[static_cast<size_t>(at)], 90) << "the width moves with its title";
    }
}

TEST_F(QuoteGrid, AHiddenTitleRowBeginsNoColumnDrag) {
    // Set before Open, as the view takes the flag from the node when it is bound.
    node.m_bFlag1 = 0;
    Open({"AU"});
    EXPECT_EQ(view->TitleHeight(), 0);
    // The x is that of a column edge, but at y = 0 the first row now begins, so the press belongs
    // to the rows and no width changes.
    Press(199, 0, 230, 0);
    EXPECT_EQ(view->Widths()[1], 100);
}

TEST_F(QuoteGrid, DraggingARowMovesItsCode) {
    Open({"AU", "CU", "AG"});
    // Row 0 is taken out and put in at position 2: AU, CU, AG becomes CU, AG, AU.
    Press(10, RowTop(0) + 5, 10, RowTop(2) + 5);
    EXPECT_EQ(view->Codes(), (std::vector<std::string>{"CU", "AG", "AU"}));
    EXPECT_EQ(node.m_CodeList, view->Codes());
    EXPECT_STREQ(view->Rows()[2]->m_szCode, "AU");
    EXPECT_EQ(view->Rows()[2]->m_pInfo, store.FindCodeInfo("AU")) << "the instrument moves with its code";
    EXPECT_EQ(view->SelectedRow(), 1) << "a row moved down ends as the row below the highlighted one";
}

TEST_F(QuoteGrid, CellsShowTheirTextsInTheSignColourOnStripes) {
    // One price above and one below its previous close, so that both sign colours appear in one
    // picture.
    Quote("AU", 50000, 49000);
    Quote("CU", 40000, 41000);
    Open({"AU", "CU"});
    const GridColors colors = GridColorsOf(1);
    const Bitmap image = Painted();
    const Rect auLatest{100, RowTop(0), 200, RowTop(1)};
    const Rect cuLatest{100, RowTop(1), 200, RowTop(2)};
    EXPECT_TRUE(Shows(image, auLatest, colors.up)) << "a rise in the up colour";
    EXPECT_TRUE(Shows(image, cuLatest, colors.down)) << "a fall in the down colour";
    // One pixel in from the cell's corner lies on the background, clear of the text and of the
    // cell's edge.
    EXPECT_EQ(image.GetPixel(101, RowTop(0) + 1), colors.stripeB) << "row 0 on stripe B";
    EXPECT_EQ(image.GetPixel(101, RowTop(1) + 1), colors.stripeA);
    EXPECT_EQ(image.GetPixel(350, 100), colors.rightOfColumns) << "right of the columns";
    EXPECT_EQ(image.GetPixel(50, 5), colors.titleFace) << "the title row";
}

TEST_F(QuoteGrid, AnEmptyListShowsTheTitleRowOverTheAreaRightOfTheColumns) {
    Open({});
    const Bitmap image = Painted();
    EXPECT_EQ(image.GetPixel(50, 5), GridColorsOf(1).titleFace);
    // The point lies under the first column, yet without rows there is no stripe to paint, so the
    // area takes the same colour as the one right of the columns.
    EXPECT_EQ(image.GetPixel(50, 200), GridColorsOf(1).rightOfColumns);
}

TEST_F(QuoteGrid, AFlashRepaintsTheFieldsOfItsClassUntilTheCountdownEnds) {
    Quote("AU", 50000, 49000);
    node.m_TitleList = {"代码", "最新价", "开盘价"};
    Open({"AU", "CU"});
    // The countdown belongs to the instrument, not to the row or the view. The store keeps
    // ownership, and this pointer is only used to read the time left.
    CStock* stock = store.FindCodeInfo("AU")->m_pStock.get();
    const GridColors colors = GridColorsOf(1);
    EXPECT_FALSE(Shows(Painted(), {100, RowTop(0), 200, RowTop(1)}, colors.flashText));

    // The WParam is the address of the code's text. It is padded with blanks to six characters
    // here and sent without them further down; both forms find the row.
    view->SendMessage(WM_QUOTE_UPDATE, reinterpret_cast<WParam>("AU    "), kUpdateNewPrice);
    EXPECT_EQ(stock->m_nFlashTime, CMyStockView::kFlashMs);
    // The bit set has 70 places and prints the highest first, so the text from position 67 shows
    // columns 2, 1 and 0. "010" is column 1, the last price, and "100" below is column 2, the
    // open.
    EXPECT_EQ(view->FlashedColumns(0).to_string().substr(67), "010") << "a trade flashes the last price only here";
    EXPECT_TRUE(view->FlashedColumns(1).none()) << "the other row is not touched";
    EXPECT_TRUE(Shows(Painted(), {100, RowTop(0), 200, RowTop(1)}, colors.flashText));

    // After 49 steps 20 is left on the countdown and the cells still flash. The 50th step brings
    // it to 0 and has to clear the flashed columns with it, or the cells would keep the flash
    // colour.
    for (int tick = 0; tick < 49; ++tick) view->StepFlash();
    EXPECT_EQ(stock->m_nFlashTime, 20);
    EXPECT_TRUE(view->FlashedColumns(0).any());
    view->StepFlash();
    EXPECT_EQ(stock->m_nFlashTime, 0);
    EXPECT_TRUE(view->FlashedColumns(0).none());
    EXPECT_FALSE(Shows(Painted(), {100, RowTop(0), 200, RowTop(1)}, colors.flashText)) << "steady colours again";

    view->SendMessage(WM_QUOTE_UPDATE, reinterpret_cast<WParam>("AU"), kUpdateDayPrices);
    EXPECT_EQ(view->FlashedColumns(0).to_string().substr(67), "100") << "the day prices flash the open";
    // No column is flashed by this kind, but the instrument's countdown is set to its full length
    // again.
    view->SendMessage(WM_QUOTE_UPDATE, reinterpret_cast<WParam>("AU"), 2);
    EXPECT_EQ(stock->m_nFlashTime, CMyStockView::kFlashMs) << "a kind without cells still restarts the countdown";
}

// Twenty codes, AU first: with R = T = 19 and 299 pixels above the bar the
// rows overrun the window by 100 pixels.
std::vector<std::string> TwentyCodes() {
    // AU at row 0 and CU at row 10 are the only known codes, so the registered codes tell which
    // part of the list is on screen. Twenty rows and the title make 21 * 19 = 399 pixels, 100 more
    // than 299.
    std::vector<std::string> codes{"AU"};
    for (int i = 1; i < 20; ++i) codes.push_back(i == 10 ? "CU" : "X" + std::to_string(i));
    return codes;
}

TEST_F(QuoteGrid, VerticalScrollStepsAndStopsWhereTheLastWholeRowEnds) {
    // The horizontal bar takes 10 of the 309 pixels, which leaves 299 for the title and the rows.
    Open(TwentyCodes(), 309);
    ASSERT_EQ(view->ContentHeight() - view->GridArea().Height(), 100);
    EXPECT_EQ(view->VerticalBar().maximum, 109) << "rows that do not fit";
    // A scroll code with its thumb percentage and the top expected afterwards. The steps build on
    // one another, so their order matters.
    struct Step {
        int code;
        int thumb;
        int top;
    };
    // A page down ends on a whole row: 100 pixels of overrun need 6 rows of 19, which gives 114 +
    // 19 = 133. The bottom code goes to the exact overrun instead, 100 + 19 = 119.
    const Step steps[] = {
        {SB_LINEDOWN, 0, 19},      // from 0: one row below the title's top
        {SB_LINEDOWN, 0, 38},   {SB_LINEUP, 0, 19},    {SB_PAGEDOWN, 0, 6 * 19 + 19},
        {SB_PAGEUP, 0, 19},     {SB_BOTTOM, 0, 100 + 19}, {SB_TOP, 0, 19},
        {SB_THUMBTRACK, 50, 55 + 19},  // (100 + 10 for the shown bar) x 50 %
    };
    for (const Step& step : steps) {
        view->OnVScroll(step.code, step.thumb);
        EXPECT_EQ(view->Top(), step.top) << "code " << step.code;
    }
    // Without the horizontal bar the grid is 309 pixels high and the overrun is 399 - 309 = 90.
    // Half of it is 45, and the title's 19 are added as before.
    view->ToggleHScrollBar();
    view->OnVScroll(SB_THUMBTRACK, 50);
    EXPECT_EQ(view->Top(), 45 + 19) << "without the bar the window is 10 pixels taller and adds nothing";
}

TEST_F(QuoteGrid, AScrollRegistersTheRowsNowOnScreen) {
    // At 120 pixels only the first few rows show, and CU at row 10 is not among them.
    Open(TwentyCodes(), 120);
    EXPECT_EQ(Registered(), (std::vector<std::string>{"AU"}));
    // Opening may have asked for a subscription already, so the count is compared with its value
    // before the scroll.
    const int before = collected;
    view->OnVScroll(SB_PAGEDOWN, 0);
    // The top was 0, not the title's 19, so ten rows down give 190, and (190 - 19) / 19 = 9. Row
    // 10 with CU is then on screen and row 0 is not.
    EXPECT_EQ(view->FirstVisibleRow(), 9) << "ten rows down from the very top";
    EXPECT_EQ(Registered(), (std::vector<std::string>{"CU"})) << "the rows above are given up";
    EXPECT_EQ(collected, before + 1) << "and the page subscribed again";
    // The drag moves the rows at once, but the registration changes only with the end code.
    // Otherwise the page would be subscribed anew for every position the thumb passes.
    view->OnVScroll(SB_THUMBTRACK, 0);
    EXPECT_EQ(Registered(), (std::vector<std::string>{"CU"})) << "a thumb drag waits for its end";
    view->OnVScroll(SB_ENDSCROLL, 0);
    EXPECT_EQ(Registered(), (std::vector<std::string>{"AU"}));
}

TEST_F(QuoteGrid, TheBarsSitBesideTheRowsAndScrollTheGrid) {
    Open(TwentyCodes(), 309);
    CMyScrollBar1& bar = view->VerticalBarControl();
    EXPECT_TRUE(bar.IsVisible());
    // Each bar takes a strip of 10 pixels: 400 - 10 = 390 across and 309 - 10 = 299 down.
    EXPECT_EQ(view->GridArea(), (Rect{0, 0, 390, 299}));
    EXPECT_EQ(bar.GetScrollInfo().maximum, 109) << "the bar mirrors the grid's range";
    const int length = bar.ClientRect().Height();
    // Coordinates of the bar's own client area: three pixels above its lower end lies the second
    // arrow. The click thus tests the way from the bar back to the grid's scrolling.
    bar.SendMessage(WM_LBUTTONDOWN, 0, At(5, length - 3));
    bar.SendMessage(WM_LBUTTONUP, 0, At(5, length - 3));
    EXPECT_EQ(view->Top(), 19) << "the second arrow moves one row down";
    view->ToggleVScrollBar();
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_EQ(node.m_bShowVScroll, 0);
    EXPECT_EQ(view->GridArea().Width(), 400) << "a hidden bar gives its strip to the rows";
    EXPECT_EQ(view->HorizontalBarControl().WindowRect().Width(), 400) << "the other bar spans the full width";
}

TEST_F(QuoteGrid, RowsThatFitDoNotScroll) {
    Open({"AU", "CU"});
    // Two rows and the title take 57 pixels, so nothing overruns. The maximum is then 100 lower
    // than the 109 of a list that does not fit.
    EXPECT_EQ(view->VerticalBar().maximum, 9);
    view->OnVScroll(SB_PAGEDOWN, 0);
    EXPECT_EQ(view->FirstVisibleRow(), 0);
}

TEST_F(QuoteGrid, AColumnScrollOfAHundredPercentHidesTheColumnsThatDoNotFit) {
    node.m_TitleList = {"代码", "商品名称", "最新价", "涨跌", "开盘价", "最高价", "最低价", "昨收价", "买价一", "卖价一"};
    // Hiding the vertical bar gives the columns the full 400 pixels, so exactly four of the ten
    // columns fit.
    node.m_bShowVScroll = 0;
    Open({"AU"});
    EXPECT_EQ(view->HorizontalBar().maximum, 109);
    // More steps than the range needs, to show that the position stops at 100 percent.
    for (int step = 0; step < 12; ++step) view->ScrollColumnsRight();
    EXPECT_EQ(view->HorizontalBar().position, 100);
    // Ten columns less the four that fit leave 6 to hide. The first three stay fixed, so columns 3
    // to 8 go and column 9 takes the fourth place.
    EXPECT_EQ(view->ColumnScroll(), 6) << "columns 0 to 3 fit: 3 to 8 hide";
    EXPECT_EQ(view->HorizontalOffset(), 600);
    view->ScrollColumnsLeft();
    EXPECT_EQ(view->ColumnScroll(), 5);
    // After one step back five columns are hidden. The point at x = 350 lies in the fourth place
    // shown, which is column 3 + 5 = 8.
    EXPECT_EQ(view->ColumnAtPoint({350, 5}), 8) << "the shown scrollable column follows the fixed three";
    EXPECT_EQ(view->ColumnAtPoint({50, 5}), -1) << "a fixed column gives no clicked column while scrolled";
}

TEST_F(QuoteGrid, KeysByShortcutSet) {
    Open({"AU", "CU"});
    Click(10, RowTop(1) + 5);
    // The shortcut set still answers Delete; it is the page kind that stops it, and the same key
    // works once the flag is taken back.
    defaultTemplate = true;
    view->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(view->Rows().size(), 2u) << "Delete on a default page does nothing";
    defaultTemplate = false;
    view->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(view->Rows().size(), 1u);

    Click(10, RowTop(0) + 5);
    EXPECT_EQ(view->HighlightRow(), 0);
    shortcutSet = 3;
    view->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(view->HighlightRow(), 0) << "Escape reloads only in set 2.0";
    shortcutSet = 2;
    view->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    // The reload of the code list drops the highlight, which is how the test sees that Escape took
    // effect.
    EXPECT_EQ(view->HighlightRow(), -1);
}

TEST_F(QuoteGrid, EachKeyAsksTheFrameForTheActionOfTheChosenSetOnly) {
    uint32_t switched = 0;
    TheQuoteListServices().switchScreen = [&](CQuoteListNode&, uint32_t command, const std::string&) {
        switched = command;
        return true;
    };
    Open({"AU", "CU"});
    using enum ShortcutAction;
    // One key under one set: the action the frame must be asked for, if there is one, and the
    // screen command the key runs without asking.
    struct Case {
        int set;
        uint32_t key;
        std::optional<ShortcutAction> asked;
        uint32_t screen;  // the screen command the key runs itself, 0 for none
    };
    // Return in set 3 is the one case here that opens a screen itself. The same key in set 2 does
    // nothing, and in set 5 even the paging key is ignored.
    const Case cases[] = {
        {2, VK_ESCAPE, Escape, 0},   {3, VK_ESCAPE, std::nullopt, 0}, {2, VK_PRIOR, PageUp, 0},
        {3, VK_NEXT, PageDown, 0},   {2, VK_HOME, Home, 0},           {3, VK_END, End, 0},
        {3, VK_LEFT, Left, 0},       {2, VK_RIGHT, Right, 0},         {3, VK_UP, Up, 0},
        {2, VK_INSERT, std::nullopt, 0}, {3, VK_INSERT, Insert, 0},   {2, VK_F10, F10, 0},
        {3, VK_F10, std::nullopt, 0},
        {3, VK_F2, std::nullopt, 0}, {2, VK_F4, std::nullopt, 0},     {2, VK_RETURN, std::nullopt, 0},
        {3, VK_RETURN, std::nullopt, CMyStockView::kTimeScreen},      {5, VK_PRIOR, std::nullopt, 0},
        {5, VK_RETURN, std::nullopt, 0}, {2, VK_F5, std::nullopt, 0}, {3, 'A', std::nullopt, 0},
    };
    for (const Case& c : cases) {
        asked.clear();
        switched = 0;
        shortcutSet = c.set;
        // Selected again in each round, because Return needs a row to open and an earlier key such
        // as Escape may have reloaded the list. Insert really runs the code editor; the modal
        // answer of SetUp closes it.
        view->SetSelectedRow(0);
        view->SendMessage(WM_KEYDOWN, c.key, 0);
        const std::string what = std::to_string(c.set) + " " + std::to_string(c.key);
        if (c.asked) {
            // An ASSERT, as the two checks below read the first entry.
            ASSERT_EQ(asked.size(), 1u) << what;
            EXPECT_EQ(asked.front().first, c.set) << what;
            EXPECT_EQ(asked.front().second, *c.asked) << what;
        } else {
            EXPECT_TRUE(asked.empty()) << what;
        }
        EXPECT_EQ(switched, c.screen) << what;
    }
}

TEST_F(QuoteGrid, LettersAndDigitsTypedInTheGridOpenTheKeyboardWizard) {
    Open({"AU"});
    std::string typed;
    TheChartServices().openKeyboardWizard = [&typed](char character) { typed += character; };
    // Nine characters are typed and two reach the wizard, which shows that the grid filters them
    // and does not pass on all printable input.
    TypeIntoWindow(*view, "a+=[]-,.1");
    EXPECT_EQ(typed, "a1") << "the font keys and the punctuation stay with the grid";
}

TEST_F(QuoteGrid, TheQuoteFontCommandCyclesThroughThreeHeights) {
    // Starts at the last of the three heights, so the first command has to wrap round to the
    // first.
    node.m_lfFont.height = -46;
    Open({"AU"});
    for (int expected : {-14, -26, -46}) {
        view->SendMessage(WM_COMMAND, CMyStockView::kCycleQuoteFont, 0);
        EXPECT_EQ(node.m_lfFont.height, expected);
    }
    EXPECT_EQ(view->RowHeight(), 64);
    // A height that is none of the three, so there is no place in the cycle to go on from; the
    // command then takes -46.
    node.m_lfFont.height = -20;
    view->CycleQuoteFont();
    EXPECT_EQ(node.m_lfFont.height, -46);
    EXPECT_GE(view->Widths()[1], 100);
    EXPECT_EQ(node.m_nTitleWidth[1], view->Widths()[1]) << "fitted widths go to the node";
}

TEST_F(QuoteGrid, TheTitleMenuInsertsAColumnAfterTheClickedOneAndTogglesTheTitleRow) {
    Open({"AU"});
    // Picks the entry in place of a user. The right click below lands on the title of column 0, so
    // the new column goes to index 1.
    SetPopupAnswerForTests([](const Menu&) { return CMyStockView::kInsertColumn; });
    view->SendMessage(WM_RBUTTONDOWN, 0, At(50, 5));
    // Drained before the titles are read, so that a command left in the queue by the menu has run.
    ProcessPendingEvents();
    EXPECT_EQ(view->Titles(), (std::vector<std::string>{"代码", "最新价", "最新价", "涨跌"}));
    SetPopupAnswerForTests([](const Menu&) { return CMyStockView::kToggleTitleRow; });
    view->SendMessage(WM_RBUTTONDOWN, 0, At(50, 5));
    ProcessPendingEvents();
    // The answer is set globally, so it is taken back as soon as the menus of this test are done.
    SetPopupAnswerForTests(nullptr);
    EXPECT_FALSE(view->ShowsTitleRow());
    EXPECT_EQ(node.m_bFlag1, 0);
    EXPECT_EQ(view->TitleHeight(), 0);
    const Bitmap image = Painted();
    EXPECT_NE(image.GetPixel(50, 2), GridColorsOf(1).titleFace) << "a hidden title row is not painted";
}

}  // namespace

namespace {

// The grid's dialogs answered by `steps` on their first showing, then OK
// (or `press`); a notice is counted and closed.
template <typename DialogType>
ScopedModalAnswer AnswerDialog(std::function<void(DialogType&)> steps, int press, int& notices) {
    // The count of showings lives in the closure itself, hence the mutable lambda. The steps are
    // copied, but `notices` is held by reference and must outlive the returned answer.
    return ScopedModalAnswer([steps, press, &notices, shown = 0](Window& window) mutable {
        auto* dialog = dynamic_cast<DialogType*>(&window);
        // A window of another type is a notice opened by the dialog or the grid; counting it lets
        // a test prove that none appeared.
        if (!dialog) return ++notices, IDOK;
        // A second showing means the press was refused or the dialog was opened again. Cancelling
        // it keeps the test from running the steps twice or looping.
        if (shown++ > 0) return IDCANCEL;
        steps(*dialog);
        return press;
    });
}

}  // namespace

TEST_F(QuoteGrid, TheTitleSettingsReplaceTheColumnsKeepingTheWidthsOfTitlesKept) {
    node.m_nTitleWidth[0] = 70;
    node.m_nTitleWidth[1] = 90;
    Open({"AU", "CU"});
    int notices = 0;
    {
        // Kept in its own block, so this answer is gone before the next one is set up.
        ScopedModalAnswer answer = AnswerDialog<CStockDlg>(
            [](CStockDlg& d) {
                EXPECT_EQ(d.m_listTitle, (std::vector<std::string>{"代码", "最新价", "涨跌"}));
                // Removes the first title and adds one, which goes to the end: 代码, 最新价, 涨跌 becomes
                // 最新价, 涨跌, 商品名称.
                d.Chosen().SetCurSel(0);
                d.OnRemove();  // 代码
                d.Available().SetCurSel(d.Available().FindStringExact("商品名称"));
                d.OnAdd();
            },
            IDOK, notices);
        // The dialog runs inside this call, so its steps are done and its result is applied when
        // the call returns.
        view->SendMessage(WM_COMMAND, CMyStockView::kTitleSettings, 0);
    }
    EXPECT_EQ(view->Titles(), (std::vector<std::string>{"最新价", "涨跌", "商品名称"}));
    EXPECT_EQ(node.m_TitleList, view->Titles());
    EXPECT_EQ(view->ColumnIds()[2], FIELD_NAME);
    // 最新价 moved from slot 1 to slot 0 and brought its 90 along; by slot it would be 70.
    EXPECT_EQ(view->Widths()[0], 90) << "a kept title keeps its width";
    EXPECT_EQ(modified, 1);

    {
        ScopedModalAnswer answer = AnswerDialog<CStockDlg>([](CStockDlg& d) { d.OnRemoveAll(); }, IDCANCEL, notices);
        view->SendMessage(WM_COMMAND, CMyStockView::kTitleSettings, 0);
    }
    EXPECT_EQ(view->Titles().size(), 3u) << "a cancelled dialog changes nothing";
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(notices, 0);
}

TEST_F(QuoteGrid, ThePickedTitleReplacesTheClickedColumnOnly) {
    Open({"AU"});
    int notices = 0;
    // The list holds the titles in the order of the field ids, so an id can be used directly as
    // the list index.
    const auto pickOpen = [](CMyTitleChange& d) { d.Titles().SetCurSel(FIELD_OPEN); };
    struct Case {
        int clicked;
        int press;
        std::vector<std::string> titles;
    };
    // The first case changes column 1 and the others must leave that result alone: a cancelled
    // dialog, no clicked column, and an index one past the last column.
    const Case cases[] = {
        {1, IDOK, {"代码", "开盘价", "涨跌"}},
        {2, IDCANCEL, {"代码", "开盘价", "涨跌"}},
        {-1, IDOK, {"代码", "开盘价", "涨跌"}},
        {3, IDOK, {"代码", "开盘价", "涨跌"}},
    };
    for (const Case& c : cases) {
        view->SetClickedColumn(c.clicked);
        // Made anew for each case, since its count of showings has to start at 0 for the steps to
        // run.
        ScopedModalAnswer answer = AnswerDialog<CMyTitleChange>(pickOpen, c.press, notices);
        view->SendMessage(WM_COMMAND, CMyStockView::kChangeColumnTitle, 0);
        EXPECT_EQ(view->Titles(), c.titles) << c.clicked;
        EXPECT_EQ(node.m_TitleList, c.titles) << c.clicked;
    }
    EXPECT_EQ(view->ColumnIds()[1], FIELD_OPEN);
    EXPECT_EQ(view->Widths()[1], 100) << "the column keeps its width";
}

TEST_F(QuoteGrid, AnEditedCodeListBecomesTheRowsAndACancelledOneLeavesTheSubscriptions) {
    Open({"AU", "CU"});
    // AG is not in the grid, so it stands for a code registered by someone else. If opening the
    // editor cleared the shared list, AG would be missing after the cancel.
    g_CurrentViewOfCode.AddQuoteCode("AG");
    int notices = 0;
    {
        ScopedModalAnswer answer = AnswerDialog<CAddStock>([](CAddStock& d) { d.OnDeleteall(); }, IDCANCEL, notices);
        view->SendMessage(WM_COMMAND, CMyStockView::kAddRemoveCodes, 0);
    }
    EXPECT_EQ(view->Codes(), (std::vector<std::string>{"AU", "CU"}));
    EXPECT_EQ(g_CurrentViewOfCode.HasQuoteCode("AG"), 1) << "a cancelled editor leaves the shown codes";
    // Both counters only go up, so a sum of 0 means that neither was raised.
    EXPECT_EQ(modified + collected, 0);

    {
        ScopedModalAnswer answer = AnswerDialog<CAddStock>(
            [](CAddStock& d) {
                // Moves AU one place down, then adds the third candidate: AU, CU becomes CU, AU
                // and then CU, AU, AG.
                d.Chosen().SetCurSel(0);
                d.OnDownone();
                d.Candidates().SetCurSel(2);  // AG
                d.OnAddCode();
            },
            IDOK, notices);
        view->SendMessage(WM_COMMAND, CMyStockView::kAddRemoveCodes, 0);
    }
    const std::vector<std::string> edited{"CU", "AU", "AG"};
    EXPECT_EQ(view->Codes(), edited);
    EXPECT_EQ(node.m_CodeList, edited);
    ASSERT_EQ(view->Rows().size(), 3u);
    EXPECT_STREQ(view->Rows()[2]->m_szCode, "AG");
    EXPECT_EQ(Registered(), edited) << "the rows on screen are registered";
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(collected, 1) << "the page's codes are subscribed again";
    EXPECT_EQ(notices, 0);
    // The list of shown codes is global, so the entries made here are removed for the tests that
    // follow.
    g_CurrentViewOfCode.Clear();
}

TEST_F(QuoteGrid, InsertEditsTheCodesInTheSecondShortcutSetOnlyAndDefaultPagesGreyTheCommand) {
    Open({"AU"});
    int opened = 0;
    int notices = 0;
    ScopedModalAnswer answer = AnswerDialog<CAddStock>([&](CAddStock&) { ++opened; }, IDCANCEL, notices);
    // Set 2 is in force from SetUp, and in it the Insert key asks for nothing.
    view->SendMessage(WM_KEYDOWN, VK_INSERT, 0);
    EXPECT_EQ(opened, 0);
    shortcutSet = 3;
    // Here the key takes the whole way: the view asks for the Insert action, the table in SetUp
    // calls EditCodeList, and that opens the dialog.
    view->SendMessage(WM_KEYDOWN, VK_INSERT, 0);
    EXPECT_EQ(opened, 1);

    for (bool isDefault : {false, true}) {
        defaultTemplate = isDefault;
        CommandState state;
        state.id = CMyStockView::kAddRemoveCodes;
        // Asserted first, because the enabled flag says something only if the view handled the
        // update.
        ASSERT_TRUE(view->RouteCommandUpdate(state));
        EXPECT_EQ(state.enabled, !isDefault);
    }
}

TEST_F(QuoteGrid, ScreenCommandsOpenTheSelectedRowsInstrumentOnlyWhenItIsOnScreen) {
    std::vector<std::pair<uint32_t, std::string>> switched;
    TheQuoteListServices().switchScreen = [&](CQuoteListNode& to, uint32_t command, const std::string& code) {
        EXPECT_EQ(&to, &node);
        switched.emplace_back(command, code);
        return true;
    };
    std::vector<std::string> codes;
    // Even rows hold AU and odd rows CU, so the code expected for a row follows from its number.
    // AG in row 30 makes 31 rows in all.
    for (int i = 0; i < 30; ++i) codes.push_back(i % 2 ? "CU" : "AU");
    codes.push_back("AG");
    Open(codes, 120);
    // The selected row, the scroll distance below the title, the command, and whether it opens a
    // screen or is refused with a prompt.
    struct Case {
        int selected;
        int top;
        uint32_t command;
        bool opens;
        bool refused;
    };
    // Rows 29 and 0 are out of sight in their cases, and the trend command refuses them. The
    // history command opens row 0 even when it is scrolled off, but not row 40, which does not
    // exist.
    const Case cases[] = {
        {-1, 0, CMyStockView::kTrendScreen, false, true},
        {1, 0, CMyStockView::kTrendScreen, true, false},
        {1, 0, 33724, true, false},
        {0, 0, CMyStockView::kTikScreen, true, false},
        {1, 0, CMyStockView::kDetailScreen, true, false},
        {2, 0, CMyStockView::kTodayScreen, true, false},
        {29, 0, CMyStockView::kTrendScreen, false, true},
        {0, 10 * 20, CMyStockView::kTrendScreen, false, true},
        {0, 10 * 20, CMyStockView::kHistoryScreen, true, false},
        {40, 0, CMyStockView::kHistoryScreen, false, true},
    };
    for (const Case& c : cases) {
        switched.clear();
        prompts = 0;
        view->SetSelectedRow(c.selected);
        // Scrolls without the scroll handler, so the selection stays as it was set. A distance of
        // 200 puts about ten rows of 19 pixels above the window.
        view->SetTop(view->TitleHeight() + c.top);
        view->SendMessage(WM_COMMAND, c.command, 0);
        ASSERT_EQ(switched.size(), c.opens ? 1u : 0u) << c.selected << " " << c.command;
        if (c.opens) {
            EXPECT_EQ(switched.front().first, c.command);
            EXPECT_EQ(switched.front().second, c.selected % 2 ? "CU" : "AU") << "the row's code";
        }
        EXPECT_EQ(prompts, c.refused ? 1 : 0) << c.selected << " " << c.command;
    }
}

TEST_F(QuoteGrid, ADoubleClickOpensTheScreenOfTheNodesKindAndTheSecondSetAlwaysTheTimeSharingPage) {
    uint32_t opened = 0;
    int kind = 0;
    TheQuoteListServices().switchScreen = [&](CQuoteListNode&, uint32_t command, const std::string&) {
        opened = command;
        return true;
    };
    TheQuoteListServices().screenKind = [&](const CQuoteListNode&) { return kind; };
    Open({"AU", "CU"});
    struct Case {
        int set;
        int kind;
        uint32_t command;
    };
    // In set 2 the kind picks the screen, and 0 and 9, which have no screen of their own, fall to
    // the history one. In set 3 kind 1 no longer leads to the trend screen.
    const Case cases[] = {
        {2, 1, CMyStockView::kTrendScreen}, {2, 2, CMyStockView::kDetailScreen}, {2, 3, CMyStockView::kTodayScreen},
        {2, 4, CMyStockView::kTikScreen},   {2, 5, CMyStockView::kTimeScreen},   {2, 0, CMyStockView::kHistoryScreen},
        {2, 9, CMyStockView::kHistoryScreen}, {3, 1, CMyStockView::kTimeScreen},
    };
    for (const Case& c : cases) {
        opened = 0;
        shortcutSet = c.set;
        kind = c.kind;
        view->SendMessage(WM_LBUTTONDBLCLK, 0, At(50, RowTop(1) + 5));
        EXPECT_EQ(opened, c.command) << c.set << " " << c.kind;
    }
    opened = 0;
    // Two rows are loaded, so row 5 is a point inside the window with no row under it.
    view->SendMessage(WM_LBUTTONDBLCLK, 0, At(50, RowTop(5) + 5));
    EXPECT_EQ(opened, 0u) << "below the rows nothing opens";
    view->SendMessage(WM_LBUTTONDBLCLK, 0, At(50, 5));
    EXPECT_EQ(opened, 0u) << "nor on the title row";
}

// The saved day stays for the page to show until its download replaces it.
TEST_F(QuoteGrid, TheTimeSharingSwitchKeepsTheInstrumentsLocalIntradayFile) {
    TheQuoteListServices().switchScreen = [](CQuoteListNode&, uint32_t, const std::string&) { return true; };
    Open({"AU"});
    tagALL_CODE_INFO* info = store.FindCodeInfo("AU");
    // Quote leaves the market empty, but the path of the intraday file is built from it, so a
    // snapshot with the exchange's name is stored here.
    tagQUOTE_SNAPSHOT snapshot{};
    std::memcpy(snapshot.code, info->m_szCode, 6);
    std::memcpy(snapshot.market, "SHFE", 4);
    snapshot.validMark = 1;
    info->m_pStock->StoreSource(snapshot, 1, 0, nullptr);
    const std::string market(TrimRight(info->m_pStock->GetFieldText(FIELD_EXCHANGE).value_or("")));
    EXPECT_EQ(market, "SHFE");
    const std::string file = SeriesFilePath(SERIES_TIME, market, "AU");
    ASSERT_FALSE(file.empty());
    // The folder has to exist before the file can be written.
    ASSERT_TRUE(platform::CreateFolders(SeriesFolderPath(SERIES_TIME, market)));
    ASSERT_TRUE(platform::WriteWholeFile(file, "old"));
    view->SetSelectedRow(0);
    view->SendMessage(WM_COMMAND, CMyStockView::kTrendScreen, 0);
    EXPECT_TRUE(platform::FileExists(file)) << "other screens keep it";
    view->SendMessage(WM_COMMAND, CMyStockView::kTimeScreen, 0);
    // Reading the content proves more than that the file exists: it was not emptied or rewritten
    // either.
    EXPECT_EQ(platform::ReadWholeFile(file), "old");
}

TEST_F(QuoteGrid, RiseFallAndLevelTakeThePageFramesColourTable) {
    const ColorRef rise = Rgb(250, 10, 130);
    const ColorRef fall = Rgb(10, 250, 130);
    const ColorRef level = Rgb(130, 10, 250);
    std::vector<int> asked;
    // Answers index 7 with the rise, 8 with the fall and anything else with the level colour. The
    // indexes asked for are kept, so that the test can see no others were used.
    TheQuoteListServices().pageColor = [&](const Window& of, int index) -> std::optional<ColorRef> {
        EXPECT_EQ(&of, view.get());
        asked.push_back(index);
        return index == 7 ? rise : index == 8 ? fall : level;
    };
    Open({"AU", "CU", "AG"});
    Quote("AU", 105, 100);
    Quote("CU", 95, 100);
    Quote("AG", 100, 100);
    const Bitmap image = Painted();
    EXPECT_TRUE(Shows(image, Rect{100, RowTop(0), 200, RowTop(1)}, rise));
    EXPECT_TRUE(Shows(image, Rect{100, RowTop(1), 200, RowTop(2)}, fall));
    EXPECT_TRUE(Shows(image, Rect{100, RowTop(2), 200, RowTop(3)}, level));
    EXPECT_FALSE(Shows(image, Rect{100, RowTop(0), 200, RowTop(1)}, GridColorsOf(1).up)) << "not the stand-in";
    // How often and in which order the colours are asked for depends on the painting, so the
    // indexes are reduced to the set of different ones.
    std::sort(asked.begin(), asked.end());
    asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
    EXPECT_EQ(asked, (std::vector<int>{7, 8, 9}));
}

TEST_F(QuoteGrid, TheReturnedListPositionIsTheTopTheBarsPercentageAndTheRowsSubscribed) {
    // AU fills rows 0 to 9, CU rows 10 to 28, and AG is row 29. The codes registered thus tell
    // whether the top, the middle or the end of the list is shown.
    std::vector<std::string> codes(10, "AU");
    codes.insert(codes.end(), 19, "CU");
    codes.push_back("AG");
    Open(codes);
    // Thirty rows and the title make 589 pixels in a grid of 290, an overrun of 299.
    const int range = view->ContentHeight() - view->GridArea().Height();
    ASSERT_GT(range, 0);
    struct Case {
        LParam position;
        int top;
        int percent;
        std::vector<std::string> registered;
    };
    const int title = view->TitleHeight();
    const int row = view->RowHeight();
    // Five rows down are 95 of 299 pixels, 31 percent in whole numbers. 5000 is held at the end:
    // 299 pixels need 16 rows of 19, so the top is 16 * 19 + 19 = 323. A negative position counts
    // as 0.
    const Case cases[] = {
        {0, 0, 0, {"AU", "CU"}},
        {title + 5 * row, title + 5 * row, 5 * row * 100 / range, {"AU", "CU"}},
        {5000, row * ((range + row - 1) / row) + title, 100, {"CU", "AG"}},
        {-7, 0, 0, {"AU", "CU"}},
    };
    for (const Case& c : cases) {
        const int before = collected;
        EXPECT_EQ(view->SendMessage(WM_SHORTCUT_KEY, 0, c.position), 1);
        EXPECT_EQ(view->Top(), c.top) << c.position;
        EXPECT_EQ(view->VerticalBar().position, c.percent) << c.position;
        // A code held by several rows may be registered more than once, so both lists are compared
        // as sorted sets.
        std::vector<std::string> registered = Registered();
        std::sort(registered.begin(), registered.end());
        registered.erase(std::unique(registered.begin(), registered.end()), registered.end());
        std::vector<std::string> expected = c.registered;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(registered, expected) << c.position;
        EXPECT_EQ(collected, before + 1) << "the page is subscribed again";
    }
}

TEST_F(QuoteGrid, AScreenSwitchKeepsTheListPositionInTheNode) {
    TheQuoteListServices().switchScreen = [](CQuoteListNode&, uint32_t, const std::string&) { return true; };
    Open(std::vector<std::string>(30, "AU"));
    view->OnVScroll(SB_PAGEDOWN, 0);
    const int top = view->Top();
    // Makes sure the list really scrolled; otherwise the comparison at the end would prove
    // nothing.
    ASSERT_GT(top, view->TitleHeight());
    // The trend command refuses a row that is out of sight, so one that is on screen after the
    // scroll is selected.
    view->SetSelectedRow(view->FirstVisibleRow());
    view->SendMessage(WM_COMMAND, CMyStockView::kTrendScreen, 0);
    EXPECT_EQ(node.m_nListPosition, top);
}

TEST_F(QuoteGrid, ThePrintedPagesTileTheWholeListFromRowZeroWhateverTheScroll) {
    Quote("AU", 50000, 49000);
    std::vector<std::string> codes(30, "CU");
    codes.front() = "AU";
    Open(codes);
    const Bitmap unscrolled = view->PrintPicture();
    view->ScrollToBottom();
    ASSERT_GT(view->Top(), view->TitleHeight());
    const Bitmap picture = view->PrintPicture();
    EXPECT_TRUE(picture == unscrolled) << "a scrolled grid prints from row 0";
    // The picture covers the three columns and not the free strip beside them. Its height is the
    // title and all 30 rows, 19 + 570 = 589.
    ASSERT_EQ(picture.Width(), 300);
    ASSERT_EQ(picture.Height(), RowTop(30));
    const GridColors colors = GridColorsOf(1);
    EXPECT_TRUE(Shows(picture, Rect{100, RowTop(0), 200, RowTop(1)}, colors.up)) << "row 0 with its rising price";
    EXPECT_EQ(picture.GetPixel(101, RowTop(29) + 1), colors.stripeA) << "the last row";
    for (int x = 0; x < picture.Width(); x += 7)
        EXPECT_EQ(picture.GetPixel(x, view->TitleHeight() / 2), Rgb(255, 255, 255)) << "the title band stays empty";

    // Two dots a unit on pages of 120 x 200 units: 3 across, 3 down; each
    // page shows its tile, and past the picture the paper stays white.
    g_bDefaultPrint = 0;
    // A picture of 300 x 589 on pages of 120 x 200 units needs 2.5 pages across and 2.9 down,
    // rounded up to 3 by 3.
    const int pages = view->OnBeginPrinting(Size{240, 400}, 180);
    ASSERT_EQ(pages, 9);
    for (int number = 1; number <= pages; ++number) {
        SCOPED_TRACE(number);
        Bitmap page(240, 400, Rgb(255, 255, 255));
        view->OnPrint(page, number);
        // The part of the picture that belongs to this page, in picture coordinates.
        const Rect tile = PrintTileOf(view->LastPrintLayout(), number);
        for (int y = 0; y < 200; y += 13)
            for (int x = 0; x < 120; x += 11) {
                const Point at{tile.left + x, tile.top + y};
                const bool inside = at.x < picture.Width() && at.y < picture.Height();
                // One unit covers two dots each way, so 2 * x + 1 is a dot inside the block of
                // picture pixel x. On the last column and row of pages a tile reaches past the
                // picture, and there the paper must show.
                ASSERT_EQ(page.GetPixel(2 * x + 1, 2 * y + 1), inside ? picture.GetPixel(at.x, at.y) : Rgb(255, 255, 255))
                    << at.x << "," << at.y;
            }
    }
    view->OnEndPrinting();
}

TEST_F(QuoteGrid, BlackAndWhitePrintingInksTheRiseAndFallUntilTheJobEnds) {
    Quote("AU", 50000, 49000);
    Quote("CU", 40000, 41000);
    Open({"AU", "CU"});
    const GridColors colors = GridColorsOf(1);
    struct Case {
        int blackAndWhite;
        ColorRef rise, fall, stripeB, stripeA;
    };
    // Black and white on the dark skin: ink on the white skin's stripes.
    const Case cases[] = {{1, Rgb(0, 0, 0), Rgb(0, 0, 0), Rgb(225, 225, 225), Rgb(255, 255, 255)},
                          {0, colors.up, colors.down, colors.stripeB, colors.stripeA},
                          {1, Rgb(0, 0, 0), Rgb(0, 0, 0), Rgb(225, 225, 225), Rgb(255, 255, 255)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blackAndWhite);
        g_bDefaultPrint = c.blackAndWhite;
        // At 90 dots an inch one unit is one dot, and the whole grid fits on the page, so the page
        // can be checked with the grid's own coordinates.
        ASSERT_EQ(view->OnBeginPrinting(Size{1000, 1000}, 90), 1);
        Bitmap page(1000, 1000, Rgb(255, 255, 255));
        view->OnPrint(page, 1);
        view->OnEndPrinting();
        EXPECT_TRUE(Shows(page, Rect{100, RowTop(0), 200, RowTop(1)}, c.rise));
        EXPECT_TRUE(Shows(page, Rect{100, RowTop(1), 200, RowTop(2)}, c.fall));
        // Looks at both rows at once: the rise colour must be absent from a black and white page
        // and present on a coloured one.
        EXPECT_NE(Shows(page, Rect{100, RowTop(0), 200, RowTop(2)}, colors.up), c.blackAndWhite == 1);
        EXPECT_EQ(page.GetPixel(1, RowTop(0) + 1), c.stripeB);
        EXPECT_EQ(page.GetPixel(1, RowTop(1) + 1), c.stripeA);
        EXPECT_EQ(Shows(page, Rect{0, RowTop(0), 100, RowTop(1)}, Rgb(0, 0, 0)), c.blackAndWhite == 1)
            << "the name in ink";
        // The screen keeps its colours whatever the last job printed.
        EXPECT_TRUE(Shows(Painted(), Rect{100, RowTop(0), 200, RowTop(1)}, colors.up));
    }
}

TEST_F(QuoteGrid, TheSchemesColoursPaintWhereTheSkinTakesThem) {
    // The colours all differ, so a pixel that matches shows which entry of the scheme was used.
    const GridScheme scheme{Rgb(10, 20, 30),  Rgb(40, 50, 60),  Rgb(70, 80, 90),  Rgb(250, 240, 230),
                            Rgb(200, 210, 0), Rgb(0, 250, 250), Rgb(250, 0, 250), Rgb(250, 150, 0)};
    TheQuoteListServices().schemeColors = [&](const Window& of) -> std::optional<GridScheme> {
        EXPECT_EQ(&of, view.get());
        return scheme;
    };
    Open({"AU", "CU"});
    struct Case {
        int skin;
        ColorRef stripeB, stripeA, right, titleFace, cellText;
    };
    const ColorRef black = Rgb(0, 0, 0);
    // Skin 1 takes nothing from the scheme and skin 0 only the stripes. Skin 3 takes every colour
    // checked here, skin 7 just the area right of the columns, and skin 8 all but the title row.
    const Case cases[] = {
        {0, scheme.stripeB, scheme.stripeA, Rgb(220, 220, 220), Rgb(112, 112, 137), black},
        {1, Rgb(24, 28, 24), black, black, Rgb(41, 40, 24), Rgb(255, 255, 255)},
        {3, scheme.stripeB, scheme.stripeA, scheme.face, scheme.face, scheme.cellText},
        {7, Rgb(225, 225, 225), Rgb(255, 255, 255), scheme.face, Rgb(112, 112, 137), black},
        {8, scheme.stripeB, scheme.stripeA, scheme.face, black, scheme.cellText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        // Changed while the view stays open: the next paint has to follow the new skin without a
        // new binding.
        g_nSkinType = c.skin;
        const Bitmap image = Painted();
        EXPECT_EQ(image.GetPixel(350, RowTop(0) + 1), c.right) << "right of the columns";
        EXPECT_EQ(image.GetPixel(50, 5), c.titleFace);
        EXPECT_EQ(image.GetPixel(1, RowTop(0) + 1), c.stripeB) << "row 0";
        EXPECT_EQ(image.GetPixel(1, RowTop(1) + 1), c.stripeA) << "row 1";
        EXPECT_TRUE(Shows(image, Rect{0, RowTop(0), 100, RowTop(1)}, c.cellText)) << "the name in the cell text";
        EXPECT_EQ(Shows(image, Rect{0, 0, 300, view->TitleHeight()}, scheme.titleText), c.skin == 3)
            << "the scheme's title text on skins 2 to 6 only";
    }

    // The active pane of a split page: the band on top, the pointer row framed.
    g_nSkinType = 3;
    // The band appears only for the active pane of a split page, which the node shows by having a
    // parent and the active flag.
    CQuoteListNode parent;
    node.m_pParent = &parent;
    node.m_bActive = 1;
    // Makes row 1 the pointer row; row 0 stays as the one to compare with.
    Click(150, RowTop(1) + 5);
    const Bitmap image = Painted();
    // The band is two pixels high, so rows 0 and 1 of the image have its colour and row 2 does
    // not. At x = 380 no title lies over it.
    EXPECT_EQ(image.GetPixel(380, 0), scheme.activeBand);
    EXPECT_EQ(image.GetPixel(380, 1), scheme.activeBand);
    EXPECT_NE(image.GetPixel(380, 2), scheme.activeBand);
    EXPECT_EQ(image.GetPixel(0, RowTop(1) + 5), scheme.pointerFrame) << "the pointer row's frame";
    EXPECT_NE(image.GetPixel(0, RowTop(0) + 5), scheme.pointerFrame);
    // The parent is a local and dies with this test body, while the node and the view last until
    // TearDown; the pointer must not outlive it.
    node.m_pParent = nullptr;
}
