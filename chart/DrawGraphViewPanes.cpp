// The chart's pane commands: an indicator put into the current pane by its
// command, a pane added by the choice dialog, the parameter sheet of the
// current pane's indicator and the value range typed for it.
#include <algorithm>

#include "chart/ChartMessages.h"
#include "chart/ChartSettings.h"
#include "chart/DlgInsertIndex.h"
#include "chart/DrawGraphView.h"
#include "chart/IndexPropSheet.h"
#include "chart/IndicatorMenu.h"
#include "chart/ChartKind.h"
#include "chart/SetYCoordinateDlg.h"
#include "indicators/IndicatorCatalogue.h"
#include "indicators/IndicatorIdentity.h"
#include "platform/ui/Messages.h"

namespace {

void PushHistory() {
    if (PageHost* host = TheChartServices().pageHost) host->PushPageHistory();
}

void MarkPageModified() {
    if (PageHost* host = TheChartServices().pageHost) host->MarkPageModified();
}

// The indicators the chart's menu lists, in id order: those with a command.
const std::vector<IndicatorIdentity>& MenuRows() {
    // Built on the first call and unchanged after, so MenuRowOf can hand out pointers into it that
    // stay valid between commands.
    static const std::vector<IndicatorIdentity> kRows = [] {
        std::vector<IndicatorIdentity> rows;
        for (const IndicatorIdentity& row : AllIndicatorIdentities())
            if (row.menuCommand) rows.push_back(row);
        return rows;
    }();
    return kRows;
}

const IndicatorIdentity* MenuRowOf(uint32_t command) {
    for (const IndicatorIdentity& row : MenuRows())
        if (row.menuCommand == command) return &row;
    return nullptr;
}

// A new pane `added` into the list: one pane is split at num/den of its
// height (the new pane below, after `after`); with more, the sub-pane area
// is shared out evenly and the new pane, last, takes the remainder.
void PlaceAddedPane(std::vector<PANE>& panes, size_t after, PANE added, int num, int den) {
    // Heights are multiplied before the division, so the integer split keeps its precision: a pane
    // from 0 to 300 split at 2/3 ends at 200, and the new pane takes 200 to 300.
    if (panes.size() == 1) {
        PANE& only = panes.front();
        const int32_t split = only.m_rcAlloc.top + (only.m_rcAlloc.bottom - only.m_rcAlloc.top) * num / den;
        added.m_rcAlloc.top = split;
        added.m_rcAlloc.bottom = only.m_rcAlloc.bottom;
        only.m_rcAlloc.bottom = split;
        // The insert can reallocate the list and leave `only` dangling, so the old pane's new
        // bottom is written before it.
        panes.insert(panes.begin() + static_cast<std::ptrdiff_t>(after) + 1, added);
        return;
    }
    const int32_t areaTop = panes[1].m_rcAlloc.top, areaBottom = panes.back().m_rcAlloc.bottom;
    // The list's size counts the price pane but not yet the new one, which makes it the number of
    // sub panes after the addition. With three panes and a sub-pane area from 200 to 400 the share
    // is 66: the old two get 200 to 266 and 266 to 332, the new one 332 to 400.
    const int32_t share = (areaBottom - areaTop) / static_cast<int32_t>(panes.size());
    int32_t top = areaTop;
    // Starts at 1 because the price pane keeps its height; `after`, `num` and `den` play no part
    // on this path.
    for (size_t i = 1; i < panes.size(); ++i, top += share) {
        panes[i].m_rcAlloc.top = top;
        panes[i].m_rcAlloc.bottom = top + share;
    }
    added.m_rcAlloc.top = top;
    added.m_rcAlloc.bottom = areaBottom;
    panes.push_back(added);
}

// The price pane counts towards this limit, which InsertPane and AddPaneWithIndex both check
// before adding.
constexpr size_t kMostPanes = 8;

}  // namespace

std::vector<IndicatorMenuEntry> IndicatorMenuEntries() {
    std::vector<IndicatorMenuEntry> entries;
    for (const IndicatorIdentity& row : MenuRows()) entries.push_back({row.menuCommand, row.menuLabel});
    return entries;
}

// The two kinds of pane exclude each other: pane 0 takes only indicators marked pricePaneOnly, and
// the other panes take only the rest. An unknown id, or a chart without view info, counts as not
// marked and is refused in pane 0.
bool CDrawGraphView::IsIndexAllowedInPane(int id, int pane) const {
    const IndicatorIdentity* row = IdentityOf(id);
    const bool mainOnly = ViewInfo() && row && row->pricePaneOnly;
    return pane == 0 ? mainOnly : !mainOnly;
}

