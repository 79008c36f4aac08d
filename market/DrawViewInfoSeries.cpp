// Loading a chart's base series from the local series files.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "market/CodeText.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "market/SeriesFilePaths.h"
#include "platform/Files.h"

namespace {

constexpr size_t kHeaderSize = sizeof(SERIES_FILE_HEADER);

// The ticks of a tick file in time order, from its whole records: a partial
// last record (a write cut short) is left out and the file is kept. Header
// values are bounded by the records the file holds.
bool ReadTikFile(const std::string& path, TikSeries& ticks) {
    if (path.empty()) return false;
    const std::optional<std::string> bytes = platform::ReadWholeFile(path);
    if (!bytes || bytes->size() < 8) return false;
    const bool currentVersion = static_cast<uint8_t>((*bytes)[7]) == kSeriesFileVersion;
    const size_t recordSize = currentVersion ? sizeof(TIK) : sizeof(OLD_TIK);
    if (bytes->size() <= kHeaderSize) return false;
    const SERIES_FILE_HEADER header = ReadRecord<SERIES_FILE_HEADER>(bytes->data());
    const int64_t stored = static_cast<int64_t>((bytes->size() - kHeaderSize) / recordSize);
    const char* records = bytes->data() + kHeaderSize;
    auto tickAt = [&](int64_t slot) {
        const char* record = records + slot * static_cast<int64_t>(recordSize);
        return currentVersion ? ReadRecord<TIK>(record) : WidenOldTik(ReadRecord<OLD_TIK>(record));
    };

    const bool full = header.count == header.capacity;
    const int64_t total = full ? std::clamp<int64_t>(header.count, 0, stored) : 0;
    const int64_t oldest = full && header.writePosition >= 0 && header.writePosition < total ? header.writePosition : 0;
    const int64_t written = std::clamp<int64_t>(header.writePosition, 0, stored);
    ticks.reserve(static_cast<size_t>(full ? total : written));
    if (full) {
        for (int64_t slot = oldest; slot < total; ++slot) ticks.push_back(tickAt(slot));
        for (int64_t slot = 0; slot < oldest; ++slot) ticks.push_back(tickAt(slot));
    } else {
        for (int64_t slot = 0; slot < written; ++slot) ticks.push_back(tickAt(slot));
    }
    return true;
}

int SeriesKindOfCycle(int cycle) { return cycle == DATATYPE_MIN30 ? SERIES_MIN30 : SERIES_MINUTE; }

}  // namespace

bool CDrawViewInfo::GetMinuteData(BarSeries* series, int cycle) { return LoadMinuteFile(series, cycle); }

bool CDrawViewInfo::GetTimeData() { return LoadTimeFile(); }

bool CDrawViewInfo::GetTikData() { return LoadTikFile(); }

bool CDrawViewInfo::GetDayData() { return LoadDayFile(); }

bool CDrawViewInfo::LoadMinuteFile(BarSeries* series, int cycle) {
    if (!series) return false;
    series->clear();
    if (cycle != DATATYPE_MIN1 && cycle != DATATYPE_MIN30) return false;
    ResetFoldState();
    int32_t markers[3] = {};
    const std::string path = SeriesFilePath(SeriesKindOfCycle(cycle), m_strMarket, m_strCode);
    if (TheStore().ReadBarFileMapped(path, cycle, *series, markers)) return true;
    series->clear();
    return false;
}

bool CDrawViewInfo::LoadTimeFile() {
    m_aTimeBars.clear();
    ResetFoldState();
    int32_t markers[3] = {};
    const std::string path = SeriesFilePath(SERIES_TIME, m_strMarket, m_strCode);
    if (TheStore().ReadBarFileMapped(path, DATATYPE_TIME_SHARING, m_aTimeBars, markers)) return true;
    m_aTimeBars.clear();
    return false;
}

bool CDrawViewInfo::LoadTikFile() {
    m_aTik.clear();
    if (ReadTikFile(SeriesFilePath(SERIES_TICK, m_strMarket, m_strCode), m_aTik)) return true;
    m_aTik.clear();
    return false;
}

bool CDrawViewInfo::LoadDayFile() {
    m_aDayBars.clear();
    int32_t markers[3] = {};
    const std::string path = SeriesFilePath(SERIES_DAY, m_strMarket, m_strCode);
    const bool read = TheStore().ReadDayFileMapped(path, m_aDayBars, markers) != 0;
    if (!read) m_aDayBars.clear();
    if (read && !m_aDayBars.empty()) {
        if (tagALL_CODE_INFO* info = FindCodeInfo(m_strCode)) {
            const stock& last = m_aDayBars.back();
            char date[32];
            std::snprintf(date, sizeof date, "%04d%02d%02d", last.year, last.month, last.day);
            CopyField(info->m_szLastDayDate, sizeof info->m_szLastDayDate, date);
        }
    }
    // A chart without a day file still gets the current day's bar.
    UpdateLastDayBar();
    return read;
}
