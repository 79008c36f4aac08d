// The quote board: its slot tables by commodity type, the colour of a value,
// and a board of a trade-detail page that hears its code's updates.
#include <gtest/gtest.h>

#include <memory>

#include "chart/ChartInput.h"
#include "chart/ChartMessages.h"
#include "pages/PageViewType.h"
#include "chart/ViewServices.h"
#include "chart/tests/FakePageHost.h"
#include "feed/FeedResults.h"
#include "market/AllCodeInfo.h"
#include "market/Stock.h"
#include "market/tests/StoreFixture.h"
#include "chart/ChartInput.h"
#include "pages/DrawGraphDoc.h"
#include "pages/NewForm.h"
#include "pages/TikListView.h"
#include "pages/Tree.h"
#include "pages/XGView.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// The field numbers in board order, depth cells first and statistics after them.
std::vector<int> Fields(const BoardCells& cells) {
    std::vector<int> fields;
    for (const BoardCell& cell : cells.cells) fields.push_back(cell.field);
    return fields;
}

// Depth cells come in pairs of price and volume. Full depth is five asks, the last trade and five
// bids, so 11 lines make 22 cells and the last trade starts at cell 10. One ask and one bid around
// it make 6 cells with the last trade at 2. A type without a board has no cells and -1 for the
// last trade.
TEST(BoardLayout, EachCommodityTypeShowsItsDepthLinesAndStatistics) {
    struct Case {
        int commodityType;
        size_t depthCells;
        int lastTradeCell;
        std::vector<int> statFields;
    };
    const std::vector<Case> cases = {
        {0, 22, 10, {3, 4, 5, 6, 20, 21, 23, 25}},
        {1, 6, 2, {3, 4, 5, 6, 20, 21, 23, 25}},
        {2, 2, 0, {3, 4, 5, 6, 20, 21, 23}},
        {3, 6, 2, {3, 4, 5, 6, 20, 21}},
        {5, 6, 2, {3, 4, 5, 6, 20, 21}},
        {6, 22, 10, {3, 4, 5, 6, 20, 21, 23, 24, 25}},
        {7, 22, 10, {3, 4, 5, 6, 20, 21, 23, 24, 25, 69, 68}},
        {8, 0, -1, {}},
        {-1, 0, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commodityType);
        const BoardLayout layout = DefaultBoardLayout(c.commodityType);
        const BoardCells cells = BuildBoardCells(layout.depth, layout.stats);
        EXPECT_EQ(cells.depthCells, static_cast<int>(c.depthCells));
        EXPECT_EQ(cells.lastTradeCell, c.lastTradeCell);
        const std::vector<int> fields = Fields(cells);
        EXPECT_EQ(std::vector<int>(fields.begin() + cells.depthCells, fields.end()), c.statFields);
    }
    // The full depth runs from the fifth ask down to the fifth bid, price then volume.
    const BoardLayout full = DefaultBoardLayout(0);
    const BoardCells cells = BuildBoardCells(full.depth, full.stats);
    const std::vector<int> fields = Fields(cells);
    // The first three lines as price and volume pairs: 39 and 43 for the fifth ask, 38 and 42 for
    // the fourth, 13 and 19 for the third.
    EXPECT_EQ(std::vector<int>(fields.begin(), fields.begin() + 6), (std::vector<int>{39, 43, 38, 42, 13, 19}));
    EXPECT_EQ(cells.cells[0].title, "卖五");
    EXPECT_EQ(cells.cells[10].title, "最新");
    EXPECT_EQ(cells.cells[21].title, "买五");
    EXPECT_EQ(cells.cells[22].title, "开盘");
}

// Slots start at -1, which yields no cell. Of the codes set, depth code 5 gives the last-trade
// pair 7 and 22, and statistic code 18 gives field 68. The codes 11, 1000000, 19 and -7 are
// skipped without leaving a gap, so the cells that remain close up.
TEST(BoardLayout, SlotCodesOutsideTheTablesFromADamagedTemplateArePassedOver) {
    std::array<int32_t, kBoardDepthSlots> depth;
    std::array<int32_t, kBoardStatSlots> stats;
    depth.fill(-1);
    stats.fill(-1);
    depth[0] = 11;
    depth[1] = 5;
    depth[2] = 1000000;
    stats[0] = 19;
    stats[1] = 18;
    stats[2] = -7;
    const BoardCells cells = BuildBoardCells(depth, stats);
    EXPECT_EQ(Fields(cells), (std::vector<int>{7, 22, 68}));
    EXPECT_EQ(cells.cells.back().title, "持仓量");
    EXPECT_EQ(BoardTitleText(30), "");
    EXPECT_EQ(BoardTitleText(-1), "");
}

