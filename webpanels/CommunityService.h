#pragma once
// The trading community's HTTP service as one panel uses it: four GET
// requests, each run on a short-lived worker thread, their replies cut into
// records. The panel owns one service; results live as long as it does.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "chart/TradeMarkers.h"
#include "webpanels/CommunityRecords.h"

// The request state the panel sets on the user-interface thread.
struct CommunityRequest {
    std::string code;
    char tradeType = '3';  // '3' close, '1' open, '2' pending
    bool userFilter = false;
    int filterKind = 0;  // 1 nickname, 2 profit top, 3 drawdown range
    int filterChoice = 0;
    std::string dearName;
    bool priceFilter = false;
    std::string startPrice = "0";
    std::string endPrice = "0";
    int period = 0;  // 0 one week, else one month
    std::string loginCode;
    int decimals = 0;
};

// The service's base address, ending with the path separator: server.ini
// [ZBPTCFG] InterFace, at most 255 characters, read at every panel's
// creation (the service's construction calls it).
extern std::string g_strInterFace;
void ReadCommunityInterFace();

// Process-wide locks shared by every panel.
std::recursive_mutex& LiveReportLock();
std::recursive_mutex& TradePointLock();

class CCommunityService {
public:
    // Called from the workers: a band of the panel to redraw (client y from
    // top to bottom), and the trader's trades having arrived.
    struct Links {
        std::function<void(int top, int bottom)> invalidateBand;
        std::function<void()> tradesReady;
    };

    // The links may be called from the workers until the destructor returns.
    explicit CCommunityService(Links links);
    // Raises every cancel flag and waits for the running workers.
    ~CCommunityService();
    CCommunityService(const CCommunityService&) = delete;
    CCommunityService& operator=(const CCommunityService&) = delete;

    // One GET: the body's first line, UTF-8 turned GBK; empty on any failure
    // or when `cancelled` is set (it also ends a running transfer).
    static std::string GetJSON(const std::string& address, const std::atomic<bool>* cancelled);

    CommunityRequest& Request() { return m_request; }

    void StartLiveReport();
    void StartCodeTradeInfo();
    void StartTradeTrends();
    void StartNewTradeInfos();
    // False when a run of the trade trends still runs after `milliseconds`:
    // the array may then be written and is not to be read until a later wait
    // gives true. Only the user-interface thread starts runs, so after a true
    // wait the array stays as it is until the next start.
    bool WaitTradeTrends(int milliseconds);
    // Until every run of the trader's trades has ended.
    void WaitNewTradeInfos();

    // Read under LiveReportLock().
    const LiveReports& LiveReportsLocked() const { return m_arLiveReport; }
    // Lines parted by "\n\n"; empty before a good reply or when the last one
    // missed a member.
    std::string TradeSummary() const;
    // User-interface thread, after the wait for their worker.
    const TradeTrends& CurrentTradeTrends() const { return m_arTradeTrend; }
    const NewTradeInfos& CurrentNewTradeInfos() const { return m_arNewTradeInfo; }

    // The chart's marks: changed and read under TradePointLock().
    std::vector<tagZbptPoint>& TradePoints() { return m_arTradePoint; }
    void ClearTradePoints();
    // One mark per trade of the trader, labelled with its opening number.
    void BuildTradePoints();

private:
    Links m_links;
    CommunityRequest m_request;
    LiveReports m_arLiveReport;
    TradeTrends m_arTradeTrend;
    NewTradeInfos m_arNewTradeInfo;
    std::vector<tagZbptPoint> m_arTradePoint;
    mutable std::mutex m_summaryLock;
    std::string m_strTradeSummary;
    // Worker bookkeeping is the implementation's (see CommunityService.cpp).
    enum Kind { kLiveReport, kCodeTradeInfo, kTradeTrends, kNewTradeInfos, kKinds };
    struct Runs;
    void Start(Kind kind);
    void Work(Kind kind, const std::string& address, int decimals);
    void Take(Kind kind, const std::string& reply, int decimals);
    void Invalidate(int top, int bottom) const;
    std::string m_strSignWord;
    std::unique_ptr<Runs[]> m_runs;
};
