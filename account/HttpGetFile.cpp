#include "account/HttpGetFile.h"

#include "account/CodeFileDownload.h"
#include "account/HttpSession.h"
#include "account/MyUserLogin.h"
#include "platform/Files.h"

namespace {
// NOTE: the body is held in one buffer of this size; a longer body is a
// failure rather than a cut file.
constexpr size_t kBodyLimit = 320000;
constexpr int kProxyAuthenticationRequired = 407;
}  // namespace

bool HttpGetFile(const std::string& url, const std::string& localPath, int64_t totalTimeoutMs,
                 const std::atomic<bool>* cancelled) {
    HttpSessionOptions options;
    options.userAgent = "DeDuva";
    // NOTE: a dripping proxy keeps any receive time-out from tripping.
    options.totalTimeoutMs = totalTimeoutMs;
    options.cancelled = cancelled;
    CHttpSession session(options);
    if (!ApplyHttpProxy(session)) return false;
    // A pair the user gave a proxy earlier in this run holds for it again.
    if (const ProxyCredentials given = LastProxyCredentials(); !given.user.empty())
        session.SetProxyCredentials(given.user, given.password);
    std::string body;
    bool tooLarge = false;
    HttpReply reply;
    for (;;) {
        body.clear();
        reply = session.Get(url, [&body, &tooLarge](std::string_view piece) {
            if (body.size() + piece.size() > kBodyLimit) {
                tooLarge = true;
                return false;
            }
            body.append(piece);
            return true;
        });
        // The proxy wants a user: asked each time it refuses, until Cancel.
        if (reply.status != kProxyAuthenticationRequired || !AskProxyCredentials()) break;
        const ProxyCredentials given = LastProxyCredentials();
        session.SetProxyCredentials(given.user, given.password);
    }
    if (reply.status != 200 || tooLarge) return false;
    // NOTE: the whole-file write goes by a temporary file and a rename.
    return platform::WriteWholeFile(localPath, body);
}
