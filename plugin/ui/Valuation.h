#pragma once
// Live valuation of an open position from a pushed quote, the direction
// texts of the lists, and the USD legs a cross-rate position needs.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "feed/PluginQuote.h"
#include "plugin/model/Records.h"

namespace plugin::ui {

// Cell 2 of a row: 0 "多", 1 "空", other "未知".
const char* DirectionText(int type);

struct Valuation {
    double profit = 0;
    double current = 0;
    std::string note;  // the log line of a cross-rate valuation, else empty
};

// The host quote whose short name is the text, if any.
using LegLookup = std::function<std::optional<shared::Quote>(const std::string& shortName)>;

// Profit and current price of a position, or none when the symbol has no
// rule for it, a leg is missing, or a price it needs (the side the
// position closes at, a divisor) is not above zero: the row then keeps its
// cells.
std::optional<Valuation> ValuePosition(const tagStockInfo& symbol, const shared::Quote& quote, bool buy,
                                       double openPrice, double lots, const LegLookup& legs);
std::optional<Valuation> CrossRateProfit(const tagStockInfo& symbol, const shared::Quote& quote, bool buy,
                                         double openPrice, double lots, const LegLookup& legs);
// The points between the current and the open price, in the symbol's
// pip (one decimal less than shown).
double PointsOf(bool buy, double current, double openPrice, int decimals);
// Cell 12 of a valued positions row.
std::string ProfitCell(double profit, double points);

// The USD legs of a pair named by its first six characters: "USD"+A, A+"USD",
// "USD"+B, B+"USD", without "USDUSD"; none for a name of 5 characters or fewer.
std::vector<std::string> UsdLegs(const std::string& name);

}  // namespace plugin::ui
