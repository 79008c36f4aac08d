#include "indicators/TargetData.h"

#include <functional>

#include "indicators/AverageFormulas.h"
#include "indicators/IndicatorCatalogue.h"
#include "indicators/MovingAverage.h"
#include "indicators/VolumeFormulas.h"

namespace {

// One indicator's formula over the chart, and the array whose emptiness asks
// for a first computation.
struct Formula {
    std::function<void(CDrawViewInfo&)> run;
    std::function<bool(const CDrawViewInfo&)> firstArrayEmpty;
    std::function<uint8_t&(CDrawViewInfo&)> dirtyFlag;
};

template <typename Block>
Formula Make(Block CDrawViewInfo::*block, void (*calculate)(const BarSeries*, Block*),
             const IndicatorValues& (*firstArray)(const Block&)) {
    return Formula{[block, calculate](CDrawViewInfo& chart) { calculate(chart.m_pCurBars, &(chart.*block)); },
                   [block, firstArray](const CDrawViewInfo& chart) { return firstArray(chart.*block).empty(); },
                   [block](CDrawViewInfo& chart) -> uint8_t& { return (chart.*block).m_bDirty; }};
}

template <int Count>
const IndicatorValues& FirstLine(const INDEX_LINES<Count>& block) {
    return block.m_Line[0].m_arValue;
}
const IndicatorValues& Dif(const INDEX_MACD& block) { return block.m_arDif; }
const IndicatorValues& Middle(const INDEX_BAND& block) { return block.m_arMid; }
const IndicatorValues& PercentBB(const INDEX_BB& block) { return block.m_arValue; }
const IndicatorValues& FirstMike(const INDEX_MIKE& block) { return block.m_arWr; }
const IndicatorValues& FirstPair(const INDEX_MABIAS& block) { return block.m_arValue[0]; }

void PriceBias(const BarSeries* bars, INDEX_MABIAS* block) { CalculateMA_BIAS(bars, block, true); }
void VolumeBias(const BarSeries* bars, INDEX_MABIAS* block) { CalculateMA_BIAS(bars, block, false); }

// FIXME: the formulas of the oscillators, the other volume and breadth
// indicators and the directional and range indicators are not written yet;
// their panes keep whatever their blocks hold.
const Formula* FormulaOf(int id) {
    static const Formula kMacd = Make(&CDrawViewInfo::m_IndexMACD, &CalculateMACD, &Dif);
    static const Formula kVolume = Make(&CDrawViewInfo::m_IndexVOL, &CalculateVOLUME, &FirstLine<2>);
    static const Formula kBoll = Make(&CDrawViewInfo::m_IndexBOLL, &CalculateBLJ, &Middle);
    static const Formula kPercentBB = Make(&CDrawViewInfo::m_IndexBB, &CalculateBB, &PercentBB);
    static const Formula kBbi = Make(&CDrawViewInfo::m_IndexBBI, &CalculateBBI, &FirstLine<2>);
    static const Formula kCdp = Make(&CDrawViewInfo::m_IndexCDP, &CalculateCDP, &FirstLine<5>);
    static const Formula kExpma = Make(&CDrawViewInfo::m_IndexEXPMA, &CalculateEXPMA, &FirstLine<2>);
    static const Formula kMike = Make(&CDrawViewInfo::m_IndexMIKE, &CalculateMIKE, &FirstMike);
    static const Formula kPriceBias = Make(&CDrawViewInfo::m_IndexMABIAS, &PriceBias, &FirstPair);
    static const Formula kVolumeBias = Make(&CDrawViewInfo::m_IndexMAVBIAS, &VolumeBias, &FirstPair);
    static const Formula kChannel = Make(&CDrawViewInfo::m_IndexBLJTD, &CalculateBLJTD, &Middle);
    switch (id) {
    case INDICATOR_VOL: return &kVolume;
    case INDICATOR_MACD: return &kMacd;
    case INDICATOR_BOLL: return &kBoll;
    case INDICATOR_PERCENT_BB: return &kPercentBB;
    case INDICATOR_BBI: return &kBbi;
    case INDICATOR_CDP: return &kCdp;
    case INDICATOR_EXPMA: return &kExpma;
    case INDICATOR_MIKE: return &kMike;
    case INDICATOR_MA_BIAS: return &kPriceBias;
    case INDICATOR_MA_VBIAS: return &kVolumeBias;
    case INDICATOR_BLJTD: return &kChannel;
    default: return nullptr;
    }
}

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
        const Formula* formula = FormulaOf(id);
        if (!formula) continue;
        uint8_t& dirty = formula->dirtyFlag(chart);
        if (formula->firstArrayEmpty(chart) || force || dirty) {
            formula->run(chart);
            dirty = 0;
        }
    }
}

}  // namespace

void LoadTargetData(CDrawViewInfo& chart, bool force) { LoadPanes(chart, chart.m_aPane, force); }

void LoadIntradayTargetData(CDrawViewInfo& chart, bool force) { LoadPanes(chart, chart.m_aIntradayPane, force); }

bool HasIndicatorFormula(int id) {
    return id == INDICATOR_MA || id == INDICATOR_PRICE_AVERAGES || FormulaOf(id) != nullptr;
}
