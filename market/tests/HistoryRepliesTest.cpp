// History-server replies merged and inserted into the series caches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReplyBuilder.h"
#include "StoreFixture.h"

namespace {

// Gold (type 1), a metal-exchange instrument (type 4), a stock (type 0) and
// an instrument that keeps holdings and open interest (type 7), each with
// open cache entries of every kind.
class HistoryReplies : public StoreFixture {
protected:
    // Each code gets an entry for every kind from SERIES_TICK to SERIES_TIME, so a merge for these
    // codes that returns 0 later has another cause than an unopened entry. A failed ASSERT here
    // makes gtest skip the test body.
    void SetUp() override {
        ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "AU", "黄金", "", 1), Instrument("SGE", "AUTD", "延期", "", 4),
                                   Instrument("SHFE", "ST", "股票", "", 0), Instrument("SHFE", "OP", "期权", "", 7)}),
                  1);
        int32_t markers[3];
        for (const char* code : {"AU", "AUTD", "ST", "OP"})
            for (int kind = SERIES_TICK; kind <= SERIES_TIME; ++kind)
                ASSERT_EQ(store.LoadHistoryFile(code, "SHFE", kind, nullptr, markers, nullptr), 1);
    }
    // A tick reply of `count` ticks, one second apart from 9:00:00.
    static ReplyBuilder TickReply(int count, int firstPrice = 100) {
        ReplyBuilder reply(count);
        // The index counts seconds after 9:00:00 and also raises the price. For i = 1000 that
        // gives 16 minutes and 40 seconds, 09:16:40, at firstPrice + 1000.
        for (int i = 0; i < count; ++i)
            reply.Add(ReplyTick(15, 9 + i / 3600, i / 60 % 60, i % 60, firstPrice + i));
        return reply;
    }
    // The outputs go into the fixture's first, last and count, which a later call can overwrite,
    // so check them before the next Merge.
    int Merge(const char* code, int kind, const ReplyBuilder& reply, int mode) {
        return store.MergeHistoryReply(code, "", reply.Data(), reply.Length(), kind, mode, &first, &last, &count);
    }
    int HeldBars(const char* code, int kind) {
        std::string from;
        std::string to;
        return store.GetBarTimeRange(code, from, to, kind);
    }

    std::string first;
    std::string last;
    // The number of records the reply announces, not the number stored: it is 6000 when 5000 are
    // kept, and 3 when the third record is cut off.
    int count = 0;
};

}  // namespace

// Two ways to reach the limit. One reply of 6000 on an empty series loses its first 1000 ticks, so
// slot 0 holds the tick with index 1000, 09:16:40. A reply on top of 4990 held ticks has room for
// 10, and the other 90 are not stored.
TEST_F(HistoryReplies, TickReplyKeepsAtMostFiveThousandTicks) {
    EXPECT_EQ(Merge("AU", SERIES_TICK, TickReply(6000), 1), 5000);
    EXPECT_EQ(count, 6000);
    EXPECT_EQ(store.GetSeriesTimeText("AU", SERIES_TICK, 0), "20191115091640") << "the oldest 1,000 are passed over";

    EXPECT_EQ(Merge("ST", SERIES_TICK, TickReply(4990), 1), 4990);
    EXPECT_EQ(Merge("ST", SERIES_TICK, TickReply(100, 9000), 1), 5000) << "10 stored, then the loop stops";
}

// The reply's first bar has the time of the last held one, 9:01, and takes its slot, so 2 held and
// 3 new bars make 4, not 5.
TEST_F(HistoryReplies, ContinuationReplacesTheLastHeldBarAndAppendsTheRest) {
    ReplyBuilder held(2);
    held.Add(ReplyBar(15, 9, 0, 100)).Add(ReplyBar(15, 9, 1, 101));
    ASSERT_EQ(Merge("AU", SERIES_MINUTE, held, 1), 2);
    ReplyBuilder newer(3);
    newer.Add(ReplyBar(15, 9, 1, 111)).Add(ReplyBar(15, 9, 2, 112)).Add(ReplyBar(15, 9, 3, 113));
    EXPECT_EQ(Merge("AU", SERIES_MINUTE, newer, 1), 4);
    // This is the reply's first bar; the cache itself still starts at 9:00, which is why 9:01 is
    // found in slot 1.
    EXPECT_EQ(first, "201911150901" "00");
    EXPECT_EQ(last, "201911150903" "00");
    EXPECT_EQ(store.GetSeriesTimeText("AU", SERIES_MINUTE, 1), "201911150901" "00");
    EXPECT_EQ(HeldBars("AU", SERIES_MINUTE), 4);
}

