// The small text rules: scaled prices, number formats and the time-axis marks.
#include <gtest/gtest.h>

#include <cstdint>

#include "chart/ChartFormats.h"
#include "chart/TimeLabel.h"
#include "common/TextTrim.h"

// Checks three sets of text rules that share no state, mostly by tables of input and expected
// output. Scaled prices turn an integer and a number of decimals into text, the format builders
// return printf formats, and MakeTimeLabel decides whether a minute gets a mark on the time axis
// and fills a record only if it does.
TEST(FormatScaledPrice, PlacesThePointAndPadsWithZeros) {
    struct Case {
        int64_t value;
        int decimals;
        const char* expected;
    };
    // Values shorter than their decimals are padded, so 5 with two decimals becomes 0.05, and the
    // sign stays in front of the zero. INT64_MIN has no positive counterpart in its type, so a
    // plain negation would overflow.
    const Case cases[] = {{12345, 2, "123.45"}, {45, 2, "0.45"}, {5, 2, "0.05"}, {-5, 2, "-0.05"},
                          {-12345, 3, "-12.345"}, {7, 0, "7"}, {0, 2, "0.00"},
                          {INT64_MIN, 2, "-92233720368547758.08"}, {INT64_MAX, 0, "9223372036854775807"}};
    for (const Case& c : cases) EXPECT_EQ(FormatScaledPrice(c.value, c.decimals), c.expected) << c.value;
}

TEST(DecimalFormat, BuildsTheLeftAlignedFormatOfTheDecimals) {
    EXPECT_EQ(DecimalFormat(2), "%-5.2f");
    EXPECT_EQ(DecimalFormat(0, " "), "%-5.0f ");
    EXPECT_EQ(WideDecimalFormat(3), "%-8.3f");
    // The format pads 2.0 to five characters with blanks on the right, which the trim takes off
    // again.
    EXPECT_EQ(TrimRight(FormatText(DecimalFormat(1).c_str(), 2.0), kTrimLineBlanks), "2.0");
}

TEST(MakeTimeLabel, ModeFiveLabelsExactlyItsFiveMinutes) {
    std::vector<std::pair<int, int>> labelled;
    for (int minuteOfDay = 0; minuteOfDay < 24 * 60; ++minuteOfDay) {
        TIME_LABEL label;
        if (MakeTimeLabel(minuteOfDay / 60, minuteOfDay % 60, &label, minuteOfDay, 1440, 5)) {
            labelled.emplace_back(label.hour, label.minute);
            EXPECT_EQ(label.textFlag, 1);
        }
    }
    // From 9:40 the marks are 220 minutes apart, and the step after 20:40 passes midnight and
    // lands on 0:20.
    EXPECT_EQ(labelled, (std::vector<std::pair<int, int>>{{0, 20}, {9, 40}, {13, 20}, {17, 0}, {20, 40}}));
}

TEST(MakeTimeLabel, EachModeChoosesItsMinutesAndFlags) {
    struct Case {
        int hour, minute, slot, slots, mode;
        bool labelled;
        int textFlag;
        int major;
    };
    // The two 12:07 rows differ only in their slot, so in mode 3 the slot decides and not the
    // clock time. In mode 1 the full hour gets text, the half hour a mark without text and the
    // quarter nothing.
    const Case cases[] = {
        {10, 0, 60, 240, 1, true, 1, 0},   {10, 30, 90, 240, 1, true, 0, 0},  {10, 15, 75, 240, 1, false, 0, 0},
        {11, 30, 120, 240, 2, true, 1, 1}, {10, 30, 90, 240, 2, true, 1, 0},  {12, 7, 120, 240, 3, true, 0, 0},
        {12, 7, 121, 240, 3, false, 0, 0}, {9, 30, 0, 240, 4, true, 1, 0},    {10, 0, 30, 240, 4, false, 0, 0},
        {-1, -1, 5, 240, 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        TIME_LABEL label;
        // No case expects the flag 7, so it shows whether the record was written to.
        label.textFlag = 7;
        const bool made = MakeTimeLabel(c.hour, c.minute, &label, c.slot, c.slots, c.mode);
        EXPECT_EQ(made, c.labelled) << c.hour << ":" << c.minute << " mode " << c.mode;
        if (!made) {
            EXPECT_EQ(label.textFlag, 7) << "an unlabelled minute leaves the record alone";
            continue;
        }
        EXPECT_EQ(label.slot, c.slot);
        EXPECT_EQ(label.textFlag, c.textFlag) << c.hour << ":" << c.minute << " mode " << c.mode;
        EXPECT_EQ(label.major, c.major);
    }
}
