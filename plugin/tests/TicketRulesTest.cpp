// The order ticket's arithmetic and checks: steps, fills, the checks'
// messages and the fixed-point texts.
#include <gtest/gtest.h>

#include "plugin/ui/TicketRules.h"

using namespace plugin;
using namespace plugin::ui;

namespace {

// StepsOf reads just these two fields, so a test can describe a symbol by its shown decimals and
// its kind alone.
tagStockInfo Symbol(int showNum, int itemflag) {
    tagStockInfo symbol;
    symbol.ShowNum = showNum;
    symbol.itemflag = itemflag;
    return symbol;
}

}  // namespace

TEST(TicketRules, FormatFixedPrintsItsDecimalsAndTrimsOnlyWhenAsked) {
    // A null text marks the row whose digits are not compared. 12.0 at one decimal prints as
    // "12.0", loses the zero and then the point; at no decimals trimming is skipped, so a whole
    // number keeps its own zeros. -3.25 is exact in binary, a true tie, and goes to the even
    // digit: -3.2.
    const struct {
        double value;
        int decimals;
        bool trim;
        const char* text;
    } cases[] = {{12.0, 1, true, "12"},   {12.30, 1, true, "12.3"}, {0.5, 2, false, "0.50"},
                 {12.0, 0, true, "12"},   {-3.25, 1, false, "-3.2"}, {1e300, 2, false, nullptr}};
    for (const auto& c : cases) {
        const std::string text = FormatFixed(c.value, c.decimals, c.trim);
        // 1e300 needs over 300 digits, but the buffer holds 63 characters and the closing zero, so
        // the text is cut and only its length is checked.
        if (c.text) EXPECT_EQ(text, c.text) << c.value;
        else EXPECT_LT(text.size(), 64u) << "a huge value stays within the 64-byte buffer";
    }
}

TEST(TicketRules, AStepAddsOrTakesOneStepAndFloorsAtZero) {
    // 0.00002 less 0.00001 leaves one unit at five decimals and is printed; 0.00001 less 0.00001
    // leaves none and gives floorText exactly as passed. That is why the floor reads "0" in some
    // rows and "0.00" in another, whatever the decimals.
    const struct {
        const char* text;
        bool plus;
        int showNum, itemflag;
        bool price;
        const char* floorText;
        const char* result;
    } cases[] = {
        {"1.10000", true, 5, 1, true, "0", "1.10001"},
        {"0.00001", false, 5, 1, true, "0", "0"},
        {"0.00002", false, 5, 1, true, "0", "0.00001"},
        {"0.0", true, 5, 2, false, "0", "1.00000"},   // lots of a non-forex symbol step by 1
        {"0.0", true, 5, 1, false, "0", "0.10000"},   // forex lots step by 0.1
        {"0.1", false, 2, 1, false, "0.00", "0.00"},  // the pending lots' floor
        {"abc", true, 2, 3, false, "0", "1.00"},      // no number reads as 0
        {"5", true, 0, 2, true, "0", "6"},
    };
    for (const auto& c : cases) {
        const SymbolSteps steps = StepsOf(Symbol(c.showNum, c.itemflag));
        // Lots are printed with the symbol's price decimals too, so 0.0 lots plus 1 reads 1.00000
        // at five decimals.
        EXPECT_EQ(Step(c.text, c.plus, c.price ? steps.priceStep : steps.lotStep, steps.decimals, c.floorText), c.result)
            << c.text << (c.plus ? " +" : " -");
    }
}

TEST(TicketRules, TheFillsMoveByTheirDistanceFromTheOrderPrice) {
    const SymbolSteps steps = StepsOf(Symbol(5, 1));
    EXPECT_DOUBLE_EQ(steps.fillDistance, 0.001);
    // The limit moves by a tenth of the distance, 1.23450 + 0.0001 = 1.23460, and the take-profit
    // goes on from there by 0.001 to 1.23560. The stop-loss is taken from the price itself,
    // 1.23450 - 0.001 = 1.23350, not from the limit.
    const FillPrices pending = FillPending(1.23450, Direction::Buy, steps.fillDistance, true);
    EXPECT_EQ(FormatFixed(pending.limit, 5, false), "1.23460");
    EXPECT_EQ(FormatFixed(pending.takeProfit, 5, false), "1.23560");
    EXPECT_EQ(FormatFixed(pending.stopLoss, 5, false), "1.23350");
    const FillPrices noLimit = FillPending(1.23450, Direction::Sell, steps.fillDistance, false);
    EXPECT_EQ(FormatFixed(noLimit.takeProfit, 5, false), "1.23350") << "without the limit input the price is the base";
    const FillPrices market = FillMarket(1.2, Direction::Sell, steps.fillDistance);
    EXPECT_EQ(FormatFixed(market.takeProfit, 5, false), "1.19900");
    EXPECT_EQ(FormatFixed(market.stopLoss, 5, false), "1.20100");
    // With no direction both results are the price untouched, so the doubles can be compared
    // without going through text.
    const FillPrices neither = FillMarket(1.2, Direction::None, steps.fillDistance);
    EXPECT_DOUBLE_EQ(neither.takeProfit, 1.2);
    EXPECT_DOUBLE_EQ(neither.stopLoss, 1.2);
}

