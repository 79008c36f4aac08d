// The screen's number texts where the panes' own tests do not reach: the
// untrimmed form, the cuts a pane passes, and quantities that are no
// quantities.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "hkscreen/HKNumberTexts.h"

// An exact 0.0 gives a bare "0" even untrimmed, while -0.0001 at three decimals rounds to zero and
// keeps "0.000", without the minus. Trimming takes only zeros after the point, so 1000 stays
// whole, and -1 decimals gives the same text as none would: 12.7 becomes "13".
TEST(HKNumberTexts, FixedDecimalsKeepTheirZerosUntrimmedAndNeverWriteMinusZero) {
    struct Case {
        double value;
        int decimals;
        bool trimmed;
        const char* text;
    };
    const Case cases[] = {{-0.0001, 3, false, "0.000"}, {-0.0004, 2, true, "0"},    {-1.5, 3, false, "-1.500"},
                          {1000, 0, true, "1000"},      {120.0, 2, true, "120"},    {12.7, -1, true, "13"},
                          {0.0, 3, false, "0"},         {100.25, 3, false, "100.250"}};
    for (const Case& c : cases)
        EXPECT_EQ(HKFixedText(c.value, c.decimals, c.trimmed), c.text) << c.value << " " << c.decimals;
}

// The flag trims negative values only: 0.25 stays "+0.250" with it set, while -0.25 becomes
// "-0.25". NaN gives a plain "0".
TEST(HKNumberTexts, ASignedTextShowsPlusAboveZeroAndNoSignOnAZeroItRounds) {
    struct Case {
        double value;
        bool trimNegative;
        const char* text;
    };
    const Case cases[] = {{0.25, true, "+0.250"}, {-0.25, true, "-0.25"}, {-0.25, false, "-0.250"},
                          {-0.0004, false, "0.000"}, {-0.0004, true, "0"}, {std::nan(""), false, "0"}};
    for (const Case& c : cases) EXPECT_EQ(HKSignedText(c.value, c.trimNegative), c.text) << c.value;
}

TEST(HKNumberTexts, AQuantityIsCutWhereItsPaneSaysAndNoneBelowOneIsShown) {
    // Members left out of these initialisers keep the defaults of HKUnitCut, so each constant
    // changes only what it names.
    constexpr HKUnitCut kWhole{.wholeQuotient = true};
    constexpr HKUnitCut kFromFiveDigits{.kiloDigits = 5, .wholeQuotient = true};
    constexpr HKUnitCut kNoBillions{.billions = false, .wholeQuotient = true};
    struct Case {
        double value;
        HKUnitCut cut;
        const char* text;
    };
    // 1999999 is 1.999999 million: the default cut rounds it to "2M", wholeQuotient drops the
    // fraction for "1M". With kiloDigits at 5, 9999 has four digits and stays written out, while
    // 12999 has five and becomes "12K".
    const Case cases[] = {
        {999.7, {}, "999"},  // the digits are those of the whole part
        {1999999, {}, "2M"},
        {1999999, kWhole, "1M"},
        {4512500, kWhole, "4M"},
        {9999, kFromFiveDigits, "9999"},
        {12999, kFromFiveDigits, "12K"},
        {7e9, kNoBillions, "7000M"},
        {7e9, {.billions = false}, "7000M"},
        {1234, {.kiloDigits = 5}, "1234"},
        {-1234, {}, "0"},
        {-12345, kFromFiveDigits, "0"},
        {std::nan(""), {}, "0"},
        {0.99, kWhole, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(HKUnitText(c.value, c.cut), c.text) << c.value;
}

// Leading blanks and a trailing percent sign do not disturb the number, and text without digits,
// even a lone "-", reads as 0.
TEST(HKNumberTexts, ACellReadsItsLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {{"12.5", 12.5}, {" -3.25%", -3.25}, {"", 0}, {"-", 0}, {"abc", 0}, {"+0.120", 0.12}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(HKCellNumber(c.text), c.value) << '"' << c.text << '"';
}
