// Request batches against the trading-service peer, through libcurl.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "plugin/PluginInterface.h"
#include "plugin/core/Core.h"
#include "plugin/core/WindowRoutines.h"
#include "plugin/model/Business.h"
#include "plugin/model/ReplyDocument.h"
#include "plugin/vq/Log.h"
#include "plugin/tests/PluginTestSupport.h"
#include "plugin/vq/NotifyHub.h"
#include "testing/TradingServicePeer.h"

namespace {
using namespace plugin;

// Needs more than 32 bits, so a login code cut to an int anywhere on the way would no longer match
// the one the peer was given.
constexpr int64_t kLoginCode = 6'100'000'123;

// Each access to Messages takes this lock, so the callback may run on a thread other than the
// test's.
std::mutex MessagesLock;
std::vector<std::string> Messages;
void CaptureMessage(const char* text, const char*) {
    std::lock_guard lock(MessagesLock);
    Messages.push_back(text);
}

// The business notices the windows would hear.
class BusinessListener : public vq::Notify {
public:
    // Sorts notices into two lists: the payload of a progress notice is a decimal number and is
    // parsed, while of any other notice only the id is kept. Both waits share one condition
    // variable, so every notice wakes them and they recheck their own list.
    void OnBusinessNotice(const char* notice, int length) override {
        std::lock_guard lock(mutex);
        uint64_t id = vq::NoticeId(notice, length);
        if (id == vq::NOTICE_PROGRESS)
            progress.push_back(std::stoi(std::string(vq::NoticePayload(notice, length))));
        else
            done.push_back(id);
        changed.notify_all();
    }
    void OnMarketNotice(const char*, int) override {}
    // Waits until the progress reached 100 (the end of a batch with progress).
    bool WaitForEnd() {
        std::unique_lock lock(mutex);
        // Looks only at the last value, so a 100 left from an earlier batch would end the wait at
        // once. Run clears the list for that reason. After 10 seconds without the end it gives
        // false.
        return changed.wait_for(lock, std::chrono::seconds(10),
                                [&] { return !progress.empty() && progress.back() == 100; });
    }
    // The done list is not cleared between batches, so count covers everything since the fixture
    // was built: one notice from a first batch and three from a second need a count of 4.
    bool WaitForDone(size_t count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return done.size() >= count; });
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> progress;
    std::vector<uint64_t> done;
};

// The peer's price list. The two symbols differ in code, itemflag and price size, and each has a
// showcode unlike its mtName, so a test can tell which name a reply was filled from: a request
// says "EUR/USD" and the listed order says "EURUSD".
std::vector<TradingSymbol> Symbols() {
    TradingSymbol gold;
    gold.mtName = "GC1";
    gold.currencyName = "gold";
    gold.showcode = "XAUUSD";
    gold.currencyCode = 1001;
    gold.itemflag = 2;
    gold.bid = 1850.25;
    gold.ask = 1850.75;
    TradingSymbol euro;
    euro.mtName = "EURUSD";
    euro.currencyName = "euro";
    euro.showcode = "EUR/USD";
    euro.currencyCode = 2001;
    euro.itemflag = 1;
    euro.bid = 1.0812;
    euro.ask = 1.0814;
    return {gold, euro};
}

// Every file of a folder, one after the other.
std::string FolderText(const std::string& folder) {
    std::string text;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        text.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return text;
}

