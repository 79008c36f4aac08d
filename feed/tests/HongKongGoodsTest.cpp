// The Hong Kong goods tables: the goods files, the look-ups and window
// registrations, and the 'T' records fed as encoded frames through the
// converter with the standard writers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ConverterFixture.h"
#include "feed/ConverterRecordWriters.h"
#include "feed/ConverterServices.h"
#include "feed/ConverterUtilities.h"
#include "feed/HongKongDetails.h"
#include "feed/HongKongGoods.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "testing/FeedPacketEncoder.h"
#include "testing/HongKongPackets.h"

namespace {


// A block the tables handed out, kept with its kind because FreeHKBlock needs both to release it.
// The test owns the block from the moment it is posted.
struct Posted {
    HongKongWindow window;
    int kind;
    void* block;
};

// The goods and details tables outlive a single test, so both are emptied before and after each
// one. The poster puts blocks into a list where a program would send them to a window, which lets
// a test read what each window would have received.
class HongKongGoodsTest : public ConverterFixture {
protected:
    void SetUp() override {
        ConverterFixture::SetUp();
        goods.Clear();
        TheHongKongDetails().Clear();
        // The lambda holds this fixture's address, so TearDown has to take it out of the tables
        // before the fixture goes away.
        goods.SetPoster([this](HongKongWindow window, int kind, void* block) { posted.push_back({window, kind, block}); });
        converter.SetRecordHandlers(StandardRecordHandlers());
    }
    void TearDown() override {
        // Everything still listed is freed here once. A test that frees blocks itself must also
        // empty the list, or they would be freed twice.
        for (const Posted& p : posted) FreeHKBlock(p.kind, p.block);
        goods.SetPoster({});
        goods.Clear();
        TheHongKongDetails().Clear();
        ConverterFixture::TearDown();
    }
    // The Hong Kong share of the store as a share, a warrant on it and a broker.
    void LoadShareAndWarrant() {
        // Column 34 lists the linked codes: the warrant, the share itself and 99999, which is
        // never loaded and so stands for an unknown code. Column 14 comes back as values[0],
        // column 4 as the extra text.
        goods.LoadReportFile(GoodsReportLine({{0, kHongKongShare}, {1, "TENCENT"}, {2, "腾讯控股"}, {3, "E"}, {4, "HKD"},
                                         {14, "1.5"}, {34, "10001,00700,99999"}}) +
                             GoodsReportLine({{0, "10001"}, {2, "腾讯认购"}, {3, "W"}, {14, "2.5"}, {21, "C"}}));
        // Of these numbers, 9.5 is read back as values[8] and 7.5 as values[6].
        goods.LoadBasicContent(std::string(kHongKongShare) + ",0700B,x,9.5,8.5,7.5,\r\n");
        goods.LoadEconomyNames("1234,GOLDMAN\r\n");
    }
    // Feeds one record with its text in packed form and gives the converter's result: a number
    // that goes with the data-info, such as 36 for 4, or kResultNothing when the record is
    // refused. Records whose data must go out as it stands call TeletextPacket directly.
    int16_t Teletext(uint8_t dataInfo, const std::string& text, const char* code = kHongKongShare) {
        return Feed(TeletextPacket(code, dataInfo, PackedDigitText(text), 0x21));
    }
    // Looks the index up on each call and dereferences the result at once, so the share must be
    // among the store's instruments.
    tagALL_CODE_INFO& HongKongInstrument() { return *GetCodeInfoAt(ConverGetCodeIndex(kHongKongShare)); }

    CHongKongGoods& goods = TheHongKongGoods();
    std::vector<Posted> posted;
    // Plain numbers will do, as no real window is opened. They must not be 0, which registration
    // refuses as no window.
    const HongKongWindow window1 = 11, window2 = 12;
};

}  // namespace

TEST_F(HongKongGoodsTest, EconomyNameRangeGivesOneBrokerPerDigitAndLinesWithoutCommaAreSkipped) {
    // The range runs the last digit from 1 to 5, giving 9001 to 9005. With 8888 that makes six
    // names, and the line without a comma adds none.
    goods.LoadEconomyNames("9001/5,Range name\r\nno comma here\r\n8888,Single\r\n");
    EXPECT_EQ(goods.BrokerNameCount(), 6u);
    // A queue of the Hong Kong share that names brokers of the range and
    // one outside it (9006).
    goods.LoadReportFile(GoodsReportLine({{0, kHongKongShare}}));
    // Twenty digits are five entries of four: 9001, 9003, 9005, 8888 and 9006. The last has no
    // name, so the list for side B, which data-info 4 fills, counts four.
    EXPECT_EQ(Teletext(4, "90019003900588889006"), 36);
    int count = 0;
    char* list = goods.GetLinkedSecurityList("00700", 'B', &count);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(count, 4);
    EXPECT_STREQ(list, "9001Range name,9003Range name,9005Range name,8888Single,");
    // The list is allocated for the caller, who has to release it with ConverFree. The other
    // getters that return a char* the tests free work the same way.
    ConverFree(list);
}

