// The series files: writers, the ring rule, the mapped readers and the load
// of a file into its cache.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "market/SeriesFilePaths.h"
#include "platform/Paths.h"

namespace {

// The code is padded to six blanks-filled places and may be at most six characters long. Both
// texts are copied without their terminators, which the zeroed snapshot supplies.
tagQUOTE_SNAPSHOT SnapshotFor(const char* code, const char* market) {
    tagQUOTE_SNAPSHOT snapshot{};
    std::memset(snapshot.code, ' ', 6);
    std::memcpy(snapshot.code, code, std::strlen(code));
    std::memcpy(snapshot.market, market, std::strlen(market));
    return snapshot;
}

std::vector<TIK> Ticks(int count, int firstPrice = 0) {
    std::vector<TIK> ticks(count);
    for (int i = 0; i < count; ++i) {
        ticks[i] = TIK{};
        ticks[i].year = 2019;
        ticks[i].month = 11;
        ticks[i].day = 15;
        // The price numbers the ticks from firstPrice on, so a price read from a file slot tells
        // which tick was put there.
        ticks[i].price = firstPrice + i;
    }
    return ticks;
}

std::vector<stock> Bars(int count, int firstPrice = 0) {
    std::vector<stock> bars(count);
    for (int i = 0; i < count; ++i) {
        bars[i] = stock{};
        bars[i].year = 2019;
        // The dates are valid for any count but do not rise with i: bar 0 is January 1, bar 11
        // December 12 and bar 12 January 13. Order is therefore checked by close, which numbers
        // the bars.
        bars[i].month = 1 + i % 12;
        bars[i].day = 1 + i % 28;
        bars[i].close = firstPrice + i;
    }
    return bars;
}

SERIES_FILE_HEADER HeaderOf(const std::string& path) {
    const auto bytes = platform::ReadWholeFile(path);
    // A missing file or one shorter than the 32-byte header gives a header of zeros, so the
    // caller's checks fail on values and nothing is read past the end.
    return bytes && bytes->size() >= 32 ? ReadRecord<SERIES_FILE_HEADER>(bytes->data()) : SERIES_FILE_HEADER{};
}

template <typename Record>
Record RecordAt(const std::string& path, int slot) {
    const auto bytes = platform::ReadWholeFile(path);
    // The slot is a place in the file, not an age: in a ring that has wrapped, slot 0 is not the
    // oldest record. The file must exist and reach past the slot, as neither is checked here.
    return ReadRecord<Record>(bytes->data() + 32 + slot * sizeof(Record));
}

// A series file written byte by byte: header fields, then `records` records
// of `recordSize` bytes whose close (bars) is their slot number, then `extra`
// stray bytes.
void WriteRawSeriesFile(const std::string& path, uint8_t version, int32_t writePosition, int32_t count,
                        int32_t capacity, int records, size_t recordSize, size_t extra = 0) {
    SERIES_FILE_HEADER header{};
    std::memcpy(header.code, "AU    ", 7);
    header.version = version;
    header.writePosition = writePosition;
    header.count = count;
    header.capacity = capacity;
    header.markers[0] = 11;
    header.markers[1] = 22;
    header.markers[2] = 33;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    for (int i = 0; i < records; ++i) {
        stock bar{};
        bar.year = 2019;
        bar.close = i;
        bar.openInterest = 1000 + i;
        // Only the first recordSize bytes are written, at most the bar's 46. A size of 38 cuts off
        // the open interest and gives an older bar; with the size of a tick the records only have
        // the right length, not tick contents.
        bytes.append(reinterpret_cast<const char*>(&bar), recordSize);
    }
    bytes.append(extra, 'x');
    const auto folder = std::filesystem::path(platform::InstallPath(path)).parent_path();
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(platform::WriteWholeFile(path, bytes));
}

class SeriesFiles : public ::testing::Test {
protected:
    ~SeriesFiles() override {
        // These hooks are set through free functions and would outlast the test object, so each
        // test must leave them cleared for the next one.
        platform::SetFileInUseForTests(nullptr);
        SetAgentConnectedSource(nullptr);
    }
    // Declared before the store, the folder is set up first and destroyed last, so it is there for
    // as long as the store is.
    platform::ScopedInstallFolder folder;
    CManageHistoryData store;
    const tagQUOTE_SNAPSHOT gold = SnapshotFor("AU", "SHFE");
    int32_t markers[3] = {4, 5, 6};
};

}  // namespace

