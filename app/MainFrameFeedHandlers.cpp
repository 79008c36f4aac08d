// The frame's side of the feed's status: the byte-counter pane, and the
// command states the frame answers after the feed session's.
#include <cinttypes>
#include <cstdio>

#include "app/ChartPeriodCommands.h"
#include "app/MainFrame.h"
#include "app/MainMenu.h"
#include "feed/FeedFlags.h"
#include "platform/ui/CommandState.h"

using namespace platform::ui;

bool CMainFrame::OnUpdateCommand(CommandState& state) {
    if (m_Feed.UpdateCommand(state) || m_Status.UpdateCommand(state) || m_SideBar.UpdateCommand(state)) return true;
    switch (state.id) {
    case ID_TITLE_SETTINGS_ITEM: {
        // Offered while the active pane's view has column titles to set,
        // a chart's being the titles of its quote strip.
        Window* view = m_PageBook.ActiveView();
        if (!(view && view->RouteCommandUpdate(state))) state.Enable(m_PageBook.ActiveChart() != nullptr);
        return true;
    }
    case ID_PRINT_ITEM:
    case ID_PRINT_PREVIEW_ITEM: {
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
    default:
        return UpdateNewsViewCommand(state) || UpdateDrawToolCommand(state) || m_PageBook.UpdatePageEditCommand(state) ||
               m_PageBook.UpdatePageCommand(state) || m_PageBook.UpdatePaneSwitchCommand(state) ||
               m_PageBook.UpdatePaneCopyCommand(state) || UpdateChartPeriodCommand(state, m_PageBook.AutoCycle() != 0) ||
               UpdateChartViewCommand(state) ||
               UpdateSchemeCommand(state) || m_PageBook.UpdatePageTurnCommand(state) || UpdateLinkCommand(state) ||
               UpdateFrameCommand(state) || UpdateDialogCommand(state) ||
               (m_AppCommandUpdate && m_AppCommandUpdate(state)) || Window::OnUpdateCommand(state);
    }
}
