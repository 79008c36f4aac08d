#pragma once
// The terminal's client of the history server: it pages series requests,
// merges the replies into the store's caches, saves them through the
// store's writers and tells the views of the code that data arrived.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "history/HistoryProxy.h"
#include "history/HistoryServerList.h"
#include "history/TaskList.h"
#include "history/ThreadPool.h"
#include "market/GB_ControlData.h"
#include "market/Records.h"

class CManageHistoryData;
class CCurrentViewOfCode;
class CConnNewServer;

// How a series is brought up to date.
struct RequestWindow {
    std::string start;
    std::string end;
    int form = 1;  // 1 direct, 0 range
    int direction = 1;
};

class CToolOfNewHistoryServer : public HistoryJobFunctions, public HistoryClientWiring {
public:
    // Posts the data-arrived notice (wParam, code) to the main frame.
    using NoticePoster = std::function<void(int wParam, const std::string& code)>;

    CToolOfNewHistoryServer();
    virtual ~CToolOfNewHistoryServer() = default;
    CToolOfNewHistoryServer(const CToolOfNewHistoryServer&) = delete;
    CToolOfNewHistoryServer& operator=(const CToolOfNewHistoryServer&) = delete;

    void SetManageMemory(CManageHistoryData* store) {
        if (store) m_pManageData = store;
    }
    void SetViewOfCode(CCurrentViewOfCode* registry) {
        if (registry) m_pViewOfCode = registry;
    }
    // The control object's start-up wiring.
    void SetManageMemory(void* store) override { SetManageMemory(static_cast<CManageHistoryData*>(store)); }
    void SetViewOfCode(void* registry) override { SetViewOfCode(static_cast<CCurrentViewOfCode*>(registry)); }
    // Keeps a copy of the history-server list; the requests walk the list itself.
    void SetHistoryServer() override;

    void SetNoticePoster(NoticePoster poster) { m_Post = std::move(poster); }
    void SetServerList(CHistoryServerList* list) { m_pServers = list; }
    // Ends the waits of every exchange early (the pool's stop flag).
    void SetCancelFlag(const std::atomic<bool>* flag) { m_pCancel = flag; }
    // Each receive waits at most this long (the history server's long wait
    // unless a test shortens it).
    void SetReceiveTimeout(int milliseconds) { m_nReceiveTimeoutMs = milliseconds; }
    // A try ends when no byte of the reply, first or next, came for this long.
    void SetSilenceTimeout(int milliseconds) { m_nSilenceTimeoutMs = milliseconds; }
    // Whether the last series request found no server of the list answering
    // (the status bar tells the user that history is not coming).
    bool NoServerAnswers() const { return m_bNoServerAnswers; }
    // As a new start finds the client: no server has been found silent yet.
    void ForgetSilentServers() { m_bNoServerAnswers = false; }
    // Whether, and through which proxy, every exchange goes; asked per request.
    using ProxySource = std::function<HistoryProxyChoice(HISTORY_PROXY_SETTINGS&)>;
    void SetProxySource(ProxySource source) { m_ProxySource = std::move(source); }

    void SetManagerWake(std::function<void()> wake) { m_WakeManager = std::move(wake); }
    // Told once a snapshot job has written its snapshots (the headline
    // marquee refreshes on it).
    void SetSnapshotsDone(std::function<void()> done) { m_SnapshotsDone = std::move(done); }

    // Producers (user-interface thread): queue the jobs for the displayed
    // codes by mode (0 resubscribed, 1 codes collected, 2 and 3 more
    // history for a chart) and wake the pool's manager; 1.
    int RequestViewData(int mode);
    // Queues one news-title job and wakes the manager; 1.
    int RequestNewsTitles();

    // Job functions (pool workers).
    int DoTikJob(const char* codes, int mode) override;
    int DoMinJob(const char* codes, int mode) override;
    int DoMin30Job(const char* codes, int mode) override;
    int DoDayJob(const char* codes, int mode) override;
    int DoSnapshotJob(const char* codes, int count) override;
    // Builds the code's time-sharing day from the minute history: 1 saved
    // and announced, 0 refused or nothing received.
    int DoTimeSharingJob(const char* codes, int count) override;
    int DoNewsTitleJob() override;
    // Pages the news titles between the two stamps into the store; 1 when
    // the paging ended normally, 0 when no server answered or a reply was refused.
    int RequestNewsHistory(std::string first, std::string second, int32_t requestCode, int position);
    // Posts the news-reload notice (wParam, lParam) to the main frame.
    using NewsPoster = std::function<void(int wParam, intptr_t lParam)>;
    void SetNewsPoster(NewsPoster poster) { m_PostNews = std::move(poster); }
    bool HasNewsPoster() const { return static_cast<bool>(m_PostNews); }

