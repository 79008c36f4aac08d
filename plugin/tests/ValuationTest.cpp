// Live valuation of positions: the forex conventions, cross rates through
// their USD legs, other symbols at the last price, the zero-price guard,
// points and the codes' legs.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "plugin/ui/TicketRules.h"
#include "plugin/ui/Valuation.h"

using namespace plugin;
using namespace plugin::ui;

namespace {

// Only the fields that the valuations here depend on are set; `contract` is the number of units in
// one lot, 100000 unless a row says otherwise.
tagStockInfo Symbol(const char* showcode, int itemflag, int exchangeType, int showNum = 5, int contract = 100000) {
    tagStockInfo symbol;
    std::strcpy(symbol.showcode, showcode);
    symbol.itemflag = itemflag;
    symbol.Exchangetype = exchangeType;
    symbol.ShowNum = showNum;
    symbol.HYDX = contract;
    return symbol;
}

shared::Quote Quote(const char* shortName, double bid, double ask, double last) {
    shared::Quote quote{};
    std::strcpy(quote.short_name, shortName);
    quote.bid = bid;
    quote.ask = ask;
    quote.last = last;
    return quote;
}

// The returned lookup holds its own copy of the map, so it stays usable after the argument is
// gone. A name that is not in the map gives nullopt, which is how a row says that a leg has no
// quote.
LegLookup Legs(std::map<std::string, shared::Quote> quotes) {
    return [quotes](const std::string& name) -> std::optional<shared::Quote> {
        const auto found = quotes.find(name);
        if (found == quotes.end()) return std::nullopt;
        return found->second;
    };
}

}  // namespace

TEST(Valuation, EachConventionValuesAtTheSideThePositionClosesAt) {
    const auto none = Legs({});
    const auto usdJpy = Legs({{"USDJPY", Quote("USDJPY", 150.0, 150.0, 150.0)}});
    const auto jpyUsd = Legs({{"JPYUSD", Quote("JPYUSD", 0.0066, 0.0067, 0.0066)}});
    // EURUSD long is (1.10120 - 1.10000) * 100000 = 120. USDJPY earns yen, so its profit is
    // divided by its own price: 100000 / 151 is about 662.25. EURJPY is divided by a USDJPY leg or
    // multiplied by a JPYUSD leg: 1.1 * 100000 * 0.0066 = 726. The metal uses the last price,
    // (2005 - 2000) * 100 = 500, and neither bid nor ask.
    const struct {
        const char* name;
        tagStockInfo symbol;
        shared::Quote quote;
        bool buy;
        double open, lots;
        LegLookup legs;
        // False means no value may be returned: a needed price or leg is zero or absent, or the
        // convention has no rule. The profit and current columns of such a row are not read.
        bool valued;
        double profit, current;
    } cases[] = {
        {"EURUSD long", Symbol("EURUSD", 1, 2), Quote("EURUSD", 1.10100, 1.10120, 1.1011), true, 1.10000, 1, none, true,
         120.0, 1.10120},
        {"EURUSD short", Symbol("EURUSD", 1, 2), Quote("EURUSD", 1.09900, 1.09920, 1.0991), false, 1.10000, 2, none,
         true, 200.0, 1.09900},
        {"USDJPY long: divided by its own ask", Symbol("USDJPY", 1, 1, 3), Quote("USDJPY", 150.9, 151.0, 150.9), true,
         150.0, 1, none, true, 1.0 * 100000 / 151.0, 151.0},
        {"USDJPY short: divided by its own bid", Symbol("USDJPY", 1, 1, 3), Quote("USDJPY", 149.0, 149.1, 149.0), false,
         150.0, 1, none, true, 1.0 * 100000 / 149.0, 149.0},
        {"EURJPY through USDJPY", Symbol("EURJPY", 1, 3, 3), Quote("EURJPY", 160.9, 161.0, 161.0), true, 160.0, 1, usdJpy,
         true, 1.0 * 100000 / 150.0, 161.0},
        {"EURJPY through JPYUSD", Symbol("EURJPY", 1, 3, 3), Quote("EURJPY", 160.9, 161.0, 161.0), false, 162.0, 1,
         jpyUsd, true, (162.0 - 160.9) * 100000 * 0.0066, 160.9},
        {"EURJPY without legs", Symbol("EURJPY", 1, 3, 3), Quote("EURJPY", 160.9, 161.0, 161.0), true, 160.0, 1, none,
         false, 0, 0},
        {"a metal long at the last price", Symbol("XAUUSD", 2, 0, 2, 100), Quote("XAUUSD", 1990, 2010, 2005), true, 2000,
         1, none, true, 500.0, 2005},
        {"a forex convention without a rule", Symbol("EURUSD", 1, 7), Quote("EURUSD", 1.1, 1.1, 1.1), true, 1.0, 1, none,
         false, 0, 0},
        {"a zero ask", Symbol("USDJPY", 1, 1, 3), Quote("USDJPY", 150.0, 0, 150.0), true, 150.0, 1, none, false, 0, 0},
        {"a zero bid", Symbol("EURUSD", 1, 2), Quote("EURUSD", 0, 1.1, 1.1), false, 1.0, 1, none, false, 0, 0},
        {"a zero leg", Symbol("EURJPY", 1, 3, 3), Quote("EURJPY", 160.9, 161.0, 161.0), true, 160.0, 1,
         Legs({{"USDJPY", Quote("USDJPY", 0, 0, 0)}}), false, 0, 0},
        {"a zero last", Symbol("XAUUSD", 2, 0, 2, 100), Quote("XAUUSD", 1990, 2010, 0), true, 2000, 1, none, false, 0,
         0},
    };
    for (const auto& c : cases) {
        const std::optional<Valuation> value = ValuePosition(c.symbol, c.quote, c.buy, c.open, c.lots, c.legs);
        // Stops the test on a mismatch, so the lines below never read a value that is not there.
        ASSERT_EQ(value.has_value(), c.valued) << c.name;
        if (!value) continue;
        // Profit goes through products and quotients of binary fractions and gets a tolerance,
        // while the current price should be one of the quoted prices and is held to double
        // equality.
        EXPECT_NEAR(value->profit, c.profit, 1e-6) << c.name;
        EXPECT_DOUBLE_EQ(value->current, c.current) << c.name;
        // Among the valued rows, those with Exchangetype 3 must carry a note and the others must
        // not.
        EXPECT_EQ(value->note.empty(), c.symbol.Exchangetype != 3) << c.name << ": cross rates are logged";
    }
}

