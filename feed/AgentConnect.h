#pragma once
// The connect command of the main frame: drops the agent connection when it
// is up, otherwise logs in again with the login's inputs. It runs on the
// user-interface thread; what it shows goes through the hooks the frame
// registers, so the feed library knows no window. The open itself (connect
// and login wait) runs on a worker of the command's, which hands its result
// back to the frame.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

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
        // Takes an open's result from the worker to the user-interface
        // thread (a posted message), which then calls FinishConnect. Without
        // it the open runs on the thread of the command.
        std::function<void(int16_t result)> deliverResult;
    };

    CAgentConnect(TCP_CONNECTION* connection, Hooks hooks);  // connection: Not owned.
    const Hooks& GetHooks() const { return m_Hooks; }
    // Waits for a worker still in an open; the stop flag ends its waits.
    ~CAgentConnect();

    void SetInputs(AgentLoginInputs inputs);
    // A password change in this run: from the fourth connect since the last
    // success on, the new password is sent.
    void SetPasswordChange(bool changed, const std::string& newPassword);

    // The command "连接/断开".
    void OnConnect();
    // The end of a connect, on the user-interface thread, with the open's result.
    void FinishConnect(int16_t result);
    // From the start of a connect until FinishConnect; any thread may ask.
    bool IsConnecting() const { return m_bConnecting; }

    int ConnectAttempts() const;
    // The login request of a connect that is the `attempt`th since the last
    // success.
    CLoginAgentReq BuildRequest(int attempt) const;
    AgentProxyConfig BuildProxyConfig() const;

private:
    struct OpenJob {
        CLoginAgentReq request;
        AgentProxyConfig proxy;
        bool useProxy = false;
    };
    void Disconnect();
    void Connect();
    // The network part of a connect: the open and its log lines.
    static int16_t Open(TCP_CONNECTION* connection, const OpenJob& job);

    TCP_CONNECTION* m_pConnection;  // Not owned.
    Hooks m_Hooks;
    mutable std::mutex m_Lock;  // the inputs and the counter
    AgentLoginInputs m_Inputs;
    int m_nConnectAttempts = 0;
    std::atomic<bool> m_bConnecting{false};
    std::jthread m_Worker;
};

// The status text of a failed connect's result.
std::string ConnectFailureText(int result);
// The last 100 characters of the trimmed machine id.
std::string MachineIdForLogin(const std::string& machineId);
