#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "common/LogWriters.h"
#include "feed/FeedFlags.h"
#include "history/ConnNewServer.h"
#include "history/ToolOfNewHistoryServer.h"
#include "market/ChartLinks.h"
#include "market/ManageHistoryData.h"
#include "market/NewsTitle.h"
#include "market/NewsTitleStore.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

constexpr const char* kTitleFile = "NEWS\\TITLE.DAT";
constexpr int64_t kLookBackSeconds = 7 * 86400;
constexpr int kStampOffset = 19;  // of a title's receipt time

int16_t Int16At(const std::string& bytes, size_t offset) {
    int16_t value = 0;
    if (offset + 2 <= bytes.size()) std::memcpy(&value, bytes.data() + offset, 2);
    return value;
}

std::string StampOf(const char* title) { return std::string(title + kStampOffset, kNewsStampSize); }

std::string NewsStamp(int64_t epochSeconds, int millisecond) {
    const platform::LocalTime t = platform::ToLocal(epochSeconds);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d%03d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second, millisecond);
    return text;
}

}  // namespace

int CToolOfNewHistoryServer::DoNewsTitleJob() {
    if (!m_pManageData) return 0;
    int fileCount = 0;
    std::string lastStamp;
    if (const auto file = platform::ReadWholeFile(platform::InstallPath(kTitleFile).string())) {
        const std::string& bytes = *file;
        if (bytes.size() >= kNewsTitleFileHeaderSize && Int16At(bytes, 0) == 1 && Int16At(bytes, 8) > 0) {
            // NOTE: a count beyond the records the file holds is read as what is there.
            const size_t held = (bytes.size() - kNewsTitleFileHeaderSize) / sizeof(NEWS_TITLE);
            fileCount = static_cast<int>(std::min<size_t>(static_cast<size_t>(Int16At(bytes, 8)), held));
            std::vector<NEWS_TITLE> titles(static_cast<size_t>(fileCount));
            std::memcpy(titles.data(), bytes.data() + kNewsTitleFileHeaderSize, titles.size() * sizeof(NEWS_TITLE));
            if (fileCount > 0) {
                m_pManageData->SetNewsTitles(titles.data(), fileCount);
                lastStamp = StampOf(reinterpret_cast<const char*>(&titles.back()));
            }
        }
    } else {
        platform::CreateFolders("NEWS");
        if (!platform::WriteWholeFile(kTitleFile, std::string(kNewsTitleFileHeaderSize, '\0'))) return 0;
    }
    const platform::LocalTime clock = ServerTimeNow();
    const int64_t now = platform::FromLocal(clock) + 60;
    const std::string second = NewsStamp(now, clock.millisecond);
    std::string first = NewsStamp(now - kLookBackSeconds, 0);
    if (fileCount > 0 && lastStamp > first) first = lastStamp;
    const int result = RequestNewsHistory(first, second, kRequestNewsTitles, fileCount);
    m_pManageData->ClearNewsTitles();
    return result;
}

