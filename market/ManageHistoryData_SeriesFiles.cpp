#include <algorithm>
#include <cstring>
#include <string>

#include "market/CodeText.h"
#include "market/ManageHistoryData.h"
#include "market/SeriesFileImage.h"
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

// A whole new series file: the newest `kSeriesCapacity` records from
// `first` on, and a header that counts them.
template <typename Record>
std::string NewSeriesFileImage(const std::vector<Record>& records, const tagQUOTE_SNAPSHOT& snapshot, int64_t first,
                               const int32_t* markers) {
    const int64_t n = std::min<int64_t>(static_cast<int64_t>(records.size()) - first, kSeriesCapacity);
    SERIES_FILE_HEADER header = NewHeader(snapshot, kSeriesCapacity);
    header.writePosition = static_cast<int32_t>(n);
    header.count = static_cast<int32_t>(n);
    if (markers) std::memcpy(header.markers, markers, sizeof header.markers);
    std::string image(reinterpret_cast<const char*>(&header), sizeof header);
    image.append(reinterpret_cast<const char*>(records.data() + records.size() - n), n * sizeof(Record));
    return image;
}

// Before a rewrite from slot 0: a file of another version starts again, a
// partial last record is cut off. A file left empty gets a header counting
// nothing first, so that bars written behind it are never read under a
// header of zeros (which would read as a full ring of the older version).
bool KeepWholeCurrentRecords(RandomAccessFile& file, const SERIES_FILE_HEADER& emptyHeader) {
    const int64_t length = file.Size();
    uint8_t version = 0;
    const bool current = length >= kHeaderSize && file.ReadAt(7, &version, 1) && version == kSeriesFileVersion;
    const int64_t whole = current ? length - (length - kHeaderSize) % static_cast<int64_t>(sizeof(stock)) : 0;
    if (whole != length && !file.Truncate(whole)) return false;
    return whole > 0 || file.WriteAt(0, &emptyHeader, sizeof emptyHeader);
}

// A tick file whose header cannot be appended to is started again.
bool IsUsableTickHeader(const SERIES_FILE_HEADER& header) {
    return header.version == kSeriesFileVersion && header.capacity > 0 && header.capacity <= kSeriesCapacity &&
           header.writePosition >= 0 && header.count >= 0;
}

// Bar files hold the current bar or the older one without open interest.
bool ReadBarFile(const std::string& path, SeriesFileImage& image, int32_t* markers) {
    if (!ReadSeriesFile(path, sizeof(stock), sizeof(OLD_STOCK), image)) return false;
    if (markers) std::memcpy(markers, image.header.markers, sizeof image.header.markers);
    return true;
}

// Records [first, end) of the file, decoded from `out` on.
void CopyBars(const SeriesFileImage& image, int64_t first, int64_t end, stock* out) {
    CopySeriesRecords(image, first, end, out,
                      [&](const unsigned char* record) { return ReadRecord<stock>(record, image.recordSize); });
}

}  // namespace

