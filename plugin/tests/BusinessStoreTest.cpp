/*
 * Checks how a Business looks up and walks its stored orders, positions, trades and host quotes.
 * The first three are kept in one table per account; the tests file a whole table under account
 * 77, and the walks read the table of whatever account is current. Each test fills the tables by
 * hand, so no service or window takes part.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "plugin/model/Business.h"
#include "plugin/tests/PluginTestSupport.h"

namespace {
using namespace plugin;

class PluginStore : public ::testing::Test {
protected:
    PluginStore() {
        folder.WriteConfiguration("<setup/>");
        business = std::make_unique<Business>(&TheGlobal());
        business->account = 77;
    }
    plugin::testing::ScopedHostFolder folder;
    std::unique_ptr<Business> business;
};

TEST_F(PluginStore, OrdersAreVisitedHighestTicketFirstOnCopies) {
    OrderTable table;
    // The insertion order 7, 12, 9 is neither ascending nor descending, so the expected 12, 9, 7
    // can only come from the walk.
    for (int64_t ticket : {7, 12, 9}) {
        tagOrderField order;
        order.ticket = ticket;
        order.profit = 1;
        table.set(static_cast<uint64_t>(ticket), order);
    }
    business->orders.set(77, table);
    std::vector<int64_t> seen;
    business->ForEachOrder([&](tagOrderField& order) {
        seen.push_back(order.ticket);
        // Writes to the walk's copy; the stored profit must still be 1 afterwards.
        order.profit = 99;
    });
    EXPECT_EQ(seen, (std::vector<int64_t>{12, 9, 7}));
    EXPECT_EQ(business->FindOrder(9)->profit, 1);
    EXPECT_FALSE(business->FindOrder(8).has_value());
    // Only the current account changes, not the tables, so switching back to 77 finds the orders
    // again.
    business->account = 78;
    seen.clear();
    business->ForEachOrder([&](tagOrderField& order) { seen.push_back(order.ticket); });
    EXPECT_TRUE(seen.empty());
    business->account = 77;
    EXPECT_TRUE(business->FindOrder(12).has_value());
}

TEST_F(PluginStore, PositionsAreVisitedLatestOpenTimeFirst) {
    PositionTable table;
    // Tickets 2 and 3 share the latest time, so their mutual order is left open and only ticket 1
    // is checked, as last.
    const char* times[] = {"2024-05-01 09:00:00", "2024-05-02 08:00:00", "2024-05-02 08:00:00"};
    for (int i = 0; i < 3; ++i) {
        tagPositionField position;
        position.ticket = i + 1;
        std::strcpy(position.open_time, times[i]);
        table.set(position.ticket, position);
    }
    business->positions.set(77, table);
    std::vector<int64_t> seen;
    business->ForEachPosition([&](tagPositionField& position) { seen.push_back(position.ticket); });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.back(), 1);
    EXPECT_EQ(business->FindPosition(2)->ticket, 2);
}

TEST_F(PluginStore, RecentTradesAreAtMostTwentyLatestFirst) {
    for (int count : {25, 3}) {
        TradeTable table;
        for (int i = 0; i < count; ++i) {
            tagTradeField trade;
            trade.ticket = i;
            // Two-digit minutes make text order equal time order up to i = 24.
            std::snprintf(trade.close_time, sizeof trade.close_time, "2024-05-01 10:%02d:00", i);
            table.insert(trade.close_time, trade);
        }
        business->trades.set(77, table);
        std::vector<int64_t> seen;
        business->ForEachRecentTrade([&](tagTradeField& trade) { seen.push_back(trade.ticket); });
        // With 25 trades the walk stops at 20 and starts at ticket 24; with 3 it gives all three,
        // starting at ticket 2.
        ASSERT_EQ(seen.size(), static_cast<size_t>(std::min(count, 20)));
        EXPECT_EQ(seen.front(), count - 1);
    }
}

TEST_F(PluginStore, HostQuoteByShortNameIsTheFirstInKeyOrder) {
    shared::Quote b{};
    std::strcpy(b.short_name, "GOLD");
    b.bid = 2;
    shared::Quote a = b;
    a.bid = 1;
    // B goes in first, yet A with bid 1 must win.
    business->hostQuotes.set("B", b);
    business->hostQuotes.set("A", a);
    EXPECT_EQ(business->FindHostQuoteByShortName("GOLD")->bid, 1);
    EXPECT_FALSE(business->FindHostQuoteByShortName("GOL").has_value());
    EXPECT_EQ(business->FindHostQuote("B")->bid, 2);
    EXPECT_FALSE(business->FindHostQuote("C").has_value());
}

}  // namespace
