// The community panel's trade tab: its requests, the trade-type and filter
// buttons, the period choice and the live-trade list, and the trader's
// trades marked on the host's chart.
#include <cstring>
#include <mutex>

#include "chart/DrawGraphView.h"
#include "common/controls/BitmapButton.h"
#include "pages/RealTimeView.h"
#include "pages/TikListCtrl.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/ModalAnswer.h"
#include "webpanels/CommunityService.h"
#include "webpanels/NewRightView.h"
#include "webpanels/ZbptCycle.h"
#include "webpanels/ZbptFilter.h"
#include "webpanels/ZbptList.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kTradeTrendsTimer = 0;
constexpr int kTradeTrendsWaitMs = 10000;
// Two pixels below the lowest line that DrawTradeTab draws, at y 445.
constexpr int kTradeListTop = 447;
// Lies between the tab's lines at y 40 and 90.
const Rect kCyclePlace{12, 53, 85, 77};

}  // namespace

// Creates the service and the two child dialogs, which stay hidden until the trade tab is painted.
// Returns false as soon as a dialog cannot be created.
bool CNewRightView::CreateTradeControls() {
    // NOTE: the workers reach the panel only through the user-interface
    // thread: a band to redraw and the posted message, both by handle, so
    // that nothing of a panel that is gone is touched.
    const WindowHandle handle = Handle();
    CCommunityService::Links links;
    links.invalidateBand = [handle](int top, int bottom) {
        PostToUiThread([handle, top, bottom] {
            // Checked when the posted call runs, not when it is posted, as the panel may be
            // destroyed in between.
            if (!IsWindow(handle)) return;
            Window* panel = Window::FromHandle(handle);
            panel->InvalidateRect(Rect{0, top, panel->ClientRect().right, bottom}, true);
        });
    };
    links.tradesReady = [handle] { platform::ui::PostMessage(handle, WM_ZBPT_TRADES_READY); };
    m_pService = std::make_unique<CCommunityService>(std::move(links));
    auto cycle = std::make_unique<CZbptCycle>();
    cycle->SetLifetime(Window::Lifetime::DeletedWithWindow);
    if (!cycle->Create(this, this)) return false;
    // Ownership passes to the window here: until Create succeeds the unique_ptr deletes the dialog
    // on a failure, and afterwards the dialog is deleted with its window.
    m_pCycleDlg = cycle.release();
    m_pCycleDlg->Combo().SetCurSel(0);
    m_pCycleDlg->Show(ShowCommand::Hide);
    auto list = std::make_unique<CZbptList>();
    list->SetLifetime(Window::Lifetime::DeletedWithWindow);
    if (!list->Create(this, this)) return false;
    m_pTradeListDlg = list.release();
    m_pTradeListDlg->Show(ShowCommand::Hide);
    return true;
}

// Needs m_pService; callers check it first, and for OnTradeTrendsTimer the check is in OnTimer.
CommunityRequest& CNewRightView::Request() { return m_pService->Request(); }

// Without a service the type is '3', the one OnTradeType ties to the closeType button.
char CNewRightView::TradeType() const { return m_pService ? m_pService->Request().tradeType : '3'; }

// The request reads the panel's code, decimals and period as they stand.
void CNewRightView::StartLiveReport() {
    if (!m_pService) return;
    CommunityRequest& request = Request();
    request.code = m_strCode;
    request.decimals = m_nDecimals;
    // The first entry of the period choice, no selection, or a missing dialog gives 0; each later
    // entry gives 1.
    request.period = m_pCycleDlg && m_pCycleDlg->Selection() > 0 ? 1 : 0;
    m_pService->StartLiveReport();
}

