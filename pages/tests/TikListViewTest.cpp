// The tick list: cell texts and colours, its columns by commodity type, the
// instrument's tick ring it reads, and trades routed to it by the document
// through a real page frame.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "chart/ChartMessages.h"
#include "pages/PageViewType.h"
#include "chart/ViewServices.h"
#include "chart/ShortcutAction.h"
#include "chart/tests/FakePageHost.h"
#include "feed/FeedResults.h"
#include "market/AllCodeInfo.h"
#include "market/tests/StoreFixture.h"
#include "pages/ChildFrame.h"
#include "pages/DrawGraphDoc.h"
#include "pages/TikListView.h"
#include "pages/Tree.h"
#include "pages/XGView.h"
#include "lists/MyTitleChange.h"
#include "lists/StockDlg.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

// The price is a whole number without its decimal point: 123456 with two decimals is 1234.56.
// `change` goes into the amount field, which the cells read as the change in open interest or as
// the turnover, depending on the title and the amount flag.
TIK Tick(int second, int32_t price, int64_t volume, int64_t change, uint32_t side = 0) {
    TIK tick{};
    tick.year = 2024;
    tick.month = 1;
    tick.day = 3;
    tick.hour = 10;
    tick.minute = 5;
    tick.second = static_cast<uint8_t>(second);
    tick.price = price;
    tick.volume = volume;
    tick.amount = change;
    tick.volumeFlag = side;
    return tick;
}

