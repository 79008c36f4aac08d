#include "indicators/TargetData.h"

#include <functional>

#include "indicators/AverageFormulas.h"
#include "indicators/IndexComparison.h"
#include "indicators/IndicatorCatalogue.h"
#include "indicators/MovingAverage.h"
#include "indicators/Oscillators.h"
#include "indicators/RangeFormulas.h"
#include "indicators/TrendFormulas.h"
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
const IndicatorValues& OneLine(const INDEX_LINE& block) { return block.m_arValue; }
const IndicatorValues& Pdi(const INDEX_DMI& block) { return block.m_arPdi; }
const IndicatorValues& FirstRsi(const INDEX_RSI& block) { return block.m_arRsi[0]; }
const IndicatorValues& Mtm(const INDEX_MTM& block) { return block.m_arMtm; }
const IndicatorValues& FirstWr(const INDEX_WMS& block) { return block.m_arWr[0]; }
const IndicatorValues& KdjK(const INDEX_KDJ& block) { return block.m_arK; }
const IndicatorValues& KdK(const INDEX_KD& block) { return block.m_arK; }
const IndicatorValues& FirstBias(const INDEX_BIAS& block) { return block.m_arBias[0]; }
const IndicatorValues& FirstVrsi(const INDEX_VRSI& block) { return block.m_arVrsi[0]; }
const IndicatorValues& Cho(const INDEX_CHO& block) { return block.m_arValue; }
const IndicatorValues& Mass(const INDEX_MASS& block) { return block.m_arValue; }
const IndicatorValues& Dk(const INDEX_DK& block) { return block.m_arDk; }

// The tower's first array holds records, not values: it asks for a first
// computation when it is empty.
Formula TowerFormula() {
    return Formula{[](CDrawViewInfo& chart) { CalculateTOWER(chart.m_pCurBars, &chart.m_IndexTOWER); },
                   [](const CDrawViewInfo& chart) { return chart.m_IndexTOWER.m_arTower.empty(); },
                   [](CDrawViewInfo& chart) -> uint8_t& { return chart.m_IndexTOWER.m_bDirty; }};
}

// ZYP reads the index's series from the store beside the chart's own.
Formula ZypFormula(INDEX_LINE CDrawViewInfo::*block, bool price) {
    return Formula{[block, price](CDrawViewInfo& chart) { CalculateZYP(chart, &(chart.*block), price); },
                   [block](const CDrawViewInfo& chart) { return (chart.*block).m_arValue.empty(); },
                   [block](CDrawViewInfo& chart) -> uint8_t& { return (chart.*block).m_bDirty; }};
}