// Runs the real plug-in against a local peer, with messages captured and business notices
// recorded. The tests act through business, then compare what the peer received with what the
// tables, messages and notices show.
class PluginTransport : public ::testing::Test {
protected:
    PluginTransport() : peer("vorns", kLoginCode, Symbols()) {
        // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(peer.Start());
        // The configuration and the message routine must be in place before api_plugin_open, since
        // opening builds the business object that works with them.
        folder.WriteConfiguration(peer.Configuration());
        ui::WindowRoutines routines;
        routines.message = CaptureMessage;
        ui::SetWindowRoutines(routines);
        {
            // Messages is global and outlives a fixture, so leftovers of an earlier test would
            // otherwise be counted here.
            std::lock_guard lock(MessagesLock);
            Messages.clear();
        }
        void* slot = nullptr;
        EXPECT_EQ(api_plugin_open(&slot), 0);
        api_plugin_set_logincode(&kLoginCode);
        // The core, and with it the business object, is fetched only after opening; the pointer is
        // good until api_plugin_close in the destructor.
        business = TheGlobal().core.load()->business.get();
        business->raceNo = TradingServicePeer::kRaceNo;
        business->account = TradingServicePeer::kAccount;
        TheGlobal().notifyHub.load()->Register(&listener, "test");
    }
    ~PluginTransport() override {
        // The listener is a member of this fixture, so the hub has to let go of it before it is
        // destroyed, and while the hub can still be reached.
        TheGlobal().notifyHub.load()->Unregister(&listener);
        api_plugin_close();
        ui::SetWindowRoutines({});
    }
    using TradingServicePeer = CTradingServicePeer;

    // Sends one batch and returns when its progress has reached 100. The ASSERTs leave only this
    // helper, not the calling test, which goes on with its own checks.
    void Run(std::initializer_list<std::pair<EnHttpInterFaceRequestType, tagRequestParam>> entries) {
        RequestBatch batch;
        for (const auto& [type, param] : entries) batch.set(type, param);
        {
            // Cleared before the batch starts; clearing later could throw away its first values.
            std::lock_guard lock(listener.mutex);
            listener.progress.clear();
        }
        ASSERT_EQ(business->RunRequests(batch, true), 0);
        ASSERT_TRUE(listener.WaitForEnd());
    }
    std::vector<std::string> TakeMessages() {
        std::lock_guard lock(MessagesLock);
        // Empties the list as it reads, so each check sees just the messages since the previous
        // call.
        return std::exchange(Messages, {});
    }
    // The peer notes a fault on each request it objects to; an empty text means it accepted the
    // request. The type is printed in hex to match the interface numbers.
    void ExpectEveryRequestPassedTheChecks() {
        for (const TradingRequestRecord& request : peer.Requests())
            EXPECT_EQ(request.fault, "") << std::hex << request.type;
    }

    // Members are destroyed in reverse order, so the folder with the configuration outlives the
    // peer and the listener.
    plugin::testing::ScopedHostFolder folder;
    CTradingServicePeer peer;
    BusinessListener listener;
    Business* business = nullptr;
};