    // Decides how a minute, 30-minute or day series is brought up to date
    // from its last time held; `now` is the feed clock.
    RequestWindow ChooseRequestWindow(const std::string& code, const std::string& market,
                                      const std::string& lastTime, int kind, int64_t now);
    int CollectSnapshotCodes(std::vector<std::string>& codes);

    // The time-sharing day's window: plain (one span) or dated (one span a
    // session, for night exchanges over the weekend). Times are local epoch
    // seconds (DateRoutines' wall times); `ok` false when the job must not ask.
    struct TimeSharingPlan {
        bool ok = false;
        bool dated = false;
        int64_t windowStart = 0;
        int64_t windowEnd = 0;
        int64_t requestStart = 0;
        std::string firstStart, lastEnd;
        std::vector<std::string> breaks;   // "HH:MM-HH:MM" between two sessions
        std::vector<std::string> windows;  // "YYYYMMDDHH:MM-YYYYMMDDHH:MM"
    };
    // `nightCutoff` is the Friday cut-off of a night exchange, null for others.
    static TimeSharingPlan PlanTimeSharing(const std::string& sessions, bool daylight, const std::string* nightCutoff,
                                           int64_t now);
    static int IsTimeInRanges(const std::string& time, const std::vector<std::string>& ranges);
    static void ExpandSessions(const std::string& sessions, std::vector<std::string>& windows, int64_t day);
    static int IsTimeInWindows(int64_t time, const std::vector<std::string>& windows);
    static int FillMinuteGaps(std::vector<stock>& series, const std::vector<std::string>& breaks);
    static int FillWindowGaps(std::vector<stock>& series, const std::vector<std::string>& windows);
    // Whether the day of `now` lies in the "MM-DD" daylight window, both days
    // in; never for zone 'Z'.
    static bool InDaylightWindow(char zone, const std::string& begin, const std::string& end, int64_t now);
    // NightExchange.ini: exchange number to its Friday cut-off; a number met
    // again keeps its first text.
    void ReadNightExchanges(const std::string& path);
    const std::map<int, std::string>& NightExchanges() const { return m_NightExchange; }

    // The main request of a series job: 1 when the paging ended, 0 when the
    // code is empty, no server answered, or the code is not in the store.
    int RequestHistoryData(const std::string& code, const std::string& market, int kind, int form,
                           std::string start, const std::string& end, int direction, int recordLimit,
                           int32_t* markers, uint8_t passLimit);
    // Fills a gap of a stored series: 0 when the code is empty or unknown, else 1.
    int RequestHistoryData2(const std::string& code, const std::string& market, int kind, int form,
                            std::string start, const std::string& end, int direction, int recordLimit,
                            int32_t* markers, int gapPosition);

    CTaskList m_TaskList;
    std::atomic<int32_t> m_nRecvLen{0};  // the last reply's length, overwritten by every request

private:
    struct SeriesJob;
    int DoSeriesJob(const SeriesJob& job, const char* codes, int mode);
    void PrepareConnection(CConnNewServer& connection) const;
    bool BuildSeriesRequest(CConnNewServer& connection, const std::string& code, int kind, int form,
                            const std::string& start, const std::string& end, int direction) const;
    // After a page with data (attempts so far 1 or 2) and once at the end.
    void NotifyPage(const std::string& code, int kind) const;
    void NotifyEnd(const std::string& code, int kind, int attempts) const;
    void NotifyGap(const std::string& code, int kind) const;
    void Post(int wParam, const std::string& code) const;

    CManageHistoryData* m_pManageData = nullptr;  // Not owned.
    CCurrentViewOfCode* m_pViewOfCode = nullptr;  // Not owned.
    CHistoryServerList* m_pServers = nullptr;     // Not owned.
    const std::atomic<bool>* m_pCancel = nullptr;  // Not owned.
    int m_nReceiveTimeoutMs = 0;
    int m_nSilenceTimeoutMs = 0;
    std::atomic<bool> m_bNoServerAnswers{false};
    NoticePoster m_Post;
    ProxySource m_ProxySource;
    NewsPoster m_PostNews;
    std::function<void()> m_WakeManager;
    std::function<void()> m_SnapshotsDone;
    std::vector<std::string> m_ServerList;
    std::map<int, std::string> m_NightExchange;
};

// The one history client of the process.
CToolOfNewHistoryServer& HistoryClient();

// A reply's first bytes as hex, for log lines: replies are binary.
std::string ReplyBytesForLog(const char* reply, int length);
