// The independent reading of the series files: what the store's writers
// write is found sound, and each way a file can be damaged is named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "market/ManageHistoryData.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "tools/seriescheck/SeriesCheck.h"

namespace {

// The code is padded with spaces to six bytes before AU is copied over its start, while the
// market's remaining bytes stay zero. The files are then found as SHFE/AU.
tagQUOTE_SNAPSHOT Gold() {
    tagQUOTE_SNAPSHOT snapshot{};
    std::memset(snapshot.code, ' ', 6);
    std::memcpy(snapshot.code, "AU", 2);
    std::memcpy(snapshot.market, "SHFE", 4);
    return snapshot;
}

// Makes one bar a minute, 240 to a day from 10:00, so the times rise strictly: bar 239 is day 3 at
// 13:59 and bar 240 is day 4 at 10:00. Low, open, close and high are 999, 1000, 1001 and 1003 plus
// i, which keeps each bar's prices consistent.
std::vector<stock> Bars(int count) {
    std::vector<stock> bars(count);
    for (int i = 0; i < count; ++i) {
        bars[i] = stock{};
        bars[i].year = 2024;
        bars[i].month = 6;
        bars[i].day = 3 + i / 240;
        bars[i].hour = static_cast<uint8_t>(10 + i % 240 / 60);
        bars[i].minute = static_cast<uint8_t>(i % 60);
        bars[i].open = 1000 + i;
        bars[i].close = 1001 + i;
        bars[i].high = 1003 + i;
        bars[i].low = 999 + i;
        bars[i].volume = 10 + i;
    }
    return bars;
}

// A tick a second from 10:00:00 on, the first `firstSecond` seconds later.
std::vector<TIK> Ticks(int count, int firstSecond = 0) {
    std::vector<TIK> ticks(count);
    for (int i = 0; i < count; ++i) {
        const int second = firstSecond + i;
        ticks[i] = TIK{};
        ticks[i].year = 2024;
        ticks[i].month = 6;
        ticks[i].day = 3;
        // Second 9990, for example, becomes 12:46:30. The hour is not wrapped, so the count must
        // stay below 14 hours' worth of seconds.
        ticks[i].hour = static_cast<uint8_t>(10 + second / 3600);
        ticks[i].minute = static_cast<uint8_t>(second / 60 % 60);
        ticks[i].second = static_cast<uint8_t>(second % 60);
        ticks[i].price = 1000 + i % 7;
        ticks[i].volume = 5;
    }
    return ticks;
}

// A run folder holding one file of every kind, written by the store.
class SeriesCheck : public ::testing::Test {
protected:
    // Writes 120 ticks and 300 bars of each other kind; the tests rely on these counts. The
    // assertions end the setup at the first failed write.
    void SetUp() override {
        int32_t markers[3] = {0, 0, 0};
        const tagQUOTE_SNAPSHOT gold = Gold();
        ASSERT_EQ(store.WriteTikFile(Ticks(120), gold, 0, markers), 1);
        for (const int kind : {SERIES_MINUTE, SERIES_MIN30, SERIES_DAY, SERIES_TIME})
            ASSERT_EQ(store.WriteSeriesFile(Bars(300), gold, kind, 0, markers), 1);
    }
    // A file that cannot be opened gives an empty string, which the checker reports as shorter
    // than its header.
    std::string Bytes(const char* relative) const {
        std::ifstream in(folder.Path() / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Declared before the store, so the folder exists before the store is built and outlives it.
    platform::ScopedInstallFolder folder;
    CManageHistoryData store;
};

// Overwrites bytes in place and never grows the string, so the value must fit between at and the
// end.
template <typename T>
void Put(std::string& bytes, size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

}  // namespace

TEST_F(SeriesCheck, EveryKindTheStoreWritesIsFoundAndSound) {
    const std::vector<SeriesFileReport> reports = CheckRunFolder(folder.Path());
    ASSERT_EQ(reports.size(), 5u);
    std::vector<SeriesFileKind> kinds;
    for (const SeriesFileReport& report : reports) {
        // The streamed text is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(report.faults.empty()) << report.path << ": " << report.faults.front();
        EXPECT_EQ(report.records, report.kind == SeriesFileKind::Ticks ? 120u : 300u) << report.path;
        kinds.push_back(report.kind);
    }
    // Five reports alone could include one kind twice; counting each kind shows that none is
    // missing.
    for (const SeriesFileKind kind : {SeriesFileKind::Ticks, SeriesFileKind::Minutes, SeriesFileKind::HalfHours,
                                      SeriesFileKind::Days, SeriesFileKind::TimeSharing})
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kind), 1) << SeriesKindFolder(kind);
}

TEST_F(SeriesCheck, AFullRingIsReadFromItsWritePosition) {
    // A tick file a reader holds open is appended to round its ring.
    int32_t markers[3] = {0, 0, 0};
    ASSERT_EQ(store.WriteTikFile(Ticks(9990), Gold(), 0, markers), 1);
    // The hook makes the tick file count as in use for the second write only. It has to be cleared
    // afterwards, or later writes would still see it.
    platform::SetFileInUseForTests([](const std::string& path) { return path.ends_with("AU.TIK"); });
    // Starts at second 9990, right after the first batch, so times keep rising across the wrap.
    // 9990 and 20 ticks make 10010, ten more than the 10000 records expected below.
    ASSERT_EQ(store.WriteTikFile(Ticks(20, 9990), Gold(), 0, markers), 1);
    platform::SetFileInUseForTests(nullptr);
    const SeriesFileReport report = CheckSeriesBytes(Bytes("TIK/SHFE/AU.TIK"), SeriesFileKind::Ticks);
    EXPECT_TRUE(report.faults.empty()) << report.faults.front();
    EXPECT_EQ(report.records, 10000u);
}

TEST_F(SeriesCheck, EachDamageIsNamed) {
    struct Case {
        const char* what;
        const char* file;
        SeriesFileKind kind;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*damage)(std::string&);
    };
    // Offsets are the 32-byte header, whole records of 46 bytes for bars or 40 for ticks, then the
    // field. The close of bar 7 is at 32 + 46 * 7 + 18 = 372, and the month of bar 9 at 32 + 46 *
    // 9 + 2 = 448. Setting bar 5 to the year 2023 leaves it a valid bar but older than bar 4.
    const Case cases[] = {
        {"torn tail", "MIN/SHFE/AU.MIN", SeriesFileKind::Minutes, [](std::string& b) { b.pop_back(); }},
        {"header only", "DAY/SHFE/AU.DAY", SeriesFileKind::Days, [](std::string& b) { b.resize(20); }},
        {"count past the records", "MIN30/SHFE/AU.M30", SeriesFileKind::HalfHours,
         [](std::string& b) { Put<int32_t>(b, 12, 301); }},
        {"count past the capacity", "TIME/SHFE/AU.TIME", SeriesFileKind::TimeSharing,
         [](std::string& b) { Put<int32_t>(b, 16, 200); }},
        {"empty", "MIN/SHFE/AU.MIN", SeriesFileKind::Minutes,
         [](std::string& b) { Put<int32_t>(b, 8, 0), Put<int32_t>(b, 12, 0); }},
        {"day capacity off its count", "DAY/SHFE/AU.DAY", SeriesFileKind::Days,
         [](std::string& b) { Put<int32_t>(b, 16, 400); }},
        {"no NUL after the code", "DAY/SHFE/AU.DAY", SeriesFileKind::Days, [](std::string& b) { b[6] = 'X'; }},
        {"bars out of time order", "MIN/SHFE/AU.MIN", SeriesFileKind::Minutes,
         [](std::string& b) { Put<int16_t>(b, 32 + 46 * 5, 2023); }},
        {"month 13", "DAY/SHFE/AU.DAY", SeriesFileKind::Days, [](std::string& b) { b[32 + 46 * 9 + 2] = 13; }},
        {"close above the high", "MIN30/SHFE/AU.M30", SeriesFileKind::HalfHours,
         [](std::string& b) { Put<int32_t>(b, 32 + 46 * 7 + 18, 99999); }},
        {"zero price tick", "TIK/SHFE/AU.TIK", SeriesFileKind::Ticks, [](std::string& b) { Put<int32_t>(b, 32 + 40 * 3 + 7, 0); }},
        {"tick volume flag", "TIK/SHFE/AU.TIK", SeriesFileKind::Ticks, [](std::string& b) { Put<uint32_t>(b, 32 + 19, 5); }},
    };
    for (const Case& c : cases) {
        std::string bytes = Bytes(c.file);
        // The undamaged bytes must pass first, so that a fault found afterwards comes from the
        // damage. Each case alters its own copy, and the file on disk stays as written.
        ASSERT_TRUE(CheckSeriesBytes(bytes, c.kind).faults.empty()) << c.what;
        c.damage(bytes);
        EXPECT_FALSE(CheckSeriesBytes(bytes, c.kind).faults.empty()) << c.what;
    }
}