TEST_F(PluginTransport, TheRaceDataRequestFetchesRacesAndTheFourQuoteCategories) {
    ASSERT_EQ(api_plugin_core_request_race_data(), 0);
    // This request does not go through Run, so there is no wait for 100; the queue is drained
    // before the peer's records are read.
    TheGlobal().core.load()->requests->Drain();
    std::vector<int> types;
    for (const TradingRequestRecord& request : peer.Requests()) types.push_back(request.type);
    EXPECT_EQ(types, (std::vector<int>{0x1030, 0x1040, 0x1040, 0x1040, 0x1040}));
    ExpectEveryRequestPassedTheChecks();
    bool race = false;
    // If nothing is filed under the login code the callback does not run and race stays false.
    business->raceReplies.visit(kLoginCode, [&](const int64_t&, ReplyGroup& rows) { race = rows.contains(7); });
    EXPECT_TRUE(race);
    ASSERT_TRUE(business->FindApiQuote(1001).has_value());
    // The out price is gold's ask of 1850.75, not its bid of 1850.25.
    EXPECT_DOUBLE_EQ(business->FindApiQuote(1001)->outPrice, 1850.75);
    EXPECT_TRUE(business->FindApiQuote(2001).has_value());
    // One notice for each of the five requests above.
    ASSERT_TRUE(listener.WaitForDone(5));
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(PluginTransport, ABatchShowsItsProgressAndTellsTheWindowsWhatChanged) {
    Run({{RequestPositions, tagRequestParam{}}});
    // A single request takes the whole middle stretch, so the value goes from 10 straight to 70
    // before the closing 90 and 100.
    EXPECT_EQ(listener.progress, (std::vector<int>{0, 10, 70, 90, 100}));
    Run({{RequestSymbols, tagRequestParam{}}, {RequestAccountInfo, tagRequestParam{}},
         {RequestPendingOrders, tagRequestParam{}}});
    // Three requests share the 70 in whole steps: 70 / 3 gives 23, hence 23, 46 and 69. The last
    // is 69 and not 70 because the step is rounded down before it is multiplied.
    EXPECT_EQ(listener.progress, (std::vector<int>{0, 10, 23, 46, 69, 90, 100}));
    ASSERT_TRUE(listener.WaitForDone(4));
    // The first id is from the earlier batch. The other three come in ascending type order,
    // although the symbols (0x1150) were named first.
    EXPECT_EQ(listener.done, (std::vector<uint64_t>{0x1080, 0x1010, 0x1070, 0x1150}));
    RequestBatch empty;
    // An empty batch is turned down with -1 instead of running through to 100.
    EXPECT_EQ(business->RunRequests(empty, true), -1);
    ExpectEveryRequestPassedTheChecks();
}

TEST_F(PluginTransport, AnOrderIsPlacedListedAndCancelled) {
    Run({{RequestSymbols, tagRequestParam{}}});
    tagRequestParam order;
    std::strcpy(order.symbol, "EUR/USD");
    order.code = 2001;
    order.itemflag = 1;
    order.orderType = 2;
    order.lots = 0.3;
    order.limitPrice = 1.075;
    std::strcpy(order.disabledDate, "2030-01-01 00:00:00");
    Run({{RequestPlacePendingOrder, order}});
    // The list holds exactly one text, so the symbol fetch before it must have stayed silent.
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"挂单完成"}));
    ASSERT_EQ(peer.Orders().size(), 1u);
    EXPECT_DOUBLE_EQ(peer.Orders()[0].volume, 0.3);
    EXPECT_EQ(peer.Orders()[0].expiration, "2030-01-01 00:00:00");
    Run({{RequestPendingOrders, tagRequestParam{}}});
    // The peer is new for each test, so the first order placed gets the first ticket.
    auto listed = business->FindOrder(static_cast<int64_t>(CTradingServicePeer::kFirstTicket));
    ASSERT_TRUE(listed.has_value());
    EXPECT_STREQ(listed->mtName, "EURUSD");
    EXPECT_DOUBLE_EQ(listed->open_price, 1.075);
    tagRequestParam cancel;
    std::strcpy(cancel.symbol, "EUR/USD");
    cancel.itemflag = 1;
    cancel.orderTicket = listed->ticket;
    Run({{RequestCancelOrder, cancel}});
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"撤单完成"}));
    // The peer's list is fetched again before the lookup, so the check covers both the cancel at
    // the peer and the removal of the vanished ticket from the local table.
    Run({{RequestPendingOrders, tagRequestParam{}}});
    EXPECT_FALSE(business->FindOrder(listed->ticket).has_value());
    ExpectEveryRequestPassedTheChecks();
}

