// The order ticket of the main window: the + and - buttons, the fill from
// the order price, and the two place buttons with their checks.
#include <cstring>

#include "plugin/model/Business.h"
#include "plugin/ui/UIWindowMain.h"
#include "plugin/ui/UIWindowMainNames.h"

namespace plugin::ui {

using namespace names;

namespace {

// One entry ties a button to the input it changes, the direction and the kind of step, so a new
// button needs a new entry in kStepButtons and no new code in Step.
struct StepButton {
    const char* button;
    const char* input;
    bool plus;
    bool price;  // a price input: the price step, else the lot step
    const char* floorText;
};
constexpr StepButton kStepButtons[] = {
    {kMarketTakeProfitPlus, kMarketTakeProfit, true, true, "0"},
    {kMarketTakeProfitMinus, kMarketTakeProfit, false, true, "0"},
    {kMarketStopLossPlus, kMarketStopLoss, true, true, "0"},
    {kMarketStopLossMinus, kMarketStopLoss, false, true, "0"},
    {kMarketLotsPlus, kMarketLots, true, false, "0"},
    {kMarketLotsMinus, kMarketLots, false, false, "0"},
    {kPendingTakeProfitPlus, kPendingTakeProfit, true, true, "0"},
    {kPendingTakeProfitMinus, kPendingTakeProfit, false, true, "0"},
    {kPendingStopLossPlus, kPendingStopLoss, true, true, "0"},
    {kPendingStopLossMinus, kPendingStopLoss, false, true, "0"},
    {kPendingLimitPlus, kPendingLimit, true, true, "0.00"},
    {kPendingLimitMinus, kPendingLimit, false, true, "0.00"},
    {kPendingLotsPlus, kPendingLots, true, false, "0.00"},
    {kPendingLotsMinus, kPendingLots, false, false, "0.00"},
};

// A text too long for the field is cut to N - 1 bytes, which leaves room for the terminator.
template <size_t N>
void CopyText(char (&field)[N], const std::string& text) {
    const size_t taken = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), taken);
    field[taken] = '\0';
}

void Tell(const char* message) {
    // kStopQuietly marks a refusal that shows no box; the place methods still return without
    // sending the order.
    if (message != kStopQuietly) platform::skin::MessageBox(message, "", platform::skin::MessageButtons::Ok);
}

}  // namespace

// True means that the sender was a step button, even if its input is missing from the skin.
// Without a selected symbol there are no step sizes, so the answer is false for step buttons too.
bool UIWindowMain::Step(const std::string& sender) {
    const std::optional<tagStockInfo> symbol = SelectedSymbol();
    if (!symbol) return false;
    const SymbolSteps steps = StepsOf(*symbol);
    for (const StepButton& button : kStepButtons) {
        if (sender != button.button) continue;
        Control* input = Ctl(button.input);
        if (input == nullptr) return true;
        // The full name is needed: inside this method a plain Step would find the member and hide
        // the free function that does the arithmetic.
        input->SetText(plugin::ui::Step(input->Text(), button.plus, button.price ? steps.priceStep : steps.lotStep,
                                        steps.decimals, button.floorText));
        return true;
    }
    return false;
}

// None stands for neither button being selected, which is passed on to FillMarket and
// CheckMarketOrder as it is.
Direction UIWindowMain::MarketDirection() const {
    return IsSelected(kMarketBuy) ? Direction::Buy : IsSelected(kMarketSell) ? Direction::Sell : Direction::None;
}

Direction UIWindowMain::PendingDirection() const {
    return IsSelected(kPendingBuy) ? Direction::Buy : IsSelected(kPendingSell) ? Direction::Sell : Direction::None;
}

// The start price is read from the order price label, so the ticket is based on the price the user
// sees. Earlier entries for the limits, the price and the lots are overwritten, the lots with 1.
void UIWindowMain::FillMarketTicket(const tagStockInfo& symbol) {
    const Control* orderPrice = Ctl(kOrderPrice);
    if (orderPrice == nullptr) return;
    const SymbolSteps steps = StepsOf(symbol);
    const FillPrices fill = FillMarket(ReadNumber(orderPrice->Text()), MarketDirection(), steps.fillDistance);
    SetText(kMarketTakeProfit, FormatFixed(fill.takeProfit, steps.decimals, false));
    SetText(kMarketStopLoss, FormatFixed(fill.stopLoss, steps.decimals, false));
    SetText(kMarketPriceBox, orderPrice->Text());
    SetText(kMarketLots, "1");
}

