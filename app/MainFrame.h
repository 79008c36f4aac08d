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

#include "alerts/AlertCommands.h"
#include "app/Biao.h"
#include "app/CodeRouter.h"
#include "app/CommQualityDlg.h"
#include "app/ShortcutSets.h"
#include "app/FeedSession.h"
#include "app/FrameCaption.h"
#include "app/LinkCommands.h"
#include "app/FrameSideBar.h"
#include "app/FrameStatus.h"
#include "app/FrameToolBars.h"
#include "app/MarqueeTickers.h"
#include "app/FrameLinks.h"
#include "app/MarqueeStatus.h"
#include "app/NewDlgBar.h"
#include "app/PageBook.h"
#include "app/SkinToolBar.h"
#include "app/TradePanel.h"
#include "app/WebSection.h"
#include "common/controls/BitmapClient.h"
#include "market/CodeBookRecords.h"
#include "drawing/DlgDrawTool.h"
#include "news/NewsPaneCommands.h"
#include "pages/DrawGraphDoc.h"
#include "pages/DrawToolCommands.h"
#include "pages/PageSchemes.h"
#include "pages/ChildFrame.h"
#include "pages/PaneCopy.h"
#include "pages/PaneSwitch.h"
#include "pages/Tree.h"
#include "pages/TabStatus.h"
#include "pages/Tog.h"
#include "platform/ui/CommandTable.h"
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
inline constexpr uint32_t WM_MARQUEE_REFRESH = CDrawGraphDoc::kMarqueeRefreshMessage;

class CDlgWarnlist;
class CCurrentViewOfCode;

