// The local demo provider: the agent server, the history server and the HTTP
// peers on 127.0.0.1, their ports written into the run folder's server.ini,
// then a seeded random-walk market streamed to the terminal.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/TextTrim.h"
#include "market/AllCodeInfo.h"
#include "market/CodeBookMarkets.h"
#include "market/CycleAggregation.h"
#include "market/GB_ControlData.h"
#include "market/ManageHistoryData.h"
#include "market/Records.h"
#include "market/StoreLinks.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "testing/CommunityServicePeer.h"
#include "testing/HistoryServerPeer.h"
#include "testing/NewsFilePeer.h"
#include "testing/demo/DemoEconomy.h"
#include "testing/LoginPeers.h"
#include "testing/TradingServicePeer.h"
#include "testing/WebSitesPeer.h"
#include "testing/demo/DemoCommunity.h"
#include "testing/demo/DemoInstruments.h"
#include "testing/demo/DemoLevels.h"
#include "testing/demo/DemoMarket.h"
#include "testing/demo/DemoNews.h"
#include "testing/demo/DemoPace.h"
#include "testing/demo/DemoServerPort.h"

namespace {

constexpr uint32_t kSeed = 20240611;
constexpr size_t kInstrumentsPerExchange = 3;
constexpr size_t kTradingSymbols = 4;
// NOTE: the word the trading and community services and their clients sign
// requests with; the demo writes it into the run folder's PluginBusiness.xml
// and server.ini.
constexpr const char* kTradingSignWord = "vorns";
constexpr int kStepsPerServerTime = 10;
constexpr int kStepsPerNews = 120;
constexpr int kStepsPerHongKongRecords = 4;
constexpr int kStepsPerCommunityTrade = 20;
constexpr int kStepsPerFileRecords = 60;
constexpr int kCommunityDays = 5;
constexpr int kCommunityTradesPerDay = 4;

std::atomic<bool> Stopping{false};

void OnSignal(int) { Stopping = true; }

// SIGUSR1 makes the history server hang (it reads each request and never
// answers), SIGUSR2 lets it answer again: a server that stalls and recovers.
std::atomic<int> HistoryHang{-1};
void OnHistorySignal(int signal) { HistoryHang = signal == SIGUSR1 ? 1 : 0; }

void FollowHistorySignal(CHistoryServerPeer& history) {
    const int hang = HistoryHang.exchange(-1);
    if (hang < 0) return;
    history.SetFault(hang ? CHistoryServerPeer::Fault::Silence : CHistoryServerPeer::Fault::None);
    std::printf("demo_provider: history server %s\n", hang ? "hangs" : "answers again");
    std::fflush(stdout);
}

// The codes of the store's exchanges: the demo grants them all.
std::vector<std::string> EveryExchangeCode() {
    std::vector<std::string> codes;
    CManageHistoryData& store = TheStore();
    for (int i = 0; i < store.GetExchangeCount(); ++i)
        if (const tagEXCHANGE_UNSORT_INFO* exchange = store.GetExchangeAt(i))
            codes.emplace_back(exchange->code, strnlen(exchange->code, sizeof exchange->code));
    return codes;
}

// NOTE: the terminal's start chart (setup.ini [work] StartCode, "00700"
// unless set) is the demo's first instrument and trades at every step, so
// that the chart the terminal opens on visibly moves.
std::vector<DemoInstrument> LoadInstruments() {
    const std::string allowed = EveryCodeBookMarket();
    SetAllowedMarketsSource([allowed] { return allowed; });
    CManageHistoryData& store = TheStore();
    if (store.InitNewTik() != 1) std::fprintf(stderr, "demo_provider: the code books did not load\n");
    const std::string startCode = platform::ProfileGetString("setup.ini", "work", "StartCode", "00700");
    std::vector<DemoInstrument> instruments = ChooseDemoInstruments(store, startCode, kInstrumentsPerExchange);
    // NOTE: the Hong Kong goods come behind the others, so the instruments
    // each exchange contributes stay as they were.
    for (DemoInstrument& goods : ChooseHongKongGoods(store, instruments)) instruments.push_back(std::move(goods));
    // The TQ screen's codes move too.
    const std::string tqCodes = platform::ProfileGetString("setup.ini", "TQSTOCK", "StockCode", "", 1024);
    for (DemoInstrument& listed : ChooseListedCodes(store, tqCodes, instruments)) instruments.push_back(std::move(listed));
    // And the Hang Seng index, which the Hong Kong screen's chart names and overlays.
    for (DemoInstrument& index : ChooseListedCodes(store, "HSKI,", instruments)) instruments.push_back(std::move(index));
    return instruments;
}

// The Hong Kong goods among the instruments, by the same choice.
std::vector<std::string> HongKongGoodsCodes(const std::vector<DemoInstrument>& instruments) {
    std::vector<std::string> codes;
    for (const DemoInstrument& goods : ChooseHongKongGoods(TheStore(), {})) {
        for (const DemoInstrument& instrument : instruments)
            if (instrument.code == goods.code) codes.push_back(goods.code);
    }
    return codes;
}

constexpr int kHistoryDays = 120;
constexpr int kMinuteHistoryDays = 5;
constexpr int kHistoryTicks = 600;
// As many as one tick request takes.
constexpr size_t kServedTicks = 1000;

// What the days before today end with: each instrument's minutes and its
// last ticks.
struct PastHistory {
    std::vector<std::vector<stock>> minutes;
    std::vector<std::vector<HISTORY_TIK_RECORD>> ticks;
};

// Charts open on history that runs into the live walk: the terminal
// downloads it from the history server, which serves ticks, minute,
// 30-minute and day bars of every demo instrument. Serves the days and
// gives each instrument's minutes and ticks of the days before, which
// ServeMinutes and ServeTicks serve with today's.
PastHistory ServeHistory(const std::vector<DemoInstrument>& instruments, const std::string& demoDate,
                         CHistoryServerPeer& history) {
    PastHistory past;
    std::vector<std::vector<stock>>& pastMinutes = past.minutes;
    for (size_t i = 0; i < instruments.size(); ++i) {
        const DemoInstrument& instrument = instruments[i];
        // The requests carry the code without the record's padding.
        const std::string code(TrimRight(instrument.code));
        const uint32_t seed = kSeed + static_cast<uint32_t>(i);
        const std::vector<stock> days = CDemoMarket::HistoryDayBars(instrument, demoDate, kHistoryDays, seed);
        pastMinutes.push_back(CDemoMarket::HistoryMinuteBars(instrument, demoDate, kMinuteHistoryDays, seed));
        const std::vector<stock>& minutes = pastMinutes.back();
        history.SetBars(code, SERIES_DAY, days);
        past.ticks.push_back(minutes.empty() ? std::vector<HISTORY_TIK_RECORD>{}
                                             : demo_pace::HistoryTicks(minutes.back(), instrument.decimals,
                                                                       kHistoryTicks, seed));
        if (!past.ticks.back().empty()) history.SetTicks(code, past.ticks.back());
    }
    std::printf("demo_provider: history of %zu instruments served\n", instruments.size());
    return past;
}

// The ticks of the instruments the last step traded, up to that trade:
// served at every step, so that a tick list loaded at any time of the
// session runs on into the live ticks.
void ServeTicks(const CDemoMarket& market, const std::vector<std::vector<HISTORY_TIK_RECORD>>& pastTicks,
                CHistoryServerPeer& history) {
    for (const size_t i : market.TradedInLastStep()) {
        if (i >= pastTicks.size()) continue;
        const std::string code(TrimRight(market.Instruments()[i].code));
        history.SetTicks(code, market.TicksUpToNow(i, pastTicks[i], kServedTicks));
    }
}

// The minutes of the days before, then those the walk has completed today:
// served again at every new minute, so that a chart opened later in the
// session (a time-sharing chart asks for today up to now) shows today's
// minutes as they traded.
void ServeMinutes(const CDemoMarket& market, const std::vector<std::vector<stock>>& pastMinutes,
                  const DemoClock& now, CHistoryServerPeer& history) {
    for (size_t i = 0; i < market.Instruments().size() && i < pastMinutes.size(); ++i) {
        std::vector<stock> minutes = pastMinutes[i];
        const std::vector<stock> today = market.TodayMinuteBars(i, now);
        minutes.insert(minutes.end(), today.begin(), today.end());
        const std::string code(TrimRight(market.Instruments()[i].code));
        if (const auto min30 = BuildMinuteBars(&minutes, 30, AmountRule::Latest, false))
            history.SetBars(code, SERIES_MIN30, *min30);
        history.SetBars(code, SERIES_MINUTE, std::move(minutes));
    }
}

double DemoPrice(const DemoInstrument& instrument) {
    double price = static_cast<double>(instrument.price);
    for (int i = 0; i < instrument.decimals; ++i) price /= 10;
    return price;
}

// The trading panel's symbols: the first demo instruments, each traded under
// its own code, their prices following the walk.
std::vector<TradingSymbol> TradingSymbols(const std::vector<DemoInstrument>& instruments) {
    std::vector<TradingSymbol> symbols;
    for (size_t i = 0; i < instruments.size() && i < kTradingSymbols; ++i) {
        TradingSymbol symbol;
        symbol.mtName = std::string(TrimRight(instruments[i].code));
        symbol.currencyName = symbol.mtName;
        symbol.showcode = symbol.mtName;
        symbol.currencyCode = 1001 + static_cast<int>(i);
        symbol.itemflag = 2;
        symbol.showNum = instruments[i].decimals;
        symbol.points = 1;
        for (int d = 0; d < instruments[i].decimals; ++d) symbol.points /= 10;
        symbol.bid = DemoPrice(instruments[i]);
        symbol.ask = symbol.bid + symbol.points;
        symbols.push_back(symbol);
    }
    return symbols;
}

void FollowTheWalk(const std::vector<DemoInstrument>& instruments, CTradingServicePeer& trading) {
    for (const TradingSymbol& symbol : TradingSymbols(instruments)) trading.SetPrices(symbol.showcode, symbol.bid, symbol.ask);
}

// The news server's levels files of the levels table, for this year.
void ServeLevels(CNewsFilePeer& news, int year, const std::string& stamp) {
    for (const DemoLevels& table : DemoLevelTables())
        news.Serve("HOLD/" + std::to_string(year) + "/" + table.code + ".DAT", StoredLevelsFile(stamp, table.levels));
}

}  // namespace

