/*
 * Downloads the history of one code page by page and puts each reply into the shared store behind
 * m_pManageData. Both request methods run the same round: build a request, walk the server list
 * for an answer, hand the reply to the store, notify, and let NextPageStart pick the next start.
 * One merges pages into the series, the other inserts them at a gap position. They share the
 * member m_nRecvLen and write into the caller's three markers, where a negative entry counts as
 * free.
 */
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "common/LogWriters.h"
#include "history/ConnNewServer.h"
#include "history/HistoryPaging.h"
#include "history/ToolOfNewHistoryServer.h"
#include "market/ManageHistoryData.h"
#include "market/Records.h"

namespace {

// The first two requests of a download notify page by page; a longer one gets a single NotifyEnd
// after the loop. With five requests, NotifyPage runs for the first two pages and NotifyEnd
// receives 5.
constexpr int kAttemptsNotified = 2;

std::unique_ptr<char[]> AllocateReplyBuffer() {
    // The nothrow form yields null when memory runs out, so callers test the buffer and return 0
    // instead of meeting an exception.
    return std::unique_ptr<char[]>(new (std::nothrow) char[kHistoryReplyCapacity]);
}

// The first marker that is negative, or null.
int32_t* FirstFreeMarker(int32_t* markers) {
    for (int i = 0; i < 3; ++i)
        if (markers[i] < 0) return &markers[i];
    return nullptr;
}

// Kept apart so that both paging functions walk the list alike; `tries`
// and whether addresses must be dotted differ.
int AskServers(CHistoryServerList& servers, CConnNewServer& connection, char* reply, const ServerWalkPolicy& policy) {
    // WalkResult is applied to the length because a silent or held server must reach the walk as
    // kSilentServer, not as the plain 0 of other failures.
    return WalkHistoryServers(servers, policy, [&](const char* address, int port) {
        return connection.WalkResult(connection.Transact(reply, kHistoryReplyCapacity, address, port));
    });
}

}  // namespace

bool CToolOfNewHistoryServer::BuildSeriesRequest(CConnNewServer& connection, const std::string& code, int kind,
                                                 int form, const std::string& start, const std::string& end,
                                                 int direction) const {
    // Other values of form leave the flag on the connection as it was. Form 0 asks for the range
    // from start to end; the rest ask from start in the given direction and ignore end.
    if (form == 0 || form == 1) connection.SetDirectFlag(form);
    const int32_t requestCode = connection.GetRequestCode(kind);
    if (requestCode < 0) return false;
    if (form != 0) return connection.BuildDirectRequest(code.c_str(), start.c_str(), direction, requestCode) == 1;
    return connection.BuildRangeRequest(code.c_str(), start.c_str(), end.c_str(), requestCode) == 1;
}