TEST(TickListTexts, CellsFollowTheirTitle) {
    struct Case {
        int title;
        TIK tick;
        bool amountFlag;
        std::string text;
    };
    // For a volume of 10 and a change of -4, opened is (10 - 4) / 2 = 3 and closed is (10 + 4) / 2
    // = 7; their difference is the change again. A volume text starts with a side digit, so 12
    // reads "012", or "112" with the top bit set. The large turnover is cut, not rounded, to units
    // of ten thousand, while 12345678 is still written in full.
    const Case cases[] = {
        {kTickTime, Tick(7, 0, 0, 0), false, "100507"},
        {kTickPrice, Tick(0, 123456, 0, 0), false, "1234.56"},
        {kTickPrice, Tick(0, 5, 0, 0), false, " 0.05"},
        {kTickVolume, Tick(0, 0, 12, 0, 0), false, "012"},
        {kTickVolume, Tick(0, 0, 12, 0, 0x80000000u), false, "112"},
        {kTickOpened, Tick(0, 0, 10, -4), false, "3"},
        {kTickHolding, Tick(0, 0, 10, -4), false, "-4"},
        {kTickClosed, Tick(0, 0, 10, -4), false, "7"},
        {kTickOpened, Tick(0, 0, 10, -4), true, ""},
        {kTickAmount, Tick(0, 0, 1, 123456789), true, "12345万"},
        {kTickAmount, Tick(0, 0, 1, 12345678), true, "12345678"},
        {kTickNature, Tick(0, 0, 1, 0), false, "换手"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The nature is worked out elsewhere and handed in, so the cell only passes it through.
        EXPECT_EQ(TickCellText(c.title, c.tick, 2, c.amountFlag, c.title == kTickNature ? "换手" : ""), c.text);
    }
}

TEST(TickListTexts, NatureOfATradeByItsChangeVolumeAndSide) {
    struct Case {
        TIK tick;
        bool hasSnapshot;
        char type;
        std::string nature;
    };
    // The change is compared with the volume. Zero means that positions changed hands; plus or
    // minus the full volume means that both sides opened or closed. In between, the sign tells
    // opening from closing and the side tells who acted: side 0 is a long opening or a short
    // closing, side 1 the opposite pair. Type 'U', or a code without a snapshot, has no nature.
    const Case cases[] = {
        {Tick(0, 0, 10, 0), true, 'A', "换手"},        {Tick(0, 0, 10, 10), true, 'A', "双边开仓"},
        {Tick(0, 0, 10, 4), true, 'A', "多头开仓"},    {Tick(0, 0, 10, 4, 1), true, 'A', "空头开仓"},
        {Tick(0, 0, 10, -10), true, 'A', "双边平仓"},  {Tick(0, 0, 10, -4, 1), true, 'A', "多头平仓"},
        {Tick(0, 0, 10, -4), true, 'A', "空头平仓"},   {Tick(0, 0, 10, 0), true, 'U', ""},
        {Tick(0, 0, 10, 0), false, 'A', ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nature);
        EXPECT_EQ(TickNature(c.tick, c.hasSnapshot, c.type), c.nature);
    }
}

TEST(TickListTexts, TitleSetsByCommodityType) {
    // Type 1 has the open-interest columns 3 to 6, type 0 has column 7 in their place, and type 4
    // has time and price only. An unknown type gives an empty set rather than a default one.
    EXPECT_EQ(DefaultTickTitles(1), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(DefaultTickTitles(0), (std::vector<int>{0, 1, 2, 7}));
    EXPECT_EQ(DefaultTickTitles(4), (std::vector<int>{0, 1}));
    EXPECT_TRUE(DefaultTickTitles(9).empty());
}

TEST(TickListColours, RowsBySchemeAndCellsAgainstTheEarlierTrade) {
    EXPECT_EQ(TickRowColor(1, 1), Rgb(0, 0, 0));
    EXPECT_EQ(TickRowColor(1, 2), Rgb(24, 28, 24));
    EXPECT_EQ(TickRowColor(4, 0), Rgb(0, 81, 137));
    EXPECT_EQ(TickRowColor(3, 0), Rgb(237, 240, 240));
    EXPECT_EQ(TickRowColor(2, 0), Rgb(225, 225, 225));
    // Three different colours, so that a swapped pair is noticed.
    const TickListColors colors{Rgb(1, 1, 1), Rgb(2, 2, 2), Rgb(3, 3, 3)};
    struct Case {
        int title;
        std::string text;
        // The same column's text one row further down, which is the earlier trade because the
        // newest stands on top.
        std::string below;
        ColorRef colour;
    };
    // A price is coloured by comparing it with the text below, and stays in the plain colour when
    // it is equal or nothing is below. A volume goes by its leading side digit, 0 for rise and 1
    // for fall, and a holding by its sign. The nature has a fixed colour outside the three.
    const Case cases[] = {
        {kTickPrice, "10.5", "10.4", colors.rise}, {kTickPrice, "10.3", "10.4", colors.fall},
        {kTickPrice, "10.4", "10.4", colors.text}, {kTickPrice, "10.5", "", colors.text},
        {kTickVolume, "012", "", colors.rise},     {kTickVolume, "112", "", colors.fall},
        {kTickHolding, "-4", "", colors.fall},     {kTickOpened, "3", "", colors.rise},
        {kTickNature, "换手", "", Rgb(239, 239, 156)}, {kTickTime, "100507", "", colors.text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TickCellColor(c.title, c.text, c.below, colors), c.colour);
    }
}

// A cell of the newspaper layout holds the tick that many places older than
// the newest: down group 0, then on down group 1 and so on.
TEST(TickListRows, AMultiPageListRunsItsTicksDownEachGroupAndOnIntoTheNext) {
    struct Case {
        int groups;
        int rowsPerPage;
        int inserted;
    };
    // The counts lie around the edges: a page partly filled, exactly full (6 of 3 x 2) and
    // overfull (9, where the three oldest fall off), a spill of one tick into the second group (21
    // with 20 rows), and groups of a single row.
    const Case cases[] = {{3, 2, 1}, {3, 2, 2}, {3, 2, 5}, {3, 2, 6}, {3, 2, 9}, {2, 4, 7}, {3, 20, 21}, {2, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.groups) + " groups of " + std::to_string(c.rowsPerPage) + ", " +
                     std::to_string(c.inserted) + " ticks");
        TickRows rows;
        for (int tick = 1; tick <= c.inserted; ++tick)
            InsertMultiPageRow(rows, {"t" + std::to_string(tick), "p" + std::to_string(tick)}, c.groups, c.rowsPerPage);
        // Rows are added until a group is full; after that new ticks only shift the others along,
        // so the row count stops at rowsPerPage.
        ASSERT_EQ(rows.size(), static_cast<size_t>(std::min(c.inserted, c.rowsPerPage)));
        for (size_t row = 0; row < rows.size(); ++row) {
            ASSERT_EQ(rows[row].size(), static_cast<size_t>(TickColumnCount(c.groups, 2)));
            for (int g = 0; g < c.groups; ++g) {
                // With 3 groups of 2 rows and 5 ticks, row 0 holds t5, t3 and t1, and row 1 holds
                // t4, t2 and an empty cell. A result below 1 is a place no tick has reached yet.
                const int tick = c.inserted - (g * c.rowsPerPage + static_cast<int>(row));
                const std::string time = tick >= 1 ? "t" + std::to_string(tick) : "";
                const std::string price = tick >= 1 ? "p" + std::to_string(tick) : "";
                EXPECT_EQ(rows[row][static_cast<size_t>(TickColumnOf(g, 0, 2))], time) << "row " << row << " group " << g;
                EXPECT_EQ(rows[row][static_cast<size_t>(TickColumnOf(g, 1, 2))], price);
                if (g > 0) {
                    // The column before each later group is a separator and has to stay empty when
                    // ticks move from one group to the next.
                    EXPECT_EQ(rows[row][static_cast<size_t>(TickColumnOf(g, 0, 2) - 1)], "") << "separator";
                }
            }
        }
    }
}

TEST(TickListRows, TheRowPastTheLimitTakesTheOldestRowAway) {
    for (const bool multiPage : {false, true}) {
        SCOPED_TRACE(multiPage ? "multi-page" : "single page");
        TickRows rows;
        // One insertion more than the limit, so exactly one row has to go.
        const size_t count = CTikListView::kMaxRows + 1;
        for (size_t tick = 1; tick <= count; ++tick) {
            const std::vector<std::string> cells{std::to_string(tick)};
            // A single group as long as the whole run keeps the page size from limiting the rows,
            // so kMaxRows is what cuts the list.
            if (multiPage)
                InsertMultiPageRow(rows, cells, 1, static_cast<int>(count));
            else
                InsertSinglePageRow(rows, cells, 1);
        }
        ASSERT_EQ(rows.size(), CTikListView::kMaxRows);
        EXPECT_EQ(rows.front()[0], std::to_string(count));
        EXPECT_EQ(rows.back()[0], "2") << "the first row inserted is gone";
    }
}

TEST(TickListRows, GroupsAcrossTheWindowAreAtLeastTwo) {
    // The width is divided by the group width and rounded down: 1200 / 160 gives 7. Results below
    // 2 are raised to 2, and a group width of 0 also gives 2 without a division by zero.
    const int cases[][3] = {{500, 300, 2}, {1000, 300, 3}, {100, 300, 2}, {1200, 160, 7}, {800, 0, 2}};
    for (const auto& c : cases) EXPECT_EQ(TickGroupsAcross(c[0], c[1]), c[2]) << c[0] << " / " << c[1];
}

// 100 ticks in pages of two groups of 10 rows: the newest page starts at 80.
TEST(TickListPaging, EachMoveStaysInsideTheSeriesAndSaysWhenThereIsNothingToDo) {
    // `first` is the index of the oldest tick on the page, so a larger value shows newer ticks.
    // The result is the new first index, or -1 when the page should not move.
    struct Case {
        TickScroll move;
        int first;
        int expected;
    };
    // A page is 20 ticks and a group 10. PageDown adds a whole page without stopping at 80, so 70
    // becomes 90, whereas ColumnDown from 75 stops at 80. The upward moves stop at 0: PageUp from
    // 10 gives 0, not -10.
    const Case cases[] = {
        {TickScroll::PageDown, 80, -1}, {TickScroll::PageDown, 40, 60}, {TickScroll::PageDown, 70, 90},
        {TickScroll::PageUp, 0, -1},    {TickScroll::PageUp, 10, 0},    {TickScroll::PageUp, 50, 30},
        {TickScroll::ColumnDown, 40, 50}, {TickScroll::ColumnDown, 75, 80}, {TickScroll::ColumnDown, 80, -1},
        {TickScroll::ColumnUp, 5, 0},   {TickScroll::ColumnUp, 50, 40}, {TickScroll::ColumnUp, 0, -1},
        {TickScroll::End, 10, 80},      {TickScroll::End, 80, -1},      {TickScroll::Home, 30, 0},
        {TickScroll::Home, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.move)) + " from " + std::to_string(c.first));
        EXPECT_EQ(TickScrollFirst(c.move, c.first, 100, 10, 2), c.expected);
    }
    EXPECT_EQ(TickScrollFirst(TickScroll::End, 0, 15, 10, 2), -1) << "a series shorter than a page has one page";
}

