#include "app/MainFrame.h"
#include "news/NewsCategoryTable.h"

#include <algorithm>
#include <exception>

#include "account/LoginSettings.h"
#include "account/LoginState.h"
#include "alerts/DlgWarnlist.h"
#include "app/ChartPeriodCommands.h"
#include "app/ChartStripTitles.h"
#include "app/MainMenu.h"
#include "app/SkinImages.h"
#include "common/LogWriters.h"
#include "common/controls/InvalidateWnd.h"
#include "common/controls/PromptMessage.h"
#include "app/TickerCodes.h"
#include "feed/CurrentViewOfCode.h"
#include "feed/FeedFlags.h"
#include "market/ChartLinks.h"
#include "market/CodeBookRecords.h"
#include "market/CodeText.h"
#include "market/GB_ControlData.h"
#include "history/Commucation.h"
#include "platform/IniFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/WindowIcon.h"
#include "news/NewsWebShow.h"
#include "chart/ChartSettings.h"
#include "pages/PageColors.h"
#include "app/ViewRefreshPeriods.h"
#include "platform/ui/StringTable.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kMarqueeIndicators[] = {105, 62109, 62110, 62108, 106, 103, 104};
constexpr uint32_t kFirstPaneIndicator = 105;
constexpr uint32_t kFirstPaneStyle = 0x8000000;

}  // namespace

CMainFrame::CMainFrame() {
    // The feed's automatic reconnection is on at the start of every run.
    g_bAutoReconnect = 1;
    RegisterCommandOwners();
}

CMainFrame::~CMainFrame() {
    m_Notices.CloseAccountWebWindow();
    m_TitleBox.Reset();
    m_TradePanel.Close();
    m_DrawTools.DestroyPalette();
    m_Feed.StopFeedThreads();
    m_Feed.StopHistoryPool();
    if (Exists()) Destroy();
}

int CMainFrame::StartControlData() {
    // NOTE: the login has filled the history-server list by now; the
    // history requests walk the process-wide copy and reorder it.
    HistoryServers().Set(LoginSettings.historyServers);
    ControlData().AttachHistoryClient(&HistoryClient());
    ControlData().AttachViewCodeSets(&g_CurrentViewOfCode);
    ControlData().InitControlData();
    // The store has no link to the feed's flags; the code books are loaded now.
    g_bDataReady = 1;
    return 1;
}

bool CMainFrame::LoadFrame(const std::string& title) {
    SetText(title);
    return Create(nullptr, Rect::FromSize(0, 0, 1024, 720), WS_OVERLAPPEDWINDOW);
}

int CMainFrame::OnCreate() {
    SetBackgroundColor(CBitmapClient::kWorkspaceColor);
    SetMinimumTrackSize(Size{kMinimumWidth, kMinimumHeight});
    if (!m_wndClient.Create(this, ClientRect(), WS_CHILD | WS_VISIBLE, 0xE900)) return -1;
    // A missing icon file leaves the default icon.
    SetWindowIcon(*this, ".\\IMAGE\\mdi1.ico");
    if (!m_ToolBars.CreateBars(*this, kToolBarId)) return -1;
    FollowPeriodCommandStates(*this, m_ToolBars.TimeCycleBar());
    ReadSkinType();
    m_ToolBars.LoadBarImages(m_nSkinType);
    if (!CreateStatusBars()) return -1;
    if (!m_wndDlgBar.CreateBar(this)) return -1;
    if (!CreateMainMenu()) return -1;
    SetUpDropDownButtons();
    SetTimer(kPageCycleTimer, 1000);
    if (!m_SideBar.CreateBar(*this)) return -1;
    ReadSettings();
    // The news categories, their title colours written back at the close.
    LoadNewsCategories(NewsCategoryTable());
    SetTimer(kWorkAreaTimer, 200);
    SetTimer(kMemoryTrimTimer, kMemoryTrimPeriodMs);
    m_Tickers.ReadSettings();
    m_Tickers.SizeTickerPanes();
    m_Status.SizeFirstStatusBarPanes();
    m_Tickers.RefreshMarquee();
    if (!m_SideBar.CreateKeyboardWizard(*this)) return -1;
    LayOutBars();
    // NOTE: the panes' widths follow their texts, so they get their first
    // texts before the tab pane takes what they leave.
    UpdateStatusPanes();
    m_Status.CreateStatusBarTab(kFirstPaneIndicator);
    ConnectPageServices();
    m_Alerts.CreateList(*this);
    m_DrawTools.CreatePalette(*this);
    // NOTE: the feed threads start after every step that can fail, so a
    // failed creation leaves no thread running on a window that is gone.
    m_Feed.SetUpAgentConnection();
    m_Feed.StartHistoryPool();
    m_Feed.StartFeedThreads();
    return 0;
}

Rect CMainFrame::ScreenClientRect() const {
    const Point origin = ClientToScreen(Point{0, 0});
    return ClientRect().Offset(origin.x, origin.y);
}

WindowHandle CMainFrame::BusyWindowHandle() const { return m_pBusyWindow ? m_pBusyWindow->Handle() : WindowHandle{}; }

void CMainFrame::ReadSkinType() {
    // NOTE: a hand-edited number that names no scheme falls back to the
    // default one, so no page starts with every colour cleared.
    m_nSkinType = ValidSkinType(platform::ProfileGetInt("setup.ini", "work", "ts", kDefaultSkin));
    g_nSkinType = m_nSkinType;
}

