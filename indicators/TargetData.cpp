/*
 * Dispatches recalculation through the indicator catalogue: a pane's id is looked up with
 * TraitsOf, and the row's load function receives the whole chart and the force flag.
 */
#include "indicators/TargetData.h"

#include "indicators/IndicatorCatalogue.h"
#include "indicators/IndicatorTraits.h"

void LoadPaneIndicators(CDrawViewInfo& chart, const std::vector<PANE>& panes, bool force) {
    for (const PANE& pane : panes)
        if (const IndicatorTraits* row = TraitsOf(pane.m_nIndexId); row && row->load) row->load(chart, force);
}

void LoadTargetData(CDrawViewInfo& chart, bool force) { LoadPaneIndicators(chart, chart.m_aPane, force); }

void LoadIntradayTargetData(CDrawViewInfo& chart, bool force) {
    LoadPaneIndicators(chart, chart.m_aIntradayPane, force);
}

bool HasIndicatorFormula(int id) {
    const IndicatorTraits* row = TraitsOf(id);
    return row && row->load;
}

// The row is used unchecked, so the catalogue must keep a tower row with a load function.
void LoadTowerData(CDrawViewInfo& chart, bool force) { TraitsOf(INDICATOR_TOWER)->load(chart, force); }