// Two instruments, AU with open interest (type 1) and CU with time and price
// only (type 4), each shown by a tick list of a trade-detail pane.
class TickListPage : public StoreFixture {
protected:
    void SetUp() override {
        EnsureTestApplication();
        // AU is loaded with the helper's default type, which gives the seven open-interest
        // columns; CU's last argument is type 4.
        ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "AU", "黄金"), Instrument("SHFE", "CU", "沪铜", "9:00-11:30|13:30-15:00", 4)}),
                  1);
        ASSERT_TRUE(host.Create(nullptr, Rect{0, 0, 800, 600}, WS_POPUP));
    }
    // The frame is a child of `host` and goes first. Events still queued are run before the next
    // test starts.
    void TearDown() override {
        frame.reset();
        host.Destroy();
        ProcessPendingEvents();
    }
    static std::unique_ptr<CTree> DetailPane(const char* code) {
        auto node = std::make_unique<CTree>();
        node->m_nPageViewType = PageViewType::QuoteBoard;
        node->m_rcPane = {0, 0, 400, 600};
        // strncpy fills the rest of the six characters with zeros, so a two-letter code leaves
        // nothing undefined behind it.
        std::strncpy(node->m_szCode, code, 6);
        // Two decimals turn the stored 250000 into 2500.00 in the price column.
        node->m_nDecimal = 2;
        return node;
    }
    void BuildPage() {
        root = std::make_unique<CTree>();
        root->m_nSplitType = 2;
        root->m_rcPane = {0, 0, 800, 600};
        root->m_pFirstChild = DetailPane("AU");
        root->m_pSecondChild = DetailPane("CU");
        root->m_pFirstChild->m_pParent = root->m_pSecondChild->m_pParent = root.get();
        // Commands routed through the frame go to the active pane, so the AU pane is the one that
        // receives them in these tests.
        root->m_pFirstChild->m_bActive = 1;
        frame = std::make_unique<CChildFrame>();
        // A fatal assertion leaves only this function, so the tests check the list for null before
        // they use it.
        ASSERT_TRUE(frame->Create("page", WS_CHILD | WS_VISIBLE, Rect{0, 0, 800, 600}, &host, root.get(), &document));
    }
    static void Put(tagALL_CODE_INFO& info, const TIK& tick) { info.m_TickRing.Put(&tick); }
    CXGView* DetailOf(CTree* node) { return dynamic_cast<CXGView*>(frame->ViewOf(node)); }
    // The list is reached through its trade-detail view; the result is null if the node has no
    // such view.
    CTikListView* ListOf(CTree* node) { return DetailOf(node) ? DetailOf(node)->TickList() : nullptr; }
    // The block names only the code. The tick itself must already be in the instrument's ring,
    // from which the list reads it.
    void Trade(const char* code) {
        FeedUpdateBlock block;
        block.SetCode(code);
        document.DispatchQuoteUpdate(kUpdateNewPrice, &block);
    }

    // Members are destroyed in reverse order, so the frame is gone before the tree, the document
    // and the parent window it was created with.
    Window host;
    CDrawGraphDoc document;
    std::unique_ptr<CTree> root;
    std::unique_ptr<CChildFrame> frame;
};

