// The chart modes of the Hong Kong chart pane: today's window of records,
// the value ranges and label steps, the index and its averages, the head
// strip's numbers, each mode painted, and the divider drag.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/TextTrim.h"
#include "feed/TradingSessionTable.h"
#include "hkscreen/HKNumberTexts.h"
#include "hkscreen/HKMiniChart.h"
#include "market/ChartLinks.h"
#include "market/SeriesFilePaths.h"
#include "market/Stock.h"
#include "market/tests/ChartFixture.h"
#include "pages/PageColors.h"
#include "pages/SharedPalettes.h"
#include "platform/LookFaults.h"
#include "platform/Text.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/WindowStyles.h"

using namespace platform::ui;

namespace {

// ---- The head strip's numbers ----

TEST(HKHeadStrip, NumberTextsKeepWholeNumbersAndCutVolumesToUnits) {
    struct Case {
        double value;
        const char* volume;
    };
    // Units show at most two decimals without trailing zeros: 123456 is 123.456K and reads
    // "123.46K", while 9999999 rounds up to "10M". Below 1000 there is no unit letter, and 0.5
    // loses its fraction.
    const Case volumes[] = {
        {10000000, "10M"}, {1500, "1.5K"}, {999, "999"}, {0.5, "0"},      {0, "0"},
        {1234567890, "1.23B"}, {1000, "1K"}, {9999999, "10M"}, {123456, "123.46K"},
    };
    for (const Case& c : volumes) EXPECT_EQ(HKUnitText(c.value), c.volume) << c.value;

    struct Fixed {
        double value;
        int decimals;
        const char* text;
    };
    // The decimals are an upper limit, not a fixed width: 12.5 with three stays "12.5", 10.0 with
    // two loses its point, and 3.14159 with two is cut to "3.14".
    const Fixed fixed[] = {
        {100, 3, "100"}, {12.5, 3, "12.5"}, {0.125, 3, "0.125"}, {0, 3, "0"}, {10.0, 2, "10"}, {3.14159, 2, "3.14"},
    };
    for (const Fixed& c : fixed) EXPECT_EQ(HKFixedText(c.value, c.decimals), c.text) << c.value;
}

TEST(HKHeadStrip, TheBidRatioReadsUnitLettersAndNeedsBothSides) {
    using Side = std::array<std::string, 5>;
    struct Case {
        Side bid, ask;
        float ratio;
    };
    // The ratio is the bid sum over both sums: 300 against 100 gives 300 / 400 = 0.75. K and M
    // count in either case, so 1m equals 1k plus 999k. B is no multiplier: "1B" counts as 1, and 1
    // / (1 + 3) is 0.25. An empty text adds nothing, and a side without volume makes the ratio 0.
    const Case cases[] = {
        {{"0", "0", "0", "0", "0"}, {"0", "0", "0", "0", "0"}, 0.0f},
        {{"300", "0", "0", "0", "0"}, {"100", "0", "0", "0", "0"}, 0.75f},
        {{"1K", "0", "0", "0", "0"}, {"1000", "0", "0", "0", "0"}, 0.5f},
        {{"1m", "0", "0", "0", "0"}, {"1k", "999k", "0", "0", "0"}, 0.5f},
        {{"2M", "0", "0", "0", "0"}, {"2000K", "0", "0", "0", "0"}, 0.5f},
        {{"5", "0", "0", "0", "0"}, {"0", "0", "0", "0", "0"}, 0.0f},
        {{"0", "0", "0", "0", "0"}, {"5", "0", "0", "0", "0"}, 0.0f},
        {{"1B", "", "0", "0", "0"}, {"3", "0", "0", "0", "0"}, 0.25f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(CalcBidRatio(c.bid, c.ask), c.ratio) << c.bid[0] << "/" << c.ask[0];
}

TEST(HKHeadStrip, QuoteValuesClearTheFlagAndCountFlaggedTotalsInTenThousands) {
    tagQUOTE_SNAPSHOT snapshot{};
    snapshot.decimals = 3;
    snapshot.latestPrice = 12500;
    snapshot.previousClose = 12000;
    // Bit 0x80000000 is a flag and no part of the number. The volume just loses it and stays 700;
    // the total loses it and is then multiplied by 10,000, which needs 64 bits.
    snapshot.volume = 0x80000000LL | 700;
    snapshot.totalVolume = 0x80000000LL | 0x7FFFFFFFLL;
    HKQuoteValues values = QuoteValuesOf(snapshot, 2.5f);
    EXPECT_FLOAT_EQ(values.lastPrice, 12.5f);
    EXPECT_FLOAT_EQ(values.previousClose, 12.0f);
    // The second argument divides the last price: 12.5 / 2.5 = 5. A zero there gives 0 instead of
    // a division, as checked below.
    EXPECT_FLOAT_EQ(values.priceEarnings, 5.0f);
    EXPECT_EQ(values.volume, 700);
    EXPECT_EQ(values.totalVolume, 0x7FFFFFFFLL * 10000) << "no overflow of the flagged total";

    // This total needs more than 32 bits, yet its bit 0x80000000 is clear, so it must not be taken
    // for a count of ten thousands.
    snapshot.totalVolume = 5000000000LL;
    EXPECT_EQ(QuoteValuesOf(snapshot, 0.0f).totalVolume, 5000000000LL) << "an unflagged total is kept whole";
    EXPECT_EQ(QuoteValuesOf(snapshot, 0.0f).priceEarnings, 0.0f);

    // Without a latest price the volumes come back as zero too, although the snapshot still holds
    // both.
    snapshot.latestPrice = 0;
    values = QuoteValuesOf(snapshot, 2.5f);
    EXPECT_EQ(values.lastPrice, 0.0f);
    EXPECT_EQ(values.volume, 0);
    EXPECT_EQ(values.totalVolume, 0);
}

TEST(HKHeadStrip, LevelTextsLoseTrailingBlanksAndAnEmptyOneIsZero) {
    CHKMiniChart chart;
    // The fourth text fills its seven characters without a NUL, so reading has to stop at the
    // width. Blanks before a number stay, blanks behind it go.
    const char quantities[5][7] = {"12K   ", "", "  3 ", {'1', '2', '3', '4', '5', '6', '7'}, "0"};
    chart.SetLevels(quantities, 'B');
    EXPECT_EQ(chart.BidVolumes(), (std::array<std::string, 5>{"12K", "0", "  3", "1234567", "0"}));
    // The asks were not given yet; a level that was never set reads "0".
    EXPECT_EQ(chart.AskVolumes(), (std::array<std::string, 5>{"0", "0", "0", "0", "0"}));
    chart.SetLevels(quantities, 'A');
    EXPECT_EQ(chart.AskVolumes()[0], "12K");
    const char other[5][7] = {"9", "9", "9", "9", "9"};
    chart.SetLevels(other, 'X');
    chart.SetLevels(nullptr, 'B');
    EXPECT_EQ(chart.BidVolumes()[0], "12K") << "another side or no block changes nothing";
}

TEST(HKMiniChartAxis, TimeLabelsStandByThirdsBeforeThreeAndByQuartersAfter) {
    const auto at = [](int hour, int minute) {
        platform::LocalTime now;
        now.hour = hour;
        now.minute = minute;
        return now;
    };
    struct Case {
        int visible;
        platform::LocalTime now;
        std::vector<int> positions;
    };
    // The cases fit a step of a third or a quarter of the window, but at least 2 bars. The
    // multiples of the step inside the window are the positions, and the last of them gives way to
    // the last visible bar: 12 bars in thirds give 4 and 8, and 8 becomes 11. In quarters they
    // give 3, 6 and 9, and 9 becomes 11.
    const Case cases[] = {
        {5, at(10, 0), {2, 4}},          // every second bar, the last the last visible
        {4, at(10, 0), {3}},             // 2 replaced by the last visible
        {2, at(10, 0), {1}},             // a step not below the window: the last alone
        {1, at(10, 0), {0}},
        {0, at(10, 0), {}},
        {12, at(14, 59), {4, 11}},       // thirds
        {12, at(15, 0), {3, 6, 11}},     // quarters
        {30, at(9, 30), {10, 29}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeAxisPositions(c.visible, c.now), c.positions) << c.visible << " at " << c.now.hour;
}

// ---- A chart over a store holding the instrument and the index ----

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// Binds a chart of 400 by 300 to the instrument AU over a loaded store. The helpers write series
// files for it to read and count pixels of known colours in its image, so a test can go from
// records on disk to what is painted.
class MiniChartFixture : public StoreFixture {
protected:
    void SetUp() override {
        EnsureTestApplication();
        // The records made below are dated 2 and 3 January 2024; this clock makes them yesterday's
        // and today's. The hour also lies before 15:00, where the time labels change their step.
        platform::SetClockForTests(LocalEpoch(2024, 1, 3, 11, 0));
        // AU is the instrument the chart shows, HSKI the index whose minutes it lays over it. Both
        // need to be loaded before a helper can ask for their market.
        ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "AU", "黄金"), Instrument("SHFE", "HSKI", "恒生指数")}), 1);
        // The palette is one table shared with other code, so TearDown puts this copy back;
        // otherwise the test colours would reach later tests.
        savedPalette = KelmPalette();
        // Distinct colours for the entries the painting is checked by.
        KelmPalette()[14] = kPriceLineColour;
        KelmPalette()[22] = kTickUpColour;
        KelmPalette()[23] = kTickDownColour;
        KelmPalette()[24] = kTickEqualColour;
        colours.ResetKelmFonts();
        colours.m_PageColor[53] = kVolumeUpColour;
        colours.m_PageColor[54] = kVolumeDownColour;
        colours.m_PageColor[55] = kVolumeEqualColour;
        info.m_strCode = "AU";
        info.m_strMarket = "SHFE";
        chart.SetClientSize(kWidth, kHeight);
        chart.SetPageColours(&colours);
        chart.Bind(&info, true);
    }
    void TearDown() override {
        KelmPalette() = savedPalette;
        platform::ResetClockForTests();
    }

