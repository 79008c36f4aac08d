/*
 * Brings titles from the title file into the history title store. InitNewsTitleFile takes the
 * store's title count as its position in the file and reads only what lies beyond it, so a later
 * call picks up appended titles. A missing file, a short header or another version leads to a new
 * file that holds just a header.
 */
#include "feed/NewsTitleFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "market/NewsTitleStore.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RandomAccessFile.h"

namespace {

std::string TitleFilePath() { return platform::InstallPath(kNewsTitleFile).string(); }

bool ReadHeader(const platform::RandomAccessFile& file, NEWS_TITLE_FILE_HEADER* header) {
    return file.ReadAt(0, header, sizeof *header);
}

bool CreateTitleFile(uint16_t capacity) {
    // The folder has to exist before the file can be written into it.
    platform::CreateFolders(platform::InstallPath("NEWS").string());
    NEWS_TITLE_FILE_HEADER header{};
    header.version = kNewsTitleFileVersion;
    header.capacity = capacity;
    header.marks[0] = header.marks[1] = header.marks[2] = 0xFFFF;
    return platform::WriteWholeFile(TitleFilePath(), std::string_view(reinterpret_cast<const char*>(&header), sizeof header));
}

}  // namespace

uint16_t NewsTitleFileCapacity() {
    platform::RandomAccessFile file(TitleFilePath(), platform::RandomAccessFile::Mode::ExistingOnly);
    NEWS_TITLE_FILE_HEADER header;
    if (!file.IsOpen() || !ReadHeader(file, &header) || header.capacity == 0) return kDefaultNewsTitleCapacity;
    return header.capacity;
}

bool InitNewsTitleFile() {
    CNewsTitleStore& store = HistoryTitleStore();
    const int remembered = store.TitleCount();
    platform::RandomAccessFile file(TitleFilePath(), platform::RandomAccessFile::Mode::ExistingOnly);
    NEWS_TITLE_FILE_HEADER header;
    if (!file.IsOpen() || !ReadHeader(file, &header) || header.version != kNewsTitleFileVersion) {
        // Closed first because CreateTitleFile writes to the same path.
        file.Close();
        return CreateTitleFile(store.Capacity());
    }
    store.SetCapacity(header.capacity);
    const int fileCount = std::min<int>(header.titleCount, store.Capacity());
    if (fileCount <= remembered) return true;

    // The header's count is not trusted beyond the bytes the file holds.
    const int64_t from = static_cast<int64_t>(kNewsTitleFileHeaderSize) + int64_t{sizeof(NEWS_TITLE)} * remembered;
    const int64_t wanted = int64_t{sizeof(NEWS_TITLE)} * (fileCount - remembered);
    const int64_t available = std::max<int64_t>(0, std::min(wanted, file.Size() - from));
    // With 10 titles in the store, a header count of 15 and bytes for two and a half more, five
    // are wanted and two are read; the leftover half makes the result false.
    const int64_t whole = available / int64_t{sizeof(NEWS_TITLE)};
    std::vector<NEWS_TITLE> titles = store.CopyTitles(0, remembered);
    titles.resize(remembered + whole);
    if (whole > 0 && !file.ReadAt(from, titles.data() + remembered, static_cast<size_t>(whole) * sizeof(NEWS_TITLE)))
        return false;
    store.StoreTitles(titles.data(), static_cast<int>(titles.size()));
    return available % int64_t{sizeof(NEWS_TITLE)} == 0;
}
