// Replies and series files of random bytes, with counts that claim more
// than is there: the decoders stay inside their buffers and never store more
// records than the bytes hold. Run under AddressSanitizer, a read past the
// end stops the test.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ReplyBuilder.h"
#include "StoreFixture.h"

namespace {

// Random bytes, often headed like a real reply with a random count and format.
std::vector<char> RandomReply(std::mt19937& random) {
    // The length may be 0 or shorter than a header, so truncated replies are covered too.
    std::vector<char> bytes(std::uniform_int_distribution<int>(0, 3000)(random));
    for (char& byte : bytes) byte = static_cast<char>(random());
    // Three in four of the replies long enough get a plausible header; purely random bytes would
    // hardly ever begin with the tag. The header ends with the format byte at offset 33, hence the
    // minimum of 34.
    if (bytes.size() >= 34 && random() % 4 != 0) {
        std::memcpy(bytes.data(), "LUMEK", 5);
        const int32_t counts[] = {0, 1, 3, 100, -1, 0x7FFFFFFF, static_cast<int32_t>(0x80000000u)};
        const int32_t count = counts[random() % std::size(counts)];
        // The count sits at offset 29, which is not aligned for an int32_t, so it is copied as
        // bytes. Its values include negative ones and both ends of the range.
        std::memcpy(&bytes[29], &count, 4);
        bytes[33] = static_cast<char>(random() % 3);
        const int32_t status = random() % 5 == 0 ? kReplyStatusNoData : 0;
        std::memcpy(&bytes[18], &status, 4);
    }
    return bytes;
}

class DamagedInput : public StoreFixture {
protected:
    // Loads AUTD and its history first, so that the replies are merged into an instrument that
    // exists. A failed assertion here keeps the test body from running.
    void SetUp() override {
        ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "AU", "黄金"), Instrument("SGE", "AUTD", "延期", "", 4)}), 1);
        int32_t markers[3];
        for (int kind = SERIES_TICK; kind <= SERIES_TIME; ++kind)
            ASSERT_EQ(store.LoadHistoryFile("AUTD", "SGE", kind, nullptr, markers, nullptr), 1);
    }
    // The range calls return the number of records held; the times they also fill in are not
    // needed here.
    int HeldRecords(int kind) {
        std::string first;
        std::string last;
        return kind == SERIES_TICK ? store.GetTikTimeRange("AUTD", first, last)
                                   : store.GetBarTimeRange("AUTD", first, last, kind);
    }
};

}  // namespace

TEST_F(DamagedInput, RandomRepliesStoreNoMoreRecordsThanTheirBytesHold) {
    // The fixed seed repeats the same rounds on each run with the same standard library, so a
    // failing round can be found again by its number.
    std::mt19937 random(20191115);
    for (int round = 0; round < 400; ++round) {
        const std::vector<char> reply = RandomReply(random);
        const int length = static_cast<int>(reply.size());
        const char* bytes = reply.empty() ? nullptr : reply.data();
        int count = 0;
        EXPECT_LE(store.DecodeSnapshotPacket(bytes, length, &count), 1);

        const int kind = round % 4;
        const int before = HeldRecords(kind);
        // The most records that fit behind the 34-byte header, at 20 bytes a tick and 38 a bar. A
        // reply of 414 bytes leaves 380, room for 19 ticks or 10 bars.
        const int most = length > 34 ? (length - 34) / (kind == SERIES_TICK ? 20 : 38) : 0;
        std::string first;
        std::string last;
        const int merged = store.MergeHistoryReply("AUTD", "", bytes, length, kind, round % 2, &first, &last, &count);
        EXPECT_LE(merged, before + most) << round;
        // Runs from -2 to 4, so insert positions below zero are tried as well.
        int position = round % 7 - 2;
        const int inserted = store.InsertHistoryReply("AUTD", "", bytes, kind, length, 0, nullptr, nullptr, &count,
                                                      &position);
        // Starts from the larger of the two counts, because the merge result may be lower than the
        // number held before it.
        EXPECT_LE(inserted, std::max(merged, before) + most) << round;
        // Clearing now and then lets later rounds start from empty series as well as filled ones.
        if (round % 50 == 0)
            for (int clear = SERIES_TICK; clear <= SERIES_DAY; ++clear) store.ClearSeriesCache("AUTD", clear);
    }
}

TEST_F(DamagedInput, RandomSeriesFilesGiveNoMoreBarsThanTheirLengthHolds) {
    std::mt19937 random(46);
    const std::string path = platform::InstallPath("MIN\\SGE\\AUTD.MIN").string();
    platform::CreateFolders("MIN\\SGE");
    for (int round = 0; round < 200; ++round) {
        std::string bytes(std::uniform_int_distribution<int>(0, 600)(random), '\0');
        for (char& byte : bytes) byte = static_cast<char>(random());
        // Left random, this byte would be 1 or 2 in about one file of 128; setting it gives both
        // values in plenty of rounds.
        if (bytes.size() > 8) bytes[7] = static_cast<char>(random() % 2 ? 2 : 1);
        ASSERT_TRUE(platform::WriteWholeFile(path, bytes));
        std::vector<stock> bars;
        int32_t markers[3] = {};
        const int result = round % 2 ? store.ReadBarFileMapped(path, DATATYPE_MIN1, bars, markers)
                                     : store.ReadDayFileMapped(path, bars, markers);
        // A 32-byte header and 38 bytes a bar: 600 bytes hold at most 14. Testing for more than 32
        // first keeps the unsigned subtraction from wrapping round to a huge bound.
        EXPECT_LE(bars.size(), bytes.size() > 32 ? (bytes.size() - 32) / 38 : 0) << round;
        // A result of 0 must leave no half-read bars behind.
        if (!result) {
            EXPECT_TRUE(bars.empty());
        }
    }
}