int CToolOfNewHistoryServer::RequestNewsHistory(std::string first, std::string second, int32_t, int position) {
    if (!m_pManageData || !m_pServers) return 0;
    const bool loadedBefore = g_bNewsLoaded.load();
    auto reply = std::unique_ptr<char[]>(new (std::nothrow) char[kNewsReplyCapacity]);
    if (!reply) return 0;
    const auto postNews = [&](int wParam, intptr_t lParam) {
        if (m_PostNews) m_PostNews(wParam, lParam);
    };
    const auto firstFailure = [&] {
        if (g_bNewsLoaded.exchange(true)) return;
        if (g_bDataReady.load() == 0) g_bDataReady = 1;
        postNews(3, 0);
    };
    // NOTE: a session's first download whose reply holds no titles still
    // tells the frame, once, as one that found nothing new: otherwise the
    // ticker is never built from the stored titles and the news timer never
    // armed, so no timed download runs all session.
    const auto firstWithoutTitles = [&] {
        if (g_bNewsLoaded.exchange(true)) return;
        if (g_bDataReady.load() == 0) g_bDataReady = 1;
        postNews(2, -1);
    };
    CConnNewServer connection;
    PrepareConnection(connection);
    int passes = 0, total = 0;
    for (bool goOn = true; goOn;) {
        connection.BuildNewsRequest(first.empty() ? nullptr : first.c_str(), second.c_str());
        const int received = WalkHistoryServers(*m_pServers, ServerWalkPolicy{1, true, true, false},
                                                [&](const char* address, int port) {
                                                    return connection.WalkResult(connection.TransactNews(
                                                        reply.get(), kNewsReplyCapacity, address, port));
                                                });
        m_nRecvLen = received;
        // NOTE: replies are binary; refused ones are logged as hex.
        // NOTE: no server answering ends the session's first download too:
        // the pages wait for it (a page is not closed while its data are set
        // up), and a history server down at login must not lock them.
        if (received <= 0) {
            WriteDownLoadLog("请求新闻历史数据失败:lRecvLen:" + ReplyBytesForLog(reply.get(), received) + "\r\n");
            firstFailure();
            return 0;
        }
        ++passes;
        const NewsReplyHead head = received >= kNewsReplyHeadSize ? ReadNewsReplyHead(reply.get()) : NewsReplyHead{};
        if (received <= kNewsReplyHeadSize) {
            WriteDownLoadLog("接收新闻历史数据长度小于包头长度:" + ReplyBytesForLog(reply.get(), received) + "\r\n");
            firstFailure();
            return 0;
        }
        if (head.retcmd != kNewsReplySuccess) {
            WriteDownLoadLog("接收新闻历史数据失败Retcmd:" + std::to_string(head.retcmd) + "\r\n");
            firstFailure();
            return 0;
        }
        if (!StartsWithHistoryMagic(reply.get(), received)) {
            WriteDownLoadLog("接收新闻历史数据MessageFlag不对:" + ReplyBytesForLog(reply.get(), received) + "\r\n");
            return 0;
        }
        // NOTE: a reply shorter than its head announces was cut off: none of
        // its titles is taken and the paging does not count as done.
        if (AnnouncedReplyLength(reply.get(), received, kNewsReplyHeadSize) > received) {
            WriteDownLoadLog("接收新闻历史数据不完整:" + ReplyBytesForLog(reply.get(), received) + "\r\n");
            return 0;
        }
        if (head.titleNum <= 0) {
            WriteDownLoadLog("接收新闻历史标题数headdata.TitleNum为0\r\n");
            firstWithoutTitles();
            return 0;
        }
        // NOTE: only the titles the reply really holds are taken, whatever
        // its head counts.
        const int titles = std::min<int>(head.titleNum, (received - kNewsReplyHeadSize) / kNewsTitleRecordSize);
        std::vector<NEWS_TITLE> records(static_cast<size_t>(titles));
        std::memcpy(records.data(), reply.get() + kNewsReplyHeadSize, records.size() * sizeof(NEWS_TITLE));
        const int added = m_pManageData->RequestNewsOnTimer(records.data(), titles, position);
        if (added > 0) total += added;
        const std::string edge = titles > 0 ? StampOf(reinterpret_cast<const char*>(&records.front())) : second;
        if (added < 0 || head.titleNum != kNewsTitlesPerPage || titles != kNewsTitlesPerPage) break;
        const auto loadedPage = [&] {
            m_pManageData->WriteNewsTitleFile();
            g_bNewsLoaded = true;
            if (total > 0) postNews(0, 0);
        };
        if (first.empty()) {
            if (passes >= 3) loadedPage();
            else if (total > HistoryTitleStore().Capacity()) goOn = false;
        } else if (first >= edge) {
            goOn = false;
        } else if (passes == 3) {
            loadedPage();
        }
        // A page that does not move the edge would be asked for again and again.
        if (goOn && (edge.empty() || edge == second)) goOn = false;
        if (goOn) second = edge;
    }
    if (total > 0) m_pManageData->WriteNewsTitleFile();
    if (g_bDataReady.load() == 0) g_bDataReady = 1;
    // NOTE: the store keeps no new-title counters to reset after this notice:
    // nothing in the system sets or reads them, so they would be dead state.
    // NOTE: the session's first download tells the frame even when it found
    // nothing new: the ticker is then built from the stored titles and the
    // news timer armed, which otherwise never happens after a start whose
    // title file was up to date.
    if (!loadedBefore)
        postNews(2, -1);
    else if (total > 0)
        postNews(0, total);
    g_bStoreLoaded = true;
    g_bNewsLoaded = true;
    return 1;
}
