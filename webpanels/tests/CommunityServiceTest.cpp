/*
 * Runs the community service with real worker threads against a local HTTP peer. Each test gets a
 * temporary install folder whose server.ini points at the peer, then starts requests, waits for a
 * callback or a wait method, and checks the stored data, the requests the peer received and the
 * log. Workers and the test thread run at the same time, so results may be read only after such a
 * wait, and shared lists under their lock. Scripted replies stand in for failures and for a peer
 * that does not answer.
 */
#include "webpanels/CommunityService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/TestSupport.h"
#include "testing/CommunityServicePeer.h"

namespace {

// The peer is constructed with the same word that SetUp writes to server.ini, which is what makes
// its signature check succeed.
constexpr const char* kSignWord = "vorns";

// A u8 literal holds UTF-8 bytes whatever character set plain literals are compiled to. The peer's
// replies need UTF-8, while the expected texts are plain literals, so the two forms must not be
// swapped.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Polls every 2 ms and gives up after the limit, so a worker that hangs fails the test and does
// not block it. The condition runs on the calling thread and has to do its own locking, as Bands()
// does. The steady clock keeps the limit unaffected by changes to the system time.
bool WaitUntil(const std::function<bool()>& done, int milliseconds = 10000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Trades older than the service's age limit are dropped, so the peer's trades are dated with the
// current day. A fixed date would make these tests fail after some months.
std::string Today() {
    const platform::LocalTime now = platform::NowLocal();
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", now.year, now.month, now.day);
    return text;
}

// The service against the peer, through server.ini as the terminal has it;
// the links count what the workers ask of the panel.
class CommunityServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The peer must be running before the settings are written, because they contain the
        // address it answers at.
        ASSERT_TRUE(peer_.Start());
        WriteSettings(kSignWord);
        // The levels are given in descending order and the first has three decimals, so the
        // sorting and the cut to two decimals both show in the result.
        peer_.SetLevels("XAU", {{"1200.456", "3", "4"}, {"1199.5", "1", "2"}});
        peer_.SetSummary("XAU", {"0.65", "0.40", "128"});
        // Ann has no limit price and Bob has no stop price. Both gaps are expected to come out as
        // "--".
        peer_.SetTrades("XAU", {{"Ann", "2", "1", "", Utf8(u8"黄金"), "1", Today() + " 09:00:00", "1200.5", "1190", "7001"},
                                {"Bob", "1", "0", "1180", "Gold", "3", Today() + " 09:30:00", "1201", "", "7002"}});
        peer_.SetTraderTrades("XAU", "7001",
                              {{"", "11", Today() + " 09:00:00", "1200.5", "1", "1"},
                               {"", "12", Today() + " 09:05:00", "1201.0", "0", "1"},
                               {"11", "13", Today() + " 09:10:00", "1202.0", "0", "2"}});
    }

    // A test that needs another sign word calls this before it makes the service.
    void WriteSettings(const std::string& signWord) {
        platform::ProfileWriteString("server.ini", "ZBPTCFG", "InterFace", peer_.InterFace());
        platform::ProfileWriteString("server.ini", "ZBPTCFG", "SignWord", signWord);
    }

    // The callbacks capture the fixture, so a service has to be destroyed before it. Keeping the
    // service in a local variable of the test ensures this.
    std::unique_ptr<CCommunityService> MakeService() {
        CCommunityService::Links links;
        links.invalidateBand = [this](int top, int bottom) {
            // The callback can run on a worker while the test thread reads the list, so both sides
            // take lock_.
            std::lock_guard guard(lock_);
            bands_.emplace_back(top, bottom);
        };
        links.tradesReady = [this] { ++tradesReady_; };
        auto service = std::make_unique<CCommunityService>(links);
        service->Request().code = "XAU";
        service->Request().decimals = 2;
        return service;
    }

    size_t Bands() {
        std::lock_guard guard(lock_);
        return bands_.size();
    }
    // Needs at least one recorded band, so tests wait on Bands() first. The pair is returned by
    // value and stays valid after the lock is released.
    std::pair<int, int> LastBand() {
        std::lock_guard guard(lock_);
        return bands_.back();
    }

