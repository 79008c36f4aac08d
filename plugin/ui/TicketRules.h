#pragma once
// The order ticket's arithmetic and checks, apart from its controls: the
// steps of the + and - buttons, the fill from the order price, and the
// checks an order passes before it is sent.
#include <string>
#include <vector>

#include "plugin/model/Records.h"

namespace plugin::ui {

// Fixed-point text with `decimals` decimals (64 bytes at most); `trim`
// drops trailing zeros and then a trailing point.
std::string FormatFixed(double value, int decimals, bool trim);
// The parts of a text between blanks.
std::vector<std::string> SplitByBlank(const std::string& text);
// A control's number: text that is no number reads as 0.
double ReadNumber(const std::string& text);

enum class Direction { None, Buy, Sell };
// The request's order type: sell 1, buy or neither 0.
int OrderTypeOf(Direction direction);

struct SymbolSteps {
    double priceStep = 0;
    double lotStep = 0;
    double minimumLots = 0;
    double fillDistance = 0;
    int decimals = 0;
};
SymbolSteps StepsOf(const tagStockInfo& symbol);

// One click of a + or - button on an input holding `text`; `floorText` is
// written when - reaches 0 or below.
std::string Step(const std::string& text, bool plus, double step, int decimals, const char* floorText);

struct FillPrices {
    double limit = 0;  // the pending ticket only
    double takeProfit = 0;
    double stopLoss = 0;
};
FillPrices FillMarket(double price, Direction direction, double distance);
// `hasLimit` false: the limit input is missing and the take-profit starts
// from the price itself.
FillPrices FillPending(double price, Direction direction, double distance, bool hasLimit);

// The messages of the checks.
inline constexpr const char* kLimitEmpty = "挂单价格不能为空";
inline constexpr const char* kLimitZero = "挂单价格不能为零";
inline constexpr const char* kExpiryEmpty = "有效期不能为空";
inline constexpr const char* kExpiryFormat = "有效期格式不正确";
inline constexpr const char* kLotsTooFew = "该品种最小成交量不合法.";
inline constexpr const char* kStopsWrongSide = "当前价格与'止盈/止损'价格关系不合理.";

// Null when the expiry text passes, else its message.
const char* CheckExpiry(const std::string& text);
// Null when the stops sit on the right sides of the current price `last`
// (checked only when one of them is set), else the message.
const char* CheckStops(Direction direction, double last, double stopLoss, double takeProfit);
// What the ticket's page reads before it sends.
struct TicketInput {
    Direction direction = Direction::None;
    double lots = 0;
    double stopLoss = 0;
    double takeProfit = 0;
    std::string limitText;   // pending only
    std::string expiryText;  // pending only
};
// Null when the order may be sent; kStopQuietly when no known symbol is
// chosen (`steps` null); otherwise the message. `last` is the host quote's
// last price when there is one.
inline constexpr const char* kStopQuietly = "";
const char* CheckMarketOrder(const TicketInput& input, const SymbolSteps* steps, const double* last);
const char* CheckPendingOrder(const TicketInput& input, const SymbolSteps* steps, const double* last);

}  // namespace plugin::ui
