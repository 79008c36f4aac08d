// The frame's side of the history download: what the charts ask for and the
// news titles of the start and the news timer.
#include "app/MainFrame.h"
#include "chart/ChartNode.h"
#include "chart/DrawGraphView.h"
#include "feed/CurrentViewOfCode.h"
#include "feed/FeedFlags.h"
#include "history/ToolOfNewHistoryServer.h"
#include "market/StoreLinks.h"

namespace {

bool IsOnline() { return g_bLoggedIn != 0 && IsAgentConnected(); }

int PageTypeOf(const CDrawGraphView& view) { return view.Node() ? view.Node()->m_nPageViewType : 0; }

}  // namespace

void CMainFrame::RequestChartHistory(CDrawGraphView& view, int mode) {
    // A chart in a real-time page registers with the page too, whose
    // collection then subscribes for both.
    view.RegisterHistoryNeeds(mode);
    if (mode == 0 || PageTypeOf(view) == 26) {
        view.ResubscribeCodes();
        return;
    }
    view.HoldEndOffsetForHistory(mode);
    RequestCodeHistory(view.Codes().GetFirst(), mode);
}

int CMainFrame::RequestCodeHistory(const VIEW_CODE& entry, int mode) {
    if (!IsOnline() || entry.code.empty()) return 0;
    g_CurrentViewOfCode.SetViewCodes({entry});
    return HistoryClient().RequestViewData(mode == 1 ? 2 : 3);
}

void CMainFrame::RequestNewsTitlesIfOnline() {
    if (IsOnline()) HistoryClient().RequestNewsTitles();
}
