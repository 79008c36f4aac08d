#include "account/DlgNewRegister.h"
#include "account/LoginState.h"
#include "account/NewLoginDlg.h"
#include "app/ExitDlg.h"
#include "app/LinkPageLists.h"
#include "app/TQPanes.h"
#include "app/MainFrame.h"
#include "news/NewsCategoryTable.h"
#include "chart/ChartSettings.h"
#include "chart/PaneView.h"
#include "common/LogWriters.h"
#include "common/controls/PromptMessage.h"
#include "pages/ChildFrame.h"
#include "app/ShutdownFlags.h"
#include "app/TickerCodes.h"
#include "common/StopFlag.h"
#include "feed/FeedFlags.h"
#include "platform/IniFile.h"

using namespace platform::ui;

namespace {

// FIXME: the news view is not written; the chart and the quote list (the
// metal list too) are the views with a print preview.
bool InPrintPreview(const CChildFrame* page) {
    const Window* view = page && page->Exists() ? page->ActiveView() : nullptr;
    const PaneView* pane = PaneViewOf(view);
    return pane && pane->IsPrintPreviewRunning();
}

}  // namespace

void CMainFrame::OnSysCommand(uint32_t id, LParam lParam) {
    try {
        if (id == SC_CLOSE) {
            CloseSequence();
            return;
        }
        if (id == SC_MAXIMIZE || id == SC_RESTORE) LayOutBars();
        if (id == SC_USER_CENTRE) m_Notices.OpenUserCentre();
        if (id == SC_CLOSE_ACCOUNT_WEB) m_Notices.CloseAccountWebWindow();
        // A re-login updates the account by itself; a web pane shown then
        // takes the new user id.
        if (id == CCaptionButtons::ID_LOGIN && CNewLoginDlg().DoModal() == IDOK && m_PageBook.ShownFrame())
            RefreshWebUserId(*m_PageBook.ShownFrame(), m_Web.WebAddress(), g_LoginIdentity.UserCenterId());
        if (id == CCaptionButtons::ID_REGISTER) CDlgNewRegister().DoModal();
    } catch (const std::exception& error) {
        // The steps after the failing one are skipped.
        WriteDroppedError("CMainFrame::OnSysCommand", error);
        return;
    }
    Window::OnSysCommand(id, lParam);
}

void CMainFrame::WriteBarAndMarqueeSettings() {
    m_ToolBars.WriteShownKeys();
    m_Tickers.WriteSettings();
}

void CMainFrame::WriteRegistryBarValues() {
    m_ToolBars.WriteRegistryShown();
    platform::AppProfileWriteString("deva", "select stock", m_SideBar.IsShown() ? "1" : "0");
}

void CMainFrame::CloseSequence() {
    ClosingFlag = true;
    WriteBarAndMarqueeSettings();
    platform::AppProfileWriteString("deva", "select stock", m_SideBar.IsShown() ? "1" : "0");
    if (InPrintPreview(m_PageBook.ShownFrame())) {
        PromptMessage("请先退出打印预览!\n   以正常退出!", "警告");
        // NOTE: as when the exit is not confirmed, the program goes on.
        ClosingFlag = false;
        return;
    }
    if (!g_bBusyWindowClosed) {
        CExitDlg confirmation;
        if (confirmation.DoModal() != IDOK) {
            // NOTE: the program goes on, so the work that ends on the closing
            // flag (the news-content download) must go on too.
            ClosingFlag = false;
            return;
        }
    }
    g_bStopThreads = true;
    KillTimer(kCodeFileScanTimer);
    if (m_PageBook.AutoCycle()) {
        platform::ProfileWriteInt("setup.ini", "AUTOCYCLE", "bAuto", 1);
        m_PageBook.EndAutoCycle();
        SetAutoPageControls(0);
    }
    // NOTE: the feed threads are joined before anything they use is freed,
    // so that the receive thread never reads the connection record after
    // its release.
    m_Feed.StopFeedThreads();
    m_Feed.JoinCodeFileScan();
    bool remembered = false;
    if (m_PageBook.ShownFrame()) {
        m_PageBook.SaveTptClassList(m_PageBook.Section(), true);
        // NOTE: "last file" holds the shown page's name only, so the value
        // stays bounded however many pages were open.
        if (m_PageBook.ShownModify() == 0 && !m_PageBook.ShownPageName().empty()) {
            platform::AppProfileWriteString("deva", "last file", m_PageBook.ShownPageName());
            remembered = true;
        } else if (m_PageBook.ShownModify() != 0 &&
                   (m_PageBook.ShownPageName().empty() ||
                    (m_PageBook.ShownPageName().starts_with("模板") && !m_PageBook.IsDefaultPage() &&
                     m_PageBook.ShownPageName().find(".\\TPT") == std::string::npos))) {
            // A page never named is named now and joins the section lists.
            std::string name;
            if (m_PageBook.SaveAsReturnName(name)) {
                platform::AppProfileWriteString("deva", "last file", name);
                AddToTemplateClasses(m_PageBook.Section(), name);
                remembered = true;
            }
        } else if (!m_PageBook.ShownPageName().empty() && !m_PageBook.IsDefaultPage() &&
                   m_PageBook.ShownPageName().find(".\\TPT") == std::string::npos) {
            m_PageBook.SaveShownPage();
            remembered = true;
        }
        // The shown page was offered above; closing asks about the others.
        m_PageBook.SetShownModify(0);
        m_PageBook.CloseAllPages();
        WriteRegistryBarValues();
    }
    if (!remembered) platform::AppProfileWriteString("deva", "last file", "none");
    // The converter's own shut-down (ExitConver) runs in the application's exit.
    Destroy();
}

void CMainFrame::OnDestroy() {
    try {
        platform::ProfileWriteInt("setup.ini", "work", "ts", m_nSkinType);
        platform::AppProfileWriteString("deva", "LINETYPE", g_nBarStyle == 1 ? "1" : "0");
        // The threads are gone before the agent connection record goes.
        m_Feed.StopFeedThreads();
        m_Feed.StopHistoryPool();
        m_Feed.JoinCodeFileScan();
        FreeLinkAndPageLists();
        DisconnectPageServices();
        m_PageBook.DestroyPageFrames();
        m_SideBar.DestroyKeyboardWizard();
        m_Alerts.DestroyList();
        OnCloseDialog();
        m_DrawTools.DestroyPalette();
        SaveNewsCategoryColors(NewsCategoryTable());
    } catch (const std::exception& error) {
        WriteDroppedError("CMainFrame::OnDestroy", error);
    }
    Window::OnDestroy();
}