// Mode 0 puts the reply before the held bars as one block: 9:00, 9:01, then 10:00. Putting each
// record at the front in turn would leave 9:01 before 9:00.
TEST_F(HistoryReplies, OlderRecordsGoInFrontInReplyOrder) {
    ReplyBuilder held(1);
    held.Add(ReplyBar(15, 10, 0, 100));
    ASSERT_EQ(Merge("AU", SERIES_MINUTE, held, 1), 1);
    ReplyBuilder older(2);
    older.Add(ReplyBar(15, 9, 0, 90)).Add(ReplyBar(15, 9, 1, 91));
    EXPECT_EQ(Merge("AU", SERIES_MINUTE, older, 0), 3);
    EXPECT_EQ(store.GetSeriesTimeText("AU", SERIES_MINUTE, 0), "201911150900" "00");
    EXPECT_EQ(store.GetSeriesTimeText("AU", SERIES_MINUTE, 1), "201911150901" "00");
    EXPECT_EQ(store.GetSeriesTimeText("AU", SERIES_MINUTE, 2), "201911151000" "00");
    EXPECT_EQ(first, "201911150900" "00");
    EXPECT_EQ(last, "201911151000" "00");
    // The 3 is the number already held, so a result above 0 does not prove that anything was
    // stored.
    EXPECT_EQ(Merge("AU", SERIES_MINUTE, older, 2), 3) << "other modes store nothing";
}

TEST_F(HistoryReplies, DayReplyGivesDayTimeTexts) {
    ReplyBuilder reply(2);
    reply.Add(ReplyBar(14, 0, 0, 100)).Add(ReplyBar(15, 0, 0, 101));
    EXPECT_EQ(Merge("AU", SERIES_DAY, reply, 1), 2);
    EXPECT_EQ(last, "20191115000000");
}

TEST_F(HistoryReplies, OpenInterestAndHoldingAreKeptOnlyForTypeSevenFullRecords) {
    ReplyBuilder full(1);
    full.Add(ReplyBar(15, 9, 0, 100));
    ASSERT_EQ(Merge("OP", SERIES_MINUTE, full, 1), 1);
    ASSERT_EQ(store.OpenSeriesCache("OP", SERIES_MINUTE), 1);
    store.SetCodeActive("OP", 1);
    tagQUOTE_SNAPSHOT quote{};
    // With the minute left at 0 the quote falls on the merged 9:00 bar, so the series still has
    // one bar. The quote's own fields are zero, so an open interest of 30 can only come from the
    // reply.
    quote.hour = 9;
    store.UpdateRealTimeMinute("OP", quote);
    std::vector<stock> current;
    store.CopySeries("OP", SERIES_MINUTE, current);
    ASSERT_EQ(current.size(), 1u);
    EXPECT_EQ(+current[0].openInterest, 30);

    ReplyBuilder shortBars(1, kReplyFormatShort);
    shortBars.Add(ReplyBar(15, 9, 0, 100), sizeof(OLD_STOCK));
    ASSERT_EQ(Merge("OP", SERIES_MIN30, shortBars, 1), 1);
    ASSERT_EQ(store.OpenSeriesCache("OP", SERIES_MIN30), 1);
    store.UpdateRealTimeMin30("OP", quote);
    current.clear();
    store.CopySeries("OP", SERIES_MIN30, current);
    EXPECT_EQ(+current[0].openInterest, 0) << "format 1 bars have none";
}

