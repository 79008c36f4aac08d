// libFuzzer target over the trading service's replies: the first byte picks
// the call the reply answers, the rest is the reply. An unreadable reply is
// refused with a reason and no message, and the quote groups stay bounded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

#include "plugin/core/Global.h"
#include "plugin/model/Business.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace plugin;
    if (size < 1) return 0;
    static Business business(&TheGlobal());
    static const int64_t kTypes[] = {RequestAccountInfo,  RequestRaceAccounts,  RequestRaceList,
                                     RequestQuotes,       RequestClosedTrades,  RequestPendingOrders,
                                     RequestPositions,    RequestSymbols,       RequestPlaceMarketOrder,
                                     RequestClosePosition};
    const int64_t type = kTypes[data[0] % std::size(kTypes)];
    const std::string reply(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string message;
    const std::string fault = business.ProcessReply(type, reply, message);
    if (!fault.empty() && !message.empty()) std::abort();
    if (reply.empty() && fault.empty()) std::abort();
    if (business.quoteReplies.size() > kQuoteReplyGroupLimit) std::abort();
    return 0;
}
