// The converter's services to other subsystems, and the records it hands to
// the writers of other parts of the feed: Hong Kong data, bulletins and
// economy files, day-bar corrections.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "ConverterFixture.h"
#include "feed/ConverterServices.h"
#include "feed/DataThread.h"
#include "feed/FeedFlags.h"
#include "feed/ShareBuf.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"

// The field is filled with 0x55 first, so the compared bytes also show what was not written. "AG"
// leaves two zero bytes behind it and "AG1612" one, while "ABCDEFGH" gives six letters and no
// terminator. A field holding a code that long is therefore not a C string by itself, and a reader
// has to stop after six characters.
TEST(CopyCode, CodesUpToSixCharactersKeepTheirEndAndLongerOnesGiveSix) {
    struct Case {
        const char* code;
        const char* field;  // 8 bytes as left
    };
    const Case cases[] = {
        {"AG", "AG\0\0\x55\x55\x55\x55"},
        {"AG1612", "AG1612\0\x55"},
        {"ABCDEFGH", "ABCDEF\x55\x55"},
    };
    for (const Case& c : cases) {
        char field[8];
        std::memset(field, 0x55, sizeof field);
        EXPECT_EQ(CopyCode(c.code, field), 1);
        EXPECT_EQ(std::memcmp(field, c.field, 8), 0) << c.code;
    }
    // This field is left uninitialised, so only the result is checked for a null code and not the
    // bytes.
    char field[8];
    EXPECT_EQ(CopyCode(nullptr, field), 0);
}

// Without the separator the result is 0 and both strings keep their text. With it the result is 1,
// the part before it goes to the field and the separator itself lands in neither string. Later
// separators stay in the text, so the call can be repeated to take one field after another.
TEST(SplitFirstField, FirstSeparatorCutsTheText) {
    std::string text = "SHFE:1,DCE:2,";
    std::string field = "unchanged";
    EXPECT_EQ(SplitFirstField(text, field, ';'), 0);
    EXPECT_EQ(text, "SHFE:1,DCE:2,");
    EXPECT_EQ(field, "unchanged");
    EXPECT_EQ(SplitFirstField(text, field, ','), 1);
    EXPECT_EQ(field, "SHFE:1");
    EXPECT_EQ(text, "DCE:2,");
}

TEST(ConverRandom, StaysBelowItsBoundAndRepeatsFromItsSeed) {
    SeedConverRandom(12345);
    std::vector<int> first;
    for (int i = 0; i < 100; ++i) first.push_back(ConverRandom(255));
    // Seeding again has to restart the sequence from its first value; otherwise the two runs of
    // 100 draws would part at once.
    SeedConverRandom(12345);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ConverRandom(255), first[i]);
    for (int value : first) {
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 255);
    }
    // With a fixed seed this cannot fail by chance. It rules out a generator that keeps within the
    // bound by repeating a few values.
    EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 50u);
    // No value lies below a bound of 0, so the result for it is a rule of its own.
    EXPECT_EQ(ConverRandom(0), 0);
}

// The function gets only a result number; the file name must have been set before the call. Result
// 10 looks the name up as a currency, in either case, and gives -1 for one it does not list. The
// dated names give the date times ten plus a kind digit: 20191115.dex with 11 is 20191115 * 10 + 1
// = 201911151. The digit does not simply follow the result, as 12 with .txt ends in 0. Results 3
// and 17, on either side of the range, give -1.
TEST(ClassifyEconomyFile, EconomyUpdatesCarryTheCurrencyOrTheDateAndKindOfTheLastFile) {
    struct Case {
        const char* name;
        int16_t result;
        int32_t value;
    };
    const Case cases[] = {
        {"eur", 10, 1},           {"CAD", 10, 6},          {"USD", 10, -1},
        {"20191115.dex", 11, 201911151}, {"20191115.HLD", 16, 201911156},
        {"20191115.frs", 14, 201911154}, {"20191115.txt", 12, 201911150},
        {"20191115.dex", 3, -1},  {"20191115.dex", 17, -1},
    };
    for (const Case& c : cases) {
        SetLastEconomyName(c.name);
        EXPECT_EQ(ClassifyEconomyFile(c.result), c.value) << c.name << " " << c.result;
    }
    // The name outlives the test, so it is put back for whatever runs next.
    SetLastEconomyName("");
}