// Switches to the trade tab and starts its requests. When that tab is already in front, nothing
// more happens than hiding the tick list.
void CNewRightView::OnTradeTab() {
    if (m_pTickList) m_pTickList->Show(ShowCommand::Hide);
    if (!m_bQuoteTab) return;
    // Cleared before the repaint, because OnPaint chooses the tab and its controls by this flag.
    m_bQuoteTab = false;
    ShowButtonSelected(m_Buttons.quoteTab, false);
    ShowButtonSelected(m_Buttons.tradeTab, true);
    Invalidate(true);
    UpdateWindow();
    StartLiveReport();
    if (m_pService) {
        Request().code = m_strCode;
        m_pService->StartCodeTradeInfo();
    }
    // One millisecond brings the first trade list almost at once; OnTradeTrendsTimer then sets the
    // same timer to its longer interval.
    SetTimer(kTradeTrendsTimer, 1);
}

// Selects the button of the given type, deselects the other two, and asks for the report again
// under the new type.
void CNewRightView::OnTradeType(char type) {
    if (!m_pService) return;
    Request().tradeType = type;
    const std::pair<CBitmapButton*, char> buttons[] = {
        {m_Buttons.closeType, '3'}, {m_Buttons.openType, '1'}, {m_Buttons.pendingType, '2'}};
    for (const auto& [button, its] : buttons) ShowButtonSelected(button, its == type);
    StartLiveReport();
}

// The dialog starts from the request's present values, and cancelling it leaves the request as it
// was.
void CNewRightView::OnUserFilter() {
    if (!m_pService) return;
    CommunityRequest& request = Request();
    ZbptFilterFields fields{request.priceFilter, request.userFilter, request.filterKind, request.filterChoice,
                            request.dearName,    request.startPrice, request.endPrice};
    CZbptFilter dialog(this, fields);
    if (dialog.DoModal() != IDOK) return;
    const ZbptFilterFields& chosen = dialog.Fields();
    // Details are taken over when their filter is switched on, so a filter that is switched off
    // keeps its last values for the next time. The name is taken for kind 1 alone.
    if (chosen.userFilter) {
        request.filterKind = chosen.kind;
        request.filterChoice = chosen.choice;
        if (chosen.kind == 1) request.dearName = chosen.dearName;
    }
    if (chosen.priceFilter) {
        request.startPrice = chosen.startPrice;
        request.endPrice = chosen.endPrice;
    }
    // The switches themselves are stored in either case, so that a filter can be turned off.
    request.userFilter = chosen.userFilter;
    request.priceFilter = chosen.priceFilter;
    StartLiveReport();
}

void CNewRightView::OnCycleChanged() { StartLiveReport(); }

void CNewRightView::OnTimer(uint32_t id) {
    // While the quote tab is in front the tick asks for nothing.
    if (id == kTradeTrendsTimer && !m_bQuoteTab && m_pTradeListDlg && m_pService) OnTradeTrendsTimer();
    Window::OnTimer(id);
}

// Starts a request for the current code, waits for it up to kTradeTrendsWaitMs, and fills the list
// when the worker has finished in that time.
void CNewRightView::OnTradeTrendsTimer() {
    Request().code = m_strCode;
    m_pService->StartTradeTrends();
    // NOTE: a worker still writing after the wait keeps its trades; the list
    // is filled from them at the next tick, never while they are written.
    if (m_pService->WaitTradeTrends(kTradeTrendsWaitMs)) m_pTradeListDlg->Fill(m_pService->CurrentTradeTrends());
    // Set again after the wait, so the next interval counts from here and not from the start of
    // the request.
    SetTimer(kTradeTrendsTimer, kTradeTrendsWaitMs);
}

// The empty list is static, so the returned reference stays valid without a service.
const TradeTrends& CNewRightView::CurrentTradeTrends() const {
    static const TradeTrends kNone;
    return m_pService ? m_pService->CurrentTradeTrends() : kNone;
}

// Starts the request for one trader's trades in the panel's instrument; OnTradesReady picks up the
// result.
void CNewRightView::AskTradersTrades(const std::string& loginCode) {
    if (!m_pService) return;
    CommunityRequest& request = Request();
    request.loginCode = loginCode;
    request.code = m_strCode;
    m_pService->StartNewTradeInfos();
}

LResult CNewRightView::OnUserTrades(const char* loginCode) {
    // Reads at most 30 characters, so a code that fills its field needs no terminating zero. A
    // null pointer becomes an empty code.
    AskTradersTrades(loginCode ? std::string(loginCode, strnlen(loginCode, 30)) : std::string());
    return 1;
}