TEST(SeriesFilePaths, KindsNameTheirFoldersAndUnsafePartsGiveNoPath) {
    EXPECT_EQ(SeriesFilePath(SERIES_TICK, "SHFE", "AU    "), "TIK\\SHFE\\AU.TIK");
    EXPECT_EQ(SeriesFilePath(SERIES_MINUTE, "SHFE", "AU"), "MIN\\SHFE\\AU.MIN");
    EXPECT_EQ(SeriesFilePath(SERIES_MIN30, "SHFE", "AU"), "MIN30\\SHFE\\AU.M30");
    EXPECT_EQ(SeriesFilePath(SERIES_DAY, "SHFE", "AU"), "DAY\\SHFE\\AU.DAY");
    EXPECT_EQ(SeriesFilePath(SERIES_TIME, "SHFE", "AU"), "TIME\\SHFE\\AU.TIME");
    // A market of blanks has the folder WH, whereas an empty market gives no path at all. The two
    // cases must not be merged by trimming first.
    EXPECT_EQ(SeriesFilePath(SERIES_DAY, "    ", "AU"), "DAY\\WH\\AU.DAY");
    // A part that would lead to another folder gives an empty path, and so does an unknown kind.
    // Callers must test for the empty text before they open anything.
    EXPECT_EQ(SeriesFilePath(SERIES_DAY, "..", "AU"), "");
    EXPECT_EQ(SeriesFilePath(SERIES_DAY, "SHFE", "a/b"), "");
    EXPECT_EQ(SeriesFilePath(SERIES_DAY, "", "AU"), "");
    EXPECT_EQ(SeriesFilePath(5, "SHFE", "AU"), "");
}

TEST_F(SeriesFiles, NewTickFileKeepsTheNewestCapacityTicks) {
    // One tick more than the capacity of 10000 drops the oldest, so slot 0 holds price 1 and slot
    // 9999 price 10000. The write position of a file just filled is 10000, not yet wrapped to 0.
    ASSERT_EQ(store.WriteTikFile(Ticks(10001), gold, 0, markers), 1);
    const std::string path = "TIK\\SHFE\\AU.TIK";
    EXPECT_EQ(platform::FileSize(path), 32 + 40 * 10000);
    const SERIES_FILE_HEADER header = HeaderOf(path);
    EXPECT_STREQ(header.code, "AU    ");
    EXPECT_EQ(header.version, 2);
    EXPECT_EQ(header.writePosition, 10000);
    EXPECT_EQ(header.count, 10000);
    EXPECT_EQ(header.capacity, 10000);
    EXPECT_EQ(header.markers[0], 4);
    EXPECT_EQ(header.markers[2], 6);
    EXPECT_EQ(+RecordAt<TIK>(path, 0).price, 1);
    EXPECT_EQ(+RecordAt<TIK>(path, 9999).price, 10000);
}

TEST_F(SeriesFiles, TickFileInUseIsAppendedToAroundItsRing) {
    ASSERT_EQ(store.WriteTikFile(Ticks(9990), gold, 0, markers), 1);
    // A file reported as in use is not replaced but continued at its write position, which is 9990
    // here.
    platform::SetFileInUseForTests([](const std::string& path) { return path.ends_with("AU.TIK"); });
    ASSERT_EQ(store.WriteTikFile(Ticks(20, 50000), gold, 0, markers), 1);
    const std::string path = "TIK\\SHFE\\AU.TIK";
    const SERIES_FILE_HEADER header = HeaderOf(path);
    // Ten of the 20 ticks fill slots 9990 to 9999 and the other ten go on from slot 0 to 9, so the
    // position ends at 10. The count stops at the capacity of 10000, and slot 9989 keeps its old
    // tick.
    EXPECT_EQ(header.writePosition, 10);
    EXPECT_EQ(header.count, 10000);
    EXPECT_EQ(+RecordAt<TIK>(path, 9989).price, 9989);
    EXPECT_EQ(+RecordAt<TIK>(path, 9990).price, 50000);
    EXPECT_EQ(+RecordAt<TIK>(path, 9999).price, 50009);
    EXPECT_EQ(+RecordAt<TIK>(path, 0).price, 50010);
    EXPECT_EQ(+RecordAt<TIK>(path, 9).price, 50019);
}

