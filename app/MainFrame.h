#pragma once
// The program's one main window: its bars, status panes and ticker panes,
// the feed threads, the timers, the messages of the worker threads and the
// orderly close.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/Biao.h"
#include "app/CaptionButtons.h"
#include "app/CommQualityDlg.h"
#include "app/ShortcutSets.h"
#include "app/FeedThreads.h"
#include "app/HeadlineTicker.h"
#include "history/ThreadPool.h"
#include "history/ToolOfNewHistoryServer.h"
#include "app/FrameLinks.h"
#include "feed/AgentConnect.h"
#include "feed/SubscriptionRequest.h"
#include "app/MarqueeStatus.h"
#include "app/NewDlgBar.h"
#include "app/PageBook.h"
#include "app/SideBar.h"
#include "app/SkinToolBar.h"
#include "common/controls/BitmapClient.h"
#include "lists/FrameEdit.h"
#include "market/CodeBookRecords.h"
#include "lists/FrameList.h"
#include "lists/KeyBoardDlg.h"
#include "drawing/DlgDrawTool.h"
#include "pages/DrawGraphDoc.h"
#include "pages/ChildFrame.h"
#include "pages/PaneCopy.h"
#include "pages/PaneSwitch.h"
#include "pages/Tree.h"
#include "pages/TabStatus.h"
#include "pages/Tog.h"
#include "platform/ui/CommandSpans.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Window.h"

class CInvalidateWnd;
class CNewsWebShow;
class CAffiche;
class CChildFrame;
class CTree;
class CTreeList;
class CDrawGraphView;
class CChartNode;
struct VIEW_CODE;
struct tagALL_CODE_INFO;
struct NEWS_TITLE;
struct TptPageBlock;

// Messages of these windows (numbers as the program's threads send them).
inline constexpr uint32_t WM_CLOSE_COMM_DIALOG = 0x42C;
inline constexpr uint32_t WM_LOGIN_INFO = 0x1513;
// wParam the datatype; the payload a char[7] code.
inline constexpr uint32_t WM_DATA_DOWNLOADED = 0x1514;
inline constexpr uint32_t WM_DATA_UPDATE = 0x1516;
inline constexpr uint32_t WM_NEWS_INIT = 0x1517;
inline constexpr uint32_t WM_MARQUEE_REFRESH = CDrawGraphDoc::kMarqueeRefreshMessage;
// NOTE: ours: the connect command's worker hands the open's result (lParam)
// to the frame.
inline constexpr uint32_t WM_CONNECT_DONE = 0x1580;

class CDlgWarnlist;
class CCurrentViewOfCode;

class CMainFrame : public platform::ui::Window, private PageBookHost {
public:
    static constexpr uint32_t kPageCycleTimer = 5;
    static constexpr uint32_t kCodeFileScanTimer = 60;
    static constexpr uint32_t kNewsTimer = 61;
    static constexpr uint32_t kWorkAreaTimer = 101;
    static constexpr int kHistoryPoolSize = 5;
    static constexpr uint32_t kToolBarId = 59392;
    static constexpr uint32_t kStatusBarId = 59393;
    static constexpr int kNetworkPaneWidth = 13;
    static constexpr int kMinimumWidth = 980;
    static constexpr int kMinimumHeight = 680;

    CMainFrame();
    ~CMainFrame() override;

    // The number under the key line that follows the section line "[section]"
    // of dtime.ini; 0 when the file, the section, the key line or its line
    // end is missing.
    static int ReadTimeFromDtime(std::string_view section, std::string_view key);

    // The store's start-up, before the window exists; always 1.
    int StartControlData();
    // The alerts: the list window, its command 33066, the codes kept
    // subscribed for them and the quick alert of an instrument.
    void CreateAlertList();
    void DestroyAlertList();
    // The drawing-tool palette: made hidden with the frame, shown and hidden
    // by command 32819; its tool commands go to the active chart.
    void CreateDrawToolPalette();
    void DestroyDrawToolPalette();
    bool RunDrawToolCommand(uint32_t id);
    bool UpdateDrawToolCommand(platform::ui::CommandState& state) const;
    // The chart the drawing tools act on: the active view, or the chart
    // of the active composite page's container.
    CDrawGraphView* DrawingChart() const;
    platform::ui::LResult OnDrawToolStyle(platform::ui::WParam which);
    platform::ui::LResult OnDrawToolClosed();
    CDlgDrawTool* DrawToolPalette() const { return m_pDrawTool.get(); }
    platform::ui::WindowHandle AlertListHandle() const;
    CDlgWarnlist* AlertList() const { return m_pWarnList.get(); }
    void OnPriceAlert();
    void AddWatchedCode(const std::string& code);
    void AddWatchedCodesTo(CCurrentViewOfCode& codes) const;
    // From a quote list the instrument's own alert, when it has one, fills the dialog.
    void OnQuickAlert(const std::string& code, bool fromList = false);
    static constexpr uint32_t ID_PRICE_ALERT = 33066;
    // Makes the window (frame resource 128); false when its creation failed.
    bool LoadFrame(const std::string& title);
    // Maximised on the work area, also where no window manager maximises it.
    void ShowMaximizedOnWorkArea();

