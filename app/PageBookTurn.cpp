// The active pane's automatic page turning: switched on and off, and its
// interval set, kept in dtime.ini.
#include "app/DlgTimeSet.h"
#include "app/PageBook.h"
#include "app/ViewRefreshPeriods.h"
#include "pages/PageViewType.h"
#include "common/LogWriters.h"
#include "chart/PaneView.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "platform/ui/CommandState.h"

using namespace platform::ui;

namespace {

constexpr int kMillisecondsOfSecond = 1000;

// Null means either that the view type has no row or that its pages do not turn. The pointer aims
// into the row itself, so nothing is copied and the caller owns nothing.
const PageTurning* TurningOf(int viewType) {
    const PageViewRow* row = PageViewRowOf(viewType);
    return row && row->turning ? &*row->turning : nullptr;
}

// A period of zero or less becomes one second, so the timer is never set to 0 ms: 5 gives 5000,
// and 0 or -3 gives 1000. The cast comes before the multiplication to keep it unsigned.
uint32_t TurnPeriodMs(RefreshPeriodView interval) {
    const int seconds = ViewRefreshPeriod(interval);
    return seconds > 0 ? static_cast<uint32_t>(seconds) * kMillisecondsOfSecond : kMillisecondsOfSecond;
}

// Also runs on a view that is already turning, where setting the same timer id again brings in the
// new period.
void StartTurning(CChildFrame& frame, const CTree& node, Window& view, RefreshPeriodView interval) {
    frame.SetPageTurning(view, true);
    if (PaneView* pane = PaneViewOf(&view)) pane->TurnPages(true);
    view.SetTimer(CChildFrame::kPageTurnTimer, TurnPeriodMs(interval));
}

// Undoes StartTurning's flag, timer and pane state; quote list and news pages are repainted as
// well.
void StopTurning(CChildFrame& frame, const CTree& node, Window& view) {
    frame.SetPageTurning(view, false);
    view.KillTimer(CChildFrame::kPageTurnTimer);
    if (PaneView* pane = PaneViewOf(&view)) pane->TurnPages(false);
    if (node.m_nPageViewType == PageViewType::QuoteList || node.m_nPageViewType == PageViewType::News) view.Invalidate(true);
}

}  // namespace

// True means the id was one of the two commands, even when its handler threw; other ids stay free
// for the next handler.
bool CPageBook::RunPageTurnCommand(uint32_t id) {
    if (id != ID_AUTO_PAGE_TURN && id != ID_PAGE_TURN_SET) return false;
    try {
        id == ID_AUTO_PAGE_TURN ? OnNewsContent() : OnNewsSet();
    } catch (const std::exception& error) {
        // The command ends here.
        WriteDroppedError("CPageBook::RunPageTurnCommand", error);
    }
    return true;
}

bool CPageBook::UpdatePageTurnCommand(CommandState& state) const {
    if (state.id != ID_AUTO_PAGE_TURN && state.id != ID_PAGE_TURN_SET) return false;
    const CTree* active = m_pCurFrame ? SearchActive(m_pCurRoot) : nullptr;
    // Without an active page the command still counts as handled, and its state is left as it
    // came.
    if (!active) return true;
    const int type = active->m_nPageViewType;
    if (state.id == ID_PAGE_TURN_SET) {
        if (const PageViewRow* row = PageViewRowOf(type); row && row->refusesTurnDialog) state.Enable(false);
        return true;
    }
    const PageTurning* kind = TurningOf(type);
    state.Enable(kind && kind->switchable);
    state.SetCheck(kind && kind->switchable && m_pCurFrame->IsPageTurning(active));
    return true;
}

void CPageBook::OnNewsContent() {
    CTree* active = m_pCurFrame ? SearchActive(m_pCurRoot) : nullptr;
    Window* view = ActiveView();
    const PageTurning* kind = active ? TurningOf(active->m_nPageViewType) : nullptr;
    if (!kind || !view) return;
    // A non-null kind implies an active page, which implies a frame, so m_pCurFrame needs no test
    // here.
    if (m_pCurFrame->IsPageTurning(active))
        StopTurning(*m_pCurFrame, *active, *view);
    else
        StartTurning(*m_pCurFrame, *active, *view, kind->interval);
}

void CPageBook::OnNewsSet() {
    CTree* active = m_pCurFrame ? SearchActive(m_pCurRoot) : nullptr;
    Window* view = ActiveView();
    const PageTurning* kind = active ? TurningOf(active->m_nPageViewType) : nullptr;
    // The dialog's kinds are the switchable ones.
    if (!kind || !kind->switchable || !view) return;
    // Read before the dialog opens: the steps after it compare this old state with the user's
    // choice.
    const bool turning = m_pCurFrame->IsPageTurning(active);
    CDlgTimeSet dialog;
    dialog.SetOwner(&m_Host.DialogOwner());
    dialog.m_nViewType = active->m_nPageViewType;
    dialog.m_bAutoTurn = turning ? 1 : 0;
    dialog.m_nKindInterval = ViewRefreshPeriod(kind->interval);
    if (dialog.DoModal() != IDOK) return;
    const int interval = static_cast<int>(dialog.GetInterval());
    // ViewRefreshPeriod yields a reference, so this changes the value that TurnPeriodMs reads. It
    // must come before StartTurning, or the timer would start with the old period; the ini write
    // keeps it for later runs.
    ViewRefreshPeriod(kind->interval) = interval;
    CChildFrame::WriteToDtime(RefreshPeriodSection(kind->interval), interval);
    if (!kind->dialogApplies) {
        // The HK form keeps its state and takes the new interval at once.
        if (turning) StartTurning(*m_pCurFrame, *active, *view, kind->interval);
        return;
    }
    // NOTE: a pane that keeps turning keeps its old period until it is next switched on.
    if (!turning && dialog.m_bAutoTurn) StartTurning(*m_pCurFrame, *active, *view, kind->interval);
    // Off to on started above, on to off stops here, and an unchanged choice touches neither timer
    // nor pane.
    if (turning && !dialog.m_bAutoTurn) StopTurning(*m_pCurFrame, *active, *view);
}
