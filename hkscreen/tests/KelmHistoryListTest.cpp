// The chart pane's list of day bars: this year's rows newest first, their
// texts, the sort by a column's title and the striped rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hkscreen/KelmHistoryList.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/WindowStyles.h"

using namespace platform::ui;

namespace {

// Each price is the close moved by its own offset, so a row with two columns swapped cannot pass.
// Prices are whole numbers still to be divided by the decimals: a close of 1250 has an open of
// 1240, a high of 1270 and a low of 1220.
stock Bar(int year, int month, int day, int32_t close, int64_t volume) {
    stock bar{};
    bar.year = static_cast<int16_t>(year);
    bar.month = static_cast<uint8_t>(month);
    bar.day = static_cast<uint8_t>(day);
    bar.open = close - 10;
    bar.high = close + 20;
    bar.low = close - 30;
    bar.close = close;
    bar.volume = volume;
    bar.amount = volume * 3;
    return bar;
}

using Row = CKelmHistoryList::Row;

// The list is a child of a visible host and has nine columns of 70 pixels, widths that the click
// and paint tests count on for their x positions. The list is declared after the host, so it is
// destroyed before its parent.
class KelmHistoryListFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(host.Create(nullptr, Rect{0, 0, 700, 300}, WS_POPUP | WS_VISIBLE));
        ASSERT_TRUE(list.Create(&host, Rect{0, 0, 700, 300}, WS_CHILD | WS_VISIBLE, 2000));
        const char* titles[] = {"序号", "日期", "开盘价", "最高价", "最低价", "收盘价", "平均价", "成交量", "成交额"};
        for (int c = 0; c < 9; ++c) list.InsertColumn(c, titles[c], 70);
    }
    // Rows go in behind those already there, so a second call extends the list. InsertItem sets
    // column 0 and the loop the rest.
    void Fill(const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            const int at = list.InsertItem(list.GetItemCount(), row[0]);
            for (size_t c = 1; c < row.size(); ++c) list.SetItemText(at, static_cast<int>(c), row[c]);
        }
    }
    std::vector<std::string> Column(int column) const {
        std::vector<std::string> texts;
        for (int r = 0; r < list.GetItemCount(); ++r) texts.push_back(list.GetItemText(r, column));
        return texts;
    }
    Window host;
    CKelmHistoryList list;
};

// Open, high, low, average and amount are the same in each row, so the sort tests can only tell
// rows apart by number, date, close and volume.
Row MakeRow(const char* number, const char* date, const char* close, const char* volume) {
    return {number, date, "1.000", "1.000", "1.000", close, "0.000", volume, "0"};
}

}  // namespace

TEST(KelmHistoryList, RowsAreThisYearsBarsNewestFirst) {
    const std::vector<stock> bars = {Bar(2025, 12, 30, 1000, 5), Bar(2025, 12, 31, 1010, 6),
                                     Bar(2026, 1, 2, 1234, 1234567), Bar(2026, 1, 5, 1250, 999)};
    // The 2 is the number of decimals the prices carry: 1250 becomes 12.5 and is printed with
    // three places as 12.500. Numbering starts at the newest bar, and the average column reads
    // 0.000.
    const std::vector<Row> rows = CKelmHistoryList::YearRows(bars, 2, 2026);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (Row{"1", "2026/01/05", "12.400", "12.700", "12.200", "12.500", "0.000", "999", "2,997"}));
    EXPECT_EQ(rows[1],
              (Row{"2", "2026/01/02", "12.240", "12.540", "12.040", "12.340", "0.000", "1,234,567", "3,703,701"}));

    EXPECT_TRUE(CKelmHistoryList::YearRows(bars, 2, 2027).empty()) << "the newest bar is of last year";
    EXPECT_TRUE(CKelmHistoryList::YearRows({}, 2, 2026).empty());
    // A bar of this year behind one of last year is not reached.
    const std::vector<stock> unordered = {Bar(2026, 1, 2, 1000, 1), Bar(2025, 12, 31, 1000, 1)};
    // The walk starts at the vector's end and stops at the first bar of another year, so callers
    // must pass the bars in ascending order of date.
    EXPECT_TRUE(CKelmHistoryList::YearRows(unordered, 2, 2026).empty());
}

// The decimals say where the point stands in the stored number, not how many places are printed,
// which stays at three. With -1 the number is multiplied: 1234 x 10 = 12340.000.
TEST(KelmHistoryList, PricesFollowTheDecimalsEitherWay) {
    const std::vector<stock> bars = {Bar(2026, 3, 5, 1234, 1000)};
    struct Case {
        int decimals;
        const char* close;
    };
    const Case cases[] = {{0, "1234.000"}, {3, "1.234"}, {-1, "12340.000"}};
    for (const Case& c : cases) EXPECT_EQ(CKelmHistoryList::YearRows(bars, c.decimals, 2026)[0][5], c.close) << c.decimals;
}

