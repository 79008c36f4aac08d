// The Hong Kong screen's chart pane: its five buttons and their places, the
// pages they switch, the five-level volumes, the quote updates of its
// instrument, the indicator page as it paints and the history page's rows.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "chart/ChartMessages.h"
#include "feed/ConverterServices.h"
#include "hkscreen/HKFieldTitles.h"
#include "hkscreen/SubKelmView6.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "market/ManageHistoryData.h"
#include "pages/SharedPalettes.h"
#include "pages/Tree.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/WindowStyles.h"
#include "testing/ConverterWorld.h"

using namespace platform::ui;

namespace {

// The one code the converter world is built with. Tests that need a foreign instrument use others,
// such as 00006 and 99999.
constexpr const char* kCode = "00005";

// A parent window that notes the wParam of each code change reaching it and then passes the
// message on, so a test can tell what the pane forwarded from what it kept.
class CodeScreen : public Window, public KelmScreenMark {
public:
    std::vector<WParam> changes;

protected:
    LResult OnMessage(uint32_t number, WParam wParam, LParam lParam) override {
        if (number == WM_CHANGE_CODE) changes.push_back(wParam);
        return Window::OnMessage(number, wParam, lParam);
    }
};

class SubKelmView6Fixture : public ::testing::Test {
protected:
    // The node gets its view info, with the code in it, before any test binds it. The pane is left
    // unbound here, so each test chooses between InitNode and ChangeNode, or checks the unbound
    // pane.
    void SetUp() override {
        EnsureTestApplication();
        auto info = std::make_unique<CDrawViewInfo>();
        info->m_strCode = kCode;
        node.SetDrawViewInfo(std::move(info));
        ASSERT_TRUE(screen.Create(nullptr, Rect{0, 0, 500, 300}, WS_POPUP | WS_VISIBLE));
        ASSERT_TRUE(pane.Create(&screen, Rect{0, 0, 500, 300}));
    }
    // The pane is destroyed before the screen that is its parent.
    void TearDown() override {
        pane.Destroy();
        screen.Destroy();
    }
    // Takes a button index from 0 to 4. A click needs both the down and the up message on the
    // button itself, and the pending events are handled before returning so the caller sees the
    // page already switched.
    void Press(int button) {
        SendPointer(*pane.Button(button), WM_LBUTTONDOWN, Point{10, 10});
        SendPointer(*pane.Button(button), WM_LBUTTONUP, Point{10, 10});
        ProcessPendingEvents();
    }
    // Gives the numbers of the pressed buttons counted from 1, while Press and Button count from
    // 0: Press(2) shows up here as 3.
    std::vector<int> DownButtons() const {
        std::vector<int> down;
        for (int i = 0; i < CSubKelmView6::kButtonCount; ++i)
            if (pane.Button(i)->m_bDown) down.push_back(i + 1);
        return down;
    }
    // The instrument's quote in the store.
    void StoreQuote(int32_t price, int64_t volume, int64_t totalVolume) {
        tagQUOTE_SNAPSHOT snapshot{};
        ASSERT_TRUE(TheStore().CopySnapshot(FindCodeInfo(kCode), &snapshot));
        snapshot.validMark = kSnapshotValidMark;
        snapshot.decimals = 2;
        snapshot.latestPrice = price;
        snapshot.previousClose = 1000;
        snapshot.volume = volume;
        snapshot.totalVolume = totalVolume;
        int index = -1;
        ASSERT_TRUE(ConverAccessSnapshot(kCode, &snapshot, kSnapshotWrite, &index));
    }
    // The zeroed block has room for six characters and an end mark, and the copy takes at most
    // six, so the code is always terminated. The block lives on the stack, which works because
    // SendMessage returns after the message has been handled.
    LResult QuoteUpdate(const char* code) {
        char block[7] = {};
        std::strncpy(block, code, 6);
        return pane.SendMessage(WM_QUOTE_UPDATE, reinterpret_cast<WParam>(block), 0);
    }

    // Declared first, so the store exists before the node and the windows are built and outlives
    // them.
    CConverterWorld world{{kCode}};
    CTree node;
    CodeScreen screen;
    CSubKelmView6 pane;
};

}  // namespace

