// The frame's side of the agent connection: the connect command and the
// automatic reconnection, the subscription of the shown codes, and the
// status once the connection is up.
#include "app/MainFrame.h"

#include <cstring>

#include "account/LoginState.h"
#include "app/AppServices.h"
#include "common/controls/PromptMessage.h"
#include "feed/AgentLoginResults.h"
#include "feed/FeedFlags.h"
#include "feed/FeedMessages.h"
#include "feed/PluginCodeList.h"
#include "feed/SubscriptionRequest.h"
#include "market/AllCodeInfo.h"
#include "market/GB_ControlData.h"
#include "market/ManageHistoryData.h"
#include "market/StoreLinks.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/StringTable.h"

using namespace platform::ui;

void CMainFrame::SetUpAgentConnection() {
    SetAgentConnectedSource([] { return g_AgentConnection.open != 0; });
    CAgentConnect::Hooks hooks;
    hooks.setStatusText = [this](const std::string& text) { m_strConnectionStatus = text; };
    hooks.prompt = [](const std::string& text) { PromptMessage(text); };
    hooks.resubscribeCurrentPage = [this] { CollectActivePageCodes(); };
    hooks.paceLog = [](const std::string& action) { WritePaceLog(action); };
    hooks.deliverResult = [frame = Handle()](int16_t result) {
        platform::ui::PostMessage(frame, WM_CONNECT_DONE, 0, result);
    };
    m_pAgentConnect = std::make_unique<CAgentConnect>(&g_AgentConnection, std::move(hooks));
    const AgentLoginInputs inputs = g_LoginIdentity.ReconnectInputs();
    m_pAgentConnect->SetInputs(inputs);
    m_pSubscription = std::make_unique<CSubscriptionRequest>(
        PluginCodeList, [](const char* bytes, int length) { return TCP_Send(&g_AgentConnection, bytes, length); },
        [] { return g_AgentConnection.open != 0; });
    m_pSubscription->SetIdentity(inputs.userName, inputs.machineId);
}

void CMainFrame::OnConnect() {
    if (!m_pAgentConnect) return;
    // A password changed in this run counts from the connect after it.
    const AgentLoginInputs login = g_LoginIdentity.ReconnectInputs();
    m_pAgentConnect->SetPasswordChange(login.passwordChanged, login.newPassword);
    m_pAgentConnect->OnConnect();
}

void CMainFrame::OnAutoReconnect() { g_bAutoReconnect = g_bAutoReconnect == 0 ? 1 : 0; }

bool CMainFrame::IsAutoReconnectItemEnabled() const { return !g_bOfflineMode; }

bool CMainFrame::IsDisconnectItemEnabled() const { return g_AgentConnection.open != 0; }

LResult CMainFrame::OnConnectDone(LParam result) {
    if (m_pAgentConnect) m_pAgentConnect->FinishConnect(static_cast<int16_t>(result));
    return 1;
}

LResult CMainFrame::OnAutoReconnectRequest() {
    // The receive thread found the link down: walk the server list from
    // the next entry.
    g_bRotateServers = 1;
    OnConnect();
    g_bRotateServers = 0;
    return 1;
}

void CMainFrame::OnConnectSever() {
    if (g_bOfflineMode) {
        m_strConnectionStatus = LoadResourceString(61566);
        return;
    }
    if (g_AgentConnection.open) g_bLoggedIn = 1;
    g_nLinkState = 2;
    m_strConnectionStatus = LoadResourceString(61492) + g_AgentLogin.ServerLabel();
}

