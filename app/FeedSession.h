#pragma once
// The main window's feed session: the agent connection and its commands
// (connect, automatic reconnection, the communication settings and the
// password), the quote subscription's sender, the two feed threads, the
// history download's workers, the periodic code-file scan, and the worker
// threads' posts about the link and the arrived data. What it needs of the
// window around it comes through FeedSessionHost.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "app/FeedThreads.h"
#include "chart/PaneView.h"
#include "feed/AgentConnect.h"
#include "feed/SubscriptionRequest.h"
#include "history/ThreadPool.h"
#include "history/ToolOfNewHistoryServer.h"
#include "platform/ui/CommandTable.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowHandle.h"

class CCodeRouter;
class CDrawGraphDoc;
class CPageBook;
class CTree;

namespace platform::ui {
class Window;
struct CommandState;
struct Message;
}  // namespace platform::ui

// The history workers' posts to the frame: wParam the datatype, the payload
// a char[7] code; the stored data changed; the news titles loaded.
inline constexpr uint32_t WM_DATA_DOWNLOADED = 0x1514;
inline constexpr uint32_t WM_DATA_UPDATE = 0x1516;
inline constexpr uint32_t WM_NEWS_INIT = 0x1517;
// NOTE: ours: the connect command's worker hands the open's result (lParam)
// to the frame.
inline constexpr uint32_t WM_CONNECT_DONE = 0x1580;

// A chart window or another pane's view of the shown page, with what it shows.
using FeedShownChart = ShownData;

// What the feed session asks of the window that holds it. The main frame
// implements it; the session never reaches the frame's other parts.
class FeedSessionHost {
public:
    virtual ~FeedSessionHost() = default;

    // The window the workers post to, and the busy window the data thread tells.
    virtual platform::ui::WindowHandle FeedWindow() const = 0;
    virtual platform::ui::WindowHandle BusyWindowHandle() const = 0;
    virtual CDrawGraphDoc* Document() const = 0;
    // The owner of the password dialog.
    virtual platform::ui::Window& DialogOwner() = 0;
};

class CFeedSession {
public:
    using ShownChart = FeedShownChart;

    static constexpr uint32_t ID_CONNECT = 33068;
    static constexpr uint32_t ID_DISCONNECT = 33069;
    static constexpr uint32_t ID_AUTO_RECONNECT = 33079;
    static constexpr uint32_t ID_COMMUNICATION_SETTINGS = 32921;
    static constexpr uint32_t ID_CHANGE_PASSWORD = 33104;
    static constexpr int kHistoryPoolSize = 5;

    // The session subscribes the shown page's codes through `codes` and
    // hands arrived history to the panes it names and to `pages`.
    CFeedSession(FeedSessionHost& host, CCodeRouter& codes, CPageBook& pages) : m_Host(host), m_Codes(codes), m_Pages(pages) {}
    ~CFeedSession();
    CFeedSession(const CFeedSession&) = delete;
    CFeedSession& operator=(const CFeedSession&) = delete;

    // The connection's objects made, then the workers started on the
    // host's window; the feed threads last, so a failed creation before
    // them leaves no thread running.
    void SetUpAgentConnection();
    void StartHistoryPool();
    void StartFeedThreads();
    // The feed threads joined: before anything they use is freed.
    void StopFeedThreads() { m_FeedThreads.StopAndJoin(); }
    void StopHistoryPool();

    // The connect command (33068) and the switch of the automatic
    // reconnection (33079), and the items' states.
    void OnConnect();
    void OnAutoReconnect();
    bool IsAutoReconnectItemEnabled() const;
    bool IsDisconnectItemEnabled() const;
    bool IsCommandEnabled(uint32_t id) const;
    bool IsConnecting() const { return m_pAgentConnect && m_pAgentConnect->IsConnecting(); }
    // The status once the link is up at the start.
    void OnConnectSever();
    // The connection's commands, at the head of the frame's chain.
    struct Command {
        uint32_t id;
        void (*run)(CFeedSession& session);
    };
    static std::span<const Command> Commands();
    bool RunCommand(uint32_t id);
    bool UpdateCommand(platform::ui::CommandState& state) const;
    // The feed's commands (its menu items), as a row of the frame's table.
    void RegisterCommands(platform::ui::CommandTable& table);

