/*
 * Queues history jobs for the displayed codes and carries out the series and snapshot jobs. The
 * Request methods fill m_TaskList and then wake the manager; the Do methods do the downloading. A
 * series job finds what is already held, picks a time window, asks for it, then fills marked gaps
 * and resets the markers. A snapshot job sends its codes in batches and decodes each reply into
 * the store. Both sides share the task list, the store and the view registry, and a job checks its
 * code against them again when it runs.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "common/LogWriters.h"
#include "common/StopFlag.h"
#include "feed/CurrentViewOfCode.h"
#include "history/ConnNewServer.h"
#include "history/ToolOfNewHistoryServer.h"
#include "market/ChartLinks.h"
#include "market/HistoryRecordLimits.h"
#include "market/ManageHistoryData.h"
#include "market/Records.h"
#include "market/SeriesFilePaths.h"
#include "platform/Clock.h"
#include "platform/Files.h"

namespace {

constexpr int kSnapshotCodesPerRequest = 20;
constexpr int64_t kMinuteAgeLimit = 1000;  // minutes
constexpr int64_t kMin30AgeLimitDays = 20;
constexpr int64_t kDayAgeLimitDays = 1000;

// Fixed-width, zero-padded YYYYMMDDHHMMSS, the form EpochOfTimeText reads back.
std::string TimeText(int64_t epochSeconds) {
    const platform::LocalTime t = platform::ToLocal(epochSeconds);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return text;
}

int64_t FeedClockSeconds() { return platform::FromLocal(ServerTimeNow()); }

// The epoch of a 14-digit time text; -1 when it is not one.
int64_t EpochOfTimeText(const std::string& text) {
    if (text.size() < 14) return -1;
    // The widths in the format split the digits; text beyond the fourteenth character is ignored.
    platform::LocalTime t;
    if (std::sscanf(text.c_str(), "%4d%2d%2d%2d%2d%2d", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second) != 6)
        return -1;
    return platform::FromLocal(t);
}

// One pass of neighbour exchanges, so that the smallest marker ends last.
void OrderMarkers(int32_t* markers) {
    // Unused markers are -1 and so drift to the end: {-1, 40, 25} becomes {40, 25, -1}. The first
    // two may stay unordered: {10, 20, 30} ends as {20, 30, 10}.
    for (int i = 0; i < 2; ++i)
        if (markers[i] < markers[i + 1]) std::swap(markers[i], markers[i + 1]);
}

// Day series and unknown kinds get 0, which is why the gap loop in DoSeriesJob exempts days from
// its limit test.
int RecordLimit(int kind) {
    return kind >= SERIES_TICK && kind < SERIES_DAY ? g_HistoryRecordLimits[static_cast<size_t>(kind)].load() : 0;
}

}  // namespace

// Pairs a series kind with the registry query that tells whether a code is still shown for it, so
// that four job functions can share DoSeriesJob.
struct CToolOfNewHistoryServer::SeriesJob {
    int kind;
    int (CCurrentViewOfCode::*shown)(const std::string&) const;
};

int CToolOfNewHistoryServer::DoTikJob(const char* codes, int mode) {
    return DoSeriesJob({SERIES_TICK, &CCurrentViewOfCode::HasTikCode}, codes, mode);
}
int CToolOfNewHistoryServer::DoMinJob(const char* codes, int mode) {
    return DoSeriesJob({SERIES_MINUTE, &CCurrentViewOfCode::HasMinCode}, codes, mode);
}
int CToolOfNewHistoryServer::DoMin30Job(const char* codes, int mode) {
    return DoSeriesJob({SERIES_MIN30, &CCurrentViewOfCode::HasMin30Code}, codes, mode);
}
int CToolOfNewHistoryServer::DoDayJob(const char* codes, int mode) {
    return DoSeriesJob({SERIES_DAY, &CCurrentViewOfCode::HasDayCode}, codes, mode);
}

// Returns 0 only when the job is refused before anything is asked. Once the request has been made
// it returns 1, whether or not a server answered.
int CToolOfNewHistoryServer::DoSeriesJob(const SeriesJob& job, const char* codes, int mode) {
    if (!codes || mode == 0 || !m_pManageData || !m_pViewOfCode) return 0;
    // The slot may be full and without a terminator, so the length is bounded. Kinds other than
    // tick refuse a code that fills the slot.
    const std::string code(codes, strnlen(codes, kCodeSlotSize));
    if (code.empty() || (job.kind != SERIES_TICK && code.size() >= kCodeSlotSize)) return 0;
    if ((m_pViewOfCode->*job.shown)(code) == 0) return 0;
    const int index = m_pManageData->FindCode(code);
    if (index < 0) return 0;
    const std::string market = m_pManageData->GetExchangeCodeAt(index);
    if (market.empty() || (job.kind == SERIES_TICK && !m_pManageData->FindCodeInfo(code))) return 0;
    platform::CreateFolders(SeriesFolderPath(job.kind, market));

    std::string first, last;
    int32_t markers[3] = {-1, -1, -1};
    const int held = job.kind == SERIES_TICK ? m_pManageData->GetTikTimeRange(code, first, last)
                                             : m_pManageData->GetBarTimeRange(code, first, last, job.kind);
    // With nothing in memory the file supplies the time range and the gap markers. Mode 3 skips
    // the file, leaving first empty, and so asks from the present below.
    if (held <= 0) {
        first.clear();
        last.clear();
        if (mode != 3) m_pManageData->LoadHistoryFile(code, market, job.kind, &last, markers, &first);
    }
    OrderMarkers(markers);
    bool fresh = false;
    // The smallest marker is last here, so 1 or more means all three places are taken. The single
    // gaps are then given up: filling is skipped, and in mode 1 a minute, 30-minute or day series
    // is asked for anew from now.
    if (markers[2] >= 1) {
        std::fill(markers, markers + 3, -1);
        fresh = true;
    }

    const int64_t now = FeedClockSeconds();
    RequestWindow window;
    // The tick request starts a minute past the feed clock and keeps the default direct form.
    if (mode == 1 && job.kind == SERIES_TICK) window.start = TimeText(now + 60);
    else if (mode == 1 && fresh) window.start = TimeText(now);
    else if (mode == 1) {
        window = ChooseRequestWindow(code, market, last, job.kind, now);
        // Modes other than 1 start from the earliest time held.
        fresh = window.form == 1;
    } else window.start = first.empty() && mode == 3 ? TimeText(now) : first;

    const int limit = RecordLimit(job.kind);
    const int answered = RequestHistoryData(code, market, job.kind, window.form, window.start, window.end,
                                            window.direction, limit, markers, mode == 3 ? 2 : 1);
    if (job.kind != SERIES_TICK && !fresh) {
        // RequestHistoryData was given the markers to write to, so they are ordered again; the
        // loop stops at the first negative one.
        OrderMarkers(markers);
        for (int i = 0; i < 3 && markers[i] >= 0; ++i) {
            const int32_t gap = markers[i];
            // A gap position beyond the record limit is not fetched. Days have limit 0, so without
            // the exemption each positive gap would be skipped.
            if (job.kind != SERIES_DAY && limit < gap) continue;
            const std::string from = m_pManageData->GetSeriesTimeText(code, job.kind, gap);
            const std::string to = m_pManageData->GetSeriesTimeText(code, job.kind, gap + 1);
            RequestHistoryData2(code, market, job.kind, 0, from, to, -1, limit, markers, gap);
        }
    }
    m_pManageData->OpenSeriesCache(code, job.kind);
    // The stored markers are reset to -1, the unused value, between opening and clearing the
    // cache.
    std::fill(markers, markers + 3, -1);
    m_pManageData->SetHistoryFileMarkers(code, market, job.kind, markers);
    m_pManageData->ClearSeriesCache(code, job.kind);
    if (job.kind == SERIES_TICK && answered != 0) Post(DATATYPE_TICK, code);
    return 1;
}

RequestWindow CToolOfNewHistoryServer::ChooseRequestWindow(const std::string& code, const std::string& market,
                                                          const std::string& lastTime, int kind, int64_t now) {
    RequestWindow window;
    const int64_t last = EpochOfTimeText(lastTime);
    bool old = last < 0;
    if (!old) {
        const int64_t seconds = now - last;
        // Whole units are compared: 60,059 seconds is 1000 minutes and still recent, 60,060 is
        // 1001 and old. An unreadable last time also counts as old.
        if (kind == SERIES_MINUTE) old = seconds / 60 > kMinuteAgeLimit;
        else old = seconds / 86400 > (kind == SERIES_MIN30 ? kMin30AgeLimitDays : kDayAgeLimitDays);
    }
    if (old) {
        if (m_pManageData) m_pManageData->CloseSeriesCache(code, market, kind, 0);
        // An old series keeps the default direct form with no end time. A day series whose last
        // time was readable starts one day ahead.
        window.start = TimeText(kind == SERIES_DAY && last >= 0 ? now + 86400 : now);
        return window;
    }
    // A recent series asks only for the span from its last time to now.
    window.start = lastTime;
    window.end = TimeText(now);
    window.form = 0;
    window.direction = -1;
    return window;
}

int CToolOfNewHistoryServer::CollectSnapshotCodes(std::vector<std::string>& codes) {
    codes.clear();
    if (!m_pManageData || !m_pViewOfCode) return 0;
    // Old codes are switched off before current ones are switched on, so a code in both lists ends
    // active.
    for (const std::string& code : m_pViewOfCode->OldQuoteCodes()) m_pManageData->SetCodeActive(code, 0);
    for (const std::string& code : m_pViewOfCode->QuoteCodes()) {
        if (m_pManageData->GetCodeActive(code) == 0) m_pManageData->SetCodeActive(code, 1);
        codes.push_back(code);
    }
    return 1;
}

int CToolOfNewHistoryServer::DoSnapshotJob(const char* codes, int count) {
    if (!codes || count <= 0 || !m_pManageData || !m_pServers) return 0;
    auto reply = std::unique_ptr<char[]>(new (std::nothrow) char[kHistoryReplyCapacity]);
    if (!reply) return 0;
    std::vector<std::string> work;
    // Codes lie in slots of kCodeSlotSize bytes, of which six at most are read.
    for (int i = 0; i < count; ++i) work.emplace_back(codes + i * kCodeSlotSize, strnlen(codes + i * kCodeSlotSize, 6));
    CConnNewServer connection;
    PrepareConnection(connection);
    // 45 codes go out as batches of 20, 20 and 5.
    for (size_t from = 0; from < work.size(); from += kSnapshotCodesPerRequest) {
        const size_t taken = std::min<size_t>(kSnapshotCodesPerRequest, work.size() - from);
        char block[kSnapshotCodesPerRequest * kCodeSlotSize] = {};
        for (size_t i = 0; i < taken; ++i)
            std::snprintf(block + i * kCodeSlotSize, kCodeSlotSize, "%-6.6s", work[from + i].c_str());
        // A batch that cannot be built ends the job without the done notice, though earlier
        // batches are already decoded.
        if (connection.BuildCodeListRequest(block, static_cast<int>(taken) * kCodeSlotSize) != 1) return 0;
        const int received = WalkHistoryServers(
            *m_pServers, ServerWalkPolicy{3, false, false, true},
            [&](const char* address, int port) {
                return connection.WalkResult(connection.Transact(reply.get(), kHistoryReplyCapacity, address, port));
            },
            [&](const std::string&) {
                WriteDownLoadLog("请求盘面数据失败：" + work[from] + "\r\n");
            });
        m_nRecvLen = received;
        int decoded = 0;
        // An unusable reply costs only its own batch; the loop goes on to the next.
        if (received > 0 && IsUsableHistoryReply(reply.get(), received))
            m_pManageData->DecodeSnapshotPacket(reply.get(), received, &decoded);
    }
    // Called once per job, not per batch, and held back while the threads are stopping.
    if (m_SnapshotsDone && !g_bStopThreads.load()) m_SnapshotsDone();
    return 1;
}

// Mode 0 queues only the snapshot job, 1 both series and snapshot jobs, 2 and 3 only series jobs.
int CToolOfNewHistoryServer::RequestViewData(int mode) {
    if (mode > 0 && m_pViewOfCode) {
        struct Group {
            ShownGroup group;
            int32_t datatype;
        };
        static constexpr Group kGroups[] = {{ShownGroup::Tick, DATATYPE_TICK},  {ShownGroup::Minute, DATATYPE_MIN1},
                                            {ShownGroup::Min30, DATATYPE_MIN30}, {ShownGroup::Day, DATATYPE_DAY},
                                            {ShownGroup::Time, DATATYPE_TIME_SHARING}, {ShownGroup::Kind30, 30}};
        for (const Group& group : kGroups) {
            for (const SHOWN_CODE& shown : m_pViewOfCode->Codes(group.group)) {
                // NOTE: the job's two numbers are the view's window id and
                // whether a view object stands behind it.
                const auto param1 = static_cast<int32_t>(shown.window);
                const int32_t param2 = shown.view ? 1 : 0;
                // Day codes are queued even without a window or view; the other groups need both.
                if (shown.code.empty() || (group.group != ShownGroup::Day && (param1 == 0 || param2 == 0))) continue;
                // Time-sharing and kind 30 jobs carry 1 whatever the mode.
                const bool single = group.datatype == DATATYPE_TIME_SHARING || group.datatype == 30;
                auto job = MakeJob(group.datatype, param1, param2, single ? 1 : mode, 1);
                // No terminator is copied with the code, so readers must bound its length, as
                // DoSeriesJob does.
                std::memcpy(job->codes.get(), shown.code.data(), std::min<size_t>(shown.code.size(), 6));
                m_TaskList.AddTask(std::move(job));
            }
        }
    }
    std::vector<std::string> codes;
    if ((mode == 0 || mode == 1) && CollectSnapshotCodes(codes) && !codes.empty()) {
        // The cap keeps count times the slot size within an int, as DoSnapshotJob multiplies them
        // for its offsets.
        const int count = static_cast<int>(std::min<size_t>(codes.size(), INT32_MAX / kCodeSlotSize));
        auto job = MakeJob(DATATYPE_SNAPSHOT, 0, 0, count, count);
        for (int i = 0; i < count; ++i)
            std::snprintf(job->codes.get() + i * kCodeSlotSize, kCodeSlotSize, "%-6.6s", codes[i].c_str());
        m_TaskList.AddTask(std::move(job));
    }
    // One wake after all the jobs are queued, given even when none was.
    if (m_WakeManager) m_WakeManager();
    return 1;
}

int CToolOfNewHistoryServer::RequestNewsTitles() {
    // The job carries no codes, as DoNewsTitleJob works out its own time span.
    m_TaskList.AddTask(MakeJob(DATATYPE_NEWS_TITLES, 0, 0, 0, 0));
    if (m_WakeManager) m_WakeManager();
    return 1;
}