    // The series files lie in a folder named by the market text in field 35 of the stock. The
    // lookup result is used at once, so the code must be one that SetUp loaded.
    std::string MarketOf(const char* code) {
        return std::string(Trim(FindCodeInfo(code)->m_pStock->GetFieldText(35).value_or("").c_str()));
    }
    // A negative write position or capacity stands for the number of bars. The default capacity of
    // 10000 describes a ring that is not full yet; with a capacity equal to the count the ring is
    // full, and the write position then marks its oldest record.
    void WriteMinutes(const char* code, const std::vector<stock>& bars, int writePosition = -1, int capacity = 10000) {
        const int count = static_cast<int>(bars.size());
        const std::string market = MarketOf(code);
        platform::CreateFolders(SeriesFolderPath(SERIES_MINUTE, market));
        const std::string bytes =
            SeriesFileBytes(2, writePosition < 0 ? count : writePosition, count, capacity < 0 ? count : capacity, bars);
        // A failed ASSERT in a helper ends the helper alone; the test that called it runs on.
        ASSERT_TRUE(platform::WriteWholeFile(SeriesFilePath(SERIES_MINUTE, market, code), bytes));
    }
    void WriteTicks(const std::vector<TIK>& ticks) {
        const std::string market = MarketOf("AU");
        platform::CreateFolders(SeriesFolderPath(SERIES_TICK, market));
        const int count = static_cast<int>(ticks.size());
        ASSERT_TRUE(platform::WriteWholeFile(SeriesFilePath(SERIES_TICK, market, "AU"),
                                             SeriesFileBytes(2, count, count, 10000, ticks)));
    }
    // `today` bars of today from 10:00, after two of yesterday and one of
    // 9:59; prices zigzag upwards from `base`.
    static std::vector<stock> DayOfMinutes(int today, int32_t base, int64_t volume = 50) {
        // These three bars take indexes 0 to 2, so a file made for n bars of today holds n + 3
        // records, and today's bar i is found at index i + 3.
        std::vector<stock> bars{BarAt(2024, 1, 2, 14, 58, base), BarAt(2024, 1, 2, 14, 59, base),
                                BarAt(2024, 1, 3, 9, 59, base)};
        // The price repeats a climb every seven bars on a slow rise: bar 8 is at base + 1 * 3 + 2,
        // that is base + 5. By default the volumes run through 50, 70, 90, 110 and 130.
        for (int i = 0; i < today; ++i)
            bars.push_back(BarAt(2024, 1, 3, 10 + i / 60, i % 60, base + i % 7 * 3 + i / 4, volume + i % 5 * 20));
        return bars;
    }
    // The hour is fixed at 10, so a test tells its ticks apart by day, minute and second; day 2 is
    // yesterday and day 3 today under the fixture's clock.
    static TIK TickAt(int day, int minute, int second, int32_t price, int64_t volume) {
        TIK tick{};
        tick.year = 2024;
        tick.month = 1;
        tick.day = static_cast<uint8_t>(day);
        tick.hour = 10;
        tick.minute = static_cast<uint8_t>(minute);
        tick.second = static_cast<uint8_t>(second);
        tick.price = price;
        tick.volume = volume;
        return tick;
    }

    // Pixels of a colour inside an area of the chart image.
    int CountIn(const Bitmap& image, const Rect& area, ColorRef colour) const {
        // The right and bottom edges lie outside the area, so two areas that share an edge count
        // no pixel twice.
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) count += image.GetPixel(x, y) == colour;
        return count;
    }
    // The plot's inside in chart-image coordinates, above or below the divider.
    Rect PriceArea() const {
        // The plot and the divider are given in pane coordinates, but the chart image begins 39
        // pixels lower, below the head, hence the subtraction. One pixel is left off at the sides
        // and the top to keep the plot's edges out of the counts.
        const Rect& p = chart.PlotRect();
        return Rect{p.left + 1, p.top + 1 - 39, p.right - 1, chart.Divider() - 39};
    }
    Rect VolumeArea() const {
        const Rect& p = chart.PlotRect();
        return Rect{p.left + 1, chart.Divider() - 39, p.right - 1, p.bottom - 1 - 39};
    }

    // The lowest byte of a colour is red, so 0x0000FF further down is red and 0xFF0000 is blue.
    static constexpr ColorRef kPriceLineColour = 0x123456;
    static constexpr ColorRef kTickUpColour = 0x0101F0;
    static constexpr ColorRef kTickDownColour = 0x01F001;
    static constexpr ColorRef kTickEqualColour = 0xF00101;
    static constexpr ColorRef kVolumeUpColour = 0x2020C0;
    static constexpr ColorRef kVolumeDownColour = 0x20C020;
    static constexpr ColorRef kVolumeEqualColour = 0xC02020;

    KelmPaletteTable savedPalette{};
    CPageColors colours;
    // The chart keeps the address of this object, so it must outlive the chart: members are
    // destroyed in reverse order, and the chart is declared last.
    CDrawViewInfo info;
    CHKMiniChart chart;
};