// Prices are compared with a previous close of 10.0, and one equal to it takes the plain text
// tone. Fields 20 and 21 go by their own sign, where zero has a tone of its own, Level, and a
// trailing percent sign does no harm. The volumes in fields 22 and 23 stay plain.
TEST(BoardLayout, ValuesAreColouredAgainstThePreviousCloseOrByTheirSign) {
    struct Case {
        int field;
        const char* value;
        BoardTone tone;
    } cases[] = {
        {7, "10.5", BoardTone::Up},    {7, "9.5", BoardTone::Down},   {7, "10.0", BoardTone::Text},
        {39, "11", BoardTone::Up},     {3, "9", BoardTone::Down},     {6, "10", BoardTone::Text},
        {20, "0.00", BoardTone::Level}, {20, "-0.5", BoardTone::Down}, {21, "1.2%", BoardTone::Up},
        {22, "500", BoardTone::Text},  {23, "99", BoardTone::Text},
    };
    for (const Case& c : cases) EXPECT_EQ(BoardValueTone(c.field, c.value, 10.0), c.tone) << c.field << " " << c.value;
}

// A trade-detail page of one known instrument with a quote, outside any frame.
class BoardPage : public StoreFixture {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "AU", "黄金", "9:00-11:30|13:30-15:00", 2),
                                   Instrument("SHFE", "CU", "沪铜")}),
                  1);
        Quote("AU", 25000, 24800);
        node.m_nPageViewType = PageViewType::QuoteBoard;
        std::strncpy(node.m_szCode, "AU", 6);
        node.m_nDecimal = 2;
    }
    // The page was created with a pointer to the document and bound to the node, so it is
    // destroyed and its pending events are run while both still exist.
    void TearDown() override {
        if (page.Exists()) page.Destroy();
        ProcessPendingEvents();
    }
    // Puts a snapshot into the store and tells nobody. Prices are whole numbers with two decimals
    // implied, so 25000 is shown as "250.00". A board picks up the new price only when an update
    // follows.
    void Quote(const char* code, int32_t latest, int32_t previousClose) {
        tagQUOTE_SNAPSHOT snapshot{};
        std::strncpy(snapshot.code, code, 6);
        snapshot.decimals = 2;
        snapshot.latestPrice = latest;
        snapshot.previousClose = previousClose;
        snapshot.open = previousClose;
        snapshot.high = latest;
        snapshot.low = previousClose;
        store.FindCodeInfo(code)->m_pStock->StoreSource(snapshot, 2, 0, nullptr);
    }
    // Goes through the document and not straight to the board, so the rules on hidden pages and
    // foreign codes are part of what is tested.
    void Update(const char* code) {
        FeedUpdateBlock block;
        block.SetCode(code);
        document.DispatchQuoteUpdate(kUpdateNewPrice, &block);
    }
    // Valid only for a board that has a last-trade line: an index of -1 would turn into a huge one
    // in the cast.
    std::string LastTrade() const {
        const CNewForm& board = *page.Board();
        return board.Values()[static_cast<size_t>(board.Cells().lastTradeCell)];
    }

    CDrawGraphDoc document;
    CTree node;
    CXGView page;
};

// Binding alone fills the board from the store. After that a stored price shows only once an
// update for the board's own code arrives, and a code padded with blanks, as the feed sends it,
// still counts as its own.
TEST_F(BoardPage, TheBoardFillsOnBindAndFollowsOnlyItsOwnCodesUpdates) {
    ASSERT_TRUE(page.Create(nullptr, Rect{0, 0, 400, 500}, &document));
    page.BindPane(PaneBinding(node));
    const CNewForm& board = *page.Board();
    EXPECT_EQ(board.Code(), "AU");
    EXPECT_EQ(board.Cells().cells.size(), 9u) << "commodity type 2: the last-trade line and seven statistics";
    EXPECT_EQ(LastTrade(), "250.00");
    EXPECT_TRUE(board.Flashing()) << "the bind's own update arms the flash";
    EXPECT_EQ(board.Direction(), 1);
    EXPECT_EQ(page.Codes().GetFirst().code, "AU");

    Quote("AU", 24700, 24800);
    Update("CU");
    EXPECT_EQ(LastTrade(), "250.00") << "another code's update is not the board's";
    Update("AU    ");
    EXPECT_EQ(LastTrade(), "247.00");
    // The price has just fallen from 250.00 to 247.00, but the rise noted at the bind is kept.
    EXPECT_EQ(board.Direction(), 1) << "the direction stays while the flash runs";
    EXPECT_TRUE(board.Flashing());
}