class CMainFrame : public platform::ui::Window,
                   private PageBookHost,
                   private FeedSessionHost,
                   private CodeRouterHost,
                   private MarqueeTickersHost,
                   private FrameStatusHost,
                   private FrameToolBarsHost,
                   private FrameCaptionHost,
                   private FrameSideBarHost {
public:
    static constexpr uint32_t kPageCycleTimer = 5;
    static constexpr uint32_t kCodeFileScanTimer = 60;
    static constexpr uint32_t kNewsTimer = 61;
    static constexpr uint32_t kWorkAreaTimer = 101;
    static constexpr uint32_t kToolBarId = 59392;
    static constexpr uint32_t kStatusBarId = 59393;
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
    // The command families' owners.
    CAlertCommands& Alerts() { return m_Alerts; }
    CDrawToolCommands& DrawTools() { return m_DrawTools; }
    CTradePanel& TradePanel() { return m_TradePanel; }
    CLinkCommands& LinkCommands() { return m_LinkCommands; }
    CPageSchemes& Schemes() { return m_Schemes; }
    CWebSection& WebSection() { return m_Web; }
    // Makes the window (frame resource 128); false when its creation failed.
    bool LoadFrame(const std::string& title);
    // Maximised on the work area, also where no window manager maximises it.
    void ShowMaximizedOnWorkArea();

    // What the frame works with; both live longer than the frame.
    void SetDocument(CDrawGraphDoc* document) { m_pDocument = document; }
    CDrawGraphDoc* Document() const override { return m_pDocument; }
    void SetBusyWindow(CInvalidateWnd* busyWindow) { m_pBusyWindow = busyWindow; }

    // Status panes and tickers.
    void UpdateStatusPanes();
    void StartCodeFileScan();

    // The agent connection, the feed threads and the history workers.
    CFeedSession& FeedSession() { return m_Feed; }
    const CFeedSession& FeedSession() const { return m_Feed; }
    // Where the codes go: to the panes, to the subscription, to the history requests.
    CCodeRouter& CodeRouter() { return m_Codes; }
    const CCodeRouter& CodeRouter() const { return m_Codes; }
    int ShortcutVersion() const { return m_nShortcutVersion; }
    // A view's key action run on the frame's object of shortcut set `set`.
    int RunShortcutAction(int set, ShortcutAction action, platform::ui::Window& view) const {
        return ::RunShortcutAction(m_Shortcut21, m_Shortcut31, set, action, view);
    }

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
    // Every command family's row, added by its owner; the application adds
    // its own after the frame's.
    platform::ui::CommandTable& Commands() { return m_Commands; }
    const platform::ui::CommandTable& Commands() const { return m_Commands; }

    static constexpr uint32_t ID_CUSTOM_TOOLBAR_NOTICE = 32877;
    static constexpr uint32_t ID_AFFICHE = 33105;
    // The status panes: the first status bar's and the marquee's link, date and clock.
    CFrameStatus& StatusPanes() { return m_Status; }
    const CFrameStatus& StatusPanes() const { return m_Status; }

    // The caption's account commands (MainFrameAccountWeb.cpp): the user
    // centre opens the account-service web window, 36928 closes it.
    static constexpr uint32_t SC_USER_CENTRE = CCaptionButtons::ID_USER_CENTRE;
    static constexpr uint32_t SC_CLOSE_ACCOUNT_WEB = 36928;
    // Null when none is open (it deletes itself when closed).
    CNewsWebShow* AccountWebWindow() const;
    // The provider's notice the login left, shown without blocking the
    // frame; null when none is open.
    CAffiche* LoginNoticeWindow() const;
    // From now until the login's notice is up (WM_LOGIN_INFO), the page
    // book's notices wait for it, so that they open above it, not under it.
    void HoldNoticesForTheLoginNotice() { m_bHoldingNotices = true; }
    // The menu bar, its switch, the caption's switch and its account buttons.
    CFrameCaption& Caption() { return m_Caption; }

    // The title box (MainFrameTitleBox.cpp): command 32869 shows and hides it;
    // its window is made, hidden, when the first page opens.
    static constexpr uint32_t ID_SHOW_BIAO = 32869;
    void CreateTitleBox();
    CBiao& TitleBox() { return *m_pBiao; }
    bool IsTitleBoxShown() const { return m_bBiaoShown; }

    // What the window shows and holds, for the application and the tests.
    CMarqueeStatus& MarqueeBar() { return m_wndMarquee; }
    CNewDlgBar& ButtonBar() { return m_wndDlgBar; }
    CFrameToolBars& ToolBars() { return m_ToolBars; }
    CBitmapClient& ClientArea() { return m_wndClient; }
    platform::ui::MenuBar& MenuBarWindow() override { return m_Caption.MenuBar(); }
    // The start page stands, with its frame.
    bool HasShownPage() const { return m_PageBook.ShownPage() != nullptr && m_PageBook.ShownFrame() != nullptr; }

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
    // 33770 and 33771: the time-sharing or the trend screen, opened by the
    // quote section's grid or, on the TQ page, by its charts
    // (MainFrameSections.cpp).
    static constexpr uint32_t ID_OPEN_TIME_CHART = 33770;
    static constexpr uint32_t ID_OPEN_TREND_CHART = 33771;
    void OnOpenTimeChart();
    void OnOpenTrendChart();
    CPageBook& PageBook() { return m_PageBook; }
    const CPageBook& PageBook() const { return m_PageBook; }
    CTabStatus& PageTabs() override { return m_wndTabStatus; }
    // The latest news titles, asked only while connected and logged in.
    void RequestNewsTitlesIfOnline();
    // The news notices, which refresh the headline ticker (MainFrameNews.cpp).
    platform::ui::LResult OnNewsInit(platform::ui::WParam kind, platform::ui::LParam count);
    // Timer 61 every setup.ini [NEWS_TIMER] "Time" minutes, at least 5, while
    // connected and logged in; the period armed, 0 when none.
    uint32_t StartNewsTimer();
    // The marquee's instrument tickers and its headline ticker.
    CMarqueeTickers& Tickers() { return m_Tickers; }
    const CMarqueeTickers& Tickers() const { return m_Tickers; }
    // The start-page settings dialog, modal (command 33210).
    static constexpr uint32_t ID_SET_START_TEMPLATE = 33210;
    void OnSetStartTemplate();
    // The news categories and their title colours (MainFrameNewsCategories.cpp).
    void GetNewsTitleInfo();
    void SaveNewsTitleInfo();
    // The 26 big categories 'A' onward with their sub-categories, nothing selected.
    static void CopyNewsCategories(std::vector<tagBigNewsCategory>& categories);

    // The side bar's lists, its code entry box and the keyboard wizard.
    CFrameSideBar& SideBar() { return m_SideBar; }
    // The side bar's and the menu bar's controls locked while the pages cycle.
    void SetAutoPageControls(int state) override;

    // The caption's start, before the shown page's name.
    const std::string& MainTitle() const override { return m_strMainTitle; }
    void SetMainTitle(std::string title) { m_strMainTitle = std::move(title); }
    int SkinType() const override { return m_nSkinType; }
    // Set at creation; command 33671 toggles it.
    int SavesCustomPages() const { return m_bSaveCustomPages; }

    // Bars and view toggles (MainFrameBars.cpp).
    static constexpr uint32_t ID_VIEW_STATUS_BAR = 59393;
    bool UpdateBarCommand(platform::ui::CommandState& state);
    bool ToggleControlBar(bool show);
    // The chart buttons follow the page just made current: shown while it holds a chart.
    void ShowChartButtonsOfCurrentPage() override;
    bool IsTabStripShown() const { return m_wndTabStatus.IsStripShown(); }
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
    static constexpr uint32_t ID_CONTACT_SERVICE = 33675;
    // "新闻滚动" of the page menus: the marquee's headline categories.
    static constexpr uint32_t ID_NEWS_SCROLL = 33664;
    // "我的客户经理" of the system tools: the manager's name and landline
    // after the window title, or taken away again.
    static constexpr uint32_t ID_MANAGER_IN_TITLE = 33679;
    void OnManagerInTitle();
    // The commands of one step each, in the order the command routine takes
    // them (MainFrameCommandTable.cpp).
    struct FrameCommand {
        uint32_t id;
        void (*run)(CMainFrame& frame);
    };
    static std::span<const FrameCommand> EarlyCommands();
    static std::span<const FrameCommand> LateCommands();
    bool RunTableCommand(std::span<const FrameCommand> commands, uint32_t id);
    void OnCalendarSection() override { m_Web.OnCalendarSection(); }
    void ShowPageStrip(bool shown) override { ToggleControlBar(shown); }
    // MainFrameSections.cpp.
    void RedrawSectionTab(int section) override;
    void SelectSectionTab(int section) override;
    void OpenOnlineService(platform::ui::Window* parent);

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
    void OpenChartScreen(const struct ChartScreenCommand& command);
    // What the page book asks of the frame.
    CBitmapClient& PageArea() override { return m_wndClient; }
    platform::ui::Window& DialogOwner() override { return *this; }
    void SetCaption(const std::string& text) override { SetText(text); }
    void BringWindowToTop() override { BringToTop(); }
    bool RouteFrameCommand(uint32_t id) override { return OnCommand(id, 0); }
    bool RouteFrameCommandUpdate(platform::ui::CommandState& state) override { return OnUpdateCommand(state); }
    void TellPerson(const std::string& text) override;
    // The notices held for the login's notice, told now.
    void TellHeldNotices();
    // What the feed session asks of the frame.
    platform::ui::WindowHandle FeedWindow() const override { return Handle(); }
    platform::ui::WindowHandle BusyWindowHandle() const override;
    const CTree* ShownRoot() const override { return m_PageBook.ShownRoot(); }
    std::vector<FeedShownChart> ShownPageCharts() const override { return m_Codes.ShownPageCharts(); }
    bool SendToLinkedPage(const std::string& code) override { return m_Codes.SendToLinkedPage(code); }
    // What the page book and the feed session ask of the code router.
    int CollectActivePageCodes() override { return m_Codes.CollectActivePageCodes(); }
    int CollectPageCodes(CTreeList& page) override { return m_Codes.CollectPageCodes(page); }
    void IsCooperate(const std::string& code) override { m_Codes.IsCooperate(code); }
    // What the code router asks of the frame.
    int SendQuoteCodes(const std::vector<std::string>& codes) override { return m_Feed.SendQuoteCodes(codes); }
    const std::vector<tagALL_CODE_INFO*>& TickerCodes() const override { return m_Tickers.MarqueeCodes(); }
    // What the tickers ask of the frame.
    int BarWidth() const override { return ClientRect().Width(); }
    void TickerCodesChanged() override;
    // What the status panes ask of the frame.
    const std::string& ConnectionStatusText() const override { return m_Feed.ConnectionStatusText(); }
    // What the tool bars ask of the frame.
    void RepaintFrame() override { Invalidate(true); }
    int PageTabCount() const override;
    void NewsCategories(std::vector<tagBigNewsCategory>& categories) const override { CopyNewsCategories(categories); }
    // What the menu bar and the caption ask of the frame.
    void ShowSystemCaption(bool shown) override { SetCaptionShown(shown); }
    void PostMenuBarToggle() override { PostMessage(CFrameCaption::WM_TOGGLE_MENU_BAR, 0, 0); }
    // What the side bar and the wizard ask of the frame.
    platform::ui::Rect ScreenClientRect() const override;

    // The command families. rows, added by their owners when the frame is made.
    platform::ui::CommandTable m_Commands;
    void RegisterCommandOwners();
    bool RunPaneTitleOrPrint(uint32_t id, uint32_t notifyCode);
    bool UpdatePaneTitleOrPrint(platform::ui::CommandState& state);
    bool m_bRoutingToView = false;
    std::string m_strMainTitle;
    int m_nSkinType = 1;
    int m_nShortcutVersion = 2;
    int m_bSaveCustomPages = 0;
    bool m_bManagerInTitle = false;

    // Creation, in the order of OnCreate.
    void ReadSkinType();
    bool CreateStatusBars();
    void ReadSettings();
    void ReadViewRefreshPeriods();
    void LayOutBars() override;
    // Menu 952, the drop-down buttons and the side bar's first toggle (MainFrameMenu.cpp).
    bool CreateMainMenu();
    void SetUpDropDownButtons();
    void OpenUserCentre();
    void CloseAccountWebWindow();
    void OnShowBiao();
    void PlaceTitleBox();

    // Timers and panes.
    void ClampToWorkArea(bool onlyWhenOffset);
    void MoveOntoWorkArea();

    // Worker messages.
    platform::ui::LResult OnNewsUpdate();
    platform::ui::LResult OnCloseDialog();
    platform::ui::LResult OnInvalidate(platform::ui::WParam wParam);
    void OnLoginIfe();
    void OnAffiche();

    // Pages.
    // The chart's page-side hooks and the active chart of the period commands.
    void ConnectPageServices();
    void DisconnectPageServices();
    // What the schemes and the drawing tools ask of the pages (MainFrameSchemes.cpp, MainFrameDrawTool.cpp).
    PageSchemeLinks SchemeLinks();
    DrawToolLinks DrawToolPageLinks();
    // Declared before the client area: the page frames, its children, go
    // with its window while their records still stand.
    CPageBook m_PageBook{*this};
    CCodeRouter m_Codes{*this, m_PageBook};

    // The close.
    void CloseSequence();
    void WriteBarAndMarqueeSettings();
    void WriteRegistryBarValues();

    CComunicationQuality* m_pCommunicationDialog = nullptr;  // Deleted with its window.
    CShortcut21 m_Shortcut21;
    CShortcut31 m_Shortcut31;

    CBitmapClient m_wndClient;
    CFrameSideBar m_SideBar{*this, m_PageBook, m_Codes};
    CNewDlgBar m_wndDlgBar;
    CFrameCaption m_Caption{*this};
    platform::ui::WindowHandle m_hAccountWebWindow;
    platform::ui::WindowHandle m_hLoginNotice;
    bool m_bHoldingNotices = false;
    std::vector<std::string> m_HeldNotices;
    std::unique_ptr<CBiao> m_pBiao;  // Owned; made by the constructor.
    bool m_bBiaoShown = false;
    CFrameToolBars m_ToolBars{*this};
    CTabStatus m_wndTabStatus;
    CMarqueeStatus m_wndMarquee;
    CMarqueeTickers m_Tickers{*this, m_wndMarquee};
    CFrameStatus m_Status{*this, m_wndMarquee};
    // The agent connection, the feed threads and the history workers.
    CFeedSession m_Feed{*this};
    CDrawGraphDoc* m_pDocument = nullptr;      // Not owned.
    CInvalidateWnd* m_pBusyWindow = nullptr;   // Not owned.
    // The command families' owners without a class above.
    CAlertCommands m_Alerts{[this](const std::string& code) { m_Codes.AddWatchedCode(code); }};
    CDrawToolCommands m_DrawTools{DrawToolPageLinks()};
    CTradePanel m_TradePanel{*this, m_wndDlgBar, m_Feed};
    CLinkCommands m_LinkCommands;
    CNewsPaneCommands m_NewsPane{[this] { return m_PageBook.ActiveView(); }};
    CPageSchemes m_Schemes{SchemeLinks()};
    CWebSection m_Web{*this, m_PageBook, m_wndTabStatus, [this](bool shown) { ToggleControlBar(shown); }};
};