TEST_F(MiniChartFixture, TheTimeChartLaysTwoPanesAndTheOverlayOverThePlotSplitAtTwoThirds) {
    WriteMinutes("AU", DayOfMinutes(30, 1000));
    ASSERT_TRUE(chart.ShowTimeChart());
    const Rect plot{40, 50, kWidth - 40, kHeight - 30};
    EXPECT_EQ(chart.PlotRect(), plot);
    // The plot reaches from 50 to 270 and is 220 high; two thirds of that are cut to 146, which
    // puts the divider at 196.
    const int divider = 50 + (plot.Height()) * 2 / 3;
    EXPECT_EQ(chart.Divider(), divider);
    ASSERT_EQ(info.m_aPane.size(), 2u);
    EXPECT_EQ(info.m_aPane[0].m_nIndexId, 0);
    EXPECT_EQ(info.m_aPane[0].m_rcAlloc.bottom, divider);
    EXPECT_EQ(info.m_aPane[1].m_nIndexId, 1);
    EXPECT_EQ(info.m_aPane[1].m_rcAlloc.top, divider);
    EXPECT_EQ(info.m_aPane[1].m_rcAlloc.bottom, plot.bottom);
    // The overlay for the index covers the price pane alone, so it ends at the same divider.
    EXPECT_EQ(chart.OverlayPane().m_rcAlloc.bottom, divider);
    EXPECT_EQ(info.m_nCycle, DATATYPE_MIN1);
    EXPECT_EQ(info.m_pCurBars, &info.m_aMinBars);
    // Thirty bars of today and the three older ones: the series is loaded whole, and the choice of
    // what is visible comes later.
    EXPECT_EQ(info.m_aMinBars.size(), 33u);
    EXPECT_EQ(chart.ChartImage().Width(), kWidth);
    EXPECT_EQ(chart.ChartImage().Height(), kHeight - 39);

    info.m_strCode.clear();
    CHKMiniChart unbound;
    EXPECT_FALSE(unbound.ShowTimeChart()) << "no chart data";
    CDrawViewInfo unknown;
    unknown.m_strCode = "ZZ";
    CHKMiniChart stranger;
    stranger.Bind(&unknown, true);
    EXPECT_FALSE(stranger.ShowTimeChart()) << "a code the store does not hold";
    // A refused chart must leave the bound chart data without half-made panes.
    EXPECT_TRUE(unknown.m_aPane.empty());
}

// Today's window: minutes before 10:00 and yesterday's stay out once the
// pane cannot show every record; ticks keep five places free.
TEST_F(MiniChartFixture, TodaysWindowStartsAfterTheBoundary) {
    struct Case {
        const char* what;
        int cycle;
        int records;  // of today
        int width;    // of the pane
        int first, count;
    };
    // A tick takes two pixels, one for itself and one of gap, so 40 pixels hold 20 places; five
    // stay free and 15 ticks show, from index 50 - 15 = 35. With four ticks of today the count is
    // 4 - 5 = -1, and the start, the series' end less the count, is 14 + 1 = 15.
    const Case cases[] = {
        {"every minute fits", DATATYPE_MIN1, 60, 100, 0, 63},
        {"minutes from 10:00 on", DATATYPE_MIN1, 60, 40, 3, 40},
        {"minutes up to the one before the last", DATATYPE_MIN1, 60, 62, 3, 59},
        {"ticks: the latest, five places free", DATATYPE_TICK, 40, 40, 35, 15},
        {"five ticks of today show none", DATATYPE_TICK, 5, 12, 15, 0},
        {"four of today leave a negative count", DATATYPE_TICK, 4, 12, 15, -1},
        {"no tick of today", DATATYPE_TICK, 0, 12, 9, 0},
    };
    for (const Case& c : cases) {
        if (c.cycle == DATATYPE_MIN1) {
            info.m_aMinBars = DayOfMinutes(c.records, 1000);
            info.m_pCurBars = &info.m_aMinBars;
            // On entry this field holds the number of records, and the call replaces it with the
            // first visible index. It therefore has to be set again before each call.
            info.m_nView4 = static_cast<int>(info.m_aMinBars.size());
        } else {
            info.m_aTik.clear();
            // Ten ticks of yesterday take indexes 0 to 9, so today's begin at 10.
            for (int i = 0; i < 10; ++i) info.m_aTik.push_back(TickAt(2, 0, i, 1000, 1));
            for (int i = 0; i < c.records; ++i) info.m_aTik.push_back(TickAt(3, 1, i, 1000, 1));
            info.m_nView4 = static_cast<int>(info.m_aTik.size());
        }
        info.m_nCycle = c.cycle;
        EXPECT_EQ(chart.CalcVisibleRange(Rect{0, 0, c.width, 100}), c.count) << c.what;
        EXPECT_EQ(info.m_nView4, c.first) << c.what;
        EXPECT_EQ(info.m_nView5, c.cycle == DATATYPE_TICK ? 1 : 0) << c.what;
    }
    // Both values are left from the last case, ten ticks of yesterday and none of today: the last
    // record before today is index 9.
    EXPECT_EQ(chart.TodayBoundary(), 9);
    EXPECT_EQ(chart.TodayCount(), 10);
}

// Today is the feed's date, and today's minutes begin at the first open of
// the exchange's sessions: with a 09:30 open the minute of 9:59 is today's,
// and the local clock past midnight does not empty the chart.
TEST_F(MiniChartFixture, TodaysMinutesBeginAtTheExchangesOpenOnTheFeedsDate) {
    // With an open at 09:30 the 9:59 bar at index 2 belongs to today, so the window starts at 2
    // and the boundary falls back to index 1.
    ConverterSessionTable().LoadFromText("SET TIME:SHFE 09:30-11:30 13:30-15:00\r\n");
    struct Case {
        const char* what;
        int64_t local;  // the machine's clock; the feed's stays at 2024-01-03 11:00
        int first, count;
    };
    const Case cases[] = {
        {"the 9:59 minute is today's", LocalEpoch(2024, 1, 3, 11, 0), 2, 40},
        {"the local clock past midnight", LocalEpoch(2024, 1, 4, 0, 30), 2, 40},
    };
    platform::SetClockForTests(LocalEpoch(2024, 1, 3, 11, 0));
    const platform::LocalTime feed = platform::NowLocal();
    for (const Case& c : cases) {
        // The machine's clock moves first and the server time is set after it. In the second case
        // the two then stand 13.5 hours apart, on different dates, and the window has to follow
        // the server's.
        platform::SetClockForTests(c.local);
        SetServerTime(feed);
        info.m_aMinBars = DayOfMinutes(60, 1000);
        info.m_pCurBars = &info.m_aMinBars;
        info.m_nView4 = static_cast<int>(info.m_aMinBars.size());
        info.m_nCycle = DATATYPE_MIN1;
        EXPECT_EQ(chart.CalcVisibleRange(Rect{0, 0, 40, 100}), c.count) << c.what;
        EXPECT_EQ(info.m_nView4, c.first) << c.what;
        EXPECT_EQ(chart.TodayBoundary(), 1) << c.what << ": yesterday's last minute";
    }
    // The fixture's TearDown puts back the palette and the clock; the session table and the server
    // time are put back here so that later tests do not see them.
    ConverterSessionTable().LoadFromText("");
    SetServerTime(platform::NowLocal());
}

