// Reading and writing quote snapshots, and the history server's snapshot replies.
#include <gtest/gtest.h>

#include <cstring>

#include "ReplyBuilder.h"
#include "StoreFixture.h"

namespace {

// Gold (type 1), a metal-exchange instrument (type 4) and an option-block
// instrument (type 7).
class SnapshotStore : public StoreFixture {
protected:
    // Loading leaves AU inactive, so a test must call SetCodeActive or decode a reply for it
    // before its snapshot can be read or written.
    void SetUp() override {
        ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "AU", "黄金"), Instrument("SGE", "AUTD", "黄金延期", "", 4),
                                   Instrument("SHFE", "OPT", "期权", "", 7)}),
                  1);
    }
    // The price fields set here share one value, so a test can tell at once whether a field came
    // from the record. The date and time match StoreQuote up to the second, which alone decides
    // which of the two is older. Copying one byte less than the code field holds keeps its final
    // zero.
    static SNAPSHOT_REPLY_RECORD Record(const char* code, int second, int32_t price) {
        SNAPSHOT_REPLY_RECORD record{};
        record.year = 2019;
        record.month = 11;
        record.day = 15;
        record.hour = 10;
        record.minute = 0;
        record.second = static_cast<uint8_t>(second);
        std::strncpy(record.code, code, sizeof record.code - 1);
        record.latestPrice = price;
        record.open = price;
        record.high = price;
        record.low = price;
        record.previousClose = price;
        for (int i = 0; i < 5; ++i) record.bids[i] = record.asks[i] = price;
        return record;
    }
    // Stores a dated quote in the snapshot through the feed's path.
    void StoreQuote(const char* code, int second, int32_t high, int32_t low) {
        // Starting from a copy of the stored snapshot keeps the fields not set here, including the
        // valid mark that a write requires. The instrument must already be active.
        tagQUOTE_SNAPSHOT quote = SnapshotOf(code);
        quote.year = 2019;
        quote.month = 11;
        quote.day = 15;
        quote.hour = 10;
        quote.minute = 0;
        quote.second = static_cast<uint8_t>(second);
        quote.latestPrice = 1000;
        quote.high = high;
        quote.low = low;
        quote.previousClose = 990;
        int index = -1;
        // A failed ASSERT leaves only this helper, not the test that called it, so the test would
        // go on with its later checks.
        ASSERT_EQ(store.AccessSnapshot(code, &quote, 0, &index), 1);
    }
};

}  // namespace

TEST_F(SnapshotStore, ReadGivesNamesWithoutPricesOnlyForAnActiveInstrument) {
    tagQUOTE_SNAPSHOT buffer;
    // Filling every byte with 0x7A makes an untouched 32-bit price read as 0x7A7A7A7A, so any
    // write to it would show.
    std::memset(&buffer, 0x7A, sizeof buffer);
    // The 5 is there to show that a refused read still resets the index to 0.
    int index = 5;
    EXPECT_EQ(store.AccessSnapshot("AU", &buffer, 1, &index), 0);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(+buffer.latestPrice, 0x7A7A7A7A) << "the buffer is untouched";

    store.SetCodeActive("AU", 1);
    EXPECT_EQ(store.AccessSnapshot("AU", &buffer, 1, &index), 1);
    EXPECT_EQ(index, store.FindCode("AU"));
    // The code comes back padded with spaces to six characters, so comparing it with plain AU
    // would fail.
    EXPECT_STREQ(buffer.code, "AU    ");
    EXPECT_EQ(std::string(buffer.fullName), "黄金");
    EXPECT_EQ(+buffer.latestPrice, 0);
    EXPECT_EQ(store.AccessSnapshot("AU", &buffer, 7, &index), 1) << "other modes do nothing";
}

