#pragma once
// The process-wide login settings: proxies, the login account, the server
// lists. Filled on the user-interface thread before any thread that reads it
// starts (the login, the downloads, the history connection), so no lock.
#include <string>
#include <vector>

struct LoginSettingsRecord {
    int useAgentProxy = 0;
    int agentProxyAuth = 0;  // 1: SOCKS5 with user and password, 0: SOCKS4
    std::string agentProxyAddress;
    int agentProxyPort = 0;
    std::string agentProxyUser;
    std::string agentProxyPassword;

    int useHttpProxy = 0;
    int httpProxyAuth = 0;
    std::string httpProxyAddress;
    int httpProxyPort = 0;
    std::string httpProxyUser;
    std::string httpProxyPassword;

    std::string loginAccount;
    std::string loginPassword;
    int rememberPassword = 0;
    int autoRun = 0;

    std::vector<std::string> codeFileServers;
    std::vector<std::string> historyServers;  // ip:port, no duplicates
    std::vector<std::string> newsServers;
    std::string newsServer;  // the first news server, or empty

    std::string guestAccount = "YKZH";
    std::string guestPassword;
};

extern LoginSettingsRecord LoginSettings;