TEST_F(PluginTransport, APositionIsOpenedAtMarketAndClosed) {
    Run({{RequestSymbols, tagRequestParam{}}});
    tagRequestParam buy;
    std::strcpy(buy.symbol, "XAUUSD");
    buy.code = 1001;
    buy.itemflag = 2;
    buy.lots = 2;
    buy.stopLoss = 1800;
    Run({{RequestPlaceMarketOrder, buy}});
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"下单完成"}));
    Run({{RequestPositions, tagRequestParam{}}});
    int count = 0;
    tagPositionField opened{};
    // Copies the position out of the walk, because the reference is meant for use inside the
    // callback; count proves that there was exactly one.
    business->ForEachPosition([&](tagPositionField& p) {
        opened = p;
        ++count;
    });
    ASSERT_EQ(count, 1);
    // A buy opens at the ask, 1850.75; the bid of 1850.25 here would mean the wrong side was used.
    EXPECT_DOUBLE_EQ(opened.open_price, 1850.75);
    EXPECT_DOUBLE_EQ(opened.sl, 1800);
    EXPECT_STREQ(opened.mtName, "GC1");
    tagRequestParam close;
    std::strcpy(close.symbol, "XAUUSD");
    close.code = 1001;
    close.itemflag = 2;
    // Closes the full volume, so that no remainder is left and both the peer and the refreshed
    // table end up empty.
    close.lots = opened.volume;
    close.positionTicket = static_cast<uint64_t>(opened.ticket);
    // A batch runs in type order: the close (0x1110) comes after a list refresh (0x1080).
    Run({{RequestClosePosition, close}});
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"平仓完成"}));
    Run({{RequestPositions, tagRequestParam{}}});
    EXPECT_TRUE(peer.Positions().empty());
    count = 0;
    business->ForEachPosition([&](tagPositionField&) { ++count; });
    EXPECT_EQ(count, 0);
    ExpectEveryRequestPassedTheChecks();
}

TEST_F(PluginTransport, TheTraceNamesEveryChunkButNoSecret) {
    std::ostringstream trace;
    // Diverts std::cerr into a string for the length of one batch. The old buffer must be put back
    // before trace is destroyed, and a failed ASSERT inside Run does not prevent that, since it
    // returns only from Run.
    std::streambuf* previous = std::cerr.rdbuf(trace.rdbuf());
    Run({{RequestClosedTrades, tagRequestParam{}}});
    std::cerr.rdbuf(previous);
    const std::string text = trace.str();
    // The login code and the account are masked in the URL, while raceNo stays readable.
    EXPECT_NE(text.find("write round: 1, url: " + peer.BaseUrl() + "/api/1060?loginCode=***&account=***&raceNo=7&"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("GET /api/1060?loginCode=***"), std::string::npos);
    EXPECT_EQ(text.find(std::to_string(kLoginCode)), std::string::npos);
    EXPECT_EQ(text.find(std::to_string(CTradingServicePeer::kAccount)), std::string::npos);
    ASSERT_FALSE(peer.Requests().empty());
    // The value is taken from the request as the peer received it, so the search is for what was
    // really sent. The ASSERT above guards back() against an empty list.
    EXPECT_EQ(text.find(peer.Requests().back().fields.at("encryptTimeStr")), std::string::npos);
}

// Replies scripted for one type are used in turn: the first 0x1040 call gets a quote, the second
// gets no answer. The quote already received stays stored and announced, the remaining quote calls
// and the symbol request are not sent, and progress still reaches 100, without which Run would
// time out.
TEST_F(PluginTransport, ATransportFailureEndsTheBatchAfterWhatCameBefore) {
    HttpPeerResponse first;
    first.body = "{\"status\":0,\"results\":[{\"code\":3001,\"inPrice\":7}]}";
    HttpPeerResponse silent;
    silent.behaviour = HttpPeerResponse::Behaviour::Silent;
    peer.Script(0x1040, first);
    peer.Script(0x1040, silent);
    Run({{RequestQuotes, tagRequestParam{}}, {RequestSymbols, tagRequestParam{}}});
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"获取接口数据错误,请刷新重试."}));
    EXPECT_TRUE(business->FindApiQuote(3001).has_value());
    int quotes = 0, symbols = 0;
    for (const TradingRequestRecord& request : peer.Requests()) {
        quotes += request.type == 0x1040;
        symbols += request.type == 0x1150;
    }
    // One answered and one silent; a full quote request makes four such calls, as the race data
    // test shows.
    EXPECT_EQ(quotes, 2);
    EXPECT_EQ(symbols, 0);
    ASSERT_TRUE(listener.WaitForDone(1));
    EXPECT_EQ(listener.done, (std::vector<uint64_t>{0x1040}));
}

