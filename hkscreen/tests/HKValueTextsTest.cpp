// The value pane's number texts, warrant measures and rows by goods kind.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "hkscreen/HKValueTexts.h"

// Rounding comes before shortening: 0.0004 at three decimals is 0.000 and ends as "0". Zeros in
// front of the point stay, as in 100. A negative that rounds to nothing loses its sign too, and
// 1000.5, an exact tie, goes to the even 1000.
TEST(HKValueTexts, FixedDecimalsDropTrailingZerosAndABarePoint) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {{0, 3, "0"},         {12.5, 2, "12.5"},   {100, 2, "100"},   {0.0004, 3, "0"},
                          {1.2, 3, "1.2"},     {2.6, 0, "3"},       {-1.25, 2, "-1.25"}, {7.1234, 3, "7.123"},
                          {-0.0001, 2, "0"},   {1000.5, 0, "1000"}};
    for (const Case& c : cases) EXPECT_EQ(HKFixedText(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
}

// The unit is picked before the number is rounded to two decimals: 999999999 has nine digits, so
// it stays with M and shows as 1000M, not 1B. Below 1000 the fraction is cut, 45.7 giving 45, and
// a negative quantity shows as 0.
TEST(HKValueTexts, QuantitiesTakeTheUnitOfTheirDigitCount) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{20000, "20K"},          {1000000, "1M"},    {2500, "2.5K"},       {999, "999"},
                          {0, "0"},                {-5, "0"},          {1000, "1K"},         {12345678, "12.35M"},
                          {999999999, "1000M"},    {1.5e10, "15B"},    {123456789012.0, "123.46B"}, {45.7, "45"}};
    for (const Case& c : cases) EXPECT_EQ(HKUnitText(c.value), c.text) << c.value;
}

// The length alone rejects the other texts: six characters of year and month give an empty text,
// not a partial date.
TEST(HKValueTexts, AnEightCharacterExpiryShowsYearMonthAndDayAndAnyOtherNothing) {
    EXPECT_EQ(HKExpiryText("20271231"), "27-12-31");
    EXPECT_EQ(HKExpiryText("202712"), "");
    EXPECT_EQ(HKExpiryText(""), "");
    EXPECT_EQ(HKExpiryText("-"), "");
}

TEST(HKValueTexts, ASnapshotTotalWithTheFlagBitCountsTenThousands) {
    EXPECT_DOUBLE_EQ(HKSnapshotTotal(0), 0);
    EXPECT_DOUBLE_EQ(HKSnapshotTotal(123456), 123456);
    // Bit 31 is the flag; without it 25 is left, and 25 x 10000 = 250000. The unsigned operands
    // keep the widened number positive. The next value, 2^32 + 5, has that bit clear and must not
    // be cut to 32 bits.
    EXPECT_DOUBLE_EQ(HKSnapshotTotal(static_cast<int64_t>(0x80000000u | 25u)), 250000);
    EXPECT_DOUBLE_EQ(HKSnapshotTotal((int64_t{1} << 32) + 5), 4294967301.0);
}

TEST(HKValueTexts, WarrantMeasuresFollowTheTypeLetterAndTheirConditions) {
    struct Case {
        char type;
        double w, u, r, v;
        double premium;
    };
    // With w / r = 0.5 / 10 = 0.05, 'C' and 'M' follow ((0.05 + v) / u - 1) x 100, while 'P', 'p'
    // and 'B' follow (u + 0.05 - v) / u x 100. The 'M' row is 18.05 / 20 - 1, or -9.75 percent.
    const Case cases[] = {
        {'C', 0.5, 0.95, 10, 0, 0},                        // a call needs the linked price above 1
        {'P', 0.5, 0.95, 10, 0, (0.95 + 0.05) / 0.95 * 100},  // a put only above 0
        {'C', 0.5, 20, 10, 0, ((0.05) / 20 - 1) * 100},
        {'M', 0.5, 20, 10, 18, ((0.05 + 18) / 20 - 1) * 100},
        {'B', 0.5, 20, 10, 22, (20 + 0.05 - 22) / 20 * 100},
        {'C', 0.5, 20, 0, 0, 0},                           // no conversion ratio
        {'p', 0.5, 20, 10, 0, (20 + 0.05) / 20 * 100},     // the goods tables' put
        {'X', 0.5, 20, 10, 0, 0},                          // an unknown letter
    };
    for (const Case& c : cases)
        EXPECT_NEAR(HKWarrantPremium(c.type, c.w, c.u, c.r, c.v), c.premium, 1e-9) << c.type << " " << c.u;
    // 20 / (0.5 x 10) = 4, given as 400 percent. A zero in either divisor gives 0, not an
    // infinity.
    EXPECT_NEAR(HKWarrantGearing(0.5, 20, 10), 400, 1e-9);
    EXPECT_EQ(HKWarrantGearing(0, 20, 10), 0);
    EXPECT_EQ(HKWarrantGearing(0.5, 20, 0), 0);
    // The gap between the two prices is divided by the first: (25 - 20) / 25 = 0.2 for 'B' and
    // 'p', (20 - 16) / 16 = 0.25 for 'M'. A zero first price gives 0.
    EXPECT_NEAR(HKContractMoneyness('B', 25, 20), 0.2, 1e-9);
    EXPECT_NEAR(HKContractMoneyness('M', 16, 20), 0.25, 1e-9);
    EXPECT_NEAR(HKContractMoneyness('p', 25, 20), 0.2, 1e-9);
    EXPECT_EQ(HKContractMoneyness('M', 0, 20), 0);
    EXPECT_EQ(HKContractMoneyness('X', 25, 20), 0);
}

