#pragma once
// What the login leaves for the rest of the program: the guest flag, the
// start-up protocol's event and outcome, and the identity texts that later
// reconnections, the trading panel and the community commands read. Written
// by the login, read from any thread.
#include <atomic>
#include <string>

#include "feed/AgentConnect.h"
#include "feed/AgentConnection.h"
#include "platform/Threads.h"

inline std::atomic<int> g_bGuestLogin{0};
// 1 once start-up has finished: the login dialog then runs in re-login mode.
inline std::atomic<int> StartupDone{0};
// 1 when the account service names the account's type "1".
inline std::atomic<int> UserTypeFlag{0};

// Ends the main thread's wait at start-up.
inline platform::Event LoginDoneEvent{platform::Event::Reset::Automatic};

// Why LoginDoneEvent was set; written before the event, so the main thread
// reads it after its wait even when the dialog is already gone.
enum class LoginOutcome { Pending, LoggedIn, Cancelled, Failed };
inline std::atomic<LoginOutcome> g_LoginOutcome{LoginOutcome::Pending};

// Sets the outcome, then the event.
void SignalLoginDone(LoginOutcome outcome);

class CLoginIdentity {
public:
    std::string UserCenterId() const;
    std::string LoginCode() const;
    std::string ClientTag() const;
    std::string MachineId() const;
    void SetUserCenterId(std::string value);
    void SetLoginCode(std::string value);
    void SetClientTag(std::string value);
    void SetMachineId(std::string value);
    // What the main frame's connect command logs in with later: the
    // account and password of the last accepted agent login.
    AgentLoginInputs ReconnectInputs() const;
    void SetReconnectInputs(AgentLoginInputs inputs);
    // The password-change service's new password, or none.
    void SetPasswordChange(bool changed, std::string newPassword);

private:
    mutable platform::CriticalSection m_cs;
    std::string m_UserCenterId;
    std::string m_LoginCode;
    std::string m_ClientTag;
    std::string m_MachineId;
    AgentLoginInputs m_ReconnectInputs;
};

extern CLoginIdentity g_LoginIdentity;

// The agent connection the login opens and the feed threads then read.
extern TCP_CONNECTION g_AgentConnection;
