// libFuzzer target over the community service's replies: the first byte
// picks the parser, the rest is the reply. The records come out sorted by
// their key texts, none with an empty key, and each trade gets one mark.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "webpanels/CommunityReplies.h"

namespace {

template <typename Array, typename Key>
void CheckSorted(const Array& array, Key key) {
    for (size_t i = 0; i < array.size(); ++i) {
        if (key(array[i]).empty()) std::abort();
        if (i > 0 && std::strcmp(key(array[i - 1]).c_str(), key(array[i]).c_str()) >= 0) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string reply(reinterpret_cast<const char*>(data + 1), size - 1);
    const platform::LocalTime now{2026, 12, 16, 9, 15, 5};
    switch (data[0] % 4) {
    case 0: {
        LiveReports levels;
        ParseLiveReport(reply, data[0] / 4 % 5, levels);
        CheckSorted(levels, [](const tagLiveReportData& level) { return level.strPrice; });
        break;
    }
    case 1: {
        const std::string summary = ParseCodeTradeInfo(reply, now);
        if (!summary.empty() && summary.rfind("成交状况 ", 0) != 0) std::abort();
        break;
    }
    case 2: {
        TradeTrends trades;
        ParseTradeTrends(reply, now, trades);
        CheckSorted(trades, [](const tagTradeTrendData& trade) { return trade.strInputTime; });
        for (const tagTradeTrendData& trade : trades)
            if (!TradeDateIsRecent(trade.strInputTime, now)) std::abort();
        break;
    }
    default: {
        NewTradeInfos trades;
        ParseNewTradeInfos(reply, trades);
        CheckSorted(trades, [](const tagNewTradeInfo& trade) { return trade.strInputTime; });
        const auto marks = TradePointsOf(trades);
        if (marks.size() != trades.size()) std::abort();
        for (const tagZbptPoint& mark : marks)
            if (mark.label.empty() || mark.label[0] != '(') std::abort();
        break;
    }
    }
    return 0;
}