TEST_F(SeriesFiles, DeletableTickFileStartsAgain) {
    ASSERT_EQ(store.WriteTikFile(Ticks(50), gold, 0, markers), 1);
    // The third argument skips the first 10 of the 30 ticks, which leaves 20 and puts price 100 +
    // 10 in slot 0. The 50 ticks written before are gone because the file is not in use.
    ASSERT_EQ(store.WriteTikFile(Ticks(30, 100), gold, 10, markers), 1);
    const SERIES_FILE_HEADER header = HeaderOf("TIK\\SHFE\\AU.TIK");
    EXPECT_EQ(header.count, 20);
    EXPECT_EQ(+RecordAt<TIK>("TIK\\SHFE\\AU.TIK", 0).price, 110);
}

TEST_F(SeriesFiles, TickFileInUseWithADamagedLengthOrHeaderStartsAgain) {
    struct Case {
        int32_t capacity;
        size_t extra;
    };
    // The first case has 7 stray bytes behind its last whole record; the others have a capacity of
    // zero, below zero or far above 10000. Each of them rules out appending.
    for (const Case& c : {Case{10000, 7}, Case{0, 0}, Case{-5, 0}, Case{2000000, 0}}) {
        // The hook is off while the raw file is put in place and on only for the write under test.
        // Without this, later rounds would prepare their file under the previous round's setting.
        platform::SetFileInUseForTests(nullptr);
        WriteRawSeriesFile("TIK\\SHFE\\AU.TIK", 2, 5, 5, c.capacity, 5, sizeof(TIK), c.extra);
        platform::SetFileInUseForTests([](const std::string&) { return true; });
        ASSERT_EQ(store.WriteTikFile(Ticks(3, 70), gold, 0, markers), 1) << c.capacity;
        const SERIES_FILE_HEADER header = HeaderOf("TIK\\SHFE\\AU.TIK");
        EXPECT_EQ(header.capacity, 10000) << c.capacity;
        EXPECT_EQ(header.count, 3) << c.capacity;
        // Three ticks of 40 bytes behind the header, 152 bytes in all, show that nothing of the
        // old file was kept.
        EXPECT_EQ(platform::FileSize("TIK\\SHFE\\AU.TIK"), 32 + 3 * 40) << c.capacity;
    }
}

TEST_F(SeriesFiles, NothingToWriteMarksTheCallersMarkersFailed) {
    int32_t given[3] = {7, -3, 0};
    // Skipping 5 of 5 ticks leaves nothing to write. Markers of zero or more become -1, while the
    // -3 that is already negative keeps its value.
    EXPECT_EQ(store.WriteTikFile(Ticks(5), gold, 5, given), 0);
    EXPECT_EQ(given[0], -1);
    EXPECT_EQ(given[1], -3);
    EXPECT_EQ(given[2], -1);
}

TEST_F(SeriesFiles, MarketOfBlanksWritesToWHAndAnEmptyMarketWritesNoBars) {
    ASSERT_EQ(store.WriteSeriesFile(Bars(3), SnapshotFor("AU", "    "), SERIES_DAY, 0, markers), 1);
    EXPECT_TRUE(platform::FileExists("DAY\\WH\\AU.DAY"));
    int32_t untouched[3] = {1, 2, 3};
    // With an empty market the bars are refused before the markers are touched, unlike the case
    // where there is nothing to write.
    EXPECT_EQ(store.WriteSeriesFile(Bars(3), SnapshotFor("AU", ""), SERIES_DAY, 0, untouched), 0);
    EXPECT_EQ(untouched[0], 1);
    // A kind without a bar file counts as done and returns 1, so a return of 1 alone does not mean
    // that a file exists.
    EXPECT_EQ(store.WriteSeriesFile(Bars(3), gold, 0, 0, markers), 1) << "other kinds write nothing";
    EXPECT_FALSE(platform::FolderExists("MIN"));
}

