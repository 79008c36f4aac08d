#pragma once
// The parameter and result blocks of the technical indicators inside the
// chart data model. Each block starts with its recompute flag (1 at
// construction), then its parameters, then its result arrays; the formulas
// that fill the results belong to the indicators.
#include <cstdint>
#include <vector>

using IndicatorValues = std::vector<float>;

// One averaged line: its period, averaging kind (0 simple, 1 exponential,
// 2 weighted) and the bar price it averages (0 open .. 3 close).
struct INDEX_LINE {
    uint8_t m_bDirty = 1;
    int32_t m_nDays = 0;
    int32_t m_nMaType = 0;
    int32_t m_nPriceType = 3;
    uint8_t m_bySpare = 0;
    IndicatorValues m_arValue;
};

template <int LineCount>
struct INDEX_LINES {
    uint8_t m_bDirty = 1;
    INDEX_LINE m_Line[LineCount];
};

struct INDEX_MACD {
    uint8_t m_bDirty = 1;
    int32_t m_nShort = 0;
    int32_t m_nLong = 0;
    int32_t m_nSignal = 0;
    IndicatorValues m_arDif, m_arDea;
};

struct INDEX_DMI {
    uint8_t m_bDirty = 1;
    int32_t m_nDays = 0;
    IndicatorValues m_arPdi, m_arMdi, m_arAdx, m_arAdxr;
};

struct INDEX_RSI {
    uint8_t m_bDirty = 1;
    int32_t m_nDays[3] = {};
    IndicatorValues m_arRsi[3];
};

struct INDEX_MTM {
    uint8_t m_bDirty = 1;
    int32_t m_nDays = 0;
    INDEX_LINE m_MaLine;
    IndicatorValues m_arMtm;
};

struct INDEX_WMS {
    uint8_t m_bDirty = 1;
    int32_t m_nDays[2] = {};
    IndicatorValues m_arWr[2];
};

struct INDEX_KDJ {
    uint8_t m_bDirty = 1;
    int32_t m_nDays = 0;
    int32_t m_nM1 = 0;
    int32_t m_nM2 = 0;
    IndicatorValues m_arK, m_arD, m_arJ;
};

struct INDEX_KD {
    uint8_t m_bDirty = 1;
    int32_t m_nDays = 0;
    int32_t m_nM1 = 0;
    int32_t m_nM2 = 0;
    IndicatorValues m_arK, m_arD;
};

struct INDEX_BIAS {
    uint8_t m_bDirty = 1;
    int32_t m_nDays[2] = {};
    IndicatorValues m_arBias[2];
};

// BOLL and the price channel: a middle line and two bands.
struct INDEX_BAND {
    uint8_t m_bDirty = 1;
    int32_t m_nDays = 0;
    int32_t m_nWidth = 0;
    IndicatorValues m_arMid, m_arUpper, m_arLower;
};

struct INDEX_BB {
    uint8_t m_bDirty = 1;
    int32_t m_nDays = 0;
    int32_t m_nWidth = 0;
    IndicatorValues m_arValue;
};

struct INDEX_VRSI {
    uint8_t m_bDirty = 1;
    int32_t m_nDays[3] = {};
    IndicatorValues m_arVrsi[3];
};

// The moving-average difference of price or volume: two pairs of periods.
struct INDEX_MABIAS {
    uint8_t m_bDirty = 1;
    int32_t m_nPair[2][2] = {};
    IndicatorValues m_arValue[2];
};

struct INDEX_CHO {
    uint8_t m_bDirty = 1;
    int32_t m_nDays1 = 0;
    int32_t m_nDays2 = 0;
    IndicatorValues m_arValue;
};

struct INDEX_MIKE {
    uint8_t m_bDirty = 1;
    int32_t m_nDays = 0;
    IndicatorValues m_arWr, m_arMr, m_arSr, m_arWs, m_arMs, m_arSs;
};

struct INDEX_MASS {
    uint8_t m_bDirty = 1;
    int32_t m_nDays = 0;
    int32_t m_nParam2 = 0;  // the sheet's hidden second field; no formula uses it
    IndicatorValues m_arValue;
};

struct INDEX_DK {
    uint8_t m_bDirty = 1;
    int32_t m_nDays1 = 0;
    int32_t m_nDays2 = 0;
    IndicatorValues m_arDk, m_arMa1, m_arMa2;
};

#pragma pack(push, 1)
struct TOWER_AUX {
    int32_t m_nFirst;
    int32_t m_nSecond;
    int32_t m_nThird;
};
#pragma pack(pop)
static_assert(sizeof(TOWER_AUX) == 12);

struct INDEX_TOWER {
    uint8_t m_bDirty = 1;
    std::vector<TOWER_AUX> m_arTower;
};
