/*
 * Connects the trading plug-in's host with the frame. One command opens the panel after the login
 * checks, while the bar's button starts the host's close thread. Link hands the host and the
 * plug-in's code list a set of callbacks that reach the frame, the feed and the history task list,
 * and Unlink replaces them with empty ones. Close ends the plug-in's work.
 */
#include "app/TradePanel.h"

#include <algorithm>
#include <cstring>

#include "account/LoginState.h"
#include "app/FeedSession.h"
#include "app/NewDlgBar.h"
#include "app/PluginHost.h"
#include "common/controls/PromptMessage.h"
#include "feed/PluginCodes.h"
#include "feed/SubscriptionRequest.h"
#include "history/HistoryProtocol.h"
#include "history/ToolOfNewHistoryServer.h"
#include "market/Records.h"
#include "common/LogWriters.h"
#include "platform/ui/Messaging.h"

using namespace platform::ui;

namespace {
constexpr const char* kPluginMissing = "模拟交易插件不能加载，请检查安装目录中的 libplugin.so。";
}  // namespace

void CTradePanel::RegisterCommands(CommandTable& table) {
    table.Add({{{ID_TRADE_PANEL, ID_TRADE_PANEL}, {CNewDlgBar::kTradingPanelButton, CNewDlgBar::kTradingPanelButton}},
               [this](uint32_t id, uint32_t) {
                   // Both ids share one table entry, so the id tells the open command from the
                   // bar's button.
                   id == ID_TRADE_PANEL ? OnTradePanel() : OnToggleTradePanel();
                   return true;
               },
               nullptr, "trade panel"});
}

void CTradePanel::OnTradePanel() {
    // Both refusals return before the host is touched. The empty login code is tested first, so a
    // guest without one sees the permission message.
    const std::string loginCode = g_LoginIdentity.LoginCode();
    if (loginCode.empty()) {
        PromptMessage("登录澄岚擂台平台权限不足，请联系管理员！", "");
        return;
    }
    if (g_bGuestLogin != 0) {
        PromptMessage("您是游客登录，请关闭软件，用正式账号登录！", "");
        return;
    }
    const CPluginHost::OpenOutcome outcome = ThePluginHost().Open(LoginCodeNumber(loginCode));
    if (outcome == CPluginHost::OpenOutcome::NoLibrary) {
        // NOTE: the terminal goes on without its trading panel and says so.
        WriteLogString("模拟交易插件不能加载: " + ThePluginHost().LastLoadError());
        PromptMessage(kPluginMissing, "");
    } else if (outcome == CPluginHost::OpenOutcome::Refused) {
        WriteLogString("模拟交易插件拒绝打开");
    }
}

void CTradePanel::OnToggleTradePanel() { ThePluginHost().StartCloseThread(); }

void CTradePanel::Link() {
    // The callbacks copy the handle, so they can ask IsWindow whether the frame still stands
    // without touching m_Frame.
    const WindowHandle handle = m_Frame.Handle();
    CPluginHost::FrameLinks links;
    links.hasFrame = [handle] { return IsWindow(handle); };
    links.buttonRect = [this, handle] {
        Rect rect;
        // The lambda fills a local by reference, so the call has to finish before rect is
        // returned. A missing frame or button leaves rect as it was constructed.
        CallOnUiThread([&] {
            if (!IsWindow(handle)) return;
            if (Window* button = m_ButtonBar.ButtonOf(CNewDlgBar::kTradingPanelButton)) rect = button->WindowRect();
        });
        return rect;
    };
    // NOTE: the open command runs on the user-interface thread, where its
    // message boxes and the panel's window belong, not on the close thread.
    links.reopen = [handle] { platform::ui::PostMessage(handle, WM_COMMAND, ID_TRADE_PANEL); };
    ThePluginHost().SetFrameLinks(std::move(links));

    PluginCodesLinks codes;
    codes.hasMainWindow = [handle] { return IsWindow(handle); };
    codes.subscribe = [this, handle](std::vector<std::string> quoteCodes) {
        // The codes move into the posted task, which may run after the caller has returned. The
        // window is tested inside the task because it can go away in between.
        PostToUiThread([this, handle, quoteCodes = std::move(quoteCodes)] {
            if (IsWindow(handle)) m_Feed.SendQuoteCodes(quoteCodes);
        });
    };
    codes.queueSnapshotJob = [this](std::vector<std::string> padded) {
        if (padded.empty()) return;
        const int count = static_cast<int>(padded.size());
        // Each code gets a slot of kCodeSlotSize bytes, the third starting at 2 * kCodeSlotSize.
        // At most kCodeSlotSize - 1 bytes are copied, so a longer code is cut and the slot's last
        // byte is left alone.
        auto job = MakeJob(DATATYPE_SNAPSHOT, 0, 0, count, count);
        for (int i = 0; i < count; ++i)
            std::memcpy(job->codes.get() + i * kCodeSlotSize, padded[i].data(),
                        std::min<size_t>(padded[i].size(), kCodeSlotSize - 1));
        // The job is queued before the pool is woken, so a woken worker can find it.
        HistoryClient().m_TaskList.AddTask(std::move(job));
        m_Feed.WakeHistoryPool();
    };
    SetPluginCodesLinks(std::move(codes));
}

void CTradePanel::Unlink() {
    // The callbacks hold a pointer to the panel object, so they have to be dropped before it is
    // destroyed.
    SetPluginCodesLinks({});
    ThePluginHost().SetFrameLinks({});
}

void CTradePanel::Close() {
    // A close thread started by the toggle button may still be running, so it is joined before the
    // host is closed.
    ThePluginHost().JoinCloseThreads();
    ThePluginHost().Close();
}
