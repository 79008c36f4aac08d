#pragma once
// The connect command of the main frame: drops the agent connection when it
// is up, otherwise logs in again with the login's inputs. It runs on the
// user-interface thread; what it shows goes through the hooks the frame
// registers, so the feed library knows no window.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "feed/AgentConnection.h"
#include "feed/AgentLoginByProxy.h"
#include "feed/AgentRequests.h"

// server.ini [LOGIN] proxy keys, as the login read them.
struct AgentProxySettings {
    bool useProxy = false;   // USEAGENT
    bool socks5 = false;     // USEUSER
    std::string address;     // AGENTIP
    uint16_t port = 0;       // AGENTPORT
    std::string user;        // AGENTNAME
    std::string password;    // USERPASSWORD
};

// The login dialog's inputs for every later connect.
struct AgentLoginInputs {
    std::string userName;
    std::string password;
    std::string clientTag = "cllt";
    std::string machineId;
    bool passwordChanged = false;
    std::string newPassword;
    // Joined in place of an empty machine id.
    std::string fallbackIdentityFirst;
    std::string fallbackIdentitySecond;
    AgentProxySettings proxy;
};

class CAgentConnect {
public:
    struct Hooks {
        std::function<void(const std::string&)> setStatusText;
        // The program's message box, on the user-interface thread.
        std::function<void(const std::string&)> prompt;
        // Re-subscribes the codes of the frame's current page.
        std::function<void()> resubscribeCurrentPage;
        std::function<void(const std::string&)> paceLog;
    };

    CAgentConnect(TCP_CONNECTION* connection, Hooks hooks);  // connection: Not owned.

    void SetInputs(AgentLoginInputs inputs);
    // A successful password change: later reconnects may send the new one.
    void SetNewPassword(const std::string& newPassword);

    // The command "连接/断开".
    void OnConnect();

    int ConnectAttempts() const;
    // The login request of a connect that is the `attempt`th since the last
    // success.
    CLoginAgentReq BuildRequest(int attempt) const;
    AgentProxyConfig BuildProxyConfig() const;

private:
    void Disconnect();
    void Connect();

    TCP_CONNECTION* m_pConnection;  // Not owned.
    Hooks m_Hooks;
    mutable std::mutex m_Lock;  // the inputs and the counter
    AgentLoginInputs m_Inputs;
    int m_nConnectAttempts = 0;
};

// The status text of a failed connect's result.
std::string ConnectFailureText(int result);
// The last 100 characters of the trimmed machine id.
std::string MachineIdForLogin(const std::string& machineId);
