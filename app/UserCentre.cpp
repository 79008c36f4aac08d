#include "app/UserCentre.h"

#include "account/HttpSession.h"
#include "platform/IniFile.h"

std::string AccountWebHost() {
    return platform::ProfileGetString("server.ini", "PASSWD SERVER", "AccountWebHost", "", 256);
}

std::string UserCentreAddress(std::string_view host, std::string_view userId) {
    if (host.empty()) return {};
    return "http://" + std::string(host) + "/pc_center?uid=" + PercentEncode(userId);
}
