#include <algorithm>
#include <cstring>
#include <string>

#include "market/CodeText.h"
#include "market/ManageHistoryData.h"
#include "market/SeriesFilePaths.h"
#include "market/StoreLinks.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RandomAccessFile.h"

namespace {

using platform::RandomAccessFile;

constexpr int64_t kHeaderSize = sizeof(SERIES_FILE_HEADER);
constexpr int kMarkerOffset = offsetof(SERIES_FILE_HEADER, markers);

// A failed write must not let the history client record a range that was
// not stored.
int FailMarkers(int32_t* markers) {
    if (markers)
        for (int i = 0; i < 3; ++i)
            if (markers[i] >= 0) markers[i] = -1;
    return 0;
}

SERIES_FILE_HEADER NewHeader(const tagQUOTE_SNAPSHOT& snapshot, int32_t capacity) {
    SERIES_FILE_HEADER header{};
    std::memcpy(header.code, snapshot.code, kCodeLength);
    header.code[kCodeLength] = 0;
    header.version = kSeriesFileVersion;
    header.capacity = capacity;
    return header;
}

bool IsWholeRecords(int64_t length, int64_t recordSize) { return (length - kHeaderSize) % recordSize == 0; }

bool WriteInt32(RandomAccessFile& file, int64_t offset, int32_t value) { return file.WriteAt(offset, &value, 4); }

bool WriteMarkers(RandomAccessFile& file, const int32_t* markers) {
    int32_t values[3] = {0, 0, 0};
    if (markers) std::memcpy(values, markers, sizeof values);
    return file.WriteAt(kMarkerOffset, values, sizeof values);
}

template <typename Record>
bool WriteRecords(RandomAccessFile& file, int64_t slot, const Record* records, size_t count) {
    return count == 0 || file.WriteAt(kHeaderSize + slot * static_cast<int64_t>(sizeof(Record)), records,
                                      count * sizeof(Record));
}

// A tick file whose header cannot be appended to is started again.
bool IsUsableTickHeader(const SERIES_FILE_HEADER& header) {
    return header.version == kSeriesFileVersion && header.capacity > 0 && header.capacity <= kSeriesCapacity &&
           header.writePosition >= 0 && header.count >= 0;
}

// The bars of a mapped series file, oldest first: records [first, end) in
// file order.
void CopyBars(const unsigned char* records, size_t recordSize, int64_t first, int64_t end, std::vector<stock>& bars) {
    for (int64_t i = first; i < end; ++i) bars.push_back(ReadRecord<stock>(records + i * recordSize, recordSize));
}

struct MappedSeries {
    platform::MappedFile map;
    SERIES_FILE_HEADER header{};
    size_t recordSize = 0;
    int64_t records = 0;
};

// Maps a bar file whose length fits its record size; a current-version file
// that does not fit is deleted.
bool MapBarFile(const std::string& path, MappedSeries& series, int32_t* markers) {
    if (path.empty()) return false;
    series.map = platform::MappedFile(path);
    const int64_t length = series.map.IsOpen() ? static_cast<int64_t>(series.map.Size()) : 0;
    const bool currentVersion = length >= 8 && series.map.Data()[7] == kSeriesFileVersion;
    series.recordSize = currentVersion ? sizeof(stock) : sizeof(OLD_STOCK);
    if (length <= kHeaderSize || !IsWholeRecords(length, series.recordSize)) {
        series.map = platform::MappedFile();
        if (currentVersion) platform::RemoveFile(path);
        return false;
    }
    series.header = ReadRecord<SERIES_FILE_HEADER>(series.map.Data());
    series.records = (length - kHeaderSize) / static_cast<int64_t>(series.recordSize);
    if (markers) std::memcpy(markers, series.header.markers, sizeof series.header.markers);
    return true;
}

}  // namespace

int CManageHistoryData::WriteTikFile(const std::vector<TIK>& ticks, const tagQUOTE_SNAPSHOT& snapshot, int firstIndex,
                                     int32_t* markers) {
    const std::string path = SeriesFilePath(SERIES_TICK, std::string_view(snapshot.market, 4),
                                            std::string_view(snapshot.code, kCodeLength));
    if (path.empty()) return FailMarkers(markers);
    platform::CreateFolders(platform::InstallPath(SeriesFolderPath(SERIES_TICK, std::string_view(snapshot.market, 4))).string());
    const std::string realPath = platform::InstallPath(path).string();
    // A file a reader holds cannot be deleted; it is then appended to.
    if (platform::FileExists(realPath)) platform::RemoveFile(realPath);

    RandomAccessFile file;
    SERIES_FILE_HEADER header = NewHeader(snapshot, kSeriesCapacity);
    bool startAgain = true;
    if (file.Open(realPath, RandomAccessFile::Mode::ExistingOnly)) {
        const int64_t length = file.Size();
        SERIES_FILE_HEADER stored{};
        if (length >= kHeaderSize && IsWholeRecords(length, sizeof(TIK)) && file.ReadAt(0, &stored, sizeof stored) &&
            IsUsableTickHeader(stored)) {
            header = stored;
            startAgain = false;
        } else if (!file.Truncate(0)) {
            return FailMarkers(markers);
        }
    } else if (!file.Open(realPath, RandomAccessFile::Mode::CreateTruncated)) {
        return FailMarkers(markers);
    }
    if (startAgain && !file.WriteAt(0, &header, sizeof header)) return FailMarkers(markers);

    const int64_t first = std::max(firstIndex, 0);
    int64_t n = static_cast<int64_t>(ticks.size()) - first;
    if (n <= 0) return FailMarkers(markers);
    const int32_t capacity = header.capacity;
    int32_t writePosition = header.writePosition;
    int32_t count = header.count;
    const TIK* source = ticks.data() + first;
    if (writePosition >= capacity || n > capacity) writePosition = 0;
    if (n > capacity) {
        source += n - capacity;
        n = capacity;
    }
    if (count > capacity) count = capacity;

    if (writePosition + n > capacity) {
        const int64_t toEnd = capacity - writePosition;
        if (!WriteRecords(file, writePosition, source, toEnd)) return FailMarkers(markers);
        count = capacity;
        if (!WriteRecords(file, 0, source + toEnd, n - toEnd)) return FailMarkers(markers);
        writePosition = static_cast<int32_t>(n - toEnd);
    } else {
        if (!WriteRecords(file, writePosition, source, n)) return FailMarkers(markers);
        writePosition += static_cast<int32_t>(n);
    }
    if (count < writePosition) count = writePosition;
    if (!WriteInt32(file, offsetof(SERIES_FILE_HEADER, writePosition), writePosition) ||
        !WriteInt32(file, offsetof(SERIES_FILE_HEADER, count), count) || !WriteMarkers(file, markers))
        return FailMarkers(markers);
    return 1;
}

