/*
 * Computes what the order ticket shows and decides whether an order may go out. StepsOf turns a
 * symbol's decimals and kind into step sizes, which Step and the two fill functions then take as
 * plain numbers. The order checks return the first message that applies, or null to pass, and the
 * pending check ends in the market check. Nothing here keeps state between calls, and the messages
 * are constants that callers do not free.
 */
#include "plugin/ui/TicketRules.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace plugin::ui {

std::string FormatFixed(double value, int decimals, bool trim) {
    char text[64];
    // A negative precision would make printf fall back to six decimals, so it is raised to 0. A
    // long result is cut to 63 characters.
    std::snprintf(text, sizeof text, "%.*f", decimals < 0 ? 0 : decimals, value);
    std::string result = text;
    // Without a point the trailing zeros belong to the number itself: trimming "100" would leave
    // "1".
    if (trim && decimals > 0 && result.find('.') != std::string::npos) {
        while (!result.empty() && result.back() == '0') result.pop_back();
        if (!result.empty() && result.back() == '.') result.pop_back();
    }
    return result;
}

std::vector<std::string> SplitByBlank(const std::string& text) {
    std::vector<std::string> parts;
    std::istringstream stream(text);
    for (std::string part; stream >> part;) parts.push_back(part);
    return parts;
}

// atof reads the leading number and ignores what follows it, so "12abc" reads as 12.
double ReadNumber(const std::string& text) { return std::atof(text.c_str()); }

int OrderTypeOf(Direction direction) { return direction == Direction::Sell ? 1 : 0; }

SymbolSteps StepsOf(const tagStockInfo& symbol) {
    SymbolSteps steps;
    steps.decimals = symbol.ShowNum;
    const double scale = std::pow(10.0, symbol.ShowNum);
    steps.priceStep = 1 / scale;
    // Kinds 2 and 3 trade in whole lots, and the step is also the smallest order.
    steps.lotStep = symbol.itemflag == 2 || symbol.itemflag == 3 ? 1 : 0.1;
    steps.minimumLots = steps.lotStep;
    // A hundred price steps: with five decimals the step is 0.00001 and the distance 0.001.
    steps.fillDistance = 100 / scale;
    return steps;
}

std::string Step(const std::string& text, bool plus, double step, int decimals, const char* floorText) {
    const double value = ReadNumber(text) + (plus ? step : -step);
    // NOTE: compared as shown (at the input's decimals), so that a binary
    // remainder such as 1e-20 of 0.00001 - 0.00001 still reads as zero.
    if (!plus && std::llround(value * std::pow(10.0, decimals)) <= 0) return floorText;
    return FormatFixed(value, decimals, false);
}

namespace {
double Toward(Direction direction, double base, double distance, bool up) {
    if (direction == Direction::None) return base;
    // A buy's upward move and a sell's downward move both add; the other two subtract. `up`
    // therefore means towards profit, not towards a higher price.
    const bool adds = (direction == Direction::Buy) == up;
    return adds ? base + distance : base - distance;
}
}  // namespace

FillPrices FillMarket(double price, Direction direction, double distance) {
    FillPrices fill;
    fill.takeProfit = Toward(direction, price, distance, true);
    fill.stopLoss = Toward(direction, price, distance, false);
    return fill;
}

FillPrices FillPending(double price, Direction direction, double distance, bool hasLimit) {
    FillPrices fill;
    fill.limit = Toward(direction, price, distance / 10, true);
    // The take-profit starts from the moved limit, while the stop-loss below is measured from the
    // unmoved price.
    const double base = hasLimit ? fill.limit : price;
    fill.takeProfit = Toward(direction, base, distance, true);
    fill.stopLoss = Toward(direction, price, distance, false);
    return fill;
}

const char* CheckExpiry(const std::string& text) {
    if (text.empty()) return kExpiryEmpty;
    // Eight characters admit a date with one-digit month and day, such as 2024-1-1; ten is the
    // fully padded form.
    if (text.size() > 10 || text.size() < 8) return kExpiryFormat;
    if (text.find_first_not_of("0123456789-") != std::string::npos) return kExpiryFormat;
    return nullptr;
}

const char* CheckStops(Direction direction, double last, double stopLoss, double takeProfit) {
    // Zero means unset only when both are zero. Once one is set, the other is compared as a price
    // even at 0.
    if (stopLoss == 0 && takeProfit == 0) return nullptr;
    const bool sell = direction == Direction::Sell;
    const bool fits = sell ? last < stopLoss && last > takeProfit : last > stopLoss && last < takeProfit;
    return fits ? nullptr : kStopsWrongSide;
}

const char* CheckMarketOrder(const TicketInput& input, const SymbolSteps* steps, const double* last) {
    // Has to come first, since the next check reads the minimum through this pointer.
    if (steps == nullptr) return kStopQuietly;
    if (input.lots < steps->minimumLots) return kLotsTooFew;
    if (last) return CheckStops(input.direction, *last, input.stopLoss, input.takeProfit);
    return nullptr;
}

const char* CheckPendingOrder(const TicketInput& input, const SymbolSteps* steps, const double* last) {
    if (input.limitText.empty()) return kLimitEmpty;
    if (ReadNumber(input.limitText) <= 0) return kLimitZero;
    // The limit and the expiry are judged before the symbol, so their messages appear even when no
    // symbol is chosen.
    if (const char* message = CheckExpiry(input.expiryText)) return message;
    return CheckMarketOrder(input, steps, last);
}

}  // namespace plugin::ui