// The page is the panel's grandparent, with the splitter between them. Null when either is absent
// or the page is of another type.
CDrawGraphView* CNewRightView::HostChart() const {
    Window* splitter = Parent();
    // Only a real-time page shows the marks; a time-sharing page keeps them.
    auto* host = splitter ? dynamic_cast<CRealTimeView*>(splitter->Parent()) : nullptr;
    return host ? host->Chart() : nullptr;
}

// Needs m_pService and takes the point lock itself, so a caller releases that lock before calling.
void CNewRightView::ShowTradeMarks(CDrawGraphView& chart) {
    if (CDrawViewInfo* info = chart.ViewInfo()) info->m_nCurPane = 0;
    std::lock_guard lock(TradePointLock());
    chart.ShowTradePoints(m_pService->TradePoints());
}

LResult CNewRightView::OnTradesReady() {
    if (!m_pService) return 1;
    // Waits for the worker to end first, as the points are built from the trades it collected.
    m_pService->WaitNewTradeInfos();
    m_pService->BuildTradePoints();
    if (CDrawGraphView* chart = HostChart()) ShowTradeMarks(*chart);
    return 1;
}

// Replaces all present marks with this one. The inner scope gives the lock back before
// ShowTradeMarks takes it again.
void CNewRightView::MarkSingleTrade(const tagZbptPoint& mark) {
    if (!m_pService) return;
    m_pService->ClearTradePoints();
    {
        std::lock_guard lock(TradePointLock());
        m_pService->TradePoints().push_back(mark);
    }
    if (CDrawGraphView* chart = HostChart()) ShowTradeMarks(*chart);
}

// Returns true when the marks were placed. Without a service, on the quote tab, or when the chart
// shows no trade points, it changes nothing and returns false.
bool CNewRightView::PlaceTradeMarksAgain(CDrawGraphView& chart) {
    if (!m_pService || m_bQuoteTab || !chart.m_bTradePointsShown) return false;
    chart.m_bTradeHistoryWait = false;
    ShowTradeMarks(chart);
    return true;
}

// Runs on each paint of the trade tab, so controls that are already visible are not shown again.
void CNewRightView::ShowTradeTabControls() {
    for (CBitmapButton* button : {m_Buttons.closeType, m_Buttons.openType, m_Buttons.pendingType, m_Buttons.user})
        if (button && !button->IsVisible()) button->Show(ShowCommand::Show);
    if (m_pCycleDlg) {
        m_pCycleDlg->Move(kCyclePlace);
        if (!m_pCycleDlg->IsVisible()) m_pCycleDlg->Show(ShowCommand::Show);
    }
    if (m_pTradeListDlg) {
        const Rect client = ClientRect();
        // The list fills the space down to the tab bar; in a panel too short for it the height
        // becomes 0.
        const Rect place{0, kTradeListTop, client.Width(), std::max(kTradeListTop, client.Height() - kTabBarHeight)};
        // Comparing the size is enough to detect a resize, since the top left corner is constant.
        if (m_pTradeListDlg->WindowRect().Width() != place.Width() ||
            m_pTradeListDlg->WindowRect().Height() != place.Height() || !m_pTradeListDlg->IsVisible())
            m_pTradeListDlg->Move(place);
        if (!m_pTradeListDlg->IsVisible()) m_pTradeListDlg->Show(ShowCommand::Show);
    }
}

// The counterpart for the quote tab: hides what ShowTradeTabControls shows, and leaves the tick
// list alone.
void CNewRightView::ShowQuoteTabControls() {
    for (CBitmapButton* button : {m_Buttons.closeType, m_Buttons.openType, m_Buttons.pendingType, m_Buttons.user})
        if (button && button->IsVisible()) button->Show(ShowCommand::Hide);
    for (Window* dialog : {static_cast<Window*>(m_pCycleDlg), static_cast<Window*>(m_pTradeListDlg)})
        if (dialog && dialog->IsVisible()) dialog->Show(ShowCommand::Hide);
}
