/*
 * Brings the login's files up to date from the servers in LoginSettings.codeFileServers, in two
 * rounds on either side of the agent login. SyncCodeFiles and DownLoadAfterLogin each describe a
 * file as a LoginFile, hand it to Fetch and turn the FetchOutcome into going on or stopping; often
 * a usable local copy is enough. Fetch collects refused files in m_RefusedFiles and
 * TellRefusedFiles empties it, so one object has to serve both rounds and be asked for the notice
 * last.
 */
#include "account/LoginFileSync.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "account/CodeFileDownload.h"
#include "account/FileTransfer.h"
#include "account/HttpSession.h"
#include "account/LoginSettings.h"
#include "account/LoginState.h"
#include "account/LoginTimeouts.h"
#include "account/LoginView.h"
#include "account/MultiThdDownload.h"
#include "account/RemoteFileInfo.h"
#include "common/LogWriters.h"
#include "common/QX_TOOL.h"
#include "common/TextTrim.h"
#include "feed/AgentLoginResults.h"
#include "market/CodeFileFormats.h"
#include "platform/Files.h"

namespace {

constexpr int kAttemptsPerServer = 2;
constexpr int kProgressFailed = 1;
constexpr int kProgressMarketFiles = 300;

// The format must take exactly one string. A result longer than 1199 bytes is cut, so a very long
// address shortens the line instead of overrunning the buffer.
std::string Formatted(const char* format, const std::string& text) {
    char line[1200];
    std::snprintf(line, sizeof line, format, text.c_str());
    return line;
}

}  // namespace

CLoginFileSync::CLoginFileSync(ILoginView& view, const std::atomic<bool>& cancelled)
    : m_View(view), m_Cancelled(cancelled) {}

LoginFile CLoginFileSync::CodeBook() {
    // The five texts reach LoginFile's fields by position alone, so a swap still compiles. The
    // true sends Fetch on to the next server after two failed attempts, as long as a local copy
    // exists.
    return {"codebook.dat", "CODE\\codebook.dat", "codebook.dat.bak", "codebook.dat", "codebook", true,
            CodeBookProblem, kCodeBookBufferSize - 1};
}

LoginFile CLoginFileSync::NewsTypes() {
    return {"news.dat", "newsType.dat", "newsType.dat.bak", "newstype.dat", "news.dat", false,
            NewsTypeProblem, kNewsTypeFileLimit};
}

LoginFile CLoginFileSync::DaylightSaving() {
    // The empty status name makes ReportFailedAttempt return at once, which leaves the confirm
    // button alone after the agent login; the refusal notice falls back to the server name
    // DST.TXT.
    return {"DST.TXT", "CODE\\DST.TXT", "DST.TXT.bak", "", "", false, DaylightTableProblem, kDaylightTableLimit};
}

bool CLoginFileSync::Check(const LoginFile& file) {
    return platform::FileExists(file.localPath) && !CQX_TOOL::IsFileUTF8(file.localPath);
}

void CLoginFileSync::ReportFailedAttempt(const LoginFile& file, const std::string& url, long status) {
    if (file.statusName.empty()) return;
    // NOTE: only before the agent login: after it the confirm button stays
    // disabled, so no second login starts while the downloads run.
    m_View.EnableConfirm(true);
    m_View.SetStatusLabel(Formatted("下载%s失败!", file.statusName));
    if (status != 0) {
        // logName becomes part of the format here, so it must hold no percent sign; the address
        // fills the %s.
        WriteDownLoadLog(Formatted(("下载" + file.logName + "失败：%s\r\n").c_str(), url));
    } else {
        const std::string exceptionName = file.logName == "news.dat" ? "newstype" : file.logName;
        WriteDownLoadLog("下载" + exceptionName + "失败：" + std::to_string(status));
    }
}

// Asks the servers in order and stops at the first that settles the matter: local copy current,
// body written or empty, or an HTML page. A server without file information is passed over. If the
// first server's body is refused and the second's is written, the outcome is Written and the
// refusal leaves only its log entry.
FetchOutcome CLoginFileSync::Fetch(const CHttpSession& session, const LoginFile& file) {
    BodyCheck check;
    if (file.maxBytes > 0) check.maxBytes = file.maxBytes;
    if (file.problem) check.problem = file.problem;
    bool refused = false;
    for (const std::string& server : LoginSettings.codeFileServers) {
        if (m_Cancelled) break;
        const std::string url = FileAddress(server, file.serverName);
        RemoteFileInfo info;
        if (!GetRemoteFileInfo(url, info)) continue;
        if (IsLocalFileCurrent(TimeText(info.modified), info.size, file.localPath)) return FetchOutcome::LocalCurrent;
        bool refusedHere = false;
        for (int attempt = 0; attempt < kAttemptsPerServer && !refusedHere; ++attempt) {
            const TransferResult result =
                TransferFile(session, url, file.temporaryPath, file.localPath, info.modifiedUtc, check);
            if (result.outcome == TransferOutcome::Written || result.outcome == TransferOutcome::EmptyBody)
                return FetchOutcome::Written;
            if (result.outcome == TransferOutcome::HtmlPage) return FetchOutcome::HtmlReceived;
            // NOTE: a refused body is what this server holds: it is not asked
            // again, the next server may hold a sound one, and the kept file
            // stays in every case.
            if (result.outcome == TransferOutcome::Refused) {
                LogRefusedDownload(file.serverName, result, url);
                refused = refusedHere = true;
                // Leaves through the loop condition, since refusedHere is now set; a failed
                // transfer gets its second attempt instead.
                continue;
            }
            ReportFailedAttempt(file, url, result.status);
        }
        if (refusedHere) continue;
        // Without a local copy, a server whose attempts failed ends the search, whatever
        // nextServerAfterFailedAttempts says.
        if (!platform::FileExists(file.localPath)) return FetchOutcome::AttemptsFailedNoLocal;
        if (!file.nextServerAfterFailedAttempts) return FetchOutcome::AttemptsFailedLocalPresent;
    }
    // Also reached when the list is empty, the login was cancelled, or a file with
    // nextServerAfterFailedAttempts failed on the servers but has a local copy.
    if (!refused) return FetchOutcome::NoServerAnswered;
    if (!platform::FileExists(file.localPath)) return FetchOutcome::AttemptsFailedNoLocal;
    const std::string shown = file.statusName.empty() ? file.serverName : file.statusName;
    if (std::find(m_RefusedFiles.begin(), m_RefusedFiles.end(), shown) == m_RefusedFiles.end())
        m_RefusedFiles.push_back(shown);
    return FetchOutcome::Refused;
}