TEST_F(SeriesFiles, UnsafeMarketTextWritesNothingOutsideItsFolder) {
    int32_t given[3] = {1, 1, 1};
    // The refusal counts as a failed write: the result is 0 and the marker becomes -1. The checks
    // below look for the files where the path would have led without it.
    EXPECT_EQ(store.WriteTikFile(Ticks(3), SnapshotFor("AU", ".."), 0, given), 0);
    EXPECT_EQ(given[0], -1);
    EXPECT_EQ(store.WriteSeriesFile(Bars(3), SnapshotFor("AU", "../"), SERIES_DAY, 0, markers), 0);
    EXPECT_FALSE(platform::FileExists("AU.TIK"));
    EXPECT_FALSE(platform::FileExists("AU.DAY"));
}

TEST_F(SeriesFiles, MinuteFileOfAWrongLengthIsRewrittenAndAWholeOneKeepsItsTail) {
    // 45 bytes behind the header are one short of a bar, so the file is written anew and ends up
    // with just its two bars.
    WriteRawSeriesFile("MIN\\SHFE\\AU.MIN", 2, 0, 0, 10000, 0, 46, 45);
    ASSERT_EQ(store.WriteSeriesFile(Bars(2, 500), gold, SERIES_MINUTE, 0, markers), 1);
    EXPECT_EQ(platform::FileSize("MIN\\SHFE\\AU.MIN"), 32 + 2 * 46);

    WriteRawSeriesFile("MIN30\\SHFE\\AU.M30", 2, 5, 5, 10000, 5, 46);
    // This file is five whole bars long, so the two new ones go over the first two slots and the
    // length stays 32 + 5 * 46 = 262. Readers must go by the count, as the file's length now
    // covers three bars too many.
    ASSERT_EQ(store.WriteSeriesFile(Bars(2, 500), gold, SERIES_MIN30, 0, markers), 1);
    const std::string path = "MIN30\\SHFE\\AU.M30";
    EXPECT_EQ(platform::FileSize(path), 32 + 5 * 46);
    const SERIES_FILE_HEADER header = HeaderOf(path);
    EXPECT_EQ(header.writePosition, 2);
    EXPECT_EQ(header.count, 2);
    EXPECT_EQ(header.capacity, 10000);
    EXPECT_EQ(+RecordAt<stock>(path, 1).close, 501);
    EXPECT_EQ(+RecordAt<stock>(path, 4).close, 4) << "the tail stays outside the count";
}

TEST_F(SeriesFiles, DaySeriesIsWrittenWholeWithItsCountThreeTimes) {
    // Day bars are not held to the ring's 10000: all 12000 are written, and write position, count
    // and capacity are each set to that number.
    ASSERT_EQ(store.WriteSeriesFile(Bars(12000), gold, SERIES_DAY, 0, markers), 1);
    const SERIES_FILE_HEADER header = HeaderOf("DAY\\SHFE\\AU.DAY");
    EXPECT_EQ(header.writePosition, 12000);
    EXPECT_EQ(header.count, 12000);
    EXPECT_EQ(header.capacity, 12000);
    EXPECT_EQ(header.markers[1], 5);
    EXPECT_EQ(+RecordAt<stock>("DAY\\SHFE\\AU.DAY", 11999).close, 11999);
}

TEST_F(SeriesFiles, BarRingsKeepTheNewestCapacityBarsAndTimeSharingStartsAnew) {
    ASSERT_EQ(store.WriteSeriesFile(Bars(10001), gold, SERIES_MINUTE, 0, markers), 1);
    EXPECT_EQ(HeaderOf("MIN\\SHFE\\AU.MIN").count, 10000);
    EXPECT_EQ(+RecordAt<stock>("MIN\\SHFE\\AU.MIN", 0).close, 1);

    // The same kind of file, five whole bars, kept its length for the 30-minute series. The
    // time-sharing series does not keep the tail, so its file shrinks to 32 + 2 * 46 bytes.
    WriteRawSeriesFile("TIME\\SHFE\\AU.TIME", 2, 5, 5, 10000, 5, 46);
    ASSERT_EQ(store.WriteSeriesFile(Bars(2), gold, SERIES_TIME, 0, markers), 1);
    EXPECT_EQ(platform::FileSize("TIME\\SHFE\\AU.TIME"), 32 + 2 * 46);
}

