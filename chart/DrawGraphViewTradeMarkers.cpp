// The trades of a community member on the chart's price pane: the cycle
// that suits their span, the bars shown for them and a marker per trade.
#include <algorithm>
#include <cstdlib>

#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
#include "chart/ChartKind.h"
#include "chart/TradeMarkers.h"
#include "drawing/Graph.h"
#include "drawing/GraphTool.h"

namespace {

bool IsTradeMarker(const CDrawnObject* object) { return dynamic_cast<const CZbptValue*>(object) != nullptr; }

}  // namespace

void CDrawGraphView::RemoveTradeMarkers() {
    CGraphTool::GraphList* list = m_pGraphTool ? m_pGraphTool->BoundList() : nullptr;
    if (!list) return;
    for (auto it = list->begin(); it != list->end();) {
        if (!IsTradeMarker(*it)) {
            ++it;
            continue;
        }
        if (m_pGraphTool->m_pCurGraph == *it) m_pGraphTool->m_pCurGraph = nullptr;
        delete *it;
        it = list->erase(it);
    }
}

void CDrawGraphView::AddTradeMarker(double bar, double price, const std::string& label) {
    CGraphTool::GraphList* list = m_pGraphTool ? m_pGraphTool->BoundList() : nullptr;
    if (!list) return;
    m_pGraphTool->m_nDrawTool = kToolTradeMarker;
    auto marker = std::make_unique<CZbptValue>();
    marker->m_BoundRect = m_rcGraphDefault;
    marker->m_strText = label;
    marker->m_LgPoint[0][0] = bar;
    marker->m_LgPoint[1][0] = price;
    marker->m_nPointCount = 1;
    marker->m_nPane = m_pCurPane ? *m_pCurPane : 0;
    marker->m_nDrawType = kToolTradeMarker;
    marker->m_nCycle = *m_pCycle;
    marker->m_strCode = *m_pCode;
    marker->m_bShowValue = 1;
    marker->m_bSelected = 1;
    marker->m_pView = &GraphHostOf();
    m_pGraphTool->m_pCurGraph = marker.get();
    list->push_back(marker.release());
    // The marker's pixel point follows its logical one in the current pane.
    m_pGraphTool->RemapGraphs();
}

int CDrawGraphView::ShowTradePoints(const std::vector<tagZbptPoint>& trades) {
    const ChartKind type = Kind();
    if (!IsBound() || trades.empty() || IsTimeSharingPage(type)) return 0;
    const std::optional<TradeTime> first = ParseTradeTime(trades.front().time);
    const std::optional<TradeTime> last = ParseTradeTime(trades.back().time);
    // NOTE: trades whose first or last time is no time place nothing.
    if (!first || !last) return 0;
    if (Exists()) SetFocus();
    const int cycle = TradeCycleOf(TradeSpanSeconds(*first, *last));
    if (cycle == DATATYPE_MIN30 && *m_pCycle != DATATYPE_MIN30) OnCycleMin30();
    if (cycle == DATATYPE_DAY && *m_pCycle != DATATYPE_DAY) OnCycleDay();
    m_bTradeHistoryWait = true;
    m_bTradePointsShown = true;
    if (!m_pBars) return 0;
    const BarSeries& bars = *m_pBars;
    m_bTradeHistoryWait = false;
    if (cycle == DATATYPE_DAY && !bars.empty()) {
        const stock& oldest = bars.front();
        const bool older = std::make_tuple(static_cast<int>(oldest.year), static_cast<int>(oldest.month),
                                           static_cast<int>(oldest.day)) >
                           std::make_tuple(first->year, first->month, first->day);
        if (older) {
            m_bTradeHistoryWait = true;
            if (TheChartServices().requestHistory) TheChartServices().requestHistory(*this, 1);
        }
    }
    const int shown = TradeDisplayCount(BarsSinceTrade(bars, *first, cycle));
    int placed = 0;
    if (g_bManualDisplayCount) {
        *m_pDisplayCount = std::max(shown, 1);
        // NOTE: a series shorter than the count starts at its first bar; the
        // markers are placed all the same.
        *m_pFirstBar = std::max(static_cast<int>(bars.size()) - *m_pDisplayCount, 0);
        RemoveTradeMarkers();
        for (auto it = trades.rbegin(); it != trades.rend(); ++it) {
            const std::optional<TradeTime> at = ParseTradeTime(it->time);
            const int bar = at ? TradeBarIndex(bars, *at, cycle) : -1;
            if (bar < 0) continue;
            AddTradeMarker(bar, std::atof(it->price.c_str()), it->label);
            ++placed;
        }
    } else if (m_pBarGap && m_pBarWidth) {
        // Without a requested count the bars only widen.
        if (*m_pBarGap == 0)
            *m_pBarGap = 1;
        else if (InputPane().rect.Width() > *m_pBarWidth + 2)
            *m_pBarWidth += 2;
    }
    DrawBuffer();
    RedrawNow();
    return placed;
}
