#include "indicators/TargetData.h"

#include "indicators/IndexComparison.h"
#include "indicators/IndicatorCatalogue.h"
#include "indicators/IndicatorTraits.h"
#include "indicators/MovingAverage.h"
#include "indicators/TrendFormulas.h"

namespace {

void LoadPriceAverages(CDrawViewInfo& chart, bool force) {
    for (INDEX_LINE& line : chart.m_IndexMA)
        if (line.m_arValue.empty() || force || chart.m_bMainMADirty)
            CalculateMAL(chart.m_pCurBars, &line, false, AVERAGE_PRICE);
}

void LoadPanes(CDrawViewInfo& chart, const std::vector<PANE>& panes, bool force) {
    for (const PANE pane : panes) {
        const int id = pane.m_nIndexId;
        if (id == INDICATOR_MA || id == INDICATOR_PRICE_AVERAGES) {
            LoadPriceAverages(chart, force);
            continue;
        }
        // The tower's results are records, not lines of values.
        if (id == INDICATOR_TOWER) {
            LoadTowerData(chart, force);
            continue;
        }
        // ZYP reads the index's series from the store beside the chart's own.
        if (id == INDICATOR_ZYP_PRICE || id == INDICATOR_ZYP_VOLUME) {
            INDEX_LINE& line = id == INDICATOR_ZYP_PRICE ? chart.m_IndexZYPPrice : chart.m_IndexZYPVolume;
            if (line.m_arValue.empty() || force || line.m_bDirty) {
                CalculateZYP(chart, &line, id == INDICATOR_ZYP_PRICE);
                line.m_bDirty = 0;
            }
            continue;
        }
        const IndicatorTraits* row = TraitsOf(id);
        if (!row || !row->compute) continue;
        uint8_t& dirty = row->dirty(chart);
        if (LinesOf(*row, chart).line[0].values->empty() || force || dirty) {
            row->compute(chart);
            dirty = 0;
        }
    }
}

}  // namespace

void LoadTargetData(CDrawViewInfo& chart, bool force) { LoadPanes(chart, chart.m_aPane, force); }

void LoadIntradayTargetData(CDrawViewInfo& chart, bool force) { LoadPanes(chart, chart.m_aIntradayPane, force); }

bool HasIndicatorFormula(int id) {
    return id == INDICATOR_MA || id == INDICATOR_PRICE_AVERAGES || id == INDICATOR_TOWER || id == INDICATOR_ZYP_PRICE ||
           id == INDICATOR_ZYP_VOLUME || TraitsOf(id) != nullptr;
}

void LoadTowerData(CDrawViewInfo& chart, bool force) {
    INDEX_TOWER& tower = chart.m_IndexTOWER;
    if (!tower.m_arTower.empty() && !force && !tower.m_bDirty) return;
    CalculateTOWER(chart.m_pCurBars, &tower);
    tower.m_bDirty = 0;
}
