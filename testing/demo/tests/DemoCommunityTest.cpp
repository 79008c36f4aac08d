// The demo's community, served by the peer, read by the terminal's service.
#include "testing/demo/DemoCommunity.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>

#include "platform/IniFile.h"
#include "platform/TestSupport.h"
#include "webpanels/CommunityService.h"

namespace {

// Fills a demo community with past trades, serves it through a local peer and reads it back with
// the terminal's own service. The peer must be running before its address goes into server.ini,
// and the community must be served before the service asks. The first test checks text and date
// helpers alone, without peer or service.
DemoInstrument Instrument(const char* code, int decimals, int64_t price) {
    DemoInstrument instrument;
    instrument.code = code;
    instrument.decimals = decimals;
    instrument.price = price;
    return instrument;
}

TEST(DemoCommunity, PricesAndTimesAreWrittenAsTheServiceSendsThem) {
    EXPECT_EQ(DemoPriceText(123456, 2), "1234.56");
    EXPECT_EQ(DemoPriceText(5, 3), "0.005");
    EXPECT_EQ(DemoPriceText(5, 0), "5");
    EXPECT_EQ(DemoTradeTime({"20261216", 10 * 60 + 5, 7}), "2026-12-16 10:05:07");
    // Weekends are skipped but holidays count: from Monday 14 December one weekday back is Friday
    // the 11th, and three back from Monday 5 January pass the 2nd and the 1st to reach 31
    // December.
    EXPECT_EQ(DemoWeekdayBefore("20261216", 1), "20261215");
    EXPECT_EQ(DemoWeekdayBefore("20261214", 1), "20261211");
    EXPECT_EQ(DemoWeekdayBefore("20260105", 3), "20251231");
}

TEST(DemoCommunity, TheSessionsTradesReachTheTerminalWithClosingsNumberedAfterTheirOpenings) {
    platform::ScopedInstallFolder install;
    CCommunityServicePeer peer("vorns");
    ASSERT_TRUE(peer.Start());
    platform::ProfileWriteString("server.ini", "ZBPTCFG", "InterFace", peer.InterFace());
    platform::ProfileWriteString("server.ini", "ZBPTCFG", "SignWord", "vorns");

    CDemoCommunity community(7);
    const DemoClock clock = CDemoMarket::ClockAt(std::time(nullptr), 0);
    const DemoInstrument gold = Instrument("XAU   ", 2, 234567);
    community.TradeThePastDays(gold, clock, 5, 6);
    community.Serve(peer);
    const auto& sent = community.TradesOf("XAU");
    ASSERT_FALSE(sent.empty());

    CCommunityService service({});
    service.Request().code = "XAU";
    service.Request().decimals = 2;
    service.StartTradeTrends();
    ASSERT_TRUE(service.WaitTradeTrends(10000));
    // Trades that share an input time make one trend entry, so distinct times are counted, not
    // trades.
    std::set<std::string> times;
    for (const auto& trade : sent) times.insert(trade.inputTime);
    EXPECT_EQ(service.CurrentTradeTrends().size(), times.size());

    size_t closings = 0;
    for (const CDemoCommunity::Trader& trader : CDemoCommunity::Traders()) {
        service.Request().loginCode = trader.loginCode;
        service.StartNewTradeInfos();
        service.WaitNewTradeInfos();
        service.BuildTradePoints();
        // The guard covers the reading of the shared marks and is released at the end of each
        // turn, before the next trader's request starts.
        std::lock_guard guard(TradePointLock());
        for (const tagZbptPoint& mark : service.TradePoints()) {
            // Searching from position 0 can match only at the very start, so a result of 0 means
            // the label begins with "(0)".
            EXPECT_NE(mark.label.rfind("(0)", 0), 0u) << trader.loginCode << " " << mark.time;
            closings += mark.label.find("平") != std::string::npos;
        }
    }
    // Without a closing among the marks, the label check above would prove nothing about closings.
    EXPECT_GT(closings, 0u);
}

}  // namespace
