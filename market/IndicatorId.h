#pragma once
// The indicators a chart pane can show, by the number its PANE record and
// the page files store: the numbers are the files', never to be reordered.
#include <cstdint>

enum IndicatorId : int32_t {
    INDICATOR_MA = 0,
    INDICATOR_VOL = 1,
    INDICATOR_CASH = 2,
    INDICATOR_RSI = 3,
    INDICATOR_KDJ = 4,
    INDICATOR_MTM = 5,
    INDICATOR_MACD = 6,
    INDICATOR_BIAS = 7,
    INDICATOR_BOLL = 8,
    INDICATOR_OPEN_CLOSE = 9,
    INDICATOR_WMS = 10,
    INDICATOR_DMI = 11,
    INDICATOR_VRSI = 12,
    INDICATOR_PERCENT_BB = 13,
    INDICATOR_PSY = 14,
    INDICATOR_ARBR = 15,
    INDICATOR_VR = 16,
    INDICATOR_OBV = 17,
    INDICATOR_BBI = 18,
    INDICATOR_SAR = 19,
    INDICATOR_TOWER = 20,
    INDICATOR_TAPI = 21,
    INDICATOR_CDP = 22,
    INDICATOR_EXPMA = 23,
    INDICATOR_DK = 24,
    INDICATOR_MASS = 25,
    INDICATOR_MIKE = 26,
    INDICATOR_CHO = 27,
    INDICATOR_SM = 28,
    INDICATOR_SMI = 29,
    INDICATOR_ZYP_PRICE = 30,
    INDICATOR_ZYP_VOLUME = 31,
    INDICATOR_OSC = 32,
    INDICATOR_HOTPOINT = 33,
    INDICATOR_MA_BIAS = 34,
    INDICATOR_MA_VBIAS = 35,
    INDICATOR_KD = 36,
    INDICATOR_BLJTD = 37,
    INDICATOR_TIK = 38,
    INDICATOR_TIK_VOLUME = 39,
    INDICATOR_TIK_PRICE_VOLUME = 40,
    INDICATOR_PRICE_AVERAGES = 41,
};

// Ids 38 to 40 belong to the tick cycle only.
constexpr bool IsTickIndicator(int id) { return id >= INDICATOR_TIK && id <= INDICATOR_TIK_PRICE_VOLUME; }