TEST_F(HongKongGoodsTest, ReportLinesGiveWarrantTypesAndKinds) {
    struct Case {
        const char* securityClass;
        const char* column21;
        const char* textA;
        char type;
        int kind;
    };
    // Class E ignores column 21, while for the other classes C gives a call and both X and NA give
    // type P. The two long texts differ only in their tenth character: C there turns the warrant
    // into type M, P into type B.
    const Case cases[] = {
        {"E", "C", "", 0, kGoodsShare},
        {"W", "C", "", 'C', kGoodsCall},
        {"B", "P", "", 'p', kGoodsPut},
        {"D", "X", "", 'P', kGoodsPut},
        {"W", "C", "AB#DEFGHICKLMNOP", 'M', kGoodsWarrantM},
        {"W", "C", "AB#DEFGHIPKLMNOP", 'B', kGoodsWarrantB},
        {"W", "C", "AB#DEFGHIC", 'C', kGoodsCall},  // text A of 14 characters or fewer
        {"W", "NA", "", 'P', kGoodsPut},
    };
    for (const Case& c : cases) {
        // Every case uses the same code, so the table is emptied first and no kind can be left
        // over from the case before.
        goods.Clear();
        goods.LoadReportFile(GoodsReportLine({{0, "12345"}, {1, c.textA}, {3, c.securityClass}, {21, c.column21}}));
        EXPECT_EQ(goods.GetGoodsKind("12345"), c.kind) << c.securityClass << c.column21 << c.textA;
        // Starts zeroed, since the share case expects type 0 although the call answers -1.
        HK_WARRANT_BLOCK warrant{};
        EXPECT_EQ(goods.GetGoodsWarrantInfo("12345", &warrant), c.kind == kGoodsShare ? -1 : 1);
        EXPECT_EQ(warrant.type, c.type) << c.securityClass << c.column21 << c.textA;
    }
}