    // What the frame works with; both live longer than the frame.
    void SetDocument(CDrawGraphDoc* document) { m_pDocument = document; }
    CDrawGraphDoc* Document() const override { return m_pDocument; }
    void SetBusyWindow(CInvalidateWnd* busyWindow) { m_pBusyWindow = busyWindow; }

    // Status panes and tickers.
    bool InitStatusBar(uint32_t* indicators, int firstFree);
    void SetMarqueeCodes(std::vector<tagALL_CODE_INFO*> codes);
    void InitTickerPanes();
    void SizeTickerPanes();
    void RefreshMarquee();
    int RefreshMarqueePane(int index);
    void ClearBarHot();
    void ChangeToolIcon(int skinType);
    void UpdateStatusPanes();
    void StartCodeFileScan();

    // The agent connection: the connect command (33068) and the switch of
    // the automatic reconnection (33079), the subscription of the shown
    // codes, and the start of the connection's use once a page is open.
    void OnConnect();
    void OnAutoReconnect();
    bool IsAutoReconnectItemEnabled() const;
    bool IsDisconnectItemEnabled() const;
    bool IsConnecting() const { return m_pAgentConnect && m_pAgentConnect->IsConnecting(); }
    void OnConnectSever();
    // Subscribes the codes of the page now shown, besides the tickers.
    int CollectActivePageCodes() override;
    int ShortcutVersion() const { return m_nShortcutVersion; }
    // A view's key action run on the frame's object of shortcut set `set`.
    int RunShortcutAction(int set, ShortcutAction action, platform::ui::Window& view) const {
        return ::RunShortcutAction(m_Shortcut21, m_Shortcut31, set, action, view);
    }
    // The menu bar's toggle posted to the frame while the bar is hidden.
    void PostMenuBarToggleIfHidden();

    // The shortcut sets and the frame's dialogs (MainFrameDialogs.cpp).
    static constexpr uint32_t ID_SHORTCUT_SET_20 = 33676;
    static constexpr uint32_t ID_SHORTCUT_SET_30 = 33677;
    static constexpr uint32_t ID_COMMUNICATION_QUALITY = 32910;
    static constexpr uint32_t ID_ACCOUNT_MANAGER = 33690;
    static constexpr uint32_t ID_ORDER_SETTINGS = 33056;
    static constexpr uint32_t ID_ORDER_PROGRAM_SETTINGS = 33756;
    static constexpr uint32_t ID_SERVER_INFO = 33681;
    // The version becomes `version` and is kept in setup.ini, unless it is already.
    void SelectShortcutSet(int version);
    void OnShortcutSet20() { SelectShortcutSet(2); }
    void OnShortcutSet30() { SelectShortcutSet(3); }
    // The new-page command through the chosen set.
    void OnFileNew();
    void OnCommunicationquality();
    CComunicationQuality* CommunicationDialog() const { return m_pCommunicationDialog; }
    void OnExternalProgramDlg(int slot);
    void OnAccountManager();
    void OnServerInfo();
    bool UpdateDialogCommand(platform::ui::CommandState& state) const;
    // The main window's accelerators (MainAccelerators.cpp): true when the
    // message was one and its command has run.
    bool TranslateMainAccelerator(const platform::ui::Message& message);
    bool PreTranslateMessage(const platform::ui::Message& message) override;
    // The application object's own commands and their items, after the
    // frame's; set by the application.
    void SetAppCommands(std::function<bool(uint32_t id)> run,
                        std::function<bool(platform::ui::CommandState& state)> update) {
        m_AppCommand = std::move(run);
        m_AppCommandUpdate = std::move(update);
    }
    static constexpr uint32_t ID_CONNECT = 33068;
    static constexpr uint32_t ID_DISCONNECT = 33069;
    static constexpr uint32_t ID_AUTO_RECONNECT = 33079;

