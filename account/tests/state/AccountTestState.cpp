// The login's process-wide state the tests change: its flags, outcome,
// identity, settings and time-outs, and the test routes of host names.
#include "account/HttpSession.h"
#include "account/LoginSettings.h"
#include "account/LoginState.h"
#include "account/LoginTimeouts.h"
#include "account/MyUserLogin.h"
#include "feed/AgentConnection.h"
#include "cmake/TestProcessState.h"
#include "common/controls/BmpProgCtrl.h"

namespace {

const teststate::Kept kept{g_bGuestLogin,    g_LoginOutcome,  StartupDone,
                           UserTypeFlag,     LoginSettings,   g_LoginTimeouts,
                           g_fLoginProgressCeiling, g_ProxyCredentials};

// A connection a test opened is closed, as the next test's start expects.
const teststate::Custom agentConnection([] { return [] { TCP_Close(&g_AgentConnection); }; });

const teststate::Custom identity([] {
    return [userCenterId = g_LoginIdentity.UserCenterId(), loginCode = g_LoginIdentity.LoginCode(),
            clientTag = g_LoginIdentity.ClientTag(), machineId = g_LoginIdentity.MachineId(),
            reconnect = g_LoginIdentity.ReconnectInputs()] {
        g_LoginIdentity.SetUserCenterId(userCenterId);
        g_LoginIdentity.SetLoginCode(loginCode);
        g_LoginIdentity.SetClientTag(clientTag);
        g_LoginIdentity.SetMachineId(machineId);
        g_LoginIdentity.SetReconnectInputs(reconnect);
    };
});

const teststate::Custom routes([] { return [saved = HostRoutesForTests()] { SetHostRoutesForTests(saved); }; });

}  // namespace
