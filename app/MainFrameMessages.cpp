#include "app/MainFrame.h"

#include <exception>

#include "app/Affiche.h"
#include "common/LogWriters.h"
#include "common/controls/InvalidateWnd.h"
#include "common/controls/PromptMessage.h"
#include "feed/AgentLoginResults.h"
#include "feed/FeedFlags.h"
#include "feed/FeedMessages.h"
#include "feed/RecentTitleRing.h"
#include "pages/DrawGraphDoc.h"
#include "platform/Files.h"
#include "platform/ui/StringTable.h"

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

}  // namespace

LResult CMainFrame::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    if (number == WM_FEED_UPDATE || number == WM_NEWS_UPDATE || number == WM_INVALIDATE) TakeFeedPost(number, wParam, lParam);
    switch (number) {
    case WM_FEED_UPDATE: return OnTalvoMessage(lParam);
    case WM_NEWS_UPDATE: return OnNewsUpdate();
    case WM_NEWS_INIT: return OnNewsInit(wParam, lParam);
    case WM_DRAWTOOL_STYLE: return OnDrawToolStyle(wParam);
    case WM_DRAWTOOL_CLOSED: return OnDrawToolClosed();
    case WM_CLOSE_COMM_DIALOG: return OnCloseDialog();
    case WM_INVALIDATE: return OnInvalidate(wParam);
    case WM_PROMPT_USER: return OnPromptUser(wParam);
    case WM_MARQUEE_REFRESH: return OnMarqueeRefresh(wParam);
    case WM_AGENT_REPLY: return OnAgentReply(lParam);
    case WM_AUTO_RECONNECT: return OnAutoReconnectRequest();
    case WM_CONNECT_DONE: return OnConnectDone(lParam);
    case WM_LOGIN_INFO: OnLoginIfe(); return 0;
    case WM_KEYBOARD_WIZARD_RESULT: {
        // An instrument item is the message's block and goes with it.
        const Message* message = CurrentMessage();
        const auto* item = message && message->payload ? message->payload.As<const tagWIZARD_ITEM>()
                                                       : reinterpret_cast<const tagWIZARD_ITEM*>(wParam);
        return OnKeyboardWizardResult(item);
    }
    case WM_IDLEUPDATECMDUI: UpdateStatusPanes(); return 0;
    case WM_DATA_DOWNLOADED: return OnDataDownLoaded(wParam);
    case WM_DATA_UPDATE: return OnDataUpdate();
    case WM_SHOW_PAGE: return m_PageBook.ShowWind(wParam);
    case WM_RENAME_PAGE: return m_PageBook.OnRenamePage(wParam);
    case CPageBook::WM_CLOSE_PAGE:
        if (static_cast<int64_t>(wParam) >= 0) m_PageBook.OnFileClose();
        return 1;
    case WM_RESEND_CODES: return OnReSendNewTikCode(wParam, lParam);
    case WM_COPYDATA: return OnSetCom(lParam);
    // Taken and ignored (1040 and 21504).
    case WM_USER + 16:
    case 0x5400: return 0;
    case WM_MOVE: PlaceTitleBox(); return 0;
    case WM_TOGGLE_MENU_BAR: return OnToggleMenuBar();
    case WM_NOTIFY:
        if (const auto* notice = reinterpret_cast<const ToolBarDropDown*>(lParam);
            notice && notice->header.code == TBN_DROPDOWN && ShowToolBarDropDown(*notice))
            return 0;
        return Window::OnMessage(number, wParam, lParam);
    default: return Window::OnMessage(number, wParam, lParam);
    }
}

void CMainFrame::TakeFeedPost(uint32_t number, WParam wParam, LParam lParam) {
    const Message* message = CurrentMessage();
    const auto* block = number == WM_FEED_UPDATE && message ? message->payload.As<FeedUpdateBlock>() : nullptr;
    m_FeedThreads.PendingPosts().Release(number, static_cast<intptr_t>(wParam), lParam, block);
}

