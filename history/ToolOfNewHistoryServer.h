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

#include "history/HistoryServerList.h"
#include "history/TaskList.h"

class CManageHistoryData;
class CCurrentViewOfCode;
class CConnNewServer;

class CToolOfNewHistoryServer {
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
    void SetNoticePoster(NoticePoster poster) { m_Post = std::move(poster); }
    void SetServerList(CHistoryServerList* list) { m_pServers = list; }
    // Ends the waits of every exchange early (the pool's stop flag).
    void SetCancelFlag(const std::atomic<bool>* flag) { m_pCancel = flag; }
    // Each receive waits at most this long (the history server's long wait
    // unless a test shortens it).
    void SetReceiveTimeout(int milliseconds) { m_nReceiveTimeoutMs = milliseconds; }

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
    NoticePoster m_Post;
};

// A reply's first bytes as hex, for log lines: replies are binary.
std::string ReplyBytesForLog(const char* reply, int length);