TEST_F(MiniChartFixture, AWindowShortOfTheEndKeepsItsEndInsideTheSeries) {
    info.m_aMinBars = DayOfMinutes(60, 1000);
    info.m_pCurBars = &info.m_aMinBars;
    info.m_nCycle = DATATYPE_MIN1;
    // A first index of 5 with 10 visible bars ends before index 15. The end is kept while the
    // start moves to the first bar of today, so 15 - 3 = 12 bars remain.
    info.m_nView4 = 5;
    info.m_nView6 = 10;
    EXPECT_EQ(chart.CalcVisibleRange(Rect{0, 0, 40, 100}), 12) << "bars 3 to 14 (the boundary is the 9:59 bar, 2)";
    EXPECT_EQ(info.m_nView4, 3);
    EXPECT_EQ(chart.MinuteVisibleCount(), 12);
    // 20 + 1000 lies past the 63 bars there are, so the end is cut to 63; less the start at 3 that
    // gives 60, more than the pane's 40 pixels.
    info.m_nView4 = 20;
    info.m_nView6 = 1000;
    EXPECT_EQ(chart.CalcVisibleRange(Rect{0, 0, 40, 100}), 60) << "an end beyond the series stops at its last bar";
    EXPECT_EQ(info.m_nView4 + 60, static_cast<int>(info.m_aMinBars.size()));
}

TEST_F(MiniChartFixture, TheIndexWindowEndsWithTheInstruments) {
    WriteMinutes("AU", DayOfMinutes(60, 1000));
    WriteMinutes("HSKI", DayOfMinutes(90, 20000));
    // The plot leaves 40 pixels free on each side, so a chart 130 wide has a plot of 50.
    chart.SetClientSize(40 + 50 + 40, kHeight);  // a plot 50 bars wide
    ASSERT_TRUE(chart.ShowTimeChart());
    const Rect pane{40, 50, 90, 150};
    ASSERT_EQ(chart.CalcVisibleRange(pane), 50);
    EXPECT_EQ(info.m_nView4, 3);
    const int count = chart.CalcIndexVisibleRange(pane);
    EXPECT_EQ(count, 50);
    // The index series has 93 bars against 63. Its window ends at 33 + 50 = 83, ten before its
    // end, just as 3 + 50 = 53 lies ten before the instrument's.
    EXPECT_EQ(chart.IndexFirstVisible(), 33) << "thirty more bars of today, so thirty bars later";
    EXPECT_EQ(chart.IndexFirstVisible() + count - static_cast<int>(chart.IndexBars().size()),
              info.m_nView4 + 50 - static_cast<int>(info.m_aMinBars.size()))
        << "both end the same distance before their last bar";
}

TEST_F(MiniChartFixture, PaneRangesWidenToTenStepsAndFallBackToAHundred) {
    std::vector<stock> bars;
    for (int i = 0; i < 6; ++i) bars.push_back(MakeBar({2024, 1, 3, 10, i, 110, 100 + 5 * i, 100 + 5 * i, 110,
                                                        3000 + i}));
    // These two bars set the price range to 100 and 125. It grows by 5 to reach 30, with 3 added
    // below and 2 above.
    bars[0].low = 100;
    bars[5].high = 125;  // 25 units
    info.m_aMinBars = bars;
    info.m_pCurBars = &info.m_aMinBars;
    // The first volume carries the flag bit. Counted in, it would become the maximum instead of
    // the minimum of 40.
    info.m_aTik = {TickAt(3, 0, 0, 500, 0x80000000LL | 40), TickAt(3, 0, 1, 520, 90)};
    struct Case {
        const char* what;
        int first, count, type;
        double minimum, maximum;
    };
    // The bar volumes run from 3000 to 3005. A spread of 10 about the middle, 3002.5, ends at
    // 3007.5, while the minimum is put at 0. The tick prices, 500 to 520, get 5 on either side. A
    // window without records, or a type that is not known, falls back to 0 and 100.
    const Case cases[] = {
        {"price: 25 units become 30", 0, 6, 0, 97, 127},
        {"volume: a spread below 10 is widened about its middle", 0, 6, 1, 0, 3007.5},
        {"tick price", 0, 2, 38, 495, 525},
        {"tick volume without the flag bit", 0, 2, 39, 40, 90},
        {"no tick visible", 2, 3, 39, 0, 100},
        {"no bar visible", 6, 4, 0, 0, 100},
        {"another type", 0, 6, 7, 0, 100},
    };
    for (const Case& c : cases) {
        double minimum = -1, maximum = -1;
        chart.CalcPaneRange(c.first, c.count, c.type, minimum, maximum);
        EXPECT_EQ(minimum, c.minimum) << c.what;
        EXPECT_EQ(maximum, c.maximum) << c.what;
    }

    // The volumes now run from 20000 to 20500, well above the limit for the minimum, so the scale
    // starts at 10000 and the top stays as it is.
    for (stock& bar : info.m_aMinBars) bar.volume = 20000 + bar.minute * 100;
    double minimum = 0, maximum = 0;
    chart.CalcPaneRange(0, 6, 1, minimum, maximum);
    EXPECT_EQ(minimum, 10000) << "a minimum above 10,000 becomes 10,000";
    EXPECT_EQ(maximum, 20500);

    // The chart's averages take part in the price range.
    info.m_IndexMA[0].m_nDays = 2;
    info.m_IndexMA[0].m_nMaType = 0;
    // An average over two bars has its first value at bar 1, so five values belong to six bars.
    // With 90 as the new low, 35 units become 40, again with 3 added below and 2 above.
    info.m_IndexMA[0].m_arValue = {90, 90, 90, 90, 90};  // bars 1 to 5
    chart.CalcPaneRange(0, 6, 0, minimum, maximum);
    EXPECT_EQ(minimum, 87) << "an average below the lows widens the range downwards";
    EXPECT_EQ(maximum, 127);
}

TEST_F(MiniChartFixture, AxisStepsChooseIntervalsByHeightAndUnitsByRange) {
    struct Case {
        const char* what;
        int height;
        double minimum, maximum;
        int count;
        double step, newMinimum, newMaximum;
    };
    // The new span is count times step, and what it has beyond the old one is shared out at both
    // ends. From 100 to 130 with three steps of 12 the span is 36, so 6 are added, 4 below and 2
    // above.
    const Case cases[] = {
        {"30 units in 120 pixels: 3 intervals, unit 2", 120, 100, 130, 3, 12, 96, 132},
        {"20 units: unit 5", 200, 100, 120, 3, 10, 95, 125},
        {"a low pane: 2 intervals", 40, 100, 105, 2, 4, 98, 106},
        {"the larger surplus goes above when the margin below is larger", 100, 3, 26, 3, 10, 0, 30},
        {"and below otherwise", 100, 3, 25, 3, 10, -2, 28},
    };
    for (const Case& c : cases) {
        // Both ends are passed by reference and rewritten by the call, so each case works on
        // copies of its own.
        double minimum = c.minimum, maximum = c.maximum;
        const HKAxisStep step = chart.CalcAxisStep(c.height, minimum, maximum);
        EXPECT_EQ(step.count, c.count) << c.what;
        EXPECT_EQ(step.step, c.step) << c.what;
        EXPECT_EQ(minimum, c.newMinimum) << c.what;
        EXPECT_EQ(maximum, c.newMaximum) << c.what;
        // The scale follows the widened range, not the one passed in: 36 units on 120 pixels make
        // 0.3 a pixel in the first case.
        EXPECT_FLOAT_EQ(chart.UnitsPerPixel(), static_cast<float>((maximum - minimum) / c.height)) << c.what;
    }
}

