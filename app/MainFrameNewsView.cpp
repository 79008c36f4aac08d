// The news pane's commands from the frame's menus, bars and keys: they go
// to the active pane's view when it shows news.
#include "app/MainFrame.h"
#include "news/NewsView.h"
#include "pages/ChildFrame.h"
#include "platform/ui/CommandState.h"

using namespace platform::ui;

namespace {

CNewsView* ActiveNewsView(CChildFrame* page) { return page ? dynamic_cast<CNewsView*>(page->ActiveView()) : nullptr; }

}  // namespace

bool CMainFrame::RunNewsViewCommand(uint32_t id) {
    CNewsView* view = ActiveNewsView(m_pCurFrame);
    return view && view->RouteCommand(id, 0);
}

bool CMainFrame::UpdateNewsViewCommand(CommandState& state) {
    CNewsView* view = ActiveNewsView(m_pCurFrame);
    return view && view->RouteCommandUpdate(state);
}