TEST_F(TickListPage, ATradeReachesTheListOfItsCodeOnTheShownPageOnly) {
    BuildPage();
    CTikListView* gold = ListOf(root->m_pFirstChild.get());
    CTikListView* copper = ListOf(root->m_pSecondChild.get());
    ASSERT_NE(gold, nullptr);
    ASSERT_NE(copper, nullptr);
    EXPECT_EQ(gold->Titles().size(), 7u);
    EXPECT_EQ(copper->Titles().size(), 2u);
    tagALL_CODE_INFO* au = store.FindCodeInfo("AU");
    tagALL_CODE_INFO* cu = store.FindCodeInfo("CU");
    EXPECT_EQ(au->m_nTickRingOn, 1) << "binding switches the ring on";
    EXPECT_TRUE(gold->Rows().empty()) << "no tick file";

    // Both rings get a tick but only AU is announced. The empty copper list therefore shows that
    // the update was routed by code, not that there was nothing to read.
    Put(*au, Tick(1, 250000, 10, 10));
    Put(*cu, Tick(1, 7000, 3, 0));
    // The code is accepted padded to six characters here and without padding further down.
    Trade("AU    ");
    ASSERT_EQ(gold->Rows().size(), 1u);
    EXPECT_EQ(gold->Rows()[0][0], "100501");
    EXPECT_EQ(gold->Rows()[0][1], "2500.00");
    EXPECT_TRUE(copper->Rows().empty());

    // An older trade than the newest shown is not added; an equal time is.
    Put(*au, Tick(0, 249000, 1, 0));
    Put(*au, Tick(1, 251000, 2, 0));
    Trade("AU");
    ASSERT_EQ(gold->Rows().size(), 2u);
    EXPECT_EQ(gold->Rows()[0][1], "2510.00");

    // Inside this test the name hides the fixture's window. The fake host answers whether the page
    // is shown.
    FakePageHost host;
    host.shown = false;
    Put(*au, Tick(2, 252000, 2, 0));
    Trade("AU");
    EXPECT_EQ(gold->Rows().size(), 2u) << "a hidden page's list does no work";
    host.shown = true;
    Trade("AU");
    EXPECT_EQ(gold->Rows().size(), 3u) << "what arrived meanwhile is read once the page shows";
}

// Each trade-detail pane enlists for its code's tick download as it is built,
// and a code change moves its wait to the new code; an unknown code keeps it.
TEST_F(TickListPage, EveryPaneWaitsForItsCodesTicks) {
    using Entry = std::tuple<std::string, int, const void*>;
    // An entry keeps the view's address, so the checks tell which pane enlisted and not only for
    // which code.
    std::vector<Entry> queued;
    std::vector<Entry> withdrawn;
    // The hooks must be in place before BuildPage, because the panes enlist while they are being
    // built.
    TheChartServices().queuePaneDownload = [&queued](const std::string& code, int datatype, const void* view) {
        queued.emplace_back(code, datatype, view);
    };
    TheChartServices().removePaneWaiter = [&withdrawn](const std::string& code, int datatype, const void* view) {
        withdrawn.emplace_back(code, datatype, view);
    };
    BuildPage();
    CTree* gold = root->m_pFirstChild.get();
    CTree* copper = root->m_pSecondChild.get();
    CXGView* goldPage = DetailOf(gold);
    EXPECT_EQ(queued, (std::vector<Entry>{{"AU", DATATYPE_TICK, goldPage}, {"CU", DATATYPE_TICK, DetailOf(copper)}}));
    EXPECT_EQ(gold->m_pDownLoadView, goldPage);
    EXPECT_EQ(copper->m_pDownLoadView, DetailOf(copper));

    queued.clear();
    // A code the store does not know must leave the existing wait alone: nothing is withdrawn and
    // nothing is queued.
    goldPage->OnChangeCode(0, "ZZ");
    EXPECT_TRUE(queued.empty());
    EXPECT_TRUE(withdrawn.empty());
    goldPage->OnChangeCode(0, "CU");
    // The old wait is withdrawn for the old code and one new wait is queued. The pane that showed
    // CU from the start keeps its own, as waits are held per view.
    EXPECT_EQ(withdrawn, (std::vector<Entry>{{"AU", DATATYPE_TICK, goldPage}}));
    EXPECT_EQ(queued, (std::vector<Entry>{{"CU", DATATYPE_TICK, goldPage}}));
    // The services outlive this test while the hooks refer to its local vectors, so they are
    // cleared before those vectors go.
    TheChartServices().queuePaneDownload = nullptr;
    TheChartServices().removePaneWaiter = nullptr;
}