    // The trading-panel plug-in (MainFrameTradePanel.cpp): the open command,
    // the bar's toggle button, the host's links and the close at the end.
    static constexpr uint32_t ID_TRADE_PANEL = 1512;
    void OnTradePanel();
    void OnToggleTradePanel();
    void LinkTradePanel();
    static void UnlinkTradePanel();
    void CloseTradePanel();

    // Feed handlers: the byte-counter pane, the history arrivals, the
    // code-file scan and the receiver re-configuration (MainFrameFeedHandlers.cpp).
    static constexpr uint32_t ID_CUSTOM_TOOLBAR_NOTICE = 32877;
    static constexpr uint32_t ID_COMMUNICATION_SETTINGS = 32921;
    static constexpr uint32_t ID_CHANGE_PASSWORD = 33104;
    static constexpr uint32_t ID_AFFICHE = 33105;
    static constexpr uint32_t kByteCounterIndicator = 120;
    static constexpr uint32_t kNetworkIndicator = 106;
    static constexpr uint32_t kDateIndicator = 103;
    static constexpr uint32_t kTimeIndicator = 104;
    // A chart window or trade-detail page of the shown page, with what it shows.
    struct ShownChart {
        platform::ui::WindowHandle window;
        std::string code;
        int dataType = 0;
        // The WM_CHANGE_CODE kind it is told with: 1 for a panel that takes
        // the data of its code.
        platform::ui::WParam changeKind = 0;
    };
    void SetShownChartsSource(std::function<std::vector<ShownChart>()> source);
    void OnUpdateIndicateorder();
    // The received and sent byte counts the first status bar's pane 120 shows.
    const std::string& ByteCounterText() const { return m_strByteCounters; }
    bool IsCommandEnabled(uint32_t id) const;
    // The receiver re-initialisation (cbData 50, 60 or 70 and the copied data);
    // without one, re-initialising succeeds and changes nothing.
    void SetReceiverReinitHook(std::function<void(uint32_t kind, const void* data)> hook);
    void JoinCodeFileScan();

    // The caption's account commands (MainFrameAccountWeb.cpp): the user
    // centre opens the account-service web window, 36928 closes it.
    static constexpr uint32_t SC_USER_CENTRE = CCaptionButtons::ID_USER_CENTRE;
    static constexpr uint32_t SC_CLOSE_ACCOUNT_WEB = 36928;
    // Null when none is open (it deletes itself when closed).
    CNewsWebShow* AccountWebWindow() const;
    // The provider's notice the login left, shown without blocking the
    // frame; null when none is open.
    CAffiche* LoginNoticeWindow() const;
    void ShowNickName(const std::string& text);
    CCaptionButtons& CaptionButtons() { return m_wndCaptionButtons; }

    // The title box (MainFrameTitleBox.cpp): command 32869 shows and hides it;
    // its window is made, hidden, when the first page opens.
    static constexpr uint32_t ID_SHOW_BIAO = 32869;
    void CreateTitleBox();
    CBiao& TitleBox() { return *m_pBiao; }
    bool IsTitleBoxShown() const { return m_bBiaoShown; }

    // What the window shows and holds, for the application and the tests.
    CMarqueeStatus& MarqueeBar() { return m_wndMarquee; }
    CNewDlgBar& ButtonBar() { return m_wndDlgBar; }
    CSkinToolBar& SystemBar() { return m_wndSystemBar; }
    CSkinToolBar& FunctionBar() { return m_wndFunctionBar; }
    CSkinToolBar& AnalysisBar() { return m_wndAnalysisBar; }
    CSkinToolBar& TimeCycleBar() { return m_wndTimeCycleBar; }
    CSkinToolBar& DrawBar() { return m_wndDrawBar; }
    CBitmapClient& ClientArea() { return m_wndClient; }
    platform::ui::MenuBar& MenuBarWindow() override { return m_wndMenuBar; }
    const std::vector<tagALL_CODE_INFO*>& MarqueeCodes() const { return m_MarqueeCodes; }
    const std::string& ConnectionStatusText() const { return m_strConnectionStatus; }
    int NetworkState() const { return m_nNetworkState; }
    bool AreFeedThreadsRunning() const { return m_FeedThreads.IsDataThreadRunning(); }
    // What the frame was given and gave its helpers.
    const CFeedThreads& FeedThreads() const { return m_FeedThreads; }
    bool IsHistoryPoolRunning() const { return m_ThreadPool.IsRunning(); }
    const CAgentConnect* AgentConnect() const { return m_pAgentConnect.get(); }
    bool HasReceiverReinitHook() const { return static_cast<bool>(m_ReceiverReinit); }
    // The start page stands, with its frame.
    bool HasShownPage() const { return m_PageBook.ShownPage() != nullptr && m_PageBook.ShownFrame() != nullptr; }
    size_t PendingFeedPostCount() const { return m_FeedThreads.PendingPosts().Count(); }

