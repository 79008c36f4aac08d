// The chart pane's indicator table: strength, averages and changes of a
// fixture of day bars by the date of today, and the table as it paints.
#include <gtest/gtest.h>

#include <vector>

#include "hkscreen/KelmIndicatorTable.h"
#include "pages/SharedPalettes.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Font.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// The steps are multiples of 0.5, which binary holds exactly, so the cast to hundredths in
// TwelveDays cuts nothing off. The last ten differences give 5.0 up and 2.5 down, hence a strength
// of 5.0 / 7.5 = 66.6667.
constexpr double kCloses[] = {10.0, 11.0, 10.5, 11.5, 12.0, 11.0, 11.5, 12.5, 13.0, 12.0, 12.5, 13.5};

// Twelve days from 2026-12-01, two decimals, each opening 0.50 below its close.
std::vector<stock> TwelveDays(size_t count = 12) {
    std::vector<stock> bars;
    for (size_t i = 0; i < count; ++i) {
        stock bar{};
        bar.year = 2026;
        bar.month = 12;
        // The day follows the index, so with twelve bars the last one falls on kLastBarDay. A
        // smaller count leaves out the newest days, not the oldest.
        bar.day = static_cast<uint8_t>(1 + i);
        bar.close = static_cast<int32_t>(kCloses[i] * 100);
        bar.open = bar.close - 50;
        bars.push_back(bar);
    }
    return bars;
}

// Three views of the same bars: today's bar is already there, the newest bar is yesterday's, or it
// is older than that. The calculations treat each differently.
constexpr KelmDate kLastBarDay{2026, 12, 12};
constexpr KelmDate kDayAfter{2026, 12, 13};
constexpr KelmDate kWeekAfter{2026, 12, 20};

enum class Kind { Strength, Average, Change };

// The bars field is how many days TwelveDays is asked for, and the name is printed when the case
// fails.
struct Case {
    const char* name;
    Kind kind;
    int days;
    size_t bars;
    KelmDate today;
    float lastPrice;
    float expected;
};

float Compute(const Case& c, const std::vector<stock>& bars) {
    const KelmIndicatorInput input{bars, 2, c.lastPrice, c.today};
    switch (c.kind) {
    case Kind::Strength: return KelmIndicatorTable::CalcRSI(input, c.days);
    case Kind::Average: return KelmIndicatorTable::CalcAverage(input, c.days);
    case Kind::Change: return KelmIndicatorTable::CalcChange(input, c.days);
    }
    // No case expects -1, so a kind without a branch of its own shows up as a failure.
    return -1;
}

}  // namespace

// If the last bar is today's, the averages use closes alone and the change starts from the open
// that many bars before it. If it is yesterday's, the last price stands in for today and the
// change starts one bar later. Too few bars, a negative last price or, for the change, an older
// last bar gives 0.
TEST(KelmIndicatorTable, ValuesOfTheDayBarsByTheDateOfToday) {
    // Five closes to today make 63.5 / 5 = 12.7; four closes and the last price make (51 + 14) / 5
    // = 13.0. Bar 6, counted from 0, opens at 11.0, so the change is 3 / 11 = 27.2727 percent; a
    // day later bar 7 opens at 12.0, and 2 / 12 = 16.6667. RSI(10) asks for twelve bars, one more
    // than its ten differences need.
    const Case cases[] = {
        // gains 5.0 and losses 2.5 over the last ten differences
        {"RSI(10) of exactly 12 bars", Kind::Strength, 10, 12, kLastBarDay, 14.0f, 66.6667f},
        {"RSI(10) of 11 bars", Kind::Strength, 10, 11, kLastBarDay, 14.0f, 0},
        {"RSI(14) of 12 bars", Kind::Strength, 14, 12, kLastBarDay, 14.0f, 0},
        {"RSI of no days", Kind::Strength, 0, 12, kLastBarDay, 14.0f, 0},
        {"5-day average with today's bar", Kind::Average, 5, 12, kLastBarDay, 14.0f, 12.7f},
        {"5-day average: four closes and the last price", Kind::Average, 5, 12, kDayAfter, 14.0f, 13.0f},
        {"10-day average", Kind::Average, 10, 12, kLastBarDay, 14.0f, 12.0f},
        {"12-day average of exactly 12 bars takes them all", Kind::Average, 12, 12, kLastBarDay, 14.0f, 11.75f},
        {"20-day average of 12 bars", Kind::Average, 20, 12, kLastBarDay, 14.0f, 0},
        {"average of no bars", Kind::Average, 5, 0, kLastBarDay, 14.0f, 0},
        {"5-day change from the open of bar 6", Kind::Change, 5, 12, kLastBarDay, 14.0f, 27.2727f},
        {"5-day change when the last bar is yesterday's", Kind::Change, 5, 12, kDayAfter, 14.0f, 16.6667f},
        {"change when the last bar is older", Kind::Change, 5, 12, kWeekAfter, 14.0f, 0},
        {"20-day change of 12 bars", Kind::Change, 20, 12, kLastBarDay, 14.0f, 0},
        {"a negative last price", Kind::Average, 5, 12, kLastBarDay, -1.0f, 0},
        {"a negative last price stops the strength too", Kind::Strength, 10, 12, kLastBarDay, -1.0f, 0},
    };
    for (const Case& c : cases) {
        const std::vector<stock> bars = TwelveDays(c.bars);
        EXPECT_NEAR(Compute(c, bars), c.expected, 1e-3) << c.name;
    }
}