TEST_F(TickListPage, AFullRingWhoseWriteIndexCameRoundToZeroYieldsEveryTick) {
    BuildPage();
    CTikListView* gold = ListOf(root->m_pFirstChild.get());
    ASSERT_NE(gold, nullptr);
    tagALL_CODE_INFO* au = store.FindCodeInfo("AU");
    // Exactly as many ticks as the ring holds bring the write index back to 0, where it also
    // stands in an empty ring. The reader must not take the one for the other.
    for (int i = 0; i < kTickRingCapacity; ++i) {
        TIK tick = Tick(i % 60, 250000 + i, 1, 0);
        // The minute carries on after each 60 ticks, so times never go back and no tick is skipped
        // as older than the newest.
        tick.minute = static_cast<uint8_t>(5 + i / 60);
        Put(*au, tick);
    }
    Trade("AU");
    EXPECT_EQ(gold->Rows().size(), static_cast<size_t>(kTickRingCapacity));
}

// AU's list in multi-page mode: `count` ticks a second apart from 10:05:00.
class MultiPageList : public TickListPage {
protected:
    // Tick i lies i seconds after the start: number 65 is 10:06:05 at a price of 250065. Each
    // number thus has its own time text, by which the page checks recognise it.
    static TIK Numbered(int i) {
        TIK tick = Tick(i % 60, 250000 + i, 1, 0);
        tick.minute = static_cast<uint8_t>(5 + i / 60);
        return tick;
    }
    static std::string TimeOf(int i) { return TickCellText(kTickTime, Numbered(i), 2, false, ""); }
    // Feeds the ticks from `from` up to but not including `to`, so consecutive calls can continue
    // the series where the last one ended.
    void Feed(int from, int to) {
        tagALL_CODE_INFO* au = store.FindCodeInfo("AU");
        // The ring holds a hundred: each batch is read before the next.
        for (int i = from; i < to; i += kTickRingCapacity) {
            for (int k = i; k < std::min(to, i + kTickRingCapacity); ++k) Put(*au, Numbered(k));
            Trade("AU");
        }
    }
    CTikListView* BuildMultiPage() {
        BuildPage();
        CTikListView* list = ListOf(root->m_pFirstChild.get());
        if (list) {
            // The mode is switched by a command through the frame, which also checks the way to
            // the active pane. The list returned is therefore already in multi-page mode.
            EXPECT_TRUE(frame->RouteCommand(CTikListView::kMultiPage, 0)) << "the active pane's list takes it";
        }
        return list;
    }
    // The time texts down group g of the shown page.
    std::vector<std::string> Group(const CTikListView& list, int g) {
        std::vector<std::string> times;
        // Title 0 of a group is the time, so its column identifies the tick in each row. The width
        // of a group depends on the number of titles shown.
        for (const auto& row : list.Rows())
            times.push_back(row[static_cast<size_t>(TickColumnOf(g, 0, static_cast<int>(list.Titles().size())))]);
        return times;
    }
    // What group g of the page from `first` shows, by the series' times.
    std::vector<std::string> Expected(const CTikListView& list, int first, int g, int total) {
        std::vector<std::string> times;
        // The page holds the ticks from `first` up to a page further or the end of the series.
        // With 25 ticks, 2 groups of 10 and first 5, the newest is 24: group 0 runs from 24 to 15
        // and group 1 from 14 to 5. Indices below `first` are empty places.
        const int newestOfPage = std::min(total, first + list.Groups() * list.RowsPerPage()) - 1;
        for (int row = 0; row < list.RowsPerPage(); ++row) {
            const int i = newestOfPage - (g * list.RowsPerPage() + row);
            times.push_back(i >= first ? TimeOf(i) : "");
        }
        return times;
    }
};

