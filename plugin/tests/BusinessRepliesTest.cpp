/*
 * Feeds JSON replies to Business and checks what becomes of them. CheckReply judges the envelope,
 * sets the message for the user and files the rows as text under a group key and a row key.
 * ProcessReply goes on to convert the rows into typed orders, positions, trades, quotes and
 * symbols, which the Find and ForEach methods return. The first fixture sets identity values
 * because they serve as group keys; the second tests the conversion field by field.
 */
#include <gtest/gtest.h>

#include <string>

#include "plugin/model/Business.h"
#include "plugin/tests/PluginTestSupport.h"

namespace {
using namespace plugin;

// Gives each test a fresh Business with one known reply status, -10, and distinct identity values,
// so a row filed under the wrong identity is noticed.
class PluginReplies : public ::testing::Test {
protected:
    PluginReplies() {
        folder.WriteConfiguration("<setup><business><interface_http url=\"u\"><interface_response_type>"
                                  "<node key=\"-10\" value=\"no margin\"/></interface_response_type>"
                                  "</interface_http></business></setup>");
        // Built only after the configuration is written, because the constructor reads it.
        business = std::make_unique<Business>(&TheGlobal());
        // Too large for 32 bits, so a key narrowed on the way would not be found again.
        business->account = 8800000001;
        business->raceNo = 7;
        business->loginCode = 42;
    }
    std::string Value(ReplyTable& table, int64_t group, int64_t row, const std::string& member) {
        std::string text = "<none>";
        table.visit(group, [&](const int64_t&, ReplyGroup& rows) {
            rows.visit(row, [&](const int64_t&, ReplyRow& r) {
                r.visit(member, [&](const std::string&, std::string& v) { text = v; });
            });
        });
        return text;
    }
    // A missing group gives the largest size_t and a group without rows gives 0, so a test can
    // tell whether the reply was filed at all.
    size_t Rows(ReplyTable& table, int64_t group) {
        size_t n = 0;
        bool found = table.visit(group, [&](const int64_t&, ReplyGroup& rows) { n = rows.size(); });
        return found ? n : static_cast<size_t>(-1);
    }
    // Declared before the Business, so the folder is destroyed after it.
    plugin::testing::ScopedHostFolder folder;
    std::unique_ptr<Business> business;
};

// A status must be an integer of 32 bits or a text that starts with one; anything else gives -2,
// and a negative status gives -3. 4294967296 is 2 to the 32nd: cut to 32 bits it would be 0 and
// pass for success. A positive status gives 0, yet its rows are not filed.
TEST_F(PluginReplies, TheEnvelopesThatAreRefusedChangeNothing) {
    struct Case {
        const char* reply;
        int result;
    } cases[] = {
        {"", -2},
        {"not json", -2},
        {"[{\"status\":0}]", -2},
        {"{\"status\":0} trailing", -2},
        {"{}", -2},
        {"{\"status\":null}", -2},
        {"{\"status\":true}", -2},
        {"{\"status\":0.5}", -2},
        {"{\"status\":4294967296}", -2},
        {"{\"status\":{}}", -2},
        {"{\"status\":\"abc\"}", -2},  // a text without leading digits is no success
        {"{\"status\":\"\"}", -2},
        {"{\"status\":1,\"results\":[{\"ticket\":5}]}", 0},
        {"{\"status\":-10}", -3},
        {"{\"status\":\"-10x\"}", -3},
        {"{\"status\":-11}", -3},
    };
    for (const Case& c : cases) {
        std::string message;
        EXPECT_EQ(business->CheckReply(RequestPositions, c.reply, business->positionReplies, message), c.result)
            << c.reply;
        // Positions are not an order action, so even the status with a configured text yields no
        // message.
        EXPECT_EQ(message, "") << c.reply;
        EXPECT_EQ(business->positionReplies.size(), 0u) << c.reply;
    }
}

// An order action reports its own success text, or the configured text of a negative status. A
// status without a configured text, such as -11, leaves the message empty, and so does a success
// whose results member is null.
TEST_F(PluginReplies, MessagesOfTheOrderActions) {
    struct Case {
        int64_t type;
        const char* reply;
        const char* message;
    } cases[] = {
        {RequestCancelOrder, "{\"status\":\"0\"}", "撤单完成"},
        {RequestModifyOrder, "{\"status\":0}", "设置完成"},
        {RequestModifyPosition, "{\"status\":0}", "设置完成"},
        {RequestPlacePendingOrder, "{\"status\":0}", "挂单完成"},
        {RequestPlaceMarketOrder, "{\"status\":0}", "下单完成"},
        {RequestPlaceMarketOrder, "{\"status\":0,\"results\":null}", ""},
        {RequestClosePosition, "{\"status\":0,\"results\":{}}", "平仓完成"},
        {RequestPlacePendingOrder, "{\"status\":-10}", "no margin"},
        {RequestPlacePendingOrder, "{\"status\":-11}", ""},
        {RequestPendingOrders, "{\"status\":-10}", ""},  // lists only log it
        {RequestSymbols, "{\"status\":0}", ""},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a text left by the one before cannot satisfy the check.
        std::string message;
        business->CheckReply(c.type, c.reply, business->actionReplies, message);
        EXPECT_EQ(message, c.message) << c.type << " " << c.reply;
    }
}

// Rows hold text, whatever the JSON kind was. A fractional number passes through float and is
// printed with six decimals, so 1850.45 becomes 1850.449951, while the same price sent as a string
// keeps its characters. True and false become 1 and 0; null, objects and arrays become an empty
// text.
TEST_F(PluginReplies, ValuesBecomeTextByTheirKind) {
    std::string message;
    ASSERT_EQ(business->CheckReply(RequestQuotes,
                                   "{\"status\":0,\"results\":[{\"code\":1001,\"inPrice\":1850.45,"
                                   "\"outPrice\":\"1850.45\",\"t\":true,\"f\":false,\"n\":null,\"o\":{},"
                                   "\"a\":[1],\"neg\":-3,\"big\":1e39,\"huge\":18446744073709551615}]}",
                                   business->quoteReplies, message),
              0);
    struct Case {
        const char* member;
        const char* text;
    } cases[] = {
        {"inPrice", "1850.449951"}, {"outPrice", "1850.45"}, {"t", "1"},     {"f", "0"},
        {"n", ""},                  {"o", ""},               {"a", ""},      {"neg", "-3"},
        {"huge", "18446744073709551615"},
    };
    // The first quote reply is filed under group 0, and the row key is the quote's code.
    for (const Case& c : cases) EXPECT_EQ(Value(business->quoteReplies, 0, 1001, c.member), c.text) << c.member;
    // 1e39 is beyond the range of float, so a narrowed value would print as infinity. The double
    // nearest to it lies just below, hence the leading nines.
    EXPECT_EQ(Value(business->quoteReplies, 0, 1001, "big").substr(0, 5), "99999");
}

// The member that supplies the row key depends on the request type, and its name is matched
// without regard to case. The group key is the login code for race lists, the race number for race
// accounts and the account for account information.
TEST_F(PluginReplies, RowsAreKeyedByTheirTypesMemberAndGrouped) {
    std::string message;
    business->CheckReply(RequestRaceList,
                         "{\"status\":0,\"results\":[{\"raceNo\":7,\"IS_SP\":1},{\"raceNo\":8,\"is_sp\":0},"
                         "{\"raceno\":\"x\"},5,{\"RACENO\":\"9\",\"raceName\":\"n\"}]}",
                         business->raceReplies, message);
    // Of five elements, races 8 and 9 remain. Race 7 is dropped for its is_sp of 1, "x" gives no
    // number, and the bare 5 is not an object.
    EXPECT_EQ(Rows(business->raceReplies, 42), 2u);
    EXPECT_EQ(Value(business->raceReplies, 42, 9, "raceName"), "n");
    EXPECT_EQ(Value(business->raceReplies, 42, 7, "raceNo"), "<none>");
    business->CheckReply(RequestRaceList, "{\"status\":0,\"results\":[{\"raceNo\":7,\"is_sp\":\"1\"}]}",
                         business->raceReplies, message);
    // The second reply replaced the whole group: its only race is dropped, so races 8 and 9 are
    // gone, but the group itself exists.
    EXPECT_EQ(Rows(business->raceReplies, 42), 0u);
    business->CheckReply(RequestRaceAccounts, "{\"status\":0,\"results\":[{\"account\":8800000001}]}",
                         business->raceAccountReplies, message);
    EXPECT_EQ(Value(business->raceAccountReplies, 7, 8800000001, "account"), "8800000001");
    business->CheckReply(RequestAccountInfo, "{\"status\":0,\"results\":{\"account\":0,\"balance\":5}}",
                         business->accountInfoReplies, message);
    // The reply names account 0, yet the row is found under the account held by the business
    // state.
    EXPECT_EQ(Value(business->accountInfoReplies, 8800000001, 8800000001, "balance"), "5");
    business->CheckReply(RequestPlaceMarketOrder, "{\"status\":0,\"results\":[{\"ticket\":1}]}",
                         business->actionReplies, message);
    // The group is created, but the rows of an order action's reply are not kept.
    EXPECT_EQ(Rows(business->actionReplies, 0), 0u);
}

// Orders mirror the last reply, so an empty list removes them. Closed trades are different: an
// empty page leaves the trades already held.
TEST_F(PluginReplies, AnEmptyListEmptiesOrdersButLeavesTheTradePage) {
    std::string message;
    const char* orders = "{\"status\":0,\"results\":[{\"ticket\":5000000001,\"symbol\":\"XAU\",\"volume\":0.5,"
                         "\"type\":1,\"open_price\":\"1850.5\"}]}";
    // Must be set before the reply is processed, because the conversion looks up the order's host
    // code by its symbol.
    business->hostCodeByShowcode.set("XAU", "GC1");
    business->ProcessReply(RequestPendingOrders, orders, message);
    auto order = business->FindOrder(5000000001);
    ASSERT_TRUE(order.has_value());
    EXPECT_STREQ(order->mtName, "GC1");
    EXPECT_EQ(order->open_price, 1850.5);
    EXPECT_EQ(order->type, 1);
    business->ProcessReply(RequestPendingOrders, "{\"status\":0,\"results\":[]}", message);
    EXPECT_FALSE(business->FindOrder(5000000001).has_value());
    business->ProcessReply(RequestPendingOrders, orders, message);
    business->ProcessReply(RequestPendingOrders, "garbage", message);
    // An unreadable reply also empties the orders; the previous list is not kept.
    EXPECT_FALSE(business->FindOrder(5000000001).has_value());

    // Both trades close at the same second, so a table with unique keys would hold just one of
    // them.
    const char* trades = "{\"status\":0,\"results\":[{\"ticket\":1,\"close_time\":\"2024-05-01 10:00:00\"},"
                         "{\"ticket\":2,\"close_time\":\"2024-05-01 10:00:00\"}]}";
    business->ProcessReply(RequestClosedTrades, trades, message);
    business->ProcessReply(RequestClosedTrades, "{\"status\":0,\"results\":[]}", message);
    int count = 0;
    business->ForEachRecentTrade([&](tagTradeField&) { ++count; });
    EXPECT_EQ(count, 2);
}

// Quotes are merged by code over successive replies, while the raw reply groups behind them are
// limited in number. Symbols fill two tables: the records by host code, and the mapping from
// showcode to host code.
TEST_F(PluginReplies, QuotesAndSymbolsConvertIntoTheirTables) {
    std::string message;
    business->ProcessReply(RequestQuotes,
                           "{\"status\":0,\"results\":[{\"code\":1001,\"symbol\":\"XAU\",\"inPrice\":1,\"outPrice\":2},"
                           "{\"code\":1002,\"symbol\":\"XAG\",\"inPrice\":3}]}",
                           message);
    business->ProcessReply(RequestQuotes, "{\"status\":0,\"results\":[{\"code\":1001,\"inPrice\":5}]}", message);
    EXPECT_EQ(business->FindApiQuote(1001)->inPrice, 5);
    EXPECT_EQ(business->FindApiQuote(1002)->inPrice, 3);  // kept from the earlier reply
    // Forty more replies put pressure on the limit of raw groups; the converted quote must still
    // show the newest price.
    for (int i = 0; i < 40; ++i)
        business->ProcessReply(RequestQuotes, "{\"status\":0,\"results\":[{\"code\":1001,\"inPrice\":6}]}", message);
    EXPECT_LE(business->quoteReplies.size(), kQuoteReplyGroupLimit);
    EXPECT_EQ(business->FindApiQuote(1001)->inPrice, 6);

    business->ProcessReply(RequestSymbols,
                           "{\"status\":0,\"results\":[{\"currencycode\":1001,\"currencyCode\":1001,\"mtName\":\"GC1\","
                           "\"showcode\":\"XAU\",\"itemflag\":2,\"ShowNum\":2,\"points\":0.01,\"Exchangetype\":3,"
                           "\"HYDX\":100,\"currencyName\":\"a-name-longer-than-its-field\"}]}",
                           message);
    auto symbol = business->FindSymbol("GC1");
    ASSERT_TRUE(symbol.has_value());
    EXPECT_EQ(symbol->currencyCode, 1001);
    EXPECT_EQ(symbol->itemflag, 2);
    EXPECT_EQ(symbol->HYDX, 100);
    EXPECT_EQ(std::string(symbol->currencyName), "a-name-longer-than-");  // cut to its 20-byte field
    std::string host;
    business->hostCodeByShowcode.visit("XAU", [&](const std::string&, std::string& v) { host = v; });
    // Nothing in this test set the mapping by hand, so it comes from the symbol reply. Orders,
    // positions and trades take their host code from it.
    EXPECT_EQ(host, "GC1");
}

}  // namespace