TEST_F(HongKongGoodsTest, FindGoodsGivesTheMatchOrWhereTheCodeWouldGo) {
    // A position no search can give, so the 0 expected from the empty table must have been written
    // by the call.
    int position = -7;
    EXPECT_EQ(goods.FindGoods("00700", &position), 1);
    EXPECT_EQ(position, 0);
    // The lines come in falling order, yet the look-ups below find 00005 at 0 and 00700 at 1: the
    // table is kept sorted by code.
    goods.LoadBasicContent("00700,\r\n00005,\r\n");
    struct Case {
        const char* code;
        int result, position;
    };
    // Result 0 is a match, with blanks around the code ignored. Result 1 means the code belongs
    // before the given position, so 00100 goes before 00700 at 1. Result -1 means it belongs after
    // it, so 00900 goes behind the last entry, also at 1.
    const Case cases[] = {{"00005", 0, 0}, {" 00700  ", 0, 1}, {"00001", 1, 0}, {"00100", 1, 1}, {"00900", -1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(goods.FindGoods(c.code, &position), c.result) << c.code;
        EXPECT_EQ(position, c.position) << c.code;
    }
}

TEST_F(HongKongGoodsTest, GettersTellSharesFromWarrantsAndUnknownCodes) {
    LoadShareAndWarrant();
    HK_SHARE_BLOCK share;
    // Filled with a non-zero pattern so that the zeros checked below can only come from the
    // refused call itself.
    std::memset(&share, 0x55, sizeof share);
    EXPECT_EQ(goods.GetGoodsShareInfo("10001", &share), -1);
    EXPECT_EQ(share.values[0], 0.0f) << "a warrant's share info is zeroed";
    EXPECT_EQ(share.shareValue, 0);
    EXPECT_EQ(goods.GetGoodsShareInfo("99999", &share), -1);
    ASSERT_EQ(goods.GetGoodsShareInfo(kHongKongShare, &share), 1);
    EXPECT_FLOAT_EQ(share.values[0], 1.5f);
    EXPECT_FLOAT_EQ(share.values[8], 9.5f);
    EXPECT_FLOAT_EQ(share.values[6], 7.5f);
    HK_WARRANT_BLOCK warrant;
    ASSERT_EQ(goods.GetGoodsWarrantInfo("10001", &warrant), 1);
    EXPECT_FLOAT_EQ(warrant.values[0], 2.5f);

    EXPECT_STREQ(goods.GetGoodsName(kHongKongShare), "腾讯控股");
    EXPECT_EQ(goods.GetGoodsName("99999"), nullptr);
    EXPECT_EQ(goods.GetGoodsKind("99999"), -1);
    EXPECT_EQ(goods.GetGoodsDate("99999"), 0);
    char* extra = goods.GetGoodsExtraText(kHongKongShare);
    ASSERT_NE(extra, nullptr);
    EXPECT_STREQ(extra, "HKD");
    ConverFree(extra);
    EXPECT_EQ(goods.GetGoodsExtraText2(kHongKongShare), nullptr) << "no long text yet";

    int count = -1;
    char* linked = goods.GetLinkedSecurities(kHongKongShare, &count);
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(count, 2) << "the unknown linked code is left out";
    // Each entry is the code padded to six characters, one character for the warrant type and a
    // comma. A share has a blank as its type, hence the two blanks after 00700.
    EXPECT_STREQ(linked, "10001 C,00700  ,");
    ConverFree(linked);
    EXPECT_EQ(goods.GetLinkedSecurities("99999", &count), nullptr);
}

// Registrations are kept by window, not by code: a later one replaces the window's earlier one,
// and one with an unknown code is refused. For a pair both codes must be known.
TEST_F(HongKongGoodsTest, WindowRegisteredTwiceKeepsOnlyItsLastRegistration) {
    LoadShareAndWarrant();
    EXPECT_EQ(goods.RegisterGoodsWindow("99999", window1), -1);
    EXPECT_EQ(goods.RegisterGoodsWindow(kHongKongShare, window1), 1);
    EXPECT_EQ(goods.RegisterGoodsWindow("10001", window1), 1);
    EXPECT_EQ(goods.RegisterGoodsPairWindow(kHongKongShare, "99999", window2), -1);
    EXPECT_EQ(goods.RegisterGoodsPairWindow(kHongKongShare, "10001", window2), 1);
    // Three registrations succeed, but two of them are for window1, so two entries remain.
    const std::vector<tagManagerGoodsAndLinked> registrations = goods.Registrations();
    ASSERT_EQ(registrations.size(), 2u);
    // The entries are told apart by window, so the test does not depend on their order.
    for (const auto& r : registrations) {
        if (r.window == window1) {
            EXPECT_STREQ(r.code, "10001");
            EXPECT_EQ(r.kind, kGoodsCall);
        } else {
            EXPECT_STREQ(r.code, "00700");
            EXPECT_STREQ(r.linkedCode, "10001");
            EXPECT_EQ(r.kind, kGoodsCall) << "the linked code's kind";
        }
    }
    EXPECT_EQ(goods.UnregisterGoodsWindow(window1), 1);
    EXPECT_EQ(goods.Registrations().size(), 1u);
}

// These data-infos need a goods record for the code, and the fixture has left the tables empty.
// Data-infos 18 and 19 differ: they are stored by instrument and work without one, as a later test
// shows.
TEST_F(HongKongGoodsTest, WithEmptyTablesEveryGoodsRecordIsRejectedAndNothingIsPosted) {
    for (const uint8_t dataInfo : {4, 10, 12, 15, 16})
        EXPECT_EQ(Teletext(dataInfo, "1234"), kResultNothing) << int(dataInfo);
    EXPECT_TRUE(posted.empty());
}

TEST_F(HongKongGoodsTest, BrokerQueueNamesKnownBrokersMarksSpreadsAndRejectsMoreThanFortyEntries) {
    LoadShareAndWarrant();
    goods.RegisterGoodsWindow(kHongKongShare, window1);
    // The text splits into four entries of four characters: 1234, three blanks and 3, two blanks
    // and 12, and 5678. A known broker gets its name, a number led by blanks gets a plus sign
    // before it, and the unknown 5678 stays bare. Commas stand between entries, with none after
    // the last.
    EXPECT_EQ(Teletext(5, "1234   3  125678"), 37) << "ask side, kind 14 moved out of the economy range";
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].window, window1);
    ASSERT_EQ(posted[0].kind, kBrokerQueueBlock);
    const auto* block = static_cast<HK_BROKER_QUEUE_BLOCK*>(posted[0].block);
    // The code field is padded with a blank to six characters, so it is compared by length.
    EXPECT_EQ(std::string(block->code, 6), "00700 ");
    EXPECT_EQ(block->side, 'A');
    EXPECT_EQ(block->count, 4);
    EXPECT_STREQ(block->text, "1234GOLDMAN,  +3, +12,5678");

    // Forty entries are the limit. The queue with one more is refused whole rather than cut, and
    // nothing is posted for it.
    EXPECT_EQ(Teletext(4, std::string(4 * 41, '1')), kResultNothing) << "41 entries";
    EXPECT_EQ(posted.size(), 1u);
    EXPECT_EQ(Teletext(4, std::string(4 * 40, '1')), 36);
    EXPECT_EQ(FreeHKPacket(nullptr), -1);
}