    // Passing an error code makes a missing Log folder look like an empty one, so the result is an
    // empty string and not an exception. This matters for tests that check that nothing was
    // logged.
    std::string ZbptLog() {
        std::error_code missing;
        for (const auto& entry : std::filesystem::directory_iterator(install_.Path() / "Log", missing))
            if (entry.path().filename().string().ends_with("_zbpt.txt"))
                return platform::ReadWholeFile(entry.path().string()).value_or("");
        return {};
    }

    platform::ScopedInstallFolder install_;
    CCommunityServicePeer peer_{kSignWord};
    std::mutex lock_;
    std::vector<std::pair<int, int>> bands_;
    std::atomic<int> tradesReady_{0};
};

TEST_F(CommunityServiceTest, GetJsonGivesTheFirstLineInGbkOrNothing) {
    // No service is made in this test, so the settings are loaded here before g_strInterFace is
    // used.
    ReadCommunityInterFace();
    struct Case {
        const char* what;
        HttpPeerResponse response;
        std::string result;
        bool errorLogged;
    };
    HttpPeerResponse good;
    good.body = Utf8(u8"{\"status\":1,\"CName\":\"黄金\"}\r\nsecond line");
    HttpPeerResponse missing;
    missing.status = 404;
    missing.body = "{\"status\":1}";
    HttpPeerResponse closed;
    closed.behaviour = HttpPeerResponse::Behaviour::CloseAtOnce;
    HttpPeerResponse empty;
    empty.body = "\r\n{\"status\":1}";
    const Case cases[] = {
        {"200", good, "{\"status\":1,\"CName\":\"黄金\"}", false},
        {"404", missing, "", false},
        {"closed", closed, "", true},
        {"an empty first line", empty, "", false},
    };
    for (const Case& c : cases) {
        peer_.Script("getCodeTradeInfo", c.response);
        // The log is deleted before each request. Otherwise the error line of the closed
        // connection would still be found in the case after it.
        std::filesystem::remove_all(install_.Path() / "Log");
        std::atomic<bool> cancel{false};
        EXPECT_EQ(CCommunityService::GetJSON(g_strInterFace + "getCodeTradeInfo?code=XAU", &cancel), c.result)
            << c.what;
        // A dropped connection is logged as an error, whereas a 404 gives an empty result without
        // that line.
        EXPECT_EQ(ZbptLog().find("CNewRightView::GetJSON Error because of this error: ") != std::string::npos,
                  c.errorLogged)
            << c.what;
    }
}

TEST_F(CommunityServiceTest, GetJsonReturnsNothingOnceCancelledEvenFromASilentPeer) {
    ReadCommunityInterFace();
    HttpPeerResponse silent;
    silent.behaviour = HttpPeerResponse::Behaviour::Silent;
    peer_.Script("getTradeTrends", silent);
    std::atomic<bool> cancel{false};
    std::string result = "unset";
    std::thread request([&] { result = CCommunityService::GetJSON(g_strInterFace + "getTradeTrends?code=XAU", &cancel); });
    // Cancelling waits until the peer has the request, so it interrupts a call that is really
    // waiting for a reply and not one that has yet to start.
    ASSERT_TRUE(WaitUntil([&] { return !peer_.Requests().empty(); }));
    cancel = true;
    request.join();
    // The worker thread writes result without a lock. Reading it is fine here because join() has
    // already returned.
    EXPECT_EQ(result, "");
    // Cancelling is a normal way to end a request and must not leave an error line in the log.
    EXPECT_EQ(ZbptLog().find("GetJSON Error"), std::string::npos);
}

TEST_F(CommunityServiceTest, LiveReportIsCutIntoSortedLevelsAndTheBandRedrawn) {
    auto service = MakeService();
    service->StartLiveReport();
    // The redraw request signals that the new levels are stored, so the list is read after it.
    ASSERT_TRUE(WaitUntil([&] { return Bands() == 1; }));
    EXPECT_EQ(LastBand(), std::make_pair(95, 345));
    {
        // The reference points into the service's own list, so the lock is held for as long as it
        // is used. The block releases it before the peer is queried.
        std::lock_guard guard(LiveReportLock());
        const LiveReports& levels = service->LiveReportsLocked();
        ASSERT_EQ(levels.size(), 2u);
        EXPECT_EQ(levels[0].strPrice, "1199.5");
        EXPECT_EQ(levels[1].strPrice, "1200.45");
        EXPECT_EQ(levels[1].strSellLots, "3");
        EXPECT_EQ(levels[1].strCode, "XAU");
    }
    const auto requests = peer_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].name, "getLiveReport");
    EXPECT_TRUE(requests[0].signatureGood);
    // MakeService does not set a trade type, so this is the default of the request.
    EXPECT_EQ(requests[0].fields.at("tradeType"), "3");
    EXPECT_EQ(requests[0].fields.at("endTime"), Today());
}

