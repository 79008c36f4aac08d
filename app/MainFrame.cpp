#include "app/MainFrame.h"

#include <algorithm>
#include <exception>

#include "account/LoginSettings.h"
#include "account/LoginState.h"
#include "alerts/DlgWarnlist.h"
#include "app/ChartPeriodCommands.h"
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
#include "platform/ui/WindowIcon.h"
#include "news/NewsWebShow.h"
#include "chart/ChartSettings.h"
#include "pages/PageColors.h"
#include "pages/StartPageSetDlg.h"
#include "platform/ui/StringTable.h"

using namespace platform::ui;

namespace {

// The notice of the live section for an account without its right; the
// service's number is server.ini [SERVICE] Phone.
std::string PaidModuleNotice() {
    const std::string phone = platform::ProfileGetString("server.ini", "SERVICE", "Phone", "", 64);
    std::string notice = "直播为收费模块，您的账号尚未开通。";
    notice += phone.empty() ? "请联系客服开通。" : "请致电客服开通：" + phone;
    return notice;
}

const std::vector<uint32_t> kSystemBarButtons = {33657, 33694, 33595, 32885, 33210, 33687};
const std::vector<uint32_t> kFunctionBarButtons = {32973, 33066, 32819, 33204, 33205, 32908};
const std::vector<uint32_t> kAnalysisBarButtons = {33612, 33613, 33614, 32931, 33659};
const std::vector<uint32_t> kTimeCycleBarButtons = {32916, 32917, 32918, 32920, 32919, 32914, 32944, 32945, 32946,
                                                   32947, 32915, 32948, 32949, 32950, 33062, 33661, 33061};
// NOTE: the draw bar's own buttons are the drawing tools', not written yet;
// it carries the palette switch.
const std::vector<uint32_t> kDrawBarButtons = {32819};

constexpr uint32_t kEmptyHandlerCommands[] = {33595, 33597, 33608, 33612, 33613, 33614, 33655, 33687, 33049};

constexpr uint32_t kMarqueeIndicators[] = {105, 62109, 62110, 62108, 106, 103, 104};
constexpr uint32_t kFirstPaneIndicator = 105;
constexpr int kLiveSection = 15;
constexpr uint32_t kFirstPaneStyle = 0x8000000;

bool BarKeyShown(const char* key) { return platform::ProfileGetInt("setup.ini", "TOOLBAR", key, 1) != 0; }

}  // namespace

CMainFrame::CMainFrame() : m_pBiao(std::make_unique<CBiao>()) {
    // The feed's automatic reconnection is on at the start of every run.
    g_bAutoReconnect = 1;
}