    // The quote codes sent to the agent; 0 when none or no link.
    int SendQuoteCodes(const std::vector<std::string>& codes);
    // The history workers look at their job list again.
    void WakeHistoryPool() { m_ThreadPool.WakeManager(); }

    // A worker's post the session takes: true with its result when it is one.
    // `message` is the message being handled (its payload the post's block).
    bool OnMessage(uint32_t number, platform::ui::WParam wParam, platform::ui::LParam lParam,
                   const platform::ui::Message* message, platform::ui::LResult& result);
    // A post of the data thread released before the frame acts on it, so
    // that a later change posts again.
    void ReleaseFeedPost(uint32_t number, platform::ui::WParam wParam, platform::ui::LParam lParam,
                         const platform::ui::Message* message);

    // The code-file scan on a thread of its own, one at a time.
    void StartCodeFileScanThread();
    void JoinCodeFileScan();

    // Test and start-up seams: the windows the arrived history is offered
    // to, and the receiver re-initialisation (cbData 50, 60 or 70 and the
    // copied data); without one, re-initialising succeeds and changes nothing.
    void SetShownChartsSource(std::function<std::vector<ShownChart>()> source) { m_ShownCharts = std::move(source); }
    void SetReceiverReinitHook(std::function<void(uint32_t kind, const void* data)> hook) {
        m_ReceiverReinit = std::move(hook);
    }

    const std::string& ConnectionStatusText() const { return m_strConnectionStatus; }
    bool AreFeedThreadsRunning() const { return m_FeedThreads.IsDataThreadRunning(); }
    const CFeedThreads& FeedThreads() const { return m_FeedThreads; }
    bool IsHistoryPoolRunning() const { return m_ThreadPool.IsRunning(); }
    const CAgentConnect* AgentConnect() const { return m_pAgentConnect.get(); }
    bool HasReceiverReinitHook() const { return static_cast<bool>(m_ReceiverReinit); }
    size_t PendingFeedPostCount() const { return m_FeedThreads.PendingPosts().Count(); }

private:
    void OnCommunicationSettings();
    void OnChangepassword();
    platform::ui::LResult OnTalvoMessage(platform::ui::LParam kind, const platform::ui::Message* message);
    platform::ui::LResult OnPromptUser(platform::ui::WParam wParam);
    platform::ui::LResult OnAgentReply(platform::ui::LParam lParam);
    platform::ui::LResult OnAutoReconnectRequest();
    platform::ui::LResult OnConnectDone(platform::ui::LParam result);
    platform::ui::LResult OnDataDownLoaded(platform::ui::WParam dataType, const platform::ui::Message* message);
    platform::ui::LResult OnDataUpdate();
    platform::ui::LResult OnSetCom(platform::ui::LParam lParam, const platform::ui::Message* message);
    static void ScanCodeFilesThread();

    FeedSessionHost& m_Host;  // Not owned: the frame that holds the session.
    CCodeRouter& m_Codes;     // Not owned: the frame's.
    CPageBook& m_Pages;       // Not owned: the frame's.
    std::unique_ptr<CAgentConnect> m_pAgentConnect;
    std::unique_ptr<CSubscriptionRequest> m_pSubscription;
    CFeedThreads m_FeedThreads;
    // The history download's workers, on the one history client's job list.
    CThreadPool m_ThreadPool{HistoryClient().m_TaskList, HistoryClient()};
    std::string m_strConnectionStatus;
    std::function<std::vector<ShownChart>()> m_ShownCharts;
    std::function<void(uint32_t, const void*)> m_ReceiverReinit;
    // The flag outlives the thread that clears it.
    std::atomic<bool> m_bCodeFileScanRunning{false};
    std::jthread m_CodeFileScan;
};
