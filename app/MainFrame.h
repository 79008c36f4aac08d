#pragma once
// The program's one main window: its bars, status panes and ticker panes,
// the feed threads, the timers, the messages of the worker threads and the
// orderly close.
#include <cstdint>
#include <string>

#include "alerts/AlertCommands.h"
#include "app/CodeRouter.h"
#include "app/FeedSession.h"
#include "app/FrameDialogs.h"
#include "app/FrameNews.h"
#include "app/FrameNotices.h"
#include "app/MainFrameIds.h"
#include "app/FrameCaption.h"
#include "app/LinkCommands.h"
#include "app/FrameSideBar.h"
#include "app/FrameStatus.h"
#include "app/FrameSwitches.h"
#include "app/FrameToolBars.h"
#include "app/MarqueeTickers.h"
#include "app/MarqueeStatus.h"
#include "app/NewDlgBar.h"
#include "app/PageBook.h"
#include "app/TitleBox.h"
#include "app/TradePanel.h"
#include "app/WebSection.h"
#include "common/controls/BitmapClient.h"
#include "news/NewsPaneCommands.h"
#include "pages/DrawGraphDoc.h"
#include "pages/DrawToolCommands.h"
#include "pages/PageSchemes.h"
#include "pages/TabStatus.h"
#include "platform/ui/CommandTable.h"
#include "platform/ui/Window.h"

class CInvalidateWnd;

// Messages of these windows (numbers as the program's threads send them).
inline constexpr uint32_t WM_CLOSE_COMM_DIALOG = 0x42C;
inline constexpr uint32_t WM_LOGIN_INFO = 0x1513;
inline constexpr uint32_t WM_MARQUEE_REFRESH = CDrawGraphDoc::kMarqueeRefreshMessage;

