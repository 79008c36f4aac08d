/*
 * Prices an open position from one quote and formats the result for a list row. ValuePosition
 * picks the formula from the symbol's item flag and exchange type, and passes type 3 to
 * CrossRateProfit, which converts through a USD quote fetched by the caller's lookup. The
 * functions keep no state, and an empty optional means that no value could be worked out.
 */
#include "plugin/ui/Valuation.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include <fmt/format.h>

#include "plugin/ui/TicketRules.h"

namespace plugin::ui {

const char* DirectionText(int type) {
    static constexpr const char* kTexts[] = {"多", "空"};
    return type == 0 || type == 1 ? kTexts[type] : "未知";
}

namespace {

double ContractSize(const tagStockInfo& symbol) { return static_cast<uint32_t>(symbol.HYDX); }

// strnlen stops at the array's end, so a field filled to its last byte needs no terminator.
std::string Text(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

}  // namespace

std::optional<Valuation> CrossRateProfit(const tagStockInfo& symbol, const shared::Quote& quote, bool buy,
                                         double openPrice, double lots, const LegLookup& legs) {
    const std::string showcode = Text(symbol.showcode, sizeof symbol.showcode);
    // Six characters are needed to cut out the second currency, and calling an empty lookup would
    // throw.
    if (showcode.size() < 6 || !legs) return std::nullopt;
    const std::string currency = showcode.substr(3, 3);
    const double side = buy ? quote.ask : quote.bid;
    if (side <= 0) return std::nullopt;
    const double h = ContractSize(symbol);
    const double move = buy ? quote.ask - openPrice : openPrice - quote.bid;
    Valuation value;
    value.current = side;
    int rule = 0;
    // USD comes first in this pair, so the profit is divided by its price: a move of 0.5 on size
    // 100000 and 1 lot at 150 gives 50000 / 150 = 333.33. Once this leg is found the reverse pair
    // is not tried, even if the price is unusable.
    if (const std::optional<shared::Quote> a = legs("USD" + currency)) {
        const double divisor = buy ? a->ask : a->bid;
        if (divisor <= 0) return std::nullopt;
        value.profit = move * h * lots / divisor;
        rule = 3;
    } else if (const std::optional<shared::Quote> b = legs(currency + "USD")) {
        const double factor = buy ? b->ask : b->bid;
        if (factor <= 0) return std::nullopt;
        // Here USD is the second currency, so the profit is multiplied: 0.001 * 100000 * 1 * 1.25
        // = 125.
        value.profit = move * h * lots * factor;
        rule = 4;
    } else {
        return std::nullopt;
    }
    value.note = fmt::format("交叉盘{}{} : [symbol:{},{}:{},open_price:{},HYDX:{},lots:{},result:{}]", rule,
                             buy ? "buy" : "sell", Text(quote.short_name, sizeof quote.short_name),
                             buy ? "ask" : "bid", side, openPrice, h, lots, value.profit);
    return value;
}

std::optional<Valuation> ValuePosition(const tagStockInfo& symbol, const shared::Quote& quote, bool buy,
                                       double openPrice, double lots, const LegLookup& legs) {
    const double h = ContractSize(symbol);
    if (symbol.itemflag != 1) {
        if (quote.last <= 0) return std::nullopt;
        const double move = buy ? quote.last - openPrice : openPrice - quote.last;
        return Valuation{move * h * lots, quote.last, {}};
    }
    const double side = buy ? quote.ask : quote.bid;
    const double move = buy ? quote.ask - openPrice : openPrice - quote.bid;
    switch (symbol.Exchangetype) {
    case 1:
        if (side <= 0) return std::nullopt;
        // Dividing by the current price turns the second currency into the first: a move of 1 at
        // 151, size 100000 and 1 lot, gives 662.25.
        return Valuation{move * h * lots / side, side, {}};
    case 2:
        if (side <= 0) return std::nullopt;
        return Valuation{move * h * lots, side, {}};
    case 3: return CrossRateProfit(symbol, quote, buy, openPrice, lots, legs);
    default:
        // NOTE: a forex symbol of another quote convention has no rule: its
        // row keeps the last reply's values.
        return std::nullopt;
    }
}

double PointsOf(bool buy, double current, double openPrice, int decimals) {
    const double distance = buy ? current - openPrice : openPrice - current;
    // With 5 decimals a distance of 0.0025 is scaled by 10^4 to 25 points; with 0 decimals the
    // distance stays unscaled.
    return decimals >= 1 ? distance * std::pow(10.0, decimals - 1) : distance;
}

std::string ProfitCell(double profit, double points) {
    return FormatFixed(profit, 2, false) + "/" + FormatFixed(points, 1, true);
}

std::vector<std::string> UsdLegs(const std::string& name) {
    std::vector<std::string> legs;
    if (name.size() <= 5) return legs;
    const std::string a = name.substr(0, 3), b = name.substr(3, 3);
    // EURGBP yields USDEUR, EURUSD, USDGBP and GBPUSD; EURUSD yields only USDEUR and EURUSD.
    for (const std::string& leg : {"USD" + a, a + "USD", "USD" + b, b + "USD"})
        if (leg != "USDUSD") legs.push_back(leg);
    return legs;
}

}  // namespace plugin::ui
