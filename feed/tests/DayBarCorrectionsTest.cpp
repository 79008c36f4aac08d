/*
 * Runs the correction buffer against a real OLDTEMP.DAT in a scratch install folder and reads the
 * raw bytes back. Appended corrections wait in memory until a full block or a Flush moves them to
 * the file, while the callback reports day-series updates without waiting for either. The layout
 * checked here is an 8-byte header with the record count in its second four bytes, then records of
 * 62 bytes. The file has to exist before the first block is written, so most tests begin by
 * creating a header.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "feed/DayBarCorrections.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/TestSupport.h"

namespace {

// The argument doubles as the record's identity: it goes unchanged into open, by which the tests
// recognise a record later. The calendar day is folded into 1 to 28, so 2000 gives 2000 % 28 + 1 =
// 13, valid in any month.
DAY_BAR_CORRECTION Correction(int day, uint8_t operation = kCorrectionAddOrReplace) {
    DAY_BAR_CORRECTION c{};
    std::memcpy(c.code, "AU1612", 7);
    std::memcpy(c.exchange, "SHFE", 5);
    c.year = 2026;
    c.month = 12;
    c.day = static_cast<uint8_t>(day % 28 + 1);
    c.open = day;
    c.validMark = kCorrectionValidMark;
    c.operation = operation;
    return c;
}

// A fresh install folder and a buffer whose day-series updates are recorded.
class DayBarCorrectionsTest : public ::testing::Test {
protected:
    std::string OldTempPath() const { return platform::InstallPath("OLDTEMP.DAT").string(); }
    platform::ScopedInstallFolder folder;
    std::vector<int> updated;
    // Declared last because members are built in order: the install folder and the vector exist
    // before the object whose callback uses them. The braces copy open, so push_back binds no
    // reference into the record.
    CDayBarCorrections corrections{[this](const DAY_BAR_CORRECTION& c) { updated.push_back(int32_t{c.open}); }};
};

}  // namespace

TEST_F(DayBarCorrectionsTest, The2001stCorrectionWritesTheFirst2000ToTheFile) {
    // Eight zero bytes form a header with count 0.
    ASSERT_TRUE(platform::WriteWholeFile(OldTempPath(), std::string(8, '\0')));
    for (int i = 0; i < 2001; ++i) corrections.Append(Correction(i));
    EXPECT_EQ(corrections.BufferedCount(), 1);
    EXPECT_EQ(corrections.FileCount(), 2000);
    const std::string file = platform::ReadWholeFile(OldTempPath()).value();
    ASSERT_EQ(file.size(), 8u + 62 * 2000);
    int32_t count;
    std::memcpy(&count, file.data() + 4, 4);
    EXPECT_EQ(count, 2000);
    DAY_BAR_CORRECTION last;
    // Record 1999 starts at 8 + 62 * 1999 = 123946 and ends exactly at the file's end, 124008.
    std::memcpy(&last, file.data() + 8 + 62 * 1999, 62);
    EXPECT_EQ(int32_t{last.open}, 1999);
    EXPECT_EQ(std::string(last.code), "AU1612");
    // The callback has also run for the correction that is still buffered.
    EXPECT_EQ(updated.size(), 2001u);
}

// No header is created here, so the full block of 2000 is lost, no file appears, and just the
// 2001st correction remains in memory.
TEST_F(DayBarCorrectionsTest, MissingFileDropsTheBufferedRecords) {
    for (int i = 0; i < 2001; ++i) corrections.Append(Correction(i));
    EXPECT_FALSE(platform::FileExists(OldTempPath()));
    EXPECT_EQ(corrections.FileCount(), 0);
    EXPECT_EQ(corrections.BufferedCount(), 1);
}

TEST_F(DayBarCorrectionsTest, DeletionsAreBufferedButPutNoBarOnTheDaySeries) {
    corrections.Append(Correction(3, kCorrectionDeleteDay));
    corrections.Append(Correction(4));
    EXPECT_EQ(corrections.BufferedCount(), 2);
    EXPECT_EQ(updated, std::vector<int>{4});
}

namespace {

// The count sits at offset 4 in the machine's own byte order; the first four bytes stay zero.
std::string OldTempHeader(int32_t count) {
    std::string header(8, '\0');
    std::memcpy(header.data() + 4, &count, sizeof count);
    return header;
}

int32_t StoredCount(const std::string& file) {
    int32_t count;
    std::memcpy(&count, file.data() + 4, sizeof count);
    return count;
}

// Records count from 0, so record 3 starts at 8 + 62 * 3 = 194. Nothing is checked against the
// length: the caller must know that the file holds the record.
int StoredOpen(const std::string& file, int record) {
    DAY_BAR_CORRECTION c;
    std::memcpy(&c, file.data() + 8 + 62 * record, 62);
    return c.open;
}

}  // namespace

TEST_F(DayBarCorrectionsTest, ASecondRunWritesFromTheFirstRecordSoTheFileDoesNotGrow) {
    ASSERT_TRUE(platform::WriteWholeFile(OldTempPath(), OldTempHeader(0)));
    for (int i = 0; i < 2001; ++i) corrections.Append(Correction(i));
    corrections.Flush();
    EXPECT_EQ(corrections.BufferedCount(), 0);
    EXPECT_EQ(corrections.FileCount(), 2001);

    // A new object starts at record 0 whatever the header says. The first one was flushed above,
    // so it has no buffered records left to mix in.
    CDayBarCorrections secondRun{[](const DAY_BAR_CORRECTION&) {}};
    for (int i = 0; i < 3; ++i) secondRun.Append(Correction(5000 + i));
    EXPECT_EQ(platform::ReadWholeFile(OldTempPath()).value().size(), 8u + 62 * 2001) << "buffered, not written yet";
    secondRun.Flush();

    const std::string file = platform::ReadWholeFile(OldTempPath()).value();
    ASSERT_EQ(file.size(), 8u + 62 * 2001) << "the earlier run's tail is overwritten, not appended to";
    // The length still fits 2001 records, so a reader must go by the count and not by the file
    // size.
    EXPECT_EQ(StoredCount(file), 3);
    EXPECT_EQ(StoredOpen(file, 0), 5000);
    EXPECT_EQ(StoredOpen(file, 2), 5002);
    EXPECT_EQ(StoredOpen(file, 3), 3) << "beyond the count: what the earlier run left";
}

TEST_F(DayBarCorrectionsTest, RestartBeginsTheFileAgainAndDropsTheBuffer) {
    ASSERT_TRUE(platform::WriteWholeFile(OldTempPath(), OldTempHeader(0)));
    for (int i = 0; i < 2005; ++i) corrections.Append(Correction(i));
    // At this point 2000 records are in the file and 5 in the buffer. Restart sets both counts to
    // zero, so the next record lands at index 0 and the 5 never reach the file.
    corrections.Restart();
    EXPECT_EQ(corrections.BufferedCount(), 0);
    EXPECT_EQ(corrections.FileCount(), 0);
    corrections.Append(Correction(9000));
    corrections.Flush();
    const std::string file = platform::ReadWholeFile(OldTempPath()).value();
    EXPECT_EQ(StoredCount(file), 1);
    EXPECT_EQ(StoredOpen(file, 0), 9000);
}

TEST_F(DayBarCorrectionsTest, PastTheLimitTheFileTakesNoMoreButTheDaySeriesGetsEveryCorrection) {
    ASSERT_TRUE(platform::WriteWholeFile(OldTempPath(), OldTempHeader(0)));
    // Blocks are written while the file holds at most the limit: the one that
    // crosses it is the last.
    constexpr int kWritten =
        (CDayBarCorrections::kMaxFileRecords / CDayBarCorrections::kCapacity + 1) * CDayBarCorrections::kCapacity;
    // Three whole blocks and one single record follow the last accepted block, so both a full
    // buffer and the final Flush meet the limit. With a limit of 5000 and blocks of 2000, kWritten
    // would be 6000: a file holding 4000 still takes a block, one holding 6000 does not.
    constexpr int kAppended = kWritten + 3 * CDayBarCorrections::kCapacity + 1;
    for (int i = 0; i < kAppended; ++i) corrections.Append(Correction(i));
    corrections.Flush();
    EXPECT_EQ(corrections.FileCount(), kWritten);
    EXPECT_EQ(corrections.BufferedCount(), 0) << "a block past the limit is dropped, not kept";
    const std::string file = platform::ReadWholeFile(OldTempPath()).value();
    ASSERT_EQ(file.size(), 8u + 62u * kWritten);
    EXPECT_EQ(StoredCount(file), kWritten);
    EXPECT_EQ(StoredOpen(file, kWritten - 1), kWritten - 1);
    EXPECT_EQ(updated.size(), static_cast<size_t>(kAppended));
}

TEST_F(DayBarCorrectionsTest, FlushOfAnEmptyBufferLeavesTheFileAlone) {
    // The count 7 has no records behind it, so a Flush that rewrote the header from its own state
    // would show.
    ASSERT_TRUE(platform::WriteWholeFile(OldTempPath(), OldTempHeader(7)));
    corrections.Flush();
    EXPECT_EQ(platform::ReadWholeFile(OldTempPath()).value(), OldTempHeader(7));
}

TEST_F(DayBarCorrectionsTest, WhateverCountTheFileHoldsARunWritesItsRecordsFromTheFirstOn) {
    struct Case {
        const char* what;
        int32_t storedCount;
        int recordsHeld;
    };
    const Case cases[] = {
        {"count larger than the file", 100000, 2},
        {"count larger than the file and its partial tail", 50, 3},
        {"negative count", -5, 2},
        {"count within the file", 1, 3},
        {"count past the limit", CDayBarCorrections::kMaxFileRecords + 1, 1},
    };
    for (const Case& c : cases) {
        std::string content = OldTempHeader(c.storedCount);
        for (int i = 0; i < c.recordsHeld; ++i) {
            const DAY_BAR_CORRECTION old = Correction(100 + i);
            content.append(reinterpret_cast<const char*>(&old), sizeof old);
        }
        if (c.recordsHeld == 3) content.append(10, 'x');  // a torn record
        // Each case replaces the whole file and uses a new object, so no position carries over.
        ASSERT_TRUE(platform::WriteWholeFile(OldTempPath(), content));
        CDayBarCorrections run{[](const DAY_BAR_CORRECTION&) {}};
        run.Append(Correction(7));
        run.Append(Correction(8));
        run.Flush();
        const std::string file = platform::ReadWholeFile(OldTempPath()).value();
        EXPECT_EQ(StoredCount(file), 2) << c.what;
        // At least, not exactly: older records may remain behind the two new ones. The case
        // holding one record must grow from 70 to 132 bytes.
        ASSERT_GE(file.size(), 8u + 62 * 2) << c.what;
        EXPECT_EQ(StoredOpen(file, 0), 7) << c.what;
        EXPECT_EQ(StoredOpen(file, 1), 8) << c.what;
    }
}

TEST_F(DayBarCorrectionsTest, ABlockTheDiskCannotTakeLeavesTheCountOfTheRecordsWritten) {
    ASSERT_TRUE(platform::WriteWholeFile(OldTempPath(), OldTempHeader(0)));
    for (int i = 0; i < 3; ++i) corrections.Append(Correction(i));
    corrections.Flush();
    // The disk fills after one more record (or at once); the count is never
    // written ahead of the records.
    for (const int64_t room : {int64_t{8 + 62 * 4}, int64_t{8 + 62 * 3}}) {
        // Returns how many bytes may be written at an offset. The header lies below the limit, so
        // a count written too early would get through and be seen. Testing the offset first keeps
        // room - offset from going below zero.
        platform::SetWriteLimitForTests([room](const std::string&, size_t offset, size_t length) -> size_t {
            return static_cast<int64_t>(offset) >= room ? 0 : std::min<size_t>(length, room - offset);
        });
        for (int i = 0; i < 3; ++i) corrections.Append(Correction(100 + i));
        corrections.Flush();
        // Lifted before the next round, whose limit is set anew, and so that later tests can
        // write.
        platform::SetWriteLimitForTests(nullptr);
        const std::string file = platform::ReadWholeFile(OldTempPath()).value();
        // With room for 256 bytes one more record fits behind the first three, yet the count stays
        // 3: a block written in part is not counted.
        EXPECT_EQ(StoredCount(file), 3) << room;
        EXPECT_EQ(corrections.FileCount(), 3) << room;
        EXPECT_EQ(StoredOpen(file, 2), 2) << room;
    }
}