bool CDrawGraphView::UpdateIndicatorCommand(platform::ui::CommandState& state) const {
    const IndicatorIdentity* row = MenuRowOf(state.id);
    if (!row) return false;
    const bool tickCycle = m_pCycle && *m_pCycle == DATATYPE_TICK;
    const bool shown = m_pCurIndexId && *m_pCurIndexId == row->id;
    // An entry is enabled when its indicator is not the current one and suits the cycle: tick
    // indicators on the tick cycle, the others on the other cycles.
    state.Enable(!shown && tickCycle == IsTickIndicator(row->id));
    return true;
}

// The result says whether the command belongs to an indicator, not whether it took effect: a
// command refused for its pane still returns true, so RunPaneCommand looks no further.
bool CDrawGraphView::RunIndicatorCommand(uint32_t command) {
    const IndicatorIdentity* row = MenuRowOf(command);
    if (!row) return false;
    WritePaceTrail(row->trail);
    if (row->paneChecked && (!m_pCurPane || !IsIndexAllowedInPane(row->id, *m_pCurPane))) return true;
    // History is pushed ahead of the change, while the pane still has its old indicator.
    if (row->keepsHistory) PushHistory();
    OnSelectIndex(row->id);
    return true;
}

// AddPaneCommandSpans and RunPaneCommand both read this table, so a row added here is registered
// and dispatched together. The rows are static, which keeps the returned span valid.
std::span<const CDrawGraphView::PaneDialogCommand> CDrawGraphView::PaneDialogCommands() {
    static constexpr PaneDialogCommand kCommands[] = {
        {ID_INDEX_PARAM, [](CDrawGraphView& view) { view.OnIndexParam(); }},
        {ID_INSERT_PANE, [](CDrawGraphView& view) { view.InsertPane(); }},
    };
    return kCommands;
}

void CDrawGraphView::AddPaneCommandSpans(platform::ui::CommandSpans& spans) {
    platform::ui::AddCommandRows(spans, MenuRows(), [](const IndicatorIdentity& row) { return row.menuCommand; });
    platform::ui::AddCommandRows(spans, PaneDialogCommands(), [](const PaneDialogCommand& row) { return row.id; });
}

// Indicator commands are tried first, then the dialog table; false tells the caller that neither
// knows the command.
bool CDrawGraphView::RunPaneCommand(uint32_t command) {
    if (RunIndicatorCommand(command)) return true;
    for (const PaneDialogCommand& row : PaneDialogCommands())
        if (row.id == command) {
            row.run(*this);
            return true;
        }
    return false;
}

// Returns true only when the current pane took an indicator and was redrawn. False covers
// refusals, but also the two branches that start a data load after m_pCurIndexId has already
// changed, so false does not mean that nothing happened.
bool CDrawGraphView::OnSelectIndex(int id) {
    if (!IsBound() || !m_pPanes || !m_pCurPane || !m_pCurIndexId) return false;
    const int current = *m_pCurPane;
    if (current < 0 || current >= static_cast<int>(m_pPanes->size())) return false;
    const ChartKind type = Kind();
    if (type == ChartKind::TickTrend || type == ChartKind::TimeSharingDay) return false;
    const int cycle = *m_pCycle;
    if (cycle == DATATYPE_TICK) {
        if (!IsTickIndicator(id)) return false;
        *m_pCurIndexId = id;
    } else if ((cycle >= 1 && cycle <= 16) || cycle == DATATYPE_TIME_SHARING) {
        *m_pCurIndexId = id;
        // The price averages need intraday data, so this branch prepares it and leaves before the
        // pane's own m_nIndexId is written.
        if (id == INDICATOR_PRICE_AVERAGES) {
            PrepareIntradayData();
            return false;
        }
        // A negative id or a tick indicator on a cycle other than tick loads the tick cycle
        // instead of changing the pane here.
        if (id < 0 || IsTickIndicator(id)) {
            LoadCycleTik();
            return false;
        }
    }
    PANE& pane = (*m_pPanes)[static_cast<size_t>(current)];
    pane.m_nIndexId = *m_pCurIndexId;
    if (pane.m_nIndexId == INDICATOR_MA) pane.m_nExtra = 0;
    // CDP is the one indicator that clears the flag; AddPaneWithIndex follows the same rule, and
    // the two must stay alike.
    pane.m_nFlag = pane.m_nIndexId == INDICATOR_CDP ? 0 : 1;
    RecomputeIndicators(false);
    DrawBuffer();
    RedrawNow();
    return true;
}