// Every unusable reply is told once, naming the call and what was wrong with
// it, goes to the plug-in's log, changes no table and ends the batch.
TEST_F(PluginTransport, AnUnusableReplyIsToldAndLoggedAndChangesNothing) {
    // One unusable reply per case. The 500 case carries a body that would otherwise be accepted,
    // so the HTTP status has to be judged too. The binary body is given with its length of 4,
    // since its leading NUL would otherwise make it empty. The deep body opens two million arrays,
    // and the huge one passes the limit by the length of the JSON around the padding.
    struct Case {
        const char* name;
        int status;
        std::string body;
        const char* told;
    } cases[] = {
        {"empty", 200, "", "应答为空"},
        {"server error page", 503, "<html>busy</html>", "应答HTTP 503"},
        {"server error with a good body", 500, "{\"status\":0,\"results\":{\"account\":8800000001}}",
         "应答HTTP 500"},
        {"binary", 200, std::string("\0\x01\x02\xff", 4), "应答不是文本"},
        {"malformed", 200, "{\"status\":0,\"results\":[{\"account\":", "应答不是有效的JSON"},
        {"not an object", 200, "[1,2]", "应答不是JSON对象"},
        {"deep", 200, std::string(2'000'000, '['), "应答嵌套过深"},
        {"huge", 200, "{\"status\":0,\"pad\":\"" + std::string(kReplyByteLimit, 'x') + "\"}", "应答过大"},
    };
    // A log of this test's own: the process's one may sit in a folder gone with an earlier test.
    const std::string logFolder = folder.Folder() + "testlog/";
    vq::log::Log log(logFolder);
    ASSERT_EQ(log.Init(), 0);
    vq::log::Log* previous = TheGlobal().log.exchange(&log);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpPeerResponse reply;
        reply.status = c.status;
        reply.body = c.body;
        peer.Script(0x1010, reply);
        // The peer's records pile up over the cases, so each case counts from where the last one
        // ended.
        const size_t before = peer.Requests().size();
        Run({{RequestRaceAccounts, tagRequestParam{}}, {RequestAccountInfo, tagRequestParam{}}});
        const std::vector<std::string> told = TakeMessages();
        ASSERT_EQ(told.size(), 1u);
        // rfind with position 0 is a starts-with test: the text must begin with the failure and
        // the interface number, and the reason may follow anywhere after it.
        EXPECT_EQ(told[0].rfind("获取接口数据错误: 接口1010", 0), 0u) << told[0];
        EXPECT_NE(told[0].find(c.told), std::string::npos) << told[0];
        // Holds across all cases, so no earlier case may have left a row behind either.
        EXPECT_EQ(business->accountInfoReplies.size(), 0u);
        const std::vector<TradingRequestRecord> requests = peer.Requests();
        EXPECT_EQ(requests.size(), before + 1) << "the batch ends at the unusable reply";
        EXPECT_NE(FolderText(logFolder).find(told[0]), std::string::npos) << "the plug-in's log has it";
    }
    TheGlobal().log = previous;
}

TEST_F(PluginTransport, ARefusedSignatureReachesTheUserOnlyForAnOrderAction) {
    // Same peer address, another word: re-read into the open business object.
    std::string configuration = peer.Configuration();
    // The 12 characters replaced are the whole attribute: sign= is 5, the two quotes 2 and the
    // word 5.
    configuration.replace(configuration.find("sign=\"vorns\""), 12, "sign=\"wrong\"");
    folder.WriteConfiguration(configuration);
    // Init is called directly, so the changed word takes effect without closing the plug-in or
    // losing the account set by the fixture.
    ASSERT_EQ(business->Init(), 0);
    tagRequestParam buy;
    std::strcpy(buy.symbol, "XAUUSD");
    buy.lots = 1;
    Run({{RequestPositions, tagRequestParam{}}, {RequestPlaceMarketOrder, buy}});
    // One text although the batch held two requests: the refused position list stays silent.
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"请求被拒绝"}));
    for (const TradingRequestRecord& request : peer.Requests()) EXPECT_EQ(request.fault, "bad signature");
    EXPECT_TRUE(peer.Positions().empty());
}

}  // namespace
