/*
 * Fetches article files from a list of news servers, checks them and stores them locally.
 * DownloadNewsCont checks the file name and takes either the proxy or the direct path, each trying
 * the servers in turn until one delivers an acceptable article. CArticleFetcher runs these
 * downloads one at a time on its own thread and reports each result on the UI thread. The server
 * order is shared between downloads and guarded by its own lock, while the fetcher's lock covers
 * its queue and current job.
 */
#include "news/NewsArticleDownload.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "account/HttpGetFile.h"
#include "account/HttpSession.h"
#include "account/LoginSettings.h"
#include "common/LogWriters.h"
#include "news/NewsTitleRules.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/ui/Messaging.h"

namespace {

// Short timeouts limit how long a silent server holds up the next one in the list.
HttpSessionOptions ArticleSessionOptions() {
    HttpSessionOptions options;
    options.connectTimeoutMs = 1000;
    options.receiveTimeoutMs = 1000;
    options.connectRetries = 3;
    return options;
}

// The format must contain exactly one %s. A line longer than the buffer is cut off at 1023 bytes.
std::string Formatted(const char* format, const std::string& text) {
    char line[1024];
    std::snprintf(line, sizeof line, format, text.c_str());
    return line;
}

// The body to the .tmp file, then over the article; nothing is left behind
// when a step fails.
bool StoreArticle(const std::string& fileName, const std::string& body) {
    const std::filesystem::path target = platform::ResolvePath(ArticleLocalPath(fileName));
    const std::filesystem::path temporary = platform::ResolvePath(ArticleLocalPath(fileName) + ".tmp");
    std::error_code error;
    // An error here is not looked at; if the folder is missing, opening the stream below fails and
    // is logged.
    std::filesystem::create_directories(target.parent_path(), error);
    {
        // The inner block closes the stream before the rename, since Windows may refuse to rename
        // a file that is still open.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            WriteDownLoadLog(Formatted("CNewsView::DownloadNewsCont创建文件失败：%s\r\n", temporary.string()));
            return false;
        }
        out.write(body.data(), static_cast<std::streamsize>(body.size()));
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, target, error);
    if (error) std::filesystem::remove(temporary, error);
    return !error;
}

// True for a sound article; otherwise the log says why it is refused.
bool AcceptArticle(ArticleVerdict verdict, const std::string& url) {
    if (verdict == ArticleVerdict::Sound) return true;
    WriteDownLoadLog(Formatted(verdict == ArticleVerdict::TooLarge ? "CNewsView::DownloadNewsCont新闻超过长度上限：%s\r\n"
                                                                    : "CNewsView::DownloadNewsCont新闻不是新闻文件的格式：%s\r\n",
                               url));
    return false;
}

bool DirectDownload(const std::string& fileName, CNewsServerList& servers) {
    const CHttpSession session(ArticleSessionOptions());
    // Bases returns a copy, so MoveToHead can reorder the shared list without disturbing this
    // loop.
    for (const std::string& base : servers.Bases()) {
        if (base.empty()) continue;
        // No slash is added between the parts, so a server base has to end with one.
        const std::string url = base + "NEWS/" + fileName;
        std::string body;
        bool tooLarge = false;
        // NOTE: a body past the bound is dropped as it comes, never held whole.
        const HttpReply reply = session.Get(url, [&body, &tooLarge](std::string_view piece) {
            // A body of exactly kMaxArticleBytes is still accepted. Returning false ends the
            // transfer.
            if (body.size() + piece.size() > kMaxArticleBytes) {
                tooLarge = true;
                return false;
            }
            body.append(piece);
            return true;
        });
        // Tested before the reply's status, because a transfer stopped by the callback is to be
        // logged as too large, not as a failed download.
        if (tooLarge) {
            AcceptArticle(ArticleVerdict::TooLarge, url);
            continue;
        }
        // No status at all, or a 200 whose transfer broke off, is logged without a code; other
        // statuses are logged below with theirs.
        if (reply.status == 0 || (reply.status == 200 && !reply.error.empty())) {
            WriteDownLoadLog(Formatted("CNewsView::DownloadNewsCont下载新闻失败：%s\r\n", url));
            continue;
        }
        if (reply.status != 200) {
            char line[1024];
            std::snprintf(line, sizeof line, "CNewsView::DownloadNewsCont下载新闻失败：%ld,%s\r\n", reply.status, url.c_str());
            WriteDownLoadLog(line);
            continue;
        }
        if (!AcceptArticle(CheckArticleFile(body), url)) continue;
        // The server that delivered is tried first next time, even if storing the file then fails.
        // Such a failure doesn't lead to another server.
        servers.MoveToHead(base);
        return StoreArticle(fileName, body);
    }
    return false;
}