    // The page sections' commands; the pages themselves are the page book's.
    static constexpr int kStartSection = 10;
    static constexpr uint32_t ID_SECTION_9 = 1447;
    static constexpr uint32_t ID_SECTION_1 = 1448;
    static constexpr uint32_t ID_SECTION_12 = 1449;
    static constexpr uint32_t ID_SECTION_5 = 1503;
    static constexpr uint32_t ID_SECTION_0 = 1510;
    static constexpr uint32_t ID_SECTION_10 = 1525;
    static constexpr uint32_t ID_LIVE_SECTION = 11003;
    // 11003, the live section: only for a user with its module right.
    void OnLiveSection();
    std::vector<ShownChart> ShownPageCharts() const;
    CPageBook& PageBook() { return m_PageBook; }
    const CPageBook& PageBook() const { return m_PageBook; }
    CTabStatus& PageTabs() override { return m_wndTabStatus; }
    // The subscription of what the shown page shows.
    int CollectViewCodes(CTree& node);
    int CollectPageCodes(CTreeList& page) override;
    void CollectTreeCodes(CTree* node, int rootFlag, std::vector<VIEW_CODE>& collected);
    static void AddToViewMap(std::vector<VIEW_CODE>& collected, const VIEW_CODE& entry);
    int ResubscribeCodes();
    // The chart's history requests: its needs registered, then a
    // resubscription (mode 0) or one code's older history (1) or refresh (2).
    void RequestChartHistory(CDrawGraphView& view, int mode);
    // Only while connected and logged in: the one code becomes the shown set
    // and the history client queues its jobs (mode 1 older, 2 refresh).
    int RequestCodeHistory(const VIEW_CODE& entry, int mode);
    // The latest news titles, asked only while connected and logged in.
    void RequestNewsTitlesIfOnline();
    // The news notices, which refresh the headline ticker (MainFrameNews.cpp).
    platform::ui::LResult OnNewsInit(platform::ui::WParam kind, platform::ui::LParam count);
    // Timer 61 every setup.ini [NEWS_TIMER] "Time" minutes, at least 5, while
    // connected and logged in; the period armed, 0 when none.
    uint32_t StartNewsTimer();
    CHeadlineTicker& HeadlineTicker() { return m_Headlines; }
    // The chart's page-side hooks: a node's or a page root's codes, and the
    // shown-page test, for the frame's links.
    void CollectNodeCodes(const CChartNode& node);
    void CollectRootCodes(const CChartNode& root);
    // Web and trade links (MainFrameLinks.cpp): menu.ini's trade and board
    // sites, the simulated-trading link (33336), the ietrade.ini and
    // addedsev.ini entries and the trading-program list.
    static constexpr uint32_t ID_ANALOG_TRADE = 33336;
    bool RunLinkCommand(uint32_t id);
    bool UpdateLinkCommand(platform::ui::CommandState& state) const;
    void OpenTradeMenu(int index);
    // The start-page settings dialog, modal (command 33210).
    static constexpr uint32_t ID_SET_START_TEMPLATE = 33210;
    void OnSetStartTemplate();
    // The news pane's own commands, when the active pane shows news (MainFrameNewsView.cpp).
    bool RunNewsViewCommand(uint32_t id);
    bool UpdateNewsViewCommand(platform::ui::CommandState& state);
    // The news categories and their title colours (MainFrameNewsCategories.cpp).
    void GetNewsTitleInfo();
    void SaveNewsTitleInfo();
    // The 26 big categories 'A' onward with their sub-categories, nothing selected.
    static void CopyNewsCategories(std::vector<tagBigNewsCategory>& categories);
    // Colour schemes (MainFrameSchemes.cpp): the nine scheme commands check
    // the item of the skin in use; a scheme recolours every open page and
    // repaints the shown one, the page colour dialog (32864) the shown page.
    static constexpr uint32_t ID_STOCK_COLOR = 32864;
    static constexpr uint32_t ID_FONT_STOCK = 32841;
    bool RunColorCommand(uint32_t id);
    bool UpdateSchemeCommand(platform::ui::CommandState& state) const;
    void ApplyScheme(int skin);
    void OnStockColor();
    void OnFontStock();
    platform::ui::LResult OnReSendNewTikCode(platform::ui::WParam wParam, platform::ui::LParam lParam);