TEST_F(SeriesFiles, MarkersAreSetInExistingFilesOnly) {
    ASSERT_EQ(store.WriteSeriesFile(Bars(2), gold, SERIES_DAY, 0, markers), 1);
    const int32_t newMarkers[3] = {100, 200, 300};
    EXPECT_EQ(store.SetHistoryFileMarkers("AU", "SHFE", SERIES_DAY, newMarkers), 1);
    EXPECT_EQ(HeaderOf("DAY\\SHFE\\AU.DAY").markers[2], 300);
    EXPECT_EQ(HeaderOf("DAY\\SHFE\\AU.DAY").count, 2);
    // Setting markers never creates a file: a missing one gives 0 and not even an empty file is
    // left behind.
    EXPECT_EQ(store.SetHistoryFileMarkers("AU", "SHFE", SERIES_MINUTE, newMarkers), 0);
    EXPECT_FALSE(platform::FileExists("MIN\\SHFE\\AU.MIN"));
}

TEST_F(SeriesFiles, MappedBarReaderReturnsTheRingOldestFirst) {
    const std::string path = platform::InstallPath("MIN30\\SHFE\\AU.M30").string();
    // The ring is not full, with 3 bars of 10000, so the oldest bar is in slot 0 and the order of
    // the file is the order returned.
    WriteRawSeriesFile(path, 2, 3, 3, 10000, 3, 46);
    std::vector<stock> bars;
    int32_t read[3] = {};
    ASSERT_EQ(store.ReadBarFileMapped(path, DATATYPE_MIN30, bars, read), 1);
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(+bars[2].close, 2);
    EXPECT_EQ(+bars[2].openInterest, 1002);
    EXPECT_EQ(read[0], 11);
    EXPECT_EQ(read[2], 33);

    // The ring is full, with 4 bars of 4, and the next write would go to slot 1, so slot 1 holds
    // the oldest bar. Reading from there and wrapping gives the slots 1, 2, 3, 0.
    WriteRawSeriesFile(path, 2, 1, 4, 4, 4, 46);
    ASSERT_EQ(store.ReadBarFileMapped(path, DATATYPE_MIN30, bars, read), 1);
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_EQ(+bars[0].close, 1);
    EXPECT_EQ(bars[1].close, 2);
    EXPECT_EQ(+bars[2].close, 3);
    EXPECT_EQ(bars[3].close, 0);
}

TEST_F(SeriesFiles, ACutFileGivesItsWholeRecordsAndIsKept) {
    struct Case {
        uint8_t version;
        size_t recordSize;
        int records;
        size_t extra;
        int result;
    };
    const Case cases[] = {
        {2, 46, 3, 5, 1},
        {1, 38, 3, 5, 1},
        {2, 46, 0, 0, 0},  // header only
        {1, 38, 0, 0, 0},
    };
    const std::string path = platform::InstallPath("MIN\\SHFE\\AU.MIN").string();
    for (const Case& c : cases) {
        WriteRawSeriesFile(path, c.version, c.records, c.records, 10000, c.records, c.recordSize, c.extra);
        // The bytes are kept for comparison after the read, since a reader that shortened or
        // deleted a cut file would lose data the user still has.
        const std::string before = platform::ReadWholeFile(path).value();
        std::vector<stock> bars;
        EXPECT_EQ(store.ReadBarFileMapped(path, DATATYPE_MIN1, bars, markers), c.result) << int(c.version);
        ASSERT_EQ(bars.size(), static_cast<size_t>(c.records)) << int(c.version);
        if (c.records > 0) {
            EXPECT_EQ(+bars.back().close, c.records - 1);
        }
        EXPECT_EQ(platform::ReadWholeFile(path).value_or(""), before) << "the file is kept as it was";
    }
    std::vector<stock> bars;
    // An empty path is what the path function returns for unsafe parts, so the reader has to
    // answer it with 0.
    EXPECT_EQ(store.ReadBarFileMapped("", DATATYPE_MIN1, bars, markers), 0);
}