bool CDrawGraphView::InsertPane() {
    if (!IsBound() || !m_pPanes || !m_pCurPane) return false;
    const ChartKind type = Kind();
    if (IsTimeSharingPage(type) || type == ChartKind::TickTrend || m_pPanes->size() >= kMostPanes || m_pPanes->empty()) return false;
    // The current pane may lie outside the list, so it is brought into range; the clamp relies on
    // the check above that the list is not empty.
    const int current = std::clamp<int>(*m_pCurPane, 0, static_cast<int>(m_pPanes->size()) - 1);
    // The dialog works on a copy, so cancelling it leaves the chart's panes as they were.
    PANE chosen = (*m_pPanes)[static_cast<size_t>(current)];
    CDlg_InsertIndex dialog;
    dialog.m_pPane = &chosen;
    if (dialog.DoModal() != platform::ui::IDOK) return false;
    // Pushed only after OK, so a cancelled dialog adds no history step, and before the list
    // changes.
    PushHistory();
    PlaceAddedPane(*m_pPanes, static_cast<size_t>(current), chosen, 1, 2);
    MarkPageModified();
    RecomputeKLineIndicators(true);
    RelayoutPanes(m_cxClient, m_cyClient);
    DrawBuffer();
    RedrawNow();
    return true;
}

// Here `pane` matters only when a single pane is split; with more, the new pane goes last. An
// empty list gets no pane, yet the recomputation, the redraw and the page's modified mark still
// follow.
void CDrawGraphView::AddPaneWithIndex(int pane, int id) {
    if (!IsBound() || !m_pPanes || m_pPanes->size() >= kMostPanes) return;
    std::vector<PANE>& panes = *m_pPanes;
    if (!panes.empty()) {
        // Copying the last pane carries over the fields not set here; PlaceAddedPane then replaces
        // the copied top and bottom.
        PANE added = panes.back();
        added.m_nIndexId = id;
        added.m_nFlag = id == INDICATOR_CDP ? 0 : 1;
        // The compact chart's first sub pane takes the bottom third.
        const bool third = Kind() == ChartKind::TQDay;
        PlaceAddedPane(panes, static_cast<size_t>(std::clamp(pane, 0, static_cast<int>(panes.size()) - 1)), added,
                       third ? 2 : 1, third ? 3 : 2);
    }
    RecomputeIndicators(true);
    DrawBuffer();
    RedrawNow();
    MarkPageModified();
}

// True tells the caller to go on and build its layout from one pane. False means that the two
// wanted panes are already in place, or that the list is empty. The callers check m_pPanes and
// m_pCurPane first, since both are used here unchecked.
bool CDrawGraphView::CollapseToOnePane(int id, int keptFirst, int keptSecond) {
    std::vector<PANE>& panes = *m_pPanes;
    if (panes.size() == 2 && panes[0].m_nIndexId == keptFirst && panes[1].m_nIndexId == keptSecond) return false;
    if (panes.size() > 1) {
        // The first pane takes over the height of those below it, which has to be read before they
        // are dropped.
        panes[0].m_rcAlloc.bottom = panes.back().m_rcAlloc.bottom;
        // Drawn objects are removed while their panes still exist. The unsigned counter stops at
        // 1, so it never wraps below zero and pane 0 keeps its objects.
        for (size_t pane = panes.size() - 1; pane >= 1; --pane) RemovePaneGraphs(static_cast<int>(pane));
        panes.resize(1);
        *m_pCurPane = 0;
        // Set only when panes were really removed: a chart that already had one pane keeps its
        // indicator here, and the caller's OnSelectIndex follows.
        panes[0].m_nIndexId = id;
    }
    return panes.size() == 1;
}

void CDrawGraphView::RemovePaneGraphs(int pane) {
    CDrawViewInfo* info = ViewInfo();
    if (!info || !m_pCycle) return;
    // The time-sharing objects are drawn on the intraday panes, or on the
    // chart's panes while it has none of its own.
    const bool intraday = m_pPanes == &info->m_aIntradayPane || *m_pCycle == DATATYPE_TIME_SHARING;
    m_pGraphTool->RemovePaneGraphs(intraday ? info->m_lstGraph2 : info->m_lstGraph, pane);
}

void CDrawGraphView::ChangeRealView() {
    if (!IsBound() || !m_pPanes || !m_pCurPane) return;
    if (!CollapseToOnePane(INDICATOR_MA, INDICATOR_PRICE_AVERAGES, INDICATOR_VOL)) return;
    OnSelectIndex(INDICATOR_MA);
    // NOTE: the news-panel page mode that would take MACD here is not built.
    if (g_bShowSubPanes) AddPaneWithIndex(0, INDICATOR_KDJ);
}