TEST_F(CommunityServiceTest, AFailedStatusEmptiesTheLiveReportAndKeepsTheSummary) {
    auto service = MakeService();
    service->StartLiveReport();
    service->StartCodeTradeInfo();
    // Two workers finish in either order, so the count of bands is checked and not which came
    // last. From here on one request runs at a time and LastBand() has a definite answer.
    ASSERT_TRUE(WaitUntil([&] { return Bands() == 2; }));
    const std::string summary = service->TradeSummary();
    EXPECT_NE(summary.find("多单（挂单）占比65%"), std::string::npos) << summary;
    EXPECT_NE(summary.find("多单（持仓）占比40%"), std::string::npos) << summary;
    EXPECT_NE(summary.find("成交量（笔数）128"), std::string::npos) << summary;

    HttpPeerResponse failed;
    failed.body = "{\"status\":0,\"message\":\"busy\"}";
    peer_.Script("getLiveReport", failed);
    peer_.Script("getCodeTradeInfo", failed);
    service->StartLiveReport();
    // The redraw comes even though the request failed, since the emptied list has to disappear
    // from the panel.
    ASSERT_TRUE(WaitUntil([&] { return Bands() == 3; }));
    EXPECT_EQ(LastBand(), std::make_pair(95, 345));
    {
        std::lock_guard guard(LiveReportLock());
        EXPECT_TRUE(service->LiveReportsLocked().empty());
    }
    service->StartCodeTradeInfo();
    ASSERT_TRUE(WaitUntil([&] { return Bands() == 4; }));
    EXPECT_EQ(LastBand(), std::make_pair(340, 830));
    // The two replies treat failure differently: the levels are cleared, but the last good summary
    // stays and its band is redrawn all the same.
    EXPECT_EQ(service->TradeSummary(), summary);
}

// The wait still succeeds, because it reports that the worker has finished and not that the
// service accepted the request. The refusal shows in the empty list and in the logged reply.
TEST_F(CommunityServiceTest, AWrongSignWordIsRefusedByTheService) {
    WriteSettings("wrong");
    auto service = MakeService();
    service->StartTradeTrends();
    ASSERT_TRUE(service->WaitTradeTrends(10000));
    EXPECT_TRUE(service->CurrentTradeTrends().empty());
    ASSERT_EQ(peer_.Requests().size(), 1u);
    EXPECT_FALSE(peer_.Requests()[0].signatureGood);
    EXPECT_NE(ZbptLog().find("bad signature"), std::string::npos);
}

TEST_F(CommunityServiceTest, TradeTrendsAreHandedOverAfterTheWait) {
    auto service = MakeService();
    service->StartTradeTrends();
    // CurrentTradeTrends() is read without a lock, which relies on this wait having returned true.
    ASSERT_TRUE(service->WaitTradeTrends(10000));
    const TradeTrends& trades = service->CurrentTradeTrends();
    ASSERT_EQ(trades.size(), 2u);
    EXPECT_EQ(trades[0].strDearName, "Ann");
    EXPECT_EQ(trades[0].strCName, "黄金");
    EXPECT_EQ(trades[0].strLimitPrice, "--");
    EXPECT_EQ(trades[1].strStopPrice, "--");
    EXPECT_EQ(trades[1].strLoginCode, "7002");
    EXPECT_EQ(peer_.Requests().back().fields.at("number"), "200");
}

