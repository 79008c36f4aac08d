// Loading a chart's base series from the series files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "ChartFixture.h"
#include "market/CodeText.h"
#include "platform/Paths.h"
#include "platform/RandomAccessFile.h"

namespace {

using ChartSeriesLoad = ChartFixture;

// The bars share one time and differ in close and volume, so a test that compares them sees the
// order of the records in the file and not an order by time.
std::vector<stock> NumberedBars(int count) {
    std::vector<stock> bars;
    for (int i = 0; i < count; ++i) bars.push_back(BarAt(2024, 1, 2, 9, 0, 1000 + i, i));
    return bars;
}

// Takes off the 1000 that NumberedBars adds, which leaves the record number: {2, 3, 4, 0, 1} means
// that loading began at the third record and wrapped.
std::vector<int32_t> ClosesOf(const std::vector<stock>& bars) {
    std::vector<int32_t> closes;
    for (const stock& bar : bars) closes.push_back(bar.close - 1000);
    return closes;
}

// The upper end is excluded, and equal ends give an empty list, which stands for a file without
// records.
std::vector<int32_t> Range(int from, int to) {
    std::vector<int32_t> values;
    for (int i = from; i < to; ++i) values.push_back(i);
    return values;
}

}  // namespace

// A stale fold state would make the next live bar look like a repeat of one folded before the
// load, and just a difference would be added. That is why the volume of 77 must be gone
// afterwards.
TEST_F(ChartSeriesLoad, MinuteBarsWrittenByTheStoreLoadInTimeOrder) {
    const std::vector<stock> bars = MinuteRun(2024, 1, 2, 9, 0, 5);
    WriteBars(SERIES_MINUTE, bars);
    chart->m_nLastFoldedVolume = 77;
    EXPECT_TRUE(chart->GetMinuteData(&chart->m_aMinBars, DATATYPE_MIN1));
    EXPECT_EQ(TimesOf(chart->m_aMinBars), TimesOf(bars));
    EXPECT_EQ(chart->m_nLastFoldedVolume, 0) << "loading resets the fold state";
}

TEST_F(ChartSeriesLoad, RingOrderFollowsTheHeaderBoundedByTheRecordsInTheFile) {
    struct Case {
        const char* name;
        int32_t writePosition, count, capacity;
        int stored;
        std::vector<int32_t> expected;
    };
    // With the write position at 3 in a full ring, record 3 is the oldest. The order is 3 to 9999
    // and then 0 to 2.
    std::vector<int32_t> fullRing = Range(3, 10000);
    for (int32_t i : Range(0, 3)) fullRing.push_back(i);
    // A write position inside the records is where the oldest one lies. One at or past their end
    // starts the read at record 0; it is not wrapped, as 9 over 5 records would then start at 4. A
    // count of 20 is cut to the 5 records present. A negative position gives no bars, though the
    // load still reports success.
    const std::vector<Case> cases = {
        {"full ring", 3, 10000, 10000, 10000, fullRing},
        {"not full", 5, 5, 10000, 5, Range(0, 5)},
        {"write position past the records", 9, 5, 10000, 5, Range(0, 5)},
        {"count past the records", 2, 20, 20, 5, {2, 3, 4, 0, 1}},
        {"negative write position", -4, 3, 10000, 3, {}},
    };
    for (const Case& c : cases) {
        WriteRawFile(SERIES_MINUTE, SeriesFileBytes(2, c.writePosition, c.count, c.capacity, NumberedBars(c.stored)));
        EXPECT_TRUE(chart->GetMinuteData(&chart->m_aMinBars, DATATYPE_MIN1)) << c.name;
        EXPECT_EQ(ClosesOf(chart->m_aMinBars), c.expected) << c.name;
    }
}

