// Loading a chart's base series from the local series files.
#include <algorithm>
#include <cstdio>
#include <string>

#include "market/CodeText.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "market/SeriesFileImage.h"
#include "market/SeriesFilePaths.h"

namespace {

// The ticks of a tick file in time order, from its whole records: a partial
// last record (a write cut short) is left out and the file is kept. Header
// values are bounded by the records the file holds.
bool ReadTikFile(const std::string& path, TikSeries& ticks) {
    SeriesFileImage image;
    if (!ReadSeriesFile(path, sizeof(TIK), sizeof(OLD_TIK), image)) return false;
    const SERIES_FILE_HEADER& header = image.header;
    const int64_t stored = image.stored;
    const bool full = header.count == header.capacity;
    const int64_t total = full ? std::clamp<int64_t>(header.count, 0, stored) : 0;
    const int64_t oldest = full && header.writePosition >= 0 && header.writePosition < total ? header.writePosition : 0;
    const int64_t written = std::clamp<int64_t>(header.writePosition, 0, stored);
    const auto widen = [](const unsigned char* record) { return WidenOldTik(ReadRecord<OLD_TIK>(record)); };
    if (full) {
        ticks.resize(static_cast<size_t>(total));
        CopySeriesRecords(image, oldest, total, ticks.data(), widen);
        CopySeriesRecords(image, 0, oldest, ticks.data() + (total - oldest), widen);
    } else {
        ticks.resize(static_cast<size_t>(written));
        CopySeriesRecords(image, 0, written, ticks.data(), widen);
    }
    return true;
}

int SeriesKindOfCycle(int cycle) { return cycle == DATATYPE_MIN30 ? SERIES_MIN30 : SERIES_MINUTE; }

}  // namespace

bool CDrawViewInfo::GetMinuteData(BarSeries* series, int cycle) { return LoadMinuteFile(series, cycle); }

bool CDrawViewInfo::GetTimeData() { return LoadTimeFile(); }

bool CDrawViewInfo::GetTikData() { return LoadTikFile(); }

bool CDrawViewInfo::GetDayData() { return LoadDayFile(); }

// NOTE: the loaders read over the series they held and empty it when the read
// fails, which is what emptying it first gives, without clearing and growing
// it again on every reload of the same file.
bool CDrawViewInfo::LoadMinuteFile(BarSeries* series, int cycle) {
    if (!series) return false;
    if (cycle != DATATYPE_MIN1 && cycle != DATATYPE_MIN30) {
        series->clear();
        return false;
    }
    ResetFoldState();
    int32_t markers[3] = {};
    const std::string path = SeriesFilePath(SeriesKindOfCycle(cycle), m_strMarket, m_strCode);
    if (TheStore().ReadBarFileMapped(path, cycle, *series, markers)) return true;
    series->clear();
    return false;
}

bool CDrawViewInfo::LoadTimeFile() {
    ResetFoldState();
    int32_t markers[3] = {};
    const std::string path = SeriesFilePath(SERIES_TIME, m_strMarket, m_strCode);
    if (TheStore().ReadBarFileMapped(path, DATATYPE_TIME_SHARING, m_aTimeBars, markers)) return true;
    m_aTimeBars.clear();
    return false;
}

bool CDrawViewInfo::LoadTikFile() {
    if (ReadTikFile(SeriesFilePath(SERIES_TICK, m_strMarket, m_strCode), m_aTik)) return true;
    m_aTik.clear();
    return false;
}

bool CDrawViewInfo::LoadDayFile() {
    int32_t markers[3] = {};
    const std::string path = SeriesFilePath(SERIES_DAY, m_strMarket, m_strCode);
    const bool read = TheStore().ReadDayFileMapped(path, m_aDayBars, markers) != 0;
    m_nLiveDayBarDate = 0;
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