namespace {
class ConverterServices : public ConverterFixture {};
}  // namespace

// Reading fills the caller's own snapshot and index, so a change to that copy reaches the store
// only through a second call with kSnapshotWrite. An unknown code and a null one are both refused.
TEST_F(ConverterServices, SnapshotAccessIsTheStoresForKnownCodesOnly) {
    tagQUOTE_SNAPSHOT snapshot{};
    int index = -5;
    EXPECT_FALSE(ConverAccessSnapshot(nullptr, &snapshot, kSnapshotRead, &index));
    EXPECT_FALSE(ConverAccessSnapshot("ZZ", &snapshot, kSnapshotRead, &index));
    ASSERT_TRUE(ConverAccessSnapshot(kSilver, &snapshot, kSnapshotRead, &index));
    EXPECT_EQ(index, ConverGetCodeIndex(kSilver));
    snapshot.latestPrice = 1234;
    // The write finds its entry by the code: an incoming index of -1 does not stop it.
    index = -1;
    ASSERT_TRUE(ConverAccessSnapshot(kSilver, &snapshot, kSnapshotWrite, &index));
    EXPECT_EQ(SnapshotOf(kSilver).latestPrice, 1234);
    EXPECT_EQ(ConverGetCodeIndex("ZZ"), -1);
    EXPECT_FALSE(ConverCheckCodeType(kSilver)) << "a future's amount is its holding";
}

namespace {

// Records what the handlers of the other parts of the feed were given.
class HandedOverRecords : public ConverterFixture {
protected:
    // The lambdas capture this and write into the members below, so they must not be called after
    // the test object is gone. The base set-up runs first because the handlers are then put on its
    // converter.
    void SetUp() override {
        ConverterFixture::SetUp();
        ConverterRecordHandlers handlers;
        handlers.hongKongPacket = [this](const FEED_RECORD& record, tagALL_CODE_INFO& instrument) {
            dataInfos.push_back(record.Presence());
            instruments.push_back(instrument.m_szCode);
            return hongKongKind;
        };
        // Depth records share the dataInfos list with the packet handler. The fixed result 27 is
        // what tells a test which of the two was called.
        handlers.hongKongDepth = [this](const FEED_RECORD& record, tagALL_CODE_INFO&) {
            dataInfos.push_back(record.Presence());
            return 27;
        };
        // The kind goes back through the pointer while the return value stays 0, so the results
        // seen by the bulletin test come from the kind alone.
        handlers.bulletin = [this](const FEED_RECORD& record, int16_t* kind) {
            *kind = bulletinKind;
            return 0;
        };
        handlers.dayBarCorrection = [this](const DAY_BAR_CORRECTION& c) { corrections.push_back(c); };
        converter.SetRecordHandlers(handlers);
    }
    // The body is the code padded to six characters, the data info byte that the handlers see as
    // Presence(), and two more bytes. The cast makes that byte a single appended character.
    static std::string Teletext(const char* code, uint8_t dataInfo) {
        return EncodeQuotePacket('T', 0x21, 0, FixedText(code, 6) + static_cast<char>(dataInfo) + "\x12\x34");
    }

    std::vector<int> dataInfos;
    std::vector<std::string> instruments;
    std::vector<DAY_BAR_CORRECTION> corrections;
    // What the packet handler returns; tests change it between packets, and -1 stands for a
    // rejected record.
    int hongKongKind = 0;
    int16_t bulletinKind = 0;
};

}  // namespace

