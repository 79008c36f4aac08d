/*
 * Sends a password change as a form POST and turns the reply into a Result. The host and port sit
 * in one mutex-guarded object, filled by SetPasswordService and read by ServiceUrl, so the setter
 * must run before a change can be sent. Send marks the change in g_LoginIdentity before the
 * request and takes it back unless the service answers kChanged.
 */
#include "account/SetPassWord.h"

#include <mutex>

#include "account/AccountService.h"
#include "account/HttpSession.h"
#include "account/LoginState.h"
#include "account/LoginTimeouts.h"
#include "account/ServerAddress.h"
#include "common/LogWriters.h"

namespace {

constexpr char kMethodPath[] = "/svc/ChangePassword";

struct PasswordService {
    std::mutex lock;
    std::string host;
    int port = 0;
};

PasswordService& Service() {
    static PasswordService service;
    return service;
}

}  // namespace

void SetPasswordService(std::string host, int port) {
    std::lock_guard guard(Service().lock);
    Service().host = std::move(host);
    Service().port = port;
}

std::string CSetPassWord::ServiceUrl() {
    std::lock_guard guard(Service().lock);
    const PasswordService& service = Service();
    // Ports 1 to 65535 pass. An empty host or another port gives the empty address that Send
    // reports as kNoService without a request.
    if (service.host.empty() || service.port <= 0 || service.port > 65535) return {};
    const char* scheme = IsLoopbackHost(service.host) ? "http://" : "https://";
    return scheme + service.host + ":" + std::to_string(service.port) + kMethodPath;
}

CSetPassWord::Result CSetPassWord::Send(const std::string& user, const std::string& oldPassword,
                                        const std::string& newPassword, const std::atomic<bool>* cancelled) {
    const std::string url = ServiceUrl();
    if (url.empty()) {
        g_LoginIdentity.SetPasswordChange(false, {});
        return kNoService;
    }
    g_LoginIdentity.SetPasswordChange(true, newPassword);
    HttpSessionOptions options;
    options.userAgent = "HttpClient";
    options.connectTimeoutMs = g_LoginTimeouts.serviceConnectMs;
    options.receiveTimeoutMs = g_LoginTimeouts.serviceReceiveMs;
    options.cancelled = cancelled;
    WriteDownLoadLog("ChangePassword开始");
    const HttpReply reply = CHttpSession(options).Post(
        url, FormBody({{"loginName", user}, {"oldPwd", oldPassword}, {"newPwd", newPassword}}),
        {"Content-Type: application/x-www-form-urlencoded"});
    // Only a reply with status 200 is parsed. Status 500 becomes -1 and so kNoAnswer, a parsed 1
    // is kChanged, and another number such as 0 or 7 ends as kRefused.
    const int answer = reply.status == 200 ? ReplyNumber(ElementText(reply.body)) : -1;
    WriteDownLoadLog("ChangePassword接收:" + std::to_string(answer));
    if (answer == kChanged) return kChanged;
    g_LoginIdentity.SetPasswordChange(false, {});
    return answer == -1 ? kNoAnswer : kRefused;
}
