// The feed session's connection, workers and commands: the agent
// connection and its automatic reconnection, the subscription's sender, the
// history pool's links to the frame, the feed threads and the code-file scan.
#include "app/FeedSession.h"
#include "app/CodeRouter.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <exception>
#include <system_error>

#include "account/ChangePassword.h"
#include "account/CodeFileDownload.h"
#include "account/LoginSettings.h"
#include "account/LoginState.h"
#include "account/ServerConfig.h"
#include "app/AppServices.h"
#include "common/LogWriters.h"
#include "common/controls/PromptMessage.h"
#include "feed/AgentLoginResults.h"
#include "feed/FeedFlags.h"
#include "feed/FeedMessages.h"
#include "feed/PluginCodeList.h"
#include "history/Commucation.h"
#include "market/CodeText.h"
#include "market/GB_ControlData.h"
#include "market/ManageHistoryData.h"
#include "market/StoreLinks.h"
#include "pages/DrawGraphDoc.h"
#include "platform/IniFile.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/StringTable.h"

using namespace platform::ui;

namespace {

// Holds its own copy of an exchange's code and id, so nothing points into the store during the
// downloads.
struct ExchangeFile {
    std::string code;
    int id = 0;
};

// Copied out first: the downloads take long and must hold no store lock.
std::vector<ExchangeFile> StoreExchanges() {
    std::vector<ExchangeFile> exchanges;
    CManageHistoryData& store = TheStore();
    for (int i = 0, count = store.GetExchangeCount(); i < count; ++i) {
        const tagEXCHANGE_UNSORT_INFO* exchange = store.GetExchangeAt(i);
        if (!exchange) continue;
        // Five zeroed bytes for a four-byte copy keep the text terminated even when all four are
        // used.
        char code[5] = {};
        std::memcpy(code, exchange->code, 4);
        TrimCode(1, code);
        exchanges.push_back({code, exchange->id});
    }
    return exchanges;
}

// "code:id," for each exchange whose file the server had changed.
std::string DownloadChangedCodeFiles() {
    std::string list;
    for (const ExchangeFile& exchange : StoreExchanges()) {
        // The stop flag is read between files, so a shutdown waits for the download in progress
        // but not for the rest. The files already fetched stay in the list.
        if (g_bStopThreads) break;
        if (DownLoadCodeFile(exchange.code + ".dat")) list += exchange.code + ":" + std::to_string(exchange.id) + ",";
    }
    return list;
}

}  // namespace

// The threads are ended while the members they reach still exist: the feed threads ask
// IsConnecting, the history client wakes m_ThreadPool, and the scan clears its running flag.
CFeedSession::~CFeedSession() {
    m_FeedThreads.StopAndJoin();
    StopHistoryPool();
    JoinCodeFileScan();
}