TEST_F(MiniChartFixture, TheIndexMinutesAreReadRingOrderedAndTheirAveragesFollowTheChartsLines) {
    std::vector<stock> bars;
    for (int i = 0; i < 5; ++i) bars.push_back(BarAt(2024, 1, 3, 10, i, 100 * (i + 1)));
    struct Case {
        const char* what;
        int writePosition, capacity;
        std::vector<int> minutes;
    };
    // In a ring that is not full, the records before the write position are the ones written. In a
    // full one the oldest sits at the write position: from position 2 of 5 the reading goes 2, 3,
    // 4 and then wraps to 0 and 1.
    const Case cases[] = {
        {"not wrapped: the written records", 3, 10000, {0, 1, 2}},
        {"a full ring from its write position", 2, 5, {2, 3, 4, 0, 1}},
        {"a full ring at position 0 in file order", 0, 5, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        WriteMinutes("HSKI", bars, c.writePosition, c.capacity);
        ASSERT_TRUE(chart.LoadIndexMinutes()) << c.what;
        std::vector<int> minutes;
        for (const stock& bar : chart.IndexBars()) minutes.push_back(bar.minute);
        EXPECT_EQ(minutes, c.minutes) << c.what;
    }
    EXPECT_EQ(chart.IndexCode(), "HSKI");

    // A failed read returns false but does not clear what an earlier one loaded, so a file missing
    // for a moment does not empty the overlay.
    ASSERT_TRUE(platform::RemoveFile(SeriesFilePath(SERIES_MINUTE, MarketOf("HSKI"), "HSKI")));
    EXPECT_FALSE(chart.LoadIndexMinutes());
    EXPECT_EQ(chart.IndexBars().size(), 5u) << "a missing file leaves the bars";

    // Closes 100 .. 500 in file order; lines of period 3 of each kind.
    WriteMinutes("HSKI", bars);
    // Kind 0 is the simple average, 1 the exponential and 2 the weighted one. The last three lines
    // probe the period: 6 is longer than the five bars, 0 is below the least, and 1 gives one
    // value for each bar.
    const int kinds[] = {0, 1, 2, 0, 0, 0};
    const int periods[] = {3, 3, 3, 6, 0, 1};
    for (int i = 0; i < 6; ++i) {
        info.m_IndexMA[i].m_nDays = periods[i];
        info.m_IndexMA[i].m_nMaType = kinds[i];
        info.m_IndexMA[i].m_nPriceType = 3;
    }
    // Binding copies the line settings into the index lines, so it has to follow the loop above.
    // The set-up after it reads the index file again and works out the values.
    chart.Bind(&info, false);
    chart.SetupTimeChart();
    EXPECT_EQ(chart.IndexLine(0).m_arValue, (IndicatorValues{200, 300, 400})) << "simple";
    const std::vector<float> exponential = chart.IndexLine(1).m_arValue;
    ASSERT_EQ(exponential.size(), 5u) << "exponential: one value per bar";
    EXPECT_FLOAT_EQ(exponential[0], 100);
    // The new close weighs 2 of 4 parts for a period of 3, so the second value is (200 + 400) / 4
    // = 150. The first is the first close itself.
    EXPECT_FLOAT_EQ(exponential[1], (2 * 100 + 2 * 200) / 4.0f);
    const std::vector<float> weighted = chart.IndexLine(2).m_arValue;
    ASSERT_EQ(weighted.size(), 3u);
    // The latest bar weighs most: (100 + 400 + 900) / 6 is about 233.3.
    EXPECT_FLOAT_EQ(weighted[0], (100 * 1 + 200 * 2 + 300 * 3) / 6.0f);
    EXPECT_TRUE(chart.IndexLine(3).m_arValue.empty()) << "fewer bars than the period";
    EXPECT_TRUE(chart.IndexLine(4).m_arValue.empty()) << "a period below 1";
    EXPECT_EQ(chart.IndexLine(5).m_arValue.size(), 5u);
}

TEST_F(MiniChartFixture, TheTimeChartPaintsThePriceLineVolumeBarsAndTheIndexOverlay) {
    WriteMinutes("AU", DayOfMinutes(60, 1000, 300));
    ASSERT_TRUE(chart.ShowTimeChart());
    const Bitmap withoutIndex = chart.ChartImage();
    // Today has 60 bars, so the limit of 60 asks for more than one pixel a bar on average. The
    // zero counts in the other pane show that neither drawing crosses the divider.
    EXPECT_GT(CountIn(withoutIndex, PriceArea(), kPriceLineColour), 60) << "the price line";
    EXPECT_EQ(CountIn(withoutIndex, VolumeArea(), kPriceLineColour), 0);
    EXPECT_GT(CountIn(withoutIndex, VolumeArea(), 0xFF0000), 60) << "the volume bars";
    EXPECT_EQ(CountIn(withoutIndex, PriceArea(), 0x0000FF), 0) << "no index, no overlay";

    WriteMinutes("HSKI", DayOfMinutes(60, 20000));
    // The index file was written after the first painting; this set-up reads it and paints the
    // image anew.
    chart.SetupTimeChart();
    const Bitmap& withIndex = chart.ChartImage();
    EXPECT_GT(CountIn(withIndex, PriceArea(), 0x0000FF), 60) << "the index line";
    EXPECT_EQ(CountIn(withIndex, VolumeArea(), 0x0000FF), 0);
    // This strip lies between the plot's right edge and the image's, above the divider, where only
    // the price pane's scale can put text.
    const Rect rightScale{chart.PlotRect().right + 1, 0, kWidth, chart.Divider() - 39};
    EXPECT_GT(CountIn(withIndex, rightScale, 0xFF0000) + CountIn(withIndex, rightScale, 0x000000), 0)
        << "the index scale's labels right of the plot";
}

TEST_F(MiniChartFixture, AChartWithoutBarsShowsTheEmptyScaleOnly) {
    // No series file was written here, yet the chart is shown: a known code is enough, and bars
    // are not required.
    ASSERT_TRUE(chart.ShowTimeChart());
    EXPECT_EQ(chart.UnitsPerPixel(), -1.0f);
    EXPECT_EQ(info.m_nView6, 0);
    EXPECT_EQ(chart.RangeMinimum(), 0);
    EXPECT_EQ(chart.RangeMaximum(), 100);
    const Bitmap& image = chart.ChartImage();
    EXPECT_EQ(CountIn(image, PriceArea(), kPriceLineColour), 0);
    EXPECT_EQ(CountIn(image, VolumeArea(), 0xFF0000), 0);
    // The empty scale runs from 0 to 100, so its 50 stands 73 pixels down the price pane's 146, in
    // row 84 of the image.
    const int y = chart.PlotRect().top - 39 + (chart.Divider() - chart.PlotRect().top) * 50 / 100;
    EXPECT_EQ(image.GetPixel(chart.PlotRect().left + 1, y), 0x000000u) << "a reference line at half height";
}

TEST_F(MiniChartFixture, TheTickChartPaintsItsLineAndVolumeByDirection) {
    std::vector<TIK> ticks{TickAt(2, 0, 0, 1000, 5)};
    // The list holds rises, falls and repeated prices, so each of the three colours has something
    // to paint. Three rounds make 60 ticks of today, and the 20 visible ones are the last full
    // round.
    const int32_t prices[] = {1000, 1010, 1010, 990, 1000, 1020, 1020, 1000, 980, 990, 1000, 1000,
                              1030, 1010, 1010, 1000, 1020, 1000, 1000, 990};
    int second = 0;
    for (int round = 0; round < 3; ++round)
        for (int32_t price : prices) {
            ticks.push_back(TickAt(3, second / 60, second % 60, price, 10 + second % 7 * 10));
            ++second;
        }
    WriteTicks(ticks);
    // The plot is 50 pixels wide and a tick takes two, which gives 25 places; five of them stay
    // free.
    chart.SetClientSize(40 + 50 + 40, kHeight);  // 25 ticks wide: the latest 20 show
    ASSERT_TRUE(chart.ShowTickChart());
    ASSERT_EQ(info.m_aPane.size(), 2u);
    EXPECT_EQ(info.m_aPane[0].m_nIndexId, 38);
    EXPECT_EQ(info.m_aPane[1].m_nIndexId, 39);
    EXPECT_EQ(info.m_nView6, 20);
    const Bitmap& image = chart.ChartImage();
    // Price line and volume bars have three colours each, all different, so a colour found in the
    // wrong pane shows that the two were mixed up.
    for (ColorRef colour : {kTickUpColour, kTickDownColour, kTickEqualColour}) {
        EXPECT_GT(CountIn(image, PriceArea(), colour), 5) << std::hex << colour;
        EXPECT_EQ(CountIn(image, VolumeArea(), colour), 0) << std::hex << colour;
    }
    for (ColorRef colour : {kVolumeUpColour, kVolumeDownColour, kVolumeEqualColour}) {
        EXPECT_GT(CountIn(image, VolumeArea(), colour), 3) << std::hex << colour;
        EXPECT_EQ(CountIn(image, PriceArea(), colour), 0) << std::hex << colour;
    }
}

TEST_F(MiniChartFixture, TheScreenShowsTheHeadStripAndTheBidRatioBar) {
    WriteMinutes("AU", DayOfMinutes(30, 1000));
    ASSERT_TRUE(chart.ShowTimeChart());
    struct Case {
        const char* what;
        const char* bid;
        const char* ask;
        int greenEnd;  // first x of the red part
    };
    // The bar covers x 3 to 81, which is 79 pixels. Three quarters are 59.25, so red starts at 3 +
    // 59 = 62; a half is 39.5, so it starts at 42. A ratio of 0, which one empty side gives as
    // well, is drawn as a half.
    const Case cases[] = {
        {"all levels empty: half and half", "0", "0", 42},
        {"three quarters bid", "300", "100", 62},
        {"bid only counts as no ratio", "300", "0", 42},
    };
    for (const Case& c : cases) {
        // The levels left empty read as "0", so the first level alone decides the ratio.
        char levels[5][7] = {};
        std::strcpy(levels[0], c.bid);
        chart.SetLevels(levels, 'B');
        std::strcpy(levels[0], c.ask);
        chart.SetLevels(levels, 'A');
        // The grey fill is none of the colours checked below, so a place that Paint leaves out
        // cannot pass for a painted one.
        Bitmap screen(kWidth, kHeight, 0x777777);
        {
            DeviceContext dc(screen);
            chart.Paint(dc);
        }
        EXPECT_EQ(screen.GetPixel(3, 30), 0x00FF00u) << c.what;
        EXPECT_EQ(screen.GetPixel(c.greenEnd - 1, 30), 0x00FF00u) << c.what;
        EXPECT_EQ(screen.GetPixel(c.greenEnd, 30), 0x0000FFu) << c.what;
        EXPECT_EQ(screen.GetPixel(81, 30), 0x0000FFu) << c.what;
        EXPECT_EQ(screen.GetPixel(2, 30), 0x000000u) << c.what << ": the frame";
        EXPECT_EQ(screen.GetPixel(200, 10), 0xFFFFFFu) << "the button row stays white";
        EXPECT_EQ(screen.GetPixel(kWidth - 2, 25), KelmPalette()[25]) << "the head strip";
        EXPECT_EQ(screen.GetPixel(5, 39), chart.ChartImage().GetPixel(5, 0)) << "the chart image below the head";
    }
    EXPECT_FLOAT_EQ(chart.BidRatio(), 0.5f) << "the kept ratio of no ratio";

    // A low pane has no chart image, and says nothing about memory.
    chart.SetClientSize(kWidth, 30);
    // The head takes 39 rows, so a pane 30 high leaves none for the chart image, and the buffer is
    // refused.
    EXPECT_FALSE(chart.CreateBuffer(kWidth, 30));
    EXPECT_TRUE(chart.ChartImage().IsNull());
    Bitmap low(kWidth, 30);
    {
        DeviceContext dc(low);
        chart.Paint(dc);
    }
    EXPECT_EQ(low.GetPixel(3, 25), 0x00FF00u) << "the head still shows";
}

TEST_F(MiniChartFixture, TheHeadStripNamesItsValuesOnlyForAKnownInstrument) {
    WriteMinutes("AU", DayOfMinutes(30, 1000));
    ASSERT_TRUE(chart.ShowTimeChart());
    chart.SetQuoteValues(HKQuoteValues{12.5f, 12.0f, 3.0f, 1500, 10000000});
    // Counts the pixels in the head strip that differ from its background, which measures how much
    // text was written. It starts at x 85 to leave out the ratio bar, and returns a pixel from
    // inside that bar beside the count.
    const auto headInk = [&](CHKMiniChart& shown) {
        Bitmap screen(kWidth, kHeight);
        {
            DeviceContext dc(screen);
            shown.Paint(dc);
        }
        const ColorRef strip = KelmPalette()[25];
        int ink = 0;
        for (int y = 20; y < 39; ++y)
            for (int x = 85; x < kWidth; ++x) ink += screen.GetPixel(x, y) != strip;
        return std::pair{ink, screen.GetPixel(3, 30)};
    };
    const auto [withValues, ratioPixel] = headInk(chart);
    EXPECT_EQ(ratioPixel, 0x00FF00u);

    CDrawViewInfo stranger;
    stranger.m_strCode = "ZZ";
    CHKMiniChart unknown;
    unknown.SetClientSize(kWidth, kHeight);
    unknown.Bind(&stranger, true);
    // The same values as in the first chart, so a difference in ink can come only from the
    // instrument being unknown to the store.
    unknown.SetQuoteValues(HKQuoteValues{12.5f, 12.0f, 3.0f, 1500, 10000000});
    const auto [titleOnly, noRatio] = headInk(unknown);
    EXPECT_GT(titleOnly, 0) << "the first title";
    EXPECT_GT(withValues, titleOnly * 3) << "the values after it";
    EXPECT_NE(noRatio, 0x00FF00u) << "no ratio bar for an instrument the store lacks";
}

// A chart narrower than its head's fields shows those that fit whole, in
// their order, and cuts none.
TEST_F(MiniChartFixture, ANarrowHeadStripShowsTheFieldsThatFitWholeAndCutsNone) {
    WriteMinutes("AU", DayOfMinutes(30, 1000));
    chart.SetQuoteValues(HKQuoteValues{12.5f, 12.0f, 3.0f, 1500, 10000000});
    for (const int width : {170, 230, kWidth}) {
        chart.SetClientSize(width, kHeight);
        ASSERT_TRUE(chart.ShowTimeChart()) << width;
        Bitmap screen(width, kHeight);
        // Recording has to be on before the painting, and older faults are cleared, so that the
        // list holds those of this width alone. It is copied out before recording is turned off
        // again.
        platform::SetTextFitRecording(true);
        platform::ClearLookFaults();
        {
            DeviceContext dc(screen);
            chart.Paint(dc);
        }
        const std::vector<platform::LookFault> faults = platform::LookFaults();
        platform::SetTextFitRecording(false);
        int ink = 0;
        for (int y = 20; y < 39; ++y)
            for (int x = 85; x < width; ++x) ink += screen.GetPixel(x, y) != KelmPalette()[25];
        // Without this check a strip that drops all of its fields would pass, as it has no text to
        // overflow.
        EXPECT_GT(ink, 0) << width << ": the first field shows";
        for (const platform::LookFault& fault : faults)
            if (fault.kind == platform::LookFaultKind::TextOverflow)
                ADD_FAILURE() << width << ": \"" << platform::GbkToUtf8(fault.text) << "\" " << platform::GbkToUtf8(fault.detail);
    }
}

TEST_F(MiniChartFixture, BindingTakesTheChartsLinesAndTheFirstBindingResetsTheBarGeometry) {
    // SetUp has already made a first binding. These values differ from the 1, 0 and 0 that such a
    // binding writes, so a reset can be told from a value left alone.
    info.m_fView8 = 4.0f;
    info.m_nView5 = 3;
    info.m_nCurPane = -1;
    info.m_IndexMA[2].m_nDays = 7;
    info.m_IndexMA[2].m_nMaType = 2;
    info.m_IndexMA[2].m_nPriceType = 1;
    WriteMinutes("HSKI", DayOfMinutes(10, 20000));
    ASSERT_TRUE(chart.LoadIndexMinutes());

    chart.Bind(&info, false);
    EXPECT_EQ(info.m_fView8, 4.0f) << "a rebinding keeps the bar geometry";
    EXPECT_EQ(info.m_nView5, 3);
    EXPECT_EQ(info.m_nCurPane, -1);
    // Ten bars of today and the three older ones, read before the binding.
    EXPECT_EQ(chart.IndexBars().size(), 13u) << "and the index bars";
    EXPECT_EQ(chart.IndexLine(2).m_nDays, 7);
    EXPECT_EQ(chart.IndexLine(2).m_nMaType, 2);
    EXPECT_EQ(chart.IndexLine(2).m_nPriceType, 1);

    chart.Bind(&info, true);
    EXPECT_EQ(info.m_fView8, 1.0f);
    EXPECT_EQ(info.m_nView5, 0);
    EXPECT_EQ(info.m_nCurPane, 0);
    // A first binding drops the index bars but keeps the index code, so the bars can be read again
    // without looking it up.
    EXPECT_TRUE(chart.IndexBars().empty());
    EXPECT_EQ(chart.IndexCode(), "HSKI");

    chart.Bind(nullptr, true);
    EXPECT_EQ(chart.Info(), &info) << "no chart data, no change";
}

TEST_F(MiniChartFixture, TheTickChartWritesPercentagesOnlyAgainstAPreviousClose) {
    std::vector<TIK> ticks{TickAt(2, 0, 0, 1000, 5)};
    for (int i = 0; i < 30; ++i) ticks.push_back(TickAt(3, 0, i, 1000 + i % 4 * 10, 10));
    WriteTicks(ticks);
    // Counts what is written right of the price pane. The image's top right pixel serves as the
    // background, and each pixel of another colour is taken as ink, whatever its colour.
    const auto rightOfPrices = [&] {
        const Bitmap& image = chart.ChartImage();
        const Rect& p = chart.PlotRect();
        const Rect area{p.right + 1, p.top - 39, image.Width(), chart.Divider() - 39};
        return area.Width() * area.Height() - CountIn(image, area, image.GetPixel(image.Width() - 1, 0));
    };
    ASSERT_TRUE(chart.ShowTickChart());
    EXPECT_EQ(rightOfPrices(), 0) << "no previous close";
    // New quote values do not change the image by themselves; the set-up that follows paints it
    // again with the previous close at hand.
    chart.SetQuoteValues(HKQuoteValues{10.0f, 10.0f, 0.0f, 0, 0});
    chart.SetupTickChart();
    EXPECT_GT(rightOfPrices(), 20);
}

TEST_F(MiniChartFixture, TheHeadPriceTakesTheChangesColourForSharesOnly) {
    store.SetCodeActive("AU", 1);
    tagQUOTE_SNAPSHOT snapshot = SnapshotOf("AU");
    snapshot.year = 2024;
    snapshot.month = 1;
    snapshot.day = 3;
    snapshot.hour = 10;
    // The snapshot holds prices as whole numbers, 1100 against 1000. The quote values below carry
    // the same rise as 11 against 10.
    snapshot.latestPrice = 1100;
    snapshot.previousClose = 1000;
    int index = -1;
    ASSERT_EQ(store.AccessSnapshot("AU", &snapshot, 0, &index), 1);
    ASSERT_TRUE(chart.ShowTimeChart());
    chart.SetQuoteValues(HKQuoteValues{11.0f, 10.0f, 0.0f, 0, 0});
    // Paints the head in the given layout and counts the pixels in the first Kelm colour. The area
    // starts at x 85, since the ratio bar left of it has a red part of its own.
    const auto redInStrip = [&](int layout) {
        chart.SetHeadLayout(layout);
        Bitmap screen(kWidth, kHeight);
        {
            DeviceContext dc(screen);
            chart.Paint(dc);
        }
        return CountIn(screen, Rect{85, 20, kWidth, 39}, colours.m_KelmColor[0]);
    };
    EXPECT_GT(redInStrip(0), 5) << "a share's rising price";
    EXPECT_EQ(redInStrip(1), 0) << "a warrant's price in the text colour";
    EXPECT_EQ(redInStrip(2), 0);
}

TEST_F(MiniChartFixture, TheTimeChartNamesTheIndexAtTheTopRightOfThePlot) {
    ASSERT_TRUE(chart.ShowTimeChart());
    const Rect& p = chart.PlotRect();
    // The area is in image coordinates; on the screen the same caption stands 39 pixels lower,
    // which the last check on the first chart adds.
    const Rect caption{p.left + 1, 20, p.right, 36};
    // Setting up the chart does not draw the caption. Paint writes it into the chart image itself,
    // so this count has to be taken before Paint and the next one after it.
    EXPECT_EQ(CountIn(chart.ChartImage(), caption, 0x0000FF), 0);
    Bitmap screen(kWidth, kHeight);
    {
        DeviceContext dc(screen);
        chart.Paint(dc);
    }
    EXPECT_GT(CountIn(chart.ChartImage(), caption, 0x0000FF), 10) << "the caption is drawn in red";
    EXPECT_GT(CountIn(screen, Rect{caption.left, caption.top + 39, caption.right, caption.bottom + 39}, 0x0000FF), 10);

    CHKMiniChart tick;
    CDrawViewInfo ticks;
    ticks.m_strCode = "AU";
    tick.SetClientSize(kWidth, kHeight);
    tick.Bind(&ticks, true);
    ASSERT_TRUE(tick.ShowTickChart());
    {
        // The earlier screen is painted over; the check reads the second chart's own image, so
        // what was there before does not matter.
        DeviceContext dc(screen);
        tick.Paint(dc);
    }
    EXPECT_EQ(CountIn(tick.ChartImage(), caption, 0x0000FF), 0) << "no caption in the tick chart";
}

TEST_F(MiniChartFixture, AQuoteUpdateRebuildsTheShownModeFromWhatTheFilesNowHold) {
    WriteMinutes("AU", DayOfMinutes(10, 1000));
    ASSERT_TRUE(chart.ShowTimeChart());
    EXPECT_TRUE(chart.IndexBars().empty());
    WriteMinutes("AU", DayOfMinutes(20, 1000));
    WriteMinutes("HSKI", DayOfMinutes(20, 20000));
    // Both files changed since the chart was shown. The update has to read the instrument and the
    // index again; painting the records it already holds would leave 13 bars.
    chart.QuoteUpdate(CHKMiniChart::kTimeChart);
    EXPECT_EQ(info.m_aMinBars.size(), 23u);
    EXPECT_EQ(chart.IndexBars().size(), 23u) << "the index is read again";
    EXPECT_GT(CountIn(chart.ChartImage(), PriceArea(), 0x0000FF), 20);

    std::vector<TIK> ticks{TickAt(2, 0, 0, 1000, 5)};
    for (int i = 0; i < 10; ++i) ticks.push_back(TickAt(3, 0, i, 1000 + i, 10));
    WriteTicks(ticks);
    ASSERT_TRUE(chart.ShowTickChart());
    EXPECT_EQ(chart.Mode(), CHKMiniChart::kTickChart);
    // The ticks already written stay in the list, so the new file holds 21 with yesterday's one
    // and the update can be checked by its size.
    for (int i = 10; i < 20; ++i) ticks.push_back(TickAt(3, 0, i, 1000 + i, 10));
    WriteTicks(ticks);
    chart.QuoteUpdate(CHKMiniChart::kTickChart);
    EXPECT_EQ(info.m_aTik.size(), 21u);
    EXPECT_EQ(info.m_aPane[0].m_nIndexId, 38) << "still the tick chart";
    EXPECT_EQ(chart.Mode(), CHKMiniChart::kTickChart);
}

TEST_F(MiniChartFixture, AReloadOfTheFilesKeepsTheRecordsTheChartDataTookFromTheFeedAfterThem) {
    WriteMinutes("AU", DayOfMinutes(10, 1000));
    ASSERT_TRUE(chart.ShowTimeChart());
    ASSERT_EQ(info.m_aMinBars.size(), 13u);
    // Today's bars the feed gave the chart data, which no file holds yet.
    info.m_aMinBars.push_back(BarAt(2024, 1, 3, 10, 10, 1010));
    // The file ends at 10:09, so with 10:10 and 10:11 the chart data holds 15 bars.
    info.m_aMinBars.push_back(BarAt(2024, 1, 3, 10, 11, 1011));
    struct Step {
        const char* what;
        int fileToday;
        size_t bars;
    };
    // The steps build on each other. First 13 bars from the file are followed by the two kept
    // ones; then the file has 14, and only 10:11 is added; at last it reaches 10:13 with 17 bars,
    // and nothing newer is left to keep. A minute held by both must not appear twice.
    for (const Step& step : {Step{"the file as it was", 10, 15u}, Step{"the file now holds the first", 11, 15u},
                             Step{"the file holds more than them", 14, 17u}}) {
        WriteMinutes("AU", DayOfMinutes(step.fileToday, 1000));
        chart.QuoteUpdate(CHKMiniChart::kTimeChart);
        EXPECT_EQ(info.m_aMinBars.size(), step.bars) << step.what;
        EXPECT_EQ(info.m_aMinBars.back().minute, std::max(11, step.fileToday - 1)) << step.what;
    }

    std::vector<TIK> ticks{TickAt(2, 0, 0, 1000, 5), TickAt(3, 0, 1, 1001, 10)};
    WriteTicks(ticks);
    ASSERT_TRUE(chart.ShowTickChart());
    // Ticks follow the same rule: this one is later than the last tick in the file, so the reload
    // puts it back behind the two it reads.
    info.m_aTik.push_back(TickAt(3, 0, 2, 1002, 10));
    chart.QuoteUpdate(CHKMiniChart::kTickChart);
    ASSERT_EQ(info.m_aTik.size(), 3u) << "the tick the feed gave is kept";
    EXPECT_EQ(info.m_aTik.back().second, 2);
}

// ---- The divider drag ----

class DividerDrag : public MiniChartFixture {
protected:
    // The base set-up goes first, because writing the minutes needs the loaded store and showing
    // the chart needs its binding.
    void SetUp() override {
        MiniChartFixture::SetUp();
        ASSERT_TRUE(pane.Create(nullptr, Rect{0, 0, kWidth, kHeight}, WS_POPUP));
        WriteMinutes("AU", DayOfMinutes(30, 1000));
        ASSERT_TRUE(chart.ShowTimeChart());
    }
    Window pane;
};

TEST_F(DividerDrag, TheDividerStaysTwentyPixelsInsideThePlot) {
    const int edge = chart.Divider();
    // Outside a drag the result tells whether the point is on the divider: one pixel off still
    // counts, five do not. Merely pointing at it starts no drag.
    EXPECT_FALSE(chart.TrackDivider(pane, Point{100, edge - 5})) << "away from the edge";
    EXPECT_FALSE(chart.TrackDivider(pane, Point{100, chart.PlotRect().top})) << "the first pane's top is no divider";
    EXPECT_TRUE(chart.TrackDivider(pane, Point{100, edge + 1}));
    EXPECT_FALSE(chart.Dragging());

    struct Case {
        const char* what;
        int y;
        int divider;
    };
    // The plot reaches from 50 to 270, so the divider can go no higher than 70 and no lower than
    // 250. Each drag starts where the one before left the divider.
    const Case cases[] = {
        {"up past the top", 0, chart.PlotRect().top + 20},
        {"down past the bottom", kHeight + 50, chart.PlotRect().bottom - 20},
        {"inside", 120, 120},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(chart.BeginDividerDrag(pane, Point{100, chart.Divider()})) << c.what;
        EXPECT_TRUE(chart.Dragging());
        EXPECT_EQ(chart.Cursor(), CursorShape::SizeNS);
        EXPECT_EQ(chart.DraggedPane(), 1);
        chart.TrackDivider(pane, Point{100, c.y});
        // The release point lies far from the last tracked one, and the divider stays where
        // tracking put it: the end of a drag must not move it again.
        chart.EndDividerDrag(pane, Point{500, c.y - 1000});  // released outside the chart
        EXPECT_FALSE(chart.Dragging());
        EXPECT_EQ(chart.Cursor(), CursorShape::Arrow);
        EXPECT_EQ(chart.Divider(), c.divider) << c.what;
        // The divider is kept in several places: the lower edge of the price pane, the upper edge
        // of the volume pane and the lower edge of the overlay. A drag has to move them together,
        // or a gap or an overlap would be painted.
        EXPECT_EQ(info.m_aPane[0].m_rcAlloc.bottom, c.divider) << c.what;
        EXPECT_EQ(info.m_aPane[1].m_rcAlloc.top, c.divider) << c.what;
        EXPECT_EQ(chart.OverlayPane().m_rcAlloc.bottom, c.divider) << c.what;
    }

    // The last drag left the divider at 120. An update rebuilds the chart and must keep that
    // place, while showing the chart anew works out 196 again.
    chart.QuoteUpdate(CHKMiniChart::kTimeChart);
    EXPECT_EQ(info.m_aPane[1].m_rcAlloc.top, 120) << "a quote update keeps the dragged divider";
    ASSERT_TRUE(chart.ShowTimeChart());
    EXPECT_EQ(info.m_aPane[1].m_rcAlloc.top, edge) << "the mode command puts it back at two thirds";
}

TEST_F(DividerDrag, TheDraggedDividerRepaintsTheChartWithThePanesMoved) {
    // This is a copy, unlike the reference taken after the drag, so the repaint cannot change it
    // and the two images can be compared.
    const Bitmap before = chart.ChartImage();
    ASSERT_TRUE(chart.BeginDividerDrag(pane, Point{100, chart.Divider()}));
    chart.TrackDivider(pane, Point{100, 100});
    chart.EndDividerDrag(pane, Point{100, 100});
    const Bitmap& after = chart.ChartImage();
    EXPECT_FALSE(after == before);
    const Rect& plot = chart.PlotRect();
    // The volume bars now reach above the old divider.
    EXPECT_GT(CountIn(after, Rect{plot.left + 1, 100 - 39, plot.right - 1, 150 - 39}, 0xFF0000), 0);
    EXPECT_EQ(CountIn(before, Rect{plot.left + 1, 100 - 39, plot.right - 1, 150 - 39}, 0xFF0000), 0);
}

}  // namespace
