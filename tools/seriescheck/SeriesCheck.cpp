/*
 * Checks series files straight from their bytes and reports faults as text. CheckRunFolder walks a
 * folder, picks files by folder name and extension, and passes each to CheckSeriesFile, which
 * loads it for CheckSeriesBytes. There the header is judged first, because the record size, count
 * and starting slot taken from it decide where records are read. The records are then visited from
 * oldest to newest, each checked by itself and against the time of the one before.
 */
#include "tools/seriescheck/SeriesCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

constexpr size_t kHeaderSize = 32;
// Header byte 7 holds the version. Records of this version are 8 bytes longer than others: 40
// against 32 for ticks, 46 against 38 for bars.
constexpr uint8_t kCurrentVersion = 2;

// How a kind is found and read: ticks selects the tick layout over the bar layout, and ring tells
// whether the records may wrap round so that the oldest is not in slot 0.
struct KindShape {
    SeriesFileKind kind;
    const char* folder;
    const char* extension;
    bool ticks;
    bool ring;
};

const KindShape kShapes[] = {
    {SeriesFileKind::Ticks, "TIK", ".TIK", true, true},
    {SeriesFileKind::Minutes, "MIN", ".MIN", false, true},
    {SeriesFileKind::HalfHours, "MIN30", ".M30", false, true},
    {SeriesFileKind::Days, "DAY", ".DAY", false, false},
    {SeriesFileKind::TimeSharing, "TIME", ".TIME", false, true},
};

const KindShape& ShapeOf(SeriesFileKind kind) {
    for (const KindShape& shape : kShapes)
        if (shape.kind == kind) return shape;
    // Each enumerator has a row, so this is reached only by a value outside the enumeration.
    return kShapes[0];
}

std::string Upper(std::string text) {
    // The cast to unsigned char matters because toupper is undefined for negative char values.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Copies with memcpy because fields lie unaligned, such as a tick's price at offset 7. There is no
// bounds check: the caller must ensure that the whole value lies inside bytes. The value is taken
// in the host's byte order.
template <typename T>
T Read(const std::string& bytes, size_t at) {
    T value{};
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// A record's time as one number that grows with time, or -1 when a field
// is out of its range.
int64_t Stamp(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1970 || year > 2100 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
        second > 59)
        return -1;
    // Each multiplier exceeds the largest value of the field it makes room for, so a later time
    // gives a larger number. For the date part, 2024-12-31 gives 842399 and 2025-01-01 gives
    // 842433. The gaps mean a difference of stamps is not a number of seconds.
    return ((((static_cast<int64_t>(year) * 13 + month) * 32 + day) * 24 + hour) * 60 + minute) * 60 + second;
}

struct Record {
    int64_t stamp;
    std::string fault;  // empty when the record's own fields are sound
};

// The fields read end at byte 23 of the record, so the same offsets serve both the 32-byte and the
// 40-byte size. Only the first fault met is returned.
Record ReadTick(const std::string& bytes, size_t at) {
    const int64_t stamp = Stamp(Read<int16_t>(bytes, at), Read<uint8_t>(bytes, at + 2), Read<uint8_t>(bytes, at + 3),
                                Read<uint8_t>(bytes, at + 4), Read<uint8_t>(bytes, at + 5), Read<uint8_t>(bytes, at + 6));
    const int32_t price = Read<int32_t>(bytes, at + 7);
    const int64_t volume = Read<int64_t>(bytes, at + 11);
    const uint32_t volumeFlag = Read<uint32_t>(bytes, at + 19);
    if (stamp < 0) return {stamp, "a tick's time is out of range"};
    if (price <= 0) return {stamp, "a tick's price is not positive"};
    if (volume < 0) return {stamp, "a tick's volume is negative"};
    if (volumeFlag != 0 && volumeFlag != 0x80000000u) return {stamp, "a tick's volume flag is neither 0 nor the top bit"};
    return {stamp, ""};
}

// A bar has no seconds byte, so its prices start at offset 6, one earlier than a tick's, and its
// stamp uses second 0.
Record ReadBar(const std::string& bytes, size_t at) {
    const int64_t stamp = Stamp(Read<int16_t>(bytes, at), Read<uint8_t>(bytes, at + 2), Read<uint8_t>(bytes, at + 3),
                                Read<uint8_t>(bytes, at + 4), Read<uint8_t>(bytes, at + 5), 0);
    const int32_t open = Read<int32_t>(bytes, at + 6);
    const int32_t high = Read<int32_t>(bytes, at + 10);
    const int32_t low = Read<int32_t>(bytes, at + 14);
    const int32_t close = Read<int32_t>(bytes, at + 18);
    const int64_t volume = Read<int64_t>(bytes, at + 22);
    if (stamp < 0) return {stamp, "a bar's time is out of range"};
    if (low <= 0) return {stamp, "a bar's low is not positive"};
    // Together with the check on low above, this also ensures that all four prices are positive
    // and that high is not below low.
    if (low > std::min(open, close) || high < std::max(open, close)) return {stamp, "a bar's open or close lies outside its high and low"};
    if (volume < 0) return {stamp, "a bar's volume is negative"};
    return {stamp, ""};
}

}  // namespace

const char* SeriesKindFolder(SeriesFileKind kind) { return ShapeOf(kind).folder; }

