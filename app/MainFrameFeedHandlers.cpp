// The frame's handlers of the feed: the byte-counter pane, the arrival of a
// code's history, the code-file scan, the receiver re-configuration, and
// the states of the connection's commands.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <exception>
#include <system_error>

#include "account/ChangePassword.h"
#include "account/CodeFileDownload.h"
#include "account/LoginSettings.h"
#include "account/ServerConfig.h"
#include "app/ChartPeriodCommands.h"
#include "app/MainFrame.h"
#include "app/MainMenu.h"
#include "chart/ChartMessages.h"
#include "common/LogWriters.h"
#include "common/controls/PromptMessage.h"
#include "feed/FeedFlags.h"
#include "market/CodeText.h"
#include "market/GB_ControlData.h"
#include "history/DownLoadData.h"
#include "market/ManageHistoryData.h"
#include "pages/Tree.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/Messaging.h"

using namespace platform::ui;

namespace {

std::string FormatByteCounters() {
    char text[160];
    std::snprintf(text, sizeof text, "接收:%" PRId64 "b 读取:%" PRId64 "b 丢弃:%" PRId64 "b datalen:%" PRId64 "b ",
                  g_nBytesReceived.load(), g_nBytesRead.load(), g_nBytesSkipped.load(), g_nBytesWaiting.load());
    return text;
}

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
        if (g_bStopThreads) break;
        if (DownLoadCodeFile(exchange.code + ".dat")) list += exchange.code + ":" + std::to_string(exchange.id) + ",";
    }
    return list;
}

// The page type of a screen of panes, which keep their own requests.
constexpr int kPaneScreenType = 24;

const char* ReinitQuestion(uint32_t kind) {
    switch (kind) {
    case 50: return "是否重新初始化通讯配置";
    case 60: return "是否重新初始化网络配置";
    case 70: return "是否重新初始化PC卡配置";
    default: return nullptr;
    }
}

}  // namespace

void CMainFrame::OnUpdateIndicateorder() {
    m_strByteCounters = FormatByteCounters();
    UpdateFirstStatusBarPane(kByteCounterIndicator, m_strByteCounters, m_wndMarquee.GetTextWidth(m_strByteCounters) + 5);
}

void CMainFrame::SetShownChartsSource(std::function<std::vector<ShownChart>()> source) {
    m_ShownCharts = std::move(source);
}

LResult CMainFrame::OnDataDownLoaded(WParam dataType) {
    try {
        // The block is the message's and is freed with it.
        const Message* message = CurrentMessage();
        const char* block = message ? message->payload.As<const char>() : nullptr;
        if (!block) return 0;
        const std::string code(block, strnlen(block, kCodeLength));
        const std::string key = CodeKey(code);
        if (key.empty()) return 0;
        for (const ShownChart& chart : m_ShownCharts ? m_ShownCharts() : ShownPageCharts()) {
            if (chart.dataType != static_cast<int>(dataType) || CodeKey(chart.code) != key || !platform::ui::IsWindow(chart.window))
                continue;
            auto copy = std::make_unique<char[]>(kCodeFieldSize);
            CopyField(copy.get(), kCodeFieldSize, code);
            return platform::ui::PostMessage(chart.window, WM_CHANGE_CODE, chart.changeKind, 0, Payload(std::move(copy))) ? 1
                                                                                                                 : 0;
        }
        // No pane of the shown page shows it: the pending request goes,
        // except on a screen of panes (type 24), whose panes keep theirs.
        const CTree* root = m_PageBook.ShownRoot();
        if (root && root->m_nPageViewType == kPaneScreenType) return 0;
        RemoveDownLoadRequest(CDownLoadData(key, static_cast<int32_t>(dataType)));
    } catch (const std::exception& error) {
        WriteDroppedError("CMainFrame::OnDataDownLoaded", error);
    }
    return 0;
}

LResult CMainFrame::OnDataUpdate() {
    try {
        if (m_pDocument) m_pDocument->ReloadChartViews();
    } catch (const std::exception& error) {
        WriteDroppedError("CMainFrame::OnDataUpdate", error);
    }
    return 1;
}

void CMainFrame::StartCodeFileScanThread() {
    // One scan at a time; a tick during a long scan is skipped.
    if (m_bCodeFileScanRunning.exchange(true)) return;
    if (m_CodeFileScan.joinable()) m_CodeFileScan.join();
    try {
        m_CodeFileScan = std::jthread([this] {
            ScanCodeFilesThread();
            m_bCodeFileScanRunning = false;
        });
    } catch (const std::system_error&) {
        // No thread: the next tick tries again.
        m_bCodeFileScanRunning = false;
    }
}

