// The frame's command table, filled by the families' owners at the start,
// and the frame's own commands that run one step each, in two rows: the
// early ones, taken before the views' and pages' commands, and the late ones
// after them.
#include "app/AppServices.h"
#include "app/ChartPeriodCommands.h"
#include "app/ChartStripTitles.h"
#include "app/FrameCommandSpans.h"
#include "app/LinkPageLists.h"
#include "app/MainFrame.h"
#include "app/MainMenu.h"
#include "chart/FrameCycleCommands.h"
#include "common/controls/PromptMessage.h"
#include "pages/PageMenus.h"

using platform::ui::CommandSpans;
using platform::ui::CommandState;
using platform::ui::Window;

std::span<const CMainFrame::FrameCommand> CMainFrame::EarlyCommands() {
    static constexpr FrameCommand kCommands[] = {
        {ID_SHOW_BIAO, [](CMainFrame& frame) { frame.OnShowBiao(); }},
        {ID_AFFICHE, [](CMainFrame& frame) { frame.OnAffiche(); }},
        {CPageBook::ID_PAGE_BACK, [](CMainFrame& frame) { frame.m_PageBook.OnPageBack(); }},
        {CPageBook::ID_FILE_CLOSE, [](CMainFrame& frame) { frame.m_PageBook.OnFileClose(); }},
        {CPageBook::ID_PAGE_FORWARD, [](CMainFrame& frame) { frame.m_PageBook.OnPageForward(); }},
        {ID_SET_START_TEMPLATE, [](CMainFrame& frame) { frame.OnSetStartTemplate(); }},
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

void CMainFrame::RegisterCommandOwners() {
    // NOTE: the order of the rows is the order the command routine asks
    // the families in; rows that hand a command to the active view come
    // before the fixed families they must win over.
    const auto idsOf = [](std::span<const FrameCommand> commands) {
        CommandSpans ids;
        platform::ui::AddCommandRows(ids, commands, [](const FrameCommand& row) { return row.id; });
        return ids;
    };
    m_Feed.RegisterCommands(m_Commands);
    m_Status.RegisterCommands(m_Commands);
    m_SideBar.RegisterCommands(m_Commands);
    m_Commands.Add({idsOf(EarlyCommands()), [this](uint32_t id, uint32_t) { return RunTableCommand(EarlyCommands(), id); },
                    nullptr, "frame: early"});
    m_TradePanel.RegisterCommands(m_Commands);
    m_Alerts.RegisterCommands(m_Commands);
    m_Commands.Add({{{ID_TITLE_SETTINGS_ITEM, ID_TITLE_SETTINGS_ITEM}, {ID_PRINT_ITEM, ID_PRINT_ITEM}, {ID_PRINT_PREVIEW_ITEM, ID_PRINT_PREVIEW_ITEM}},
                    [this](uint32_t id, uint32_t notifyCode) { return RunPaneTitleOrPrint(id, notifyCode); },
                    [this](CommandState& state) { return UpdatePaneTitleOrPrint(state); }, "frame: pane titles and print"});
    m_NewsPane.RegisterCommands(m_Commands);
    m_DrawTools.RegisterCommands(m_Commands);
    RegisterChartCommands(m_Commands);
    m_PageBook.RegisterCommands(m_Commands);
    RegisterChartCommandStates(m_Commands, [this] { return m_PageBook.AutoCycle() != 0; });
    m_Schemes.RegisterCommands(m_Commands);
    m_LinkCommands.RegisterCommands(m_Commands);
    m_ToolBars.RegisterCommands(m_Commands);
    m_Caption.RegisterCommands(m_Commands);
    m_Commands.Add({idsOf(LateCommands()), [this](uint32_t id, uint32_t) { return RunTableCommand(LateCommands(), id); },
                    [this](CommandState& state) {
                        if (state.id == ID_MANAGER_IN_TITLE) {
                            state.SetCheck(m_bManagerInTitle);
                            return true;
                        }
                        return UpdateBarCommand(state) || UpdateSwitchCommand(state);
                    },
                    "frame: late"});
    m_Web.RegisterCommands(m_Commands);
    m_Commands.Add({{}, nullptr, [this](CommandState& state) { return UpdateDialogCommand(state); }, "frame: dialogs"});
}

bool CMainFrame::RunPaneTitleOrPrint(uint32_t id, uint32_t notifyCode) {
    if (id == ID_TITLE_SETTINGS_ITEM) {
        // The column titles are the active pane's view's to set; a chart's
        // are its quote strip's.
        if (Window* view = m_PageBook.ActiveView(); view && view->RouteCommand(id, notifyCode)) return true;
        if (CDrawGraphView* chart = m_PageBook.ActiveChart()) EditChartStripTitles(*chart, m_PageBook);
        return true;
    }
    // A chart prints through its commands; another pane's view prints itself where it can.
    if (RunChartViewCommand(id)) return true;
    if (Window* view = m_PageBook.ActiveView()) view->RouteCommand(id, notifyCode);
    return true;
}

bool CMainFrame::UpdatePaneTitleOrPrint(CommandState& state) {
    if (state.id == ID_TITLE_SETTINGS_ITEM) {
        // Offered while the active pane's view has column titles to set,
        // a chart's being the titles of its quote strip.
        Window* view = m_PageBook.ActiveView();
        if (!(view && view->RouteCommandUpdate(state))) state.Enable(m_PageBook.ActiveChart() != nullptr);
        return true;
    }
    if (state.id != ID_PRINT_ITEM && state.id != ID_PRINT_PREVIEW_ITEM) return false;
    if (UpdateChartViewCommand(state)) return true;
    // A chart always prints; another pane's view says whether it does.
    if (m_PageBook.ActiveChart()) {
        state.Enable(true);
        return true;
    }
    Window* view = m_PageBook.ActiveView();
    if (!(view && view->RouteCommandUpdate(state))) state.Enable(false);
    return true;
}