LResult CMainFrame::OnTalvoMessage(LParam kind) {
    // The block belongs to the message and is freed with it; the document only reads it.
    const Message* message = CurrentMessage();
    const auto* block = message ? message->payload.As<FeedUpdateBlock>() : nullptr;
    if (m_pDocument) m_pDocument->DispatchQuoteUpdate(static_cast<int32_t>(kind), block);
    return 1;
}

LResult CMainFrame::OnNewsUpdate() {
    if (m_pDocument) m_pDocument->AppendNewsTitles();
    // The newest live title joins the headlines.
    const int live = RealTimeTitleStore().Count();
    if (live > 0 && m_Headlines.AddTickerTitles(live - 1, live)) m_Headlines.ShowLatestNewsTitle();
    return 1;
}

LResult CMainFrame::OnCloseDialog() {
    // The dialog deletes itself with its window, after the handler that asked.
    if (m_pCommunicationDialog && m_pCommunicationDialog->Exists()) m_pCommunicationDialog->Destroy();
    m_pCommunicationDialog = nullptr;
    return 0;
}

LResult CMainFrame::OnInvalidate(WParam wParam) {
    if (g_bBusyWindowClosed || !m_pBusyWindow || !m_pBusyWindow->Exists()) return static_cast<LResult>(wParam);
    if (wParam == kShowBusyWindow) {
        m_pBusyWindow->Lock(*this);
        return 0;
    }
    if (wParam == kHideBusyWindow) {
        m_pBusyWindow->Unlock(*this);
        return 1;
    }
    return static_cast<LResult>(wParam);
}

LResult CMainFrame::OnPromptUser(WParam wParam) {
    const uint32_t id = PromptTextId(wParam);
    if (id == 0) return 1;
    m_strConnectionStatus = LoadResourceString(id);
    if (wParam == 3) m_strConnectionStatus += g_AgentLogin.ServerLabel();
    return 1;
}

LResult CMainFrame::OnMarqueeRefresh(WParam wParam) {
    if (wParam == 0)
        RefreshMarquee();
    else if (wParam >= 1 && wParam <= 3)
        RefreshMarqueePane(static_cast<int>(wParam) - 1);
    return 1;
}

LResult CMainFrame::OnAgentReply(LParam lParam) {
    if (lParam == -1) PromptMessage("你的帐号在别处登陆，你现在将中断连接!");
    return 1;
}

CAffiche* CMainFrame::LoginNoticeWindow() const {
    return dynamic_cast<CAffiche*>(Window::FromHandle(m_hLoginNotice));
}

void CMainFrame::OnLoginIfe() {
    try {
        if (platform::FileSize("Affiche.ini") <= 0) return;
        auto* notice = new CAffiche;
        notice->SetOwner(this);
        if (!notice->CreateModeless()) {
            delete notice;
            return;
        }
        notice->SetLifetime(Lifetime::DeletedWithWindow);
        // Centred over the frame; a top-level move places the outer frame
        // and keeps the client size.
        const Rect frame = WindowRect();
        const Rect outer = notice->WindowRect();
        const Rect client = notice->ClientRect();
        notice->Move(Rect::FromSize(frame.left + (frame.Width() - outer.Width()) / 2,
                                    frame.top + (frame.Height() - outer.Height()) / 2, client.Width(),
                                    client.Height()));
        notice->Show(ShowCommand::Show);
        notice->UpdateWindow();
        // Shown, it is the active window, as a dialog is: Escape closes it
        // without a click first.
        notice->SetForegroundWindow();
        m_hLoginNotice = notice->Handle();
    } catch (const std::exception& error) {
        WriteDroppedError("CMainFrame::OnLoginIfe", error);
    }
}

void CMainFrame::OnAffiche() {
    CAffiche notice;
    notice.DoModal();
}