void CMainFrame::JoinCodeFileScan() {
    if (m_CodeFileScan.joinable()) m_CodeFileScan.join();
}

void CMainFrame::ScanCodeFilesThread() {
    try {
        const std::string list = DownloadChangedCodeFiles();
        if (list.empty()) return;
        // The data thread leaves the exchange tables alone meanwhile.
        g_bCodeFilesReloading = 1;
        TheStore().ReloadExchanges(list);
    } catch (const std::exception& error) {
        WriteDroppedError("CMainFrame::ScanCodeFilesThread", error);
    }
    g_bCodeFilesReloading = 0;
}

void CMainFrame::SetReceiverReinitHook(std::function<void(uint32_t, const void*)> hook) {
    m_ReceiverReinit = std::move(hook);
}

LResult CMainFrame::OnSetCom(LParam lParam) {
    try {
        const Message* message = CurrentMessage();
        const auto* copied = message && message->payload ? message->payload.As<const COPYDATASTRUCT>()
                                                         : reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        const char* question = copied ? ReinitQuestion(copied->cbData) : nullptr;
        if (!question) return 0;
        if (PromptChoice(question) != IDOK) return 1;
        const bool network = copied->cbData == 60;
        if (network) g_bFeedPaused = true;
        if (m_ReceiverReinit) m_ReceiverReinit(copied->cbData, copied->lpData);
        if (network) g_bFeedPaused = false;
        return 1;
    } catch (const std::exception& error) {
        WriteDroppedError("CMainFrame::OnSetCom", error);
        return 0;
    }
}

void CMainFrame::OnChangepassword() {
    try {
        CChangePassword dialog(this);
        dialog.m_strUser = LoginSettings.loginAccount;
        dialog.DoModal();
    } catch (const std::exception& error) {
        WriteDroppedError("CMainFrame::OnChangepassword", error);
    }
}

void CMainFrame::OnCommunicationSettings() {
    CLoginDlg dialog;
    dialog.SetServerConfig();
}

bool CMainFrame::IsCommandEnabled(uint32_t id) const {
    switch (id) {
    case ID_DISCONNECT: return IsDisconnectItemEnabled();
    case ID_AUTO_RECONNECT: return IsAutoReconnectItemEnabled();
    case ID_CHANGE_PASSWORD: return false;
    default: return true;
    }
}

bool CMainFrame::OnUpdateCommand(CommandState& state) {
    switch (state.id) {
    case kByteCounterIndicator:
        OnUpdateIndicateorder();
        state.SetText(m_strByteCounters);
        state.Enable(true);
        return true;
    case ID_AUTO_RECONNECT:
        state.Enable(IsCommandEnabled(state.id));
        state.SetCheck(g_bAutoReconnect != 0);
        return true;
    case ID_DISCONNECT:
    case ID_CHANGE_PASSWORD: state.Enable(IsCommandEnabled(state.id)); return true;
    case ID_VIEW_SIDEBAR:
        state.Enable(m_PageBook.AutoCycle() == 0);
        state.SetCheck(m_PageBook.AutoCycle() == 0 && IsSideBarVisible());
        return true;
    case ID_TITLE_SETTINGS_ITEM: {
        // Offered while the active pane's view has column titles to set.
        Window* view = m_PageBook.ActiveView();
        if (!(view && view->RouteCommandUpdate(state))) state.Enable(false);
        return true;
    }
    case ID_PRINT_ITEM:
    case ID_PRINT_PREVIEW_ITEM: {
        if (UpdateChartViewCommand(state)) return true;
        // A chart always prints; another pane's view says whether it does.
        if (m_PageBook.ActiveChart()) {
            state.Enable(true);
            return true;
        }
        Window* view = m_PageBook.ActiveView();
        if (!(view && view->RouteCommandUpdate(state))) state.Enable(false);
        return true;
    }
    default:
        return UpdateNewsViewCommand(state) || UpdateDrawToolCommand(state) || m_PageBook.UpdatePageEditCommand(state) ||
               m_PageBook.UpdatePageCommand(state) || m_PageBook.UpdatePaneSwitchCommand(state) ||
               m_PageBook.UpdatePaneCopyCommand(state) || UpdateChartPeriodCommand(state, m_PageBook.AutoCycle() != 0) ||
               UpdateChartViewCommand(state) ||
               UpdateSchemeCommand(state) || m_PageBook.UpdatePageTurnCommand(state) || UpdateLinkCommand(state) ||
               UpdateFrameCommand(state) || UpdateDialogCommand(state) ||
               (m_AppCommandUpdate && m_AppCommandUpdate(state)) || Window::OnUpdateCommand(state);
    }
}
