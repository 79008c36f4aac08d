// The store under its four threads at once: the feed writing snapshots and
// live bars, a history worker loading, merging and saving caches and
// decoding snapshot replies, the code-file scan reloading an exchange, and
// the user-interface thread reading snapshots, cells and caches.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "../ReplyBuilder.h"
#include "../StoreFixture.h"

namespace {

// With 2000 rounds the last price is 1000 + 1999 = 2999, and the single AU tick of each round
// makes 2000 the number that must be drained.
constexpr int kRounds = 2000;
const char* const kCodes[] = {"AU", "AG", "CU"};

// The time is built from the round too: round 0 is 9:00:00 and round 1999 is 9:33:19, so within
// kRounds no two rounds share a time. The code is padded with spaces to six characters, so "AU" is
// followed by four spaces.
tagQUOTE_SNAPSHOT QuoteAt(int round, const char* code) {
    tagQUOTE_SNAPSHOT quote{};
    std::memset(quote.code, ' ', 6);
    std::memcpy(quote.code, code, std::strlen(code));
    std::memcpy(quote.market, "SHFE", 4);
    quote.year = 2019;
    quote.month = 11;
    quote.day = 15;
    quote.hour = static_cast<uint8_t>(9 + round / 3600 % 6);
    quote.minute = static_cast<uint8_t>(round / 60 % 60);
    quote.second = static_cast<uint8_t>(round % 60);
    // Every price carries the round, so a torn copy shows as a mismatch.
    quote.latestPrice = quote.open = quote.high = quote.low = quote.bid1 = quote.ask1 = 1000 + round;
    quote.volume = 1;
    quote.validMark = kSnapshotValidMark;
    return quote;
}

// This detects a mix of two rounds only because QuoteAt gives all six prices the same value; a
// writer that set them apart would make whole snapshots fail here.
bool IsWhole(const tagQUOTE_SNAPSHOT& snapshot) {
    const int32_t price = snapshot.latestPrice;
    return snapshot.open == price && snapshot.high == price && snapshot.low == price && snapshot.bid1 == price &&
           snapshot.ask1 == price;
}

// SetUp loads the exchange, activates the codes and opens their caches before a thread starts. A
// failed ASSERT in SetUp makes gtest skip the test body.
class StoreUnderLoad : public StoreFixture {
protected:
    void SetUp() override {
        std::vector<std::string> lines;
        for (const char* code : kCodes) lines.push_back(Instrument("SHFE", code, "品种"));
        ASSERT_EQ(LoadOneExchange(lines), 1);
        int32_t markers[3];
        for (const char* code : kCodes) {
            store.SetCodeActive(code, 1);
            // Relies on the series kinds being consecutive numbers from SERIES_TICK to
            // SERIES_TIME.
            for (int kind = SERIES_TICK; kind <= SERIES_TIME; ++kind) {
                ASSERT_EQ(store.LoadHistoryFile(code, "SHFE", kind, nullptr, markers, nullptr), 1);
                ASSERT_EQ(store.OpenSeriesCache(code, kind), 1);
            }
        }
    }
};

}  // namespace

