/*
 * Computes 17 figures from the day bars and the last price, and draws them as a three-column
 * table. CalcIndicators fills one flat array by running each formula over its list of days, and
 * Paint finds each title and value by its index in that array, so the two must agree on the order.
 * The formulas expect bars from oldest to newest and give 0 where bars are too few or the last
 * price is negative. No state is kept between calls.
 */
#include "hkscreen/KelmIndicatorTable.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include "pages/SharedPalettes.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/DrawStateSaver.h"
#include "platform/ui/Font.h"

using namespace platform::ui;

namespace {

// The lengths of these lists fix the array positions: 0 to 2 for the strengths, 3 to 9 for the
// averages, 10 to 16 for the changes. Changing one means changing kColumns and the titles as well.
constexpr std::array<int, 3> kStrengthDays = {10, 14, 20};
constexpr std::array<int, 7> kSpanDays = {5, 10, 20, 30, 50, 120, 250};

// NOTE: the table keeps to palette entries that stay light in every scheme,
// as its texts are drawn in the default black.
constexpr int kTableBackEntry = 26;
constexpr int kTableCellEntry = 25;
constexpr int kTableRuleEntry = 27;
constexpr int kTableLineEntry = 2;

constexpr int kRowHeight = 20;
constexpr int kTop = 20;

struct TableColumn {
    int titleRight;  // titles and cells end here
    int valueRight;
    int rows;
    int firstValue;  // index into the values
};
constexpr TableColumn kColumns[] = {{46, 103, 3, 0}, {163, 218, 7, 3}, {280, 335, 7, 10}};
// The bottom of the seven-row columns: 20 + 7 * 20.
constexpr int kRuleY = 160;
constexpr int kLineYs[] = {100, 120, 140};

// Bars hold prices as scaled integers: a close of 12345 with 3 decimals is 12.345, the scale of
// lastPrice.
double Close(const KelmIndicatorInput& input, size_t index) {
    return input.bars[index].close / std::pow(10.0, input.decimals);
}

bool UsablePrice(const KelmIndicatorInput& input) { return input.lastPrice >= 0; }

}  // namespace

KelmDate KelmDate::DayBefore() const {
    std::tm day{};
    day.tm_year = year - 1900;
    day.tm_mon = month - 1;
    day.tm_mday = this->day - 1;
    // mktime turns day 0 into the last day of the month before, so 1 March 2024 gives 29 February.
    // Noon keeps a daylight-saving shift of an hour from changing the date.
    day.tm_hour = 12;
    std::mktime(&day);
    return {day.tm_year + 1900, day.tm_mon + 1, day.tm_mday};
}

KelmDate KelmDate::Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

float KelmIndicatorTable::CalcRSI(const KelmIndicatorInput& input, int n) {
    if (!UsablePrice(input) || n <= 0) return 0;
    const long last = static_cast<long>(input.bars.size()) - 1;
    // With n = 14 at least 16 bars are needed: last is then 15, and the loop takes the changes
    // into bars 2 to 15.
    if (n >= last) return 0;
    double gain = 0, loss = 0;
    for (long i = last - n + 1; i <= last; ++i) {
        const double change = Close(input, static_cast<size_t>(i)) - Close(input, static_cast<size_t>(i - 1));
        if (change > 0) gain += change;
        else loss -= change;
    }
    const double g = gain / n, l = loss / n;
    // The gains' share of all movement: average gain 0.3 and loss 0.1 give 75. Closes that never
    // move give 0 instead of a division by zero.
    return g + l == 0 ? 0.0f : static_cast<float>(g * 100 / (g + l));
}

// NOTE: with fewer closes than days the average is 0, as the other values
// short of bars are, rather than a sum of what there is over all n days.
float KelmIndicatorTable::CalcAverage(const KelmIndicatorInput& input, int n) {
    if (!UsablePrice(input) || input.bars.empty() || n <= 0) return 0;
    const long last = static_cast<long>(input.bars.size()) - 1;
    const bool hasToday = input.today.Is(input.bars.back());
    // With 10 bars and n = 5, bars 5 to 9 are summed when the last is today's; otherwise bars 6 to
    // 9 and the last price, so there are five prices either way.
    const long first = last - n + 1 + (hasToday ? 0 : 1);
    if (first < 0) return 0;
    double sum = hasToday ? 0.0 : input.lastPrice;
    for (long i = first; i <= last; ++i) sum += Close(input, static_cast<size_t>(i));
    return static_cast<float>(sum / n);
}

float KelmIndicatorTable::CalcChange(const KelmIndicatorInput& input, int n) {
    if (!UsablePrice(input) || input.bars.empty()) return 0;
    const long last = static_cast<long>(input.bars.size()) - 1;
    const stock& newest = input.bars.back();
    // With 10 bars and n = 5 the open is bar 4's when the newest bar is today's, and bar 5's when
    // it is yesterday's, as today then has no bar yet. With any other newest bar the value stays
    // 0.
    long reference = -1;
    if (input.today.Is(newest)) reference = last - n;
    else if (input.today.DayBefore().Is(newest)) reference = last - n + 1;
    if (reference < 0) return 0;
    const double open = input.bars[static_cast<size_t>(reference)].open / std::pow(10.0, input.decimals);
    if (open <= 0) return 0;
    return static_cast<float>((input.lastPrice - open) / open * 100);
}

KelmIndicatorValues KelmIndicatorTable::CalcIndicators(const KelmIndicatorInput& input) {
    KelmIndicatorValues values{};
    size_t at = 0;
    for (int n : kStrengthDays) values[at++] = CalcRSI(input, n);
    for (int n : kSpanDays) values[at++] = CalcAverage(input, n);
    for (int n : kSpanDays) values[at++] = CalcChange(input, n);
    return values;
}

void KelmIndicatorTable::Paint(DeviceContext& dc, int width, int height, const KelmIndicatorValues& values,
                               int decimals, const Font& titleFont) {
    DrawStateSaver saved(dc);
    const KelmPaletteTable& palette = KelmPalette();
    dc.FillSolidRect(Rect{0, kTop, width, height}, palette[kTableBackEntry]);
    for (const TableColumn& column : kColumns)
        dc.FillSolidRect(Rect{column.titleRight, kTop, column.valueRight, kTop + kRowHeight * column.rows},
                         palette[kTableCellEntry]);
    dc.SelectPen(Pen{PS_SOLID, 1, palette[kTableRuleEntry]});
    dc.MoveTo(0, kRuleY);
    dc.LineTo(width, kRuleY);
    dc.SelectPen(Pen{PS_SOLID, 1, palette[kTableLineEntry]});
    for (int y : kLineYs) {
        dc.MoveTo(kColumns[0].titleRight, y);
        dc.LineTo(kColumns[0].valueRight, y);
    }

    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Rgb(0, 0, 0));
    dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
    // printf takes a negative precision as none given and would write six decimals.
    const int places = decimals < 0 ? 0 : decimals;
    for (const TableColumn& column : kColumns) {
        for (int row = 0; row < column.rows; ++row) {
            // The text hangs from its bottom edge, so row 0 is drawn at 40, the lower edge of the
            // cell that starts at kTop.
            const int y = 2 * kTop + kRowHeight * row;
            const size_t index = static_cast<size_t>(column.firstValue + row);
            dc.SelectFont(titleFont);
            dc.TextOut(column.titleRight, y, hk_titles::kIndicatorTitles[index]);
            char text[48];
            std::snprintf(text, sizeof text, "%.*f", places, values[index]);
            dc.SelectFont(DefaultGuiFont());
            dc.TextOut(column.valueRight, y, text);
        }
    }
}
