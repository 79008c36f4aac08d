/*
 * Fetches the trading community's four kinds of reply on worker threads and turns them into the
 * records, summary text and chart marks a panel shows. Start builds an address and opens a worker;
 * the worker gets one line through GetJSON, logs it and hands it to Take, which parses into a
 * local and swaps the result in under a lock. Each kind has its own Runs, whose running count is
 * what the two waits watch. Starts, waits and destruction belong to the user-interface thread,
 * since the list of threads is that thread's alone.
 */
#include "webpanels/CommunityService.h"

#include <condition_variable>
#include <list>
#include <system_error>

#include "account/HttpSession.h"
#include "common/LogWriters.h"
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "webpanels/CommunityReplies.h"

std::string g_strInterFace;

void ReadCommunityInterFace() {
    g_strInterFace = platform::ProfileGetString("server.ini", "ZBPTCFG", "InterFace", "", 256);
}

// Built on the first call, so it exists whatever order the program's globals are set up in. Being
// recursive, it lets a thread that already holds it lock it again.
std::recursive_mutex& LiveReportLock() {
    static std::recursive_mutex lock;
    return lock;
}

std::recursive_mutex& TradePointLock() {
    static std::recursive_mutex lock;
    return lock;
}

namespace {

// NOTE: the word requests are signed with is a setting (server.ini
// [ZBPTCFG] SignWord), shared with the trading panel's requests.
std::string ReadSignWord() { return platform::ProfileGetString("server.ini", "ZBPTCFG", "SignWord", "", 64); }

using AddressOf = std::string (*)(const std::string&, const CommunityRequest&, const platform::LocalTime&,
                                  const std::string&);
// Indexed by Kind, so the order must follow that enum: kTradeTrends is 2 and picks
// TradeTrendsAddress. A new kind needs an entry here and a case in Take.
constexpr AddressOf kAddresses[] = {LiveReportAddress, CodeTradeInfoAddress, TradeTrendsAddress,
                                    NewTradeInfosAddress};

constexpr int kLiveReportBandTop = 95, kLiveReportBandBottom = 345;
constexpr int kSummaryBandTop = 340, kSummaryBandBottom = 830;

}  // namespace

// NOTE: every run of a request has its own thread, all kept until they are
// joined; a run cuts its reply into an array of its own and swaps it in
// under the request's write lock, so two runs never write one array at
// once. The readers on the user-interface thread wait until no run is left.
struct CCommunityService::Runs {
    struct Run {
        std::thread thread;
        bool done = false;  // Under `lock`.
    };
    std::atomic<bool> cancel{false};
    std::mutex lock;
    std::condition_variable ended;
    // Counts runs still working, while `threads` also holds ended ones that nobody has joined yet.
    int running = 0;  // Under `lock`.
    std::list<Run> threads;  // User-interface thread only, but `done`.
    std::mutex write;

    // Moves the ended runs to a local list under the lock and joins them after releasing it, so
    // other workers can enter Ended meanwhile. `next` is taken before the splice because a moved
    // iterator carries on in the other list.
    void JoinFinished() {
        std::list<Run> finished;
        {
            std::lock_guard guard(lock);
            for (auto it = threads.begin(); it != threads.end();) {
                auto next = std::next(it);
                if (it->done) finished.splice(finished.end(), threads, it);
                it = next;
            }
        }
        for (Run& run : finished) run.thread.join();
    }
    // The last step of a worker. Its list iterator stays valid while other runs are added or
    // spliced away, and its own node is not moved before `done` is set here.
    void Ended(std::list<Run>::iterator run) {
        std::lock_guard guard(lock);
        run->done = true;
        --running;
        ended.notify_all();
    }
};

CCommunityService::CCommunityService(Links links)
    : m_links(std::move(links)), m_strSignWord(ReadSignWord()), m_runs(new Runs[kKinds]) {
    ReadCommunityInterFace();
}

CCommunityService::~CCommunityService() {
    // All flags go up before the first join, so the kinds wind down side by side. The runs' locks
    // are not held while joining, because a worker needs its lock in Ended before it can finish.
    for (int kind = 0; kind < kKinds; ++kind) m_runs[kind].cancel = true;
    for (int kind = 0; kind < kKinds; ++kind)
        for (Runs::Run& run : m_runs[kind].threads) run.thread.join();
}

std::string CCommunityService::GetJSON(const std::string& address, const std::atomic<bool>* cancelled) {
    HttpSessionOptions options;
    options.userAgent = "deva";
    options.connectTimeoutMs = 5000;
    options.connectRetries = 10;
    options.cancelled = cancelled;
    std::string line;
    // Pieces are joined until the first newline, whose piece is cut there and answered with false:
    // "ab" then "c\r\nrest" leaves "abc\r", and the '\r' is dropped below. In UTF-8 a newline byte
    // is never part of a longer character, so cutting by bytes splits none.
    const HttpReply reply = CHttpSession(options).Get(address, [&line](std::string_view piece) {
        const size_t end = piece.find('\n');
        line.append(piece.substr(0, end));
        return end == std::string_view::npos;
    });
    // Tested before the status, so a cancelled transfer is not logged as an error.
    if (cancelled && *cancelled) return {};
    if (reply.status == 0) {
        WriteZbptLog("CNewRightView::GetJSON Error because of this error: " + reply.error.substr(0, 255));
        return {};
    }
    if (reply.status != 200) return {};
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) return {};
    return platform::ConvertCodePage(line, "UTF-8", "GB18030");
}

