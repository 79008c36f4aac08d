// The session of a quote, the night-exchange table and the live day bar.
#include <gtest/gtest.h>

#include "ChartFixture.h"
#include "market/TradingSession.h"

namespace {

// Wall-clock time to the minute, which is as fine as session times are written.
struct Moment {
    int year, month, day, hour, minute;
};

int64_t At(const Moment& m) { return WallSeconds(m.year, m.month, m.day, m.hour, m.minute); }

WallFields ServerAt(const Moment& m) { return ToWallFields(At(m)); }

// Turns a result into text so that a failed check shows readable dates instead of two large second
// counts.
std::string Text(int64_t wallSeconds) {
    const WallFields f = ToWallFields(wallSeconds);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", f.year, f.month, f.day, f.hour, f.minute);
    return text;
}

}  // namespace

// The open comes from the first part of the session text and the close from the last, so the
// midday break does not matter. A quote before the open belongs to the previous trading day, which
// for a Monday is Friday. For zone A, dates inside the month-day window, its last day included,
// move both times one hour earlier: 09:00 becomes 08:00. A window whose start is later in the year
// than its end runs over the new year.
TEST(TradingSession, OpenAndCloseOfTheSessionAQuoteBelongsTo) {
    struct Case {
        const char* name;
        const char* sessions;
        char zone;
        const char* dstStart;
        const char* dstEnd;
        // The server time and the quote time are separate inputs but equal in all rows here; the
        // member look-up test further down makes them differ.
        Moment server;
        Moment quote;
        bool found;
        const char* open;
        const char* close;
    };
    // 2024-01-03 is a Wednesday, 2024-01-05 a Friday, 2024-01-08 a Monday.
    const std::vector<Case> cases = {
        {"day session", "09:00-11:30|13:30-15:00", 'Z', "", "", {2024, 1, 3, 10, 15}, {2024, 1, 3, 10, 15}, true,
         "2024-01-03 09:00", "2024-01-03 15:00"},
        {"one-digit hours", "9:00-11:30|13:30-15:00", 'Z', "", "", {2024, 1, 3, 10, 15}, {2024, 1, 3, 10, 15}, true,
         "2024-01-03 09:00", "2024-01-03 15:00"},
        {"Friday night closes on Monday", "21:00-02:30", 'Z', "", "", {2024, 1, 5, 22, 10}, {2024, 1, 5, 22, 10}, true,
         "2024-01-05 21:00", "2024-01-08 02:30"},
        {"Monday after midnight belongs to Friday", "21:00-02:30", 'Z', "", "", {2024, 1, 8, 1, 0}, {2024, 1, 8, 1, 0},
         true, "2024-01-05 21:00", "2024-01-06 02:30"},
        {"Monday before the open belongs to Friday", "09:00-15:00", 'Z', "", "", {2024, 1, 8, 8, 0},
         {2024, 1, 8, 8, 0}, true, "2024-01-05 09:00", "2024-01-06 15:00"},
        {"Wednesday before the open belongs to Tuesday", "09:00-15:00", 'Z', "", "", {2024, 1, 3, 8, 0},
         {2024, 1, 3, 8, 0}, true, "2024-01-02 09:00", "2024-01-02 15:00"},
        {"inside the daylight-saving window", "09:00-15:00", 'A', "03-29", "10-25", {2024, 6, 12, 10, 0},
         {2024, 6, 12, 10, 0}, true, "2024-06-12 08:00", "2024-06-12 14:00"},
        {"on the window's last day", "09:00-15:00", 'A', "03-29", "10-25", {2024, 10, 25, 10, 0},
         {2024, 10, 25, 10, 0}, true, "2024-10-25 08:00", "2024-10-25 14:00"},
        {"after the window", "09:00-15:00", 'A', "03-29", "10-25", {2024, 10, 28, 10, 0}, {2024, 10, 28, 10, 0}, true,
         "2024-10-28 09:00", "2024-10-28 15:00"},
        {"a window over the new year", "09:00-15:00", 'A', "10-01", "04-01", {2024, 1, 3, 10, 0},
         {2024, 1, 3, 10, 0}, true, "2024-01-03 08:00", "2024-01-03 14:00"},
        {"zone Z never shifts", "09:00-15:00", 'Z', "03-29", "10-25", {2024, 6, 12, 10, 0}, {2024, 6, 12, 10, 0}, true,
         "2024-06-12 09:00", "2024-06-12 15:00"},
        {"Sunday has no session", "09:00-15:00", 'Z', "", "", {2024, 1, 7, 10, 0}, {2024, 1, 7, 10, 0}, false, "", ""},
        {"no dash", "0900", 'Z', "", "", {2024, 1, 3, 10, 0}, {2024, 1, 3, 10, 0}, false, "", ""},
        {"no colon in the open", "0900-15:00", 'Z', "", "", {2024, 1, 3, 10, 0}, {2024, 1, 3, 10, 0}, false, "", ""},
    };
    for (const Case& c : cases) {
        const SessionRules rules{c.sessions, c.zone, c.dstStart, c.dstEnd};
        // Reset for each case, so that a look-up that reports success without setting them cannot
        // pass on the values of the row before.
        int64_t open = 0;
        int64_t close = 0;
        ASSERT_EQ(FindSessionOpenClose(rules, At(c.quote), ServerAt(c.server), open, close), c.found) << c.name;
        // When no session is found, the two times carry no meaning and are not compared.
        if (!c.found) continue;
        EXPECT_EQ(Text(open), c.open) << c.name;
        EXPECT_EQ(Text(close), c.close) << c.name;
    }
}

