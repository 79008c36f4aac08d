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
#include "pages/StartPageSetDlg.h"

using platform::ui::CommandSpans;
using platform::ui::CommandState;
using platform::ui::Window;

namespace {

// A frame command of one step.
struct FrameCommand {
    uint32_t id;
    void (*run)(CMainFrame& frame);
};

}  // namespace

void CMainFrame::RegisterCommandOwners() {
    // The frame's own commands of one step, taken before the views' and
    // pages' commands (early) or after them (late).
    static constexpr FrameCommand kEarly[] = {
        {CPageBook::ID_PAGE_BACK, [](CMainFrame& frame) { frame.m_PageBook.OnPageBack(); }},
        {CPageBook::ID_FILE_CLOSE, [](CMainFrame& frame) { frame.m_PageBook.OnFileClose(); }},
        {CPageBook::ID_PAGE_FORWARD, [](CMainFrame& frame) { frame.m_PageBook.OnPageForward(); }},
        {ID_SET_START_TEMPLATE,
         [](CMainFrame& frame) {
             CStartPageSetDlg dialog;
             dialog.SetOwner(&frame);
             dialog.DoModal();
         }},
        {CPageBook::ID_FILE_NEW, [](CMainFrame& frame) { frame.m_Dialogs.OnFileNew(); }},
        {CPageBook::ID_AUTO_CYCLE, [](CMainFrame& frame) { frame.m_PageBook.OnAutoCycle(); }},
        {ID_CUSTOM_TOOLBAR_NOTICE, [](CMainFrame&) { PromptMessage("请自己建立自定义工具条", "警告"); }},
        {CFrameSideBar::ID_VIEW_SIDEBAR, [](CMainFrame& frame) { frame.m_SideBar.OnViewSidebar(); }},
    };
    static constexpr FrameCommand kLate[] = {
        {ID_VIEW_STATUS_BAR, [](CMainFrame& frame) { frame.m_Status.OnViewStatusBar(); }},
        {CFrameCaption::ID_VIEW_MENU_BAR, [](CMainFrame& frame) { frame.m_Caption.OnViewMenuBar(); }},
        {CFrameCaption::ID_SYSTEM_CAPTION, [](CMainFrame& frame) { frame.m_Caption.OnSystemcaption(); }},
        {ID_CONTACT_SERVICE,
         [](CMainFrame& frame) {
             WritePaceLog("CMainFrame联系客服");
             frame.OpenOnlineService(&frame);
         }},
        {ID_NEWS_SCROLL, [](CMainFrame& frame) { frame.m_wndMarquee.EditHeadlineCategories(); }},
    };
    // NOTE: the order of the rows is the order the command routine asks
    // the families in; rows that hand a command to the active view come
    // before the fixed families they must win over.
    m_Feed.RegisterCommands(m_Commands);
    m_Status.RegisterCommands(m_Commands);
    m_SideBar.RegisterCommands(m_Commands);
    m_Commands.Add(platform::ui::StepRow(*this, kEarly, nullptr, "frame: early"));
    m_TitleBox.RegisterCommands(m_Commands);
    m_Notices.RegisterCommands(m_Commands);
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
    m_Commands.Add(platform::ui::StepRow(*this, kLate, [this](CommandState& state) { return UpdateBarCommand(state); }, "frame: late"));
    m_Dialogs.RegisterCommands(m_Commands);
    m_Switches.RegisterCommands(m_Commands);
    m_Web.RegisterCommands(m_Commands);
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
