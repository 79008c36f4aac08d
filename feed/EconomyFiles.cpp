#include "feed/EconomyFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "feed/ConverterUtilities.h"
#include "feed/FeedConverter.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RandomAccessFile.h"

namespace {

constexpr int kSubKindAt = 3;
constexpr int kTextAt = 5;
constexpr int kMaxRecordText = 80;
constexpr int kMaxLineText = 78;
constexpr int kCurrencyAt = 85;
constexpr int kColumnAt = 88;
constexpr int kFileKindAt = 89;  // economy; the column count of a table
constexpr int kLineAt = 90;      // economy; the row of a table
constexpr int kLineCountAt = 91; // economy; the row count of a table
constexpr int kDateAt = 92;

constexpr uint8_t kSupportResistance = 4;
constexpr uint8_t kEconomyIndex = 5;
constexpr uint8_t kEconomyFile = 6;

constexpr const char* kExtensions[] = {".dex", ".dyn", ".eve", ".ele", ".frs", ".hld"};

std::string DateDigits(const FEED_RECORD& record) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d%02d%02d%02d", record.bytes[kDateAt], record.bytes[kDateAt + 1],
                  record.bytes[kDateAt + 2], record.bytes[kDateAt + 3]);
    return digits;
}

std::string_view LineText(const FEED_RECORD& record) {
    const auto* text = reinterpret_cast<const char*>(record.bytes + kTextAt);
    return {text, strnlen(text, kMaxRecordText)};
}

// Gives the file exactly `lines` lines after its header: a shorter one gets
// blank lines from its last whole line on, a longer one is cut.
bool SizeFile(platform::RandomAccessFile& file, int header, int lines) {
    const int64_t size = file.Size();
    const int64_t wanted = header + static_cast<int64_t>(lines) * kEconomyLineSize;
    if (size > wanted) return file.Truncate(wanted);
    const int64_t held = size < header ? 0 : (size - header) / kEconomyLineSize;
    const std::string blank = StoredEconomyLine("");
    for (int64_t line = held; line < lines; ++line)
        if (!file.WriteAt(header + line * kEconomyLineSize, blank.data(), blank.size())) return false;
    return true;
}

bool OpenInFolder(platform::RandomAccessFile& file, const char* folder, const std::string& name) {
    platform::CreateFolders(platform::InstallPath(folder).string());
    return file.Open(platform::InstallPath(std::string(folder) + "\\" + name).string(),
                     platform::RandomAccessFile::Mode::CreateOrKeep);
}

int WriteEconomyLine(const FEED_RECORD& record, int16_t* kind) {
    const uint8_t subKind = record.bytes[kSubKindAt];
    const int fileKind = subKind == kEconomyIndex ? 0 : record.bytes[kFileKindAt];
    if (fileKind < 0 || fileKind > 5 || (subKind == kEconomyFile && fileKind == 0)) return kDropped;
    const std::string date = DateDigits(record);
    int year, month, day;
    if (date.size() != 8 || !IsValidDate(date, &year, &month, &day)) return kDropped;
    const int line = record.bytes[kLineAt];
    // NOTE: line 0 would be written before the file's first byte.
    if (line < 1) return kDropped;

    const std::string name = date + kExtensions[fileKind];
    platform::RandomAccessFile file;
    if (!OpenInFolder(file, "ECONOMY", name)) return kDropped;
    if (!SizeFile(file, 0, record.bytes[kLineCountAt])) return kDropped;
    const std::string stored = StoredEconomyLine(LineText(record));
    if (!file.WriteAt(static_cast<int64_t>(line - 1) * kEconomyLineSize, stored.data(), stored.size()))
        return kDropped;
    SetLastEconomyName(name);
    *kind = static_cast<int16_t>(kKindEconomyIndexFile + fileKind);
    return 0;
}

int WriteSupportResistanceLine(const FEED_RECORD& record, int16_t* kind) {
    const std::string currency(reinterpret_cast<const char*>(record.bytes + kCurrencyAt), 3);
    const int column = record.bytes[kColumnAt], columns = record.bytes[kFileKindAt];
    const int row = record.bytes[kLineAt], rows = record.bytes[kLineCountAt];
    // NOTE: a place outside the table would overwrite a line of another row
    // or be cut off by the next record's sizing.
    if (column < 1 || column > columns || row < 1 || row > rows) return kDropped;
    const std::string date = DateDigits(record);
    // NOTE: the file is the one the levels table reads (S&R\<code>.dat,
    // the date in its stamp): a name with the date in it was read by nothing.
    const std::string name = currency + ".DAT";
    if (!IsPlainFileName(currency) || !IsPlainFileName(name)) return kDropped;

    platform::RandomAccessFile file;
    if (!OpenInFolder(file, "S&R", name)) return kDropped;
    if (!SizeFile(file, kSupportResistanceHeaderSize, rows * columns)) return kDropped;
    const std::string stored = StoredEconomyLine(LineText(record));
    const int64_t at = kSupportResistanceHeaderSize +
                       (static_cast<int64_t>(row - 1) * columns + column - 1) * kEconomyLineSize;
    if (!file.WriteAt(at, stored.data(), stored.size())) return kDropped;
    file.WriteAt(0, date.data(), std::min<size_t>(date.size(), kSupportResistanceHeaderSize));
    SetLastEconomyName(currency);
    *kind = kKindSupportResistanceFile;
    return 0;
}

}  // namespace

void ToStoredText(char* text, int length) {
    for (int i = 1; i < length; ++i)
        text[i] = static_cast<char>(static_cast<uint8_t>(text[i - 1]) ^ RotateByte(static_cast<uint8_t>(text[i]), 0, 2));
}

std::string StoredEconomyLine(std::string_view text) {
    std::string line(kEconomyLineSize, ' ');
    // NOTE: a longer text keeps its first 78 characters.
    line.replace(0, std::min<size_t>(text.size(), kMaxLineText), text.substr(0, kMaxLineText));
    line[kMaxLineText] = '\r';
    ToStoredText(line.data(), kEconomyLineSize);
    return line;
}

int OnBulletin(const FEED_RECORD& record, int16_t* kind) {
    switch (record.bytes[kSubKindAt]) {
    case kEconomyIndex:
    case kEconomyFile: return WriteEconomyLine(record, kind);
    case kSupportResistance: return WriteSupportResistanceLine(record, kind);
    default:
        *kind = kKindNothing;
        return kDropped;
    }
}