void CCommunityService::StartLiveReport() { Start(kLiveReport); }
void CCommunityService::StartCodeTradeInfo() { Start(kCodeTradeInfo); }
void CCommunityService::StartTradeTrends() { Start(kTradeTrends); }
void CCommunityService::StartNewTradeInfos() { Start(kNewTradeInfos); }

// NOTE: the address is built here on the user-interface thread, from the
// request state as it stands, so no worker reads what the panel changes.
void CCommunityService::Start(Kind kind) {
    Runs& runs = m_runs[kind];
    runs.JoinFinished();
    if (!runs.threads.empty()) {
        // The old run is dropped, not waited for; it sees the flag only if it
        // checks it in this moment.
        runs.cancel = true;
        runs.cancel = false;
    }
    const std::string address = kAddresses[kind](g_strInterFace, m_request, platform::NowLocal(), m_strSignWord);
    const int decimals = m_request.decimals;
    {
        std::lock_guard guard(runs.lock);
        // Raised before the thread exists, so a wait right after the start already sees this run
        // and the worker's decrement cannot come first.
        ++runs.running;
    }
    // The node is made first because the worker needs its iterator to report its end.
    auto run = runs.threads.emplace(runs.threads.end());
    try {
        run->thread = std::thread([this, kind, address, decimals, run] {
            Work(kind, address, decimals);
            m_runs[kind].Ended(run);
        });
    } catch (const std::system_error&) {
        WriteZbptLog("CNewRightView: no thread for " + LoggedAddress(address));
        // Takes the count back, or WaitNewTradeInfos would wait forever for a run that never
        // began.
        std::lock_guard guard(runs.lock);
        --runs.running;
        runs.threads.erase(run);
        runs.ended.notify_all();
    }
}

void CCommunityService::Work(Kind kind, const std::string& address, int decimals) {
    const std::string reply = GetJSON(address, &m_runs[kind].cancel);
    WriteZbptLog(LoggedAddress(address));
    WriteZbptLog(reply);
    // An empty reply leaves the earlier result in place and asks for no redraw.
    if (!reply.empty()) Take(kind, reply, decimals);
}

void CCommunityService::Invalidate(int top, int bottom) const {
    if (m_links.invalidateBand) m_links.invalidateBand(top, bottom);
}

void CCommunityService::Take(Kind kind, const std::string& reply, int decimals) {
    const bool good = ReplyStatus(reply) == "1";
    switch (kind) {
    case kLiveReport: {
        // A failed status empties the report too.
        LiveReports parsed;
        if (good) ParseLiveReport(reply, decimals, parsed);
        {
            // Parsing is already done, so readers wait only for the swap. The old records end up
            // in `parsed` and are freed after the lock is released.
            std::lock_guard guard(LiveReportLock());
            m_arLiveReport.swap(parsed);
        }
        Invalidate(kLiveReportBandTop, kLiveReportBandBottom);
        break;
    }
    case kCodeTradeInfo:
        if (good) {
            std::string summary = ParseCodeTradeInfo(reply, platform::NowLocal());
            std::lock_guard guard(m_summaryLock);
            m_strTradeSummary.swap(summary);
        }
        // Runs after a bad status too; the earlier summary is then still in place.
        Invalidate(kSummaryBandTop, kSummaryBandBottom);
        break;
    case kTradeTrends:
        if (good) {
            TradeTrends parsed;
            ParseTradeTrends(reply, platform::NowLocal(), parsed);
            std::lock_guard guard(m_runs[kind].write);
            m_arTradeTrend.swap(parsed);
        }
        break;
    case kNewTradeInfos:
        if (good) {
            NewTradeInfos parsed;
            ParseNewTradeInfos(reply, parsed);
            {
                std::lock_guard guard(m_runs[kind].write);
                m_arNewTradeInfo.swap(parsed);
            }
            // Called after the write lock is released, because BuildTradePoints takes that same
            // non-recursive lock. This run still counts as running here, so a handler must not
            // call WaitNewTradeInfos on this thread: it would wait for itself.
            if (m_links.tradesReady) m_links.tradesReady();
        }
        break;
    case kKinds: break;
    }
}

bool CCommunityService::WaitTradeTrends(int milliseconds) {
    Runs& runs = m_runs[kTradeTrends];
    std::unique_lock guard(runs.lock);
    // Gives the predicate's value at the end of the wait, so 0 milliseconds simply asks whether a
    // run is left. Runs replaced by a later start count as well.
    return runs.ended.wait_for(guard, std::chrono::milliseconds(milliseconds), [&runs] { return runs.running == 0; });
}

void CCommunityService::WaitNewTradeInfos() {
    Runs& runs = m_runs[kNewTradeInfos];
    std::unique_lock guard(runs.lock);
    runs.ended.wait(guard, [&runs] { return runs.running == 0; });
}

std::string CCommunityService::TradeSummary() const {
    std::lock_guard guard(m_summaryLock);
    return m_strTradeSummary;
}

void CCommunityService::ClearTradePoints() {
    std::lock_guard guard(TradePointLock());
    m_arTradePoint.clear();
}

void CCommunityService::BuildTradePoints() {
    ClearTradePoints();
    std::lock_guard guard(TradePointLock());
    // Taken after TradePointLock; code that needs both must keep this order to avoid a deadlock.
    // Take holds the write lock alone.
    std::lock_guard trades(m_runs[kNewTradeInfos].write);
    m_arTradePoint = TradePointsOf(m_arNewTradeInfo);
}
