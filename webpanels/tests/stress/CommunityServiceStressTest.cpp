/*
 * Runs a CCommunityService against a local scripted peer through twelve short lives, starting
 * overlapping requests from one thread while another reads results. In most rounds the runs finish
 * and their results are counted; in every third round the peer holds two requests unanswered, and
 * the service is destroyed with them pending. The painter thread must be joined before the service
 * goes, and the peer outlives all rounds, so its request counts keep growing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/TestSupport.h"
#include "testing/CommunityServicePeer.h"
#include "webpanels/CommunityService.h"

namespace {

// Counts over the peer's whole life, so callers compare with a number taken earlier instead of
// with zero.
size_t RequestsOf(const CCommunityServicePeer& peer, const std::string& name) {
    size_t count = 0;
    for (const CommunityPeerRequest& request : peer.Requests()) count += request.name == name;
    return count;
}

// The silent replies are taken by the first request of each name, so the
// service is destroyed only once both are held.
bool HeldBySilentReplies(const CCommunityServicePeer& peer, size_t trendsBefore, size_t reportsBefore) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits until both names have a request beyond the earlier counts. The steady clock is used
    // for the ten-second limit because the test fixes the platform clock, and a timeout returns
    // false instead of hanging.
    while (RequestsOf(peer, "getTradeTrends") == trendsBefore || RequestsOf(peer, "getLiveReport") == reportsBefore) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The panel's user-interface thread starts every request in quick
// succession, reads the results the way its painting and timer do, and
// destroys the service while runs are still alive (some held by a silent
// peer); a painter thread reads the live report and the summary meanwhile.
TEST(CommunityServiceStress, QuickStartsAndDestructionWhileWorkersRun) {
    platform::ScopedInstallFolder install;
    CCommunityServicePeer peer("vorns");
    ASSERT_TRUE(peer.Start());
    platform::ProfileWriteString("server.ini", "ZBPTCFG", "InterFace", peer.InterFace());
    // The same word the peer was constructed with.
    platform::ProfileWriteString("server.ini", "ZBPTCFG", "SignWord", "vorns");
    std::vector<CommunityPeerLevel> levels;
    std::vector<CommunityPeerTrade> trades;
    // Forty levels and forty trades: prices run from 1000.5 to 1039.5 and times from 09:00 to
    // 09:39, oldest first.
    for (int i = 0; i < 40; ++i) {
        const std::string price = std::to_string(1000 + i) + ".5";
        levels.push_back({price, std::to_string(i), std::to_string(40 - i)});
        char time[32];
        std::snprintf(time, sizeof time, "2026-12-16 09:%02d:00", i);
        trades.push_back({"Ann", "1", "1", "", "Gold", "1", time, price, "", "7001"});
    }
    peer.SetLevels("XAU", levels);
    peer.SetSummary("XAU", {"0.65", "0.40", "40"});
    peer.SetTrades("XAU", trades);
    // Two trades for login 7001, the code each service asks for, which give the two trade points
    // expected below.
    peer.SetTraderTrades("XAU", "7001", {{"", "11", "2026-12-16 09:00:00", "1000.5", "1", "1"},
                                         {"11", "12", "2026-12-16 09:10:00", "1010.5", "0", "2"}});
    // Fixes the time at 10:00 on the day of the trades, so the run does not depend on the real
    // date.
    platform::SetClockForTests(platform::FromLocal({2026, 12, 16, 10, 0, 0}));

    for (int round = 0; round < 12; ++round) {
        // True for rounds 2, 5, 8 and 11.
        const bool silentRound = round % 3 == 2;
        // Taken before the service exists, so the first request it sends is already counted as
        // new.
        const size_t trendsBefore = RequestsOf(peer, "getTradeTrends");
        const size_t reportsBefore = RequestsOf(peer, "getLiveReport");
        if (silentRound) {
            HttpPeerResponse silent;
            silent.behaviour = HttpPeerResponse::Behaviour::Silent;
            peer.Script("getTradeTrends", silent);
            peer.Script("getLiveReport", silent);
        }
        // Declared before the service because the link holds a reference to it and may be called
        // from a run until the service is gone.
        std::atomic<int> ready{0};
        CCommunityService::Links links;
        links.invalidateBand = [](int, int) {};
        links.tradesReady = [&ready] { ++ready; };
        auto service = std::make_unique<CCommunityService>(links);
        service->Request().code = "XAU";
        service->Request().decimals = 1;
        service->Request().loginCode = "7001";
        std::atomic<bool> painting{true};
        std::thread painter([&] {
            while (painting) {
                {
                    std::lock_guard guard(LiveReportLock());
                    size_t lots = 0;
                    // Reading each level's string, and not just the container's size, makes the
                    // painter touch the data a worker replaces. The lock is held for the whole
                    // loop.
                    for (const tagLiveReportData& level : service->LiveReportsLocked()) lots += level.strSellLots.size();
                    (void)lots;
                }
                (void)service->TradeSummary().size();
                std::this_thread::yield();
            }
        });
        for (int i = 0; i < 6; ++i) {
            service->StartLiveReport();
            service->StartCodeTradeInfo();
            service->StartTradeTrends();
            service->StartNewTradeInfos();
            // Cycles through 3, 1 and 2 after each set of starts, so the request changes while
            // earlier runs may still be alive.
            service->Request().tradeType = "312"[i % 3];
        }
        if (silentRound) {
            // The checks up to the join are non-fatal on purpose: a fatal one would return with
            // the painter still joinable, and destroying such a std::thread ends the program.
            EXPECT_TRUE(HeldBySilentReplies(peer, trendsBefore, reportsBefore));
        } else if (service->WaitTradeTrends(10000)) {
            EXPECT_EQ(service->CurrentTradeTrends().size(), trades.size());
            // The new trade infos run separately from the trade trends, so they are waited for
            // before the points are built.
            service->WaitNewTradeInfos();
            service->BuildTradePoints();
            std::lock_guard guard(TradePointLock());
            EXPECT_EQ(service->TradePoints().size(), 2u);
        } else {
            ADD_FAILURE() << "the trade trends' runs did not end in round " << round;
        }
        // The painter calls through the service pointer, so it is stopped and joined before the
        // reset. In a silent round the held requests are still unanswered when the destructor
        // runs.
        painting = false;
        painter.join();
        service.reset();
    }
    // The fixed clock is process-wide and would otherwise carry over into later tests.
    platform::ResetClockForTests();
}

}  // namespace