TEST(HKValueTexts, RowsFourToEightFollowTheKind) {
    HKValueNumbers numbers;
    numbers.previousClose = 10;
    numbers.high = 10.5f;
    numbers.low = 9.75f;
    numbers.totalVolume = 2500;
    numbers.totalAmount = 1000000;
    numbers.week52High = 30.25f, numbers.week52Low = 8;
    numbers.day30High = 12, numbers.day30Low = 0;
    numbers.pe = 12.345f, numbers.yield = 2.5f;
    numbers.shareCapital = 20000, numbers.marketValue = 1.5e10f;
    numbers.earnings = 0.5f, numbers.dividend = 0.125f;
    numbers.premium = 5.678f, numbers.hedgeValue = 0.25f, numbers.gearing = 4.5f, numbers.impliedVolatility = 33.3f;
    numbers.conversionRatio = 10.4f, numbers.outstanding = 2000000, numbers.strike = 21.5f;
    numbers.moneyness = 0.126f, numbers.callPrice = 19.75f;
    numbers.expiry = "20271231";
    numbers.changeCell = "0.25";
    // A blank cell does not overwrite what the row held: left row 1 still reads "-" afterwards.
    numbers.openCell = " ";
    numbers.previousCloseCell = "10.00";
    struct Case {
        int kind;
        HKValueRowTexts left, right;
    };
    const Case cases[] = {
        {0,
         {"0.25", "-", "2.5K", "10.5", "30.25", "12", "12.35", "20K", "0.5"},
         {"-", "10.00", "1M", "9.75", "8", "0", "2.5", "15B", "0.125"}},
        {1,
         {"0.25", "-", "2.5K", "10.5", "5.68", "-", "-", "10", "21.5"},
         {"-", "10.00", "1M", "9.75", "0.25", "4.5", "33.3", "2M", "27-12-31"}},
        {2,
         {"0.25", "-", "2.5K", "10.5", "5.68", "-", "10", "21.5", "-"},
         {"-", "10.00", "1M", "9.75", "0.13", "4.5", "2M", "19.75", "27-12-31"}},
    };
    for (const Case& c : cases) {
        numbers.kind = c.kind;
        HKValueRowTexts left, right;
        // The dash marks a cell that FillValueRows leaves alone, which tells it from one filled
        // with "0".
        left.fill("-");
        right.fill("-");
        FillValueRows(numbers, left, right);
        for (int row = 0; row < kValueRowCount; ++row) {
            EXPECT_EQ(left[static_cast<size_t>(row)], c.left[static_cast<size_t>(row)]) << "kind " << c.kind << " row " << row;
            EXPECT_EQ(right[static_cast<size_t>(row)], c.right[static_cast<size_t>(row)]) << "kind " << c.kind << " row " << row;
        }
    }
}

TEST(HKValueTexts, AWarrantShowsOneTextInRowsFiveAndSixAndAContractInFiveAndEight) {
    // The false entries are the left cells that keep their dash for that kind in the test above:
    // rows 5 and 6 for kind 1, rows 5 and 8 for kind 2. The two functions have to change together.
    const bool shown[3][kValueRowCount] = {{true, true, true, true, true, true, true, true, true},
                                           {true, true, true, true, true, false, false, true, true},
                                           {true, true, true, true, true, false, true, true, false}};
    for (int kind = 0; kind < 3; ++kind)
        for (int row = 0; row < kValueRowCount; ++row) {
            EXPECT_EQ(ValueRowShowsLeft(kind, row), shown[kind][row]) << kind << " " << row;
            EXPECT_EQ(ValueRowShowsRight(kind, row), row != 0) << kind << " " << row;
        }
}