namespace {

// Night session table "1,20:00:00": quotes of exchange 1 from 20:00 on count for the next day.
class LiveDayBar : public ChartFixture {
protected:
    // The chart reads the table while it is constructed, so the file must be written first and a
    // new chart made afterwards. The new chart knows no instrument, which is why code and market
    // are set again.
    void WriteNightTable(const std::string& text) {
        ASSERT_TRUE(platform::WriteWholeFile("NightExchange.ini", text));
        chart = std::make_unique<CDrawViewInfo>();
        chart->m_strCode = "AU";
        chart->m_strMarket = "SHFE";
    }
    void QuoteAt(int day, int hour, int minute, int second, int64_t totalVolume = 1250000,
                 int64_t totalAmount = 990000) {
        // The price is always 321, unlike the 555 that one test stores in a day file, so a bar's
        // close tells which source it came from.
        Quote({2024, 1, day, hour, minute, second, 321, 1, 1, totalVolume, totalAmount});
    }
};

}  // namespace

// The first time listed for an exchange wins, blanks after a time are dropped, and the comment and
// the empty line give no entry. A line without a comma is kept whole under key 0.
TEST_F(LiveDayBar, TheNightTableReadsExchangesAndTimesKeepingTheFirstOfEach) {
    WriteNightTable("; exchange,time\r\n1,20:00:00  \r\n1,21:00:00\r\n7,19:30:00\r\nno comma\r\n");
    EXPECT_EQ(chart->m_mapNightExchange,
              (std::map<int, std::string>{{0, "no comma"}, {1, "20:00:00"}, {7, "19:30:00"}}));
    EXPECT_TRUE(CDrawViewInfo().m_mapNightExchange.size() == 3) << "every new chart reads the table";
    ASSERT_TRUE(platform::RemoveFile("NightExchange.ini"));
    // A missing file is no error: the chart is still made, with an empty table.
    EXPECT_TRUE(CDrawViewInfo().m_mapNightExchange.empty());
}

TEST_F(LiveDayBar, ANightQuoteWithoutDayBarsCountsForTheNextDay) {
    WriteNightTable("1,20:00:00\n");
    struct Case {
        int hour, minute, second;
        int barDay;
    };
    // The limit itself counts as night: 20:00:00 gives a bar for the 4th, while 19:59:59, one
    // second earlier, stays on the 3rd.
    for (const Case& c : std::vector<Case>{{20, 30, 0, 4}, {19, 59, 59, 3}, {20, 0, 0, 4}}) {
        // Without this the bar of the case before would remain, and a chart that has day bars
        // dates the live bar by its session instead of by the night table.
        chart->m_aDayBars.clear();
        QuoteAt(3, c.hour, c.minute, c.second);
        chart->RefreshLastDayBar();
        ASSERT_EQ(chart->m_aDayBars.size(), 1u);
        EXPECT_EQ(TimeOf(chart->m_aDayBars[0]), (BarTime{2024, 1, c.barDay, 0, 0})) << c.hour << ":" << c.minute;
    }
}