bool SeriesKindOfPath(const std::filesystem::path& relative, SeriesFileKind& kind) {
    // An empty path has no first component, so begin() must not be dereferenced.
    if (relative.begin() == relative.end()) return false;
    const std::string folder = Upper(relative.begin()->string());
    const std::string extension = Upper(relative.extension().string());
    for (const KindShape& shape : kShapes) {
        // Both must match: a .DAY file under MIN belongs to no kind. The output kind is left
        // untouched when nothing matches.
        if (folder == shape.folder && extension == shape.extension) {
            kind = shape.kind;
            return true;
        }
    }
    return false;
}

// Faults that would make the record offsets meaningless return at once with records still 0; the
// others are collected so that one report can name several.
SeriesFileReport CheckSeriesBytes(const std::string& bytes, SeriesFileKind kind) {
    const KindShape& shape = ShapeOf(kind);
    SeriesFileReport report;
    report.kind = kind;
    auto fault = [&](std::string text) { report.faults.push_back(std::move(text)); };
    if (bytes.size() < kHeaderSize) {
        fault("shorter than its 32-byte header");
        return report;
    }
    if (bytes[6] != '\0') fault("the code is not ended by a NUL at byte 6");
    const bool current = static_cast<uint8_t>(bytes[7]) == kCurrentVersion;
    const size_t recordSize = shape.ticks ? (current ? 40 : 32) : (current ? 46 : 38);
    // For example, 300 current bars take 32 + 300 * 46 = 13832 bytes, which gives 300 slots and no
    // remainder.
    const size_t slots = (bytes.size() - kHeaderSize) / recordSize;
    if ((bytes.size() - kHeaderSize) % recordSize != 0) {
        fault("its length is not the header and whole records of " + std::to_string(recordSize) + " bytes");
        return report;
    }
    const int32_t writePosition = Read<int32_t>(bytes, 8);
    const int32_t count = Read<int32_t>(bytes, 12);
    const int32_t capacity = Read<int32_t>(bytes, 16);
    if (count <= 0) fault("it holds no records");
    // A write position equal to the capacity is accepted; the modulo below turns it into slot 0.
    if (capacity <= 0 || count > capacity || writePosition < 0 || writePosition > capacity) {
        fault("its write position " + std::to_string(writePosition) + ", count " + std::to_string(count) +
              " and capacity " + std::to_string(capacity) + " do not fit together");
        return report;
    }
    // This bound keeps the reads below inside the bytes. A negative count turns into a huge size_t
    // here and is rejected too.
    if (static_cast<size_t>(count) > slots) {
        fault("its count " + std::to_string(count) + " exceeds the " + std::to_string(slots) + " records it holds");
        return report;
    }
    // Day files do not wrap, so all three numbers must agree.
    if (!shape.ring && (writePosition != count || capacity != count))
        fault("a day file's write position, count and capacity differ");
    if (shape.ring && count < capacity && writePosition != count)
        fault("a ring that is not full has its write position away from its count");
    // The oldest record is at the write position once the ring is full.
    const size_t first = count == capacity && shape.ring ? static_cast<size_t>(writePosition % capacity) : 0;
    int64_t previous = -1;
    // Stops at the first bad record, and reads none if the header already had a fault.
    for (int32_t i = 0; i < count && report.faults.empty(); ++i) {
        // Wraps only for a full ring, where count equals capacity: with 10000 records and first at
        // 10, i = 9990 reads slot 0. Otherwise first is 0 and the modulo changes nothing.
        const size_t slot = (first + static_cast<size_t>(i)) % static_cast<size_t>(count);
        const size_t at = kHeaderSize + slot * recordSize;
        const Record record = shape.ticks ? ReadTick(bytes, at) : ReadBar(bytes, at);
        if (!record.fault.empty()) {
            fault(record.fault + " (record " + std::to_string(i) + ")");
        } else if (record.stamp < previous) {
            // Equal stamps pass, so several ticks may share a second.
            fault("record " + std::to_string(i) + " is older than the one before it");
        }
        previous = record.stamp;
    }
    report.records = static_cast<size_t>(count);
    return report;
}

SeriesFileReport CheckSeriesFile(const std::filesystem::path& file, SeriesFileKind kind) {
    std::ifstream in(file, std::ios::binary);
    SeriesFileReport report;
    if (!in) {
        report.kind = kind;
        report.faults.push_back("cannot be read");
    } else {
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        report = CheckSeriesBytes(bytes, kind);
    }
    // Set last, because the assignment from CheckSeriesBytes replaces the whole report and that
    // function knows no path.
    report.path = file.string();
    return report;
}

std::vector<SeriesFileReport> CheckRunFolder(const std::filesystem::path& runFolder) {
    std::vector<SeriesFileReport> reports;
    std::error_code error;
    // The error_code overloads make a missing folder give an empty list instead of an exception;
    // an error during the walk ends it with the reports gathered so far.
    for (auto it = std::filesystem::recursive_directory_iterator(runFolder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file()) continue;
        SeriesFileKind kind;
        if (SeriesKindOfPath(std::filesystem::relative(it->path(), runFolder), kind))
            reports.push_back(CheckSeriesFile(it->path(), kind));
    }
    // Directory order is unspecified, so sorting by path keeps the output stable.
    std::sort(reports.begin(), reports.end(),
              [](const SeriesFileReport& a, const SeriesFileReport& b) { return a.path < b.path; });
    return reports;
}