// Numbers 10 to 16 mean economy updates to the receiver of a result, so Hong Kong kinds 10 to 14
// leave 23 higher: 10 becomes 33 and 14 becomes 37. Kinds 19 and 23 do not collide and pass
// unchanged, and kind 0 means nothing to report.
TEST_F(HandedOverRecords, HongKongResultsThatShareAnEconomyNumberLeaveUnderTheirOwn) {
    struct Case {
        int kind;
        int16_t result;
    };
    const Case cases[] = {{10, 33}, {11, 34}, {12, 35}, {13, 36}, {14, 37}, {19, 19}, {23, 23}, {0, kResultNothing}};
    for (const Case& c : cases) {
        hongKongKind = c.kind;
        const int16_t result = Feed(Teletext(kHongKongShare, 15));
        EXPECT_EQ(result, c.result) << c.kind;
        EXPECT_FALSE(result >= 10 && result <= 16) << "not an economy update";
        if (result > 1) {
            EXPECT_STREQ(code, "00700 ");
        }
    }
    EXPECT_EQ(instruments.back(), "00700 ");
    EXPECT_EQ(dataInfos.back(), 15);
    // The data info byte picks the handler: 15 went to the packet handler above, and 21 goes to
    // the depth handler.
    EXPECT_EQ(Feed(Teletext(kHongKongShare, 21)), 27) << "depth rows go to their own handler";
    EXPECT_EQ(dataInfos.back(), 21);
}

TEST_F(HandedOverRecords, RejectedHongKongRecordChangesNothingAndAsksForNoBusyWindow) {
    hongKongKind = -1;
    // This is a copy taken before the packet, so comparing it byte by byte with the later one
    // shows a change to any field, not just to the price.
    const tagQUOTE_SNAPSHOT before = SnapshotOf(kHongKongShare);
    EXPECT_EQ(Feed(Teletext(kHongKongShare, 14)), kResultNothing);
    const tagQUOTE_SNAPSHOT after = SnapshotOf(kHongKongShare);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof after), 0);
    EXPECT_EQ(after.counters[0], 0);

    hongKongKind = 19;
    EXPECT_EQ(Feed(Teletext(kSilver, 10)), 19) << "commodity type 1 takes Hong Kong records too";
    // Emptied here so that the last check speaks only of the type 4 instrument, whose record must
    // not reach a handler at all.
    dataInfos.clear();
    EXPECT_EQ(Feed(Teletext(kMarkedMetal, 10)), kResultNothing) << "type 4 does not";
    EXPECT_TRUE(dataInfos.empty());
}

// The result is the bulletin's kind less 70, as in 80 to 10 and 86 to 16, which puts these files
// on the economy numbers. Kind 0 gives the plain result 1.
TEST_F(HandedOverRecords, EconomyAndSupportResistanceFilesGiveTheirResults) {
    const std::string bulletin = EncodeQuotePacket('A', 0x21, 0, "\x05" + std::string(14, '\x01') + "line");
    // The first pair names its type so that the element type can be deduced; the bare braces after
    // it take the same type.
    for (const auto& [kind, result] : {std::pair{80, 10}, {81, 11}, {86, 16}, {0, 1}}) {
        bulletinKind = static_cast<int16_t>(kind);
        EXPECT_EQ(Feed(bulletin), result) << kind;
    }
}