// Five spare bytes are less than one record in either version and are passed over. A file with a
// header alone gives no bars and reports failure. Loading must not repair or delete the file, so
// its bytes are compared afterwards.
TEST_F(ChartSeriesLoad, ACutFileGivesItsWholeBarsAndIsKept) {
    struct Case {
        uint8_t version;
        size_t extraBytes;
        int records;
        bool loads;
    };
    for (const Case& c : std::vector<Case>{{2, 5, 3, true}, {2, 0, 0, false}, {1, 5, 3, true}, {1, 0, 0, false}}) {
        // The version byte and the record size have to agree: version 1 files hold the shorter
        // OLD_STOCK records, and the loader finds record boundaries from the version.
        std::string bytes = SeriesFileBytes(c.version, c.records, c.records, 10000, NumberedBars(c.records),
                                            c.version == 2 ? sizeof(stock) : sizeof(OLD_STOCK));
        bytes.append(c.extraBytes, '\0');
        WriteRawFile(SERIES_MINUTE, bytes);
        const std::string context = std::to_string(c.version) + " " + std::to_string(bytes.size());
        EXPECT_EQ(chart->GetMinuteData(&chart->m_aMinBars, DATATYPE_MIN1), c.loads) << context;
        EXPECT_EQ(ClosesOf(chart->m_aMinBars), Range(0, c.records)) << context;
        EXPECT_EQ(platform::ReadWholeFile(PathOf(SERIES_MINUTE)).value_or(""), bytes) << context;
    }
}

// The old record has no place for the open interest, so the 999 is lost when the bars are written
// at the old size. The loader must set the field to 0 and not fill it from the bytes of the next
// record.
TEST_F(ChartSeriesLoad, OldBarsAreWidenedWithNoOpenInterest) {
    std::vector<stock> bars = NumberedBars(2);
    bars[1].openInterest = 999;
    WriteRawFile(SERIES_MIN30, SeriesFileBytes(1, 2, 2, 10000, bars, sizeof(OLD_STOCK)));
    EXPECT_TRUE(chart->GetMinuteData(&chart->m_aMin30Bars, DATATYPE_MIN30));
    ASSERT_EQ(chart->m_aMin30Bars.size(), 2u);
    EXPECT_EQ(+chart->m_aMin30Bars[1].close, 1001);
    EXPECT_EQ(+chart->m_aMin30Bars[1].openInterest, 0);
}

TEST_F(ChartSeriesLoad, AnEmptyHeaderedThirtyMinuteFileIsRefusedOnlyWhileConnected) {
    // The header counts no bars although four records follow it. Connected, the load fails, and
    // the file stays in place. Not connected, the same file counts as a valid empty series.
    WriteRawFile(SERIES_MIN30, SeriesFileBytes(2, 0, 0, 10000, NumberedBars(4)));
    SetAgentConnectedSource([] { return true; });
    EXPECT_FALSE(chart->GetMinuteData(&chart->m_aMin30Bars, DATATYPE_MIN30));
    EXPECT_TRUE(platform::FileExists(PathOf(SERIES_MIN30)));
    SetAgentConnectedSource([] { return false; });
    EXPECT_TRUE(chart->GetMinuteData(&chart->m_aMin30Bars, DATATYPE_MIN30));
    EXPECT_TRUE(chart->m_aMin30Bars.empty());
}

TEST_F(ChartSeriesLoad, OnlyTheMinuteAndThirtyMinuteCyclesLoadMinuteFiles) {
    WriteBars(SERIES_MINUTE, MinuteRun(2024, 1, 2, 9, 0, 3));
    // Four bars are put in beforehand to show that the series is emptied even when the cycle is
    // refused, so a caller that ignores the result does not go on with old bars.
    chart->m_aMinBars.resize(4);
    EXPECT_FALSE(chart->GetMinuteData(&chart->m_aMinBars, DATATYPE_DAY));
    EXPECT_TRUE(chart->m_aMinBars.empty());
    EXPECT_FALSE(chart->GetMinuteData(nullptr, DATATYPE_MIN1));
}

// The series are filled first because a load that fails must clear them and not leave the earlier
// contents on the chart.
TEST_F(ChartSeriesLoad, AMissingFileLeavesTheSeriesEmpty) {
    chart->m_aTimeBars.resize(2);
    chart->m_aTik.resize(2);
    EXPECT_FALSE(chart->GetTimeData());
    EXPECT_FALSE(chart->GetTikData());
    EXPECT_TRUE(chart->m_aTimeBars.empty());
    EXPECT_TRUE(chart->m_aTik.empty());
}