TEST_F(SeriesFiles, OlderDayFileWidensItsBarsWithZeroOpenInterest) {
    const std::string path = platform::InstallPath("DAY\\SHFE\\AU.DAY").string();
    // Version 1 with 38-byte records. Bar 1 was built with an open interest of 1001, but that lies
    // in the part that was not written, so it must read as zero.
    WriteRawSeriesFile(path, 1, 2, 2, 2, 2, 38);
    std::vector<stock> bars;
    ASSERT_EQ(store.ReadDayFileMapped(path, bars, markers), 1);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[1].close, 1);
    EXPECT_EQ(+bars[1].openInterest, 0);
}

TEST_F(SeriesFiles, HeaderCountsBeyondTheFileAreBoundedByItsLength) {
    const std::string path = platform::InstallPath("DAY\\SHFE\\AU.DAY").string();
    // The header claims a million bars where the file has room for three. The length of the file
    // sets the limit, so no read goes past the mapped bytes.
    WriteRawSeriesFile(path, 2, 1000000, 1000000, 1000000, 3, 46);
    std::vector<stock> bars;
    ASSERT_EQ(store.ReadDayFileMapped(path, bars, markers), 1);
    EXPECT_EQ(bars.size(), 3u);
    // A negative write position gives no bars but still a result of 1. Callers have to look at the
    // vector as well as at the result.
    WriteRawSeriesFile(path, 2, -4, 7, 9, 3, 46);
    ASSERT_EQ(store.ReadBarFileMapped(path, DATATYPE_MIN1, bars, markers), 1);
    EXPECT_TRUE(bars.empty());
}

TEST_F(SeriesFiles, EmptyThirtyMinuteFileIsRefusedWhileTheAgentIsConnected) {
    const std::string path = platform::InstallPath("MIN30\\SHFE\\AU.M30").string();
    // The header counts no bars although one record follows it, so this is not the header-only
    // file that gives 0 for any kind.
    WriteRawSeriesFile(path, 2, 0, 0, 10000, 1, 46);
    SetAgentConnectedSource([] { return true; });
    std::vector<stock> bars;
    int32_t read[3] = {};
    EXPECT_EQ(store.ReadBarFileMapped(path, DATATYPE_MIN30, bars, read), 0);
    EXPECT_TRUE(bars.empty());
    EXPECT_EQ(read[1], 22) << "the markers are still set";
    // The same file read as one-minute data is accepted with no bars: the refusal applies to the
    // 30-minute type, with the agent connected.
    EXPECT_EQ(store.ReadBarFileMapped(path, DATATYPE_MIN1, bars, read), 1);
    EXPECT_TRUE(bars.empty());
}

class HistoryFileLoad : public StoreFixture {
protected:
    int32_t read[3] = {};
};

TEST_F(HistoryFileLoad, DayFileLoadsWholeAndGivesItsTimeRange) {
    // A second store writes the file, so whatever the store under test holds afterwards can only
    // have come from the disk.
    CManageHistoryData writer;
    ASSERT_EQ(writer.WriteSeriesFile(Bars(12000), SnapshotFor("AU", "SHFE"), SERIES_DAY, 0, nullptr), 1);
    std::string first = "x";
    std::string last = "x";
    EXPECT_EQ(store.LoadHistoryFile("AU", "SHFE", SERIES_DAY, &last, read, &first), 1);
    EXPECT_EQ(first, "20190101000000");
    // The last of 12000 bars has i = 11999, which gives month 12 and day 16. It is the newest by
    // position in the file, not by its date.
    const stock newest = Bars(12000).back();
    EXPECT_EQ(last, BarTimeText(newest));
    std::string rangeFirst;
    std::string rangeLast;
    EXPECT_EQ(store.GetBarTimeRange("AU", rangeFirst, rangeLast, SERIES_DAY), 12000);
}

