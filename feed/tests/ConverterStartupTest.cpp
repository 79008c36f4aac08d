// The converter's start-up and shut-down: its results, the session table of
// setup.ini, the title store's capacity and the code-file journal.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "feed/AgentLoginResults.h"
#include "feed/CodeFileJournal.h"
#include "feed/ConverterFileScramble.h"
#include "feed/ConverterServices.h"
#include "feed/ConverterStartup.h"
#include "feed/ConverterUtilities.h"
#include "feed/FeedConverter.h"
#include "feed/LoginAgentRep.h"
#include "feed/NewsTitleFile.h"
#include "feed/TradingSessionTable.h"
#include "market/NewsTitleStore.h"
#include "market/tests/StoreFixture.h"
#include "platform/Clock.h"
#include "testing/ConverterFiles.h"
#include "testing/FeedPacketEncoder.h"

namespace {

// The login result is global and is read when the converter starts, so a change takes effect only
// at the next InitConver. The list is text with a semicolon after each market.
void AllowLoginMarkets(const std::string& markets) { g_AgentLogin.Store(CLoginAgentRep{}, markets); }

// An install folder with what a start needs: menu.ini, the code book with
// silver active, newstype.dat and a login that allows a market.
class ConverterStartupTest : public StoreFixture {
protected:
    // The clock is fixed at ten o'clock on a Friday, so a time taken from it can be compared with
    // plain numbers.
    void SetUp() override {
        platform::SetClockForTests(platform::FromLocal({2019, 11, 15, 10, 0, 0}));
        ASSERT_TRUE(platform::WriteWholeFile("menu.ini", ""));
        ASSERT_TRUE(platform::WriteWholeFile("newstype.dat", "[A 外汇]\r\n"));
        ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "AG", "白银")}), 1);
        store.SetCodeActive("AG", 1);
        AllowLoginMarkets("1;");
    }
    // The converter, the login, the title store and the clock all outlive a test, so each is put
    // back here. Some tests have already called ExitConver themselves, so it has to bear a second
    // call.
    void TearDown() override {
        ExitConver();
        AllowLoginMarkets("");
        HistoryTitleStore().SetCapacity(0);
        platform::ResetClockForTests();
    }
    // Goes through MainConver and so through the one global converter that InitConver starts. The
    // packet is taken by value because a zero byte is appended to it, and that byte counts in the
    // length. The value and code outputs are dropped; tests look at the result and the store.
    int16_t FeedTheConverter(std::string packet) {
        packet.push_back('\0');
        int32_t value;
        char code[8];
        return MainConver(1, reinterpret_cast<const uint8_t*>(packet.data()), static_cast<uint16_t>(packet.size()),
                          &value, code);
    }
    static std::string Trade() { return TradePacket("AG", {{1, "5000"}, {3, "1"}}, "093000", 0x5B); }
};

// The count in the header and the number of records written are separate arguments, so a caller
// has to keep them equal for a well-formed file. Titles are numbered from 0, so their text tells
// their place. A failed ASSERT_TRUE leaves only this helper, not the test that called it.
void WriteTitleFile(uint16_t version, uint16_t count, uint16_t capacity, int titles) {
    NEWS_TITLE_FILE_HEADER header{};
    header.version = version;
    header.titleCount = count;
    header.capacity = capacity;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    for (int i = 0; i < titles; ++i) {
        NEWS_TITLE title{};
        title.category = 'A';
        std::snprintf(title.title, sizeof title.title, "title %d", i);
        bytes.append(reinterpret_cast<const char*>(&title), sizeof title);
    }
    platform::CreateFolders("NEWS");
    ASSERT_TRUE(platform::WriteWholeFile(kNewsTitleFile, bytes));
}

}  // namespace

// Only missing markets leave the converter uninitialised; without a code book or news types it
// still starts, and the result merely names what is lacking. The cases run one after another in
// the same process, so each InitConver must also replace the state of the start before it.
TEST_F(ConverterStartupTest, ResultTellsWhatTheStartLacked) {
    struct Case {
        const char* what;
        const char* markets;
        bool codeBook;
        bool newsTypes;
        int16_t result;
        bool initialised;
    };
    const Case cases[] = {
        {"everything", "1;", true, true, kConverterReady, true},
        {"no allowed markets", "", true, true, kConverterNoAllowedMarkets, false},
        {"no code book", "1;", false, true, kConverterNoCodeBook, true},
        {"no news types", "1;", true, false, kConverterNoNewsTypes, true},
    };
    for (const Case& c : cases) {
        AllowLoginMarkets(c.markets);
        if (!c.codeBook) platform::RemoveFile("CODE\\CODEBOOK.DAT");
        if (!c.newsTypes) platform::RemoveFile("newstype.dat");
        EXPECT_EQ(InitConver(1), c.result) << c.what;
        EXPECT_EQ(TheConverter().IsInitialised(), c.initialised) << c.what;
        // Both files are written again after every case, whether or not it removed them, so the
        // next one lacks only what its own flags say.
        WriteLines("CODE\\CODEBOOK.DAT", {CodeBookLine("SHFE", "上期所", 1)});
        ASSERT_TRUE(platform::WriteWholeFile("newstype.dat", "[A 外汇]\r\n"));
    }
}