void CDrawGraphView::ChangeIntradayView() {
    CDrawViewInfo* info = ViewInfo();
    if (!info || !m_pCurPane || !m_pCycle) return;
    // The switch comes first because CollapseToOnePane, OnSelectIndex and AddPaneWithIndex all
    // work through m_pPanes. An empty intraday list starts as a copy of the chart's own panes.
    m_pPanes = &info->m_aIntradayPane;
    if (info->m_aIntradayPane.empty()) info->m_aIntradayPane = info->m_aPane;
    if (!CollapseToOnePane(INDICATOR_PRICE_AVERAGES, INDICATOR_PRICE_AVERAGES, INDICATOR_VOL)) return;
    *m_pCycle = DATATYPE_TIME_SHARING;
    // OnSelectIndex branches on the cycle, so the time-sharing cycle is set just before it.
    OnSelectIndex(INDICATOR_PRICE_AVERAGES);
    if (!g_bShowSubPanes) return;
    // Outside the compact chart, a single pane from 0 to 400 is first halved, volume taking 200 to
    // 400; MACD then shares that area, leaving volume 200 to 300 and MACD 300 to 400.
    AddPaneWithIndex(0, INDICATOR_VOL);
    AddPaneWithIndex(0, INDICATOR_MACD);
}

void CDrawGraphView::SetTickPanes() {
    if (!IsBound() || !m_pPanes || !m_pCurPane) return;
    if (!CollapseToOnePane(INDICATOR_TIK, INDICATOR_TIK, INDICATOR_TIK_VOLUME)) return;
    OnSelectIndex(INDICATOR_TIK);
    AddPaneWithIndex(0, INDICATOR_TIK_VOLUME);
}

void CDrawGraphView::OnIndexParam() {
    WritePaceTrail("CDrawGraphView指标参数");
    if (!IsBound() || !m_pCurIndexId) return;
    // A pane squeezed to the chart's left edge takes a typed range instead.
    if (InputPane().rect.right < 5 && m_rcChart.right > 5) {
        m_bUserRange = true;
        SetPaneValueRange();
        RedrawAfterParameters();
        return;
    }
    CDrawViewInfo& info = *ViewInfo();
    CIndex_PropSheet sheet(this, g_nSkinType);
    // NOTE: an id above 39 (the price pane's MA set) has no page, so no sheet opens.
    if (!sheet.InitFromChart(info, *m_pCurIndexId, Palette().m_crColors)) return;
    sheet.DoModal();
    // Any result but 1 leaves before ApplyTo, so neither parameters nor colours are taken over.
    if (sheet.m_nResult != 1) return;
    sheet.ApplyTo();
    if (PageHost* host = TheChartServices().pageHost) host->SetPageColors(*this, sheet.ChosenColors());
    MarkPageModified();
    RedrawAfterParameters();
}

void CDrawGraphView::RedrawAfterParameters() {
    RecomputeIndicators(true);
    DrawBuffer();
    RedrawNow();
    // The parameters are every chart's: the others recompute with them.
    if (const auto& redrawAll = TheChartServices().redrawChartViews) redrawAll();
}

void CDrawGraphView::SetPaneValueRange() {
    if (!IsBound() || !m_pPanes || !m_pCurPane) return;
    const int current = *m_pCurPane;
    if (current < 0 || current >= static_cast<int>(m_pPanes->size())) return;
    PANE& pane = (*m_pPanes)[static_cast<size_t>(current)];
    const double scale = GetIndexScale(pane.m_nIndexId);
    CSetYCoordinateDlg dialog;
    if (!dialog.LoadPaneRange(*m_pPanes, current, scale)) return;
    if (dialog.DoModal() != platform::ui::IDOK) return;
    // The typed bounds are in the title's units and are scaled back to the pane's values: with a
    // scale of 100, a typed 12.5 is stored as 1250.
    const double maximum = dialog.m_dTop * scale, minimum = dialog.m_dBottom * scale;
    // Checked before the first write, so a refused range leaves the pane's old one whole.
    if (!AcceptsPaneRange(static_cast<int>(m_pPanes->size()), pane.m_dRangeMin, pane.m_dRangeMax, minimum, maximum))
        return;
    pane.m_dRangeMin = minimum;
    pane.m_dRangeMax = maximum;
    // The span is stored beside its two ends, so the three must change together: 1000 to 1250
    // gives 250.
    pane.m_fRangeScale = static_cast<float>(maximum - minimum);
    // The range is remembered with both pane and indicator, not with the pane alone.
    m_typedRange = {current, pane.m_nIndexId};
}
