#pragma once
// The store of everything the plug-in knows about the trading contest: the
// configuration, the context keys (login code, race, account), the replies of
// the trading API as text tables, the typed records built from them and the
// host's live quotes. Every table is a locked map; the read operations hand
// out copies, never pointers into a table.
#include <atomic>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "feed/PluginQuote.h"
#include "plugin/model/Records.h"
#include "plugin/vq/ImplObject.h"

namespace vq::log {
class Log;
}
namespace vq::core {
class ImplGlobal;
}

namespace plugin {
class Core;

// NOTE: every quotes reply is kept under a group of its own; past this many
// the oldest group goes, so the table stays bounded while the newest wins.
constexpr size_t kQuoteReplyGroupLimit = 16;

class Business : public vq::core::ImplObject<vq::log::Log> {
public:
    // Reads the configuration; Configured() tells whether it could.
    explicit Business(vq::core::ImplGlobal* owner, Core* core = nullptr);
    ~Business() override;

    int Start() override;
    int Stop() override;
    int Init() override;  // reads the configuration again
    int Uninit() override;

    bool Configured() const { return configured; }
    // Reads moduleFolder + "PluginBusiness.xml" into setup; -1 when the file
    // is missing, unreadable, not well-formed or has no top-level setup.
    int ReadConfiguration();

    // Read operations for the windows.
    std::optional<shared::Quote> FindHostQuote(const char* hostCode);
    std::optional<shared::Quote> FindHostQuoteByShortName(const char* shortName);
    std::optional<tagStockInfo> FindSymbol(const char* mtName);
    std::optional<tagBusinessInterFaceQuote> FindApiQuote(uint64_t code);
    std::optional<tagOrderField> FindOrder(int64_t ticket);
    std::optional<tagPositionField> FindPosition(int64_t ticket);
    void ForEachOrder(const std::function<void(tagOrderField&)>& visitor);
    void ForEachPosition(const std::function<void(tagPositionField&)>& visitor);
    // At most 20, latest close time first; runs under the trade tables' locks.
    void ForEachRecentTrade(const std::function<void(tagTradeField&)>& visitor);

    // The trading API (URLs, transport, replies).
    int BuildRequestUrls(const tagRequestParam& param, std::vector<std::string>& urls);
    int RunRequests(RequestBatch& batch, bool showProgress);
    void PerformRequest(EnHttpInterFaceRequestType type, tagRequestParam& param, int index, bool& failed,
                        bool showProgress, int step);
    // Empty when the reply could be read, otherwise what was wrong with it.
    std::string ProcessReply(int64_t type, const std::string& reply, std::string& message);
    // -2 for an unreadable reply, its reason in `fault`; -3 for a refusal.
    int CheckReply(int64_t type, const std::string& reply, ReplyTable& target, std::string& message,
                   std::string* fault = nullptr);
    void ConvertQuotes();
    void ConvertTrades();
    void ConvertOrders();
    void ConvertPositions();
    void ConvertSymbols();

    std::atomic<int64_t> loginCode{0};
    std::atomic<int64_t> raceNo{0};
    std::atomic<int64_t> account{0};
    tagSetupBusiness setup;
    ReplyTable quoteReplies;
    ReplyTable raceReplies;
    ReplyTable raceAccountReplies;
    ReplyTable positionReplies;
    ReplyTable orderReplies;
    ReplyTable tradeReplies;
    vq::container::map<int64_t, OrderTable> orders;
    vq::container::map<int64_t, TradeTable> trades;
    vq::container::map<int64_t, PositionTable> positions;
    ReplyTable accountInfoReplies;
    ReplyTable actionReplies;
    vq::container::map<uint64_t, tagBusinessInterFaceQuote> apiQuotes;
    vq::container::map<std::string, tagStockInfo> symbols;
    vq::container::map<std::string, std::string> hostCodeByShowcode;
    vq::container::map<std::string, shared::Quote> hostQuotes;

private:
    ReplyTable* ReplyTableOf(int64_t type);
    void EnableMainWindow(bool enabled);
    void ShowProgressWindow(bool shown);
    void EndProgress(bool showProgress);
    void ReportReplyFault(int64_t type, const std::string& fault, bool showProgress, bool& failed);

    Core* core = nullptr;  // Not owned: the core owns this object.
    bool configured = false;
};

// The fatal-error text of a function and a message: the lines the user sees
// before the plug-in refuses to open.
std::string FatalErrorText(const std::string& functionName, const char* disposition, const std::string& message);
// Shows that text, the message formatted by printf rules, in a box captioned
// "vorn project ***".
// NOTE: it returns: a fatal plug-in error makes the plug-in refuse to open
// and never ends the host.
void ReportFatalErrorText(const std::string& functionName, const char* disposition, const std::string& message);
template <class... Args>
void ReportFatalError(const std::string& functionName, const char* disposition, const char* format, Args... args) {
    int n = std::snprintf(nullptr, 0, format, args...);
    std::string message(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::snprintf(message.data(), message.size() + 1, format, args...);
    ReportFatalErrorText(functionName, disposition, message);
}

}  // namespace plugin
