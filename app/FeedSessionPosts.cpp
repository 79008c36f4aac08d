// The worker threads' posts the feed session takes: the data thread's
// updates, the link's status texts, the connect's result and the automatic
// reconnection, a code's arrived history, and the receiver's
// re-configuration asked by another program.
#include "app/FeedSession.h"
#include "app/CodeRouter.h"
#include "app/PageBook.h"

#include <cstring>
#include <exception>

#include "chart/ChartMessages.h"
#include "pages/PageViewType.h"
#include "common/LogWriters.h"
#include "common/controls/PromptMessage.h"
#include "feed/AgentLoginResults.h"
#include "feed/FeedFlags.h"
#include "feed/FeedMessages.h"
#include "history/DownLoadData.h"
#include "market/CodeText.h"
#include "market/ManageHistoryData.h"
#include "pages/DrawGraphDoc.h"
#include "pages/Tree.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/Window.h"

using namespace platform::ui;

namespace {

// The connection-status texts of WM_PROMPT_USER by its code.
uint32_t PromptTextId(WParam code) {
    switch (code) {
    case 1: return 61490;
    case 2: return 61491;
    case 3: return 61492;
    case 4: return 320;
    case 5: return 61493;
    case 6: return 61494;
    case 7: return 61495;
    case 8: return 61496;
    case 9: return 61497;
    case 10: return 61498;
    default: return 0;
    }
}

const char* ReinitQuestion(uint32_t kind) {
    switch (kind) {
    case 50: return "是否重新初始化通讯配置";
    case 60: return "是否重新初始化网络配置";
    case 70: return "是否重新初始化PC卡配置";
    default: return nullptr;
    }
}

}  // namespace

bool CFeedSession::OnMessage(uint32_t number, WParam wParam, LParam lParam, const Message* message, LResult& result) {
    switch (number) {
    case WM_FEED_UPDATE: result = OnTalvoMessage(lParam, message); return true;
    case WM_PROMPT_USER: result = OnPromptUser(wParam); return true;
    case WM_AGENT_REPLY: result = OnAgentReply(lParam); return true;
    case WM_AUTO_RECONNECT: result = OnAutoReconnectRequest(); return true;
    case WM_CONNECT_DONE: result = OnConnectDone(lParam); return true;
    case WM_DATA_DOWNLOADED: result = OnDataDownLoaded(wParam, message); return true;
    case WM_DATA_UPDATE: result = OnDataUpdate(); return true;
    case WM_COPYDATA: result = OnSetCom(lParam, message); return true;
    default: return false;
    }
}

void CFeedSession::ReleaseFeedPost(uint32_t number, WParam wParam, LParam lParam, const Message* message) {
    const auto* block = number == WM_FEED_UPDATE && message ? message->payload.As<FeedUpdateBlock>() : nullptr;
    m_FeedThreads.PendingPosts().Release(number, static_cast<intptr_t>(wParam), lParam, block);
}

LResult CFeedSession::OnTalvoMessage(LParam kind, const Message* message) {
    // The block belongs to the message and is freed with it; the document only reads it.
    const auto* block = message ? message->payload.As<FeedUpdateBlock>() : nullptr;
    if (CDrawGraphDoc* document = m_Host.Document()) document->DispatchQuoteUpdate(static_cast<int32_t>(kind), block);
    return 1;
}

LResult CFeedSession::OnPromptUser(WParam wParam) {
    const uint32_t id = PromptTextId(wParam);
    if (id == 0) return 1;
    m_strConnectionStatus = LoadResourceString(id);
    if (wParam == 3) m_strConnectionStatus += g_AgentLogin.ServerLabel();
    return 1;
}

LResult CFeedSession::OnAgentReply(LParam lParam) {
    if (lParam == -1) PromptMessage("你的帐号在别处登陆，你现在将中断连接!");
    return 1;
}

LResult CFeedSession::OnConnectDone(LParam result) {
    if (m_pAgentConnect) m_pAgentConnect->FinishConnect(static_cast<int16_t>(result));
    return 1;
}

LResult CFeedSession::OnAutoReconnectRequest() {
    // The receive thread found the link down: walk the server list from
    // the next entry.
    g_bRotateServers = 1;
    OnConnect();
    g_bRotateServers = 0;
    return 1;
}

LResult CFeedSession::OnDataDownLoaded(WParam dataType, const Message* message) {
    try {
        // The block is the message's and is freed with it.
        const char* block = message ? message->payload.As<const char>() : nullptr;
        if (!block) return 0;
        const std::string code(block, strnlen(block, kCodeLength));
        const std::string key = CodeKey(code);
        if (key.empty()) return 0;
        for (const ShownChart& chart : m_ShownCharts ? m_ShownCharts() : m_Codes.ShownPageCharts()) {
            if (chart.dataType != static_cast<int>(dataType) || CodeKey(chart.code) != key || !platform::ui::IsWindow(chart.window))
                continue;
            // A linked page's panes follow one code: every pane of it takes
            // the code. NOTE: the waiting view still gets its own copy below,
            // as the community panel and the HK screen leave the shared form
            // alone.
            m_Codes.SendToLinkedPage(code);
            // NOTE: sent, not posted: the view takes its code's data while it
            // still shows that code. Posted, the refresh went behind a code a
            // person had chosen meanwhile and turned the view back.
            char copy[kCodeFieldSize];
            CopyField(copy, sizeof copy, code);
            platform::ui::SendMessage(chart.window, WM_CHANGE_CODE, chart.changeKind, reinterpret_cast<LParam>(copy));
            return 1;
        }
        // No pane of the shown page shows it: the pending request goes,
        // except on a screen of panes (type 24), whose panes keep theirs.
        const CTree* root = m_Pages.ShownRoot();
        if (root && root->m_nPageViewType == PageViewType::TQRoot) return 0;
        RemoveDownLoadRequest(CDownLoadData(key, static_cast<int32_t>(dataType)));
    } catch (const std::exception& error) {
        WriteDroppedError("CFeedSession::OnDataDownLoaded", error);
    }
    return 0;
}

LResult CFeedSession::OnDataUpdate() {
    try {
        if (CDrawGraphDoc* document = m_Host.Document()) document->ReloadChartViews();
    } catch (const std::exception& error) {
        WriteDroppedError("CFeedSession::OnDataUpdate", error);
    }
    return 1;
}

LResult CFeedSession::OnSetCom(LParam lParam, const Message* message) {
    try {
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
        WriteDroppedError("CFeedSession::OnSetCom", error);
        return 0;
    }
}