TEST_F(MultiPageList, TheModeCommandsSwitchTheListAndKeepTheModeInTheNode) {
    CTikListView* list = BuildMultiPage();
    ASSERT_NE(list, nullptr);
    CTree* node = root->m_pFirstChild.get();
    EXPECT_EQ(node->m_nTickDisplay, 1);
    EXPECT_EQ(list->DisplayMode(), 1);
    EXPECT_EQ(list->Groups(), 2) << "a 560-pixel group in a 400-pixel pane still gets two";
    // The header is taken off and the division rounds down, so a row that would only partly fit is
    // not counted.
    EXPECT_EQ(list->RowsPerPage(), (list->ClientRect().Height() - list->HeaderHeight()) / list->RowHeight());
    struct Case {
        uint32_t id;
        bool enabled;
    };
    // The command for the mode already in force is greyed while the other mode and the title
    // dialog stay available. `handled` has to be set even for the greyed one, as it shows that the
    // list answered for it.
    for (const Case& c : {Case{CTikListView::kMultiPage, false}, Case{CTikListView::kSinglePage, true},
                          Case{CTikListView::kSetTitles, true}}) {
        CommandState state;
        state.id = c.id;
        list->RouteCommandUpdate(state);
        EXPECT_TRUE(state.handled) << c.id;
        EXPECT_EQ(state.enabled, c.enabled) << c.id;
    }
    EXPECT_TRUE(frame->RouteCommand(CTikListView::kSinglePage, 0));
    EXPECT_EQ(node->m_nTickDisplay, 0);
    EXPECT_EQ(list->Groups(), 1);
}

TEST_F(MultiPageList, RealTimeTicksFillThePageAndThePageMovesGoThroughTheSeries) {
    CTikListView* list = BuildMultiPage();
    ASSERT_NE(list, nullptr);
    const int page = list->Groups() * list->RowsPerPage();
    // Two pages and five ticks: the newest page starts at page + 5, one page older at 5, and the
    // next step would pass the oldest tick, so the stop at 0 is tested too.
    const int total = 2 * page + 5;
    Feed(0, total);
    ASSERT_EQ(list->Total(), total);
    EXPECT_EQ(list->First(), total - page) << "the newest page";
    for (int g = 0; g < list->Groups(); ++g) EXPECT_EQ(Group(*list, g), Expected(*list, total - page, g, total)) << g;

    // Each move as the key the sets run it for.
    struct Step {
        // Each move is called directly through the member pointer. The key is only a label for
        // failures and presses nothing.
        int (CTikListView::*move)();
        const char* key;
        int first;
    };
    // The moves are named by index and the keys by what the reader sees. "Down" goes to higher
    // indices, which are newer ticks, and those stand first on the page, so PageUp runs
    // ScrollPageDown and Home runs ScrollEnd.
    const Step steps[] = {
        {&CTikListView::ScrollPageDown, "PageUp", total - page},              // newer than the newest: nothing
        {&CTikListView::ScrollPageUp, "PageDown", total - 2 * page},          // a page older
        {&CTikListView::ScrollPageUp, "PageDown", 0},                         // down to the oldest, not past it
        {&CTikListView::ScrollColumnUp, "Right", 0},                          // nothing older
        {&CTikListView::ScrollColumnDown, "Left", list->RowsPerPage()},       // a group's rows newer
        {&CTikListView::ScrollEnd, "Home", total - page},                     // the newest page
        {&CTikListView::ScrollHome, "End", 0},                                // the oldest page
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        const int before = list->First();
        // The return value tells the caller whether to act on a move, so it must be 0 when the
        // page already stood at its end.
        EXPECT_EQ((list->*step.move)(), before != step.first ? 1 : 0) << "1 only when the page moved";
        ASSERT_EQ(list->First(), step.first);
        for (int g = 0; g < list->Groups(); ++g) EXPECT_EQ(Group(*list, g), Expected(*list, step.first, g, total)) << g;
    }

    // A tick while the oldest page shows slides that page on by one.
    Feed(total, total + 1);
    EXPECT_EQ(list->Total(), total + 1);
    EXPECT_EQ(list->First(), 1);
    EXPECT_EQ(Group(*list, 0), Expected(*list, 1, 0, total + 1));

    // The page keys ask the chosen set for its action on the list; the set
    // runs the move (the frame's sets, tested with the running terminal).
    std::vector<std::pair<int, ShortcutAction>> asked;
    // This stub records the request and moves nothing, which is why First() is still 1 after all
    // the keys have been typed.
    TheChartServices().shortcutAction = [&](int set, ShortcutAction action, Window& view) {
        EXPECT_EQ(&view, list);
        asked.emplace_back(set, action);
        return 1;
    };
    TheChartServices().shortcutSet = [] { return 3; };
    for (uint32_t key : {VK_PRIOR, VK_NEXT, VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_UP}) TypeIntoWindow(*list, "", key);
    ProcessPendingEvents();
    using enum ShortcutAction;
    const std::vector<std::pair<int, ShortcutAction>> pageKeys = {{3, PageUp}, {3, PageDown}, {3, Left},
                                                                  {3, Right}, {3, Home},     {3, End}};
    EXPECT_EQ(asked, pageKeys) << "Up is the list's own and asks nothing";
    // While cycling is on, Home must not even reach the stub, so the number of requests stays as
    // it was.
    TheChartServices().isAutoCycling = [] { return true; };
    TypeIntoWindow(*list, "", VK_HOME);
    ProcessPendingEvents();
    EXPECT_EQ(asked.size(), pageKeys.size()) << "keys do nothing while the pages cycle";
    EXPECT_EQ(list->First(), 1);
    // These hooks are shared too, and the stub refers to `asked` and `list`, so they are removed
    // before the test ends.
    TheChartServices().isAutoCycling = nullptr;
    TheChartServices().shortcutAction = nullptr;
    TheChartServices().shortcutSet = nullptr;
}

