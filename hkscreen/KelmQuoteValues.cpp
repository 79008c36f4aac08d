/*
 * Computes the quote panel's figures from plain values, without windows or stored state. Ticks and
 * bars are read from the end of their spans, so they must be ordered oldest to newest, and their
 * integer prices become real ones by division by `scale`, which must not be 0. Input that allows
 * no result mostly yields 0 rather than an error.
 */
#include "hkscreen/KelmQuoteValues.h"

#include <algorithm>
#include <string>

namespace kelm {

namespace {

constexpr HK_SPREAD_ROW kSpreadRows[] = {
    {0.01f, 0.25f, 0.001f},    {0.25f, 0.50f, 0.005f},    {0.50f, 10.00f, 0.010f},    {10.00f, 20.00f, 0.020f},
    {20.00f, 100.00f, 0.050f}, {100.00f, 200.00f, 0.100f}, {200.00f, 500.00f, 0.200f}, {500.00f, 1000.00f, 0.500f},
    {1000.00f, 2000.00f, 1.000f}, {2000.00f, 5000.00f, 2.000f},
    // NOTE: the last band ends at 9995, not 10000; a price above it keeps its step.
    {5000.00f, 9995.00f, 5.000f},
};

// The average price counts the trades of the continuous session only.
constexpr int kFirstAverageHour = 10;

bool IsDay(int year, int month, int day, DayDate date) {
    return year == date.year && month == date.month && day == date.day;
}

float BarClose(const stock& bar, float scale) { return static_cast<float>(bar.close) / scale; }

}  // namespace

std::vector<HK_SPREAD_ROW> BuiltInSpreadTable() { return {std::begin(kSpreadRows), std::end(kSpreadRows)}; }

// Bands are half open, so with the built-in table a price of 0.25 takes 0.005 from the second
// band, not 0.001 from the first. The loop runs on after a match, so a later overlapping row would
// win.
void FindPriceStep(std::span<const HK_SPREAD_ROW> table, float price, float& step) {
    for (const HK_SPREAD_ROW& row : table)
        if (row.low <= price && price < row.high) step = row.step;
}

float AveragePriceOfTicks(std::span<const TIK> ticks, DayDate today, float scale) {
    double volume = 0;
    double amount = 0;
    for (auto tick = ticks.rbegin(); tick != ticks.rend(); ++tick) {
        // Stops at the first tick outside the session instead of skipping it, which relies on the
        // ticks being in time order.
        if (!IsDay(tick->year, tick->month, tick->day, today) || tick->hour < kFirstAverageHour) break;
        volume += static_cast<double>(tick->volume);
        amount += static_cast<double>(tick->price) / scale * static_cast<double>(tick->volume);
    }
    return volume > 0 ? static_cast<float>(amount / volume) : 0.0f;
}

HighLow RangeHighLow(std::span<const stock> bars, size_t count, int span, float scale) {
    count = std::min(count, bars.size());
    if (count == 0 || span < 0) return {};
    const size_t last = count - 1;
    // Both ends count: with 10 bars and a span of 3, last is 9 and first is 6, four bars. A span
    // longer than the data is cut to start at bar 0.
    const size_t first = last - std::min(static_cast<size_t>(span), last);
    int32_t high = 0;
    int32_t low = 0;
    for (size_t i = first; i <= last; ++i) {
        high = std::max(high, bars[i].high);
        // 0 means no low found yet, so bars with a low of 0 are passed over and cannot become the
        // minimum.
        if (bars[i].low > 0 && (low == 0 || bars[i].low < low)) low = bars[i].low;
    }
    return {static_cast<float>(high) / scale, static_cast<float>(low) / scale};
}

float DayAverage(std::span<const stock> bars, int days, float lastPrice, DayDate today, float scale) {
    // NOTE: a span of no days has no average; the division would be by 0.
    if (lastPrice < 0 || bars.empty() || days <= 0) return 0;
    const int last = static_cast<int>(bars.size()) - 1;
    // Bar `first` itself is left out. With 20 bars and 5 days, bars 19 to 15 are summed; when
    // lastPrice stands in for today, first moves to 15 and bars 19 to 16 give the other four
    // closes.
    int first = days < last ? last - days : 0;
    float sum = 0;
    const stock& newest = bars[static_cast<size_t>(last)];
    if (!IsDay(newest.year, newest.month, newest.day, today)) {
        sum = lastPrice;
        ++first;
    }
    for (int i = last; i > first; --i) sum += BarClose(bars[static_cast<size_t>(i)], scale);
    return sum / static_cast<float>(days);
}

float StrengthIndex(std::span<const stock> bars, int days, float lastPrice, float scale) {
    if (days <= 0 || lastPrice < 0) return 0;
    const int last = static_cast<int>(bars.size()) - 1;
    // Needs at least days + 2 bars; an empty span makes last -1 and returns here too.
    if (days >= last) return 0;
    float rise = 0;
    float fall = 0;
    for (int j = last - days + 1; j <= last; ++j) {
        const float d = BarClose(bars[static_cast<size_t>(j)], scale) - BarClose(bars[static_cast<size_t>(j - 1)], scale);
        (d > 0 ? rise : fall) += d > 0 ? d : -d;
    }
    rise /= static_cast<float>(days);
    fall /= static_cast<float>(days);
    // Rises averaging 0.5 and falls averaging 0.25 give about 66.7. Unchanged closes leave both at
    // 0, and the test avoids dividing by that.
    return rise + fall == 0 ? 0.0f : rise * 100 / (rise + fall);
}

// The result is a percentage. With a price of 2.5, a ratio of 0.5, and an underlying price and
// base value of 100, price / ratio is 5 and both branches give 5.
float Premium(char letter, float price, float underlying, float ratio, float baseValue) {
    if (ratio == 0) return 0;
    if ((letter == 'B' || letter == 'P') && underlying > 0)
        return (underlying + price / ratio - baseValue) / underlying * 100;
    // NOTE: a call's premium wants an underlying price above 1, not above 0.
    if ((letter == 'C' || letter == 'M') && underlying > 1) return ((price / ratio + baseValue) / underlying - 1) * 100;
    return 0;
}

float Gearing(float price, float underlying, float ratio) {
    return ratio != 0 && price != 0 ? underlying / (price / ratio) : 0.0f;
}

// A fraction of the strike, not a percentage: a 'P' with strike 100 and underlying 90 gives 0.1,
// and a 'C' with the same values -0.1.
float Moneyness(char letter, float strike, float underlying) {
    if (strike <= 0) return 0;
    if (letter == 'B' || letter == 'P') return (strike - underlying) / strike;
    if (letter == 'C' || letter == 'M') return (underlying - strike) / strike;
    return 0;
}

std::string WarrantTypeText(char letter) {
    struct Type {
        char letter;
        const char* text;
    };
    static constexpr Type kTypes[] = {{'B', "熊"}, {'C', "购"}, {'M', "牛"}, {'P', "沽"}};
    for (const Type& type : kTypes)
        if (type.letter == letter) return type.text;
    return {};
}

std::optional<FontHeights> PanelFontHeights(int width) {
    if (width <= 0) return std::nullopt;
    return width <= 236 ? FontHeights{18, 13} : FontHeights{22, 15};
}

}  // namespace kelm