TEST_F(SnapshotStore, WriteNeedsTheValidMarkAndAnActiveInstrument) {
    store.SetCodeActive("AU", 1);
    tagQUOTE_SNAPSHOT quote = SnapshotOf("AU");
    quote.latestPrice = 1234;
    // The instrument is active here, so the missing mark is the only reason for the refusal.
    quote.validMark = 0;
    int index = -1;
    EXPECT_EQ(store.AccessSnapshot("AU", &quote, 0, &index), 0);
    EXPECT_EQ(+SnapshotOf("AU").latestPrice, 0);

    quote.validMark = kSnapshotValidMark;
    EXPECT_EQ(store.AccessSnapshot("AU", &quote, 0, &index), 1);
    EXPECT_EQ(index, store.FindCode("AU")) << "found by code and returned";
    EXPECT_EQ(+SnapshotOf("AU").latestPrice, 1234);
    // Prices are stored as integers in hundredths for this instrument, so 1234 is shown as 12.34.
    EXPECT_EQ(store.FindCodeInfo("AU")->m_pStock->GetFieldText(7), "12.34") << "the cells follow the write";

    quote.latestPrice = 999;
    // The previous call left a valid index in place, which is why no code is needed here.
    EXPECT_EQ(store.AccessSnapshot(nullptr, &quote, 0, &index), 1) << "by index when it is known";
    EXPECT_EQ(+SnapshotOf("AU").latestPrice, 999);

    // When code and index disagree, the code wins: the quote goes to AU, the index is corrected
    // and AUTD keeps its no-value price.
    int stale = store.FindCode("AUTD");
    quote.latestPrice = 555;
    EXPECT_EQ(store.AccessSnapshot("AU", &quote, 0, &stale), 1) << "an index of another instrument";
    EXPECT_EQ(stale, store.FindCode("AU"));
    EXPECT_EQ(+SnapshotOf("AU").latestPrice, 555);
    EXPECT_EQ(+SnapshotOf("AUTD").latestPrice, kNoValuePrice);

    // Only some wrong indexes are recovered from. -1 asks for a search by code and another
    // instrument's index is corrected, but 99 lies outside the table and fails even though AU is a
    // valid code.
    int outside = 99;
    EXPECT_EQ(store.AccessSnapshot("AU", &quote, 0, &outside), 0);
    int unknown = -1;
    EXPECT_EQ(store.AccessSnapshot("XX", &quote, 0, &unknown), 0);
    int inactive = -1;
    EXPECT_EQ(store.AccessSnapshot("OPT", &quote, 0, &inactive), 0);
}

TEST_F(SnapshotStore, ReplyWithoutMagicOrHeadTouchesNothing) {
    ReplyBuilder reply(1);
    reply.Add(Record("AU", 0, 100));
    // One wrong byte in the magic is enough to reject a reply that is otherwise complete.
    reply.Bytes()[0] = 'X';
    // The odd start value shows that a rejected reply leaves the caller's count alone.
    int count = -7;
    EXPECT_EQ(store.DecodeSnapshotPacket(reply.Data(), reply.Length(), &count), 0);
    EXPECT_EQ(store.DecodeSnapshotPacket(nullptr, 100, &count), 0);
    EXPECT_EQ(store.DecodeSnapshotPacket("LUMEK", 5, &count), 0);
    EXPECT_EQ(count, -7);
    EXPECT_EQ(store.GetCodeActive("AU"), 0);
}

