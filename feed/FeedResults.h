#pragma once
// The numbers the feed path hands along: what the converter returns for a
// frame, and the update kind the data thread posts to the main frame for it,
// which the document passes on to the charts, boards and lists.
#include <cstdint>

// What MainConver returns. The data thread posts results 10 to 16 as
// economy updates without a code and every other result above 1 with the
// instrument's code, so the instrument updates that share a number with an
// economy result leave the converter under numbers of their own.
enum ConverterResult : int16_t {
    kResultShowBusyWindow = -1,
    kResultNone = 0,
    kResultNothing = 1,
    kResultTrade = 3,  // a trade or a price-only record
    kResultOpenHighLow = 4,
    kResultBidAsk1 = 5,
    kResultBidAsk23 = 6,
    kResultBidAsk45 = 7,
    kResultTotals = 8,
    kResultSettlement = 9,
    kResultSupportResistanceFile = 10,
    kResultEconomyIndexFile = 11,  // 12 to 16: the other economy files
    kResultLastEconomyFile = 16,
    kResultAgentControl = 18,
    // 19 to 30: Hong Kong results, unchanged; of them only these two reach
    // the views under their own number.
    kResultHongKongValue = 23,
    kResultHongKongPreviousSettlement = 24,
    kResultPriceSources = 31,
    kResultBidAskSteps = 32,
    // 33 to 37: the Hong Kong results 10 to 14, moved by kHongKongResultShift.
};
constexpr int16_t kHongKongResultShift = 23;

// The lParam of WM_FEED_UPDATE and WM_QUOTE_UPDATE: what changed.
enum FeedUpdateKind : int32_t {
    kUpdateNone = 0,
    kUpdateNewPrice = 1,                  // a trade
    kUpdateSupportResistance = 5,         // no code; the value is the currency
    kUpdateEconomyFile = 6,               // no code; the value names the file
    kUpdateDayPrices = 14,                // open, high, low or previous close
    kUpdateBidAsk1 = 15,
    kUpdateBidAsk23 = 16,
    kUpdateBidAsk45 = 17,
    kUpdateTotalVolume = 18,
    kUpdateSettlement = 19,
    kUpdateHongKongValue = 23,
    kUpdateHongKongPreviousSettlement = 24,
};

// The update kind of a converter result that is neither an agent reply nor
// an economy result: 1 for a trade, the quote results 4 to 9 moved up by 10,
// the two Hong Kong results as they are, and kUpdateNone for the rest.
constexpr FeedUpdateKind UpdateKindOf(int16_t result) {
    constexpr int kQuoteResultToKind = int{kUpdateDayPrices} - int{kResultOpenHighLow};
    if (result == kResultTrade) return kUpdateNewPrice;
    if (result >= kResultOpenHighLow && result <= kResultSettlement)
        return static_cast<FeedUpdateKind>(result + kQuoteResultToKind);
    if (result == kResultHongKongValue) return kUpdateHongKongValue;
    if (result == kResultHongKongPreviousSettlement) return kUpdateHongKongPreviousSettlement;
    return kUpdateNone;
}

constexpr bool IsEconomyResult(int16_t result) {
    return result >= kResultSupportResistanceFile && result <= kResultLastEconomyFile;
}