// The page is bound before the host exists, so the board already shows 250.00. An update sent
// while the page is hidden is lost and not kept for later: after the page shows, a further update
// is needed to bring in 260.00.
TEST_F(BoardPage, ABoardOfAHiddenPageHearsNothingUntilItsPageShows) {
    ASSERT_TRUE(page.Create(nullptr, Rect{0, 0, 400, 500}, &document));
    page.BindPane(PaneBinding(node));
    FakePageHost host;
    host.shown = false;
    Quote("AU", 26000, 24800);
    Update("AU");
    EXPECT_EQ(LastTrade(), "250.00");
    host.shown = true;
    Update("AU");
    EXPECT_EQ(LastTrade(), "260.00");
}

// With no document there is nothing to dispatch through, so the updates are sent to the board
// directly. One message box is expected over the bind and the three updates together.
TEST_F(BoardPage, ABoardWithoutTheDocumentSaysSoOnceNotOnEveryUpdate) {
    int told = 0;
    ScopedModalAnswer answer([&](Window&) {
        ++told;
        return IDOK;
    });
    ASSERT_TRUE(page.Create(nullptr, Rect{0, 0, 400, 500}, nullptr));
    page.BindPane(PaneBinding(node));
    for (int i = 0; i < 3; ++i) page.Board()->SendMessage(WM_QUOTE_UPDATE, reinterpret_cast<WParam>("AU"), kUpdateNewPrice);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(LastTrade(), "") << "its cells stay empty";
}

// A known code moves by one place and wraps: from 000001 at index 2 a step forward lands on index
// 0. A code not in the list enters at the first entry going forward and at the last going back.
// The code passed in is trimmed while the list's are padded, and the result is the list's padded
// entry.
TEST_F(BoardPage, PagingStepsThroughTheNodesCodeListBothWaysAndWraps) {
    const std::vector<std::string> list = {"AU    ", "CU    ", "000001"};
    struct Case {
        const char* code;
        int step;
        const char* expected;
    } cases[] = {
        {"AU", 1, "CU    "},     {"AU", -1, "000001"}, {"000001", 1, "AU    "},
        {"ZZ", -1, "000001"},    {"ZZ", 1, "AU    "},  {"CU", -1, "AU    "},
    };
    for (const Case& c : cases) EXPECT_EQ(SteppedListCode(list, c.code, c.step), c.expected) << c.code << c.step;
    EXPECT_EQ(SteppedListCode({}, "AU", 1), "");

    node.m_CodeList = {"AU    ", "CU    "};
    ASSERT_TRUE(page.Create(nullptr, Rect{0, 0, 400, 500}, &document));
    page.BindPane(PaneBinding(node));
    // Paging must change the node, the board, the tick list and the page's code list together, and
    // the code kept in the node is trimmed.
    EXPECT_EQ(page.NextCode(), 1);
    EXPECT_STREQ(node.m_szCode, "CU");
    EXPECT_EQ(page.Board()->Code(), "CU");
    EXPECT_EQ(page.TickList()->Code(), "CU");
    EXPECT_EQ(page.Codes().GetFirst().code, "CU");
    EXPECT_EQ(page.NextCode(), 1);
    EXPECT_STREQ(node.m_szCode, "AU") << "past the last code comes the first";
}

// Whole pixels only: for a height of 3, two fifths and three fifths both round down to 1. The two
// rows may therefore add up to less than the height given.
TEST(BoardPageLayout, TheBoardTakesTwoFifthsOfTheSplitterAndTheListThreeFifths) {
    const CXGView::RowHeights rows = CXGView::RowsOf(100);
    EXPECT_EQ(rows.board, 40);
    EXPECT_EQ(rows.list, 60);
    EXPECT_EQ(CXGView::RowsOf(3).board, 1) << "at least a pixel each";
    EXPECT_EQ(CXGView::RowsOf(3).list, 1);
}

}  // namespace