// The feed sets the pace: feedDone ends the other three loops. The feed is the only writer of AU
// prices and ticks here, which makes the final AU counts exact.
TEST_F(StoreUnderLoad, SnapshotsStayWholeAndEveryLiveTickIsDrainedOnce) {
    std::atomic<bool> feedDone{false};
    std::atomic<int> tornReads{0};
    std::atomic<int> drained{0};

    std::thread feed([&] {
        for (int round = 0; round < kRounds; ++round)
            for (const char* code : kCodes) {
                tagQUOTE_SNAPSHOT quote = QuoteAt(round, code);
                int index = -1;
                store.AccessSnapshot(code, &quote, 0, &index);
                store.AddRealTimeTik(code, quote);
                store.UpdateRealTimeMinute(code, quote);
                store.UpdateRealTimeMin30(code, quote);
                store.UpdateRealTimeTime(code, quote);
            }
        feedDone = true;
    });

    std::thread history([&] {
        int32_t markers[3] = {};
        // The minimum of 50 rounds keeps this work going even if the feed has finished before this
        // thread gets to run.
        for (int round = 0; !feedDone || round < 50; ++round) {
            ReplyBuilder bars(2);
            bars.Add(ReplyBar(15, 9, round % 60, 100 + round)).Add(ReplyBar(15, 10, round % 60, 101 + round));
            int count = 0;
            std::string first;
            std::string last;
            store.MergeHistoryReply("AG", "", bars.Data(), bars.Length(), SERIES_MINUTE, 1, &first, &last, &count);
            store.GetBarTimeRange("AG", first, last, SERIES_MINUTE);
            store.SaveSeriesCache("AG", "", SERIES_MINUTE, markers);
            store.LoadHistoryFile("CU", "SHFE", SERIES_DAY, &last, markers, &first);
            SNAPSHOT_REPLY_RECORD record{};
            // The decoded snapshot is for CU, so its price of 500 cannot disturb the AU checks at
            // the end.
            std::strcpy(record.code, "CU");
            record.latestPrice = record.open = record.high = record.low = 500;
            ReplyBuilder snapshots(1);
            snapshots.Add(record);
            store.DecodeSnapshotPacket(snapshots.Data(), snapshots.Length(), &count);
        }
    });

    std::thread scan([&] {
        for (int round = 0; !feedDone || round < 20; ++round) {
            std::vector<std::string> lines;
            // The name changes with each round's parity, so a reload alters codes that other
            // threads are using. The extra code runs from N0 to N49 and then repeats.
            for (const char* code : kCodes) lines.push_back(Instrument("SHFE", code, round % 2 ? "品种甲" : "品种"));
            lines.push_back(Instrument("SHFE", ("N" + std::to_string(round % 50)).c_str(), "新品种"));
            WriteLines("CODE\\SHFE.DAT", lines);
            store.ReloadExchanges("SHFE:1,");
        }
    });

    // The user-interface thread.
    while (!feedDone) {
        tagQUOTE_SNAPSHOT snapshot;
        int index = 0;
        // A latest price of 0 means that no quote has arrived yet, so such a snapshot is not
        // judged.
        if (store.AccessSnapshot("AU", &snapshot, 1, &index) && snapshot.latestPrice != 0 && !IsWhole(snapshot))
            ++tornReads;
        std::vector<TIK> ticks;
        if (store.DrainTikCache("AU", ticks)) drained += static_cast<int>(ticks.size());
        std::vector<stock> bars;
        store.CopySeries("AU", SERIES_MINUTE, bars);
        if (tagALL_CODE_INFO* info = FindCodeInfo("AU")) {
            info->m_pStock->GetFieldText(7);
            auto lock = store.ReadLockCodeTables();
            EXPECT_EQ(std::strncmp(info->m_szCode, "AU", 2), 0);
        }
        // N3 is first written in the scan's round 3, so this lookup can run both before and after
        // the code exists.
        FindCodeInfo("N3");
    }
    feed.join();
    history.join();
    scan.join();
    // Ticks added after the reader's last drain are still in the cache, and are collected only
    // once the feed has been joined.
    std::vector<TIK> rest;
    if (store.DrainTikCache("AU", rest)) drained += static_cast<int>(rest.size());

    EXPECT_EQ(tornReads.load(), 0);
    // A smaller sum would mean a lost tick, a larger one a tick that was handed out twice.
    EXPECT_EQ(drained.load(), kRounds);
    tagQUOTE_SNAPSHOT last;
    int index = 0;
    ASSERT_EQ(store.AccessSnapshot("AU", &last, 1, &index), 1);
    EXPECT_EQ(last.latestPrice, 1000 + kRounds - 1);
}