TEST(TicketRules, AnOrderPassesOrStopsWithTheFirstFailedChecksMessage) {
    const SymbolSteps forex = StepsOf(Symbol(5, 1)), metal = StepsOf(Symbol(2, 3)), other = StepsOf(Symbol(2, 4));
    const double last = 1.2;
    // With the last price at 1.2, a buy needs its stop-loss below and its take-profit above. A
    // stop left at 0 beside a set one is compared as the price 0, so a buy with no take-profit
    // fails on 1.2 < 0. The row with an empty limit, a bad expiry and no symbol pins the order of
    // the checks: the limit is reported first.
    const struct {
        const char* name;
        bool pending;
        TicketInput input;
        const SymbolSteps* steps;
        // Null means there is no quote, and then the stops are not judged: a buy with its
        // stop-loss at 5 passes.
        const double* last;
        const char* message;
    } cases[] = {
        {"buy with its stops around the price", false, {Direction::Buy, 1, 1.1, 1.3, "", ""}, &forex, &last, nullptr},
        {"buy's take-profit at the price", false, {Direction::Buy, 1, 1.1, 1.2, "", ""}, &forex, &last, kStopsWrongSide},
        {"buy with a stop-loss and no take-profit", false, {Direction::Buy, 1, 1.1, 0, "", ""}, &forex, &last,
         kStopsWrongSide},
        {"sell without a stop-loss", false, {Direction::Sell, 1, 0, 1.1, "", ""}, &forex, &last, kStopsWrongSide},
        {"sell with its stops around the price", false, {Direction::Sell, 1, 1.3, 1.1, "", ""}, &forex, &last, nullptr},
        {"no stops", false, {Direction::Buy, 1, 0, 0, "", ""}, &forex, &last, nullptr},
        {"stops without a host quote", false, {Direction::Buy, 1, 5, 0, "", ""}, &forex, nullptr, nullptr},
        {"0.1 lots of a metal", false, {Direction::Buy, 0.1, 0, 0, "", ""}, &metal, &last, kLotsTooFew},
        {"1 lot of a metal", false, {Direction::Buy, 1, 0, 0, "", ""}, &metal, &last, nullptr},
        {"0.1 lots of another kind", false, {Direction::Buy, 0.1, 0, 0, "", ""}, &other, &last, nullptr},
        {"no lots", false, {Direction::Buy, 0, 0, 0, "", ""}, &forex, &last, kLotsTooFew},
        {"no symbol", false, {Direction::Buy, 1, 0, 0, "", ""}, nullptr, &last, kStopQuietly},
        {"pending without a limit", true, {Direction::Buy, 1, 0, 0, "", "2024-01-01"}, &forex, &last, kLimitEmpty},
        {"pending at a zero limit", true, {Direction::Buy, 1, 0, 0, "0.0", "2024-01-01"}, &forex, &last, kLimitZero},
        {"pending without expiry", true, {Direction::Buy, 1, 0, 0, "1.1", ""}, &forex, &last, kExpiryEmpty},
        {"pending, expiry 8 characters", true, {Direction::Buy, 1, 0, 0, "1.1", "2024-1-1"}, &forex, &last, nullptr},
        {"pending, expiry with slashes", true, {Direction::Buy, 1, 0, 0, "1.1", "2024/01/01"}, &forex, &last,
         kExpiryFormat},
        {"pending, expiry 11 characters", true, {Direction::Buy, 1, 0, 0, "1.1", "2024-01-011"}, &forex, &last,
         kExpiryFormat},
        {"pending, no calendar check", true, {Direction::Buy, 1, 0, 0, "1.1", "2024-99-99"}, &forex, &last, nullptr},
        {"pending checks its limit before the symbol", true, {Direction::Buy, 1, 0, 0, "", "x"}, nullptr, &last,
         kLimitEmpty},
        {"pending without symbol", true, {Direction::Buy, 1, 0, 0, "1.1", "2024-01-01"}, nullptr, &last, kStopQuietly},
        {"pending's stops against the last price", true, {Direction::Buy, 1, 1.25, 1.3, "1.0", "2024-01-01"}, &forex,
         &last, kStopsWrongSide},
    };
    for (const auto& c : cases) {
        const char* message = c.pending ? CheckPendingOrder(c.input, c.steps, c.last)
                                        : CheckMarketOrder(c.input, c.steps, c.last);
        // Null and kStopQuietly are different results: null lets the order go, the other stops it.
        // Passing is therefore compared as a pointer and a failure by its characters, with
        // "(passes)" in place of null so that a mismatch can be printed.
        if (c.message == nullptr) EXPECT_EQ(message, nullptr) << c.name << ": " << message;
        else EXPECT_STREQ(message ? message : "(passes)", c.message) << c.name;
    }
    EXPECT_EQ(OrderTypeOf(Direction::Sell), 1);
    EXPECT_EQ(OrderTypeOf(Direction::Buy), 0);
    // Having no direction shares 0 with a buy, so the number alone cannot tell the two apart.
    EXPECT_EQ(OrderTypeOf(Direction::None), 0);
}

TEST(TicketRules, SplitByBlankKeepsTheWordsBetweenBlanks) {
    EXPECT_EQ(SplitByBlank("2024-05-01 09:30:00"), (std::vector<std::string>{"2024-05-01", "09:30:00"}));
    // Leading, doubled and trailing blanks yield no empty parts, since stream extraction skips
    // whitespace before each word.
    EXPECT_EQ(SplitByBlank("  a  b "), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(SplitByBlank("").empty());
}