CMainFrame::~CMainFrame() {
    CloseAccountWebWindow();
    m_pBiao.reset();
    CloseTradePanel();
    DestroyDrawToolPalette();
    m_FeedThreads.StopAndJoin();
    StopHistoryPool();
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

void CMainFrame::StartHistoryPool() {
    CToolOfNewHistoryServer& client = HistoryClient();
    client.SetCancelFlag(&m_ThreadPool.StopFlag());
    client.SetManagerWake([this] { m_ThreadPool.WakeManager(); });
    const WindowHandle frame = Handle();
    // A notice to a frame that is gone is dropped by the message layer.
    client.SetNoticePoster([frame](int dataType, const std::string& code) {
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
        if (!pending->Claim(WM_FEED_UPDATE, 0, kind, &block)) return;
        platform::ui::PostMessage(frame, WM_FEED_UPDATE, 0, kind,
                                  platform::ui::Payload(std::make_unique<FeedUpdateBlock>(block)));
    });
    // The history exchanges use the agent connection's proxy settings.
    client.SetProxySource([](HISTORY_PROXY_SETTINGS& settings) {
        const LoginSettingsRecord& login = LoginSettings;
        return FillHistoryProxySettings(login.useAgentProxy != 0, login.agentProxyAuth, login.agentProxyAddress,
                                        login.agentProxyPort, login.agentProxyUser, login.agentProxyPassword,
                                        settings);
    });
    // A try ends when the server has sent no byte for this many seconds.
    client.SetFirstByteTimeout(
        std::max(1, platform::ProfileGetInt("setup.ini", "HISTORY", "FirstByteSeconds",
                                            CCommucation::kDefaultFirstByteTimeoutMs / 1000)) *
        1000);
    m_ThreadPool.SetPoolSize(kHistoryPoolSize);
    m_ThreadPool.Start();
}

void CMainFrame::StopHistoryPool() {
    m_ThreadPool.Stop();
    // The client outlives the frame: nothing of the frame stays with it.
    HistoryClient().SetManagerWake({});
    HistoryClient().SetNoticePoster({});
    HistoryClient().SetNewsPoster({});
    HistoryClient().SetSnapshotsDone({});
    HistoryClient().SetProxySource({});
    HistoryClient().SetCancelFlag(nullptr);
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
    if (!CreateToolBars()) return -1;
    FollowPeriodCommandStates(*this, m_wndTimeCycleBar);
    ReadSkinType();
    LoadBarImages(m_nSkinType);
    if (!CreateStatusBars()) return -1;
    if (!m_wndDlgBar.CreateBar(this)) return -1;
    if (!CreateMainMenu()) return -1;
    SetUpDropDownButtons();
    SetTimer(kPageCycleTimer, 1000);
    if (!CreateSideBar()) return -1;
    ReadSettings();
    GetNewsTitleInfo();
    SetTimer(kWorkAreaTimer, 200);
    ReadMarqueeSettings();
    SizeTickerPanes();
    RefreshMarquee();
    if (!CreateKeyboardWizard()) return -1;
    LayOutBars();
    // NOTE: the panes' widths follow their texts, so they get their first
    // texts before the tab pane takes what they leave.
    UpdateStatusPanes();
    CreateStatusBarTab();
    ConnectPageServices();
    CreateAlertList();
    CreateDrawToolPalette();
    // NOTE: the feed threads start after every step that can fail, so a
    // failed creation leaves no thread running on a window that is gone.
    SetUpAgentConnection();
    StartHistoryPool();
    m_FeedThreads.Start(Handle(), m_pBusyWindow ? m_pBusyWindow->Handle() : WindowHandle{}, &g_AgentConnection,
                        [this] { return IsConnecting(); });
    return 0;
}

bool CMainFrame::CreateToolBars() {
    struct Bar {
        CSkinToolBar& bar;
        const std::vector<uint32_t>& buttons;
        bool vertical;
        const char* key;
        uint32_t titleId;
        const char* title;
    } bars[] = {
        {m_wndSystemBar, kSystemBarButtons, false, "systemtoolbar", 31511, nullptr},
        {m_wndFunctionBar, kFunctionBarButtons, false, "functiontoolbar", 62107, nullptr},
        {m_wndAnalysisBar, kAnalysisBarButtons, false, "analysetoolbar", 0, "分析栏"},
        {m_wndTimeCycleBar, kTimeCycleBarButtons, false, "timecycletoolbar", 0,
         "时间周期栏"},
        {m_wndDrawBar, kDrawBarButtons, true, "drawtoolbar", 31512, nullptr},
    };
    for (Bar& b : bars) {
        if (!b.bar.CreateBar(this, b.vertical, kToolBarId)) return false;
        b.bar.SetButtons(b.buttons);
        b.bar.SetText(b.title ? std::string(b.title) : LoadResourceString(b.titleId));
        // NOTE: the bars start as the [TOOLBAR] keys of the last close left them.
        b.bar.SetShown(BarKeyShown(b.key));
    }
    return true;
}

void CMainFrame::ReadSkinType() {
    // NOTE: a hand-edited number that names no scheme falls back to the
    // default one, so no page starts with every colour cleared.
    m_nSkinType = ValidSkinType(platform::ProfileGetInt("setup.ini", "work", "ts", kDefaultSkin));
    g_nSkinType = m_nSkinType;
}

void CMainFrame::LoadBarImages(int skinType) {
    CSkinToolBar* bars[] = {&m_wndSystemBar, &m_wndFunctionBar, &m_wndAnalysisBar, &m_wndTimeCycleBar, &m_wndDrawBar};
    const BarImageSet fixed = FixedBarImages();
    const uint32_t disabled[] = {fixed.systemBar, fixed.functionBar, fixed.analysisBar, fixed.timeCycleBar,
                                 fixed.drawBar};
    const std::optional<BarImageSet> skin = SkinBarImages(skinType);
    for (int i = 0; i < 5; ++i) {
        bars[i]->ClearImages();
        bars[i]->SetDisabledImages(disabled[i]);
    }
    if (!skin) return;
    const uint32_t normal[] = {skin->systemBar, skin->functionBar, skin->analysisBar, skin->timeCycleBar,
                               skin->drawBar};
    for (int i = 0; i < 5; ++i) bars[i]->SetNormalImages(normal[i]);
}

bool CMainFrame::CreateStatusBars() {
    uint32_t firstIndicators[8] = {kFirstPaneIndicator};
    if (!m_wndTog.CreateBar(this, kStatusBarId)) return false;
    m_wndTog.SetIndicators(firstIndicators, 1);
    if (!m_wndMarquee.CreateStatusBar(this, &kFirstPaneIndicator, 1, kFirstPaneStyle)) return false;
    m_wndMarquee.SetPageCyclingSource([this] { return m_PageBook.AutoCycle() != 0; });
    m_wndMarquee.SetLinks({[this] { return TickerCodeTexts(m_MarqueeCodes); },
                           [this](std::vector<tagALL_CODE_INFO*> codes) {
                               SetMarqueeCodes(std::move(codes));
                               ResubscribeCodes();
                           },
                           [this] { return m_Headlines.NewsTypeLetters(); },
                           [this](std::vector<char> letters) { m_Headlines.SetHeadlineCategories(std::move(letters)); }});
    if (!m_wndTabStatus.CreateBar(this, kStatusBarId)) return false;
    m_wndTabStatus.Tabs().SetDeletePage([this](const std::string& pageName) { m_PageBook.DeletePage(pageName); });
    if (!InitStatusBar(firstIndicators, 1)) return false;
    if (!m_wndMarquee.SetIndicators(kMarqueeIndicators, 7)) return false;
    m_nNetworkPane = 4;
    m_nDatePane = 5;
    m_nTimePane = 6;
    InitTickerPanes();
    return true;
}

void CMainFrame::OnLiveSection() {
    try {
        if (UserTypeFlag == 1) {
            m_PageBook.OnSection(kLiveSection);
            return;
        }
        if (g_bGuestLogin) {
            PromptMessage("您是游客登录，请关闭软件，用正式账号登录！");
            return;
        }
        PromptMessage(PaidModuleNotice());
    } catch (const std::exception& error) {
        WriteDroppedError("CMainFrame::OnLiveSection", error);
    }
}

bool CMainFrame::CreateStatusBarTab() {
    try {
        const int pane = m_wndTog.CommandToIndex(kFirstPaneIndicator);
        if (pane < 0) return false;
        SizeStatusBarTab();
        return m_wndTog.CreatePaneTabs(pane);
    } catch (const std::exception& error) {
        WriteDroppedError("CMainFrame::CreateStatusBarTab", error);
        return false;
    }
}

// NOTE: the tab pane is fitted again whenever the frame is resized, as the
// page strip's is: fitted only once, a frame made narrower afterwards pushed
// the bar's date and clock panes out of sight.
void CMainFrame::SizeStatusBarTab() {
    const int pane = m_wndTog.CommandToIndex(kFirstPaneIndicator);
    if (pane < 0) return;
    int others = 0;
    for (int i = 0; i < m_wndTog.PaneCount(); ++i)
        if (i != pane) others += m_wndTog.GetPaneWidth(i);
    m_wndTog.SetPaneWidth(pane, std::max(0, ClientRect().Width() - others - 10));
}

bool CMainFrame::InitStatusBar(uint32_t* indicators, int firstFree) {
    const uint32_t more[] = {kByteCounterIndicator, kNetworkIndicator, kDateIndicator, kTimeIndicator};
    for (int i = 0; i < 4; ++i) indicators[firstFree + i] = more[i];
    m_nDatePane = firstFree + 2;
    m_nTimePane = firstFree + 3;
    m_wndTog.SetTimer(CTog::kClockTimer, CTog::kClockPeriodMs);
    m_wndTog.SetIndicators(indicators, firstFree + 4);
    return true;
}

void CMainFrame::ReadSettings() {
    if (platform::AppProfileGetString("deva", "180", "") == "1") SetOption180(true);
    ReadViewRefreshPeriods();
    // NOTE: the saved style is the charts' own: it keeps bars or candles only.
    g_nBarStyle = platform::AppProfileGetString("deva", "LINETYPE", "") == "1" ? 1 : 0;
    m_nShortcutVersion = platform::ProfileGetInt("setup.ini", "LOGIN", "ShortcutV", 2);
    m_PageBook.SetDefaultTemplates(platform::ProfileGetString("setup.ini", "TPT_CLASS", "Default", "", 1024));
}

void CMainFrame::ReadMarqueeSettings() {
    m_MarqueeCodes = TickerCodesFromList(platform::ProfileGetString("setup.ini", "MARQUEE", "Market", "", 1024));
    TopUpTickerCodes(m_MarqueeCodes);
    m_Headlines.SetCategories(NewsTypeLettersFromList(platform::ProfileGetString("setup.ini", "MARQUEE", "Newstype", "", 1024)));
}

void CMainFrame::LayOutBars() {
    const Rect client = ClientRect();
    int top = m_bMenuShown ? MenuBarHeight() : 0;
    if (m_wndMenuBar.Exists() && top > 0) m_wndMenuBar.Move(Rect{0, 0, client.right, top});
    if (m_wndDlgBar.Exists()) {
        m_wndDlgBar.Move(Rect{0, top, client.right, top + CNewDlgBar::kBarHeight});
        top += CNewDlgBar::kBarHeight;
    }
    // The four tool bars share one row, each docked after the one before.
    int left = 0;
    int rowHeight = 0;
    for (CSkinToolBar* bar : {&m_wndSystemBar, &m_wndFunctionBar, &m_wndAnalysisBar, &m_wndTimeCycleBar}) {
        if (!bar->IsShown()) continue;
        const Size size = bar->FittingSize();
        bar->Move(Rect::FromSize(left, top, size.width, size.height));
        left += size.width + 1;
        rowHeight = std::max(rowHeight, size.height);
    }
    top += rowHeight;
    int bottom = client.bottom;
    if (m_wndMarquee.Exists()) {
        m_wndMarquee.Move(Rect{0, bottom - m_wndMarquee.BarHeight(), client.right, bottom});
        bottom -= m_wndMarquee.BarHeight();
    }
    if (m_wndTabStatus.Exists() && m_bTabStripShown) {
        m_wndTabStatus.Move(Rect{0, bottom - CTabStatus::kStripHeight, client.right, bottom});
        bottom -= CTabStatus::kStripHeight;
    }
    if (m_wndTog.Exists() && FirstStatusBarHeight() > 0) {
        m_wndTog.Move(Rect{0, bottom - FirstStatusBarHeight(), client.right, bottom});
        bottom -= FirstStatusBarHeight();
    }
    int clientRight = client.right;
    if (m_wndSideBar.Exists() && m_wndSideBar.IsShown()) {
        clientRight = std::max(0, client.right - CSideBar::kBarWidth);
        m_wndSideBar.Move(Rect{clientRight, top, client.right, bottom});
    }
    int clientLeft = 0;
    if (m_wndDrawBar.IsShown()) {
        const Size size = m_wndDrawBar.FittingSize();
        m_wndDrawBar.Move(Rect::FromSize(0, top, size.width, std::max(size.height, bottom - top)));
        clientLeft = size.width;
    }
    if (m_wndClient.Exists()) m_wndClient.Move(Rect{clientLeft, top, clientRight, bottom});
    m_PageBook.MovePagesToClientArea();
}

void CMainFrame::OnSize(uint32_t type, int width, int height) {
    Window::OnSize(type, width, height);
    LayOutBars();
    SizeStatusBarTab();
    OnUpdateHeadlinePane();
    PlaceTitleBox();
}

void CMainFrame::OnSetStartTemplate() {
    CStartPageSetDlg dialog;
    dialog.SetOwner(this);
    dialog.DoModal();
}

bool CMainFrame::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (RunTableCommand(EarlyCommands(), id)) return true;
    switch (id) {
    case ID_TITLE_SETTINGS_ITEM:
        // The column titles are the active pane's view's to set.
        if (Window* view = m_PageBook.ActiveView()) view->RouteCommand(id, notifyCode);
        return true;
    case ID_PRINT_ITEM:
    case ID_PRINT_PREVIEW_ITEM:
        // A chart prints through its commands; another pane's view prints itself where it can.
        if (RunChartViewCommand(id)) return true;
        if (Window* view = m_PageBook.ActiveView()) view->RouteCommand(id, notifyCode);
        return true;
    case CSideBar::IDC_EXCHANGE_LIST:
        if (notifyCode == LBN_SELCHANGE) OnSelchangeList1();
        if (notifyCode == LBN_DBLCLK) OnDblclkList1();
        return true;
    case CSideBar::IDC_CODE_LIST:
        if (notifyCode == LBN_SELCHANGE) OnSelchangeList2();
        return true;
    case CSideBar::IDC_INDICATOR_COMBO:
        if (notifyCode == CBN_SELCHANGE) OnSelchangeParam();
        return true;
    default: break;
    }
    if (RunNewsViewCommand(id)) return true;
    if (RunDrawToolCommand(id)) return true;
    if (RunChartPeriodCommand(id)) return true;
    if (RunChartPaneCommand(id)) return true;
    if (RunChartViewCommand(id)) return true;
    if (m_PageBook.RunPageEditCommand(id) || m_PageBook.RunPaneSwitchCommand(id) || m_PageBook.RunPaneCopyCommand(id) ||
        m_PageBook.RunSavePageCommand(id) || m_PageBook.RunRecentPageCommand(id) || m_PageBook.RunPageMenuCommand(id))
        return true;
    if (RunColorCommand(id)) return true;
    if (m_PageBook.RunPageTurnCommand(id)) return true;
    if (RunLinkCommand(id)) return true;
    if (RunFrameCommand(id)) return true;
    if (m_AppCommand && m_AppCommand(id)) return true;
    return RouteCommandToActiveView(id, notifyCode);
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
    // The bars' drop-down buttons have empty handlers here: a click on the
    // button itself is taken and does nothing.
    return std::find(std::begin(kEmptyHandlerCommands), std::end(kEmptyHandlerCommands), id) !=
           std::end(kEmptyHandlerCommands);
}