TEST_F(CommunityServiceTest, ATradersTradesBecomeLabelledMarks) {
    auto service = MakeService();
    service->Request().loginCode = "7001";
    service->StartNewTradeInfos();
    // The callback announces that the trades have arrived, and the wait after it lets the worker
    // finish before the list is read.
    ASSERT_TRUE(WaitUntil([&] { return tradesReady_ == 1; }));
    service->WaitNewTradeInfos();
    ASSERT_EQ(service->CurrentNewTradeInfos().size(), 3u);
    // Marks are a separate list built from the received trades. Ticket 13 closes ticket 11, the
    // first opening trade, hence the (1) in its label.
    service->BuildTradePoints();
    std::lock_guard guard(TradePointLock());
    const std::vector<tagZbptPoint>& marks = service->TradePoints();
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].label, "(1)买开 ");
    EXPECT_EQ(marks[1].label, "(2)卖开 ");
    EXPECT_EQ(marks[2].label, "(1)卖平 ");
    EXPECT_EQ(marks[2].time, Today() + " 09:10:00");
    EXPECT_EQ(marks[2].price, "1202.0");
}

TEST_F(CommunityServiceTest, TypedAndRepliedTextsCannotAddParameters) {
    auto service = MakeService();
    service->Request().userFilter = true;
    service->Request().filterKind = 1;
    service->Request().dearName = "Ann&profitTop=5";
    service->StartLiveReport();
    service->Request().loginCode = "7001&code=XAG";
    service->StartNewTradeInfos();
    // The two requests may reach the peer in either order, so the loop below picks the expected
    // field by the request's name and not by its position.
    ASSERT_TRUE(WaitUntil([&] { return peer_.Requests().size() == 2; }));
    service->WaitNewTradeInfos();
    for (const CommunityPeerRequest& request : peer_.Requests()) {
        // The peer sees the whole typed text as the value of one field. Without escaping,
        // "Ann&profitTop=5" would arrive as two parameters.
        EXPECT_EQ(request.fields.count("profitTop"), 0u);
        EXPECT_EQ(request.fields.at("code"), "XAU");
        const char* field = request.name == "getLiveReport" ? "dearName" : "loginCode";
        EXPECT_EQ(request.fields.at(field), request.name == "getLiveReport" ? "Ann&profitTop=5" : "7001&code=XAG");
    }
}

TEST_F(CommunityServiceTest, TwoQuickStartsSendTwoRequestsAndLogBothWithoutTheSignature) {
    auto service = MakeService();
    service->StartTradeTrends();
    service->StartTradeTrends();
    // One wait covers both starts: by the time it returns, both requests have been answered and
    // logged.
    ASSERT_TRUE(service->WaitTradeTrends(10000));
    ASSERT_EQ(peer_.Requests().size(), 2u);
    const std::string log = ZbptLog();
    size_t addresses = 0, replies = 0;
    // Starting again at the next character counts the occurrences, giving one address and one
    // reply for each request.
    for (size_t at = log.find("getTradeTrends?code=XAU"); at != std::string::npos;
         at = log.find("getTradeTrends?code=XAU", at + 1))
        ++addresses;
    for (size_t at = log.find("{\"status\":1"); at != std::string::npos; at = log.find("{\"status\":1", at + 1))
        ++replies;
    EXPECT_EQ(addresses, 2u);
    EXPECT_EQ(replies, 2u);
    EXPECT_NE(log.find("&encryptTimeStr=********&_type=json"), std::string::npos);
    // The signature is taken from the request the peer received, so this looks in the log for the
    // real value and not for a fixed text.
    EXPECT_EQ(log.find(peer_.Requests()[0].fields.at("encryptTimeStr")), std::string::npos);
}

TEST_F(CommunityServiceTest, DestroyingTheServiceEndsWorkersHeldByASilentPeer) {
    HttpPeerResponse silent;
    silent.behaviour = HttpPeerResponse::Behaviour::Silent;
    for (const char* name : {"getLiveReport", "getCodeTradeInfo", "getTradeTrends"}) peer_.Script(name, silent);
    auto service = MakeService();
    service->StartLiveReport();
    service->StartCodeTradeInfo();
    service->StartTradeTrends();
    // All three workers must be waiting for a reply before the service goes away, or the test
    // would not cover ending a request in progress.
    ASSERT_TRUE(WaitUntil([&] { return peer_.Requests().size() == 3; }));
    // A wait that runs out returns false and leaves the worker running, so the panel can give up
    // without ending the request.
    EXPECT_FALSE(service->WaitTradeTrends(20));
    // Destroying the service has to end the workers, since the peer will not reply. A cancelled
    // worker must not ask for a redraw either, which the next line checks.
    service.reset();
    EXPECT_EQ(Bands(), 0u);
}

}  // namespace
