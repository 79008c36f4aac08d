// The main window's data: the list rows, the account summary, the quote
// panel, the live refresh of the shown list and the codes asked of the host.
#include <cstring>
#include <set>

#include "plugin/core/Core.h"
#include "plugin/model/Business.h"
#include "plugin/ui/UIWindowMain.h"
#include "plugin/ui/UIWindowMainNames.h"
#include "plugin/ui/Valuation.h"
#include "plugin/vq/Log.h"

namespace plugin::ui {

using namespace names;

namespace {

// At most N bytes are read, so an array filled to its last byte without a terminator still gives a
// string, and one with a terminator ends there.
template <size_t N>
std::string Field(const char (&text)[N]) {
    return std::string(text, strnlen(text, N));
}

std::string Price(double value, int decimals) { return FormatFixed(value, decimals, false); }

// The second blank-separated part of a time text, when it has one.
std::optional<std::string> ClockPart(const std::string& time) {
    // "Mon 10:15:30" gives "10:15:30", while "10:15:30" alone has no second part and gives
    // nullopt, on which ShowSymbol leaves its time label as it was.
    const std::vector<std::string> parts = SplitByBlank(time);
    if (parts.size() < 2) return std::nullopt;
    return parts[1];
}

// The account summary's cells and the reply members they show.
constexpr const char* kAccountMembers[] = {"balance", "equity", "margin", "margin_free", "margin_level"};

}  // namespace

void UIWindowMain::ResetAccountRow() {
    Control* summary = Ctl(kAccountSummary);
    // An empty summary has no row 0 to write to, so the reset does nothing until a row has been
    // added.
    if (summary == nullptr || summary->Count() == 0) return;
    for (int cell = 0; cell <= 5; ++cell) summary->SetCellText(0, cell, "0.0");
}

// The summary uses one row: it is added on the first fill and overwritten afterwards. A member
// missing from the reply leaves its cell with the text it had.
void UIWindowMain::FillAccountRow() {
    Control* summary = Ctl(kAccountSummary);
    if (summary == nullptr || m_business == nullptr) return;
    if (summary->Count() == 0) summary->Add({});
    const int64_t account = m_business->account;
    m_business->accountInfoReplies.visit(account, [&](const int64_t&, ReplyGroup& rows) {
        rows.for_each([&](const int64_t&, ReplyRow& row, const int&, bool& stop) {
            row.for_each([&](const std::string& member, std::string& value) {
                // A member's place in kAccountMembers is its cell, so "margin_free" goes to cell
                // 3. Reordering that table moves the figures to other columns; a member not in it
                // is passed over.
                for (int cell = 0; cell < 5; ++cell)
                    if (member == kAccountMembers[cell]) summary->SetCellText(0, cell, value.empty() ? "0" : value);
            });
            // One reply row holds the account's figures, so the walk ends after the first.
            stop = true;
        });
    });
}

// The record is changed as well as shown: when the host has a quote, its price is written into
// current_price. Without one, the price already in the record is shown. A position whose symbol is
// unknown gets no row.
void UIWindowMain::AddPositionRow(tagPositionField& position) {
    Control* list = Ctl(kPositions);
    // A missing list also ends up as an empty symbol, so the one test below covers both cases.
    const std::optional<tagStockInfo> symbol = list ? m_business->FindSymbol(position.mtName) : std::nullopt;
    if (!symbol) return;
    if (const std::optional<shared::Quote> quote = m_business->FindHostQuote(position.mtName))
        position.current_price = position.type == 0 ? quote->bid : quote->ask;
    const int n = symbol->ShowNum;
    // The tag and the user data are the row's link to the model: RevaluateRows and the menu
    // actions look up the position by the ticket and the symbol by mtName. Changing either here
    // breaks those lookups.
    const int row = list->Add({"", static_cast<uint64_t>(position.ticket), Field(position.mtName)});
    // CollectCodes reads this cell back to find the USD legs, so it has to hold the symbol's name
    // and nothing else.
    list->SetCellText(row, 0, Field(position.symbol));
    // RevaluateRows compares this cell with DirectionText(0) to tell a buy from a sell, so the
    // text must keep coming from DirectionText.
    list->SetCellText(row, 2, DirectionText(position.type));
    list->SetCellText(row, 4, FormatFixed(position.volume, 2, false));
    list->SetCellText(row, 6, Price(position.open_price, n) + "/" + Price(position.current_price, n));
    list->SetCellText(row, 8, Price(position.sl, n));
    list->SetCellText(row, 10, Price(position.tp, n));
    // The points after the slash start at 0; RevaluateRows replaces the whole cell when a quote
    // for this symbol can be valued.
    list->SetCellText(row, 12, FormatFixed(position.profit, 2, false) + "/0");
    list->SetCellText(row, 14, Field(position.open_time));
}

// This follows AddPositionRow, including the write to current_price, but an order has no profit
// cell, so the open time moves up to cell 12 and the expiration takes cell 14.
void UIWindowMain::AddOrderRow(tagOrderField& order) {
    Control* list = Ctl(kOrders);
    const std::optional<tagStockInfo> symbol = list ? m_business->FindSymbol(order.mtName) : std::nullopt;
    if (!symbol) return;
    if (const std::optional<shared::Quote> quote = m_business->FindHostQuote(order.mtName))
        order.current_price = order.type == 0 ? quote->bid : quote->ask;
    const int n = symbol->ShowNum;
    // The ticket in the tag is what FindOrder is given later, by RevaluateRows and by the order
    // menu actions.
    const int row = list->Add({"", static_cast<uint64_t>(order.ticket), Field(order.mtName)});
    list->SetCellText(row, 0, Field(order.symbol));
    list->SetCellText(row, 2, DirectionText(order.type));
    list->SetCellText(row, 4, FormatFixed(order.volume, 2, false));
    list->SetCellText(row, 6, Price(order.open_price, n) + "/" + Price(order.current_price, n));
    list->SetCellText(row, 8, Price(order.sl, n));
    list->SetCellText(row, 10, Price(order.tp, n));
    list->SetCellText(row, 12, Field(order.open_time));
    list->SetCellText(row, 14, Field(order.expiration));
}

void UIWindowMain::AddTradeRow(const tagTradeField& trade) {
    Control* list = Ctl(kTrades);
    const std::optional<tagStockInfo> symbol = list ? m_business->FindSymbol(trade.mtName) : std::nullopt;
    if (!symbol) return;
    const int n = symbol->ShowNum;
    // The tag is 0 because the code that reads tags here deals with positions and orders. The user
    // data is still needed, since CollectCodes looks up the symbols of the shown trades by it.
    const int row = list->Add({"", 0, Field(trade.mtName)});
    list->SetCellText(row, 0, Field(trade.symbol));
    list->SetCellText(row, 2, DirectionText(trade.type));
    list->SetCellText(row, 4, FormatFixed(trade.volume, 2, false));
    list->SetCellText(row, 6, Price(trade.open_price, n));
    list->SetCellText(row, 8, Price(trade.close_price, n));
    list->SetCellText(row, 10, Price(trade.sl, n));
    list->SetCellText(row, 12, Price(trade.tp, n));
    list->SetCellText(row, 14, FormatFixed(trade.profit, 2, false));
    list->SetCellText(row, 16, FormatFixed(trade.point, 2, false));
    list->SetCellText(row, 18, Field(trade.open_time));
    list->SetCellText(row, 20, Field(trade.close_time));
}

void UIWindowMain::FillPositions() {
    if (m_business == nullptr) return;
    if (Control* list = Ctl(kPositions)) list->RemoveAll();
    m_business->ForEachPosition([this](tagPositionField& position) { AddPositionRow(position); });
    // CollectCodes reads the rows of the lists, so the codes go out after the new rows are in
    // place; sent earlier, they would miss the positions just added.
    SendCodesToHost();
}

void UIWindowMain::FillOrders() {
    if (m_business == nullptr) return;
    // The old rows go before the model is walked, so a model without orders leaves an empty list
    // instead of stale rows.
    if (Control* list = Ctl(kOrders)) list->RemoveAll();
    m_business->ForEachOrder([this](tagOrderField& order) { AddOrderRow(order); });
}

// Rows are appended and the list is not cleared, unlike in FillPositions and FillOrders. A caller
// that wants a fresh list has to empty it first, or the same trades appear twice.
void UIWindowMain::AddTrades() {
    if (m_business == nullptr) return;
    // NOTE: the trade tables stay locked while they are visited, so the rows
    // are built from copies afterwards.
    std::vector<tagTradeField> trades;
    m_business->ForEachRecentTrade([&trades](tagTradeField& trade) { trades.push_back(trade); });
    for (const tagTradeField& trade : trades) AddTradeRow(trade);
}

// The selected row's user data is the key, not its visible text. No control, no selection, no
// business and an unknown symbol all give nullopt, so a value also tells the caller that
// m_business is set.
std::optional<tagStockInfo> UIWindowMain::SelectedSymbol() const {
    const Control* symbols = Ctl(kSymbols);
    if (symbols == nullptr || symbols->CurrentSelection() < 0 || m_business == nullptr) return std::nullopt;
    return m_business->FindSymbol(symbols->ItemAt(symbols->CurrentSelection()).userData.c_str());
}

// The labels and inputs are blanked before the lookup, so an unknown symbol leaves no figures of
// the previous one behind. After that the panel is filled from up to two quotes, and the symbol
// list is brought in line with mtName.
void UIWindowMain::ShowSymbol(const std::string& mtName) {
    for (const char* label : {kCurrencyName, kAsk, kBid, kOrderPrice, kQuoteTime, kLow, kHigh}) SetText(label, "-");
    for (const char* input : {kMarketTakeProfit, kMarketStopLoss, kPendingTakeProfit, kPendingStopLoss, kMarketLots,
                              kPendingLots})
        SetText(input, "0.0");
    const std::optional<tagStockInfo> symbol = m_business ? m_business->FindSymbol(mtName.c_str()) : std::nullopt;
    if (!symbol) return;
    const int n = symbol->ShowNum;
    SetText(kCurrencyName, Field(symbol->currencyName));
    // The API quote is looked up by currency code and the host quote by mtName. The API quote is
    // written first, so that a host quote overrides its ask, bid, price and time. The low and the
    // high come from the host quote alone and stay "-" without it.
    if (const std::optional<tagBusinessInterFaceQuote> api =
            m_business->FindApiQuote(static_cast<uint64_t>(symbol->currencyCode))) {
        SetText(kAsk, Price(api->outPrice, n));
        SetText(kBid, Price(api->inPrice, n));
        SetText(kOrderPrice, Price(api->tradePrice, n));
        if (std::optional<std::string> clock = ClockPart(Field(api->time))) SetText(kQuoteTime, *clock);
    }
    if (const std::optional<shared::Quote> host = m_business->FindHostQuote(mtName.c_str())) {
        SetText(kAsk, Price(host->ask, n));
        SetText(kBid, Price(host->bid, n));
        SetText(kOrderPrice, Price(host->last, n));
        if (std::optional<std::string> clock = ClockPart(Field(host->time))) SetText(kQuoteTime, *clock);
        SetText(kLow, Price(host->low, n));
        SetText(kHigh, Price(host->high, n));
        SetText(kMarketPriceBox, Price(host->ask, n));
    }
    if (Control* symbols = Ctl(kSymbols)) {
        // When the symbol is already the selected row, the work ends here: the selection stays and
        // no codes are sent.
        if (symbols->ItemAt(symbols->CurrentSelection()).userData == mtName) return;
        for (int i = 0; i < symbols->Count(); ++i)
            if (symbols->ItemAt(i).userData == mtName) {
                symbols->SelectItem(i);
                break;
            }
    }
    SendCodesToHost();
}

// The ticket's page decides which radio button counts: the market pair on page 0, the pending pair
// on page 1. On another page, or with no ticket, the last price is shown. Without a selected
// symbol the price has no decimals.
void UIWindowMain::SetOrderPriceLabel(const shared::Quote& quote) {
    const std::optional<tagStockInfo> symbol = SelectedSymbol();
    const int n = symbol ? symbol->ShowNum : 0;
    const Control* ticket = Ctl(kTicket);
    const int page = ticket ? ticket->CurrentPage() : -1;
    double price = quote.last;
    if (page == 0) price = IsSelected(kMarketBuy) ? quote.bid : quote.ask;
    else if (page == 1) price = IsSelected(kPendingBuy) ? quote.bid : quote.ask;
    SetText(kOrderPrice, Price(price, n));
}

void UIWindowMain::OnQuote(const shared::Quote& quote) {
    const Control* symbols = Ctl(kSymbols);
    if (symbols == nullptr || symbols->CurrentSelection() < 0 || m_business == nullptr) return;
    const std::string code = HostCodeOf(quote);
    const std::optional<tagStockInfo> selected = SelectedSymbol();
    if (!selected) return;
    m_business->hostQuotes.set(code, quote);
    RevaluateRows(quote, code);
    // Rows can belong to a symbol other than the selected one, so they are revalued before this
    // test; the quote panel below belongs to the selected symbol alone.
    if (Field(selected->mtName) != code) return;
    const int n = selected->ShowNum;
    SetText(kAsk, Price(quote.ask, n));
    SetText(kBid, Price(quote.bid, n));
    SetOrderPriceLabel(quote);
    SetText(kQuoteTime, Field(quote.time));
    SetText(kLow, Price(quote.low, n));
    SetText(kHigh, Price(quote.high, n));
}

// Only the list on the shown page is worked on: page 1 holds the orders, page 0 the positions.
// Rows on a hidden page keep their earlier figures until a quote arrives while that page is shown.
// The caller must have checked m_business.
void UIWindowMain::RevaluateRows(const shared::Quote& quote, const std::string& code) {
    const std::optional<tagStockInfo> symbol = m_business->FindSymbol(code.c_str());
    const Control* lists = Ctl(kLists);
    if (!symbol || lists == nullptr) return;
    const int n = symbol->ShowNum;
    if (lists->CurrentPage() == 1) {
        Control* orders = Ctl(kOrders);
        for (int row = 0; orders && row < orders->Count(); ++row) {
            const platform::skin::Item item = orders->ItemAt(row);
            // Several rows can share a symbol, so the loop goes on after a match instead of
            // stopping at the first.
            if (item.userData != code) continue;
            const std::optional<tagOrderField> order = m_business->FindOrder(static_cast<int64_t>(item.tag));
            // The row can outlast its order in the model; such a row is left as it is.
            if (!order) continue;
            const double current = order->type == 0 ? quote.bid : order->type == 1 ? quote.ask : quote.last;
            orders->SetCellText(row, 6, Price(order->open_price, n) + "/" + Price(current, n));
        }
    } else if (lists->CurrentPage() == 0) {
        Control* positions = Ctl(kPositions);
        // ValuePosition gets this lookup so that it can ask for quotes of other pairs by short
        // name. It captures this and is used only within this call.
        const LegLookup legs = [this](const std::string& shortName) {
            return m_business->FindHostQuoteByShortName(shortName.c_str());
        };
        for (int row = 0; positions && row < positions->Count(); ++row) {
            const platform::skin::Item item = positions->ItemAt(row);
            if (item.userData != code) continue;
            const std::optional<tagPositionField> position = m_business->FindPosition(static_cast<int64_t>(item.tag));
            if (!position) continue;
            const bool buy = positions->CellText(row, 2) == DirectionText(0);
            const std::optional<Valuation> value =
                ValuePosition(*symbol, quote, buy, position->open_price, position->volume, legs);
            // A position that cannot be valued keeps its former texts in cells 6 and 12 rather
            // than getting a half-updated row.
            if (!value) continue;
            // A note does not stop the update: it is logged and the value is still shown. The log
            // gets it again for each matching row on each quote.
            if (!value->note.empty()) vq::log::Log::Instance()->WriteText("warn", value->note);
            positions->SetCellText(row, 6, Price(position->open_price, n) + "/" + Price(value->current, n));
            // The points are worked out from the same current price as cell 6 shows, so the two
            // cells agree.
            positions->SetCellText(row, 12,
                                   ProfitCell(value->profit, PointsOf(buy, value->current, position->open_price, n)));
        }
    }
}

// Codes come from the shown list and from the symbol list. The sets drop duplicates and sort the
// result, so the same rows in another order give the same codes.
std::vector<std::string> UIWindowMain::CollectCodes() {
    std::set<std::string> codes, candidates;
    if (m_business == nullptr) return {};
    const Control* header = Ctl(kListHeader);
    // The header's selection, 0 to 2, is the index into listNames. With any other value no list
    // rows count, and the codes come from the symbol list alone.
    const int shown = header ? header->CurrentSelection() : -1;
    const char* listNames[] = {kPositions, kOrders, kTrades};
    if (const Control* list = shown >= 0 && shown <= 2 ? Ctl(listNames[shown]) : nullptr)
        for (int row = 0; row < list->Count(); ++row) {
            const std::optional<tagStockInfo> symbol = m_business->FindSymbol(list->ItemAt(row).userData.c_str());
            if (!symbol) continue;
            for (std::string& leg : UsdLegs(list->CellText(row, 0))) candidates.insert(std::move(leg));
            codes.insert(Field(symbol->mtName));
        }
    if (const Control* symbols = Ctl(kSymbols))
        for (int i = 0; i < symbols->Count(); ++i) {
            const platform::skin::Item item = symbols->ItemAt(i);
            const std::optional<tagStockInfo> symbol = m_business->FindSymbol(item.userData.c_str());
            if (!symbol) continue;
            // Legs are derived here just for symbols with itemflag 1, whereas the rows of the
            // shown list are put through UsdLegs whatever their flag.
            if (symbol->itemflag == 1)
                for (std::string& leg : UsdLegs(item.text)) candidates.insert(std::move(leg));
            codes.insert(Field(symbol->mtName));
        }
    // A leg is just a name put together from a text, so it becomes a code only if the symbol table
    // knows it. Doing this after both loops means a leg shared by many rows is looked up once.
    for (const std::string& candidate : candidates)
        if (const std::optional<tagStockInfo> symbol = m_business->FindSymbol(candidate.c_str()))
            codes.insert(Field(symbol->mtName));
    return {codes.begin(), codes.end()};
}

void UIWindowMain::SendCodesToHost() {
    const std::vector<std::string> codes = CollectCodes();
    subscribedCodes.clear();
    for (const std::string& code : codes) subscribedCodes.set(code, code);
    if (codes.empty()) return;
    std::string joined;
    // The comma goes in front of each code but the first: "EURUSD" and "GBPUSD" give
    // "EURUSD,GBPUSD", sent with length 13, which leaves out the terminator.
    for (const std::string& code : codes) joined += (joined.empty() ? "" : ",") + code;
    // The callback is loaded once into a local, so the pointer tested is the pointer called even
    // if it is changed meanwhile. The text dies with this method, so a receiver that needs it
    // later must copy it.
    if (PluginCodesCallback send = m_core ? m_core->codesCallback.load() : nullptr)
        send(joined.c_str(), static_cast<int>(joined.size()));
}

}  // namespace plugin::ui
