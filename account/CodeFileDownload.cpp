/*
 * Fetches one code file by walking the configured servers in order: ask for the file's time and
 * size, stop if the local copy is current, otherwise transfer it through a temporary path. Only a
 * failed info request or an undelivered body moves on to another server; the other outcomes end
 * the search.
 */
#include "account/CodeFileDownload.h"

#include "account/FileTransfer.h"
#include "account/HttpSession.h"
#include "account/LoginSettings.h"
#include "account/LoginTimeouts.h"
#include "account/RemoteFileInfo.h"

namespace {
constexpr int kAttemptsPerServer = 2;
}

// With the proxy switched off the session is left untouched and the answer is true. On false
// DownLoadCodeFile gives up instead of connecting directly.
bool ApplyHttpProxy(CHttpSession& session) {
    if (LoginSettings.useHttpProxy == 0) return true;
    if (!session.SetProxy(LoginSettings.httpProxyAddress, LoginSettings.httpProxyPort)) return false;
    if (LoginSettings.httpProxyAuth != 0)
        session.SetProxyCredentials(LoginSettings.httpProxyUser, LoginSettings.httpProxyPassword);
    return true;
}

bool DownLoadCodeFile(const std::string& name) {
    if (!IsSafeFileName(name)) return false;
    HttpSessionOptions options;
    options.userAgent = "deva";
    options.connectTimeoutMs = g_LoginTimeouts.afterLoginConnectMs;
    options.receiveTimeoutMs = g_LoginTimeouts.afterLoginReceiveMs;
    options.connectRetries = 1;
    CHttpSession session(options);
    if (!ApplyHttpProxy(session)) return false;
    const std::string target = "CODE\\" + name;
    const std::string temporary = target + ".bak";
    for (const std::string& server : LoginSettings.codeFileServers) {
        const std::string url = FileAddress(server, name);
        RemoteFileInfo info;
        if (!GetRemoteFileInfo(url, info)) continue;
        if (IsLocalFileCurrent(TimeText(info.modified), info.size, target)) return false;
        for (int attempt = 0; attempt < kAttemptsPerServer; ++attempt) {
            const TransferResult result = TransferFile(session, url, temporary, target, info.modifiedUtc);
            switch (result.outcome) {
            // Continues the attempt loop, not the switch: after two undelivered tries the next
            // server is asked, so three such servers cost up to six transfers.
            case TransferOutcome::NotDelivered: continue;
            case TransferOutcome::Written:
            case TransferOutcome::EmptyBody: return true;
            case TransferOutcome::Refused: LogRefusedDownload(name, result, url); return false;
            default: return false;
            }
        }
    }
    return false;
}
