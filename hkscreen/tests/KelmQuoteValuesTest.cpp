// The quote panel's figures and number texts, case by case.
#include <gtest/gtest.h>

#include <vector>

#include "hkscreen/KelmQuoteValues.h"

using namespace kelm;

namespace {

// Bar and Tick also build dates in December 2026, so one of their records is of today exactly when
// its day is 16.
constexpr DayDate kToday{2026, 12, 16};
constexpr float kScale = 1000;

// Adding half before the cast rounds to the nearest thousandth instead of cutting off, so a float
// that lands just under 1380 still becomes 1380. This works for prices of zero and above only. A
// high or low left at its default stays 0.
stock Bar(int day, float close, float high = 0, float low = 0) {
    stock bar{};
    bar.year = 2026;
    bar.month = 12;
    bar.day = static_cast<uint8_t>(day);
    bar.close = static_cast<int32_t>(close * kScale + 0.5f);
    bar.high = static_cast<int32_t>(high * kScale + 0.5f);
    bar.low = static_cast<int32_t>(low * kScale + 0.5f);
    return bar;
}

// `count` bars closing at `close`, the last one of day `lastDay`.
std::vector<stock> Closes(int count, float close, int lastDay) {
    // The count must be at least 1, because back() needs an element; the case without bars passes
    // an empty list instead. All bars but the last are of day 1, so only the last can be today's.
    std::vector<stock> bars(static_cast<size_t>(count), Bar(1, close));
    bars.back().day = static_cast<uint8_t>(lastDay);
    return bars;
}

// The price is scaled to thousandths but the volume goes in as it is, since it serves as the
// weight in the average.
TIK Tick(int day, int hour, int minute, float price, int64_t volume) {
    TIK tick{};
    tick.year = 2026;
    tick.month = 12;
    tick.day = static_cast<uint8_t>(day);
    tick.hour = static_cast<uint8_t>(hour);
    tick.minute = static_cast<uint8_t>(minute);
    tick.price = static_cast<int32_t>(price * kScale + 0.5f);
    tick.volume = volume;
    return tick;
}

}  // namespace

TEST(KelmQuoteValues, PriceStepsFollowTheSpreadTableAndKeepTheirStepOutsideIt) {
    const std::vector<HK_SPREAD_ROW> table = BuiltInSpreadTable();
    ASSERT_EQ(table.size(), 11u);
    EXPECT_FLOAT_EQ(table.back().high, 9995.0f);
    struct Case {
        float price;
        float step;
    };
    // A row's lower bound belongs to it and its upper bound to the next: 0.245 steps by 0.001, but
    // 0.25 already by 0.005. The table's top, 9995, is therefore outside it, as is 0.005 at the
    // low end.
    const Case cases[] = {{0.245f, 0.001f}, {0.25f, 0.005f}, {9.99f, 0.01f},  {10.0f, 0.02f},
                          {150.0f, 0.1f},   {9994.0f, 5.0f}, {9995.0f, -1.0f}, {0.005f, -1.0f}};
    for (const Case& c : cases) {
        // The search writes the step only when it finds a row, so the -1 set here comes back for
        // prices outside the table.
        float step = -1;
        FindPriceStep(table, c.price, step);
        EXPECT_FLOAT_EQ(step, c.step) << c.price;
    }
}

TEST(KelmQuoteValues, AFlaggedTotalCountsTenThousands) {
    // Bit 31 is the flag and the bits below it hold the count: 0x0C is 12, and 12 times 10000
    // gives 120000.
    EXPECT_EQ(UnpackTotal(0x8000000CLL), 120000);
    EXPECT_EQ(UnpackTotal(9500), 9500);
    EXPECT_EQ(UnpackTotal(0), 0);
    // Here bit 32 is set and bit 31 is not, so a large plain total must come through unchanged.
    EXPECT_EQ(UnpackTotal(0x100000000LL + 5), 0x100000000LL + 5);
}