TEST_F(HandedOverRecords, DayBarRecordsBecomeCorrectionsOfTheInstrument) {
    // Each number in the text is closed by an E, in the order open, high, low, close, volume,
    // amount, open interest. The period character in front of the date is 4 for a day bar.
    const std::string bar = EncodeQuotePacket('y', 0x21, 0, FixedText(kSilver, 6) + "4" + DigitPairBytes("201911140000"),
                                              "402000E402500E401000E402100E1000E2000000E300E");
    EXPECT_EQ(Feed(bar), kResultNothing);
    ASSERT_EQ(corrections.size(), 1u);
    const DAY_BAR_CORRECTION c = corrections[0];
    EXPECT_STREQ(c.code, "AG    ");
    EXPECT_STREQ(c.exchange, "SHFE");
    EXPECT_EQ(c.year, 2019);
    EXPECT_EQ(c.month, 11);
    EXPECT_EQ(c.day, 14);
    EXPECT_EQ(c.open, 402000);
    EXPECT_EQ(c.high, 402500);
    EXPECT_EQ(c.low, 401000);
    EXPECT_EQ(c.close, 402100);
    EXPECT_EQ(c.volume, 1000);
    EXPECT_EQ(c.amount, 2000000);
    EXPECT_EQ(c.openInterest, 300);
    EXPECT_EQ(c.validMark, kCorrectionValidMark);
    EXPECT_EQ(c.operation, kCorrectionAddOrReplace);

    // A deletion carries only the code, the letter D and the date, with no numbers after them.
    const std::string deletion = EncodeQuotePacket('t', 0x21, 0, FixedText(kSilver, 6) + "D" + DigitPairBytes("201911130000"));
    EXPECT_EQ(Feed(deletion), kResultNothing);
    ASSERT_EQ(corrections.size(), 2u);
    EXPECT_EQ(corrections[1].day, 13);
    EXPECT_EQ(corrections[1].operation, kCorrectionDeleteDay);

    // In turn: a bar with period D and six numbers, month 13, a deletion with W, the year 1899 and
    // an unknown instrument. The year 1899 is refused here although IsValidDate itself takes years
    // from 1801 on.
    const std::vector<std::string> refused = {
        EncodeQuotePacket('y', 0x21, 0, FixedText(kSilver, 6) + "D" + DigitPairBytes("201911140000"), "1E2E3E4E5E6E"),
        EncodeQuotePacket('y', 0x21, 0, FixedText(kSilver, 6) + "4" + DigitPairBytes("201913140000"), "1E2E3E4E5E6E7E"),
        EncodeQuotePacket('t', 0x21, 0, FixedText(kSilver, 6) + "W" + DigitPairBytes("201911130000")),
        EncodeQuotePacket('t', 0x21, 0, FixedText(kSilver, 6) + "D" + DigitPairBytes("189911130000")),
        EncodeQuotePacket('t', 0x21, 0, FixedText("ZZ", 6) + "D" + DigitPairBytes("201911130000")),
    };
    for (const std::string& packet : refused) EXPECT_EQ(Feed(packet), kResultNothing);
    EXPECT_EQ(corrections.size(), 2u) << "a wrong period, date or instrument gives no correction";
}

TEST_F(ConverterServices, PriceSourceUpdateReachesTheMainFrameWithItsCode) {
    // The whole way of a typical update: bytes in the ring, the data thread,
    // the converter, the message to the main frame.
    CShareBuf ring;
    ring.SetSize(kRingBytes);
    ring.Create();
    std::vector<FeedWindowMessage> posted;
    MainFrameLink link;
    // Each message is moved into the list, so its block can still be read after the pass has
    // ended.
    link.post = [&posted](FeedWindowMessage message) { posted.push_back(std::move(message)); };
    link.busyWindow = [] { return BusyWindowState::Hidden; };
    CDataThread thread(
        ring, link,
        [this](uint8_t* frame, uint16_t length, int32_t* value, char* out) {
            return converter.Convert(frame, length, value, out);
        },
        ClassifyEconomyFile);
    // Both frames are in the ring before the thread runs, so a single pass has to find the border
    // between them and post them in order.
    const std::string stream =
        StuffFrame(EncodeQuotePacket('P', 0x13, 0, FixedText(kSilver, 6) + "EU  H", NumberFieldsText({{1, "403500"}}))) +
        StuffFrame(TradePacket(kSilver, {{1, "402150"}, {3, "1"}}, "093000", 0x5B));
    ring.Write(stream.data(), static_cast<int>(stream.size()));
    // The link state is global. It is set for this one pass and put back at once, so that other
    // tests do not run with it.
    g_nLinkState = 2;
    thread.RunPass();
    g_nLinkState = 0;
    ASSERT_EQ(posted.size(), 2u);
    for (const FeedWindowMessage& message : posted) {
        EXPECT_EQ(message.number, WM_FEED_UPDATE);
        ASSERT_TRUE(message.block);
        EXPECT_EQ(message.block->Code(), "AG    ");
    }
    EXPECT_EQ(posted[0].lParam, 0) << "the instrument's update, not an economy kind";
    EXPECT_EQ(posted[1].lParam, 1) << "a trade";
}