int CManageHistoryData::WriteSeriesFile(const std::vector<stock>& bars, const tagQUOTE_SNAPSHOT& snapshot, int kind,
                                        int firstIndex, int32_t* markers) {
    if (kind < SERIES_MINUTE || kind > SERIES_TIME) return 1;
    if (bars.empty() || snapshot.market[0] == 0) return 0;
    const std::string_view market(snapshot.market, 4);
    const std::string path = SeriesFilePath(kind, market, std::string_view(snapshot.code, kCodeLength));
    if (path.empty()) return FailMarkers(markers);
    platform::CreateFolders(platform::InstallPath(SeriesFolderPath(kind, market)).string());
    const std::string realPath = platform::InstallPath(path).string();

    RandomAccessFile file;
    const auto mode = kind == SERIES_TIME ? RandomAccessFile::Mode::CreateTruncated : RandomAccessFile::Mode::CreateOrKeep;
    if (!file.Open(realPath, mode)) return FailMarkers(markers);
    if (!IsWholeRecords(file.Size(), sizeof(stock)) && !file.Truncate(0)) return FailMarkers(markers);

    const int64_t first = std::max(firstIndex, 0);
    int64_t n = static_cast<int64_t>(bars.size()) - first;
    const stock* source = bars.data() + first;
    SERIES_FILE_HEADER header = NewHeader(snapshot, kSeriesCapacity);
    if (kind == SERIES_DAY) {
        // Day files are not rings: only the code and version are rewritten
        // before the bars, then the count stands three times.
        if (!file.WriteAt(0, &header, offsetof(SERIES_FILE_HEADER, writePosition))) return FailMarkers(markers);
        if (n <= 0) return FailMarkers(markers);
    } else {
        if (!file.WriteAt(0, &header, sizeof header)) return FailMarkers(markers);
        if (n <= 0) return FailMarkers(markers);
        if (n > kSeriesCapacity) {
            source += n - kSeriesCapacity;
            n = kSeriesCapacity;
        }
    }
    if (!WriteRecords(file, 0, source, n)) return FailMarkers(markers);
    const auto written = static_cast<int32_t>(n);
    if (!WriteInt32(file, offsetof(SERIES_FILE_HEADER, writePosition), written) ||
        !WriteInt32(file, offsetof(SERIES_FILE_HEADER, count), written) ||
        (kind == SERIES_DAY && !WriteInt32(file, offsetof(SERIES_FILE_HEADER, capacity), written)) ||
        !WriteMarkers(file, markers))
        return FailMarkers(markers);
    return 1;
}

int CManageHistoryData::SetHistoryFileMarkers(std::string_view code, std::string_view market, int kind,
                                              const int32_t* markers) {
    if (kind < SERIES_TICK || kind > SERIES_DAY) return 0;
    const std::string path = SeriesFilePath(kind, market, code);
    if (path.empty()) return 0;
    RandomAccessFile file(platform::InstallPath(path).string(), RandomAccessFile::Mode::ExistingOnly);
    if (!file.IsOpen()) return 0;
    return WriteMarkers(file, markers) ? 1 : 0;
}

int CManageHistoryData::ReadBarFileMapped(const std::string& path, int cycle, std::vector<stock>& bars,
                                          int32_t* markers) {
    MappedSeries series;
    if (!MapBarFile(path, series, markers)) return 0;
    const SERIES_FILE_HEADER& header = series.header;
    if (header.count <= 0 && cycle == DATATYPE_MIN30 && IsAgentConnected()) return 0;

    const unsigned char* records = series.map.Data() + kHeaderSize;
    const int64_t writePosition = std::clamp<int64_t>(header.writePosition, 0, series.records);
    bars.clear();
    if (header.count == header.capacity) {
        bars.reserve(series.records);
        CopyBars(records, series.recordSize, writePosition, series.records, bars);
        CopyBars(records, series.recordSize, 0, writePosition, bars);
    } else {
        bars.reserve(writePosition);
        CopyBars(records, series.recordSize, 0, writePosition, bars);
    }
    return 1;
}

int CManageHistoryData::ReadDayFileMapped(const std::string& path, std::vector<stock>& bars, int32_t* markers) {
    MappedSeries series;
    if (!MapBarFile(path, series, markers)) return 0;
    const int64_t written = std::clamp<int64_t>(series.header.writePosition, 0, series.records);
    bars.clear();
    bars.reserve(written);
    CopyBars(series.map.Data() + kHeaderSize, series.recordSize, 0, written, bars);
    return 1;
}