TEST_F(HongKongGoodsTest, ShareValueReachesRegisteredWindowsOfSharesOnly) {
    LoadShareAndWarrant();
    goods.RegisterGoodsWindow(kHongKongShare, window1);
    // The second window watches the warrant, so the single block expected below shows that blocks
    // go by code and not to every registered window.
    goods.RegisterGoodsWindow("10001", window2);
    EXPECT_EQ(Teletext(10, "5000"), 19);
    ASSERT_EQ(posted.size(), 1u);
    ASSERT_EQ(posted[0].kind, kShareQuoteBlock);
    const auto* quote = static_cast<HK_SHARE_QUOTE_BLOCK*>(posted[0].block);
    EXPECT_STREQ(quote->code, "00700");
    EXPECT_EQ(quote->share.feedValue, 5000);
    // A warrant: nothing to do, nothing posted (the warrant is no store instrument
    // here, so it is fed to the share's instrument record under its own code).
    goods.LoadReportFile(GoodsReportLine({{0, kHongKongShare}, {3, "W"}}));
    EXPECT_EQ(Teletext(10, "6000"), kResultNothing);
    EXPECT_EQ(posted.size(), 1u);
}

TEST_F(HongKongGoodsTest, TextsNoticesAndFiveLevelsAreStoredAndPosted) {
    LoadShareAndWarrant();
    goods.RegisterGoodsWindow(kHongKongShare, window1);
    // The first word is taken apart into four characters, a fifth and a sixth: 1234, X and 5. The
    // next two words are read as the numbers 77 and 1.5.
    EXPECT_EQ(Teletext(15, "1234X5 77 1.5"), 33);
    ASSERT_EQ(posted.back().kind, kNoticeBlock);
    const auto* notice = static_cast<HK_NOTICE_BLOCK*>(posted.back().block);
    EXPECT_EQ(std::string(notice->firstFour, 4), "1234");
    EXPECT_EQ(notice->fifth, 'X');
    EXPECT_EQ(notice->sixth, '5');
    EXPECT_EQ(notice->secondWord, 77);
    EXPECT_FLOAT_EQ(notice->lastPart, 1.5f);

    // Each level takes ten characters, six of price and four of count, so 1010000005 is price
    // 101000 with count 0005. Two levels are sent and the rest of the block stays empty.
    EXPECT_EQ(Teletext(17, "1010000005" "1020000010"), 35);
    ASSERT_EQ(posted.back().kind, kFiveLevelsBlock);
    const auto* levels = static_cast<HK_FIVE_LEVELS*>(posted.back().block);
    EXPECT_EQ(levels->side, 'A');
    EXPECT_STREQ(levels->prices[0], "101000");
    EXPECT_STREQ(levels->counts[0], "0005");
    EXPECT_STREQ(levels->prices[1], "102000");
    EXPECT_STREQ(levels->counts[1], "0010");
    EXPECT_STREQ(levels->prices[2], "") << "missing levels are empty";

    // The 36 characters are the text and the byte behind them is the flag. The flag must not show
    // up in the text read back below.
    const std::string longText = std::string(36, 'T') + "\x01";
    EXPECT_EQ(Feed(TeletextPacket(kHongKongShare, 12, longText, 0x21)), 21);
    ASSERT_EQ(posted.back().kind, kLongTextBlock);
    EXPECT_EQ(static_cast<HK_LONG_TEXT_BLOCK*>(posted.back().block)->flag, 1);
    char* text2 = goods.GetGoodsExtraText2(kHongKongShare);
    ASSERT_NE(text2, nullptr);
    EXPECT_EQ(std::string(text2), std::string(36, 'T'));
    ConverFree(text2);

    // Replaces the extra text that the report file's column 4 had set to HKD.
    EXPECT_EQ(Feed(TeletextPacket(kHongKongShare, 11, "USD", 0x21)), 20);
    char* text1 = goods.GetGoodsExtraText(kHongKongShare);
    EXPECT_STREQ(text1, "USD");
    ConverFree(text1);
    EXPECT_EQ(Feed(TeletextPacket(kHongKongShare, 14, "x", 0x21)), kResultNothing) << "data-info 14 is rejected";
    EXPECT_EQ(Feed(TeletextPacket(kHongKongShare, 15, "", 0x21)), kResultNothing) << "an empty text does nothing";
}