TEST_F(LiveDayBar, TheLiveBarTakesTheSnapshotsPricesAndTotals) {
    QuoteAt(3, 10, 15, 0, 1250000, 990000);
    chart->RefreshLastDayBar();
    ASSERT_EQ(chart->m_aDayBars.size(), 1u);
    const stock& bar = chart->m_aDayBars[0];
    // The unary plus makes a plain value of each field, so neither make_tuple nor gtest binds a
    // reference to a member of the bar.
    EXPECT_EQ(std::make_tuple(+bar.open, +bar.high, +bar.low, +bar.close), std::make_tuple(321, 321, 321, 321));
    EXPECT_EQ(+bar.volume, 1250000) << "commodity type 1 takes the totals unchanged";
    EXPECT_EQ(+bar.amount, 990000);
    EXPECT_EQ(+bar.openInterest, 0);
}

// The first quote finds no bar for the 3rd and appends one, giving three. The second falls on the
// same day and replaces that bar, so the count stays at three and only the total volume moves on.
TEST_F(LiveDayBar, WithDayBarsTheLiveBarIsDatedByItsSessionAndReplacesItsOwnDay) {
    chart->m_aDayBars = {DayBar(2024, 1, 1), DayBar(2024, 1, 2)};
    QuoteAt(3, 10, 15, 0);
    chart->RefreshLastDayBar();
    EXPECT_EQ(TimesOf(chart->m_aDayBars).back(), (BarTime{2024, 1, 3, 0, 0}));
    QuoteAt(3, 10, 16, 0, 1300000);
    chart->RefreshLastDayBar();
    EXPECT_EQ(chart->m_aDayBars.size(), 3u);
    EXPECT_EQ(+chart->m_aDayBars.back().volume, 1300000);
}

TEST_F(LiveDayBar, AQuoteBeforeTheOpenLeavesTheDayBarsAlone) {
    // Before Wednesday's open the quote belongs to Tuesday's session, older than the last bar.
    chart->m_aDayBars = {DayBar(2024, 1, 1), DayBar(2024, 1, 3)};
    // The clock is set along with the quote because the session look-up works from the server's
    // time as well as the quote's.
    SetClock(2024, 1, 3, 8, 30);
    QuoteAt(3, 8, 30, 0);
    chart->RefreshLastDayBar();
    EXPECT_EQ(chart->m_aDayBars.size(), 2u);
    // Still the volume that DayBar gave it, so the quote has not touched the last bar either.
    EXPECT_EQ(+chart->m_aDayBars.back().volume, 1);
}

// 2024-01-07 is a Sunday, for which no session is found. A chart with day bars needs the session
// to date the live bar, so without one the bars stay as they are.
TEST_F(LiveDayBar, OnASundayAChartWithDayBarsGetsNoLiveBar) {
    chart->m_aDayBars = {DayBar(2024, 1, 5)};
    SetClock(2024, 1, 7, 10, 0);
    QuoteAt(7, 10, 0, 0);
    chart->RefreshLastDayBar();
    EXPECT_EQ(chart->m_aDayBars.size(), 1u);
}

// The stored bar for the 3rd takes precedence over the live quote of the same day: its close
// remains 555 and does not become 321.
TEST_F(LiveDayBar, ADayFileThatAlreadyHoldsTodayKeepsItsBar) {
    WriteBars(SERIES_DAY, {DayBar(2024, 1, 2), DayBar(2024, 1, 3, 555, 7)});
    QuoteAt(3, 10, 15, 0);
    EXPECT_TRUE(chart->GetDayData());
    ASSERT_EQ(chart->m_aDayBars.size(), 2u);
    EXPECT_EQ(+chart->m_aDayBars.back().close, 555);
}