// Only the path text is examined, so none of these files need exist. The rejected ones have the
// extension of another kind, a folder that is not a series folder, or no folder at all, where the
// file name itself is the first component.
TEST(SeriesCheckPaths, KindsComeFromTheFolderAndTheExtensionInEitherCase) {
    struct Case {
        const char* path;
        bool series;
        SeriesFileKind kind;
    };
    const Case cases[] = {
        {"TIK/SHFE/AU.TIK", true, SeriesFileKind::Ticks},      {"min/SHFE/AU.min", true, SeriesFileKind::Minutes},
        {"MIN30/SHFE/AU.M30", true, SeriesFileKind::HalfHours}, {"day/WH/AU.day", true, SeriesFileKind::Days},
        {"TIME/SHFE/AU.TIME", true, SeriesFileKind::TimeSharing}, {"MIN/SHFE/AU.DAY", false, {}},
        {"CODE/SHFE.DAT", false, {}},                           {"AU.MIN", false, {}},
    };
    for (const Case& c : cases) {
        SeriesFileKind kind{};
        EXPECT_EQ(SeriesKindOfPath(c.path, kind), c.series) << c.path;
        // The kind is compared only on a match, since a rejected path leaves it unset by the call.
        if (c.series) {
            EXPECT_EQ(kind, c.kind) << c.path;
        }
    }
}