TEST_F(ConverterStartupTest, ReadyStartMakesTheFoldersAndTakesTheLocalTimeAsServerTime) {
    ASSERT_EQ(InitConver(1), kConverterReady);
    for (const char* folder : {"MIN", "MIN30", "TIK", "DAY", "TXT", "NEWS", "S&R", "ECONOMY", "TIME"})
        EXPECT_TRUE(platform::FolderExists(folder)) << folder;
    EXPECT_EQ(g_nReceiverMode, kAgentReceiverMode);
    EXPECT_TRUE(platform::FileExists(kNewsTitleFile)) << "a missing title file is created";

    // The clock now stands at 11:00. An hour of 10 below can therefore only come from the time
    // stored at the start.
    platform::AdvanceClockForTests(3600);
    FEED_DATE_TIME time;
    // The result says that no server has given a time yet, but the structure is filled all the
    // same, so callers must look at the result to tell the two apart.
    EXPECT_EQ(GetFeedDateTime(&time), kServerTimeUnknown);
    EXPECT_EQ(time.year, 2019);
    EXPECT_EQ(time.day, 15);
    EXPECT_EQ(time.hour, 10) << "the local time of the start, not of the call";
    EXPECT_EQ(time.dayOfWeek, 5);
}

// Before a server time arrives the trade is dropped without touching the snapshot. The time packet
// itself also reports nothing, yet after it the very same trade is accepted, so it is the time
// that opens the way and not a new start.
TEST_F(ConverterStartupTest, WithoutAllowedMarketsQuotesWaitForAServerTime) {
    AllowLoginMarkets("");
    ASSERT_EQ(InitConver(1), kConverterNoAllowedMarkets);
    EXPECT_EQ(FeedTheConverter(Trade()), kResultNothing);
    EXPECT_EQ(SnapshotOf("AG").latestPrice, 0);
    EXPECT_EQ(FeedTheConverter(ServerTimePacket("20191115", "0930", 0x11)), kResultNothing);
    EXPECT_EQ(FeedTheConverter(Trade()), kResultTrade);
    FEED_DATE_TIME time;
    EXPECT_EQ(GetFeedDateTime(&time), kServerTimeKnown);
    // The test clock stands at 10:00, so minute 30 shows that the time comes from the packet.
    EXPECT_EQ(time.minute, 30);
}

TEST_F(ConverterStartupTest, ShutDownStopsTheConverterAndForgetsTheWindow) {
    ASSERT_EQ(InitConver(1), kConverterReady);
    // Only the address of this variable is used, as a window pointer that is not null.
    int window = 0;
    SetConverMainWnd(&window);
    ASSERT_EQ(FeedTheConverter(Trade()), kResultTrade);
    ExitConver();
    EXPECT_EQ(GetConverMainWnd(), nullptr);
    EXPECT_EQ(FeedTheConverter(TradePacket("AG", {{1, "5100"}, {3, "1"}}, "093100", 0x5B)), kResultNothing);
    // The price of the first trade is still there: the shut-down stops new records but does not
    // clear the store, and the 5100 sent after it is lost.
    EXPECT_EQ(SnapshotOf("AG").latestPrice, 5000);
}