namespace {
using namespace plugin;

// Starts from an empty setup, which is enough for converting rows, and knows one showcode, XAU.
class PluginConversions : public ::testing::Test {
protected:
    PluginConversions() {
        folder.WriteConfiguration("<setup/>");
        business = std::make_unique<Business>(&TheGlobal());
        business->account = 9;
        business->hostCodeByShowcode.set("XAU", "GC1");
    }
    // Wraps a single row in a success envelope; the message is dropped, since these tests look at
    // the records only.
    void Process(int64_t type, const std::string& row) {
        std::string message;
        business->ProcessReply(type, "{\"status\":0,\"results\":[" + row + "]}", message);
    }
    plugin::testing::ScopedHostFolder folder;
    std::unique_ptr<Business> business;
};

// Each member gets a value of its own where possible, so two swapped fields would show up. Numbers
// arrive both as JSON numbers and as text, and both forms must convert.
TEST_F(PluginConversions, EveryKeyOfEachRecordKindFillsItsField) {
    Process(RequestClosedTrades,
            "{\"ticket\":\"9000000001\",\"close_time\":\"c\",\"open_time\":\"o\",\"symbol\":\"XAU\",\"open_price\":1.5,"
            "\"close_price\":\"2.5\",\"point\":3,\"profit\":\"-4\",\"sl\":5,\"tp\":6,\"volume\":\"0.7\",\"type\":\"1x\","
            "\"Ticket\":1}");
    tagTradeField trade{};
    business->ForEachRecentTrade([&](tagTradeField& t) { trade = t; });
    // Here the member name is matched exactly: the extra "Ticket" of 1 does not displace "ticket".
    // The value also needs more than 32 bits.
    EXPECT_EQ(trade.ticket, 9000000001);
    EXPECT_STREQ(trade.close_time, "c");
    EXPECT_STREQ(trade.open_time, "o");
    EXPECT_STREQ(trade.mtName, "GC1");
    EXPECT_DOUBLE_EQ(trade.open_price, 1.5);
    EXPECT_DOUBLE_EQ(trade.close_price, 2.5);
    EXPECT_DOUBLE_EQ(trade.point, 3);
    EXPECT_DOUBLE_EQ(trade.profit, -4);
    EXPECT_DOUBLE_EQ(trade.sl, 5);
    EXPECT_DOUBLE_EQ(trade.tp, 6);
    EXPECT_DOUBLE_EQ(trade.volume, 0.7);
    // Reading stops at the first character that is no digit, so "1x" gives 1.
    EXPECT_EQ(trade.type, 1);

    Process(RequestPositions,
            "{\"ticket\":12,\"open_time\":\"t\",\"symbol\":\"XAG\",\"open_price\":\"x\",\"profit\":2,\"sl\":3,\"tp\":4,"
            "\"volume\":5,\"type\":0,\"current_price\":99}");
    auto position = business->FindPosition(12);
    ASSERT_TRUE(position.has_value());
    EXPECT_STREQ(position->open_time, "t");
    EXPECT_STREQ(position->mtName, "");  // not a known showcode
    // A text without a number, here "x", converts to 0 and does not reject the row.
    EXPECT_DOUBLE_EQ(position->open_price, 0);
    EXPECT_DOUBLE_EQ(position->profit, 2);
    EXPECT_DOUBLE_EQ(position->tp, 4);
    EXPECT_DOUBLE_EQ(position->volume, 5);
    EXPECT_DOUBLE_EQ(position->current_price, 0);  // no reply member fills it

    Process(RequestPendingOrders,
            "{\"ticket\":13,\"expiration\":\"e\",\"open_time\":\"t\",\"symbol\":\"XAU\",\"open_price\":1,\"profit\":2,"
            "\"sl\":3,\"tp\":4,\"volume\":5,\"type\":1}");
    auto order = business->FindOrder(13);
    ASSERT_TRUE(order.has_value());
    EXPECT_STREQ(order->expiration, "e");
    EXPECT_STREQ(order->mtName, "GC1");
    EXPECT_DOUBLE_EQ(order->sl, 3);
    EXPECT_EQ(order->type, 1);

    Process(RequestQuotes, "{\"code\":-1,\"symbol\":\"S\",\"inPrice\":1,\"outPrice\":2,\"tradePrice\":3,\"time\":\"T\"}");
    // Sign extension would have filed the quote under 0xFFFFFFFFFFFFFFFF, and this lookup would
    // find nothing.
    auto quote = business->FindApiQuote(0xFFFFFFFFull);  // the 32-bit code, zero-extended
    ASSERT_TRUE(quote.has_value());
    EXPECT_STREQ(quote->symbol, "S");
    EXPECT_STREQ(quote->time, "T");
    EXPECT_DOUBLE_EQ(quote->tradePrice, 3);
}

}  // namespace