TEST(Valuation, APositionsCellShowsProfitAndPointsInTheSymbolsPip) {
    // A pip is ten units of the last shown decimal. At five decimals that is 0.0001, so 0.0012
    // makes 12 points; at three it is 0.01, and a short whose price rose by 0.05 stands at -5.
    EXPECT_EQ(ProfitCell(120.0, PointsOf(true, 1.10120, 1.10000, 5)), "120.00/12");
    EXPECT_EQ(ProfitCell(-35.5, PointsOf(false, 151.05, 151.0, 3)), "-35.50/-5");
    EXPECT_DOUBLE_EQ(PointsOf(true, 12.0, 10.0, 0), 2.0) << "no decimals: the price distance itself";
}

TEST(Valuation, ThePairsUsdLegsLeaveOutUsdAgainstItself) {
    // The code is read as two halves of three letters, and each half other than USD gives both
    // quoting orders. A suffix such as ".m" is ignored, and "GOLD" is too short to hold two
    // halves.
    EXPECT_EQ(UsdLegs("EURJPY"), (std::vector<std::string>{"USDEUR", "EURUSD", "USDJPY", "JPYUSD"}));
    EXPECT_EQ(UsdLegs("EURUSD.m"), (std::vector<std::string>{"USDEUR", "EURUSD"}));
    EXPECT_TRUE(UsdLegs("GOLD").empty());
    EXPECT_STREQ(DirectionText(0), "多");
    EXPECT_STREQ(DirectionText(1), "空");
    // Only 0 and 1 have a direction of their own; the test expects the "unknown" text for another
    // number.
    EXPECT_STREQ(DirectionText(5), "未知");
}