TEST(SubKelmView6, TheButtonsShareTheWidthInFifths) {
    struct Case {
        int width;
        std::array<Rect, 5> places;
    };
    // A fifth is width / 5 rounded down, and each button after the first starts one pixel past the
    // previous right edge. The last takes what is left, up to width - 1: for 503 it runs from 401
    // to 502. At width 9 a fifth is 1, so the middle buttons have no width.
    const Case cases[] = {
        {500, {Rect{0, 0, 100, 20}, Rect{101, 0, 200, 20}, Rect{201, 0, 300, 20}, Rect{301, 0, 400, 20},
               Rect{401, 0, 499, 20}}},
        {503, {Rect{0, 0, 100, 20}, Rect{101, 0, 200, 20}, Rect{201, 0, 300, 20}, Rect{301, 0, 400, 20},
               Rect{401, 0, 502, 20}}},
        {9, {Rect{0, 0, 1, 20}, Rect{2, 0, 2, 20}, Rect{3, 0, 3, 20}, Rect{4, 0, 4, 20}, Rect{5, 0, 8, 20}}},
    };
    for (const Case& c : cases) {
        const std::array<Rect, 5> places = CSubKelmView6::ButtonPlaces(c.width);
        for (size_t i = 0; i < places.size(); ++i) EXPECT_EQ(places[i], c.places[i]) << c.width << " button " << i;
    }
}

