#include "indicators/TargetData.h"

#include "indicators/IndicatorCatalogue.h"
#include "indicators/IndicatorTraits.h"
#include "indicators/MovingAverage.h"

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
    return id == INDICATOR_MA || id == INDICATOR_PRICE_AVERAGES || TraitsOf(id) != nullptr;
}