TEST_F(HistoryReplies, TickFieldsAreConvertedAsTheyArrive) {
    HISTORY_TIK_RECORD tick = ReplyTick(15, 9, 0, 0, 100);
    // The top bit of the volume is a flag: 0x80000007 splits into volume 7 and kVolumeFlagBit. An
    // amount of -1 has all 32 bits set, so dropping the sign bit leaves 0x7FFFFFFF.
    tick.volume = static_cast<int32_t>(0x80000007u);
    tick.amount = -1;
    tick.holding = 55;
    tick.flag = 3;
    ReplyBuilder reply(1);
    reply.Add(tick);
    ASSERT_EQ(Merge("ST", SERIES_TICK, reply, 1), 1);
    ASSERT_EQ(Merge("OP", SERIES_TICK, reply, 1), 1);
    int32_t markers[3] = {};
    ASSERT_EQ(store.SaveSeriesCache("ST", "", SERIES_TICK, markers), 1);
    ASSERT_EQ(store.SaveSeriesCache("OP", "", SERIES_TICK, markers), 1);
    const auto stockFile = platform::ReadWholeFile("TIK\\SHFE\\ST.TIK");
    const auto optionFile = platform::ReadWholeFile("TIK\\SHFE\\OP.TIK");
    ASSERT_TRUE(stockFile && optionFile);
    // Records in the saved file begin after 32 header bytes.
    const TIK stored = ReadRecord<TIK>(stockFile->data() + 32);
    EXPECT_EQ(+stored.volume, 7);
    EXPECT_EQ(+stored.volumeFlag, kVolumeFlagBit);
    EXPECT_EQ(+stored.amount, 0x7FFFFFFF) << "type 0 amounts lose their sign bit";
    EXPECT_EQ(+stored.holding, 0);
    EXPECT_EQ(stored.flag, 3);
    const TIK option = ReadRecord<TIK>(optionFile->data() + 32);
    EXPECT_EQ(+option.amount, -1);
    EXPECT_EQ(+option.holding, 55);
}

TEST_F(HistoryReplies, RecordsWithImpossibleDatesOrPricesAreSkipped) {
    HISTORY_TIK_RECORD february30 = ReplyTick(15, 9, 0, 0, 100);
    february30.month = 2;
    february30.day = 30;
    HISTORY_TIK_RECORD zeroPrice = ReplyTick(15, 9, 0, 1, 0);
    HISTORY_TIK_RECORD good = ReplyTick(15, 9, 0, 2, 100);
    ReplyBuilder reply(3);
    reply.Add(february30).Add(zeroPrice).Add(good);
    // AU stores the good tick alone. AUTD also stores the one priced 0, so the date check holds
    // for both types, the price check not for type 4.
    EXPECT_EQ(Merge("AU", SERIES_TICK, reply, 1), 1);
    EXPECT_EQ(Merge("AUTD", SERIES_TICK, reply, 1), 2) << "type 4 keeps a price of 0";

    ReplyBuilder allBad(1);
    allBad.Add(february30);
    EXPECT_EQ(Merge("ST", SERIES_TICK, allBad, 1), 0);
    EXPECT_EQ(count, 1);
}

// The reply carries a bar in spite of its status, so the status alone decides the 0. The second
// merge into the same series succeeds only if the first call let go of the entry.
TEST_F(HistoryReplies, NoDataStatusReturnsZeroAndLeavesTheEntryFree) {
    ReplyBuilder noData(1, 0, kReplyStatusNoData);
    noData.Add(ReplyBar(15, 9, 0, 100));
    EXPECT_EQ(Merge("AU", SERIES_MINUTE, noData, 1), 0);
    ReplyBuilder reply(1);
    reply.Add(ReplyBar(15, 9, 0, 100));
    EXPECT_EQ(Merge("AU", SERIES_MINUTE, reply, 1), 1);
}

TEST_F(HistoryReplies, ShortOrMissingRepliesAreReadUpToTheirLastCompleteRecord) {
    ReplyBuilder reply = TickReply(3);
    // With 34 header bytes and 28 bytes a tick, three ticks need 118 bytes; 117 leaves the third
    // one byte short, so two are read.
    reply.Bytes().resize(34 + 2 * 28 + 27);
    EXPECT_EQ(Merge("AU", SERIES_TICK, reply, 1), 2);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(store.MergeHistoryReply("AU", "", nullptr, 100, SERIES_TICK, 1, &first, &last, &count), 0);
    EXPECT_EQ(store.MergeHistoryReply("AU", "", reply.Data(), 20, SERIES_TICK, 1, &first, &last, &count), 0);
    EXPECT_EQ(Merge("XX", SERIES_TICK, reply, 1), 0);
    EXPECT_EQ(Merge("AU", 5, reply, 1), 0);
}