TEST(KelmQuoteValues, TheAveragePriceTakesTodaysTicksFromTenBackToTheFirstThatIsNot) {
    struct Case {
        const char* what;
        std::vector<TIK> ticks;
        float average;
    };
    // Prices are weighted by volume: (2.0 * 100 + 3.0 * 300) / 400 = 2.75. The walk runs from the
    // newest tick backwards, so a tick from before ten or from yesterday also hides the earlier
    // ones of today behind it. Without any volume the result is 0 rather than a division by zero.
    const Case cases[] = {
        {"none", {}, 0},
        {"two of today", {Tick(16, 10, 0, 2.0f, 100), Tick(16, 10, 5, 3.0f, 300)}, 2.75f},
        {"a tick before ten ends the walk",
         {Tick(16, 10, 1, 9.0f, 100), Tick(16, 9, 55, 9.0f, 100), Tick(16, 11, 0, 3.0f, 100)}, 3.0f},
        {"yesterday's tick ends the walk", {Tick(16, 10, 0, 5.0f, 100), Tick(15, 15, 0, 9.0f, 100),
                                            Tick(16, 10, 30, 2.0f, 100), Tick(16, 10, 31, 4.0f, 100)}, 3.0f},
        {"only before ten", {Tick(16, 9, 55, 2.0f, 100)}, 0},
        {"no volume", {Tick(16, 10, 0, 2.0f, 0)}, 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(AveragePriceOfTicks(c.ticks, kToday, kScale), c.average) << c.what;
}

TEST(KelmQuoteValues, TheRangeCoversSpanPlusOneBarsOfTheCountTakenBeforeTheRefresh) {
    std::vector<stock> bars;
    // Bar i has high 10 + i and low 5 + i. A span of 30 covers 31 bars, here 9 to 39, so the high
    // is 49 from bar 39. The low is 15 from bar 10, because bar 9 has its low removed below.
    for (int i = 0; i < 40; ++i) bars.push_back(Bar(1, 1, 10.0f + i, 5.0f + i));
    bars[8].high = 99000;  // the 32nd most recent: outside the span
    bars[9].low = 0;       // inside the span, but no low
    // Both its high and its low would win if it were read; the count of 40 passed below keeps it
    // out.
    bars.push_back(Bar(16, 1, 500.0f, 0.5f));  // appended by the refresh
    const HighLow range = RangeHighLow(bars, 40, 30, kScale);
    EXPECT_FLOAT_EQ(range.high, 49.0f);
    EXPECT_FLOAT_EQ(range.low, 15.0f);
    // With fewer bars than the span the range takes those there are.
    const HighLow few = RangeHighLow(std::vector<stock>{Bar(1, 1, 3, 2), Bar(2, 1, 4, 1)}, 2, 30, kScale);
    EXPECT_FLOAT_EQ(few.high, 4.0f);
    EXPECT_FLOAT_EQ(few.low, 1.0f);
    const HighLow none = RangeHighLow({}, 0, 30, kScale);
    EXPECT_EQ(none.high, 0);
    EXPECT_EQ(none.low, 0);
}

TEST(KelmQuoteValues, TheDayAverageCountsTodayOnceAndDividesByTheDaysAsked) {
    struct Case {
        const char* what;
        std::vector<stock> bars;
        int days;
        float lastPrice;
        float average;
    };
    // The sum is divided by the days asked, not by the bars held: 20 bars over 50 days give 38 /
    // 50 = 0.76. When the newest bar is not of today, the last price fills today's place: (3.0 + 9
    // * 2.0) / 10 = 2.1.
    const Case cases[] = {
        {"60 bars with today", Closes(60, 2.0f, 16), 50, 9.0f, 2.0f},
        {"20 bars with today", Closes(20, 2.0f, 16), 50, 9.0f, 0.76f},
        {"today stands in as the last price", Closes(60, 2.0f, 15), 10, 3.0f, 2.1f},
        {"no bars", {}, 10, 3.0f, 0},
        {"a negative last price", Closes(60, 2.0f, 16), 10, -1.0f, 0},
        {"no days", Closes(60, 2.0f, 16), 0, 3.0f, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DayAverage(c.bars, c.days, c.lastPrice, kToday, kScale), c.average, 1e-5) << c.what;
}

TEST(KelmQuoteValues, TheStrengthIndexNeedsDaysPlusTwoBarsAndWeighsRisesAgainstFalls) {
    std::vector<stock> sixteen;
    for (int i = 0; i < 16; ++i) sixteen.push_back(Bar(1, i % 2 ? 2.0f : 1.0f));
    // Compared with bar 1 this close would add a fall of 48 and pull the index far below 50. Bars
    // 1 to 15 alone give seven rises and seven falls of equal size.
    sixteen[0].close = 50000;  // bar 0 is never compared
    std::vector<stock> rising;
    for (int i = 0; i < 16; ++i) rising.push_back(Bar(1, 1.0f + static_cast<float>(i)));
    struct Case {
        const char* what;
        std::vector<stock> bars;
        int days;
        float index;
    };
    // Fourteen days need sixteen bars, so fifteen give 0. Flat closes have neither rises nor falls
    // and also give 0, not a division of zero by zero.
    const Case cases[] = {
        {"alternating", sixteen, 14, 50.0f},
        {"rising only", rising, 14, 100.0f},
        {"15 bars", std::vector<stock>(rising.begin(), rising.end() - 1), 14, 0},
        {"flat", Closes(16, 2.0f, 1), 14, 0},
        {"no days", rising, 0, 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(StrengthIndex(c.bars, c.days, 1.0f, kScale), c.index) << c.what;
    EXPECT_EQ(StrengthIndex(rising, 14, -1.0f, kScale), 0);
}

TEST(KelmQuoteValues, WarrantMeasuresByTypeLetter) {
    struct Case {
        const char* what;
        float value;
        float expected;
    };
    // The price is first divided by the ratio, 0.5 / 10 = 0.05, so the gearing is 10 / 0.05 = 200.
    // Moneyness is a share of the strike: (20 - 15) / 20 for a bear and (25 - 20) / 20 for a bull,
    // both 0.25. At an underlying of 0.90 a call's premium is 0 while a put's is still worked out.
    const Case cases[] = {
        {"put premium", Premium('P', 0.5f, 10.0f, 10.0f, 0), (10.0f + 0.05f) / 10.0f * 100},
        {"bear premium with base value", Premium('B', 0.5f, 10.0f, 10.0f, 1.0f), (10.0f + 0.05f - 1.0f) / 10.0f * 100},
        {"call premium", Premium('C', 0.5f, 10.0f, 10.0f, 0), (0.05f / 10.0f - 1) * 100},
        {"call premium at 0.90", Premium('C', 0.5f, 0.9f, 10.0f, 0), 0},
        {"put premium at 0.90", Premium('P', 0.5f, 0.9f, 10.0f, 0), (0.9f + 0.05f) / 0.9f * 100},
        {"no ratio", Premium('P', 0.5f, 10.0f, 0, 0), 0},
        {"other letter", Premium('X', 0.5f, 10.0f, 10.0f, 0), 0},
        {"gearing", Gearing(0.5f, 10.0f, 10.0f), 200.0f},
        {"gearing without underlying", Gearing(0.5f, 0, 10.0f), 0},
        {"gearing without price", Gearing(0, 10.0f, 10.0f), 0},
        {"bear moneyness", Moneyness('B', 20.0f, 15.0f), 0.25f},
        {"bull moneyness", Moneyness('M', 20.0f, 25.0f), 0.25f},
        {"bear without underlying", Moneyness('B', 20.0f, 0), 1.0f},
        {"bull without underlying", Moneyness('M', 20.0f, 0), -1.0f},
        {"no strike", Moneyness('M', 0, 25.0f), 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.value, c.expected, 1e-4) << c.what;
}

TEST(KelmQuoteValues, NumberTextsWriteZeroAsZeroTrimAndUseUnits) {
    struct Case {
        std::string text;
        const char* expected;
    };
    // Trimming removes zeros after the point only, so 100 stays 100. An expiry needs all eight
    // digits; six give no value, which value_or turns into none for the comparison.
    const Case cases[] = {
        {Fixed(0, 3), "0"},
        {Fixed(1.5, 3), "1.500"},
        {FixedTrimmed(12.5, 2), "12.5"},
        {FixedTrimmed(100, 3), "100"},
        {FixedTrimmed(3.25, 4), "3.25"},
        {FixedTrimmed(50, 2), "50"},
        {FixedTrimmed(-0.12, 3), "-0.12"},
        {Signed(1.62f - 1.5f, false), "+0.120"},
        {Signed(1.38f - 1.5f, false), "-0.120"},
        {Signed(1.38f - 1.5f, true), "-0.12"},
        {Signed(0, true), "0"},
        {UnitForm(120000), "120K"},
        {UnitForm(9500), "9.5K"},
        {UnitForm(10000), "10K"},
        {UnitForm(20000), "20K"},
        {UnitForm(2500), "2.5K"},
        {UnitForm(1000000), "1M"},
        {UnitForm(999), "999"},
        {UnitForm(1234567890), "1.23B"},
        {UnitForm(0), "0"},
        {Rounded(10000), "10000"},
        {Rounded(0.6), "1"},
        {Rounded(0), "0"},
        {WarrantTypeText('B'), "熊"},
        {WarrantTypeText('C'), "购"},
        {WarrantTypeText('M'), "牛"},
        {WarrantTypeText('P'), "沽"},
        {WarrantTypeText('p'), ""},
        {ExpiryText("20270630").value_or("none"), "27-06-30"},
        {ExpiryText("270630").value_or("none"), "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(KelmQuoteValues, FontHeightsStepUpAbove236Pixels) {
    // A panel without width has no heights at all, so callers must check the result before reading
    // it.
    EXPECT_FALSE(PanelFontHeights(0));
    EXPECT_EQ(PanelFontHeights(1)->title, 18);
    EXPECT_EQ(PanelFontHeights(236)->text, 13);
    EXPECT_EQ(PanelFontHeights(237)->title, 22);
    EXPECT_EQ(PanelFontHeights(237)->text, 15);
}
