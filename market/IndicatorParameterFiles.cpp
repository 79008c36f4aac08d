#include "market/IndicatorParameterFiles.h"

#include <limits>

#include "market/DrawViewInfo.h"
#include "market/IndicatorId.h"

namespace {

constexpr ValueRange kPeriod{1, 1000};
constexpr ValueRange kAnyLength{0, std::numeric_limits<int32_t>::max()};
constexpr ValueRange kAnyValue{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
constexpr ValueRange kSmoothing{2, 40};
constexpr ValueRange kChannel{1, 400};
constexpr ValueRange kWidth{0, 10};
constexpr ValueRange kStochastic{1, 100};

// A parameter that a missing file leaves as it was.
constexpr std::optional<int32_t> kKept = std::nullopt;

// KDJ's smoothings read below 1 become 3.
void KeepSmoothingsPositive(CDrawViewInfo& chart) {
    if (chart.m_IndexKDJ.m_nM1 < 1) chart.m_IndexKDJ.m_nM1 = 3;
    if (chart.m_IndexKDJ.m_nM2 < 1) chart.m_IndexKDJ.m_nM2 = 3;
}

}  // namespace

std::vector<ParameterFileFields> IndicatorParameterFiles(CDrawViewInfo& chart) {
    INDEX_LINE* ma = chart.m_IndexMA;
    return {
        {"\\exp\\k_line.ar",
         {&ma[0].m_nDays, &ma[1].m_nDays, &ma[2].m_nDays, &ma[3].m_nDays, &ma[4].m_nDays, &ma[5].m_nDays,
          &ma[0].m_nMaType, &ma[1].m_nMaType, &ma[2].m_nMaType, &ma[3].m_nMaType, &ma[4].m_nMaType, &ma[5].m_nMaType,
          &ma[0].m_nPriceType, &ma[1].m_nPriceType, &ma[2].m_nPriceType, &ma[3].m_nPriceType, &ma[4].m_nPriceType,
          &ma[5].m_nPriceType},
         {5, 10, 30, 60, 120, 0},
         {},
         {INDICATOR_MA, INDICATOR_PRICE_AVERAGES},
         {kAnyLength, kAnyLength, kAnyLength, kAnyLength, kAnyLength, kAnyLength, kAnyValue, kAnyValue, kAnyValue,
          kAnyValue, kAnyValue, kAnyValue, kAnyValue, kAnyValue, kAnyValue, kAnyValue, kAnyValue, kAnyValue}},
        {"\\exp\\macd_type.ar", {&chart.m_IndexMACD.m_nSignal, &chart.m_IndexMACD.m_nShort, &chart.m_IndexMACD.m_nLong}, {9, 12, 26}, {},
         {INDICATOR_MACD},
         {kPeriod, kPeriod, kPeriod}},
        {"\\exp\\volume_type.ar", {&chart.m_IndexVOL.m_Line[0].m_nDays, &chart.m_IndexVOL.m_Line[1].m_nDays}, {5, 10}, {},
         {INDICATOR_VOL},
         {kPeriod, kPeriod}},
        {"\\exp\\cash_type.ar", {&chart.m_IndexCASH.m_Line[0].m_nDays, &chart.m_IndexCASH.m_Line[1].m_nDays}, {5, 10}, {},
         {INDICATOR_CASH},
         {kPeriod, kPeriod}},
        {"\\exp\\dmi_type.ar", {&chart.m_IndexDMI.m_nDays}, {14}, {},
         {INDICATOR_DMI},
         {{5, 1000}}},
        {"\\exp\\rsi_type.ar", {&chart.m_IndexRSI.m_nDays[0], &chart.m_IndexRSI.m_nDays[1], &chart.m_IndexRSI.m_nDays[2]},
         {6, 12, 24}, {6, 24, kKept},
         {INDICATOR_RSI},
         {kPeriod, kAnyLength, kAnyLength}},
        {"\\exp\\vrsi_type.ar", {&chart.m_IndexVRSI.m_nDays[0], &chart.m_IndexVRSI.m_nDays[1]}, {6, 14}, {},
         {INDICATOR_VRSI},
         {kPeriod, kPeriod}},
        {"\\exp\\mtm_type.ar", {&chart.m_IndexMTM.m_nDays, &chart.m_IndexMTM.m_MaLine.m_nDays}, {10, 10}, {},
         {INDICATOR_MTM},
         {kPeriod, kPeriod}},
        {"\\exp\\wms_type.ar", {&chart.m_IndexWMS.m_nDays[0], &chart.m_IndexWMS.m_nDays[1]}, {10, 40}, {},
         {INDICATOR_WMS},
         {kPeriod, kPeriod}},
        {"\\exp\\kdj_type.ar", {&chart.m_IndexKDJ.m_nDays, &chart.m_IndexKDJ.m_nM1, &chart.m_IndexKDJ.m_nM2}, {9, 3, 3},
         {9, kKept, kKept},
         {INDICATOR_KDJ},
         {kStochastic, kSmoothing, kSmoothing},
         &KeepSmoothingsPositive},
        {"\\exp\\kd_type.ar", {&chart.m_IndexKD.m_nDays, &chart.m_IndexKD.m_nM1, &chart.m_IndexKD.m_nM2}, {9, 3, 3}, {},
         {INDICATOR_KD},
         {kStochastic, kSmoothing, kSmoothing}},
        {"\\exp\\bias_type.ar", {&chart.m_IndexBIAS.m_nDays[0], &chart.m_IndexBIAS.m_nDays[1]}, {6, 12}, {},
         {INDICATOR_BIAS},
         {kPeriod, kPeriod}},
        {"\\exp\\blj_type.ar", {&chart.m_IndexBOLL.m_nDays, &chart.m_IndexBOLL.m_nWidth}, {26, 2}, {},
         {INDICATOR_BOLL},
         {kChannel, kWidth}},
        {"\\exp\\bljtd_type.ar", {&chart.m_IndexBLJTD.m_nDays, &chart.m_IndexBLJTD.m_nWidth}, {26, 2}, {},
         {INDICATOR_BLJTD},
         {kChannel, kWidth}},
        {"\\exp\\bb_type.ar", {&chart.m_IndexBB.m_nDays, &chart.m_IndexBB.m_nWidth}, {10, 80}, {3, 2},
         {INDICATOR_PERCENT_BB},
         {kPeriod, kPeriod}},
        {"\\exp\\psy_type.ar", {&chart.m_IndexPSY.m_Line[0].m_nDays, &chart.m_IndexPSY.m_Line[1].m_nDays}, {12, 24}, {},
         {INDICATOR_PSY},
         {kPeriod, kPeriod}},
        {"\\exp\\ar_br_type.ar", {&chart.m_IndexARBR.m_Line[0].m_nDays, &chart.m_IndexARBR.m_Line[1].m_nDays}, {26, 10},
         {26, 26},
         {INDICATOR_ARBR},
         {kPeriod, kPeriod}},
        {"\\exp\\ma_bias_price.ar",
         {&chart.m_IndexMABIAS.m_nPair[0][0], &chart.m_IndexMABIAS.m_nPair[0][1], &chart.m_IndexMABIAS.m_nPair[1][0],
          &chart.m_IndexMABIAS.m_nPair[1][1]},
         {3, 6, 6, 12},
         {},
         {INDICATOR_MA_BIAS},
         {kAnyLength, kAnyLength, kAnyLength, kAnyLength}},
        {"\\exp\\ma_bias_volume.ar",
         {&chart.m_IndexMAVBIAS.m_nPair[0][0], &chart.m_IndexMAVBIAS.m_nPair[0][1], &chart.m_IndexMAVBIAS.m_nPair[1][0],
          &chart.m_IndexMAVBIAS.m_nPair[1][1]},
         {3, 6, 6, 12},
         {},
         {INDICATOR_MA_VBIAS},
         {kAnyLength, kAnyLength, kAnyLength, kAnyLength}},
        {"\\exp\\osc_type.ar", {&chart.m_IndexOSC.m_nDays}, {9}, {},
         {INDICATOR_OSC},
         {kPeriod}},
        {"\\exp\\ami_type.ar", {&chart.m_IndexSMI.m_nDays}, {9}, {},
         {INDICATOR_SMI},
         {kPeriod}},
        {"\\exp\\sm_type.ar", {&chart.m_IndexSM.m_nDays}, {9}, {},
         {INDICATOR_SM},
         {kPeriod}},
        {"\\exp\\vr_type.ar", {&chart.m_IndexVR.m_Line[0].m_nDays, &chart.m_IndexVR.m_Line[1].m_nDays}, {20, 30}, {},
         {INDICATOR_VR},
         {kPeriod, kPeriod}},
        {"\\exp\\dbv_type.ar", {&chart.m_IndexOBV.m_Line[0].m_nDays, &chart.m_IndexOBV.m_Line[1].m_nDays}, {20, 30}, {},
         {INDICATOR_OBV},
         {kPeriod, kPeriod}},
        {"\\exp\\bbi_type.ar", {&chart.m_IndexBBI.m_Line[0].m_nDays, &chart.m_IndexBBI.m_Line[1].m_nDays}, {24, 24}, {},
         {INDICATOR_BBI},
         {kPeriod, kPeriod}},
        {"\\exp\\sar_type.ar", {&chart.m_IndexSAR.m_nDays}, {20}, {},
         {INDICATOR_SAR},
         {kStochastic}},
        // EXPMA's lengths are fixed: no file, set at every read.
        {"", {&chart.m_IndexEXPMA.m_Line[0].m_nDays, &chart.m_IndexEXPMA.m_Line[1].m_nDays}, {12, 50}, {},
         {INDICATOR_EXPMA},
         {}},
        {"\\exp\\dk_type.ar", {&chart.m_IndexDK.m_nDays1, &chart.m_IndexDK.m_nDays2}, {5, 10}, {},
         {INDICATOR_DK},
         {kChannel, kWidth}},
        {"\\exp\\mass_type.ar", {&chart.m_IndexMASS.m_nDays}, {27}, {},
         {INDICATOR_MASS},
         {kPeriod}},
        {"\\exp\\mike_type.ar", {&chart.m_IndexMIKE.m_nDays}, {10}, {},
         {INDICATOR_MIKE},
         {kChannel}},
        {"\\exp\\cho_type.ar", {&chart.m_IndexCHO.m_nDays1, &chart.m_IndexCHO.m_nDays2}, {2, 3}, {},
         {INDICATOR_CHO},
         {kPeriod, kPeriod}},
    };
}

