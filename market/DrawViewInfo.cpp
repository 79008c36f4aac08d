#include "market/DrawViewInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include "common/LogWriters.h"
#include "market/DateRoutines.h"
#include "market/GB_ControlData.h"
#include "market/IndicatorId.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

// The values each file's fields accept (those the parameter sheet accepts);
// a value read outside them takes the field's default.
struct ValueRange {
    int32_t minimum, maximum;
};
constexpr ValueRange kPeriod{1, 1000};
constexpr ValueRange kAnyLength{0, std::numeric_limits<int32_t>::max()};
constexpr ValueRange kAnyValue{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
constexpr ValueRange kSmoothing{2, 40};
constexpr ValueRange kChannel{1, 400};
constexpr ValueRange kWidth{0, 10};
constexpr ValueRange kStochastic{1, 100};

}  // namespace

// One parameter file: the fields it fills in file order, the values a
// missing file gives at construction and at a reset, the indicators it
// serves and the values its fields accept.
struct ParameterFileFields {
    const char* path;  // below the install folder
    std::vector<int32_t*> fields;
    std::vector<std::optional<int32_t>> constructionDefaults;
    std::vector<std::optional<int32_t>> resetDefaults;  // empty: as at construction
    std::vector<int> ids;
    std::vector<ValueRange> ranges;  // one a field
};