void UIWindowMain::FillPendingTicket(const tagStockInfo& symbol) {
    const Control* orderPrice = Ctl(kOrderPrice);
    if (orderPrice == nullptr) return;
    const SymbolSteps steps = StepsOf(symbol);
    // The last argument tells FillPending whether this window has a limit input at all.
    const FillPrices fill =
        FillPending(ReadNumber(orderPrice->Text()), PendingDirection(), steps.fillDistance, Ctl(kPendingLimit) != nullptr);
    SetText(kPendingLimit, FormatFixed(fill.limit, steps.decimals, false));
    SetText(kPendingTakeProfit, FormatFixed(fill.takeProfit, steps.decimals, false));
    SetText(kPendingStopLoss, FormatFixed(fill.stopLoss, steps.decimals, false));
    SetText(kPendingLots, "1");
}

// Each request of this class starts here with the fields they share. What a caller does not set
// afterwards stays as tagRequestParam leaves it, so each action must fill in its own ticket,
// volume and prices.
tagRequestParam UIWindowMain::OrderParam(const tagStockInfo& symbol) const {
    tagRequestParam param;
    param.index = 1;
    param.code = symbol.currencyCode;
    param.itemflag = symbol.itemflag;
    return param;
}

// The inputs are gathered first and judged together by CheckMarketOrder; the request is built once
// there is no refusal.
void UIWindowMain::PlaceMarketOrder() {
    TicketInput input;
    input.direction = MarketDirection();
    input.takeProfit = ReadNumber(TextOf(kMarketTakeProfit));
    input.stopLoss = ReadNumber(TextOf(kMarketStopLoss));
    input.lots = ReadNumber(TextOf(kMarketLots));
    const std::optional<tagStockInfo> symbol = SelectedSymbol();
    const SymbolSteps steps = symbol ? StepsOf(*symbol) : SymbolSteps{};
    // m_business needs no test of its own here, because SelectedSymbol gives no symbol when it is
    // null.
    const std::optional<shared::Quote> quote =
        symbol ? m_business->FindHostQuote(symbol->mtName) : std::nullopt;
    const double last = quote ? quote->last : 0;
    // Null pointers tell the check that there is no symbol or no quote, so the stand-by 0 in last
    // is not taken for a price. The code below dereferences symbol without a test, so the check
    // must keep refusing a null steps pointer.
    if (const char* refusal = CheckMarketOrder(input, symbol ? &steps : nullptr, quote ? &last : nullptr)) {
        Tell(refusal);
        return;
    }
    tagRequestParam param = OrderParam(*symbol);
    param.orderType = OrderTypeOf(input.direction);
    param.takeProfit = input.takeProfit;
    param.stopLoss = input.stopLoss;
    param.lots = input.lots;
    // The request carries the text shown in the symbol control, not the mtName used for the quote
    // lookup.
    CopyText(param.symbol, TextOf(kSymbols));
    Run({{RequestPlaceMarketOrder, param}}, true);
}

void UIWindowMain::PlacePendingOrder() {
    TicketInput input;
    input.direction = PendingDirection();
    input.lots = ReadNumber(TextOf(kPendingLots));
    // The limit and the expiry go to CheckPendingOrder as typed, so an empty input can be told
    // from a zero; the limit is turned into a number once the check has passed.
    input.limitText = TextOf(kPendingLimit);
    input.takeProfit = ReadNumber(TextOf(kPendingTakeProfit));
    input.stopLoss = ReadNumber(TextOf(kPendingStopLoss));
    input.expiryText = TextOf(kPendingExpiry);
    const std::optional<tagStockInfo> symbol = SelectedSymbol();
    const SymbolSteps steps = symbol ? StepsOf(*symbol) : SymbolSteps{};
    const std::optional<shared::Quote> quote =
        symbol ? m_business->FindHostQuote(symbol->mtName) : std::nullopt;
    const double last = quote ? quote->last : 0;
    // As with the market order, a missing symbol has to be refused here, since it is dereferenced
    // right after.
    if (const char* refusal = CheckPendingOrder(input, symbol ? &steps : nullptr, quote ? &last : nullptr)) {
        Tell(refusal);
        return;
    }
    tagRequestParam param = OrderParam(*symbol);
    param.orderType = OrderTypeOf(input.direction);
    param.lots = input.lots;
    param.limitPrice = ReadNumber(input.limitText);
    param.takeProfit = input.takeProfit;
    param.stopLoss = input.stopLoss;
    CopyText(param.symbol, TextOf(kSymbols));
    CopyText(param.disabledDate, input.expiryText);
    Run({{RequestPlacePendingOrder, param}}, true);
}

}  // namespace plugin::ui