TEST_F(ConverterStartupTest, ShutDownWritesTheBufferedDayBarCorrectionsOverThoseOfEarlierRuns) {
    ASSERT_EQ(InitConver(1), kConverterReady);
    // An earlier run's file: 8 bytes of header with the record count at byte 4, then two blank
    // records of 62 bytes, 132 bytes in all.
    std::string file(8 + 2 * 62, '\0');
    file[4] = 2;
    ASSERT_TRUE(platform::WriteWholeFile("OLDTEMP.DAT", file));
    const std::string bar = EncodeQuotePacket('y', 0x21, 0, FixedText("AG", 6) + "4" + DigitPairBytes("201911140000"),
                                              "402000E402500E401000E402100E1000E2000000E300E");
    EXPECT_EQ(FeedTheConverter(bar), kResultNothing);
    EXPECT_EQ(platform::ReadWholeFile("OLDTEMP.DAT").value(), file) << "buffered until the shut-down";
    ExitConver();
    const std::string written = platform::ReadWholeFile("OLDTEMP.DAT").value();
    // The file keeps its 132 bytes although it now holds one record of this run. The new record
    // overwrites the first old one and the rest stays behind, so a reader must go by the count and
    // not by the file size.
    ASSERT_EQ(written.size(), 8u + 62 * 2);
    EXPECT_EQ(written[4], 1) << "this run's records only";
    DAY_BAR_CORRECTION correction;
    std::memcpy(&correction, written.data() + 8, sizeof correction);
    EXPECT_EQ(correction.open, 402000);
    EXPECT_EQ(correction.day, 14);

    // The next start begins the file again.
    ASSERT_EQ(InitConver(1), kConverterReady);
    // The same bar again must give the same bytes. Had the second run added to the first, the
    // count would be 2.
    EXPECT_EQ(FeedTheConverter(bar), kResultNothing);
    ExitConver();
    EXPECT_EQ(platform::ReadWholeFile("OLDTEMP.DAT").value(), written);
}

// A capacity of 0 in the file stands for the default of 25000, and any other is taken as it is,
// here 300. The second start follows without a shut-down and must still replace the capacity and
// titles of the first.
TEST_F(ConverterStartupTest, TitleStoreTakesTheCapacityOfTheTitleFile) {
    WriteTitleFile(kNewsTitleFileVersion, 0, 0, 0);
    ASSERT_EQ(InitConver(1), kConverterReady);
    EXPECT_EQ(HistoryTitleStore().Capacity(), 25000) << "a capacity of 0";

    WriteTitleFile(kNewsTitleFileVersion, 3, 300, 3);
    ASSERT_EQ(InitConver(1), kConverterReady);
    EXPECT_EQ(HistoryTitleStore().Capacity(), 300);
    ASSERT_EQ(HistoryTitleStore().TitleCount(), 3);
    // Starts at position 2 and takes one title, which shows that titles keep the order of the
    // file.
    EXPECT_STREQ(HistoryTitleStore().CopyTitles(2, 1)[0].title, "title 2");
}

// The words after the SET TIME mark, which may be in either case, are a market and one to four
// periods. The market is upper-cased and padded with blanks to four characters. A period word must
// have the full form: 9:00-10:15 is one character short and is passed over. A wrong number of
// words or too long a market stops the reading altogether, so the valid SHFE line after the lone
// CZCE is not read, while entries made before it stay.
TEST(TradingSessionTable, SetTimeLinesGiveOneEntryPerMarketUntilALineBreaksTheRules) {
    struct Case {
        const char* what;
        const char* setup;
        std::vector<std::string> markets;
        std::vector<int> sessions;
    };
    const Case cases[] = {
        {"three periods of a 4-letter market",
         "[TIME]\r\nSet Time: shfe 09:00-10:15 10:30-11:30 13:30-15:00\r\n", {"SHFE"}, {3}},
        {"a period that opens when it closes is not counted",
         "SET TIME: DCE 09:00-09:00 13:30-15:00\r\n", {"DCE "}, {1}},
        {"a word of another length is skipped", "SET TIME: CZ 9:00-10:15 13:30-15:00\r\n", {"CZ  "}, {1}},
        {"one word ends the table", "SET TIME: DCE 09:00-11:30\r\nSET TIME: CZCE\r\nSET TIME: SHFE 09:00-11:30\r\n",
         {"DCE "}, {1}},
        {"six words end the table",
         "SET TIME: SHFE 09:00-10:00 10:00-11:00 11:00-12:00 13:00-14:00 14:00-15:00\r\n", {}, {}},
        {"a market code of five characters ends the table", "SET TIME: ABCDE 09:00-11:30\r\n", {}, {}},
    };
    for (const Case& c : cases) {
        CTradingSessionTable table;
        table.LoadFromText(c.setup);
        const std::vector<TRADING_SESSION_ENTRY> entries = table.Entries();
        // Must stop the case on a mismatch, because the loop below uses the same index for the
        // expected lists.
        ASSERT_EQ(entries.size(), c.markets.size()) << c.what;
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(std::string(entries[i].market), c.markets[i]) << c.what;
            EXPECT_EQ(entries[i].sessionCount, c.sessions[i]) << c.what;
        }
    }
}

