/*
 * Routes the frame's window messages. The feed part sees each message first and can end its
 * handling; what it leaves goes through one switch to the frame's other parts, and the rest falls
 * to the window base class. The busy window's lock and unlock requests are answered here too,
 * since they share a message number with other requests.
 */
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
#include "platform/ui/Messaging.h"
#include "platform/ui/StringTable.h"

using namespace platform::ui;

LResult CMainFrame::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    if (number == WM_FEED_UPDATE || number == WM_NEWS_UPDATE || number == WM_INVALIDATE)
        m_Feed.ReleaseFeedPost(number, wParam, lParam, CurrentMessage());
    // A true return ends the handling with the feed's own result, so a case below runs only for
    // messages the feed declined.
    if (LResult result = 0; m_Feed.OnMessage(number, wParam, lParam, CurrentMessage(), result)) return result;
    switch (number) {
    case WM_NEWS_UPDATE: return m_News.OnNewsUpdate();
    case WM_NEWS_INIT: return m_News.OnNewsInit(wParam, lParam);
    case WM_DRAWTOOL_STYLE: return m_DrawTools.OnToolStyle(wParam);
    case WM_DRAWTOOL_CLOSED: return m_DrawTools.OnToolClosed();
    case WM_CLOSE_COMM_DIALOG: return OnCloseDialog();
    case WM_INVALIDATE: return OnInvalidate(wParam);
    case WM_MARQUEE_REFRESH: return m_Tickers.OnMarqueeRefresh(wParam);
    case WM_LOGIN_INFO: m_Notices.OnLoginIfe(); return 0;
    case WM_KEYBOARD_WIZARD_RESULT: {
        // An instrument item is the message's block and goes with it.
        const Message* message = CurrentMessage();
        // Without a payload, wParam itself carries the item's address, so it must still be valid
        // when the message is handled.
        const auto* item = message && message->payload ? message->payload.As<const tagWIZARD_ITEM>()
                                                       : reinterpret_cast<const tagWIZARD_ITEM*>(wParam);
        return m_Codes.OnKeyboardWizardResult(item);
    }
    case WM_IDLEUPDATECMDUI: UpdateStatusPanes(); return 0;
    case WM_SHOW_PAGE: return m_PageBook.ShowWind(wParam);
    case WM_RENAME_PAGE: return m_PageBook.OnRenamePage(wParam);
    case CPageBook::WM_CLOSE_PAGE:
        // Read as signed, so a wParam of -1 closes nothing while 0 and above close the page; the
        // sender gets 1 either way.
        if (static_cast<int64_t>(wParam) >= 0) m_PageBook.OnFileClose();
        return 1;
    case WM_RESEND_CODES: return m_Codes.OnReSendNewTikCode(wParam, lParam);
    // Taken and ignored (1040 and 21504).
    case WM_USER + 16:
    case 0x5400: return 0;
    case WM_MOVE: m_TitleBox.Place(); return 0;
    case CFrameCaption::WM_TOGGLE_MENU_BAR: return m_Caption.OnViewMenuBar(), 1;
    case WM_NOTIFY:
        // lParam may be null, so it is tested before the header is read. Other notices, and
        // drop-downs the tool bars decline, go on to the base class.
        if (const auto* notice = reinterpret_cast<const ToolBarDropDown*>(lParam);
            notice && notice->header.code == TBN_DROPDOWN && m_ToolBars.ShowToolBarDropDown(*notice, *this))
            return 0;
        return Window::OnMessage(number, wParam, lParam);
    default: return Window::OnMessage(number, wParam, lParam);
    }
}

LResult CMainFrame::OnCloseDialog() {
    // The dialog deletes itself with its window, after the handler that asked.
    m_Dialogs.CloseCommunicationDialog();
    return 0;
}

LResult CMainFrame::OnInvalidate(WParam wParam) {
    // With no live busy window the request is handed back as its own result, as an unknown wParam
    // is below. The pointer is tested before Exists is called through it.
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