TEST_F(LiveDayBar, AHeaderOnlyDayFileIsKeptAndTheChartShowsOnlyTheLiveBar) {
    WriteRawFile(SERIES_DAY, SeriesFileBytes(2, 0, 0, 0, std::vector<stock>{}));
    QuoteAt(3, 10, 15, 0);
    // The result is false although the chart ends up with one bar, so callers cannot read it as
    // "there is nothing to draw".
    EXPECT_FALSE(chart->GetDayData());
    EXPECT_TRUE(platform::FileExists(PathOf(SERIES_DAY)));
    EXPECT_EQ(TimesOf(chart->m_aDayBars), (std::vector<BarTime>{{2024, 1, 3, 0, 0}}));
}

TEST_F(LiveDayBar, ASnapshotThatWasNeverQuotedGivesNoBar) {
    chart->RefreshLastDayBar();
    EXPECT_TRUE(chart->m_aDayBars.empty());
    // An empty code must end the refresh quietly, just as an instrument without a quote does.
    chart->m_strCode.clear();
    chart->RefreshLastDayBar();
    EXPECT_TRUE(chart->m_aDayBars.empty());
}

TEST_F(LiveDayBar, TheMemberSessionLookUpUsesTheInstrumentAndTheServerTime) {
    SetClock(2024, 1, 3, 10, 15);
    int64_t open = 0;
    int64_t close = 0;
    const int index = store.FindCode("AU");
    ASSERT_TRUE(chart->GetSessionOpenClose(2024, 1, 3, 10, 15, 0, index, open, close));
    EXPECT_EQ(Text(open), "2024-01-03 09:00");
    EXPECT_EQ(Text(close), "2024-01-03 15:00");
    // An index that matches no instrument and a year of 99 are both refused with false.
    EXPECT_FALSE(chart->GetSessionOpenClose(2024, 1, 3, 10, 15, 0, 99, open, close));
    EXPECT_FALSE(chart->GetSessionOpenClose(99, 1, 3, 10, 15, 0, index, open, close));
    platform::LocalTime sunday = platform::NowLocal();
    // Moves only the server to Sunday the 7th; the quote passed in is still Wednesday's, which was
    // found a moment ago.
    sunday.day = 7;
    SetServerTime(sunday);
    EXPECT_FALSE(chart->GetSessionOpenClose(2024, 1, 3, 10, 15, 0, index, open, close))
        << "the server's date decides, not the local one";
}

namespace {
class AmountInstrumentDayBar : public LiveDayBar {
protected:
    // gtest constructs the fixture before it calls SetUp, so the type is in place by then.
    // Constructors of the base classes have already run and cannot see it.
    AmountInstrumentDayBar() { commodityType = 0; }
};
class OpenInterestInstrumentDayBar : public LiveDayBar {
protected:
    OpenInterestInstrumentDayBar() { commodityType = 7; }
};
}  // namespace

// For type 0 both totals are divided by 10000: 1250000 becomes 125 and 990000 becomes 99. The same
// totals pass unchanged for type 1.
TEST_F(AmountInstrumentDayBar, TotalsOfAnAmountInstrumentAreCountedInTenThousands) {
    QuoteAt(3, 10, 15, 0, 1250000, 990000);
    chart->RefreshLastDayBar();
    ASSERT_EQ(chart->m_aDayBars.size(), 1u);
    EXPECT_EQ(+chart->m_aDayBars[0].volume, 125);
    EXPECT_EQ(+chart->m_aDayBars[0].amount, 99);
}

TEST_F(OpenInterestInstrumentDayBar, TheLiveBarCarriesTheSpotHolding) {
    // The snapshot does not supply this value; the refresh takes it from the detail record, so it
    // has to be set before the refresh. For type 1 the bar's open interest is 0.
    store.FindCodeInfo("AU")->m_pDetail->options.spotHolding = 8765;
    QuoteAt(3, 10, 15, 0);
    chart->RefreshLastDayBar();
    ASSERT_EQ(chart->m_aDayBars.size(), 1u);
    EXPECT_EQ(+chart->m_aDayBars[0].openInterest, 8765);
}