TEST_F(HistoryReplies, InsertPutsTheInnerRecordsAfterTheGivenPosition) {
    ReplyBuilder held(20);
    for (int i = 0; i < 20; ++i) held.Add(ReplyBar(1 + i, 0, 0, 100 + i));
    ASSERT_EQ(Merge("AU", SERIES_DAY, held, 1), 20);
    ReplyBuilder inner(5);
    // All five have the same date, so the close tells them apart. The first and last, 200 and 204,
    // are left out; 201 to 203 go into slots 11 to 13, and the bar with close 111 moves from slot
    // 11 to 14.
    for (int i = 0; i < 5; ++i) inner.Add(ReplyBar(25, 0, 0, 200 + i));
    int position = 10;
    // Kind comes before length here, while MergeHistoryReply takes length before kind. The
    // position is read and written: it ends on the slot of the last inserted bar.
    EXPECT_EQ(store.InsertHistoryReply("AU", "", inner.Data(), SERIES_DAY, inner.Length(), 0, nullptr, nullptr, &count,
                                       &position),
              23);
    EXPECT_EQ(position, 13);
    EXPECT_EQ(count, 5);
    int32_t markers[3] = {};
    ASSERT_EQ(store.SaveSeriesCache("AU", "", SERIES_DAY, markers), 1);
    const auto file = platform::ReadWholeFile("DAY\\SHFE\\AU.DAY");
    ASSERT_TRUE(file);
    const auto barAt = [&](int slot) { return ReadRecord<stock>(file->data() + 32 + slot * 46); };
    EXPECT_EQ(+barAt(10).close, 110);
    EXPECT_EQ(+barAt(11).close, 201);
    EXPECT_EQ(+barAt(13).close, 203);
    EXPECT_EQ(+barAt(14).close, 111);
}

TEST_F(HistoryReplies, InsertIntoAFullTickHistoryDropsTheOldestTickPerStoredTick) {
    ASSERT_EQ(Merge("AU", SERIES_TICK, TickReply(5000), 1), 5000);
    // Of the four ticks the two inner ones are stored and each pushes out the oldest, so slot 0
    // moves from 09:00:00 to 09:00:02.
    ReplyBuilder inner = TickReply(4, 7000);
    int position = 4998;
    EXPECT_EQ(store.InsertHistoryReply("AU", "", inner.Data(), SERIES_TICK, inner.Length(), 0, nullptr, nullptr, &count,
                                       &position),
              5000);
    EXPECT_EQ(store.GetSeriesTimeText("AU", SERIES_TICK, 0), "20191115090002");

    int other = 0;
    EXPECT_EQ(store.InsertHistoryReply("AU", "", inner.Data(), SERIES_TICK, inner.Length(), 1, nullptr, nullptr, &count,
                                       &other),
              5000);
    EXPECT_EQ(store.GetSeriesTimeText("AU", SERIES_TICK, 0), "20191115090002") << "a mode that stores nothing removes nothing";
}

TEST_F(HistoryReplies, InsertPositionBeyondTheHistoryAppends) {
    ReplyBuilder held(1);
    held.Add(ReplyBar(1, 0, 0, 100));
    ASSERT_EQ(Merge("AU", SERIES_DAY, held, 1), 1);
    ReplyBuilder inner(3);
    // 3 November is the one inner bar; with a single bar held, position 500 puts it in slot 1.
    inner.Add(ReplyBar(2, 0, 0, 1)).Add(ReplyBar(3, 0, 0, 2)).Add(ReplyBar(4, 0, 0, 3));
    int position = 500;
    EXPECT_EQ(store.InsertHistoryReply("AU", "", inner.Data(), SERIES_DAY, inner.Length(), 0, nullptr, nullptr, &count,
                                       &position),
              2);
    EXPECT_EQ(store.GetSeriesTimeText("AU", SERIES_DAY, 1), "20191103" "0000" "00");
}
