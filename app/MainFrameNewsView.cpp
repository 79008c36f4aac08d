// The news pane's commands from the frame's menus, bars and keys: they go
// to the active pane's view when it shows news.
#include "app/MainFrame.h"
#include "news/NewsView.h"
#include "platform/ui/CommandState.h"

using namespace platform::ui;

bool CMainFrame::RunNewsViewCommand(uint32_t id) {
    auto* view = dynamic_cast<CNewsView*>(m_PageBook.ActiveView());
    return view && view->RouteCommand(id, 0);
}

bool CMainFrame::UpdateNewsViewCommand(CommandState& state) {
    auto* view = dynamic_cast<CNewsView*>(m_PageBook.ActiveView());
    return view && view->RouteCommandUpdate(state);
}