bool CMainFrame::CreateStatusBars() {
    uint32_t firstIndicators[8] = {kFirstPaneIndicator};
    if (!m_Status.CreateFirstStatusBar(*this, kStatusBarId, firstIndicators)) return false;
    if (!m_wndMarquee.CreateStatusBar(this, &kFirstPaneIndicator, 1, kFirstPaneStyle)) return false;
    m_wndMarquee.SetPageCyclingSource([this] { return m_PageBook.AutoCycle() != 0; });
    m_Tickers.LinkMarquee();
    if (!m_wndTabStatus.CreateBar(this, kStatusBarId)) return false;
    m_wndTabStatus.Tabs().SetDeletePage([this](const std::string& pageName) { m_PageBook.DeletePage(pageName); });
    if (!m_Status.InitStatusBar(firstIndicators, 1)) return false;
    if (!m_wndMarquee.SetIndicators(kMarqueeIndicators, 7)) return false;
    m_Status.NumberMarqueePanes();
    m_Tickers.InitTickerPanes(m_Status.TimePane());
    return true;
}

void CMainFrame::ReadSettings() {
    if (platform::AppProfileGetString("deva", "180", "") == "1") SetOption180(true);
    ReadViewRefreshPeriods();
    // NOTE: the saved style is the charts' own: it keeps bars or candles only.
    g_nBarStyle = platform::AppProfileGetString("deva", "LINETYPE", "") == "1" ? 1 : 0;
    m_Dialogs.SetShortcutVersion(platform::ProfileGetInt("setup.ini", "LOGIN", "ShortcutV", 2));
    m_PageBook.SetDefaultTemplates(platform::ProfileGetString("setup.ini", "TPT_CLASS", "Default", "", 1024));
}

void CMainFrame::LayOutBars() {
    const Rect client = ClientRect();
    int top = m_Caption.LayOut(client.right);
    if (m_wndDlgBar.Exists()) {
        m_wndDlgBar.Move(Rect{0, top, client.right, top + CNewDlgBar::kBarHeight});
        top += CNewDlgBar::kBarHeight;
    }
    top += m_ToolBars.LayOutRow(top);
    int bottom = client.bottom;
    if (m_wndMarquee.Exists()) {
        m_wndMarquee.Move(Rect{0, bottom - m_wndMarquee.BarHeight(), client.right, bottom});
        bottom -= m_wndMarquee.BarHeight();
    }
    if (m_wndTabStatus.Exists() && m_wndTabStatus.IsStripShown()) {
        m_wndTabStatus.Move(Rect{0, bottom - CTabStatus::kStripHeight, client.right, bottom});
        bottom -= CTabStatus::kStripHeight;
    }
    if (CTog& first = m_Status.FirstStatusBar(); first.Exists() && m_Status.FirstStatusBarHeight() > 0) {
        first.Move(Rect{0, bottom - m_Status.FirstStatusBarHeight(), client.right, bottom});
        bottom -= m_Status.FirstStatusBarHeight();
    }
    const int clientRight = m_SideBar.LayOut(top, bottom, client.right);
    const int clientLeft = m_ToolBars.LayOutDrawBar(top, bottom);
    if (m_wndClient.Exists()) m_wndClient.Move(Rect{clientLeft, top, clientRight, bottom});
    m_PageBook.MovePagesToClientArea();
}

void CMainFrame::OnSize(uint32_t type, int width, int height) {
    Window::OnSize(type, width, height);
    LayOutBars();
    m_Status.SizeStatusBarTab();
    m_Tickers.UpdateHeadlinePane(ScreenSize().width);
    m_TitleBox.Place();
}

bool CMainFrame::OnCommand(uint32_t id, uint32_t notifyCode) {
    return m_Commands.Run(id, notifyCode) || RouteCommandToActiveView(id, notifyCode);
}

bool CMainFrame::OnUpdateCommand(CommandState& state) {
    return m_Commands.Update(state) || Window::OnUpdateCommand(state);
}

bool CMainFrame::RouteCommandToActiveView(uint32_t id, uint32_t notifyCode) {
    // A command no frame routine takes goes on to the active pane's view (a
    // quote list's 放大字体 from the function bar); a view that passes it back
    // up the page is not offered it again.
    if (!m_bRoutingToView)
        if (Window* view = m_PageBook.ActiveView()) {
            m_bRoutingToView = true;
            const bool taken = view->RouteCommand(id, notifyCode);
            m_bRoutingToView = false;
            if (taken) return true;
        }
    return std::find(std::begin(kEmptyHandlerCommands), std::end(kEmptyHandlerCommands), id) !=
           std::end(kEmptyHandlerCommands);
}

int CMainFrame::PageTabCount() const { return m_wndTabStatus.Tabs().GetItemCount(); }

void CMainFrame::ConnectPageServices() {
    // NOTE: a container's chart takes the chart commands of its page too.
    SetActiveChartSource([this] { return m_DrawTools.DrawingChart(); });
    SetDropNewestPageHistory([this] {
        if (CTreeList* page = m_PageBook.CurrentPageRecord()) page->PopBack();
    });
    // The button bar's Pen follows the shown page's root.
    m_wndDlgBar.SetPageNodeSource([this]() -> const CChartNode* { return m_PageBook.ShownRoot(); });
}

void CMainFrame::DisconnectPageServices() {
    SetActiveChartSource(nullptr);
    SetDropNewestPageHistory(nullptr);
    m_wndDlgBar.SetPageNodeSource(nullptr);
}

void CMainFrame::TickerCodesChanged() {
    m_Status.SizeFirstStatusBarPanes();
    m_Codes.ResubscribeCodes();
}