// Until this has run, OnConnect and SendQuoteCodes find null pointers and do nothing.
void CFeedSession::SetUpAgentConnection() {
    SetAgentConnectedSource([] { return g_AgentConnection.open != 0; });
    CAgentConnect::Hooks hooks;
    hooks.setStatusText = [this](const std::string& text) { m_strConnectionStatus = text; };
    hooks.prompt = [](const std::string& text) { PromptMessage(text); };
    hooks.resubscribeCurrentPage = [this] { m_Codes.CollectActivePageCodes(); };
    hooks.paceLog = [](const std::string& action) { WritePaceLog(action); };
    // The window handle is taken now and copied into the hook, so the host's window must exist
    // before this call.
    hooks.deliverResult = [frame = m_Host.FeedWindow()](int16_t result) {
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

// Fills the shared history client with the pool's flag and the frame's callbacks, then starts the
// workers. SilenceSeconds is raised to at least 1 and passed on in milliseconds, so 0 gives 1000
// and 30 gives 30000.
void CFeedSession::StartHistoryPool() {
    CToolOfNewHistoryServer& client = HistoryClient();
    // The client keeps a pointer into the pool, which StopHistoryPool has to withdraw before the
    // pool is destroyed.
    client.SetCancelFlag(&m_ThreadPool.StopFlag());
    client.SetManagerWake([this] { m_ThreadPool.WakeManager(); });
    const WindowHandle frame = m_Host.FeedWindow();
    // A notice to a frame that is gone is dropped by the message layer.
    client.SetNoticePoster([frame](int dataType, const std::string& code) {
        // The code is copied into a block that travels with the post, so the message does not
        // depend on the worker's string.
        auto block = std::make_unique<char[]>(kCodeFieldSize);
        CopyField(block.get(), kCodeFieldSize, code);
        platform::ui::PostMessage(frame, WM_DATA_DOWNLOADED, static_cast<WParam>(dataType), 0,
                                  platform::ui::Payload(std::move(block)));
    });
    // The news-title job tells the frame what it loaded.
    client.SetNewsPoster([frame](int kind, intptr_t count) {
        platform::ui::PostMessage(frame, WM_NEWS_INIT, static_cast<WParam>(kind), static_cast<LParam>(count));
    });
    // A written batch of snapshots reaches the document on this thread as a
    // feed update of its own kind, one in flight at a time.
    CPendingPosts* pending = &m_FeedThreads.PendingPosts();
    client.SetSnapshotsDone([frame, pending] {
        FeedUpdateBlock block;
        block.SetValue(CDrawGraphDoc::kSnapshotBatchValue);
        const int32_t kind = CDrawGraphDoc::kSnapshotBatchKind;
        // A refused claim means that a batch update is already on its way, so no second one is
        // posted.
        if (!pending->Claim(WM_FEED_UPDATE, 0, kind, &block)) return;
        platform::ui::PostMessage(frame, WM_FEED_UPDATE, 0, kind,
                                  platform::ui::Payload(std::make_unique<FeedUpdateBlock>(block)));
    });
    // The history exchanges use the agent connection's proxy settings.
    client.SetProxySource([](HISTORY_PROXY_SETTINGS& settings) {
        // The settings are looked up at each call, so a change to them counts without a restart of
        // the pool.
        const LoginSettingsRecord& login = LoginSettings;
        return FillHistoryProxySettings(login.useAgentProxy != 0, login.agentProxyAuth, login.agentProxyAddress,
                                        login.agentProxyPort, login.agentProxyUser, login.agentProxyPassword,
                                        settings);
    });
    // A try ends when the server has sent no byte, first or next, for this many seconds.
    client.SetSilenceTimeout(
        std::max(1, platform::ProfileGetInt("setup.ini", "HISTORY", "SilenceSeconds",
                                            CCommucation::kDefaultSilenceTimeoutMs / 1000)) *
        1000);
    m_ThreadPool.SetPoolSize(kHistoryPoolSize);
    // Started last, so that no worker runs before the callbacks, the timeout and the pool size are
    // set.
    m_ThreadPool.Start();
}

void CFeedSession::StopHistoryPool() {
    // The pool stops before the callbacks are cleared; otherwise a worker could be calling one
    // while it is replaced.
    m_ThreadPool.Stop();
    // The client outlives the frame: nothing of the frame stays with it.
    HistoryClient().SetManagerWake({});
    HistoryClient().SetNoticePoster({});
    HistoryClient().SetNewsPoster({});
    HistoryClient().SetSnapshotsDone({});
    HistoryClient().SetProxySource({});
    HistoryClient().SetCancelFlag(nullptr);
}

void CFeedSession::StartFeedThreads() {
    // The threads get a callable, so they see the present state at each call. It reads
    // m_pAgentConnect, so SetUpAgentConnection must come first; creating the object later would
    // race with the threads.
    m_FeedThreads.Start(m_Host.FeedWindow(), m_Host.BusyWindowHandle(), &g_AgentConnection,
                        [this] { return IsConnecting(); });
}

void CFeedSession::OnConnect() {
    if (!m_pAgentConnect) return;
    // A password changed in this run counts from the connect after it.
    const AgentLoginInputs login = g_LoginIdentity.ReconnectInputs();
    // Only the password change is handed over anew; the other inputs were given once in
    // SetUpAgentConnection.
    m_pAgentConnect->SetPasswordChange(login.passwordChanged, login.newPassword);
    m_pAgentConnect->OnConnect();
}

void CFeedSession::OnAutoReconnect() { g_bAutoReconnect = g_bAutoReconnect == 0 ? 1 : 0; }

bool CFeedSession::IsAutoReconnectItemEnabled() const { return !g_bOfflineMode; }

bool CFeedSession::IsDisconnectItemEnabled() const { return g_AgentConnection.open != 0; }

// The answer steers the menu items through UpdateCommand; RunCommand does not consult it. Ids
// without a case here count as enabled.
bool CFeedSession::IsCommandEnabled(uint32_t id) const {
    switch (id) {
    case ID_DISCONNECT: return IsDisconnectItemEnabled();
    case ID_AUTO_RECONNECT: return IsAutoReconnectItemEnabled();
    case ID_CHANGE_PASSWORD: return false;
    default: return true;
    }
}

// Offline mode changes the status text alone and leaves the link state as it was. Otherwise
// g_bLoggedIn is set only with an open connection, while the link state and the server's label are
// set either way.
void CFeedSession::OnConnectSever() {
    if (g_bOfflineMode) {
        m_strConnectionStatus = LoadResourceString(61566);
        return;
    }
    if (g_AgentConnection.open) g_bLoggedIn = 1;
    g_nLinkState = 2;
    m_strConnectionStatus = LoadResourceString(61492) + g_AgentLogin.ServerLabel();
}

// RunCommand and RegisterCommands both read this table, so a new row is dispatched and registered
// at once. The lambdas must capture nothing, because Command holds a plain function pointer. The
// array is static, so the returned span stays valid.
std::span<const CFeedSession::Command> CFeedSession::Commands() {
    static constexpr Command kCommands[] = {
        {ID_CONNECT, [](CFeedSession& session) { session.OnConnect(); }},
        {ID_AUTO_RECONNECT, [](CFeedSession& session) { session.OnAutoReconnect(); }},
        {ID_COMMUNICATION_SETTINGS, [](CFeedSession& session) { session.OnCommunicationSettings(); }},
        {ID_CHANGE_PASSWORD, [](CFeedSession& session) { session.OnChangepassword(); }},
    };
    return kCommands;
}

bool CFeedSession::RunCommand(uint32_t id) {
    for (const Command& command : Commands())
        if (command.id == id) {
            command.run(*this);
            return true;
        }
    // False tells the caller that the id has no row here.
    return false;
}

// True means the session has set the item's state. ID_CONNECT and ID_COMMUNICATION_SETTINGS reach
// the default and return false, which leaves their state to the caller.
bool CFeedSession::UpdateCommand(CommandState& state) const {
    switch (state.id) {
    case ID_AUTO_RECONNECT:
        state.Enable(IsCommandEnabled(state.id));
        state.SetCheck(g_bAutoReconnect != 0);
        return true;
    case ID_DISCONNECT:
    case ID_CHANGE_PASSWORD: state.Enable(IsCommandEnabled(state.id)); return true;
    default: return false;
    }
}

void CFeedSession::RegisterCommands(platform::ui::CommandTable& table) {
    CommandSpans ids;
    platform::ui::AddCommandRows(ids, Commands(), [](const Command& row) { return row.id; });
    // Both callables hold this, so the table must not call them once the session is gone.
    table.Add({std::move(ids), [this](uint32_t id, uint32_t) { return RunCommand(id); },
               [this](platform::ui::CommandState& state) { return UpdateCommand(state); }, "feed session"});
}

int CFeedSession::SendQuoteCodes(const std::vector<std::string>& codes) {
    if (codes.empty() || !m_pSubscription) return 0;
    return m_pSubscription->SendNewTikCode(codes);
}

void CFeedSession::OnCommunicationSettings() {
    CLoginDlg dialog;
    dialog.SetServerConfig();
}

void CFeedSession::OnChangepassword() {
    // A standard exception from the dialog is logged and stops here, so it does not travel up into
    // the command's caller.
    try {
        CChangePassword dialog(&m_Host.DialogOwner());
        dialog.m_strUser = LoginSettings.loginAccount;
        dialog.DoModal();
    } catch (const std::exception& error) {
        WriteDroppedError("CFeedSession::OnChangepassword", error);
    }
}

void CFeedSession::StartCodeFileScanThread() {
    // One scan at a time; a tick during a long scan is skipped.
    if (m_bCodeFileScanRunning.exchange(true)) return;
    // Clearing the flag is the old thread's last step, so this join waits only for that thread to
    // exit.
    if (m_CodeFileScan.joinable()) m_CodeFileScan.join();
    try {
        m_CodeFileScan = std::jthread([this] {
            ScanCodeFilesThread();
            // ScanCodeFilesThread catches standard exceptions itself, so this line is reached
            // after a failed scan too.
            m_bCodeFileScanRunning = false;
        });
    } catch (const std::system_error& error) {
        // No thread: the next tick tries again.
        WriteDroppedError("CFeedSession::StartCodeFileScanThread", error);
        // No thread exists to clear the flag, and leaving it set would make later calls return at
        // once.
        m_bCodeFileScanRunning = false;
    }
}

// The wait can last for all remaining files unless g_bStopThreads is set, since that flag is what
// the download loop looks at.
void CFeedSession::JoinCodeFileScan() {
    if (m_CodeFileScan.joinable()) m_CodeFileScan.join();
}

void CFeedSession::ScanCodeFilesThread() {
    try {
        // The slow downloads come before the reload flag goes up, so the data thread is held off
        // the tables only for the reload itself.
        const std::string list = DownloadChangedCodeFiles();
        if (list.empty()) return;
        // The data thread leaves the exchange tables alone meanwhile.
        g_bCodeFilesReloading = 1;
        TheStore().ReloadExchanges(list);
    } catch (const std::exception& error) {
        WriteDroppedError("CFeedSession::ScanCodeFilesThread", error);
    }
    // Reached after a failed reload as well, so the data thread is not held off for good. The
    // return for an empty list leaves before the flag is set.
    g_bCodeFilesReloading = 0;
}