int CManageHistoryData::WriteTikFile(const std::vector<TIK>& ticks, const tagQUOTE_SNAPSHOT& snapshot, int firstIndex,
                                     int32_t* markers) {
    const std::string path = SeriesFilePath(SERIES_TICK, std::string_view(snapshot.market, 4),
                                            std::string_view(snapshot.code, kCodeLength));
    if (path.empty()) return FailMarkers(markers);
    const int64_t first = std::max(firstIndex, 0);
    if (static_cast<int64_t>(ticks.size()) - first <= 0) return FailMarkers(markers);
    platform::CreateFolders(platform::InstallPath(SeriesFolderPath(SERIES_TICK, std::string_view(snapshot.market, 4))).string());
    const std::string realPath = platform::InstallPath(path).string();
    // NOTE: a new tick file replaces the old one whole (temporary file and
    // rename), so a kill leaves the old ticks or the new ones. A file that
    // cannot be replaced (a reader holds it) is appended to.
    if (platform::WriteWholeFile(realPath, NewSeriesFileImage(ticks, snapshot, first, markers))) return 1;
    if (!platform::FileExists(realPath)) return FailMarkers(markers);

    RandomAccessFile file;
    if (!file.Open(realPath, RandomAccessFile::Mode::ExistingOnly)) return FailMarkers(markers);
    SERIES_FILE_HEADER header = NewHeader(snapshot, kSeriesCapacity);
    const int64_t length = file.Size();
    SERIES_FILE_HEADER stored{};
    if (length >= kHeaderSize && IsWholeRecords(length, sizeof(TIK)) && file.ReadAt(0, &stored, sizeof stored) &&
        IsUsableTickHeader(stored)) {
        header = stored;
    } else if (!file.Truncate(0) || !file.WriteAt(0, &header, sizeof header)) {
        return FailMarkers(markers);
    }

    int64_t n = static_cast<int64_t>(ticks.size()) - first;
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

    const int64_t first = std::max(firstIndex, 0);
    int64_t n = static_cast<int64_t>(bars.size()) - first;
    if (n <= 0) return FailMarkers(markers);
    // NOTE: a time-sharing file holds only the new series: it is replaced
    // whole (temporary file and rename), so a kill leaves the old or the new.
    if (kind == SERIES_TIME)
        return platform::WriteWholeFile(realPath, NewSeriesFileImage(bars, snapshot, first, markers))
                   ? 1
                   : FailMarkers(markers);

    RandomAccessFile file;
    if (!file.Open(realPath, RandomAccessFile::Mode::CreateOrKeep)) return FailMarkers(markers);
    SERIES_FILE_HEADER header = NewHeader(snapshot, kSeriesCapacity);
    if (!KeepWholeCurrentRecords(file, header)) return FailMarkers(markers);

    const stock* source = bars.data() + first;
    // Day files are not rings: their count stands three times.
    if (kind != SERIES_DAY && n > kSeriesCapacity) {
        source += n - kSeriesCapacity;
        n = kSeriesCapacity;
    }
    // NOTE: the bars go before the header, so a kill or a full disk half-way
    // leaves the old count over bars that are whole, never a count of zero.
    if (!WriteRecords(file, 0, source, n)) return FailMarkers(markers);
    const auto written = static_cast<int32_t>(n);
    header.writePosition = written;
    header.count = written;
    if (kind == SERIES_DAY) header.capacity = written;
    if (markers) std::memcpy(header.markers, markers, sizeof header.markers);
    if (!file.WriteAt(0, &header, sizeof header)) return FailMarkers(markers);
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

// NOTE: the readers keep their names but read the file through a kept
// descriptor into a reused buffer: a mapping made per read cost more than the
// copy it saved. The output is resized, not emptied first, so that reading a
// file of the same length again writes the bars over the old ones.
int CManageHistoryData::ReadBarFileMapped(const std::string& path, int cycle, std::vector<stock>& bars,
                                          int32_t* markers) {
    SeriesFileImage image;
    if (!ReadBarFile(path, image, markers)) return 0;
    const SERIES_FILE_HEADER& header = image.header;
    if (header.count <= 0 && cycle == DATATYPE_MIN30 && IsAgentConnected()) return 0;

    const int64_t writePosition = std::clamp<int64_t>(header.writePosition, 0, image.stored);
    if (header.count == header.capacity) {
        bars.resize(static_cast<size_t>(image.stored));
        CopyBars(image, writePosition, image.stored, bars.data());
        CopyBars(image, 0, writePosition, bars.data() + (image.stored - writePosition));
    } else {
        bars.resize(static_cast<size_t>(writePosition));
        CopyBars(image, 0, writePosition, bars.data());
    }
    return 1;
}

int CManageHistoryData::ReadDayFileMapped(const std::string& path, std::vector<stock>& bars, int32_t* markers) {
    SeriesFileImage image;
    if (!ReadBarFile(path, image, markers)) return 0;
    const int64_t written = std::clamp<int64_t>(image.header.writePosition, 0, image.stored);
    bars.resize(static_cast<size_t>(written));
    CopyBars(image, 0, written, bars.data());
    return 1;
}