TEST_F(SubKelmView6Fixture, FiveCaptionedButtonsStandInTheirPlacesWithTheFirstDown) {
    const std::array<Rect, 5> places = CSubKelmView6::ButtonPlaces(500);
    for (int i = 0; i < CSubKelmView6::kButtonCount; ++i) {
        ASSERT_NE(pane.Button(i), nullptr) << i;
        EXPECT_EQ(pane.Button(i)->Text(), hk_titles::kChartTabTitles[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(pane.Button(i)->ControlId(), CSubKelmView6::ID_TIME_CHART + static_cast<uint32_t>(i)) << i;
        // The button reports its place in screen coordinates, so its corner is converted to the
        // pane's client area before it is compared with ButtonPlaces.
        const Rect placed = pane.Button(i)->WindowRect();
        const Point origin = pane.ScreenToClient(Point{placed.left, placed.top});
        EXPECT_EQ(Rect::FromSize(origin.x, origin.y, placed.Width(), placed.Height()), places[static_cast<size_t>(i)])
            << i;
    }
    EXPECT_EQ(DownButtons(), std::vector<int>{1});

    pane.Move(Rect{0, 0, 300, 200});
    // At width 300 a fifth is 60, so the last button runs from 241 to 299 and is 58 wide.
    EXPECT_EQ(pane.Button(4)->WindowRect().Width(), 300 - 4 * 60 - 2) << "a new width lays them out again";

    CSubKelmView6 narrow;
    // Create still succeeds with no width; the missing buttons come back as null, so a caller must
    // check for that.
    ASSERT_TRUE(narrow.Create(&screen, Rect{0, 0, 0, 100}));
    EXPECT_EQ(narrow.Button(0), nullptr) << "a width of 0 lays out nothing";
}

TEST_F(SubKelmView6Fixture, EachPressShowsItsPageWithOnlyItsButtonDown) {
    pane.InitNode(&node);
    struct Step {
        int button;
        int mode;
        std::vector<int> down;
        bool list;
    };
    // The steps build on each other. The fifth button has no page, so the third stays down and the
    // mode is unchanged after it. The list exists while the history page is shown and is gone once
    // the next page replaces it.
    const Step steps[] = {
        {2, CSubKelmView6::kIndicatorTable, {3}, false},
        {4, CSubKelmView6::kIndicatorTable, {3}, false},  // "个股新闻" changes nothing
        {3, CSubKelmView6::kHistoryData, {4}, true},
        {1, CSubKelmView6::kTickChart, {2}, false},
        {0, CSubKelmView6::kTimeChart, {1}, false},
        {0, CSubKelmView6::kTimeChart, {1}, false},  // pressed again it stays down
    };
    for (const Step& step : steps) {
        Press(step.button);
        EXPECT_EQ(pane.Mode(), step.mode) << "button " << step.button + 1;
        EXPECT_EQ(DownButtons(), step.down) << "button " << step.button + 1;
        EXPECT_EQ(pane.HistoryList() != nullptr, step.list) << "button " << step.button + 1;
    }
}

TEST_F(SubKelmView6Fixture, TheFiveLevelVolumesOfEachSide) {
    // Fixed fields of seven bytes. Trailing blanks are cut, leading ones are kept, an empty field
    // reads "0", and "999999" fills its field up to the end mark.
    const char quantities[5][7] = {"1200  ", "35K", "", "  7M", "999999"};
    pane.SetLevels(quantities, 'B');
    const char asks[5][7] = {"1", "2", "3", "4", "5"};
    pane.SetLevels(asks, 'A');
    // A side other than 'A' or 'B' changes nothing: had these values gone to the bids, level 0
    // would read "1" instead of "1200".
    pane.SetLevels(asks, 'X');
    const char* bids[] = {"1200", "35K", "0", "  7M", "999999"};
    for (int level = 0; level < 5; ++level) {
        EXPECT_EQ(pane.Chart().BidVolumes()[level], bids[level]) << level;
        EXPECT_EQ(pane.Chart().AskVolumes()[level], std::string(1, static_cast<char>('1' + level))) << level;
    }
    // The levels are filled at this point, so the zeros that follow come from the change of node
    // and not from the initial state.
    pane.ChangeNode(&node);
    for (int level = 0; level < 5; ++level) {
        EXPECT_EQ(pane.Chart().BidVolumes()[level], "0") << "a new code clears them";
        EXPECT_EQ(pane.Chart().AskVolumes()[level], "0");
    }
}

TEST_F(SubKelmView6Fixture, QuoteUpdatesOfItsInstrumentReadTheSnapshot) {
    // Without a node the pane has no code to match, so the update is not taken. The tests below
    // bind first.
    EXPECT_EQ(QuoteUpdate(kCode), 0) << "unbound";
    pane.InitNode(&node);
    struct Case {
        const char* name;
        int32_t price;
        int64_t volume, totalVolume;
        float last;
        int64_t expectedVolume, expectedTotal;
    };
    // The bit 0x80000000 in the total marks units of 10,000: 12 becomes 120000. In the volume the
    // same bit is taken off but 300 stays 300. With a price of 0 both volumes read 0 although the
    // snapshot has them, while the previous close is still 10.
    const Case cases[] = {
        {"plain", 1234, 300, 45000, 12.34f, 300, 45000},
        {"total in units of 10,000", 1234, 0x80000000LL | 300, 0x80000000LL | 12, 12.34f, 300, 120000},
        {"no price", 0, 300, 45000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        StoreQuote(c.price, c.volume, c.totalVolume);
        EXPECT_EQ(QuoteUpdate(kCode), 1) << c.name;
        EXPECT_FLOAT_EQ(pane.QuoteValues().lastPrice, c.last) << c.name;
        EXPECT_FLOAT_EQ(pane.QuoteValues().previousClose, 10.0f) << c.name;
        EXPECT_EQ(pane.QuoteValues().volume, c.expectedVolume) << c.name;
        EXPECT_EQ(pane.QuoteValues().totalVolume, c.expectedTotal) << c.name;
    }
    // The store now holds 99.99 for the pane's own code, so reading it by mistake would show. The
    // values must stay as the "no price" case, the last in the table, left them: a last price of
    // 0.
    StoreQuote(9999, 1, 1);
    EXPECT_EQ(QuoteUpdate("00006"), 0) << "another instrument";
    EXPECT_EQ(pane.QuoteValues().lastPrice, 0) << "leaves the values";
    EXPECT_EQ(pane.QuoteValues().priceEarnings, 0) << "no earnings per share for a code outside the goods tables";
}

TEST_F(SubKelmView6Fixture, ABorrowedCodeStaysAndAnyOtherReachesTheScreen) {
    char code[7] = "00005";
    // The borrowed change is answered with 0 and must not appear in the screen's list. The other
    // is answered with its own wParam, 4, and the pending events are handled before the list is
    // read.
    EXPECT_EQ(pane.SendMessage(WM_CHANGE_CODE, kChangeCodeBorrowed, reinterpret_cast<LParam>(code)), 0);
    EXPECT_EQ(pane.SendMessage(WM_CHANGE_CODE, 4, reinterpret_cast<LParam>(code)), 4);
    ProcessPendingEvents();
    EXPECT_EQ(screen.changes, std::vector<WParam>{4});
}

TEST_F(SubKelmView6Fixture, TheIndicatorPagePaintsItsTableBelowTheButtons) {
    pane.InitNode(&node);
    Press(2);
    const Bitmap image = RenderClientArea(pane);
    const KelmPaletteTable& palette = KelmPalette();
    // The buttons are 20 high, so y = 21 is inside the table's first row. y = 10 lies on the
    // button strip, where the table's background would mean the table had been painted over the
    // buttons.
    EXPECT_EQ(image.GetPixel(100, 21), palette[25]) << "a value cell";
    EXPECT_EQ(image.GetPixel(450, 100), palette[26]) << "the table's background";
    EXPECT_EQ(image.GetPixel(450, 160), palette[27]) << "the rule";
    EXPECT_NE(image.GetPixel(450, 10), palette[26]) << "the buttons stay above it";
}

TEST_F(SubKelmView6Fixture, TheHistoryPageListsThisYearsDayBarsOnce) {
    // The page shows bars of the current year, so the dates are built from today's year. The two
    // December bars belong to the year before and must be left out: five bars are written and
    // three rows appear.
    const int year = KelmDate::Today().year;
    std::vector<stock> bars;
    for (int day = 30; day <= 31; ++day) {
        stock bar{};
        bar.year = static_cast<int16_t>(year - 1);
        bar.month = 12;
        bar.day = static_cast<uint8_t>(day);
        bar.close = 1000;
        bars.push_back(bar);
    }
    for (int day = 1; day <= 3; ++day) {
        stock bar{};
        bar.year = static_cast<int16_t>(year);
        bar.month = 1;
        bar.day = static_cast<uint8_t>(day);
        bar.open = bar.high = bar.low = bar.close = 1000 + day;
        bar.volume = 1234567;
        bars.push_back(bar);
    }
    tagQUOTE_SNAPSHOT snapshot{};
    ASSERT_TRUE(TheStore().CopySnapshot(FindCodeInfo(kCode), &snapshot));
    int32_t markers[3] = {};
    // The bars are stored oldest first, and before the pane is bound, so the history page has a
    // file to read when it opens.
    ASSERT_EQ(TheStore().WriteSeriesFile(bars, snapshot, SERIES_DAY, 0, markers), 1);

    pane.InitNode(&node);
    Press(3);
    CKelmHistoryList* list = pane.HistoryList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 3);
    char newest[16];
    std::snprintf(newest, sizeof newest, "%d/01/03", year);
    // The list turns the stored order round: row 0 is January 3 and row 2 is January 1. Column 0
    // holds the running number from 1, column 1 the date and column 7 the volume with separators.
    EXPECT_EQ(list->GetItemText(0, 1), newest);
    EXPECT_EQ(list->GetItemText(0, 0), "1");
    EXPECT_EQ(list->GetItemText(2, 7), "1,234,567");
    EXPECT_EQ(list->GetColumnWidth(8), 85);

    Press(3);
    // Comparing the pointers shows that the control itself was kept; the row count shows that it
    // was not filled a second time.
    EXPECT_EQ(pane.HistoryList(), list) << "pressed again the list is not rebuilt";
    EXPECT_EQ(list->GetItemCount(), 3);

    // A quote for the shown instrument is accepted and changes the quote values, but adds no row
    // for today.
    StoreQuote(1500, 10, 10);
    EXPECT_EQ(QuoteUpdate(kCode), 1);
    EXPECT_EQ(pane.HistoryList(), list) << "a quote leaves the list";
    EXPECT_EQ(list->GetItemCount(), 3);
    EXPECT_FLOAT_EQ(pane.QuoteValues().lastPrice, 15.0f) << "while the quote values follow";

    // A code change while the list shows, to a code the store does not hold.
    CTree other;
    auto info = std::make_unique<CDrawViewInfo>();
    info->m_strCode = "99999";
    other.SetDrawViewInfo(std::move(info));
    pane.ChangeNode(&other);
    // The list is fetched again here because a change of code may replace the control, and the
    // earlier pointer might no longer be valid.
    ASSERT_NE(pane.HistoryList(), nullptr);
    EXPECT_EQ(pane.HistoryList()->GetItemCount(), 0) << "the last instrument's bars are gone";
    EXPECT_EQ(pane.QuoteValues().lastPrice, 0) << "and so is its quote";
}

TEST_F(SubKelmView6Fixture, TheIndicatorValuesFollowEachQuoteWhileTheirPageIsShown) {
    // Eight days ending three days before today: no bar of today or yesterday.
    KelmDate day = KelmDate::Today().DayBefore().DayBefore();
    std::vector<stock> bars(8);
    for (auto bar = bars.rbegin(); bar != bars.rend(); ++bar) {
        day = day.DayBefore();
        bar->year = static_cast<int16_t>(day.year);
        bar->month = static_cast<uint8_t>(day.month);
        bar->day = static_cast<uint8_t>(day.day);
        bar->open = bar->high = bar->low = bar->close = 1000;
    }
    tagQUOTE_SNAPSHOT snapshot{};
    ASSERT_TRUE(TheStore().CopySnapshot(FindCodeInfo(kCode), &snapshot));
    int32_t markers[3] = {};
    ASSERT_EQ(TheStore().WriteSeriesFile(bars, snapshot, SERIES_DAY, 0, markers), 1);

    // The first quote equals the flat closes of 10.00, so the average starts from an even series
    // and the later rise can only come from the new quote.
    StoreQuote(1000, 1, 1);
    pane.InitNode(&node);
    Press(2);
    const float flat = pane.IndicatorValues()[3];
    EXPECT_GT(flat, 0) << "the 5-day average";
    StoreQuote(2000, 1, 1);
    EXPECT_EQ(QuoteUpdate(kCode), 1);
    // Checks the direction and not the exact average. It also shows that the values are worked out
    // again on an update, without the button being pressed anew.
    EXPECT_GT(pane.IndicatorValues()[3], flat) << "a higher last price lifts it";
    EXPECT_EQ(pane.IndicatorValues()[10], 0) << "no change from a last bar older than yesterday";
}

TEST_F(SubKelmView6Fixture, TheChartPagesPaintTheHeadStripAndTheTablePageItsTable) {
    pane.InitNode(&node);
    const KelmPaletteTable& palette = KelmPalette();
    struct Step {
        int button;  // -1: as bound
        ColorRef under;
    };
    // Below the buttons at (450, 30): the chart pages' head strip, the table's background.
    const Step steps[] = {{-1, palette[25]}, {2, palette[26]}, {1, palette[25]}};
    for (const Step& step : steps) {
        if (step.button >= 0) Press(step.button);
        const Bitmap image = RenderClientArea(pane);
        EXPECT_EQ(image.GetPixel(450, 30), step.under) << "after button " << step.button + 1;
    }
    Press(3);
    EXPECT_NE(RenderClientArea(pane).GetPixel(450, 30), palette[25]) << "the list covers the pane";
    // Going from the list back to the first page checks that the list's window is gone and the
    // chart beneath it is painted again.
    Press(0);
    EXPECT_EQ(RenderClientArea(pane).GetPixel(450, 30), palette[25]) << "the list's place shows the chart again";
}

TEST_F(SubKelmView6Fixture, TheDividerDragsOnlyOnTheChartPages) {
    pane.InitNode(&node);
    const std::vector<PANE>& panes = node.DrawViewInfo()->m_aPane;
    // The divider is the top edge of the second pane, so without that pane there would be nothing
    // to read or to drag.
    ASSERT_GE(panes.size(), 2u) << "price and volume panes";
    const int x = (panes[1].m_rcAlloc.left + panes[1].m_rcAlloc.right) / 2;
    const int top = panes[1].m_rcAlloc.top;
    // Press, move and release ten pixels lower. Dragging begins with the press on the edge and
    // ends with the release, and the divider stays where it was let go.
    pane.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(x, top));
    EXPECT_TRUE(pane.Chart().Dragging());
    pane.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(x, top + 10));
    pane.SendMessage(WM_LBUTTONUP, 0, MakeLParam(x, top + 10));
    EXPECT_FALSE(pane.Chart().Dragging());
    EXPECT_EQ(pane.Chart().Divider(), top + 10);

    Press(2);
    // The top edge is read again because the drag moved it. A press at the old height would miss
    // the divider and prove nothing about the table page.
    const int moved = node.DrawViewInfo()->m_aPane[1].m_rcAlloc.top;
    pane.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(x, moved));
    EXPECT_FALSE(pane.Chart().Dragging()) << "the table page has no divider";
}
