// The numbers of the chart pane's head strip and its bid ratio bar.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/TextTrim.h"
#include "hkscreen/HKMiniChart.h"

namespace {

double PriceScale(const tagQUOTE_SNAPSHOT& snapshot) {
    // NOTE: the decimals are a signed byte.
    return std::pow(10.0, static_cast<int8_t>(snapshot.decimals));
}

// A total whose low word has its top bit set counts units of 10,000.
int64_t TotalOf(int64_t total) {
    const uint32_t low = static_cast<uint32_t>(total);
    if (low & kVolumeFlagBit) return static_cast<int64_t>(low & ~kVolumeFlagBit) * 10000;
    return total;
}

struct UnitCut {
    int digits;
    double divisor;
    const char* unit;
};
constexpr UnitCut kUnitCuts[] = {{10, 1e9, "B"}, {7, 1e6, "M"}, {4, 1e3, "K"}};

int DigitCount(double value) {
    char digits[64];
    return std::snprintf(digits, sizeof digits, "%.0f", std::floor(value));
}

// "12K" is 12,000 and "3M" 3,000,000; any other last letter is dropped.
int64_t LevelVolume(const std::string& text) {
    if (text.empty()) return 0;
    std::string number = text;
    int64_t factor = 1;
    const char last = number.back();
    if (last < '0' || last > '9') {
        number.pop_back();
        if (last == 'K' || last == 'k') factor = 1000;
        if (last == 'M' || last == 'm') factor = 1000000;
    }
    return std::strtoll(number.c_str(), nullptr, 10) * factor;
}

}  // namespace

HKQuoteValues QuoteValuesOf(const tagQUOTE_SNAPSHOT& snapshot, float earningsPerShare) {
    HKQuoteValues values;
    const double scale = PriceScale(snapshot);
    const bool priced = snapshot.latestPrice != 0;
    values.lastPrice = priced ? static_cast<float>(snapshot.latestPrice / scale) : 0.0f;
    values.previousClose = static_cast<float>(snapshot.previousClose / scale);
    if (priced) values.volume = static_cast<int64_t>(static_cast<uint32_t>(snapshot.volume) & ~kVolumeFlagBit);
    // NOTE: a total that is not flagged is kept whole rather than cut to its
    // low word, and a flagged one is counted in 64 bits: 31 bits of units of
    // 10,000 do not fit 32.
    if (priced) values.totalVolume = TotalOf(snapshot.totalVolume);
    values.priceEarnings = earningsPerShare > 0.0f ? values.lastPrice / earningsPerShare : 0.0f;
    return values;
}

std::string TrimmedFixedText(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals < 0 ? 0 : decimals, value);
    std::string out = text;
    if (out.find('.') != std::string::npos) {
        while (!out.empty() && out.back() == '0') out.pop_back();
        if (!out.empty() && out.back() == '.') out.pop_back();
    }
    if (out.empty() || out == "-0") return "0";
    return out;
}

std::string HKVolumeText(double value) {
    if (value < 1.0) return "0";
    const int digits = DigitCount(value);
    for (const UnitCut& cut : kUnitCuts)
        if (digits >= cut.digits) return TrimmedFixedText(value / cut.divisor, 2) + cut.unit;
    return TrimmedFixedText(std::floor(value), 0);
}

float CalcBidRatio(const std::array<std::string, 5>& bid, const std::array<std::string, 5>& ask) {
    int64_t bids = 0, asks = 0;
    for (const std::string& text : bid) bids += LevelVolume(text);
    for (const std::string& text : ask) asks += LevelVolume(text);
    if (bids <= 0 || asks <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(bids) / static_cast<double>(bids + asks));
}