TEST_F(ChartSeriesLoad, TicksLoadInRingOrderAndOldTicksAreWidened) {
    std::vector<TIK> ticks(3);
    for (int i = 0; i < 3; ++i) {
        ticks[i].year = 2024;
        ticks[i].month = 1;
        ticks[i].day = 2;
        ticks[i].second = static_cast<uint8_t>(i);
        ticks[i].price = 500 + i;
        ticks[i].holding = 4444;
        ticks[i].flag = static_cast<uint8_t>(0x10 + i);
    }
    // Write position 1 in a full ring of three gives the order 1, 2, 0, hence prices 501, 502,
    // 500.
    WriteRawFile(SERIES_TICK, SeriesFileBytes(2, 1, 3, 3, ticks));
    EXPECT_TRUE(chart->GetTikData());
    ASSERT_EQ(chart->m_aTik.size(), 3u);
    EXPECT_EQ(std::make_tuple(+chart->m_aTik[0].price, +chart->m_aTik[2].price), std::make_tuple(501, 500));
    EXPECT_EQ(+chart->m_aTik[0].holding, 4444);

    // An old tick holds the flag byte where the holding begins in the new one.
    std::string oldBytes = SeriesFileBytes(1, 3, 3, 10000, std::vector<TIK>{}, 0);
    // The old ticks are built by hand because their layout is not simply a shorter copy of the new
    // one. The helper supplies the header for three records, and the records are appended here.
    for (TIK tick : ticks) {
        OLD_TIK old{};
        // Both layouts agree up to the flag of the old one, so the copy stops there and the flag
        // is set by name.
        std::memcpy(&old, &tick, offsetof(OLD_TIK, flag));
        old.flag = tick.flag;
        oldBytes.append(reinterpret_cast<const char*>(&old), sizeof old);
    }
    WriteRawFile(SERIES_TICK, oldBytes);
    EXPECT_TRUE(chart->GetTikData());
    ASSERT_EQ(chart->m_aTik.size(), 3u);
    EXPECT_EQ(+chart->m_aTik[2].price, 502);
    EXPECT_EQ(+chart->m_aTik[2].holding, 0);
    // Copying an old record straight over a new one would put this flag into the holding. Holding
    // 0 and flag 0x12, from 0x10 + 2, show that the fields are converted one by one.
    EXPECT_EQ(chart->m_aTik[2].flag, 0x12);

    // A tick cut short is left out and the file kept.
    WriteRawFile(SERIES_TICK, SeriesFileBytes(2, 3, 3, 10000, ticks) + "xy");
    EXPECT_TRUE(chart->GetTikData());
    EXPECT_EQ(chart->m_aTik.size(), 3u);
    EXPECT_TRUE(platform::FileExists(PathOf(SERIES_TICK)));
}

// Besides filling the chart, the day loader writes to the store's entry for the code. The date
// comes from the last bar of the file, 2 January, and not from the first.
TEST_F(ChartSeriesLoad, TheDayLoaderRecordsTheDateOfTheLastBar) {
    WriteBars(SERIES_DAY, {DayBar(2023, 12, 29), DayBar(2024, 1, 2)});
    EXPECT_TRUE(chart->GetDayData());
    EXPECT_EQ(chart->m_aDayBars.size(), 2u);
    EXPECT_EQ(FieldText(store.FindCodeInfo("AU")->m_szLastDayDate, 8), "20240102");
}