namespace {

constexpr int32_t kMainPaneIndexIds[] = {INDICATOR_MA,  INDICATOR_BBI, INDICATOR_BOLL, INDICATOR_MIKE,
                                         INDICATOR_SAR, INDICATOR_CDP, INDICATOR_EXPMA};

// A parameter that a missing file leaves as it was.
constexpr std::optional<int32_t> kKept = std::nullopt;

int64_t FoldStateStart() { return WallSeconds(1971, 1, 1, 1, 1, 1); }

// Whole 4-byte little-endian values, read into the fields in order; a file
// shorter than the table leaves the rest as they were.
void ReadParameterValues(const std::string& bytes, const std::vector<int32_t*>& fields) {
    const size_t count = std::min(fields.size(), bytes.size() / sizeof(int32_t));
    for (size_t i = 0; i < count; ++i) std::memcpy(fields[i], bytes.data() + i * sizeof(int32_t), sizeof(int32_t));
}

void StoreDefaults(const std::vector<int32_t*>& fields, const std::vector<std::optional<int32_t>>& defaults) {
    for (size_t i = 0; i < fields.size() && i < defaults.size(); ++i)
        if (defaults[i]) *fields[i] = *defaults[i];
}

// A value read outside its field's range takes the field's default (or, for
// a field without one, the smallest value the range allows).
void CheckRanges(const ParameterFileFields& file) {
    for (size_t i = 0; i < file.fields.size() && i < file.ranges.size(); ++i) {
        const ValueRange range = file.ranges[i];
        int32_t& value = *file.fields[i];
        if (value >= range.minimum && value <= range.maximum) continue;
        const std::optional<int32_t> fallback = i < file.constructionDefaults.size() ? file.constructionDefaults[i] : kKept;
        value = fallback.value_or(range.minimum);
    }
}

std::string ParameterFilePath(const char* text) {
    std::string path = platform::InstallFolder();
    if (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path + text;
}

}  // namespace

CDrawViewInfo::CDrawViewInfo() : m_tLastFolded(FoldStateStart()) {
    LoadNightExchange();
    LoadMainPaneIndexList();
    ReadParameterFiles(ParameterDefaults::Construction);
}

CDrawViewInfo::~CDrawViewInfo() {
    DeConstructGraph();
    m_aDayBars.clear();
    m_pCurBars = nullptr;
    for (auto& series : m_apCycleBars) series.reset();
}

void CDrawViewInfo::ResetViewInfo() {
    m_nView1 = m_nView2 = m_nView3 = 0;
    m_strCode = "000001";
    m_nViewShort = -1;
    m_byViewFlag0 = 0;
    m_byView9 = 0;
    m_byView10 = 1;
    m_byView11 = 0;
    m_byView12 = 1;
    m_byView13 = 1;
    m_nView18 = 0;

    ResetFoldState();
    m_byViewState = 0;
    m_pTextBlock = nullptr;
    m_nViewCount1 = m_nViewCount2 = 0;

    m_aDayBars.clear();
    m_aTik.clear();
    m_aMinBars.clear();
    m_aMin30Bars.clear();
    for (auto& series : m_apCycleBars) series.reset();
    m_pCurBars = nullptr;

    ReadParameterFiles(ParameterDefaults::Reset);
}

void CDrawViewInfo::ResetFoldState() {
    m_tLastFolded = FoldStateStart();
    m_nLastFoldedVolume = 0;
    m_nLastFoldedAmount = 0;
}

void CDrawViewInfo::DeConstructGraph() {
    for (CDrawnObject* object : m_lstGraph) {
        if (!object) continue;
        char line[64];
        std::snprintf(line, sizeof line, "DeConstructGraph：delete p->m_nDrawType=%d\n", object->DrawType());
        WriteDownLoadLog(line);
        delete object;
    }
    m_lstGraph.clear();
    for (CDrawnObject* object : m_lstGraph2)
        if (object && object->OwnedBySecondList()) delete object;
    m_lstGraph2.clear();
}

void CDrawViewInfo::LoadMainPaneIndexList() {
    m_lstMainPaneIndex.assign(std::begin(kMainPaneIndexIds), std::end(kMainPaneIndexIds));
}

bool CDrawViewInfo::IsMainPaneIndex(int id) const {
    return std::find(m_lstMainPaneIndex.begin(), m_lstMainPaneIndex.end(), id) != m_lstMainPaneIndex.end();
}

void CDrawViewInfo::CollapseToOnePane() {
    if (m_aPane.size() <= 1) return;
    m_aPane.front().m_rcAlloc.bottom = m_aPane.back().m_rcAlloc.bottom;
    m_aPane.resize(1);
}

bool CDrawViewInfo::SetPaneIndicator(int index, int id) {
    if (m_aPane.empty()) return false;
    const int32_t firstId = m_aPane.front().m_nIndexId;
    if (m_aPane.size() > 1 && (firstId == INDICATOR_TIK || firstId == INDICATOR_PRICE_AVERAGES))
        CollapseToOnePane();
    if (index < 0 || index >= static_cast<int>(m_aPane.size())) return false;
    m_aPane[static_cast<size_t>(index)].m_nIndexId = id;
    if (m_nCycle == DATATYPE_TICK || m_nCycle == DATATYPE_TIME_SHARING) m_nCycle = DATATYPE_DAY;
    m_nCurPane = index;
    return true;
}

PANE* CDrawViewInfo::ResetMainPane() {
    if (m_aPane.empty()) m_aPane.push_back(PANE{});
    CollapseToOnePane();
    m_aPane.front().m_nIndexId = INDICATOR_PRICE_AVERAGES;
    m_nCurPane = 0;
    return &m_aPane.front();
}

std::vector<ParameterFileFields> CDrawViewInfo::ParameterFileTable() {
    INDEX_LINE* ma = m_IndexMA;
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
        {"\\exp\\macd_type.ar", {&m_IndexMACD.m_nSignal, &m_IndexMACD.m_nShort, &m_IndexMACD.m_nLong}, {9, 12, 26}, {},
         {INDICATOR_MACD},
         {kPeriod, kPeriod, kPeriod}},
        {"\\exp\\volume_type.ar", {&m_IndexVOL.m_Line[0].m_nDays, &m_IndexVOL.m_Line[1].m_nDays}, {5, 10}, {},
         {INDICATOR_VOL},
         {kPeriod, kPeriod}},
        {"\\exp\\cash_type.ar", {&m_IndexCASH.m_Line[0].m_nDays, &m_IndexCASH.m_Line[1].m_nDays}, {5, 10}, {},
         {INDICATOR_CASH},
         {kPeriod, kPeriod}},
        {"\\exp\\dmi_type.ar", {&m_IndexDMI.m_nDays}, {14}, {},
         {INDICATOR_DMI},
         {{5, 1000}}},
        {"\\exp\\rsi_type.ar", {&m_IndexRSI.m_nDays[0], &m_IndexRSI.m_nDays[1], &m_IndexRSI.m_nDays[2]},
         {6, 12, 24}, {6, 24, kKept},
         {INDICATOR_RSI},
         {kPeriod, kAnyLength, kAnyLength}},
        {"\\exp\\vrsi_type.ar", {&m_IndexVRSI.m_nDays[0], &m_IndexVRSI.m_nDays[1]}, {6, 14}, {},
         {INDICATOR_VRSI},
         {kPeriod, kPeriod}},
        {"\\exp\\mtm_type.ar", {&m_IndexMTM.m_nDays, &m_IndexMTM.m_MaLine.m_nDays}, {10, 10}, {},
         {INDICATOR_MTM},
         {kPeriod, kPeriod}},
        {"\\exp\\wms_type.ar", {&m_IndexWMS.m_nDays[0], &m_IndexWMS.m_nDays[1]}, {10, 40}, {},
         {INDICATOR_WMS},
         {kPeriod, kPeriod}},
        {"\\exp\\kdj_type.ar", {&m_IndexKDJ.m_nDays, &m_IndexKDJ.m_nM1, &m_IndexKDJ.m_nM2}, {9, 3, 3},
         {9, kKept, kKept},
         {INDICATOR_KDJ},
         {kStochastic, kSmoothing, kSmoothing}},
        {"\\exp\\kd_type.ar", {&m_IndexKD.m_nDays, &m_IndexKD.m_nM1, &m_IndexKD.m_nM2}, {9, 3, 3}, {},
         {INDICATOR_KD},
         {kStochastic, kSmoothing, kSmoothing}},
        {"\\exp\\bias_type.ar", {&m_IndexBIAS.m_nDays[0], &m_IndexBIAS.m_nDays[1]}, {6, 12}, {},
         {INDICATOR_BIAS},
         {kPeriod, kPeriod}},
        {"\\exp\\blj_type.ar", {&m_IndexBOLL.m_nDays, &m_IndexBOLL.m_nWidth}, {26, 2}, {},
         {INDICATOR_BOLL},
         {kChannel, kWidth}},
        {"\\exp\\bljtd_type.ar", {&m_IndexBLJTD.m_nDays, &m_IndexBLJTD.m_nWidth}, {26, 2}, {},
         {INDICATOR_BLJTD},
         {kChannel, kWidth}},
        {"\\exp\\bb_type.ar", {&m_IndexBB.m_nDays, &m_IndexBB.m_nWidth}, {10, 80}, {3, 2},
         {INDICATOR_PERCENT_BB},
         {kPeriod, kPeriod}},
        {"\\exp\\psy_type.ar", {&m_IndexPSY.m_Line[0].m_nDays, &m_IndexPSY.m_Line[1].m_nDays}, {12, 24}, {},
         {INDICATOR_PSY},
         {kPeriod, kPeriod}},
        {"\\exp\\ar_br_type.ar", {&m_IndexARBR.m_Line[0].m_nDays, &m_IndexARBR.m_Line[1].m_nDays}, {26, 10},
         {26, 26},
         {INDICATOR_ARBR},
         {kPeriod, kPeriod}},
        {"\\exp\\ma_bias_price.ar",
         {&m_IndexMABIAS.m_nPair[0][0], &m_IndexMABIAS.m_nPair[0][1], &m_IndexMABIAS.m_nPair[1][0],
          &m_IndexMABIAS.m_nPair[1][1]},
         {3, 6, 6, 12},
         {},
         {INDICATOR_MA_BIAS},
         {kAnyLength, kAnyLength, kAnyLength, kAnyLength}},
        {"\\exp\\ma_bias_volume.ar",
         {&m_IndexMAVBIAS.m_nPair[0][0], &m_IndexMAVBIAS.m_nPair[0][1], &m_IndexMAVBIAS.m_nPair[1][0],
          &m_IndexMAVBIAS.m_nPair[1][1]},
         {3, 6, 6, 12},
         {},
         {INDICATOR_MA_VBIAS},
         {kAnyLength, kAnyLength, kAnyLength, kAnyLength}},
        {"\\exp\\osc_type.ar", {&m_IndexOSC.m_nDays}, {9}, {},
         {INDICATOR_OSC},
         {kPeriod}},
        {"\\exp\\ami_type.ar", {&m_IndexSMI.m_nDays}, {9}, {},
         {INDICATOR_SMI},
         {kPeriod}},
        {"\\exp\\sm_type.ar", {&m_IndexSM.m_nDays}, {9}, {},
         {INDICATOR_SM},
         {kPeriod}},
        {"\\exp\\vr_type.ar", {&m_IndexVR.m_Line[0].m_nDays, &m_IndexVR.m_Line[1].m_nDays}, {20, 30}, {},
         {INDICATOR_VR},
         {kPeriod, kPeriod}},
        {"\\exp\\dbv_type.ar", {&m_IndexOBV.m_Line[0].m_nDays, &m_IndexOBV.m_Line[1].m_nDays}, {20, 30}, {},
         {INDICATOR_OBV},
         {kPeriod, kPeriod}},
        {"\\exp\\bbi_type.ar", {&m_IndexBBI.m_Line[0].m_nDays, &m_IndexBBI.m_Line[1].m_nDays}, {24, 24}, {},
         {INDICATOR_BBI},
         {kPeriod, kPeriod}},
        {"\\exp\\sar_type.ar", {&m_IndexSAR.m_nDays}, {20}, {},
         {INDICATOR_SAR},
         {kStochastic}},
        {"\\exp\\dk_type.ar", {&m_IndexDK.m_nDays1, &m_IndexDK.m_nDays2}, {5, 10}, {},
         {INDICATOR_DK},
         {kChannel, kWidth}},
        {"\\exp\\mass_type.ar", {&m_IndexMASS.m_nDays}, {27}, {},
         {INDICATOR_MASS},
         {kPeriod}},
        {"\\exp\\mike_type.ar", {&m_IndexMIKE.m_nDays}, {10}, {},
         {INDICATOR_MIKE},
         {kChannel}},
        {"\\exp\\cho_type.ar", {&m_IndexCHO.m_nDays1, &m_IndexCHO.m_nDays2}, {2, 3}, {},
         {INDICATOR_CHO},
         {kPeriod, kPeriod}},
    };
}