TEST_F(MultiPageList, ASinglePageListPutsEveryTickOnTopAndLeavesTheSeriesAsLoaded) {
    BuildPage();
    CTikListView* list = ListOf(root->m_pFirstChild.get());
    ASSERT_NE(list, nullptr);
    Feed(0, 30);
    // 30 ticks fit into one ring batch and give 30 rows; number 29, the newest, is row 0 and
    // number 0 is row 29.
    ASSERT_EQ(list->Rows().size(), 30u);
    EXPECT_EQ(list->Groups(), 1);
    EXPECT_EQ(list->Rows()[0][0], TimeOf(29));
    EXPECT_EQ(list->Rows()[29][0], TimeOf(0));
    EXPECT_EQ(list->Total(), 0) << "a single page leaves the series as it was loaded";
}

}  // namespace

namespace {

TEST_F(TickListPage, ARightPressOnTheHeaderOffersTheTitleDialogAndATakenOneMarksThePage) {
    BuildPage();
    CTikListView* list = ListOf(root->m_pFirstChild.get());
    ASSERT_NE(list, nullptr);
    FakePageHost host;
    struct Case {
        int y;
        int answer;
        int dialogs;
        int modified;
    };
    // The header answers for y up to 9; at 10 the press already belongs to the rows and opens no
    // dialog. The page is marked as modified only when the dialog was opened and taken with IDOK.
    const Case cases[] = {{5, IDOK, 1, 1}, {5, IDCANCEL, 1, 0}, {9, IDOK, 1, 1}, {10, IDOK, 0, 0}, {40, IDOK, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("y " + std::to_string(c.y) + " answer " + std::to_string(c.answer));
        // The flag is cleared for each case, as an earlier accepted dialog would otherwise still
        // show.
        host.modified = 0;
        int dialogs = 0;
        SetModalAnswerForTests([&](Window& window) {
            auto* dialog = dynamic_cast<CMyTitleChange*>(&window);
            // Any other modal window is answered as well but not counted, so the test cannot hang
            // on it.
            if (!dialog) return IDOK;
            ++dialogs;
            // A title is selected before the answer, so IDOK has a choice to work with.
            dialog->Titles().SetCurSel(0);
            return c.answer;
        });
        // A popup menu is answered with 0, which chooses no command.
        SetPopupAnswerForTests([](const Menu&) { return 0u; });
        // The message packs the position into one number: y in the upper 16 bits and x, always 20
        // here, in the lower.
        list->SendMessage(WM_RBUTTONDOWN, 0, static_cast<LParam>((c.y << 16) | 20));
        ProcessPendingEvents();
        EXPECT_EQ(dialogs, c.dialogs);
        EXPECT_EQ(host.modified, c.modified);
    }
    // The modal answer refers to the loop's local counter and must not stay installed after it.
    SetModalAnswerForTests(nullptr);
    SetPopupAnswerForTests(nullptr);
}

TEST_F(TickListPage, TypingOnATradeDetailPageOpensTheKeyboardWizardButTheKeptCharactersStop) {
    BuildPage();
    std::string opened;
    // The stub appends each character, so both the selection and the order of what gets through
    // are checked.
    TheChartServices().openKeyboardWizard = [&opened](char character) { opened += character; };
    CTikListView* list = ListOf(root->m_pFirstChild.get());
    ASSERT_NE(list, nullptr);
    TypeIntoWindow(*list, "a+6.,-");
    ProcessPendingEvents();
    EXPECT_EQ(opened, "a6") << "only the typed code characters reach the wizard";
    TheChartServices().openKeyboardWizard = nullptr;
}

using TitleSlots = std::array<int32_t, 8>;

// The dialog's pick replaces the columns, lasts over later bindings and is
// taken back by nothing but another pick; a cancelled dialog changes nothing.
TEST_F(TickListPage, PickedTitlesReplaceTheColumnsAndStayOverEveryLaterBinding) {
    BuildPage();
    CTree* gold = root->m_pFirstChild.get();
    CTikListView* list = ListOf(gold);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Titles(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6})) << "the open-interest instrument's set";
    FakePageHost host;
    std::vector<std::string> offered;
    // The dialog is edited in the same way whatever the answer, so the cancelled run shows that
    // the edits are thrown away and not merely that none were made.
    const auto pick = [&](int answer) {
        // This answer has to stay in force until the command at the end of the lambda has run,
        // since that command opens the dialog.
        ScopedModalAnswer scoped([&offered, answer](Window& window) {
            auto* dialog = dynamic_cast<CStockDlg*>(&window);
            if (!dialog) return IDCANCEL;
            // The titles are copied before they are removed, to show what the dialog listed when
            // it opened.
            offered = dialog->m_listTitle;
            dialog->OnRemoveAll();
            for (const char* title : {"最新价", "持仓", "成交量"}) {
                // The title is looked up by its text each time, as its position depends on what
                // has been removed and added so far.
                dialog->Available().SetCurSel(dialog->Available().FindStringExact(title));
                dialog->OnAdd();
            }
            return answer;
        });
        // As the frame's menu routes it: to the page's active view.
        CommandState state;
        state.id = CTikListView::kSetTitles;
        // The enabled state is asked first, as a menu would do, and the command is then sent to
        // the same active view.
        EXPECT_TRUE(frame->ActiveView()->RouteCommandUpdate(state) && state.enabled);
        return frame->ActiveView()->RouteCommand(CTikListView::kSetTitles, 0);
    };

