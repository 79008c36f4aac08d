#pragma once
// The login's keys in setup.ini and server.ini: read into LoginSettings and
// the login dialog's own values when the dialog opens, written back when it
// closes with OK and when the proxies are edited.
#include <string>
#include <vector>

// The login dialog's values kept with the ini files.
struct LoginFormState {
    std::string m_Account;
    std::string m_Password;
    int m_RememberPassword = 0;
    int m_AutoSelectServer = 1;
    int m_SelectedServer = 0;
    int m_SelectedHistoryServer = 0;
    std::vector<std::string> m_AgentServerNames;
    std::vector<std::string> m_AgentServers;  // ip:port
    std::string m_GuestAccount;
    std::string m_GuestPassword;
};

// The twelve proxy values, in the order the proxy page holds them.
struct ProxyValues {
    int useAgentProxy = 0;
    int agentProxyAuth = 0;
    std::string agentProxyAddress;
    std::string agentProxyUser;
    std::string agentProxyPassword;
    int agentProxyPort = 0;
    int useHttpProxy = 0;
    int httpProxyAuth = 0;
    std::string httpProxyAddress;
    int httpProxyPort = 0;
    std::string httpProxyPassword;
    std::string httpProxyUser;
};

// Fills LoginSettings and the dialog's server values from the ini files.
void ReadConfigInfo(LoginFormState& form);
// The remembered account and password, the guest account and its password.
void ReadRememberedLogin(LoginFormState& form);
void WriteConfigInfo(const LoginFormState& form, bool guestLogin);

ProxyValues CurrentProxyValues();
// Writes the proxy keys to server.ini and copies them into LoginSettings.
void WriteProxySettings(const ProxyValues& values);

// The non-empty items of a comma-separated text, in order.
std::vector<std::string> SplitServerList(const std::string& text);