TEST_F(HongKongGoodsTest, SettlementValueAndTextGoToTheInstrumentWithoutAGoodsRecord) {
    // The value does not fit into 32 bits, so a narrower type on its way to the details would
    // change it.
    EXPECT_EQ(Teletext(18, "123456789012"), 23);
    EXPECT_EQ(TheHongKongDetails().Value(HongKongInstrument()), 123456789012);
    EXPECT_EQ(Teletext(19, "12.50"), 24);
    EXPECT_EQ(TheHongKongDetails().Text(HongKongInstrument()), "12.50");
    EXPECT_EQ(Feed(TeletextPacket(kHongKongShare, 18, "", 0x21)), kResultNothing);
    EXPECT_EQ(Teletext(30, "1"), kResultNothing);
}

TEST_F(HongKongGoodsTest, DepthRowsKeepKeyOrderAndTheirLayoutsAndGoWithTheNewTradingDay) {
    // The first word is the row's key and the others fill the word fields in turn. An empty word
    // between two blanks still uses up its field, so 4 lands in the fourth.
    EXPECT_EQ(Teletext(20, "200 1 2  4 5"), 27);
    // Sent after key 200 but expected ahead of it, because rows are ordered by key and not by
    // arrival.
    EXPECT_EQ(Teletext(20, "100 9"), 27);
    std::vector<HK_DEPTH_ROW> rows = TheHongKongDetails().Rows(HongKongInstrument(), 'A');
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_STREQ(rows[0].key, "100");
    EXPECT_STREQ(rows[1].key, "200");
    EXPECT_STREQ(rows[1].word1, "1");
    EXPECT_STREQ(rows[1].word2, "2");
    EXPECT_STREQ(rows[1].word3, "") << "a double blank skips a field";
    EXPECT_STREQ(rows[1].word4, "4");
    EXPECT_STREQ(rows[1].word5, "5");
    EXPECT_TRUE(TheHongKongDetails().HasHongKongData(HongKongInstrument()));

    // After the key the words are taken in pairs: 1 with 2, 3 with an empty word, 4 with 5, and 6
    // alone. An incomplete pair is left empty but keeps its place, so 4 and 5 land at index 1.
    EXPECT_EQ(Teletext(23, "300 1 2 3  4 5 6"), 30);
    rows = TheHongKongDetails().Rows(HongKongInstrument(), 'B');
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_STREQ(rows[0].columnA[0], "1");
    EXPECT_STREQ(rows[0].columnB[0], "2");
    EXPECT_STREQ(rows[0].columnC[0], "") << "a pair without its second word is skipped";
    EXPECT_STREQ(rows[0].columnC[1], "4");
    EXPECT_STREQ(rows[0].columnD[1], "5");
    EXPECT_STREQ(rows[0].columnC[2], "") << "the last word has no partner";

    EXPECT_EQ(Teletext(24, "1"), 25);
    EXPECT_EQ(TheHongKongDetails().Rows(HongKongInstrument(), 'A').size(), 1u);
    EXPECT_EQ(Teletext(22, "1234567890123456 1"), kResultNothing) << "a key of 16 characters";

    // The new trading day must empty both sides; side A still has one row and side B one at this
    // point.
    EXPECT_EQ(Feed(EncodeQuotePacket('r', 0x21, 0, FixedText(kHongKongShare, 6))), kKindNewTradingDay);
    EXPECT_TRUE(TheHongKongDetails().Rows(HongKongInstrument(), 'A').empty());
    EXPECT_TRUE(TheHongKongDetails().Rows(HongKongInstrument(), 'B').empty());
    EXPECT_FALSE(TheHongKongDetails().HasHongKongData(HongKongInstrument()));
}