// CompareItems works from the two rows and the list's two sort fields, so no window is needed
// here. As text "9.500" would come after "12.250", and a volume read only up to its first comma
// would put 1 below 999.
TEST(KelmHistoryList, CompareItemsByColumn) {
    CKelmHistoryList list;
    const Row a = MakeRow("1", "2026/01/05", "9.500", "1,234,567");
    const Row b = MakeRow("2", "2026/01/02", "12.250", "999");
    struct Case {
        int column;
        int ascending;
        int expected;
    };
    const Case cases[] = {
        {1, 1, 1},  {1, 0, -1},            // dates as texts
        {5, 1, -1}, {5, 0, 1},             // closes as numbers: "9.500" is below "12.250"
        {7, 1, 1},                         // volumes read past their separators
        {0, 1, 0},  {9, 1, 0}, {6, 1, 0},  // the number, no such column, equal averages
    };
    for (const Case& c : cases) {
        list.m_nSortColumn = c.column;
        list.m_bAscending = c.ascending;
        EXPECT_EQ(list.CompareItems(a, b), c.expected) << "column " << c.column << " ascending " << c.ascending;
    }
}

TEST_F(KelmHistoryListFixture, ClicksOnATitleSortUpThenDownAndAnotherColumnUpAgain) {
    Fill({MakeRow("1", "2026/01/05", "12.000", "999"), MakeRow("2", "2026/01/02", "9.000", "1,234,567"),
          MakeRow("3", "2026/01/03", "10.500", "50,000")});
    list.OnColumnClick(0);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "2", "3"})) << "column 0 does not sort";
    EXPECT_EQ(list.m_nSortColumn, 0);

    list.OnColumnClick(5);
    EXPECT_EQ(Column(5), (std::vector<std::string>{"9.000", "10.500", "12.000"}));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"2", "3", "1"})) << "whole rows move";
    // The same column again turns the order round.
    list.OnColumnClick(5);
    EXPECT_EQ(Column(5), (std::vector<std::string>{"12.000", "10.500", "9.000"}));
    // A new column starts upwards even though the last sort ran down.
    list.OnColumnClick(7);
    EXPECT_EQ(Column(7), (std::vector<std::string>{"999", "50,000", "1,234,567"}));
    EXPECT_EQ(list.m_bAscending, 1);
    // Item data is numbered again after a sort: it gives the place a row has now, not the one it
    // was inserted at.
    for (int r = 0; r < list.GetItemCount(); ++r) EXPECT_EQ(list.GetItemData(r), static_cast<uintptr_t>(r));

    list.OnColumnClick(1);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"2026/01/02", "2026/01/03", "2026/01/05"}));
}

TEST_F(KelmHistoryListFixture, APersonsClickOnATitleSorts) {
    Fill({MakeRow("1", "2026/01/05", "12.000", "999"), MakeRow("2", "2026/01/02", "9.000", "1,234,567")});
    // Column 5's title spans x 350 to 420.
    SendPointer(list, WM_LBUTTONDOWN, Point{385, 8});
    // Press and release at one point make the click. At x 385 it is in the middle of column 5,
    // well away from the edges of the title.
    SendPointer(list, WM_LBUTTONUP, Point{385, 8});
    ProcessPendingEvents();
    EXPECT_EQ(list.m_nSortColumn, 5);
    EXPECT_EQ(Column(5), (std::vector<std::string>{"9.000", "12.000"}));
}

TEST_F(KelmHistoryListFixture, OddRowsPaintGreyAndEvenRowsKeepTheListsColours) {
    // One pixel column stands for the whole row. At x 345 it lies in the last pixels of column 4,
    // which spans 280 to 350, where no glyph covers the ground colour.
    auto stripeRows = [&] {
        const Bitmap image = RenderClientArea(host);
        std::vector<int> rows;
        for (int y = 0; y < image.Height(); ++y)
            if (image.GetPixel(345, y) == CKelmHistoryList::kStripe) rows.push_back(y);  // past column 4's text
        return rows;
    };
    Fill({MakeRow("1", "2026/01/05", "12.000", "999")});
    ProcessPendingEvents();
    EXPECT_TRUE(stripeRows().empty()) << "row 0 keeps the defaults";

    // These two become rows 1 and 2 behind the row already there, so one odd row lies between two
    // even ones.
    Fill({MakeRow("2", "2026/01/02", "9.000", "1"), MakeRow("3", "2026/01/01", "9.000", "1")});
    ProcessPendingEvents();
    const std::vector<int> grey = stripeRows();
    ASSERT_FALSE(grey.empty()) << "row 1 is grey";
    // The count of grey lines equals the distance from first to last only if no gap lies between
    // them. A second grey row further down would make the span larger than the count.
    const int band = grey.back() - grey.front() + 1;
    EXPECT_EQ(static_cast<int>(grey.size()), band) << "one band: row 1 alone";
    EXPECT_LT(band, 40);
}