void CDrawViewInfo::ReadParameterFiles(ParameterDefaults defaults) {
    const std::vector<ParameterFileFields> files = ParameterFileTable();
    for (const ParameterFileFields& file : files) {
        std::optional<std::string> bytes = platform::ReadWholeFile(ParameterFilePath(file.path));
        // A new record starts from the defaults, so that a short file leaves
        // defined values behind it.
        if (defaults == ParameterDefaults::Construction) StoreDefaults(file.fields, file.constructionDefaults);
        if (bytes) {
            ReadParameterValues(*bytes, file.fields);
            CheckRanges(file);
            if (file.fields.front() == &m_IndexKDJ.m_nDays) {
                if (m_IndexKDJ.m_nM1 < 1) m_IndexKDJ.m_nM1 = 3;
                if (m_IndexKDJ.m_nM2 < 1) m_IndexKDJ.m_nM2 = 3;
            }
        } else {
            const bool reset = defaults == ParameterDefaults::Reset && !file.resetDefaults.empty();
            StoreDefaults(file.fields, reset ? file.resetDefaults : file.constructionDefaults);
        }
        if (file.fields.front() == &m_IndexSAR.m_nDays) {
            m_IndexEXPMA.m_Line[0].m_nDays = 12;
            m_IndexEXPMA.m_Line[1].m_nDays = 50;
        }
    }
}

std::optional<IndicatorParameterFile> CDrawViewInfo::ParameterFileOf(int id) {
    for (ParameterFileFields& file : ParameterFileTable()) {
        if (std::find(file.ids.begin(), file.ids.end(), id) == file.ids.end()) continue;
        IndicatorParameterFile found{file.path, std::move(file.fields), {}, {}};
        for (const ValueRange& range : file.ranges) {
            found.minimum.push_back(range.minimum);
            found.maximum.push_back(range.maximum);
        }
        return found;
    }
    return std::nullopt;
}

AmountRule CDrawViewInfo::AmountRuleOfCode() const {
    return TheStore().IsAmountType(m_strCode) ? AmountRule::Summed : AmountRule::Latest;
}