TEST_F(HistoryFileLoad, MinuteFileLoadsItsNewestCapacityBars) {
    CManageHistoryData writer;
    ASSERT_EQ(writer.WriteSeriesFile(Bars(30), SnapshotFor("AU", "SHFE"), SERIES_MINUTE, 0, nullptr), 1);
    std::string first;
    std::string last;
    EXPECT_EQ(store.LoadHistoryFile("AU", "SHFE", SERIES_MINUTE, &last, read, &first), 1);
    // Thirty bars have the indexes 0 to 29, so the text at 29 must equal the last time that the
    // load reported, and 30 is already past the end.
    EXPECT_EQ(store.GetSeriesTimeText("AU", SERIES_MINUTE, 29), last);
    EXPECT_EQ(store.GetSeriesTimeText("AU", SERIES_MINUTE, 30), "");
}

TEST_F(HistoryFileLoad, TickJobLeavesTheEntryEmptyWithEmptyTexts) {
    CManageHistoryData writer;
    ASSERT_EQ(writer.WriteTikFile(Ticks(5), SnapshotFor("AU", "SHFE"), 0, nullptr), 1);
    std::string first = "x";
    std::string last = "x";
    // The file does hold five ticks, but loading this kind only makes the entry: the result is 1
    // and both texts are emptied. A result of 1 therefore does not say that ticks are in the
    // cache.
    EXPECT_EQ(store.LoadHistoryFile("AU", "SHFE", SERIES_TICK, &last, read, &first), 1);
    EXPECT_EQ(first, "");
    EXPECT_EQ(last, "");
    EXPECT_EQ(store.OpenSeriesCache("AU", SERIES_TICK), 1);
    EXPECT_EQ(store.LoadHistoryFile("", "SHFE", SERIES_TICK, &last, read, &first), 0);
    EXPECT_EQ(store.LoadHistoryFile("AU", "", SERIES_TICK, &last, read, &first), 0);
    EXPECT_EQ(store.LoadHistoryFile("AU", "SHFE", 5, &last, read, &first), 0);
}

TEST_F(HistoryFileLoad, ClosingWithRemoveTakesTheEntryOut) {
    EXPECT_EQ(store.LoadHistoryFile("AU", "SHFE", SERIES_MINUTE, nullptr, read, nullptr), 1);
    // The last argument decides whether the entry is taken out. With 0 it stays and can be opened
    // again without a load; with 1 a later open fails until a load has created the entry anew.
    EXPECT_EQ(store.CloseSeriesCache("AU", "SHFE", SERIES_MINUTE, 0), 1);
    EXPECT_EQ(store.OpenSeriesCache("AU", SERIES_MINUTE), 1) << "an empty entry stays";
    EXPECT_EQ(store.CloseSeriesCache("AU", "SHFE", SERIES_MINUTE, 1), 1);
    EXPECT_EQ(store.OpenSeriesCache("AU", SERIES_MINUTE), 0);
    EXPECT_EQ(store.CloseSeriesCache("", "SHFE", SERIES_MINUTE, 1), 0);
    EXPECT_EQ(store.LoadHistoryFile("AU", "SHFE", SERIES_MINUTE, nullptr, read, nullptr), 1);
    EXPECT_EQ(store.OpenSeriesCache("AU", SERIES_MINUTE), 1);
}

// A series rewrite that the process does not live through, or that the disk
// cannot take, leaves the series it replaced: its count over its bars.
class InterruptedSeriesWrite : public SeriesFiles {
protected:
    // The write limit is cleared here and the base destructor then clears the other hooks, so none
    // of them reaches the next test.
    ~InterruptedSeriesWrite() override { platform::SetWriteLimitForTests(nullptr); }
    // Runs `write` in a child process whose disk takes half of the first
    // write and is killed at the second.
    static void KilledHalfWay(const std::function<void()>& write) {
        // The child works on the same files but on its own copy of memory, so neither the limit it
        // sets nor its death changes the parent's state.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The counter is shared because the hook is stored as a function object, and a copy of
            // it must go on counting from the same number.
            auto writes = std::make_shared<int>(0);
            platform::SetWriteLimitForTests([writes](const std::string&, size_t, size_t length) -> size_t {
                if ((*writes)++ > 0) ::raise(SIGKILL);
                // Taking only half makes the first write a short one. The writer has to call again
                // for the rest, and that call is where the child dies.
                return length / 2;
            });
            // Should the write return after all, the child leaves at once with code 0, without
            // unwinding into the test or running the exit handlers it shares with the parent. The
            // parent then fails on the check for a signal.
            write();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
    }
    std::vector<stock> ReadMinuteBars() {
        std::vector<stock> bars;
        int32_t read[3] = {};
        store.ReadBarFileMapped(platform::InstallPath("MIN\\SHFE\\AU.MIN").string(), DATATYPE_MIN1, bars, read);
        return bars;
    }
};