    // The side bar and the code routing (MainFrameSideBar.cpp): the side
    // bar's lists, a chosen code shown on the current page, and the keyboard
    // wizard's result carried out.
    static constexpr uint32_t ID_VIEW_SIDEBAR = 32908;
    void FillList();
    void OnSelchangeList1();
    // A double click on an exchange: the active quote list or blank pane takes its codes.
    void OnDblclkList1();
    void OnSelchangeList2();
    void OnSelchangeParam();
    void AddStock(const std::string& code);
    void IsCooperate(const std::string& code) override;
    void SetAutoPageControls(int state) override;
    platform::ui::LResult OnKeyboardWizardResult(const tagWIZARD_ITEM* item);
    void ShowKeyboardWizard();
    void TypeToKeyboardWizard(char character);
    void OnViewSidebar();
    bool IsSideBarVisible() const { return m_wndSideBar.IsShown(); }
    void HideSideBar();
    CSideBar& SideBar() { return m_wndSideBar; }
    CFrameEdit& CodeEntryBox() { return m_wndFrameEdit; }
    CFrameList& CodeDropList() { return m_wndFrameList; }
    CKeyBoardDlg* KeyboardWizard() const { return m_pKeyBoardDlg.get(); }
    int SelectedExchange() const { return m_nSelectedExchange; }
    // The indicator last chosen in the side bar's box.
    const std::string& SideBarIndicator() const { return m_strSideBarIndicator; }

    // The caption's start, before the shown page's name.
    const std::string& MainTitle() const override { return m_strMainTitle; }
    void SetMainTitle(std::string title) { m_strMainTitle = std::move(title); }
    int SkinType() const override { return m_nSkinType; }
    // Set at creation; command 33671 toggles it.
    int SavesCustomPages() const { return m_bSaveCustomPages; }