// The proxy's download lands beside the article and replaces it only when it
// reads as one.
bool ProxyDownload(const std::string& fileName, CNewsServerList& servers) {
    const std::string staging = ArticleLocalPath(fileName) + ".proxy";
    for (const std::string& base : servers.Bases()) {
        if (base.empty() || !HttpGetFile(base + "NEWS/" + fileName, staging)) continue;
        const std::optional<std::string> body = platform::ReadWholeFile(staging);
        std::error_code error;
        // The staging file is removed as soon as it has been read, whatever the check says. The
        // server order is not changed on this path.
        std::filesystem::remove(platform::ResolvePath(staging), error);
        if (body && AcceptArticle(CheckArticleFile(*body), base + "NEWS/" + fileName)) return StoreArticle(fileName, *body);
    }
    return false;
}

}  // namespace

// Needs m_Lock held. The comparison is with the last login list, not with m_Bases: after login
// gave A, B, C and a download made it B, A, C, the unchanged login list leaves that order alone.
void CNewsServerList::FollowLogin() {
    // NOTE: a new login list starts the order again; otherwise the order
    // the downloads made is kept.
    if (m_LoginBases == LoginSettings.newsServers) return;
    m_LoginBases = LoginSettings.newsServers;
    m_Bases = m_LoginBases;
}

std::vector<std::string> CNewsServerList::Bases() {
    std::lock_guard lock(m_Lock);
    FollowLogin();
    return m_Bases;
}

void CNewsServerList::MoveToHead(const std::string& base) {
    std::lock_guard lock(m_Lock);
    const auto found = std::find(m_Bases.begin(), m_Bases.end(), base);
    if (found == m_Bases.end() || found == m_Bases.begin()) return;
    // Moves one entry and keeps the order of the rest: A, B, C becomes C, A, B when C delivered. A
    // base no longer in the list has been ignored above.
    std::rotate(m_Bases.begin(), found, found + 1);
}

CNewsServerList& NewsServerList() {
    static CNewsServerList list;
    return list;
}

bool DownloadNewsCont(const std::string& fileName, CNewsServerList& servers) {
    // The name is made from a checked id only; anything else never reaches a path.
    if (fileName.size() != kNewsIdLength + 2 || !IsNewsTitleId(std::string_view(fileName).substr(0, kNewsIdLength)) ||
        fileName.compare(kNewsIdLength, 2, ".N") != 0)
        return false;
    return LoginSettings.useHttpProxy != 0 ? ProxyDownload(fileName, servers) : DirectDownload(fileName, servers);
}

// The thread may enter Run at once, so m_Worker has to be declared after the members Run uses.
CArticleFetcher::CArticleFetcher(CNewsServerList& servers) : m_Servers(servers), m_Worker([this] { Run(); }) {}

// Waiting jobs are dropped without their callbacks, while a running download is waited for in
// join. Its posted callback then finds m_pAlive false. That test protects the callback only if the
// fetcher is destroyed on the UI thread, where callbacks run.
CArticleFetcher::~CArticleFetcher() {
    m_pAlive->store(false);
    {
        std::lock_guard lock(m_Lock);
        m_bStopping = true;
        m_Jobs.clear();
    }
    m_Wake.notify_all();
    m_Worker.join();
}

// A file already queued or in progress isn't queued twice, and the done of the repeated request is
// never called.
void CArticleFetcher::Request(const std::string& fileName, Done done) {
    {
        std::lock_guard lock(m_Lock);
        if (m_Current == fileName) return;
        for (const Job& job : m_Jobs)
            if (job.fileName == fileName) return;
        m_Jobs.push_back({fileName, std::move(done)});
    }
    m_Wake.notify_one();
}

bool CArticleFetcher::IsPending(const std::string& fileName) {
    std::lock_guard lock(m_Lock);
    return m_Current == fileName ||
           std::any_of(m_Jobs.begin(), m_Jobs.end(), [&](const Job& job) { return job.fileName == fileName; });
}

void CArticleFetcher::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_Lock);
            m_Wake.wait(lock, [this] { return m_bStopping || !m_Jobs.empty(); });
            // Stopping is tested before the queue, so remaining jobs are not started.
            if (m_bStopping) return;
            job = std::move(m_Jobs.front());
            m_Jobs.pop_front();
            m_Current = job.fileName;
        }
        // Runs without the lock, so Request and IsPending don't block during a download.
        const bool stored = DownloadNewsCont(job.fileName, m_Servers);
        platform::ui::PostToUiThread([alive = m_pAlive, job = std::move(job), stored, this] {
            if (!alive->load()) return;
            {
                std::lock_guard lock(m_Lock);
                // The worker may already have put its next job into m_Current; that one must not
                // be cleared.
                if (m_Current == job.fileName) m_Current.clear();
            }
            // Called after the lock is released and for failures too, so the callback can call
            // Request again, even for the same file.
            if (job.done) job.done(job.fileName, stored);
        });
    }
}