// The loaders keep the file's descriptor from one load to the next: each
// reload must still show the file as the store or a damage left it.
TEST_F(ChartSeriesLoad, EveryReloadShowsTheFileAsItIsNow) {
    struct Step {
        const char* change;
        std::function<void()> apply;
        std::vector<int32_t> expected;  // closes less 1000; empty with `loads` false
        bool loads;
    };
    // The steps below work on the file directly, outside the store, and need its full path in the
    // install folder.
    const std::string realPath = platform::InstallPath(PathOf(SERIES_MINUTE)).string();
    // The order of the steps matters, since each one changes the file that the step before it left
    // behind.
    const std::vector<Step> steps = {
        {"written by the store", [&] { WriteBars(SERIES_MINUTE, NumberedBars(3)); }, Range(0, 3), true},
        {"rewritten longer", [&] { WriteBars(SERIES_MINUTE, NumberedBars(6)); }, Range(0, 6), true},
        {"rewritten shorter in place",
         [&] {
             // The existing file is opened and rewritten, so its contents shrink while it stays
             // the same file. A size remembered from the six-bar load would be too large.
             platform::RandomAccessFile file(realPath, platform::RandomAccessFile::Mode::ExistingOnly);
             const std::string bytes = SeriesFileBytes(2, 2, 2, 10000, NumberedBars(2));
             ASSERT_TRUE(file.Truncate(0));
             ASSERT_TRUE(file.WriteAt(0, bytes.data(), bytes.size()));
         },
         Range(0, 2), true},
        {"grown by one record",
         [&] {
             const std::vector<stock> bars = NumberedBars(3);
             std::string bytes = SeriesFileBytes(2, 3, 3, 10000, bars);
             platform::RandomAccessFile file(realPath, platform::RandomAccessFile::Mode::ExistingOnly);
             // Writing from offset 0 replaces the header and the first two records and adds a
             // third, so the count in the header and the length of the file grow together.
             ASSERT_TRUE(file.WriteAt(0, bytes.data(), bytes.size()));
         },
         Range(0, 3), true},
        {"cut inside a record: its whole records",
         [&] {
             platform::RandomAccessFile file(realPath, platform::RandomAccessFile::Mode::ExistingOnly);
             // This leaves the 32-byte header, one record of 46 bytes and 20 bytes of the second.
             // The header still counts three bars, so the number must come from the length of the
             // file.
             ASSERT_TRUE(file.Truncate(32 + 46 + 20));
         },
         Range(0, 1), true},
        {"written again", [&] { WriteBars(SERIES_MINUTE, NumberedBars(4)); }, Range(0, 4), true},
        {"deleted", [&] { std::filesystem::remove(realPath); }, {}, false},
    };
    for (const Step& step : steps) {
        // A failed ASSERT inside a step leaves just that lambda. The loop goes on, and the step's
        // name in the messages below tells which change was at fault.
        step.apply();
        EXPECT_EQ(chart->GetMinuteData(&chart->m_aMinBars, DATATYPE_MIN1), step.loads) << step.change;
        EXPECT_EQ(ClosesOf(chart->m_aMinBars), step.expected) << step.change;
    }
}

TEST_F(ChartSeriesLoad, TicksTheStoreWritesAgainShowOnTheNextLoad) {
    // The first price differs between the two files, so the second load can be told from the first
    // by its prices as well as by its length.
    auto ticksPriced = [](int count, int32_t first) {
        std::vector<TIK> ticks(count);
        for (int i = 0; i < count; ++i) {
            ticks[i] = TIK{};
            ticks[i].year = 2024;
            ticks[i].price = first + i;
        }
        return ticks;
    };
    int32_t markers[3] = {};
    ASSERT_EQ(store.WriteTikFile(ticksPriced(3, 100), SnapshotOf("AU"), 0, markers), 1);
    ASSERT_TRUE(chart->GetTikData());
    EXPECT_EQ(chart->m_aTik.size(), 3u);
    // The store deletes the tick file and writes a new one in its place.
    ASSERT_EQ(store.WriteTikFile(ticksPriced(5, 200), SnapshotOf("AU"), 0, markers), 1);
    // Both files sit at the same path, so a descriptor kept from the first load would still lead
    // to the deleted file with its three ticks. Prices 200 to 204 show that the new one was
    // opened.
    ASSERT_TRUE(chart->GetTikData());
    ASSERT_EQ(chart->m_aTik.size(), 5u);
    EXPECT_EQ(std::make_tuple(+chart->m_aTik[0].price, +chart->m_aTik[4].price), std::make_tuple(200, 204));
    std::filesystem::remove(platform::InstallPath(PathOf(SERIES_TICK)));
    EXPECT_FALSE(chart->GetTikData());
    EXPECT_TRUE(chart->m_aTik.empty());
}