// Averages fill places 3 to 9 and changes 10 to 16, so the 5-, 10- and 250-day average each stand
// seven places before the change of the same length. Twelve bars are too few for the 250-day
// values, which stay 0.
TEST(KelmIndicatorTable, TheSeventeenValuesStandInTableOrder) {
    const std::vector<stock> bars = TwelveDays();
    const KelmIndicatorInput input{bars, 2, 14.0f, kLastBarDay};
    const KelmIndicatorValues values = KelmIndicatorTable::CalcIndicators(input);
    EXPECT_NEAR(values[0], 66.6667f, 1e-3) << "RSI(10)";
    EXPECT_EQ(values[1], 0) << "RSI(14)";
    EXPECT_NEAR(values[3], 12.7f, 1e-3) << "5-day average";
    EXPECT_NEAR(values[4], 12.0f, 1e-3) << "10-day average";
    EXPECT_EQ(values[9], 0) << "250-day average";
    EXPECT_NEAR(values[10], 27.2727f, 1e-3) << "5-day change";
    EXPECT_NEAR(values[11], (14.0f - 10.5f) / 10.5f * 100, 1e-3) << "10-day change from the open of bar 1";
    EXPECT_EQ(values[16], 0) << "250-day change";
}

TEST(KelmIndicatorTable, TheDayBeforeCrossesMonthsAndYears) {
    struct DayCase {
        KelmDate day, before;
    };
    // 2026 has no 29 February and 2024 has one. The last pair is the plain step inside a month.
    const DayCase cases[] = {{{2026, 3, 1}, {2026, 2, 28}}, {{2024, 3, 1}, {2024, 2, 29}},
                             {{2026, 1, 1}, {2025, 12, 31}}, {{2026, 12, 16}, {2026, 12, 15}}};
    for (const DayCase& c : cases) {
        const KelmDate before = c.day.DayBefore();
        EXPECT_EQ(before.year, c.before.year) << c.day.year << "-" << c.day.month << "-" << c.day.day;
        EXPECT_EQ(before.month, c.before.month) << c.day.year << "-" << c.day.month << "-" << c.day.day;
        EXPECT_EQ(before.day, c.before.day) << c.day.year << "-" << c.day.month << "-" << c.day.day;
    }
}

TEST(KelmIndicatorTable, PaintsItsCellsRulesAndValuesBelowTheButtonRow) {
    EnsureTestApplication();
    const KelmPaletteTable& palette = KelmPalette();
    const ColorRef back = palette[26], cell = palette[25], rule = palette[27], line = palette[2];
    // The bitmap starts out in this colour, so a pixel that still has it was not painted over.
    constexpr ColorRef kUntouched = Rgb(1, 2, 3);
    Bitmap image(400, 200, kUntouched);
    DeviceContext dc(image);
    KelmIndicatorValues values{};
    // The same wide number goes into each value, so no cell can be blank because its value was
    // missing.
    values.fill(88.88f);
    Font titles;
    titles.height = 12;
    titles.face = "宋体";
    KelmIndicatorTable::Paint(dc, 400, 200, values, 2, titles);

    struct Pixel {
        const char* name;
        int x, y;
        ColorRef color;
    };
    // Column 1 ends early: at y 90 it already shows background, while columns 2 and 3 still have a
    // cell at y 158. The horizontal rule follows at y 160.
    const Pixel pixels[] = {
        {"the button row", 5, 5, kUntouched},        {"background left of the cells", 2, 22, back},
        {"column 1's cell top", 100, 21, cell},      {"below column 1's cells", 60, 90, back},
        {"column 2's last cell", 215, 158, cell},    {"column 3's last cell", 332, 158, cell},
        {"right of the cells", 380, 100, back},      {"the rule", 380, 160, rule},
        {"the rule's left end", 0, 160, rule},       {"a line under column 1", 60, 120, line},
        {"beside the lines", 120, 120, back},        {"below the rule", 200, 190, back},
    };
    for (const Pixel& p : pixels) EXPECT_EQ(image.GetPixel(p.x, p.y), p.color) << p.name;

    // Every value cell holds its text; the title column left of it too.
    auto inked = [&](int left, int top, int right, int bottom, ColorRef ground) {
        // A pixel that differs from the ground counts as ink, so the rectangle must stay inside
        // one cell; a strip of its surroundings would count as text.
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) count += image.GetPixel(x, y) != ground;
        return count;
    };
    // The first row of cells starts at y 21 and the seventh at 21 + 6 x 20 = 141, which is where
    // the 250-day values are looked for.
    EXPECT_GT(inked(47, 21, 103, 40, cell), 0) << "RSI(10)'s value";
    EXPECT_GT(inked(164, 141, 218, 160, cell), 0) << "250-day average's value";
    EXPECT_GT(inked(281, 141, 335, 160, cell), 0) << "250-day change's value";
    // Titles stand on the table's background and not on a cell, hence the other ground colour.
    EXPECT_GT(inked(0, 21, 46, 40, back), 0) << "RSI(10)'s title";
}
