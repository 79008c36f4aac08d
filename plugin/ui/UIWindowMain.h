#pragma once
// The simulated-trading panel: contest, account and symbol selectors, the
// quote panel, the order ticket, the account summary and the positions,
// orders and trades lists. Every action becomes a request batch, run on the
// window's request thread; the replies come back as business notices and
// the window rebuilds its controls from the store on its own thread.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "feed/PluginQuote.h"
#include "plugin/model/Records.h"
#include "plugin/vq/RequestQueue.h"
#include "plugin/ui/TicketRules.h"
#include "plugin/ui/UIFrame.h"
#include "plugin/vq/Container.h"

namespace plugin {
class Business;
class Core;
}  // namespace plugin

namespace plugin::ui {

inline constexpr const char* kConfirmLeaving = "您确定退出交易?";
inline constexpr const char* kBadLots = "交易手数错误,不能交易";

class UIWindowMain : public UIFrame {
public:
    // `core` gives the host's callbacks and may be null; `business` is the store.
    UIWindowMain(Business* business, Core* core);
    ~UIWindowMain() override;
    const char* ClassName() const override { return "UIWindowMain"; }
    const char* SkinFile() const override { return "UIWindowMain.xml"; }

    void OnBusinessNotice(const char* notice, int length) override;
    void OnMarketNotice(const char* notice, int length) override;

    // On the window's thread.
    void HandleBusinessNotice(uint64_t id);
    void OnQuote(const shared::Quote& quote);
    void ShowSymbol(const std::string& mtName);
    void ResetControls();
    void ReapplyPosition();
    void ShowPositions();
    void ShowOrders();
    void ShowTrades();
    void SendCodesToHost();
    std::vector<std::string> CollectCodes();
    vq::RequestQueue& Requests() { return m_requests; }

protected:
    void OnCreate() override;
    void OnNotify(const Notification& notification) override;
    bool OnSysCommand(SystemCommand command) override;
    void OnSize(int width, int height) override;

private:
    using Request = std::pair<EnHttpInterFaceRequestType, tagRequestParam>;
    Control* Ctl(const char* name) const;
    void SetText(const char* name, const std::string& text);
    std::string TextOf(const char* name) const;
    bool IsSelected(const char* name) const;
    // Queues one batch on the request thread.
    void Run(std::vector<Request> requests, bool progress);
    void Run(std::initializer_list<EnHttpInterFaceRequestType> types, bool progress);

    // Replies.
    void FillAccountRow();
    void FillAccounts();
    void FillRaces();
    void FillSymbols();
    void FillPositions();
    void FillOrders();
    void AddTrades();
    void AddPositionRow(tagPositionField& position);
    void AddOrderRow(tagOrderField& order);
    void AddTradeRow(const tagTradeField& trade);
    void ResetAccountRow();

    // User input.
    bool OnClick(const std::string& sender);
    void OnItemSelect(const Notification& notification);
    void OnRowRightClick(int clickedRow);
    bool OnMenuItem(const std::string& item);
    void ShowListPage(int page);

    // The order ticket.
    std::optional<tagStockInfo> SelectedSymbol() const;
    bool Step(const std::string& sender);
    void FillMarketTicket(const tagStockInfo& symbol);
    void FillPendingTicket(const tagStockInfo& symbol);
    Direction MarketDirection() const;
    Direction PendingDirection() const;
    void PlaceMarketOrder();
    void PlacePendingOrder();
    tagRequestParam OrderParam(const tagStockInfo& symbol) const;

    // The right-click actions.
    void ModifyPosition();
    void ClosePosition();
    void ModifyOrder();
    void CancelOrder();

    // Live refresh.
    void RevaluateRows(const shared::Quote& quote, const std::string& code);
    void SetOrderPriceLabel(const shared::Quote& quote);

    Business* m_business;  // Not owned: the core's.
    Core* m_core;          // Not owned.
    std::map<std::string, Control*> m_controls;  // Not owned: the skin's controls.
    vq::container::map<std::string, std::string> subscribedCodes;
    // NOTE: quotes wait here per code until the window takes them: a burst
    // never queues more than one call per code, and the call shows the
    // latest price of its code.
    std::mutex m_quotesLock;
    std::map<std::string, shared::Quote> m_waitingQuotes;
    vq::RequestQueue m_requests;
};

// The host code of a quote: its code cut at the first blank.
std::string HostCodeOf(const shared::Quote& quote);
// Rows a page of closed trades holds, and the page the more-trades button asks for.
inline constexpr int kTradesPerPage = 20;
inline int NextTradesPage(int rows) { return rows / kTradesPerPage + 1; }

}  // namespace plugin::ui