// Returns 0 on missing input, when no server answers or when the code has left the table. It
// returns 1 whenever the loop ends otherwise, even if no page was merged. The start is taken by
// value because it moves from page to page.
int CToolOfNewHistoryServer::RequestHistoryData(const std::string& code, const std::string& market, int kind,
                                                int form, std::string start, const std::string& end,
                                                int direction, int recordLimit, int32_t* markers,
                                                uint8_t passLimit) {
    if (code.empty() || !m_pManageData || !m_pServers || !markers) return 0;
    CConnNewServer connection;
    PrepareConnection(connection);
    auto reply = AllocateReplyBuffer();
    if (!reply) return 0;
    m_nRecvLen = 0;
    int passes = 0, attempts = 0;
    const PageRequest request{kind, form, direction, recordLimit, end};
    for (bool goOn = true; goOn;) {
        if (PassLimitReached(passLimit, kind, passes)) break;
        if (!BuildSeriesRequest(connection, code, kind, form, start, end, direction)) break;
        // Up to three tries per server, with host names accepted; RequestHistoryData2 allows one
        // try and dotted addresses only.
        const int received = AskServers(*m_pServers, connection, reply.get(), ServerWalkPolicy{3, false, true, true});
        m_nRecvLen = received;
        ++attempts;
        if (received <= 0) {
            char line[256];
            std::snprintf(line, sizeof line, "lRecvLen(%d):{code:%s ,datatype:%d,starttime:%s,endtime:%s,bIsDirect:%d}",
                          received, code.c_str(), kind, start.c_str(), end.c_str(), form);
            WriteDownLoadLog(line);
            m_bNoServerAnswers = true;
            return 0;
        }
        // Cleared by any bytes at all, before the reply is checked: the flag tells of
        // reachability, not of usable data.
        m_bNoServerAnswers = false;
        // NOTE: the reply is binary; its head goes to the log as hex.
        if (received <= kHistoryReplyHeadSize) {
            // A reply of exactly the head size ends here too, as it has no room for a record.
            WriteDownLoadLog("历史数据包头长度小于规定长度:" + ReplyBytesForLog(reply.get(), received) + "\r\n");
            break;
        }
        if (!IsUsableHistoryReply(reply.get(), received)) {
            WriteDownLoadLog("历史数据包头MessageFlag有错:" + ReplyBytesForLog(reply.get(), received) + "\r\n");
            break;
        }
        PageResult page;
        // MergeHistoryReply takes the order the other way round from form, while
        // InsertHistoryReply is given form unchanged.
        const int order = form == 1 ? 0 : form == 0 ? 1 : -1;
        page.mergeResult = m_pManageData->MergeHistoryReply(code, market, reply.get(), received, kind, order,
                                                            &page.firstTime, &page.lastTime, &page.recordCount);
        if (page.mergeResult == 0) {
            char line[128];
            std::snprintf(line, sizeof line, "保存历史数据文件失败:{code:%s ,datatype:%d}", code.c_str(), kind);
            WriteDownLoadLog(line);
        } else {
            int32_t* marker = page.recordCount > 0 ? FirstFreeMarker(markers) : nullptr;
            // A marker is used up only when the merged series exceeds the limit. With a limit of
            // 1000, a merge result of 1200 and 300 records in the page, it becomes 1000 - 300 =
            // 700.
            if (marker && page.mergeResult > recordLimit) *marker = recordLimit - page.recordCount;
            // The time-sharing series is not saved here, because DoTimeSharingJob first fills its
            // gaps and then saves it itself.
            if (!market.empty() && kind != SERIES_TIME) m_pManageData->SaveSeriesCache(code, market, kind, markers);
        }
        if (m_pManageData->FindCode(code.substr(0, 10)) < 0) return 0;
        if (attempts <= kAttemptsNotified) NotifyPage(code, kind);
        std::string next;
        goOn = NextPageStart(request, page, PagingFunction::Main, &next);
        // NOTE: a server that answers the same page again would keep the
        // paging going for ever; a start that does not move ends it.
        if (goOn && next == start) goOn = false;
        if (goOn) start = next;
        ++passes;
    }
    if (attempts > kAttemptsNotified) NotifyEnd(code, kind, attempts);
    return 1;
}

// Unlike RequestHistoryData it has no pass limit, and a missing or unusable reply ends it with 1,
// leaving m_bNoServerAnswers as it was.
int CToolOfNewHistoryServer::RequestHistoryData2(const std::string& code, const std::string& market, int kind,
                                                 int form, std::string start, const std::string& end,
                                                 int direction, int recordLimit, int32_t* markers,
                                                 int gapPosition) {
    if (code.empty() || !m_pManageData || !m_pServers || !markers) return 0;
    CConnNewServer connection;
    PrepareConnection(connection);
    auto reply = AllocateReplyBuffer();
    if (!reply) return 0;
    const PageRequest request{kind, form, direction, recordLimit, end};
    for (bool goOn = true; goOn;) {
        if (!BuildSeriesRequest(connection, code, kind, form, start, end, direction)) break;
        const int received = AskServers(*m_pServers, connection, reply.get(), ServerWalkPolicy{1, true, true, true});
        m_nRecvLen = received;
        if (received <= 0 || !IsUsableHistoryReply(reply.get(), received)) return 1;
        PageResult page;
        // The page starts out as the requested span, so NextPageStart falls back on that span
        // wherever the store writes no times of its own.
        page.firstTime = start;
        page.lastTime = end;
        // Every round begins again at the caller's gapPosition; a value the store leaves in the
        // copy is not carried to the next page.
        int position = gapPosition;
        page.mergeResult = m_pManageData->InsertHistoryReply(code, market, reply.get(), kind, received, form,
                                                             &page.firstTime, &page.lastTime, &page.recordCount,
                                                             &position);
        if (page.mergeResult > 0) {
            int32_t* marker = page.recordCount > 0 ? FirstFreeMarker(markers) : nullptr;
            // Here a page with records sets the free marker even below the limit: a result of 800
            // against 1000 stores 0, which also marks the slot as taken.
            if (marker) *marker = page.mergeResult > recordLimit ? recordLimit - page.recordCount : 0;
            m_pManageData->SaveSeriesCache(code, market, kind, markers);
        }
        if (m_pManageData->FindCode(code.substr(0, 10)) < 0) return 0;
        NotifyGap(code, kind);
        std::string next;
        goOn = NextPageStart(request, page, PagingFunction::Gap, &next);
        if (goOn && next == start) goOn = false;
        if (goOn) start = next;
    }
    return 1;
}
