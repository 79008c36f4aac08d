#pragma once
// A series file as one read takes it: its header and where its records sit.
// Every reader of tick and bar files goes through ReadSeriesFile, which reads
// the whole file through a descriptor kept open across reads into the
// calling thread's read buffer, and applies the length rules every reader
// shares.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "market/Records.h"
#include "platform/Memory.h"

struct SeriesFileImage {
    SERIES_FILE_HEADER header{};
    // The first record, in the calling thread's read buffer: valid until that
    // thread reads a series file again.
    const unsigned char* records = nullptr;
    size_t recordSize = 0;
    int64_t stored = 0;  // whole records the file holds
    bool currentVersion = false;
};

// Reads the file at `path`, whose records are `currentSize` bytes when its
// version byte is the current one and `oldSize` otherwise; its whole records
// are taken, a partial last one (a write cut short) is left out and the file
// kept. False when it is missing or no longer than its header.
bool ReadSeriesFile(const std::string& path, size_t currentSize, size_t oldSize, SeriesFileImage& image);

// Puts records [first, end) of the image at `out[at]` onwards, each decoded
// by `widenOld` when the file holds the older record size; `out` must already
// hold them.
template <typename Record, typename WidenOld>
void CopySeriesRecords(const SeriesFileImage& image, int64_t first, int64_t end, Record* out, WidenOld widenOld) {
    if (end <= first) return;
    const unsigned char* from = image.records + first * static_cast<int64_t>(image.recordSize);
    if (image.currentVersion && image.recordSize == sizeof(Record)) {
        platform::CopyBytes(out, from, static_cast<size_t>(end - first) * sizeof(Record));
        return;
    }
    for (int64_t i = first; i < end; ++i, from += image.recordSize) *out++ = widenOld(from);
}
