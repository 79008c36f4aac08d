#include "market/SeriesFileImage.h"

#include <vector>

#include "platform/KeptFiles.h"

namespace {

constexpr size_t kHeaderSize = sizeof(SERIES_FILE_HEADER);

}  // namespace

bool ReadSeriesFile(const std::string& path, size_t currentSize, size_t oldSize, SeriesFileImage& image) {
    if (path.empty()) return false;
    // Reused from read to read, so that loading a chart allocates nothing
    // once the buffer has grown to its files.
    thread_local platform::FileBytes bytes;
    if (!platform::ReadKeptFile(path, bytes) || bytes.size() <= kHeaderSize) return false;
    image.currentVersion = bytes[7] == kSeriesFileVersion;
    image.recordSize = image.currentVersion ? currentSize : oldSize;
    image.header = ReadRecord<SERIES_FILE_HEADER>(bytes.data());
    image.records = bytes.data() + kHeaderSize;
    image.stored = static_cast<int64_t>((bytes.size() - kHeaderSize) / image.recordSize);
    return true;
}
