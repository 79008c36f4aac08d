/*
 * Sets up, resets and tears down one chart, lays out its K-line panes and fills its indicator
 * parameters. Construction and ResetViewInfo both end in ReadParameterFiles, which gets pointers
 * to this chart's own fields from the registered table and fills them from disk or from defaults.
 * The fold state (time, volume, amount) is cleared here and advanced by UpdateCycleFromStore, so
 * it has to be reset whenever the base series are dropped. Drawn objects are held by raw pointer
 * and are freed only through DeConstructGraph.
 */
#include "market/DrawViewInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "common/LogWriters.h"
#include "market/DateRoutines.h"
#include "market/GB_ControlData.h"
#include "market/IndicatorId.h"
#include "market/IndicatorParameterFiles.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

// Earlier than the bars being folded, so the first one counts as new and adds its whole volume
// instead of a difference.
int64_t FoldStateStart() { return WallSeconds(1971, 1, 1, 1, 1, 1); }

// Whole 4-byte little-endian values, read into the fields in order; a file
// shorter than the table leaves the rest as they were.
void ReadParameterValues(const std::string& bytes, const std::vector<int32_t*>& fields) {
    // Ten bytes give two values; the last two bytes are ignored.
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
    // Fields past the end of the range list are not checked. With a range of 1 to 100 and no
    // default, a stored 0 becomes 1.
    for (size_t i = 0; i < file.fields.size() && i < file.ranges.size(); ++i) {
        const ValueRange range = file.ranges[i];
        int32_t& value = *file.fields[i];
        if (value >= range.minimum && value <= range.maximum) continue;
        const std::optional<int32_t> fallback =
            i < file.constructionDefaults.size() ? file.constructionDefaults[i] : std::nullopt;
        value = fallback.value_or(range.minimum);
    }
}

// Nothing is put between the two parts, so the text has to begin with its own separator; one at
// the end of the folder is dropped to avoid a double.
std::string ParameterFilePath(const char* text) {
    std::string path = platform::InstallFolder();
    if (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path + text;
}

// Without a registered table the list is empty and the parameters keep their member initialisers.
// The pointers in the list are valid only while the chart lives.
std::vector<ParameterFileFields> ParameterFiles(CDrawViewInfo& chart) {
    const ParameterFileTable table = RegisteredIndicatorParameterFiles();
    return table ? table(chart) : std::vector<ParameterFileFields>{};
}

}  // namespace

CDrawViewInfo::CDrawViewInfo() : m_tLastFolded(FoldStateStart()) {
    LoadNightExchange();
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
    // A plain pointer, which would dangle if it pointed at one of the derived series just deleted.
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
        // The draw type is read from the object, so the log line has to come before the delete.
        std::snprintf(line, sizeof line, "DeConstructGraph：delete p->m_nDrawType=%d\n", object->DrawType());
        WriteDownLoadLog(line);
        delete object;
    }
    m_lstGraph.clear();
    for (CDrawnObject* object : m_lstGraph2)
        if (object && object->OwnedBySecondList()) delete object;
    m_lstGraph2.clear();
}

// The last pane's lower edge is copied before the resize removes it: areas of 0-300, 300-400 and
// 400-500 become one of 0-500.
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
    // Tested after the collapse, because that can shrink the list: index 1 of three panes is no
    // longer valid once one is left.
    if (index < 0 || index >= static_cast<int>(m_aPane.size())) return false;
    m_aPane[static_cast<size_t>(index)].m_nIndexId = id;
    // Neither of these cycles stays with a chosen indicator; the chart goes to day bars.
    if (m_nCycle == DATATYPE_TICK || m_nCycle == DATATYPE_TIME_SHARING) m_nCycle = DATATYPE_DAY;
    m_nCurPane = index;
    return true;
}

PANE* CDrawViewInfo::ResetMainPane() {
    if (m_aPane.empty()) m_aPane.push_back(PANE{});
    CollapseToOnePane();
    m_aPane.front().m_nIndexId = INDICATOR_PRICE_AVERAGES;
    // NOTE: a pane made here is the chart's own: no price bars under it, the
    // time-sharing chart draws its close line (and the panes added below
    // take this one as their pattern).
    m_aPane.front().m_nFlag = 1;
    m_nCurPane = 0;
    // The pointer holds only until the pane list is resized or grows.
    return &m_aPane.front();
}

// With a file, its values overlay the defaults at construction but the current values at a reset.
// Without one, a reset prefers the reset defaults and falls back to the construction defaults when
// there are none.
void CDrawViewInfo::ReadParameterFiles(ParameterDefaults defaults) {
    for (const ParameterFileFields& file : ParameterFiles(*this)) {
        std::optional<std::string> bytes;
        if (*file.path) bytes = platform::ReadWholeFile(ParameterFilePath(file.path));
        // A new record starts from the defaults, so that a short file leaves
        // defined values behind it.
        if (defaults == ParameterDefaults::Construction) StoreDefaults(file.fields, file.constructionDefaults);
        if (bytes) {
            ReadParameterValues(*bytes, file.fields);
            CheckRanges(file);
            // Runs after the range check, so it sees corrected values; it is not called when
            // defaults stand in for the file.
            if (file.afterRead) file.afterRead(*this);
        } else {
            const bool reset = defaults == ParameterDefaults::Reset && !file.resetDefaults.empty();
            StoreDefaults(file.fields, reset ? file.resetDefaults : file.constructionDefaults);
        }
    }
}

std::optional<IndicatorParameterFile> CDrawViewInfo::ParameterFileOf(int id) {
    for (ParameterFileFields& file : ParameterFiles(*this)) {
        if (!*file.path || std::find(file.ids.begin(), file.ids.end(), id) == file.ids.end()) continue;
        // The fields can be moved out because the list is a temporary built for this call; the
        // pointers still lead into this chart.
        IndicatorParameterFile found{file.path, std::move(file.fields), {}, {}};
        for (const ValueRange& range : file.ranges) {
            found.minimum.push_back(range.minimum);
            found.maximum.push_back(range.maximum);
        }
        return found;
    }
    return std::nullopt;
}

// Summed adds up the amounts of the bars merged into a cycle bar; Latest keeps the amount of the
// newest one.
AmountRule CDrawViewInfo::AmountRuleOfCode() const {
    return TheStore().IsAmountType(m_strCode) ? AmountRule::Summed : AmountRule::Latest;
}