void CLoginFileSync::TellRefusedFiles() {
    if (m_RefusedFiles.empty()) return;
    std::string names;
    for (const std::string& name : m_RefusedFiles) names += (names.empty() ? "" : "、") + name;
    m_RefusedFiles.clear();
    m_View.ShowNotice("下载的" + names + "不完整或格式不对，已保留原文件。");
}

bool CLoginFileSync::FailWithName(const std::string& name) {
    m_View.SetStatusLabel(Formatted("下载%s失败!", name));
    m_View.EnableConfirm(true);
    TCP_Close(&g_AgentConnection);
    return false;
}

bool CLoginFileSync::SyncCodeFiles() {
    HttpSessionOptions options;
    options.connectTimeoutMs = g_LoginTimeouts.syncConnectMs;
    options.receiveTimeoutMs = g_LoginTimeouts.syncReceiveMs;
    options.connectRetries = g_LoginTimeouts.syncConnectRetries;
    options.cancelled = &m_Cancelled;
    CHttpSession session(options);
    if (!ApplyHttpProxy(session)) {
        m_View.EnableConfirm(true);
        return false;
    }

    const LoginFile codeBook = CodeBook();
    switch (Fetch(session, codeBook)) {
    case FetchOutcome::AttemptsFailedNoLocal:
        WriteDownLoadLog("下载codebook.dat失败,本地没有文档");
        m_View.EnableConfirm(true);
        return false;
    // No return here: a code book already on disk that passes Check still lets the login go on.
    case FetchOutcome::HtmlReceived:
        m_View.EnableConfirm(true);
        m_View.SetStatusLabel(Formatted("下载%s失败!", codeBook.statusName));
        break;
    default: break;
    }
    if (!Check(codeBook)) return FailWithName(codeBook.statusName);

    const LoginFile newsTypes = NewsTypes();
    switch (Fetch(session, newsTypes)) {
    // With no answer about the news file the login goes on without looking at the local copy,
    // unlike the code book, which must pass Check.
    case FetchOutcome::NoServerAnswered: return true;
    case FetchOutcome::AttemptsFailedNoLocal:
        WriteDownLoadLog("下载newstype.dat失败,本地没有文档");
        m_View.EnableConfirm(true);
        return false;
    case FetchOutcome::HtmlReceived: return FailWithName(newsTypes.statusName);
    default: break;
    }
    if (!Check(newsTypes)) return FailWithName(newsTypes.statusName);
    return true;
}

bool CLoginFileSync::DownLoadAfterLogin() {
    HttpSessionOptions options;
    options.connectTimeoutMs = g_LoginTimeouts.afterLoginConnectMs;
    options.receiveTimeoutMs = g_LoginTimeouts.afterLoginReceiveMs;
    options.connectRetries = 1;
    options.cancelled = &m_Cancelled;
    CHttpSession session(options);

    const LoginFile daylightSaving = DaylightSaving();
    bool usable = true;
    switch (Fetch(session, daylightSaving)) {
    case FetchOutcome::AttemptsFailedNoLocal:
        WriteDownLoadLog("下载DST.TXT失败,本地没有文档");
        usable = false;
        break;
    // These outcomes leave the old table in place, so it has to pass Check before the login goes
    // on.
    case FetchOutcome::NoServerAnswered:
    case FetchOutcome::Refused:
    case FetchOutcome::AttemptsFailedLocalPresent: usable = Check(daylightSaving); break;
    default: break;
    }
    if (!usable) {
        m_View.EnableConfirm(true);
        m_View.SetProgress(kProgressFailed);
        TCP_Close(&g_AgentConnection);
        return false;
    }

    std::vector<std::string> markets;
    GetUserInforCentury(markets);
    CMultiThdDownload download;
    for (size_t j = 0; j < markets.size(); ++j) {
        const std::string name = std::string(TrimRight(markets[j])) + ".dat";
        // j is the market's position in the list and stays so when a name is skipped: with the
        // second of three left out, the files get 0 and 2.
        if (IsSafeFileName(name)) download.AddFile(name, static_cast<int>(j));
    }
    m_View.SetProgress(kProgressMarketFiles);
    m_View.DisableCancelButton();
    // No result is read here, so a market file that did not arrive does not turn the return value
    // to false.
    download.DownLoadAll();
    return true;
}
