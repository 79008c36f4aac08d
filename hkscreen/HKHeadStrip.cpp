// The numbers of the chart pane's head strip and its bid ratio bar.
#include <cmath>
#include <cstdlib>

#include "hkscreen/HKMiniChart.h"
#include "hkscreen/HKValueTexts.h"

namespace {

double PriceScale(const tagQUOTE_SNAPSHOT& snapshot) {
    // NOTE: the decimals are a signed byte.
    return std::pow(10.0, static_cast<int8_t>(snapshot.decimals));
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
    if (priced) values.totalVolume = static_cast<int64_t>(HKSnapshotTotal(snapshot.totalVolume));
    values.priceEarnings = earningsPerShare > 0.0f ? values.lastPrice / earningsPerShare : 0.0f;
    return values;
}

std::string TrimmedFixedText(double value, int decimals) { return HKFixedText(value, decimals); }

std::string HKVolumeText(double value) { return value < 1.0 ? "0" : HKUnitText(value); }

float CalcBidRatio(const std::array<std::string, 5>& bid, const std::array<std::string, 5>& ask) {
    int64_t bids = 0, asks = 0;
    for (const std::string& text : bid) bids += LevelVolume(text);
    for (const std::string& text : ask) asks += LevelVolume(text);
    if (bids <= 0 || asks <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(bids) / static_cast<double>(bids + asks));
}