TEST_F(HongKongGoodsTest, MalformedRecordsAreRefusedBeforeTheyReachTheTables) {
    LoadShareAndWarrant();
    goods.RegisterGoodsWindow(kHongKongShare, window1);
    const auto queue = [](int entries) { return PackedDigitText(std::string(4 * entries, '1')); };
    struct Case {
        const char* what;
        std::string packet;
        bool kept;
    };
    // The last case is the counterpart to the others: it sits exactly on the limit and must pass,
    // which shows that the refusals are not caused by the set-up.
    const Case cases[] = {
        {"a code cut short", EncodeQuotePacket('T', 0x21, 0, "0070"), false},
        {"no data-info byte", EncodeQuotePacket('T', 0x21, 0, FixedText(kHongKongShare, 6)), false},
        {"more data than a record holds", TeletextPacket(kHongKongShare, 4, std::string(86, '\x11'), 0x21), false},
        {"41 queue entries", TeletextPacket(kHongKongShare, 4, queue(41), 0x21), false},
        {"40 queue entries", TeletextPacket(kHongKongShare, 4, queue(40), 0x21), true},
    };
    for (const Case& c : cases) {
        // The blocks of the case before were freed at the end of its pass, so only the stale
        // pointers are dropped here.
        posted.clear();
        const int16_t result = Feed(c.packet);
        EXPECT_EQ(result != kResultNothing, c.kept) << c.what;
        int count = 0;
        // Reads the queue back after every packet, so that the table is walked even when the
        // record was refused. The list only has to be released.
        ConverFree(goods.GetLinkedSecurityList(kHongKongShare, 'B', &count));
        EXPECT_EQ(posted.size(), c.kept ? 1u : 0u) << c.what;
        for (const Posted& p : posted) FreeHKBlock(p.kind, p.block);
    }
    // TearDown frees whatever is listed, and these blocks are already gone.
    posted.clear();
}

TEST_F(HongKongGoodsTest, TheShippedGoodsFilesLoadAsOneShareWithItsWarrantHoweverOftenTheyAreLoaded) {
    // DEVA_SOURCE_DIR must be set in the environment, as it names the folder from which the goods
    // files are copied into the test's install folder.
    const std::filesystem::path shipped = std::filesystem::path(std::getenv("DEVA_SOURCE_DIR")) / "install" / "CODE";
    for (const char* name : {"BasicContent.dat", "rtrpt032.dat", "EconomyName.dat"})
        ASSERT_TRUE(platform::WriteWholeFile(platform::InstallPath(std::string("CODE\\") + name).string(),
                                             *platform::ReadWholeFile((shipped / name).string())))
            << name;
    // The second load has to replace the first. If it added to it, the goods, the broker names or
    // the linked codes would count double.
    for (int load = 0; load < 2; ++load) {
        goods.LoadCodeInfoFiles();
        EXPECT_EQ(goods.GoodsCount(), 2u);
        EXPECT_EQ(goods.BrokerNameCount(), 7u) << "two brokers and the range 6001/5";
        EXPECT_EQ(goods.GetGoodsKind("02800"), kGoodsShare);
        EXPECT_EQ(goods.GetGoodsKind("27001"), kGoodsCall);
        int count = 0;
        char* linked = goods.GetLinkedSecurities("02800", &count);
        EXPECT_EQ(count, 1) << "load " << load;
        EXPECT_STREQ(linked, "27001 C,");
        ConverFree(linked);
    }
    HK_SHARE_BLOCK share{};
    ASSERT_EQ(goods.GetGoodsShareInfo("02800", &share), 1);
    EXPECT_FLOAT_EQ(share.values[8], 16.87f) << "the P/E";
    EXPECT_FLOAT_EQ(share.values[0], 26.4f);
    HK_WARRANT_BLOCK warrant{};
    ASSERT_EQ(goods.GetGoodsWarrantInfo("27001", &warrant), 1);
    EXPECT_EQ(warrant.type, 'C');
    EXPECT_EQ(std::string(warrant.dateText), "20271230");
    EXPECT_EQ(goods.GetGoodsTradingUnit("02800"), 500);
    EXPECT_EQ(goods.GetGoodsTradingUnit("99999"), 0);
    EXPECT_EQ(goods.RegisterGoodsWindow("02800", 0), -1) << "no window";
    EXPECT_EQ(goods.RegisterGoodsPairWindow("02800", "27001", 0), -1);
}