TEST_F(SnapshotStore, ShortReplyDecodesItsCompleteRecordsOnly) {
    // The head announces three records but only two arrive whole. The call still succeeds and
    // reports the announced 3, so the count must not be taken as the number of records stored.
    ReplyBuilder reply(3, kReplyFormatShort);
    reply.Add(Record("AU", 0, 100), kSnapshotReplyShortSize).Add(Record("AUTD", 0, 200), kSnapshotReplyShortSize);
    reply.Bytes().append(100, '\0');  // part of a third record
    int count = 0;
    EXPECT_EQ(store.DecodeSnapshotPacket(reply.Data(), reply.Length(), &count), 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(+SnapshotOf("AU").latestPrice, 100);
    EXPECT_EQ(+SnapshotOf("AUTD").latestPrice, 200);
    EXPECT_EQ(store.GetCodeActive("AU"), 1) << "a reply activates its instruments";
}

TEST_F(SnapshotStore, OlderRecordOnlyWidensTheRangeAndFillsEmptyFields) {
    store.SetCodeActive("AU", 1);
    StoreQuote("AU", 30, 1100, 900);
    // One second older than the stored quote, so its latest price of 500 must not replace 1000.
    SNAPSHOT_REPLY_RECORD older = Record("AU", 29, 500);
    // High 1200 lies above the stored 1100 and widens the range, while low 950 lies above the
    // stored 900 and changes nothing.
    older.high = 1200;
    older.low = 950;
    // The previous close is taken from the older record even though the snapshot already holds
    // 990.
    older.previousClose = 980;
    older.totalVolume = 77;
    ReplyBuilder reply(1);
    reply.Add(older);
    int count = 0;
    ASSERT_EQ(store.DecodeSnapshotPacket(reply.Data(), reply.Length(), &count), 1);
    const tagQUOTE_SNAPSHOT snapshot = SnapshotOf("AU");
    EXPECT_EQ(snapshot.second, 30) << "the time stays";
    EXPECT_EQ(+snapshot.latestPrice, 1000);
    EXPECT_EQ(+snapshot.high, 1200);
    EXPECT_EQ(+snapshot.low, 900);
    EXPECT_EQ(+snapshot.previousClose, 980);
    EXPECT_EQ(+snapshot.open, 500) << "an empty open is filled";
    EXPECT_EQ(+snapshot.totalVolume, 77);
}

TEST_F(SnapshotStore, UndatedRecordIsStoredWholeWhenTheSnapshotHasNoQuoteYet) {
    store.SetCodeActive("AU", 1);
    SNAPSHOT_REPLY_RECORD undated = Record("AU", 0, 500);
    undated.year = 0;
    // The top bit is a flag and not part of the number: 0x80000005 is stored as volume 5, with the
    // flag kept apart in volumeFlag.
    undated.volume = static_cast<int32_t>(0x80000005u);
    // For bid volumes the same bit means a scale of ten thousand, so 5 becomes 50000, while the
    // next level has no flag and stays 5. Inner volume just loses the bit, giving 9.
    undated.bidVolumes[0] = static_cast<int32_t>(0x80000005u);
    undated.bidVolumes[1] = 5;
    undated.innerVolume = static_cast<int32_t>(0x80000009u);
    // The lengths 3 and 2 include the terminating zero. The letters for the latest price end up in
    // row 0 of sourceCodes and those for the high in row 1.
    std::memcpy(undated.sourceLatest, "AB", 3);
    std::memcpy(undated.sourceHigh, "C", 2);
    ReplyBuilder reply(1);
    reply.Add(undated);
    int count = 0;
    ASSERT_EQ(store.DecodeSnapshotPacket(reply.Data(), reply.Length(), &count), 1);
    const tagQUOTE_SNAPSHOT snapshot = SnapshotOf("AU");
    EXPECT_EQ(snapshot.year, 0);
    EXPECT_EQ(+snapshot.latestPrice, 500);
    EXPECT_EQ(+snapshot.high, 500);
    EXPECT_EQ(+snapshot.volume, 5);
    EXPECT_EQ(+snapshot.volumeFlag, kVolumeFlagBit);
    EXPECT_EQ(+snapshot.bidVolume1, 50000);
    // The first level has its own field in the snapshot, so level 1 of the record lands at index 0
    // of the array.
    EXPECT_EQ(+snapshot.bidVolumes[0], 5);
    EXPECT_EQ(+snapshot.innerVolume, 9);
    EXPECT_EQ(snapshot.sourceCodes[0][0], 'A');
    EXPECT_EQ(snapshot.sourceCodes[0][1], 'B');
    EXPECT_EQ(snapshot.sourceCodes[1][0], 'C');
}

// Before its first quote this instrument holds the no-value mark instead of 0. High and low must
// therefore be replaced outright; comparing them with the mark could leave it in the range.
TEST_F(SnapshotStore, MetalInstrumentRightAfterTheLoadTakesEveryPrice) {
    ReplyBuilder reply(1);
    reply.Add(Record("AUTD", 0, 300));
    int count = 0;
    ASSERT_EQ(store.DecodeSnapshotPacket(reply.Data(), reply.Length(), &count), 1);
    const tagQUOTE_SNAPSHOT snapshot = SnapshotOf("AUTD");
    for (int32_t price : {snapshot.latestPrice, snapshot.open, snapshot.high, snapshot.low, snapshot.previousClose,
                          snapshot.bid1, snapshot.ask1, snapshot.bids[3], snapshot.asks[3]})
        EXPECT_EQ(price, 300);
}

TEST_F(SnapshotStore, OptionBlockIsFilledForTypeSevenAndZeroedForOthers) {
    SNAPSHOT_REPLY_RECORD option = Record("OPT", 0, 100);
    // Settlement prices are turned into text with two decimals, so 123456 becomes 1234.56.
    option.previousSettlementPrice = 123456;
    option.spotHolding = -5;
    option.thirdQuantity = 8;
    ReplyBuilder reply(3);
    // The unknown code sits in the middle on purpose: decoding has to step over its record and
    // still reach AU.
    reply.Add(option).Add(Record("XX", 0, 1)).Add(Record("AU", 0, 100));
    int count = 0;
    ASSERT_EQ(store.DecodeSnapshotPacket(reply.Data(), reply.Length(), &count), 1);
    const OPTION_BLOCK& options = store.FindCodeInfo("OPT")->m_pDetail->options;
    EXPECT_STREQ(options.previousSettlement, "1234.56");
    EXPECT_EQ(options.spotHolding, 0) << "a negative holding becomes 0";
    EXPECT_EQ(+options.thirdQuantity, 8);
    const OPTION_BLOCK& other = store.FindCodeInfo("AU")->m_pDetail->options;
    EXPECT_STREQ(other.previousSettlement, "0") << "the record after an unknown code is decoded";
    EXPECT_EQ(+other.thirdQuantity, 0);
}

// The history server answers codes it has nothing for with empty records, and
// a rebuilt page asks again for the codes its lists show: neither may undo
// the quotes the feed delivered.
TEST_F(SnapshotStore, AnEmptyUndatedOrOlderRecordNeverUndoesALiveQuote) {
    struct Case {
        const char* name;
        SNAPSHOT_REPLY_RECORD record;
    };
    // Apart from the code everything is zero, the date included, so none of its zeros may be taken
    // as a price.
    SNAPSHOT_REPLY_RECORD empty{};
    std::strncpy(empty.code, "AU", sizeof empty.code - 1);
    // High and low lie inside the stored range and the previous close is equal, so the latest
    // price of 500 is what would give away a wrong overwrite.
    SNAPSHOT_REPLY_RECORD undated = Record("AU", 0, 500);
    undated.year = 0;
    undated.high = 1050;
    undated.low = 950;
    undated.previousClose = 990;
    SNAPSHOT_REPLY_RECORD olderEmpty = empty;
    olderEmpty.year = 2019;
    olderEmpty.month = 11;
    olderEmpty.day = 15;
    // Same day but an hour before the stored 10:00, so this record takes the path for older
    // quotes.
    olderEmpty.hour = 9;
    SNAPSHOT_REPLY_RECORD olderUnquoted = olderEmpty;
    // Unlike the 980 in the older-record test, a previous close at the no-value mark must not
    // replace the stored 990, nor may the mark widen the range.
    olderUnquoted.low = olderUnquoted.high = olderUnquoted.previousClose = kNoValuePrice;
    const Case cases[] = {{"an empty record", empty},
                          {"an undated record with prices", undated},
                          {"an older record with no prices", olderEmpty},
                          {"an older record at the no-value mark", olderUnquoted}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.SetCodeActive("AU", 1);
        // The store lives on through all four cases, so the quote is written again each time and
        // every record meets the same starting prices.
        StoreQuote("AU", 30, 1100, 900);
        ReplyBuilder reply(1);
        reply.Add(c.record);
        int count = 0;
        ASSERT_EQ(store.DecodeSnapshotPacket(reply.Data(), reply.Length(), &count), 1);
        const tagQUOTE_SNAPSHOT snapshot = SnapshotOf("AU");
        EXPECT_EQ(snapshot.year, 2019);
        EXPECT_EQ(snapshot.hour, 10);
        EXPECT_EQ(snapshot.second, 30) << "the quote's time stays";
        EXPECT_EQ(+snapshot.latestPrice, 1000);
        EXPECT_EQ(+snapshot.high, 1100);
        EXPECT_EQ(+snapshot.low, 900);
        EXPECT_EQ(+snapshot.previousClose, 990);
        EXPECT_EQ(store.FindCodeInfo("AU")->m_pStock->GetFieldText(7), "10.00") << "the cells keep the quote";
    }
}
