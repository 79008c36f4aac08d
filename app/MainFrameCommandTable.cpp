// The frame's commands that run one step each, in the two tables its
// command routine reads: the early ones, taken before the views' and pages'
// commands, and the late ones after them. The handled-command list is read
// from these tables and from the other families' own tables.
#include "app/AppServices.h"
#include "app/FrameCommandSpans.h"
#include "app/LinkPageLists.h"
#include "app/MainFrame.h"
#include "app/MainMenu.h"
#include "chart/FrameCycleCommands.h"
#include "common/controls/PromptMessage.h"
#include "pages/PageMenus.h"

using platform::ui::CommandSpans;

std::span<const CMainFrame::FrameCommand> CMainFrame::EarlyCommands() {
    static constexpr FrameCommand kCommands[] = {
        {ID_SHOW_BIAO, [](CMainFrame& frame) { frame.OnShowBiao(); }},
        {ID_AFFICHE, [](CMainFrame& frame) { frame.OnAffiche(); }},
        {ID_TRADE_PANEL, [](CMainFrame& frame) { frame.OnTradePanel(); }},
        {CNewDlgBar::kTradingPanelButton, [](CMainFrame& frame) { frame.OnToggleTradePanel(); }},
        {CPageBook::ID_PAGE_BACK, [](CMainFrame& frame) { frame.m_PageBook.OnPageBack(); }},
        {CPageBook::ID_FILE_CLOSE, [](CMainFrame& frame) { frame.m_PageBook.OnFileClose(); }},
        {CPageBook::ID_PAGE_FORWARD, [](CMainFrame& frame) { frame.m_PageBook.OnPageForward(); }},
        {ID_SET_START_TEMPLATE, [](CMainFrame& frame) { frame.OnSetStartTemplate(); }},
        {ID_PRICE_ALERT, [](CMainFrame& frame) { frame.OnPriceAlert(); }},
        {CPageBook::ID_FILE_NEW, [](CMainFrame& frame) { frame.OnFileNew(); }},
        {CPageBook::ID_AUTO_CYCLE, [](CMainFrame& frame) { frame.m_PageBook.OnAutoCycle(); }},
        {ID_CUSTOM_TOOLBAR_NOTICE, [](CMainFrame&) { PromptMessage("请自己建立自定义工具条", "警告"); }},
        {CFrameSideBar::ID_VIEW_SIDEBAR, [](CMainFrame& frame) { frame.m_SideBar.OnViewSidebar(); }},
    };
    return kCommands;
}