class CMainFrame : public platform::ui::Window,
                   public MainFrameIds,
                   private PageBookHost,
                   private FeedSessionHost,
                   private CodeRouterHost,
                   private MarqueeTickersHost,
                   private FrameStatusHost,
                   private FrameToolBarsHost,
                   private FrameCaptionHost,
                   private FrameSideBarHost {
public:
    CMainFrame();
    ~CMainFrame() override;

    // The store's start-up, before the window exists; always 1.
    int StartControlData();
    // The command families' owners.
    CAlertCommands& Alerts() { return m_Alerts; }
    CDrawToolCommands& DrawTools() { return m_DrawTools; }
    CTradePanel& TradePanel() { return m_TradePanel; }
    CLinkCommands& LinkCommands() { return m_LinkCommands; }
    CPageSchemes& Schemes() { return m_Schemes; }
    CWebSection& WebSection() { return m_Web; }
    CFrameSwitches& Switches() { return m_Switches; }
    CFrameDialogs& Dialogs() { return m_Dialogs; }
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
    // Where the codes go: to the panes, to the subscription, to the history requests.
    CCodeRouter& CodeRouter() { return m_Codes; }
    // The main window's accelerators (MainAccelerators.cpp): true when the
    // message was one and its command has run.
    bool TranslateMainAccelerator(const platform::ui::Message& message);
    bool PreTranslateMessage(const platform::ui::Message& message) override;
    // Every command family's row, added by its owner; the application adds
    // its own after the frame's.
    platform::ui::CommandTable& Commands() { return m_Commands; }

    // The status panes: the first status bar's and the marquee's link, date and clock.
    CFrameStatus& StatusPanes() { return m_Status; }

    // The provider's notices and the user centre's web window.
    CFrameNotices& Notices() { return m_Notices; }
    // The menu bar, its switch, the caption's switch and its account buttons.
    CFrameCaption& Caption() { return m_Caption; }

    CTitleBox& TitleBox() { return m_TitleBox; }

    // What the window shows and holds, for the application and the tests.
    CMarqueeStatus& MarqueeBar() { return m_wndMarquee; }
    CNewDlgBar& ButtonBar() { return m_wndDlgBar; }
    CFrameToolBars& ToolBars() { return m_ToolBars; }
    CBitmapClient& ClientArea() { return m_wndClient; }
    platform::ui::MenuBar& MenuBarWindow() override { return m_Caption.MenuBar(); }

    CPageBook& PageBook() { return m_PageBook; }
    const CPageBook& PageBook() const { return m_PageBook; }
    CTabStatus& PageTabs() override { return m_wndTabStatus; }
    CFrameNews& News() { return m_News; }
    // The marquee's instrument tickers and its headline ticker.
    CMarqueeTickers& Tickers() { return m_Tickers; }

    // The side bar's lists, its code entry box and the keyboard wizard.
    CFrameSideBar& SideBar() { return m_SideBar; }
    // The side bar's and the menu bar's controls locked while the pages cycle.
    void SetAutoPageControls(int state) override;

    // The caption's start, before the shown page's name.
    const std::string& MainTitle() const override { return m_strMainTitle; }
    void SetMainTitle(std::string title) { m_strMainTitle = std::move(title); }
    int SkinType() const override { return m_nSkinType; }

    bool UpdateBarCommand(platform::ui::CommandState& state);
    bool ToggleControlBar(bool show);
    // The chart buttons follow the page just made current: shown while it holds a chart.
    void ShowChartButtonsOfCurrentPage() override;
    bool IsTabStripShown() const { return m_wndTabStatus.IsStripShown(); }
    // A custom page's entry (its name and ".C") added to setup.ini [TPT_CLASS]
    // "Class1" to "Class3" wherever it is missing; nothing for section 3.
    void AddToTemplateClasses(int classIndex, const std::string& name) override;
    void ShowPageStrip(bool shown) override { ToggleControlBar(shown); }
    // NOTE: the frame's section numbers are the bar's indexes; sections past
    // the bar's buttons repaint only its return and first-page buttons.
    CNewDlgBar& SectionBar() override { return m_wndDlgBar; }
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
    // What the page book asks of the frame.
    CBitmapClient& PageArea() override { return m_wndClient; }
    platform::ui::Window& DialogOwner() override { return *this; }
    void SetCaption(const std::string& text) override { SetText(text); }
    void BringWindowToTop() override { BringToTop(); }
    bool RouteFrameCommand(uint32_t id) override { return OnCommand(id, 0); }
    bool RouteFrameCommandUpdate(platform::ui::CommandState& state) override { return OnUpdateCommand(state); }
    // What the feed session asks of the frame.
    platform::ui::WindowHandle FeedWindow() const override { return Handle(); }
    platform::ui::WindowHandle BusyWindowHandle() const override;
    // What the tickers ask of the frame.
    int BarWidth() const override { return ClientRect().Width(); }
    void TickerCodesChanged() override;
    // What the tool bars ask of the frame.
    void RepaintFrame() override { Invalidate(true); }
    int PageTabCount() const override;
    // What the menu bar and the caption ask of the frame.
    void ShowSystemCaption(bool shown) override { SetCaptionShown(shown); }
    void PostMenuBarToggle() override { PostMessage(CFrameCaption::WM_TOGGLE_MENU_BAR, 0, 0); }
    // What the side bar and the wizard ask of the frame.
    platform::ui::Rect ScreenClientRect() const override;

    // The command families' rows, added by their owners when the frame is made.
    platform::ui::CommandTable m_Commands;
    void RegisterCommandOwners();
    bool RunPaneTitleOrPrint(uint32_t id, uint32_t notifyCode);
    bool UpdatePaneTitleOrPrint(platform::ui::CommandState& state);
    bool m_bRoutingToView = false;
    std::string m_strMainTitle;
    int m_nSkinType = 1;

    // Creation, in the order of OnCreate.
    void ReadSkinType();
    bool CreateStatusBars();
    void ReadSettings();
    void LayOutBars() override;
    // Menu 952, the drop-down buttons and the side bar's first toggle (MainFrameMenu.cpp).
    bool CreateMainMenu();
    void SetUpDropDownButtons();

    // Timers and panes.
    void ClampToWorkArea(bool onlyWhenOffset);
    void MoveOntoWorkArea();

    // Worker messages.
    platform::ui::LResult OnCloseDialog();
    platform::ui::LResult OnInvalidate(platform::ui::WParam wParam);

    // Pages.
    // The chart's page-side hooks and the active chart of the period commands.
    void ConnectPageServices();
    void DisconnectPageServices();
    // What the schemes and the drawing tools ask of the pages (MainFrameSchemes.cpp, MainFrameDrawTool.cpp).
    PageSchemeLinks SchemeLinks();
    DrawToolLinks DrawToolPageLinks();
    // Declared before the client area: the page frames, its children, go
    // with its window while their records still stand.
    CPageBook m_PageBook{*this, m_Codes, m_Web, m_Notices};
    CCodeRouter m_Codes{*this, m_PageBook, m_Feed, m_Tickers};

    // The close.
    void CloseSequence();
    void WriteBarAndMarqueeSettings();
    void WriteRegistryBarValues();

    CBitmapClient m_wndClient;
    CFrameSideBar m_SideBar{*this, m_PageBook, m_Codes};
    CNewDlgBar m_wndDlgBar;
    CFrameCaption m_Caption{*this};
    CFrameToolBars m_ToolBars{*this};
    CTabStatus m_wndTabStatus;
    CMarqueeStatus m_wndMarquee;
    CMarqueeTickers m_Tickers{*this, m_wndMarquee};
    CFrameStatus m_Status{*this, m_wndMarquee, m_Feed};
    // The agent connection, the feed threads and the history workers.
    CFeedSession m_Feed{*this, m_Codes, m_PageBook};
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
    CFrameDialogs m_Dialogs{*this};
    CFrameNotices m_Notices{*this};
    CFrameNews m_News{*this, m_Tickers, [this] { return m_pDocument; }};
    CTitleBox m_TitleBox{*this, m_Caption, m_wndDlgBar, [this] { return m_nSkinType; }};
    CFrameSwitches m_Switches{*this, m_PageBook, [this] { return m_Dialogs.ShortcutVersion(); }};
};