    ASSERT_TRUE(pick(IDCANCEL));
    EXPECT_EQ(offered, (std::vector<std::string>{"时间", "最新价", "成交量", "开仓", "持仓", "平仓", "开平仓"}));
    EXPECT_EQ(list->Titles(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6})) << "cancelled";
    // A cancelled dialog must neither push an entry to the host nor mark the page as modified; an
    // accepted one does each once.
    EXPECT_EQ(host.pushes, 0);
    EXPECT_EQ(host.modified, 0);

    ASSERT_TRUE(pick(IDOK));
    Put(*store.FindCodeInfo("AU"), Tick(1, 1000, 3, 2));
    Trade("AU");
    // The three titles in the order they were added: price is 1, holding 4 and volume 2.
    const std::vector<int> picked{1, 4, 2};
    EXPECT_EQ(list->Titles(), picked);
    // The node has eight slots; those after the pick are filled with -1, which ends the list.
    EXPECT_EQ(gold->m_nTickColumn, (TitleSlots{1, 4, 2, -1, -1, -1, -1, -1}));
    EXPECT_EQ(host.pushes, 1);
    EXPECT_EQ(host.modified, 1);
    ASSERT_FALSE(list->Rows().empty());
    // Only the first three cells are compared. For this tick they are 1000 with two decimals, the
    // change of 2, and the volume 3 behind its side digit 0.
    const std::vector<std::string> cells(list->Rows()[0].begin(), list->Rows()[0].begin() + 3);
    EXPECT_EQ(cells, (std::vector<std::string>{"10.00", "2", "03"})) << "a trade's cells in the picked order";

    // The page modes and a code change all bind again.
    list->SetDisplayMode(0);
    EXPECT_EQ(list->Titles(), picked);
    // CU's own set is time and price only, so the columns would visibly change if the new code's
    // set were applied.
    DetailOf(gold)->OnChangeCode(0, "CU");
    ProcessPendingEvents();
    EXPECT_EQ(list->Code(), "CU");
    EXPECT_EQ(list->Titles(), picked) << "the pick outlasts the instrument's own set";
}

// What a node brings to its binding decides whether it keeps its titles.
TEST_F(TickListPage, ABindingKeepsAPickAndGivesEveryOtherNodeItsInstrumentsSet) {
    BuildPage();
    CTree* gold = root->m_pFirstChild.get();
    CTikListView* list = ListOf(gold);
    ASSERT_NE(list, nullptr);
    const std::vector<int> own{0, 1, 2, 3, 4, 5, 6};
    struct Case {
        const char* what;
        // The eight slots as the node brings them to the binding, with -1 for an empty one.
        TitleSlots stored;
        int chosen;
        std::vector<int> shown;
    };
    // A flagged pick is kept as it is. Without the flag, titles are kept only if they are not
    // recognised as a default: a fresh 0 to 7, an empty list or a type's own set such as {0, 1, 2,
    // 7} gives way to the instrument's set, while {4, 1} matches none and stays. {0, 1} is also
    // type 4's set, so only the flag can save it.
    const Case cases[] = {
        {"a fresh node", {0, 1, 2, 3, 4, 5, 6, 7}, 0, own},
        {"no titles", {-1, -1, -1, -1, -1, -1, -1, -1}, 0, own},
        {"another type's set", {0, 1, 2, 7, -1, -1, -1, -1}, 0, own},
        {"a saved pick", {4, 1, -1, -1, -1, -1, -1, -1}, 0, {4, 1}},
        {"a pick that is a default set", {0, 1, -1, -1, -1, -1, -1, -1}, 1, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Slots and flag are both written before the binding, which reads them from the node. Each
        // case overwrites what the previous binding left there.
        gold->m_nTickColumn = c.stored;
        gold->m_bTickTitlesChosen = c.chosen;
        list->BindPane(PaneBinding(*gold));
        EXPECT_EQ(list->Titles(), c.shown);
    }
}

}  // namespace
