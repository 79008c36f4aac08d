#include "app/UserCentre.h"

#include "account/HttpSession.h"
#include "account/ServerAddress.h"
#include "platform/IniFile.h"
#include "common/PercentEncode.h"

std::string AccountWebHost() {
    return platform::ProfileGetString("server.ini", "PASSWD SERVER", "AccountWebHost", "", 256);
}

std::string UserCentreAddress(std::string_view host, std::string_view userId) {
    if (host.empty()) return {};
    // The page is the account's own: plain HTTP only from the local peers.
    const bool local = IsLoopbackHost(host.substr(0, host.rfind(':')));
    return (local ? "http://" : "https://") + std::string(host) + "/pc_center?uid=" + PercentEncode(userId);
}