    // Bars and view toggles (MainFrameBars.cpp).
    static constexpr uint32_t ID_VIEW_TOOLBAR = 59392;
    static constexpr uint32_t ID_VIEW_STATUS_BAR = 59393;
    static constexpr uint32_t ID_FUNCTION_BAR = 33611;
    static constexpr uint32_t ID_ANALYSIS_BAR = 33610;
    static constexpr uint32_t ID_TIME_CYCLE_BAR = 33662;
    static constexpr uint32_t ID_VIEW_MENU_BAR = 33125;
    static constexpr uint32_t ID_SYSTEM_CAPTION = 33124;
    static constexpr uint32_t WM_TOGGLE_MENU_BAR = 5401;
    bool RunBarCommand(uint32_t id);
    bool UpdateBarCommand(platform::ui::CommandState& state);
    void OnViewStatusBar();
    void OnViewMenuBar();
    void OnSystemcaption();
    bool ToggleControlBar(bool show);
    void ToggleSideBar();
    void OnAlertWindowKey();
    void ShowChartButtons(bool show);
    // The chart buttons follow the page just made current: shown while it holds a chart.
    void ShowChartButtonsOfCurrentPage() override;
    bool IsFirstStatusBarShown() const { return m_bFirstStatusBarShown; }
    bool AreChartButtonsShown() const { return m_bChartButtonsShown; }
    bool IsMenuBarShown() const { return m_bMenuShown; }
    const CTog& FirstStatusBar() const { return m_wndTog; }
    CTog& FirstStatusBar() { return m_wndTog; }
    bool IsTabStripShown() const { return m_bTabStripShown; }
    // The menu bar's and the caption's switches, as their commands leave them.
    int MenuBarSwitch() const { return m_bMenuBar; }
    int CaptionSwitch() const { return m_bCaption; }
    // The tool bars' drop-downs (MainFrameKeys.cpp, with the key pre-translation).
    bool ShowToolBarDropDown(const platform::ui::ToolBarDropDown& notice);
    // Program switches and help (MainFrameHelp.cpp).
    static constexpr uint32_t ID_SAVE_CUSTOM_SWITCH = 33671;
    static constexpr uint32_t ID_COPY_DEFAULT_TO_CUSTOM = 33684;
    static constexpr uint32_t ID_AUTORUN_SWITCH = 33678;
    static constexpr uint32_t ID_MENUITEM_AUTORUN = 33223;
    static constexpr uint32_t ID_OPEN_LOG_FOLDER = 33673;
    static constexpr uint32_t ID_HELP_FINDER = 33181;
    static constexpr uint32_t ID_HOTKEY_HELP_ITEM = 33776;
    static constexpr uint32_t ID_ORDER_SYSTEM = 33119;
    bool UpdateSwitchCommand(platform::ui::CommandState& state) const;
    void OnSaveCustomSwitch();
    void OnCopyDefaultToCustom();
    void OnAutorunSwitch();
    void OnMenuitemAutorun();
    void WriteConfigInfo();
    // A custom page's entry (its name and ".C") added to setup.ini [TPT_CLASS]
    // "Class1" to "Class3" wherever it is missing; nothing for section 3.
    void AddToTemplateClasses(int classIndex, const std::string& name) override;
    void OnOpenLogFolder();
    void OnHelpFinder1();
    void OnOrderSystem();
    // "按屏幕颜色打印": the views print in the screen's colours or in black.
    static constexpr uint32_t ID_DEFAULT_PRINT = 33065;
    void OnDefaultPrint();
    // External programs of runexe.ini (MainFramePrograms.cpp).
    static constexpr uint32_t ID_RUN_EXE = 33757;
    static constexpr uint32_t ID_RUN_OTHER_PROGRAM = 33120;
    void OnMenuitemRunExe();
    void RunOrderSystem();
    void OnRunOtherProgeam();
    void OnOrderStartNotice();
    // Web pages (MainFrameWebPages.cpp).
    static constexpr uint32_t ID_CALENDAR = 11004;
    static constexpr uint32_t ID_SECTION_3 = 1520;
    static constexpr uint32_t ID_FIRST_PAGE_TAB = 1511;
    bool RunWebPageCommand(uint32_t id);
    // The business pages and the site links are grey while their settings name no web address.
    static bool UpdateWebPageCommand(platform::ui::CommandState& state);
    static constexpr uint32_t ID_CONTACT_SERVICE = 33675;
    // "新闻滚动" of the page menus: the marquee's headline categories.
    static constexpr uint32_t ID_NEWS_SCROLL = 33664;
    // "我的客户经理" of the system tools: the manager's name and landline
    // after the window title, or taken away again.
    static constexpr uint32_t ID_MANAGER_IN_TITLE = 33679;
    void OnManagerInTitle();
    // Every family above in one route.
    bool RunFrameCommand(uint32_t id);
    // The commands of one step each, in the order the command routine takes
    // them (MainFrameCommandTable.cpp).
    struct FrameCommand {
        uint32_t id;
        void (*run)(CMainFrame& frame);
    };
    static std::span<const FrameCommand> EarlyCommands();
    static std::span<const FrameCommand> LateCommands();
    bool RunTableCommand(std::span<const FrameCommand> commands, uint32_t id);
    // Every id the command routine carries out, read from the tables it runs.
    static platform::ui::CommandSpans HandledCommands();
    bool UpdateFrameCommand(platform::ui::CommandState& state);
    void OnCalendarSection() override;
    void ShowPageStrip(bool shown) override { ToggleControlBar(shown); }
    // MainFrameSections.cpp.
    void RedrawSectionTab(int section) override;
    void SelectSectionTab(int section) override;
    void OnSection3();
    void OpenBusinessPage(int index);
    // One window: a second call replaces the first.
    void OpenWebWindow(const std::string& title, const std::string& address);
    void OnFirstPageTab();
    void OpenOnlineService(platform::ui::Window* parent);
    // What a page of the web section shows.
    std::string m_strWebAddress;

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnSize(uint32_t type, int width, int height) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnTimer(uint32_t id) override;
    void OnSysCommand(uint32_t id, platform::ui::LParam lParam) override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    bool RouteCommandToActiveView(uint32_t id, uint32_t notifyCode);
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam, platform::ui::LParam lParam) override;
    bool OnUpdateCommand(platform::ui::CommandState& state) override;