TEST_F(InterruptedSeriesWrite, AKilledBarRewriteLeavesTheOldCountOverWholeBars) {
    for (int kind : {SERIES_MINUTE, SERIES_DAY, SERIES_TIME}) {
        ASSERT_EQ(store.WriteSeriesFile(Bars(100), gold, kind, 0, markers), 1);
        const std::string path = SeriesFilePath(kind, "SHFE", "AU");
        // The rewrite is longer than the old series, 200 bars over 100, and its closes start at
        // 5000, so old and new bars can be told apart.
        KilledHalfWay([&] { store.WriteSeriesFile(Bars(200, 5000), gold, kind, 0, markers); });
        const SERIES_FILE_HEADER header = HeaderOf(path);
        // The header must still be the old one in full. If it were written before its bars, a kill
        // in between would leave a count of 200 over bars that never arrived.
        EXPECT_EQ(header.writePosition, 100) << kind;
        EXPECT_EQ(header.count, 100) << kind;
        EXPECT_EQ(header.version, 2) << kind;
        EXPECT_EQ(header.markers[2], 6) << kind;
    }
    // Each slot holds a whole bar, the old one or the new one.
    const std::vector<stock> bars = ReadMinuteBars();
    ASSERT_EQ(bars.size(), 100u);
    // In slot 7, for example, only the closes 7 and 5007 are allowed. Any other value would mean a
    // bar put together from parts of both series.
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(bars[i].close == i || bars[i].close == 5000 + i) << i;
}

TEST_F(InterruptedSeriesWrite, AKilledTickRewriteLeavesTheOldTicks) {
    ASSERT_EQ(store.WriteTikFile(Ticks(50), gold, 0, markers), 1);
    const std::string path = "TIK\\SHFE\\AU.TIK";
    const std::string before = platform::ReadWholeFile(path).value();
    KilledHalfWay([&] { store.WriteTikFile(Ticks(30, 100), gold, 0, markers); });
    // This is stricter than for bars, where slots may already hold new data: the old tick file
    // must be the same byte for byte.
    EXPECT_EQ(platform::ReadWholeFile(path).value_or(""), before);
}

TEST_F(InterruptedSeriesWrite, AFullDiskFailsTheRewriteAndKeepsTheOldFile) {
    ASSERT_EQ(store.WriteSeriesFile(Bars(100), gold, SERIES_MINUTE, 0, markers), 1);
    ASSERT_EQ(store.WriteTikFile(Ticks(50), gold, 0, markers), 1);
    const std::string minutes = platform::ReadWholeFile("MIN\\SHFE\\AU.MIN").value();
    const std::string ticks = platform::ReadWholeFile("TIK\\SHFE\\AU.TIK").value();
    // A limit of 0 means that the disk takes no byte at all, so the writer has to give up and not
    // keep asking.
    platform::SetWriteLimitForTests([](const std::string&, size_t, size_t) -> size_t { return 0; });
    int32_t given[3] = {1, 2, 3};
    EXPECT_EQ(store.WriteSeriesFile(Bars(200, 5000), gold, SERIES_MINUTE, 0, given), 0);
    EXPECT_EQ(given[0], -1) << "a failed write marks the range not stored";
    EXPECT_EQ(store.WriteTikFile(Ticks(30, 100), gold, 0, markers), 0);
    // The limit is lifted before the comparison, so that only the two rewrites above ran under it.
    platform::SetWriteLimitForTests(nullptr);
    EXPECT_EQ(platform::ReadWholeFile("MIN\\SHFE\\AU.MIN").value_or(""), minutes);
    EXPECT_EQ(platform::ReadWholeFile("TIK\\SHFE\\AU.TIK").value_or(""), ticks);
    EXPECT_EQ(ReadMinuteBars().size(), 100u);
}