int main(int argc, char** argv) {
    std::string install;
    uint16_t agentPort = 0;
    demo_pace::BurstOptions burst;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--install") == 0) install = argv[i + 1];
        if (std::strcmp(argv[i], "--agent-port") == 0) agentPort = static_cast<uint16_t>(std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--burst-trades") == 0) burst.tradesPerSecond = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--burst-seconds") == 0) burst.seconds = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--burst-every") == 0) burst.every = std::atoi(argv[i + 1]);
    }
    if (install.empty()) {
        std::fprintf(stderr, "usage: demo_provider --install <run folder> [--agent-port <port>]\n"
                             "         [--burst-trades <per second> --burst-seconds <s> [--burst-every <s>]]\n"
                             "  SIGUSR1: the history server hangs; SIGUSR2: it answers again\n");
        return 2;
    }
    platform::SetInstallFolder(install);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGUSR1, OnHistorySignal);
    std::signal(SIGUSR2, OnHistorySignal);

    CDemoMarket market(LoadInstruments(), kSeed);
    market.SetHongKongGoods(HongKongGoodsCodes(market.Instruments()));
    // NOTE: the agent server answers every login as accepted, so the guest
    // and the demo account both get in.
    LoginReplyContent grants;
    grants.allowedMarkets = EveryExchangeCode();
    grants.noticeLines = CDemoMarket::LoginNoticeLines();
    CLoginPeers peers(install, grants, DemoAccounts(install));
    if (!peers.Start(agentPort)) {
        std::fprintf(stderr, "demo_provider: a server did not start\n");
        return 1;
    }
    CAgentServer& agent = peers.Agent();
    const int64_t start = std::time(nullptr);
    CHistoryServerPeer history;
    if (!StartOnListedPort(history, (std::filesystem::path(install) / "server.ini").string())) {
        std::fprintf(stderr, "demo_provider: the history server did not start\n");
        return 1;
    }
    const PastHistory past = ServeHistory(market.Instruments(), CDemoMarket::ClockAt(start, 0).date, history);
    const std::vector<std::vector<stock>>& pastMinutes = past.minutes;
    ServeMinutes(market, pastMinutes, CDemoMarket::ClockAt(start, 0), history);
    CTradingServicePeer trading(kTradingSignWord, 0, TradingSymbols(market.Instruments()));
    if (!trading.Start()) {
        std::fprintf(stderr, "demo_provider: the trading service did not start\n");
        return 1;
    }
    platform::WriteWholeFile(platform::InstallPath("PluginBusiness.xml").string(), trading.Configuration());
    CCommunityServicePeer communityService(kTradingSignWord);
    if (!communityService.Start()) {
        std::fprintf(stderr, "demo_provider: the community service did not start\n");
        return 1;
    }
    CDemoCommunity community(kSeed);
    const DemoClock opening = CDemoMarket::ClockAt(start, 0);
    for (const DemoInstrument& instrument : market.Instruments())
        community.TradeThePastDays(instrument, opening, kCommunityDays, kCommunityTradesPerDay);
    community.Serve(communityService);
    CNewsFilePeer news;
    if (!StartOnListedPort(news, (std::filesystem::path(install) / "server.ini").string())) {
        std::fprintf(stderr, "demo_provider: the news file server did not start\n");
        return 1;
    }
    for (const auto& [path, bytes] : DemoEconomyFiles(opening.date)) news.Serve(path, bytes);
    // The table asks for the levels of the terminal's own year.
    ServeLevels(news, platform::NowLocal().year, opening.date);
    std::vector<NEWS_TITLE> historyNews;
    for (const DemoNewsItem& item : DemoHistoryNews(opening)) {
        ServeDemoArticle(news, item);
        historyNews.push_back(DemoNewsRecord(item));
    }
    history.SetNewsTitles(std::move(historyNews));
    CWebSitesPeer webSites;
    if (!webSites.Start()) {
        std::fprintf(stderr, "demo_provider: the web sites did not start\n");
        return 1;
    }
    peers.WriteServerIni();
    webSites.WriteSettings((std::filesystem::path(install) / "server.ini").string(),
                           (std::filesystem::path(install) / "menu.ini").string());
    const std::string serverIni = (std::filesystem::path(install) / "server.ini").string();
    platform::ProfileWriteString(serverIni, "ZBPTCFG", "InterFace", communityService.InterFace());
    platform::ProfileWriteString(serverIni, "ZBPTCFG", "DetailAddr", communityService.DetailAddress());
    platform::ProfileWriteString(serverIni, "ZBPTCFG", "SignWord", kTradingSignWord);
    platform::ProfileWriteString((std::filesystem::path(install) / "server.ini").string(), "HISTORY SERVER",
                                 "HistoryList", history.Entry());
    platform::ProfileWriteString(serverIni, "HISTORY SERVER", "NewsList", news.Entry());
    platform::WriteWholeFile(platform::InstallPath("demo_provider.ready").string(), agent.Entry() + "\n");
    std::printf("demo_provider: agent %s, %zu instruments\n", agent.Entry().c_str(), market.Instruments().size());
    std::fflush(stdout);

    // Nothing is queued before the terminal is there.
    while (!Stopping && !agent.WaitForLogins(1, 500)) {
    }
    // The walk reads this line to know that its login click reached us.
    if (!Stopping) std::printf("demo_provider: the terminal logged in\n");
    std::fflush(stdout);
    const auto begun = std::chrono::steady_clock::now();
    demo_pace::CBurstPace bursts(burst);
    if (burst.tradesPerSecond > 0)
        std::printf("demo_provider: bursts of %d trades a second for %d s every %d s\n", burst.tradesPerSecond,
                    burst.seconds, burst.every);
    std::fflush(stdout);
    int servedMinute = CDemoMarket::ClockAt(start, 0).minuteOfDay;
    for (int step = 0; !Stopping; ++step) {
        const int64_t elapsed =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - begun).count();
        const DemoClock clock = CDemoMarket::ClockAt(start, elapsed);
        if (clock.minuteOfDay != servedMinute) {
            ServeMinutes(market, pastMinutes, clock, history);
            servedMinute = clock.minuteOfDay;
        }
        std::string frames = market.Step(clock, step % kStepsPerServerTime == 0);
        const double since = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
        if (const size_t due = bursts.Due(since)) frames += market.Burst(clock, due);
        ServeTicks(market, past.ticks, history);
        if (step % kStepsPerHongKongRecords == 0) frames += market.HongKongFrames(clock);
        if (step % kStepsPerFileRecords == 0) frames += market.RecordFrames(clock);
        if (step % kStepsPerNews == 0) {
            const int n = step / kStepsPerNews;
            const DemoNewsItem live = DemoLiveNews(n, clock);
            ServeDemoArticle(news, live);
            frames += market.NewsTitleFrames(static_cast<uint16_t>(n + 1), live.id, live.category, live.classKey, live.title);
        }
        agent.SendToClient(frames);
        FollowTheWalk(market.Instruments(), trading);
        FollowHistorySignal(history);
        if (step % kStepsPerCommunityTrade == 0 && !market.Instruments().empty()) {
            // The start chart's instrument trades every other time.
            const size_t turn = static_cast<size_t>(step / kStepsPerCommunityTrade);
            const size_t which = turn % 2 == 0 ? 0 : (turn / 2) % market.Instruments().size();
            community.Trade(market.Instruments()[which], clock);
            community.Serve(communityService);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(demo_pace::kStepMs));
    }
    return 0;
}