private:
    // What the page book asks of the frame.
    CBitmapClient& PageArea() override { return m_wndClient; }
    platform::ui::Window& DialogOwner() override { return *this; }
    void SetCaption(const std::string& text) override { SetText(text); }
    void BringWindowToTop() override { BringToTop(); }
    bool RouteFrameCommand(uint32_t id) override { return OnCommand(id, 0); }
    bool RouteFrameCommandUpdate(platform::ui::CommandState& state) override { return OnUpdateCommand(state); }
    void NewsCategories(std::vector<tagBigNewsCategory>& categories) const override { CopyNewsCategories(categories); }

    std::function<bool(uint32_t id)> m_AppCommand;
    bool m_bRoutingToView = false;
    std::function<bool(platform::ui::CommandState& state)> m_AppCommandUpdate;
    int m_nSelectedExchange = 0;
    std::string m_strSideBarIndicator;
    // Linked pages receive the code by reference to this buffer.
    char m_szSharedCode[kCodeFieldSize] = {};
    std::string m_strMainTitle;
    int m_nSkinType = 1;
    int m_nShortcutVersion = 2;
    int m_bSaveCustomPages = 0;
    int m_bMenuBar = 1;
    int m_bCaption = 1;
    bool m_bManagerInTitle = false;

    // Creation, in the order of OnCreate.
    bool CreateToolBars();
    void ReadSkinType();
    void LoadBarImages(int skinType);
    bool CreateStatusBars();
    // The first status bar's tab control over the pane of indicator 105,
    // which takes the width its other panes leave.
    bool CreateStatusBarTab();
    void SizeStatusBarTab();
    void ReadSettings();
    void ReadViewRefreshPeriods();
    void ReadMarqueeSettings();
    void LayOutBars();
    // Menu 952, the drop-down buttons and the side bar's first toggle (MainFrameMenu.cpp).
    bool CreateMainMenu();
    void SetUpDropDownButtons();
    int MenuBarHeight() const;
    bool CreateCaptionButtons();
    void OpenUserCentre();
    void CloseAccountWebWindow();
    void OnShowBiao();
    void PlaceTitleBox();

    bool CreateSideBar();
    bool CreateKeyboardWizard();
    void ListExchangeInstruments(uint8_t exchangeId);

    // Timers and panes.
    void ClampToWorkArea(bool onlyWhenOffset);
    void MoveOntoWorkArea();
    void UpdateFirstStatusBarPane(uint32_t indicator, const std::string& text, int width);
    void OnUpdateNetDevaInfo();
    void OnUpdateDate();
    void OnUpdateTime();
    void OnUpdateHeadlinePane();
    int TickerWidth() const;
    int PanesWidth(int first, int last) const;

    // Worker messages.
    // Before the frame acts on a post of the data thread, so that a later
    // change posts again.
    void TakeFeedPost(uint32_t number, platform::ui::WParam wParam, platform::ui::LParam lParam);
    platform::ui::LResult OnTalvoMessage(platform::ui::LParam kind);
    platform::ui::LResult OnNewsUpdate();
    platform::ui::LResult OnCloseDialog();
    platform::ui::LResult OnInvalidate(platform::ui::WParam wParam);
    platform::ui::LResult OnPromptUser(platform::ui::WParam wParam);
    platform::ui::LResult OnMarqueeRefresh(platform::ui::WParam wParam);
    platform::ui::LResult OnAgentReply(platform::ui::LParam lParam);
    void OnLoginIfe();
    void OnAffiche();
    void OnChangepassword();
    void SetUpAgentConnection();
    void StartHistoryPool();
    void StopHistoryPool();
    platform::ui::LResult OnAutoReconnectRequest();
    platform::ui::LResult OnConnectDone(platform::ui::LParam result);
    platform::ui::LResult OnDataDownLoaded(platform::ui::WParam dataType);
    platform::ui::LResult OnDataUpdate();
    platform::ui::LResult OnSetCom(platform::ui::LParam lParam);
    void OnCommunicationSettings();
    void StartCodeFileScanThread();
    static void ScanCodeFilesThread();

    // Pages.
    int SendPageCodes(const std::vector<VIEW_CODE>& collected);
    // The chart's page-side hooks and the active chart of the period commands.
    void ConnectPageServices();
    void DisconnectPageServices();
    // The window a colour or font change repaints on the shown page: its
    // active view when one pane fills it, else its root pane's window
    // (the tabs repainted too when `withTabs`). Null, told, when none.
    platform::ui::Window* PageWindowToRefresh(bool withTabs);
    // Declared before the client area: the page frames, its children, go
    // with its window while their records still stand.
    CPageBook m_PageBook{*this};

    // The close.
    void CloseSequence();
    void WriteBarAndMarqueeSettings();
    void WriteRegistryBarValues();

    std::vector<tagALL_CODE_INFO*> m_MarqueeCodes;  // Not owned: the store's records.
    bool m_bMarqueeBusy = false;
    bool m_bClearingBarHot = false;
    std::string m_strConnectionStatus;
    int m_nNetworkState = 0;
    int m_nNetworkPane = 4;
    int m_nDatePane = 5;
    int m_nTimePane = 6;
    CComunicationQuality* m_pCommunicationDialog = nullptr;  // Deleted with its window.
    CShortcut21 m_Shortcut21;
    CShortcut31 m_Shortcut31;

    CBitmapClient m_wndClient;
    CSideBar m_wndSideBar;
    CFrameEdit m_wndFrameEdit;
    CFrameList m_wndFrameList;
    std::unique_ptr<CKeyBoardDlg> m_pKeyBoardDlg;  // Owned; made hidden by OnCreate.
    platform::ui::Size m_sizeKeyBoardDlg;
    CNewDlgBar m_wndDlgBar;
    platform::ui::MenuBar m_wndMenuBar;
    CCaptionButtons m_wndCaptionButtons;
    platform::ui::WindowHandle m_hAccountWebWindow;
    platform::ui::WindowHandle m_hLoginNotice;
    std::unique_ptr<CBiao> m_pBiao;  // Owned; made by the constructor.
    std::unique_ptr<CDlgWarnlist> m_pWarnList;  // Owned; made with the frame's window.
    std::unique_ptr<CDlgDrawTool> m_pDrawTool;  // Owned; made with the frame's window.
    std::vector<std::string> m_WatchedCodes;    // subscribed without a view
    bool m_bBiaoShown = false;
    CSkinToolBar m_wndSystemBar;
    CSkinToolBar m_wndFunctionBar;
    CSkinToolBar m_wndAnalysisBar;
    CSkinToolBar m_wndTimeCycleBar;
    CSkinToolBar m_wndDrawBar;
    CTog m_wndTog;
    CTabStatus m_wndTabStatus;
    CMarqueeStatus m_wndMarquee;
    CHeadlineTicker m_Headlines{m_wndMarquee};
    std::unique_ptr<CAgentConnect> m_pAgentConnect;
    std::unique_ptr<CSubscriptionRequest> m_pSubscription;
    CFeedThreads m_FeedThreads;
    // The history download's workers, on the one history client's job list.
    CThreadPool m_ThreadPool{HistoryClient().m_TaskList, HistoryClient()};
    CDrawGraphDoc* m_pDocument = nullptr;      // Not owned.
    CInvalidateWnd* m_pBusyWindow = nullptr;   // Not owned.
    std::string m_strByteCounters;
    std::function<std::vector<ShownChart>()> m_ShownCharts;
    std::function<void(uint32_t, const void*)> m_ReceiverReinit;
    // The flag outlives the thread that clears it.
    std::atomic<bool> m_bCodeFileScanRunning{false};
    std::jthread m_CodeFileScan;
    // Bars, menu and web window state of MainFrameBars.cpp and MainFrameWebPages.cpp.
    CSkinToolBar* ToolBarOfCommand(uint32_t id);
    int FirstStatusBarHeight() const;
    platform::ui::LResult OnToggleMenuBar();
    void OpenWebSection(const std::string& address, bool focus);
    bool m_bFirstStatusBarShown = false;
    bool m_bMenuKept = false;
    bool m_bMenuShown = true;
    bool m_bTabStripShown = true;
    bool m_bChartButtonsShown = false;
    platform::ui::WindowHandle m_hWebWindow;
};

// The community's page at `path`; empty without a host.
std::string CommunityPageAddress(const std::string& host, const std::string& path);
// The community's login-status address around a return path; empty without a host.
std::string CommunityLoginAddress(const std::string& host, const std::string& userCentreId,
                                  const std::string& returnPath);
