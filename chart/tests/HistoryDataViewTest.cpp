// The history bar list's rows: dates by cycle, prices with the decimals,
// 64-bit volumes and amounts whole, the tick list's derived columns, and at
// most 1,000 rows, newest on top.
#include <gtest/gtest.h>

#include "ChartViewFixture.h"
#include "chart/ChartMessages.h"
#include "chart/HistoryDataView.h"
#include "market/tests/BarBuilders.h"

// The seven cells are the date, four prices, the volume and the amount. A stored price is a whole
// number scaled by the decimals, so 12345 with 2 decimals reads 123.45. Both totals exceed 2^32,
// so narrowing them to 32 bits on the way to the text would fail here.
TEST(HistoryRows, BarRowsByCycle) {
    stock bar = BarAt(2024, 3, 5, 9, 7, 12345, 6000000000LL, 8000000000LL);
    struct Case {
        int cycle;
        const char* date;
    };
    // A quarter shows the bar's own month, not a quarter number, and the tick cycle leaves a bar's
    // date blank.
    const Case cases[] = {
        {DATATYPE_MIN1, "2024.03.05 09:07"}, {DATATYPE_ANY_MINUTES, "2024.03.05 09:07"},
        {DATATYPE_DAY, "2024.03.05"},        {DATATYPE_WEEK, "2024.03.05"},
        {DATATYPE_MONTH, "2024.03"},         {DATATYPE_QUARTER, "2024.03"},
        {DATATYPE_YEAR, "2024"},             {DATATYPE_TICK, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(HistoryBarRow(bar, c.cycle, 2)[0], c.date) << c.cycle;
    const HistoryRow row = HistoryBarRow(bar, DATATYPE_DAY, 2);
    // The volume cell is a flag digit followed by the number: 0, then 6000000000. The amount has
    // no such prefix.
    EXPECT_EQ(row, (HistoryRow{"2024.03.05", "123.45", "123.45", "123.45", "123.45", "06000000000", "8000000000"}));
}

TEST(HistoryRows, TickRowsWithOneOrFourQuantityColumns) {
    TIK tick{};
    tick.hour = 14;
    tick.minute = 5;
    tick.second = 9;
    tick.price = 3210;
    tick.volume = 5000000010LL;
    tick.amount = 5000000000LL;
    EXPECT_EQ(HistoryTickRow(tick, 1, true), (HistoryRow{"140509", "321.0", "5000000010"}));
    // 5000000005 is half of volume plus amount, and the 5 behind the flag 0 is half of volume
    // minus amount. With volume 10 and amount 30 below, that half difference is -10, shown as flag
    // 1 and then 10.
    EXPECT_EQ(HistoryTickRow(tick, 1, false),
              (HistoryRow{"140509", "321.0", "5000000010", "5000000005", "5000000000", "05"}));
    tick.amount = 30;
    tick.volume = 10;
    EXPECT_EQ(HistoryTickRow(tick, 1, false).back(), "110") << "more closed than opened: the falling flag";
    // The headings must stay as many as the cells of the rows above: 3 or 6 for ticks, 7 for bars.
    EXPECT_EQ(HistoryColumns(true, true).size(), 3u);
    EXPECT_EQ(HistoryColumns(true, false).size(), 6u);
    EXPECT_EQ(HistoryColumns(false, false).size(), 7u);
}

class HistoryList : public ChartViewFixture {};

TEST_F(HistoryList, ShowsTheLastThousandBarsNewestOnTop) {
    std::vector<stock> days;
    // The price 100 + i identifies the bar: the last one has 1104, and the five oldest, 100 to
    // 104, must drop out. Days stop at 28 so that no month gets an invalid date.
    for (int i = 0; i < 1005; ++i) days.push_back(DayBar(1990 + i / 300, 1 + (i / 28) % 12, 1 + i % 28, 100 + i));
    chart->m_aDayBars = days;
    chart->m_pCurBars = &chart->m_aDayBars;
    chart->m_nCycle = DATATYPE_DAY;
    CHistoryDataView list;
    ASSERT_TRUE(list.BindPane(PaneBinding(node)));
    ASSERT_EQ(list.Rows().size(), CHistoryDataView::kMaxRows);
    EXPECT_EQ(list.Rows().front()[4], "11.04") << "the newest bar first";
    EXPECT_EQ(list.Rows().back()[4], "1.05") << "the 1,000th from the end last";
    chart->m_strCode = "NOSUCH";
    EXPECT_FALSE(list.BindPane(PaneBinding(node))) << "an unknown instrument";
    EXPECT_EQ(list.Rows().size(), CHistoryDataView::kMaxRows) << "the rows stay as they were";
}

TEST_F(HistoryList, ACodeChangeKeepsTheCycleAndVolumesRiseAndFallAgainstTheOlderRow) {
    std::vector<stock> days;
    // Volumes alternate, 500 on odd days and 200 on even ones, so neighbouring rows always differ.
    for (int day = 1; day <= 28; ++day) days.push_back(DayBar(2024, 1, day, 100 + day, day % 2 ? 500 : 200));
    WriteBars(SERIES_DAY, days);
    chart->m_nCycle = DATATYPE_WEEK;
    chart->GetDayData();
    chart->m_pCurBars = &chart->m_aDayBars;
    CHistoryDataView list;
    ASSERT_TRUE(list.Create(nullptr, platform::ui::Rect{0, 0, 400, 300}, platform::ui::WS_POPUP));
    ASSERT_TRUE(list.BindPane(PaneBinding(node)));
    list.SendMessage(WM_CHANGE_CODE, 0, reinterpret_cast<platform::ui::LParam>("AU"));
    EXPECT_EQ(chart->m_nCycle, DATATYPE_WEEK) << "the list keeps its cycle";
    EXPECT_LT(list.Rows().size(), days.size()) << "weeks, not days";
    // 2024-01-01 is a Monday, so 28 days make four whole weeks, or touch five if weeks start on
    // Sunday.
    EXPECT_GE(list.Rows().size(), 4u);

    chart->m_nCycle = DATATYPE_DAY;
    chart->m_pCurBars = &chart->m_aDayBars;
    ASSERT_TRUE(list.BindPane(PaneBinding(node)));
    // Row 0 is the 28th (volume 200), row 1 the 27th (500), row 2 the 26th (200).
    const CChartPalette& palette = DefaultChartPalette();
    // Column 5 is the volume. Rows run newest first, so the older bar to compare with is the next
    // row down.
    EXPECT_EQ(list.CellColor(0, 5), palette.Color(SLOT_FALL));
    EXPECT_EQ(list.CellColor(1, 5), palette.Color(SLOT_RISE));
    list.Destroy();
}
