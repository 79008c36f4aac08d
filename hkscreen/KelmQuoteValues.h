#pragma once
// The Hong Kong quote panel's figures and number texts, as small functions
// of plain values: price steps from the spread table, today's average price
// from the ticks, the day bars' range, averages and strength index, the
// warrant measures, and the panel's ways of writing numbers.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "market/Records.h"

// One price band of the spread table: low (inclusive), high (exclusive), step.
struct HK_SPREAD_ROW {
    float low;
    float high;
    float step;
};

namespace kelm {

struct DayDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

// The built-in Hong Kong spread table, 11 bands from 0.01 to 9995.
std::vector<HK_SPREAD_ROW> BuiltInSpreadTable();
// The step of the band holding `price`; the step is left alone when no band does.
void FindPriceStep(std::span<const HK_SPREAD_ROW> table, float price, float& step);

// A snapshot total: with the top bit of its low word set, the other 31 bits
// count units of 10,000.
int64_t UnpackTotal(int64_t total);

// Today's volume-weighted price of the ticks from the newest back to the
// first that is not of `today` from 10:00 on; 0 without volume.
float AveragePriceOfTicks(std::span<const TIK> ticks, DayDate today, float scale);

struct HighLow {
    float high = 0;
    float low = 0;
};
// The highest high and lowest positive low of the last span + 1 bars of the
// first `count` bars.
HighLow RangeHighLow(std::span<const stock> bars, size_t count, int span, float scale);
// The average close of the last `days` days, today's close standing in as
// `lastPrice` when the last bar is not of `today`.
float DayAverage(std::span<const stock> bars, int days, float lastPrice, DayDate today, float scale);
// The strength index of the last `days` close differences, 0 to 100.
float StrengthIndex(std::span<const stock> bars, int days, float lastPrice, float scale);

// Warrant measures of the price P, underlying price U, conversion ratio R,
// base value V and strike S, by the warrant's type letter.
float Premium(char letter, float price, float underlying, float ratio, float baseValue);
float Gearing(float price, float underlying, float ratio);
float Moneyness(char letter, float strike, float underlying);

// Texts. Every one writes a value of 0 as "0".
std::string TrimZeros(std::string text);
std::string Fixed(double value, int decimals);
std::string FixedTrimmed(double value, int decimals);
// "+" and 3 decimals above 0, 3 decimals below (trimmed when asked).
std::string Signed(double value, bool trimNegative);
// B from 10 digits, M from 7, K from 4, each with two trimmed decimals.
std::string UnitForm(double value);
std::string Rounded(double value);
// "熊", "购", "牛" or "沽" for 'B', 'C', 'M' and 'P'; empty for another letter.
std::string WarrantTypeText(char letter);
// yyyymmdd as "yy-mm-dd"; nothing for a text of another length.
std::optional<std::string> ExpiryText(std::string_view text);
// A quote cell's text read as a number (0 when it holds none).
double CellNumber(std::string_view text);

// The panel's title and text font heights for a client width; nothing for
// a width of 0 or less.
struct FontHeights {
    int title;
    int text;
};
std::optional<FontHeights> PanelFontHeights(int width);

}  // namespace kelm