// A period is dropped only when its opening equals its closing. 21:05-02:30 closes earlier in the
// day than it opens and is kept as written, so code that uses the entries has to handle a session
// across midnight.
TEST(TradingSessionTable, SessionsKeepTheirHoursAndMinutes) {
    CTradingSessionTable table;
    table.LoadFromText("SET TIME: SHFE 09:00-09:00 21:05-02:30 09:00-10:15\r\n");
    const auto entry = table.Find("SHFE");
    ASSERT_TRUE(entry.has_value());
    ASSERT_EQ(entry->sessionCount, 2);
    EXPECT_EQ(entry->openHour[0], 21) << "the empty period gave its place to the next";
    EXPECT_EQ(entry->openMinute[0], 5);
    EXPECT_EQ(entry->closeHour[0], 2);
    EXPECT_EQ(entry->closeMinute[0], 30);
    EXPECT_EQ(entry->openHour[1], 9);
    EXPECT_EQ(entry->closeMinute[1], 15);
    EXPECT_FALSE(table.Find("DCE").has_value());
}

TEST_F(ConverterStartupTest, TheStartReadsTheSessionTableOfSetupIni) {
    ASSERT_TRUE(platform::WriteWholeFile("setup.INI", "SET TIME: SHFE 09:00-11:30\r\n"));
    ASSERT_EQ(InitConver(1), kConverterReady);
    EXPECT_TRUE(ConverterSessionTable().Find("SHFE").has_value());
    // The second start follows in the same process, so entries left over from the first would show
    // up here.
    platform::RemoveFile("setup.INI");
    ASSERT_EQ(InitConver(1), kConverterReady);
    EXPECT_TRUE(ConverterSessionTable().Entries().empty()) << "a missing setup.ini leaves the table empty";
}

// Codes are matched without regard to case and the entries apply in turn. AG, CU, ZN becomes AG,
// AL, CU, ZN by the insertion; the second insertion finds AG present; the replacement puts ag in
// its place; the deletion of CU leaves ag, AL, ZN. Inserting M for DCE, which this test gave no
// code file, makes one. The entry whose exchange name contains a path must not create a file
// outside the folder.
TEST_F(ConverterStartupTest, JournalChangesTheCodeFilesInCodeOrderAndIsDeleted) {
    ASSERT_TRUE(WriteExchangeCodeFile("SHFE", {CodeFileRecord("AG", "old"), CodeFileRecord("CU"), CodeFileRecord("ZN")}));
    ASSERT_TRUE(WriteCodeFileJournal({
        JournalEntry("SHFE", kJournalInsert, CodeFileRecord("AL")),
        JournalEntry("SHFE", kJournalInsert, CodeFileRecord("ag", "again")),  // present: not inserted
        JournalEntry("SHFE", kJournalReplace, CodeFileRecord("ag", "new")),
        JournalEntry("SHFE", kJournalDelete, CodeFileRecord("CU")),
        JournalEntry("DCE", kJournalInsert, CodeFileRecord("M")),
        JournalEntry("DCE", kJournalReplace, CodeFileRecord("Y")),  // missing: nothing
        JournalEntry("../X", kJournalInsert, CodeFileRecord("BAD")),
    }));
    ASSERT_EQ(InitConver(1), kConverterReady);
    // The order ignores case as well: by plain byte values ag would come after ZN.
    EXPECT_EQ(CodeFileCodes("SHFE"), (std::vector<std::string>{"ag", "AL", "ZN"})) << "the replacing record whole";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ReadExchangeCodeFile("SHFE")[0].details)), "new");
    EXPECT_EQ(CodeFileCodes("DCE"), (std::vector<std::string>{"M"}));
    EXPECT_FALSE(platform::FileExists("TEMPDAT.BAK"));
    EXPECT_FALSE(platform::FileExists("../XCODE.DAT"));
}

TEST(ConverterFileScramble, StoredFormHidesThePlainBytesAndGivesThemBack) {
    constexpr char kPlain[] = "AG    \0details of a code\xB0\xD7\xD2\xF8";
    // The length is given because the text contains a zero byte, at which a string made from the
    // pointer alone would end.
    const std::string plain(kPlain, sizeof kPlain - 1);
    for (const uint8_t seed : {1, 7, 0x5A, 0xFF}) {
        const std::string stored = ScrambleConverterFile(plain, seed);
        ASSERT_EQ(stored.size(), plain.size() + 1);
        EXPECT_EQ(stored.find("details"), std::string::npos);
        // The reverse function is not told the seed, so the stored form, one byte longer than the
        // plain one, has to carry all that is needed to undo it.
        EXPECT_EQ(UnscrambleConverterFile(stored), plain) << int(seed);
    }
    EXPECT_NE(ScrambleConverterFile(plain, 3), ScrambleConverterFile(plain, 4)) << "the seed changes every byte";
    EXPECT_EQ(UnscrambleConverterFile(""), "");
}
