/*
 * Drives the trading panel in a loop of user input, request batches and replies. OnNotify turns
 * clicks and selections into requests, Run queues them for the request thread, and the replies
 * return as notices on the hub's thread. The notice handlers only post work to the window, whose
 * thread then rebuilds the lists from the Business store. Loading goes in stages: a race gives
 * accounts, an account gives symbols, and the symbols reply asks for the account row, trades,
 * orders and positions. The chosen race and account are kept in Business, so they must be set
 * before the request that depends on them is queued.
 */
#include "plugin/ui/UIWindowMain.h"

#include <cstring>
#include <ctime>

#include "plugin/core/Core.h"
#include "plugin/model/Business.h"
#include "plugin/ui/UIWindowMainNames.h"
#include "plugin/vq/NotifyHub.h"

namespace plugin::ui {

using namespace names;

namespace {

// OnBusinessNotice drops ids outside these two bounds, so each request type that
// HandleBusinessNotice answers needs an enum value between them.
constexpr uint64_t kFirstReply = RequestAccountInfo;
constexpr uint64_t kLastReply = RequestSymbols;

// Every control the window uses or keeps, found once when it is made.
constexpr const char* kControlNames[] = {
    kRoot, kSpare1, kInertButton, kSpare2, kRaces, kReloadRaces, kAccounts, kEnterRace, kSymbols,
    kAccountSummary, kPositions, kOrders, kTrades, kLow, kHigh, kBid, kAsk, kOrderPrice, kCurrencyName,
    kQuoteTime, kListHeader, kPositionsHeaderItem, kOrdersHeaderItem, kTradesHeaderItem, kLists, kTicket,
    kTicketPage0, kTicketPage1, kTicketPage2, kShowPositions, kSpare3, kShowOrders, kSpare4, kSpare5,
    kShowTrades, kMoreTrades, kClearTrades, kMarketPlace, kMarketBuy, kMarketSell, kMarketTakeProfit,
    kMarketTakeProfitPlus, kMarketTakeProfitMinus, kMarketStopLoss, kMarketStopLossPlus, kMarketStopLossMinus,
    kMarketPriceBox, kMarketSpareA, kMarketSpareB, kMarketLots, kMarketLotsPlus, kMarketLotsMinus, kMarketFill,
    kPendingPlace, kPendingBuy, kPendingSell, kPendingTakeProfit, kPendingTakeProfitPlus, kPendingTakeProfitMinus,
    kPendingStopLoss, kPendingStopLossPlus, kPendingStopLossMinus, kPendingLimit, kPendingLimitPlus,
    kPendingLimitMinus, kPendingLots, kPendingLotsPlus, kPendingLotsMinus, kPendingExpiry, kPendingFill,
};

// The quote panel's labels, "-" until a symbol's prices are known.
constexpr const char* kQuoteLabels[] = {kCurrencyName, kAsk, kBid, kOrderPrice, kQuoteTime, kLow, kHigh};

// Adds 604800 seconds, which is 7 * 24 * 3600, and prints the local date. The tm fields need
// shifting: tm_year counts from 1900 and tm_mon from 0, so tm_mon 0 prints as 01.
std::string ExpiryWeekAhead() {
    const std::time_t later = std::time(nullptr) + 604800;
    std::tm local{};
    localtime_r(&later, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

}  // namespace

// The length is bounded by strnlen because the code field may fill its array without a terminator.
// "ABC XY" gives "ABC"; with no blank, find returns npos and substr keeps the whole code.
std::string HostCodeOf(const shared::Quote& quote) {
    const std::string code(quote.code, strnlen(quote.code, sizeof quote.code));
    return code.substr(0, code.find(' '));
}

UIWindowMain::UIWindowMain(Business* business, Core* core)
    : UIFrame("plugin::ui::UIWindowMain::UIWindowMain"), m_business(business), m_core(core) {}

UIWindowMain::~UIWindowMain() { subscribedCodes.clear(); }

// Looks in the cache that OnCreate fills. It uses find, not operator[], so an unknown name gives
// null and leaves no empty entry behind; callers have to test the result.
Control* UIWindowMain::Ctl(const char* name) const {
    const auto found = m_controls.find(name);
    return found == m_controls.end() ? nullptr : found->second;
}

void UIWindowMain::SetText(const char* name, const std::string& text) {
    if (Control* control = Ctl(name)) control->SetText(text);
}

// An absent control reads as empty text, which is why OnClick checks that kRaces exists before it
// takes empty text to mean that no race is chosen.
std::string UIWindowMain::TextOf(const char* name) const {
    const Control* control = Ctl(name);
    return control ? control->Text() : std::string();
}

bool UIWindowMain::IsSelected(const char* name) const {
    const Control* control = Ctl(name);
    return control && control->IsSelected();
}

void UIWindowMain::OnCreate() {
    for (const char* name : kControlNames)
        if (Control* control = Find(name)) m_controls[name] = control;
    // Must follow the loop above: ResetControls reaches the controls through the cache and would
    // find nothing before it is filled.
    ResetControls();
    ReapplyPosition();
}

// NOTE: the position is set again with its place and size kept and no
// z-order given, which puts the window on top of its siblings: a raise.
void UIWindowMain::ReapplyPosition() { m_window.Raise(); }

void UIWindowMain::OnSize(int, int) {
    // The skin's layout follows the window; nothing to place by hand.
}

// Clears what belongs to the previous account before another one loads, so old rows do not stand
// beside new ones. The race and account selectors are left alone, as they hold the choice that led
// here.
void UIWindowMain::ResetControls() {
    SetText(kPendingExpiry, ExpiryWeekAhead());
    for (const char* name : {kMarketPriceBox, kMarketSpareA, kMarketSpareB})
        if (Control* control = Ctl(name)) control->SetEnabled(false);
    if (Control* summary = Ctl(kAccountSummary)) {
        summary->RemoveAll();
        // The row has to exist before its cells can be set; the loop then fills six cells, 0 to 5.
        summary->Add({});
        for (int cell = 0; cell <= 5; ++cell) summary->SetCellText(0, cell, "0.0");
    }
    for (const char* name : {kPositions, kOrders, kTrades, kSymbols})
        if (Control* control = Ctl(name)) control->RemoveAll();
    for (const char* name : {kHigh, kBid, kAsk, kOrderPrice, kCurrencyName, kQuoteTime}) SetText(name, "-");
}

bool UIWindowMain::OnSysCommand(SystemCommand command) {
    if (command != SystemCommand::Close) return UIFrame::OnSysCommand(command);
    // The callback is loaded once into a local, so the pointer that is tested is the one that is
    // called, even if another thread changes it in between.
    if (platform::skin::MessageBox(kConfirmLeaving, "提示", platform::skin::MessageButtons::YesNo) ==
        platform::skin::kAnswerYes) {
        // The host closes the plug-in; the window stays until then.
        if (PluginCloseCallback close = m_core ? m_core->closeCallback.load() : nullptr) close();
    }
    // Close counts as handled whatever the answer, and UIFrame's own handler, which would close
    // the window at once, is not reached.
    return true;
}

// The queued job owns the moved request list and captures the store pointer instead of the window,
// so it touches no control from the request thread. The store must outlive the queued jobs. An
// empty list queues nothing.
void UIWindowMain::Run(std::vector<Request> requests, bool progress) {
    if (m_business == nullptr || requests.empty()) return;
    Business* business = m_business;
    m_requests.Push([business, requests = std::move(requests), progress] {
        RequestBatch batch;
        for (const auto& [type, param] : requests) batch.set(type, param);
        business->RunRequests(batch, progress);
    });
}

// Gives each type a default parameter. A call that needs its own parameter, such as the next page
// of trades, passes pairs and goes to the vector overload.
void UIWindowMain::Run(std::initializer_list<EnHttpInterFaceRequestType> types, bool progress) {
    std::vector<Request> requests;
    for (EnHttpInterFaceRequestType type : types) requests.emplace_back(type, tagRequestParam{});
    Run(std::move(requests), progress);
}

// The list is emptied before the request goes out, so rows from the last reply are not shown as
// current while the new one is under way. ShowOrders and ShowTrades follow the same steps with
// header items 1 and 2.
void UIWindowMain::ShowPositions() {
    if (Control* header = Ctl(kListHeader)) header->SelectItem(0);
    if (Control* list = Ctl(kPositions)) list->RemoveAll();
    Run({RequestPositions}, true);
}

void UIWindowMain::ShowOrders() {
    if (Control* header = Ctl(kListHeader)) header->SelectItem(1);
    if (Control* list = Ctl(kOrders)) list->RemoveAll();
    Run({RequestPendingOrders}, true);
}

void UIWindowMain::ShowTrades() {
    if (Control* header = Ctl(kListHeader)) header->SelectItem(2);
    if (Control* list = Ctl(kTrades)) list->RemoveAll();
    Run({RequestClosedTrades}, true);
}

// Turns the page without requesting rows; that is left to the tabselect branch of OnNotify or to
// the caller.
void UIWindowMain::ShowListPage(int page) {
    if (Control* lists = Ctl(kLists)) lists->SelectPage(page);
}

// Sorts events by type and then passes them to the base class for default handling. OnClick
// returns true on every path, so only OnMenuItem can hold an event back.
void UIWindowMain::OnNotify(const Notification& n) {
    bool goOn = true;
    if (n.type == "click") {
        goOn = OnClick(n.sender);
    } else if (n.type == "selectchanged") {
        // Take profit and stop loss lie on opposite sides of the price for a buy and a sell, so
        // levels entered for one direction are dropped when the other is picked.
        if (n.sender == kMarketBuy || n.sender == kMarketSell) {
            SetText(kMarketTakeProfit, "0.0");
            SetText(kMarketStopLoss, "0.0");
        } else if (n.sender == kPendingBuy || n.sender == kPendingSell) {
            SetText(kPendingTakeProfit, "0.0");
            SetText(kPendingStopLoss, "0.0");
        }
    } else if (n.type == "itemclick") {
        static const std::pair<const char*, int> kHeaderItems[] = {
            {kPositionsHeaderItem, 0}, {kOrdersHeaderItem, 1}, {kTradesHeaderItem, 2}};
        for (const auto& [item, page] : kHeaderItems)
            if (n.sender == item) ShowListPage(page);
        // Runs for header items as well, after their page has been turned, so OnMenuItem must cope
        // with senders that are not menu items.
        goOn = OnMenuItem(n.sender);
    } else if (n.type == "itemrclick") {
        OnRowRightClick(n.index);
    } else if (n.type == "tabselect" && n.sender == kLists) {
        if (n.index == 0) ShowPositions();
        else if (n.index == 1) ShowOrders();
        else if (n.index == 2) ShowTrades();
    } else if (n.type == "itemselect") {
        OnItemSelect(n);
        ReapplyPosition();
    }
    if (goOn) UIFrame::OnNotify(n);
}

bool UIWindowMain::OnClick(const std::string& sender) {
    if (sender == kMinimise) {
        m_window.RunSystemCommand(SystemCommand::Minimise);
    } else if (sender == kInertButton) {
        return true;
    } else if (sender == kShowPositions) {
        ShowPositions();
    } else if (sender == kShowOrders) {
        ShowOrders();
    } else if (sender == kShowTrades) {
        ShowTrades();
    } else if (sender == kMoreTrades) {
        if (Control* trades = Ctl(kTrades)) {
            tagRequestParam param;
            // The page follows from the rows already listed: 0 rows ask for page 1, 19 still for
            // page 1, 20 for page 2 and 45 for page 3. Emptying the list therefore starts again at
            // page 1.
            param.index = NextTradesPage(trades->Count());
            Run({{RequestClosedTrades, param}}, true);
        }
    } else if (sender == kClearTrades) {
        if (Control* trades = Ctl(kTrades)) trades->RemoveAll();
    } else if (sender == kTicketPage0 || sender == kTicketPage1 || sender == kTicketPage2) {
        if (Control* ticket = Ctl(kTicket)) ticket->SelectPage(sender == kTicketPage0 ? 0 : sender == kTicketPage1 ? 1 : 2);
    } else if (sender == kReloadRaces) {
        Run({RequestRaceList, RequestQuotes}, true);
    } else if (sender == kEnterRace) {
        // With no race chosen the click ends here, before the panel is cleared.
        if (Ctl(kRaces) && TextOf(kRaces).empty()) return true;
        ResetControls();
        Run({RequestSymbols}, false);
    } else if (sender == kMarketPlace) {
        PlaceMarketOrder();
    } else if (sender == kPendingPlace) {
        PlacePendingOrder();
    } else if (std::optional<tagStockInfo> symbol = SelectedSymbol()) {
        // Reached only with a symbol selected, so the fill and step buttons do nothing without
        // one. A sender that matched no test above ends up in Step, which has to ignore buttons it
        // does not know.
        if (sender == kMarketFill) FillMarketTicket(*symbol);
        else if (sender == kPendingFill) FillPendingTicket(*symbol);
        else Step(sender);
    }
    return true;
}

void UIWindowMain::OnItemSelect(const Notification& n) {
    static const std::pair<const char*, int> kHeaderItems[] = {
        {kPositionsHeaderItem, 0}, {kOrdersHeaderItem, 1}, {kTradesHeaderItem, 2}};
    // The header item may be named as the sender or as the selected item, so both fields are
    // compared.
    for (const auto& [item, index] : kHeaderItems)
        if (n.sender == item || n.item == item) {
            if (Control* header = Ctl(kListHeader)) header->SelectItem(index);
            return;
        }
    if (n.sender == kPositions || n.sender == kOrders || n.sender == kTrades) {
        const Control* list = Ctl(n.sender.c_str());
        // List rows carry their symbol's mtName as user data. The choice is posted to the market
        // channel instead of shown directly; OnMarketNotice picks it up and posts ShowSymbol to
        // the window.
        const std::string mtName = list ? list->ItemAt(list->CurrentSelection()).userData : "";
        if (!mtName.empty()) vq::PostNotice(vq::NOTICE_SELECTION, mtName, vq::MarketChannel);
    } else if (n.sender == kRaces && m_business) {
        if (Control* accounts = Ctl(kAccounts)) accounts->RemoveAll();
        const Control* races = Ctl(kRaces);
        // The tag is the race number that FillRaces stored. It is set before the request is queued
        // because FillAccounts later looks up the reply under this number.
        m_business->raceNo = static_cast<int64_t>(races->ItemAt(races->CurrentSelection()).tag);
        Run({RequestRaceAccounts}, false);
    } else if (n.sender == kAccounts && m_business) {
        const Control* accounts = Ctl(kAccounts);
        // FillSymbols reads the store under this account, so it too is set before the symbols are
        // requested.
        m_business->account = static_cast<int64_t>(accounts->ItemAt(accounts->CurrentSelection()).tag);
        ResetControls();
        Run({RequestSymbols}, false);
    } else if (n.sender == kSymbols) {
        const Control* symbols = Ctl(kSymbols);
        if (symbols->CurrentSelection() >= 0) ShowSymbol(symbols->ItemAt(symbols->CurrentSelection()).userData);
    }
}

void UIWindowMain::OnBusinessNotice(const char* notice, int length) {
    const uint64_t id = vq::NoticeId(notice, length);
    // Only the id travels on to the window's thread. The handler reads the rows from the store, so
    // the notice buffer need not outlive this call.
    if (id < kFirstReply || id > kLastReply) return;
    // NOTE: the hub's thread never touches a control: the window does, in
    // the order the notices came.
    m_window.Post([this, id] { HandleBusinessNotice(id); });
}

void UIWindowMain::OnMarketNotice(const char* notice, int length) {
    const uint64_t id = vq::NoticeId(notice, length);
    const std::string_view payload = vq::NoticePayload(notice, length);
    // A payload shorter than the struct is ignored, as the copy below would read past its end.
    // Copying also avoids relying on the alignment of the payload.
    if (id == vq::NOTICE_QUOTE && payload.size() >= sizeof(shared::Quote)) {
        shared::Quote quote;
        std::memcpy(&quote, payload.data(), sizeof quote);
        const std::string code = HostCodeOf(quote);
        bool scheduled = false;
        {
            std::lock_guard lock(m_quotesLock);
            // Checked before the entry is written: an entry already there means a call is still
            // due. Three quotes of one code arriving before the window runs give one post, and it
            // shows the third.
            scheduled = m_waitingQuotes.count(code) != 0;
            m_waitingQuotes[code] = quote;
        }
        if (scheduled) return;
        m_window.Post([this, code] {
            shared::Quote latest;
            {
                std::lock_guard lock(m_quotesLock);
                const auto found = m_waitingQuotes.find(code);
                if (found == m_waitingQuotes.end()) return;
                latest = found->second;
                // Erased under the same lock as the check above, so a quote arriving later finds
                // no entry and posts a new call; no code is left waiting without one.
                m_waitingQuotes.erase(found);
            }
            // Runs outside the lock, so the hub's thread is not held up while controls are
            // updated.
            OnQuote(latest);
        });
    } else if (id == vq::NOTICE_SELECTION && !payload.empty()) {
        // The payload is a view into the notice buffer, so the name is copied into the closure
        // before the buffer can go away.
        m_window.Post([this, mtName = std::string(payload)] { ShowSymbol(mtName); });
    }
}

void UIWindowMain::HandleBusinessNotice(uint64_t id) {
    switch (id) {
    case RequestAccountInfo: FillAccountRow(); break;
    case RequestRaceAccounts: FillAccounts(); break;
    case RequestRaceList: FillRaces(); break;
    case RequestClosedTrades: AddTrades(); break;
    case RequestPendingOrders: FillOrders(); break;
    case RequestPositions: FillPositions(); break;
    case RequestModifyOrder:
    case RequestCancelOrder:
    case RequestPlacePendingOrder:
        // A change to orders is not patched into the list: it is emptied and fetched again,
        // together with the account figures. Position changes below work the same way on their own
        // list.
        if (Control* orders = Ctl(kOrders)) orders->RemoveAll();
        Run({RequestAccountInfo, RequestPendingOrders}, true);
        break;
    case RequestModifyPosition:
    case RequestClosePosition:
    case RequestPlaceMarketOrder:
        if (Control* positions = Ctl(kPositions)) positions->RemoveAll();
        Run({RequestAccountInfo, RequestPositions}, true);
        break;
    case RequestSymbols:
        // Second loading stage: the symbols are listed first, then the positions page is brought
        // forward and the remaining data is requested in one batch.
        FillSymbols();
        if (Control* header = Ctl(kListHeader)) header->SelectItem(0);
        ShowListPage(0);
        Run({RequestAccountInfo, RequestClosedTrades, RequestPendingOrders, RequestPositions}, true);
        break;
    default: break;
    }
}

void UIWindowMain::FillAccounts() {
    Control* accounts = Ctl(kAccounts);
    if (accounts == nullptr || m_business == nullptr) return;
    accounts->RemoveAll();
    // If the store has no group for the chosen race, the visitor does not run and the list stays
    // empty. The account number is both label and tag, and OnItemSelect casts the tag back.
    m_business->raceAccountReplies.visit(m_business->raceNo, [&](const int64_t&, ReplyGroup& rows) {
        rows.for_each([&](const int64_t& account, ReplyRow&) {
            accounts->Add({std::to_string(account), static_cast<uint64_t>(account), {}});
        });
    });
    if (accounts->Count() > 0) accounts->SelectItem(0);
}

void UIWindowMain::FillRaces() {
    Control* races = Ctl(kRaces);
    if (races == nullptr || m_business == nullptr) return;
    races->RemoveAll();
    m_business->raceReplies.for_each([&](const int64_t&, ReplyGroup& rows) {
        rows.for_each([&](const int64_t& raceNo, ReplyRow& row) {
            // A row without a raceName is left out, so each entry has a name to show and the race
            // number as its tag.
            row.visit("raceName", [&](const std::string&, std::string& name) {
                races->Add({name, static_cast<uint64_t>(raceNo), {}});
            });
        });
    });
    if (races->Count() > 0) races->SelectItem(0);
}

void UIWindowMain::FillSymbols() {
    Control* symbols = Ctl(kSymbols);
    if (symbols == nullptr || m_business == nullptr) return;
    symbols->RemoveAll();
    m_business->actionReplies.visit(m_business->account, [&](const int64_t&, ReplyGroup& rows) {
        rows.for_each([&](const int64_t& key, ReplyRow& row) {
            std::string currencyName, showcode, mtName;
            row.visit("currencyName", [&](const std::string&, std::string& v) { currencyName = v; });
            row.visit("showcode", [&](const std::string&, std::string& v) { showcode = v; });
            row.visit("mtName", [&](const std::string&, std::string& v) { mtName = v; });
            // Both texts are required: a row with a showcode but no currencyName is skipped. A
            // missing mtName does not exclude the row; its user data is then empty.
            if (!currencyName.empty() && !showcode.empty())
                symbols->Add({showcode, static_cast<uint64_t>(key), mtName});
        });
    });
    if (symbols->Count() > 0) symbols->SelectItem(0);
}

}  // namespace plugin::ui
