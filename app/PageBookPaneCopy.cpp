// Pane copy and paste: a quote list's codes and columns kept
// for the whole run and pasted into another pane of the shown page.
#include "app/PageBook.h"

#include <algorithm>
#include <vector>

#include "app/AppServices.h"
#include "chart/DrawGraphView.h"
#include "pages/PageViewType.h"
#include "common/controls/PromptMessage.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/StringTable.h"

using namespace platform::ui;

// NOTE: the quote list is told by its pane's view type until its view
// class is written; its pane shows the blank view meanwhile.
void CPageBook::OnWindowCopy() {
    WritePaceLog("CMainFrame拷贝窗口信息");
    const CTree* active = m_pCurRoot ? SearchActive(m_pCurRoot) : nullptr;
    Window* view = ActiveView();
    if (!active || !view) {
        PromptMessage(LoadResourceString(31565));
        return;
    }
    if (active->m_nPageViewType == PageViewType::QuoteList) {
        // The widths are cut to the number of titles, or to the width array if that is shorter: 5
        // titles take the first 5 widths. The copy owns its lists, so it outlasts the pane it came
        // from.
        m_PaneCopy = PaneCopy{active->m_CodeList, active->m_TitleList,
                              std::vector<int>(active->m_nTitleWidth.begin(),
                                               active->m_nTitleWidth.begin() +
                                                   std::min(active->m_TitleList.size(), active->m_nTitleWidth.size()))};
        return;
    }
    if (dynamic_cast<CDrawGraphView*>(view))
        PromptMessage(LoadResourceString(31565));
    else
        PromptMessage(LoadResourceString(31565), LoadResourceString(31473));
}

// Asks for the same things OnWindowPaste checks: copied codes, a frame with an active view, and a
// pane type that accepts them.
bool CPageBook::CanPastePaneCopy() const {
    const CTree* active = m_pCurRoot ? SearchActive(m_pCurRoot) : nullptr;
    return active && m_pCurFrame && m_pCurFrame->ActiveView() && !m_PaneCopy.codes.empty() &&
           AcceptsPaneCopy(active->m_nPageViewType);
}

void CPageBook::OnWindowPaste() {
    if (m_PaneCopy.codes.empty()) return;
    WritePaceLog("CMainFrame粘贴窗口信息");
    CTreeList* page = CurrentPageRecord();
    if (!page) return;
    page->m_bModify = 1;
    m_bModify = 1;
    if (!m_pCurFrame) return;
    // Taken before the node changes, so that stepping back shows the page without the paste. Mode
    // 0 also drops the forward images once the new image is made.
    PushPageHistory(0);
    CTree* active = SearchActive(m_pCurRoot);
    if (!active || !m_pCurFrame->ActiveView() || !AcceptsPaneCopy(active->m_nPageViewType)) return;
    // A page with a single pane never counts as enlarged, whatever its zoom flag says.
    const bool enlarged = !m_pCurRoot->IsLeaf() && m_pCurRoot->m_nZoom != 0;
    PastePaneCopy(*active, m_PaneCopy, enlarged);
    // The view is replaced last, after the node has taken the pasted settings.
    m_pCurFrame->ReplaceView(*active);
}

bool CPageBook::RunPaneCopyCommand(uint32_t id) {
    if (id == ID_WINDOW_COPY) OnWindowCopy();
    else if (id == ID_WINDOW_PASTE) OnWindowPaste();
    else return false;
    return true;
}

bool CPageBook::UpdatePaneCopyCommand(CommandState& state) {
    // Only paste has a state here; for copy the false return leaves the state untouched.
    if (state.id != ID_WINDOW_PASTE) return false;
    state.Enable(CanPastePaneCopy());
    return true;
}