std::span<const CMainFrame::FrameCommand> CMainFrame::LateCommands() {
    static constexpr FrameCommand kCommands[] = {
        {ID_VIEW_STATUS_BAR, [](CMainFrame& frame) { frame.m_Status.OnViewStatusBar(); }},
        {CFrameCaption::ID_VIEW_MENU_BAR, [](CMainFrame& frame) { frame.m_Caption.OnViewMenuBar(); }},
        {CFrameCaption::ID_SYSTEM_CAPTION, [](CMainFrame& frame) { frame.m_Caption.OnSystemcaption(); }},
        {ID_SAVE_CUSTOM_SWITCH, [](CMainFrame& frame) { frame.OnSaveCustomSwitch(); }},
        {ID_COPY_DEFAULT_TO_CUSTOM, [](CMainFrame& frame) { frame.OnCopyDefaultToCustom(); }},
        {ID_AUTORUN_SWITCH, [](CMainFrame& frame) { frame.OnAutorunSwitch(); }},
        {ID_MENUITEM_AUTORUN, [](CMainFrame& frame) { frame.OnMenuitemAutorun(); }},
        {ID_OPEN_LOG_FOLDER, [](CMainFrame& frame) { frame.OnOpenLogFolder(); }},
        {ID_HELP_FINDER, [](CMainFrame& frame) { frame.OnHelpFinder1(); }},
        {ID_HOTKEY_HELP_ITEM, [](CMainFrame& frame) { frame.OnHelpFinder1(); }},
        {ID_ORDER_SYSTEM, [](CMainFrame& frame) { frame.OnOrderSystem(); }},
        {ID_DEFAULT_PRINT, [](CMainFrame& frame) { frame.OnDefaultPrint(); }},
        {ID_RUN_EXE, [](CMainFrame& frame) { frame.OnMenuitemRunExe(); }},
        {ID_RUN_OTHER_PROGRAM, [](CMainFrame& frame) { frame.OnRunOtherProgeam(); }},
        {ID_CONTACT_SERVICE,
         [](CMainFrame& frame) {
             WritePaceLog("CMainFrame联系客服");
             frame.OpenOnlineService(&frame);
         }},
        {ID_NEWS_SCROLL, [](CMainFrame& frame) { frame.m_wndMarquee.EditHeadlineCategories(); }},
        {ID_MANAGER_IN_TITLE, [](CMainFrame& frame) { frame.OnManagerInTitle(); }},
        {ID_SHORTCUT_SET_20, [](CMainFrame& frame) { frame.OnShortcutSet20(); }},
        {ID_SHORTCUT_SET_30, [](CMainFrame& frame) { frame.OnShortcutSet30(); }},
        {ID_COMMUNICATION_QUALITY, [](CMainFrame& frame) { frame.OnCommunicationquality(); }},
        {ID_ORDER_SETTINGS, [](CMainFrame& frame) { frame.OnExternalProgramDlg(1); }},
        {ID_ORDER_PROGRAM_SETTINGS, [](CMainFrame& frame) { frame.OnExternalProgramDlg(2); }},
        {ID_ACCOUNT_MANAGER, [](CMainFrame& frame) { frame.OnAccountManager(); }},
        {ID_SERVER_INFO, [](CMainFrame& frame) { frame.OnServerInfo(); }},
        {ID_SECTION_9, [](CMainFrame& frame) { frame.m_PageBook.OnSection(9); }},
        {ID_SECTION_1, [](CMainFrame& frame) { frame.m_PageBook.OnSection(1); }},
        {ID_SECTION_12, [](CMainFrame& frame) { frame.m_PageBook.OnSection(12); }},
        {ID_SECTION_5, [](CMainFrame& frame) { frame.m_PageBook.OnSection(5); }},
        {ID_SECTION_0, [](CMainFrame& frame) { frame.m_PageBook.OnSection(0); }},
        {ID_SECTION_10, [](CMainFrame& frame) { frame.m_PageBook.OnSection(10); }},
        {ID_LIVE_SECTION, [](CMainFrame& frame) { frame.OnLiveSection(); }},
        {ID_OPEN_TIME_CHART, [](CMainFrame& frame) { frame.OnOpenTimeChart(); }},
        {ID_OPEN_TREND_CHART, [](CMainFrame& frame) { frame.OnOpenTrendChart(); }},
    };
    return kCommands;
}

bool CMainFrame::RunTableCommand(std::span<const FrameCommand> commands, uint32_t id) {
    for (const FrameCommand& command : commands)
        if (command.id == id) {
            command.run(*this);
            return true;
        }
    return false;
}

CommandSpans CMainFrame::HandledCommands() {
    CommandSpans spans;
    CFeedSession::AddCommandSpans(spans);
    const auto idOf = [](const auto& row) { return row.id; };
    platform::ui::AddCommandRows(spans, EarlyCommands(), idOf);
    platform::ui::AddCommandRows(spans, LateCommands(), idOf);
    for (uint32_t id : {ID_TITLE_SETTINGS_ITEM, ID_PRINT_ITEM, ID_PRINT_PREVIEW_ITEM, CFrameToolBars::ID_VIEW_TOOLBAR, CFrameToolBars::ID_FUNCTION_BAR,
                        CFrameToolBars::ID_ANALYSIS_BAR, CFrameToolBars::ID_TIME_CYCLE_BAR, CPageBook::ID_AUTO_PAGE_TURN, CPageBook::ID_PAGE_TURN_SET,
                        CPageBook::ID_WINDOW_COPY, CPageBook::ID_WINDOW_PASTE, ID_STOCK_COLOR, ID_FONT_STOCK})
        platform::ui::AddCommand(spans, id);
    platform::ui::AddCommandRows(spans, FrameCycleCommands(), idOf);
    platform::ui::AddCommandRun(spans, CPageBook::ID_QX_CUSTOM_PAGE_00, kMaxListEntries);
    spans.push_back({page_menu::kFirstQuoteItem, page_menu::kLastNewsItem});
    AddDrawToolCommandSpans(spans);
    AddLinkCommandSpans(spans);
    AddPageEditCommandSpans(spans);
    AddPaneSwitchCommandSpans(spans);
    AddSavePageCommandSpans(spans);
    AddSchemeCommandSpans(spans);
    AddWebPageCommandSpans(spans);
    return spans;
}