void PriceBias(const BarSeries* bars, INDEX_MABIAS* block) { CalculateMA_BIAS(bars, block, true); }
void VolumeBias(const BarSeries* bars, INDEX_MABIAS* block) { CalculateMA_BIAS(bars, block, false); }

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
    static const Formula kCash = Make(&CDrawViewInfo::m_IndexCASH, &CalculateCASH, &FirstLine<2>);
    static const Formula kRsi = Make(&CDrawViewInfo::m_IndexRSI, &CalculateRSI, &FirstRsi);
    static const Formula kKdj = Make(&CDrawViewInfo::m_IndexKDJ, &CalculateKDJ, &KdjK);
    static const Formula kMtm = Make(&CDrawViewInfo::m_IndexMTM, &CalculateMTM, &Mtm);
    static const Formula kBias = Make(&CDrawViewInfo::m_IndexBIAS, &CalculateBIAS, &FirstBias);
    static const Formula kWms = Make(&CDrawViewInfo::m_IndexWMS, &CalculateWMS, &FirstWr);
    static const Formula kDmi = Make(&CDrawViewInfo::m_IndexDMI, &CalculateDMI, &Pdi);
    static const Formula kVrsi = Make(&CDrawViewInfo::m_IndexVRSI, &CalculateVRSI, &FirstVrsi);
    static const Formula kPsy = Make(&CDrawViewInfo::m_IndexPSY, &CalculatePSY, &FirstLine<2>);
    static const Formula kArbr = Make(&CDrawViewInfo::m_IndexARBR, &CalculateAR_BR, &FirstLine<2>);
    static const Formula kVr = Make(&CDrawViewInfo::m_IndexVR, &CalculateVR, &FirstLine<2>);
    static const Formula kObv = Make(&CDrawViewInfo::m_IndexOBV, &CalculateOBV, &FirstLine<2>);
    static const Formula kSar = Make(&CDrawViewInfo::m_IndexSAR, &CalculateSAR, &OneLine);
    static const Formula kTower = TowerFormula();
    static const Formula kTapi = Make(&CDrawViewInfo::m_IndexTAPI, &CalculateTAPI, &OneLine);
    static const Formula kDk = Make(&CDrawViewInfo::m_IndexDK, &CalculateDK, &Dk);
    static const Formula kMass = Make(&CDrawViewInfo::m_IndexMASS, &CalculateMASS, &Mass);
    static const Formula kCho = Make(&CDrawViewInfo::m_IndexCHO, &CalculateCHO, &Cho);
    static const Formula kSm = Make(&CDrawViewInfo::m_IndexSM, &CalculateSM, &OneLine);
    static const Formula kSmi = Make(&CDrawViewInfo::m_IndexSMI, &CalculateSMI, &OneLine);
    static const Formula kZypPrice = ZypFormula(&CDrawViewInfo::m_IndexZYPPrice, true);
    static const Formula kZypVolume = ZypFormula(&CDrawViewInfo::m_IndexZYPVolume, false);
    static const Formula kOsc = Make(&CDrawViewInfo::m_IndexOSC, &CalculateOSC, &OneLine);
    static const Formula kHotpoint = Make(&CDrawViewInfo::m_IndexHOTPOINT, &CalculateHOTPOINT, &OneLine);
    static const Formula kKd = Make(&CDrawViewInfo::m_IndexKD, &CalculateKD, &KdK);
    switch (id) {
    case INDICATOR_VOL: return &kVolume;
    case INDICATOR_CASH: return &kCash;
    case INDICATOR_RSI: return &kRsi;
    case INDICATOR_KDJ: return &kKdj;
    case INDICATOR_MTM: return &kMtm;
    case INDICATOR_MACD: return &kMacd;
    case INDICATOR_BIAS: return &kBias;
    case INDICATOR_WMS: return &kWms;
    case INDICATOR_DMI: return &kDmi;
    case INDICATOR_VRSI: return &kVrsi;
    case INDICATOR_PSY: return &kPsy;
    case INDICATOR_ARBR: return &kArbr;
    case INDICATOR_VR: return &kVr;
    case INDICATOR_OBV: return &kObv;
    case INDICATOR_SAR: return &kSar;
    case INDICATOR_TOWER: return &kTower;
    case INDICATOR_TAPI: return &kTapi;
    case INDICATOR_DK: return &kDk;
    case INDICATOR_MASS: return &kMass;
    case INDICATOR_CHO: return &kCho;
    case INDICATOR_SM: return &kSm;
    case INDICATOR_SMI: return &kSmi;
    case INDICATOR_ZYP_PRICE: return &kZypPrice;
    case INDICATOR_ZYP_VOLUME: return &kZypVolume;
    case INDICATOR_OSC: return &kOsc;
    case INDICATOR_HOTPOINT: return &kHotpoint;
    case INDICATOR_KD: return &kKd;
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

void LoadTowerData(CDrawViewInfo& chart, bool force) {
    INDEX_TOWER& tower = chart.m_IndexTOWER;
    if (!tower.m_arTower.empty() && !force && !tower.m_bDirty) return;
    CalculateTOWER(chart.m_pCurBars, &tower);
    tower.m_bDirty = 0;
}

bool HasIndicatorFormula(int id) {
    return id == INDICATOR_MA || id == INDICATOR_PRICE_AVERAGES || FormulaOf(id) != nullptr;
}
