// The start-up load of the code books and the instrument records it builds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "market/CodeText.h"

using CodeBookLoad = StoreFixture;

// The files stay the same and only the allowed list changes, so the counts show how the list is
// split at each ";".
TEST_F(CodeBookLoad, AllowedMarketListDecidesWhichExchangesLoad) {
    // `result` is what InitNewTik returns and `exchanges` the number loaded. A list that yields no
    // ids still gives 1 with no exchanges, while an empty list gives -16.
    struct Case {
        const char* allowed;
        int result;
        int exchanges;
    };
    const Case cases[] = {
        {"1;2;3;", 1, 3},
        {"1;2;3", 1, 2},  // text after the last ";" is not an id
        {";1;2;3;", 1, 0},  // a leading ";" leaves no ids
        {"3;", 1, 1},
        {"", -16, 0},
    };
    for (const auto& c : cases) {
        // A new store for each case keeps exchanges of an earlier case out of the counts.
        CManageHistoryData fresh;
        WriteLines("CODE\\CODEBOOK.DAT", {"; exchanges", CodeBookLine("SHFE", "上期所", 1),
                                          CodeBookLine("DCE", "大商所", 2), CodeBookLine("CZCE", "郑商所", 3)});
        WriteLines("CODE\\SHFE.DAT", {Instrument("SHFE", "AU", "黄金")});
        WriteLines("CODE\\DCE.DAT", {Instrument("DCE", "M", "豆粕")});
        WriteLines("CODE\\CZCE.DAT", {Instrument("CZCE", "SR", "白糖")});
        AllowMarkets(c.allowed);
        EXPECT_EQ(fresh.InitNewTik(), c.result) << c.allowed;
        EXPECT_EQ(fresh.GetSortedExchangeCount(), c.exchanges) << c.allowed;
        // The ready flag is global and outlives each store. The empty list comes after a
        // successful load, so its expected 0 also shows that a failed load clears the flag.
        EXPECT_EQ(g_bCodeInfoReady.load(), c.result == 1 ? 1 : 0) << c.allowed;
    }
}

// The allowed list is set but no code book is written. The result is 0, distinct from the -16 of
// an empty allowed list.
TEST_F(CodeBookLoad, MissingCodeBookFailsAndLeavesTheStoreNotReady) {
    AllowMarkets("1;");
    EXPECT_EQ(store.InitNewTik(), 0);
    EXPECT_EQ(store.GetExchangeCount(), 0);
    EXPECT_EQ(g_bCodeInfoReady.load(), 0);
}

TEST_F(CodeBookLoad, ExchangeIdOfZeroStopsTheLoadKeepingWhatCameBefore) {
    // 256 has a low byte of 0, which is the zero id meant here. DCE stands after it to show that
    // the walk does not go on.
    WriteLines("CODE\\CODEBOOK.DAT", {CodeBookLine("SHFE", "上期所", 1), CodeBookLine("BAD", "坏的", 256), CodeBookLine("DCE", "大商所", 2)});
    WriteLines("CODE\\SHFE.DAT", {Instrument("SHFE", "AU", "黄金")});
    WriteLines("CODE\\DCE.DAT", {Instrument("DCE", "M", "豆粕")});
    // 256 is allowed too, so it is the id itself and not the list that stops the load.
    AllowMarkets("1;256;2;");
    EXPECT_EQ(store.InitNewTik(), 0);
    EXPECT_EQ(store.GetSortedExchangeCount(), 1);
    EXPECT_EQ(g_bCodeInfoReady.load(), 0);
    EXPECT_NE(store.FindCodeInfo("AU"), nullptr);
    // AU is already findable as an instrument, but its exchange entry still has -1, since the
    // indexes are filled in after the walk. The unary plus hands the macro a promoted copy of the
    // field instead of a reference into the record.
    EXPECT_EQ(+store.FindExchangeCode(store.FindExchange(1), "AU")->globalIndex, -1) << "cross-index pass skipped";
}

// Two pairs share an id. SHFE loads, so SHF2 with the same id 1 is skipped and its AG never
// appears; NONE has no instrument file, so id 2 is still free for DCE.
TEST_F(CodeBookLoad, RepeatedIdIsSkippedUnlessTheFirstExchangeFileWasMissing) {
    WriteLines("CODE\\CODEBOOK.DAT", {CodeBookLine("SHFE", "上期所", 1), CodeBookLine("SHF2", "重复", 1),
                                      CodeBookLine("NONE", "缺文件", 2), CodeBookLine("DCE", "大商所", 2)});
    WriteLines("CODE\\SHFE.DAT", {Instrument("SHFE", "AU", "黄金")});
    WriteLines("CODE\\SHF2.DAT", {Instrument("SHFE", "AG", "白银")});
    WriteLines("CODE\\DCE.DAT", {Instrument("DCE", "M", "豆粕")});
    AllowMarkets("1;2;");
    EXPECT_EQ(store.InitNewTik(), 1);
    EXPECT_EQ(store.FindCodeInfo("AG"), nullptr);
    EXPECT_NE(store.FindCodeInfo("M"), nullptr);
    EXPECT_EQ(store.GetExchangeCount(), 3) << "SHFE, NONE and DCE in code-book order";
    EXPECT_STREQ(store.GetExchangeAt(1)->code, "NONE");
    // The two lookups differ for a shared id: the index is that of the first listed exchange, NONE
    // at 1, while FindExchange gives DCE, the one that was loaded.
    EXPECT_EQ(store.GetExchangeIndex(2), 1);
    EXPECT_STREQ(store.FindExchange(2)->code, "DCE");
}

// Covers two ways a code book is cut short. Neither counts as a failure: the load returns 1 with
// the exchanges read so far.
TEST_F(CodeBookLoad, OverlongLineEndsTheWalkAndAnUnterminatedLastLineIsNotRead) {
    WriteLines("CODE\\SHFE.DAT", {Instrument("SHFE", "AU", "黄金")});
    WriteLines("CODE\\DCE.DAT", {Instrument("DCE", "M", "豆粕")});
    AllowMarkets("1;2;");
    // The 90 added blanks make the first line too long, so the walk ends there and the well-formed
    // DCE line after it is not reached either.
    WriteLines("CODE\\CODEBOOK.DAT", {CodeBookLine("SHFE", "上期所", 1) + std::string(90, ' '), CodeBookLine("DCE", "大商所", 2)});
    EXPECT_EQ(store.InitNewTik(), 1);
    EXPECT_EQ(store.GetExchangeCount(), 0);

    CManageHistoryData second;
    // Only the SHFE line has its line break, so the count below is 1. A second store is used
    // because the first has already been through a load.
    platform::WriteWholeFile("CODE\\CODEBOOK.DAT", CodeBookLine("SHFE", "上期所", 1) + "\r\n" + CodeBookLine("DCE", "大商所", 2));
    EXPECT_EQ(second.InitNewTik(), 1);
    EXPECT_EQ(second.GetExchangeCount(), 1);
}

TEST_F(CodeBookLoad, ExchangeRecordsKeepCodeNameAndId) {
    WriteLines("CODE\\CODEBOOK.DAT", {CodeBookLine("CL", "纽约原油", 7)});
    // The instrument line names NYME while the code book names the exchange CL. The lookups below
    // give CL, so they follow the code book and not the instrument's own line.
    WriteLines("CODE\\CL.DAT", {Instrument("NYME", "CL", "原油")});
    AllowMarkets("7;");
    ASSERT_EQ(store.InitNewTik(), 1);
    // The record in code-book order holds the code padded to four characters, the one found by id
    // holds it trimmed. Code that compares the two has to trim first.
    EXPECT_STREQ(store.GetExchangeAt(0)->code, "CL  ") << "code-book order keeps the blanks";
    EXPECT_EQ(+store.GetExchangeAt(0)->value, 0);
    const tagEXCHANGE_SORT_INFO* exchange = store.FindExchange(7);
    ASSERT_NE(exchange, nullptr);
    EXPECT_STREQ(exchange->code, "CL");
    EXPECT_EQ(std::string(exchange->name), "纽约原油");
    EXPECT_EQ(store.GetExchangeCodeOfCode("CL"), "CL");
    EXPECT_EQ(GetMarketOfCode("CL"), "CL");
    EXPECT_EQ(GetMarketOfCode("XX"), "");
    // Index 1 is one past the single entry; both ends of the range give null.
    EXPECT_EQ(store.GetExchangeAt(1), nullptr);
    EXPECT_EQ(store.GetExchangeAt(-1), nullptr);
}

using InstrumentRecords = StoreFixture;

// A code field holds six characters. A longer code drops its whole line instead of being cut, and
// a shorter one is filled with blanks.
TEST_F(InstrumentRecords, CodeOfSevenCharactersRejectsItsLineAndOneCharacterIsPadded) {
    ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "ABCDEFG", "七位"), Instrument("SHFE", "A", "一位")}), 1);
    EXPECT_EQ(store.GetCodeCount(), 1);
    const tagALL_CODE_INFO* info = FindCodeInfo("A");
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->m_szCode, "A     ");
    // Lookups accept the short and the padded form and reach the same record.
    EXPECT_EQ(FindCodeInfo("A     "), info);
    // The rejected first line takes no place in the array, so A is at 0.
    EXPECT_EQ(FindCodeIndex("A"), 0);
    EXPECT_EQ(FindCodeIndex("B"), -1);
    EXPECT_EQ(FindCodeIndex(nullptr), -1);
    EXPECT_EQ(FindCodeInfo(""), nullptr);
    EXPECT_EQ(GetCodeInfoAt(1), nullptr);
    EXPECT_STREQ(SnapshotOf("A").code, "A     ");
}

// Checks both sides of the name limit. The longer name is not cut to fit; its line gives no
// instrument at all.
TEST_F(InstrumentRecords, FullNameOfTwentyNineCharactersIsKeptAndThirtyRejects) {
    const std::string name29(29, 'n');
    ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "N29", name29), Instrument("SHFE", "N30", name29 + "x")}), 1);
    ASSERT_NE(store.FindCodeInfo("N29"), nullptr);
    // The name is held twice, in the instrument record and in the quote snapshot, and both must
    // have room for the 29 characters.
    EXPECT_EQ(std::string(store.FindCodeInfo("N29")->m_szName), name29);
    EXPECT_EQ(std::string(SnapshotOf("N29").fullName), name29);
    EXPECT_EQ(store.FindCodeInfo("N30"), nullptr);
}

// The values differ from one another, so a field that lands in the wrong place shows up. The
// numbers in names such as text8 and value11 count the pieces from 0.
TEST_F(InstrumentRecords, LineFieldsLandInTheirRecords) {
    ASSERT_EQ(LoadOneExchange({InstrumentLine({"SHF", "SHFE", "AU", "沪金", "黄金连续", "3", "HJ", "21:00-2:30|9:00-11:30",
                                               "text8", "text9", "7", "11", "text12", "", "text14", "15"})}),
              1);
    const tagALL_CODE_INFO* info = store.FindCodeInfo("AU");
    ASSERT_NE(info, nullptr);
    const tagCODE_DETAIL_INFO& detail = *info->m_pDetail;
    // The first two pieces are both market texts: SHF goes to the detail record, and SHFE, the
    // second, to the snapshot.
    EXPECT_STREQ(detail.market, "SHF");
    EXPECT_EQ(std::string(detail.shortName), "沪金");
    EXPECT_EQ(std::string(info->m_szShortName), "沪金");
    EXPECT_STREQ(detail.initials, "HJ");
    EXPECT_STREQ(detail.sessions, "21:00-2:30|9:00-11:30");
    EXPECT_STREQ(detail.text8, "text8");
    EXPECT_STREQ(detail.text9, "text9");
    EXPECT_EQ(+detail.commodityType, 7);
    EXPECT_EQ(+detail.value11, 11);
    EXPECT_STREQ(detail.text12, "text12");
    EXPECT_STREQ(detail.text14, "text14");
    EXPECT_EQ(+detail.value15, 15);
    // No piece of the line is 1; the id is that of the exchange the instrument was loaded under.
    EXPECT_EQ(info->m_cExchangeId, 1);
    const tagQUOTE_SNAPSHOT snapshot = SnapshotOf("AU");
    EXPECT_STREQ(snapshot.market, "SHFE");
    EXPECT_EQ(snapshot.decimals, 3);
    EXPECT_EQ(snapshot.exchangeId, 1);
    EXPECT_EQ(snapshot.validMark, kSnapshotValidMark);
    EXPECT_EQ(snapshot.floatValues[0], -1.0f);
    EXPECT_EQ(+snapshot.latestPrice, 0);
}

// A piece is stored when its comma is reached, so text after the last comma is dropped without
// rejecting the line.
TEST_F(InstrumentRecords, LastFieldWithoutACommaIsLost) {
    std::string line = Instrument("SHFE", "AU", "黄金");
    line += "99";  // a seventeenth piece without comma
    // Fifteen pieces, numbered 0 to 14, so the 42 added below would be value15.
    std::string shortLine = InstrumentLine({"SHFE", "SHFE", "AG", "白银", "白银", "2", "", "", "", "", "3", "", "", "", ""});
    shortLine += "42";  // field 15 without its comma
    ASSERT_EQ(LoadOneExchange({line, shortLine}), 1);
    EXPECT_EQ(+store.FindCodeInfo("AG")->m_pDetail->value15, 0);
    // Piece 10 was closed by its comma, which shows that the rest of the line was kept.
    EXPECT_EQ(+store.FindCodeInfo("AG")->m_pDetail->commodityType, 3);
}

TEST_F(InstrumentRecords, EmptyInitialsAreMadeFromTheFullName) {
    ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "AU", "黄金 A1"), InstrumentLine({"SHFE", "SHFE", "AG", "白银", "白银", "2", "XY", "", "", "", "1", "", "", "", "", ""})}), 1);
    // The two Chinese characters give H and J, the blank is dropped, and A1 is taken over as it
    // is.
    EXPECT_STREQ(store.FindCodeInfo("AU")->m_pDetail->initials, "HJA1");
    // The exchange's own entry carries the initials too and must agree with the detail record.
    EXPECT_STREQ(store.FindExchangeCode(store.FindExchange(1), "AU")->initials, "HJA1");
    // Initials given in the line are kept, not made anew from the name.
    EXPECT_STREQ(store.FindCodeInfo("AG")->m_pDetail->initials, "XY");
}

TEST_F(InstrumentRecords, ZoneLetterTakesItsDaylightWindow) {
    platform::CreateFolders("CODE");
    // Zone A is listed twice and the first window counts. B lacks its start date and C has no
    // line, so both end up with empty dates. The table is written before the load because the
    // instrument records take their windows then.
    platform::WriteWholeFile("CODE\\DST.TXT", "; zones\nA,0310-1103\nA,0101-0202\nB,-1103\n");
    ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "AU", "黄金", "", 1, "A"), Instrument("SHFE", "AG", "白银", "", 1, "B"),
                               Instrument("SHFE", "CU", "铜", "", 1, "C")}),
              1);
    const tagCODE_DETAIL_INFO& withWindow = *store.FindCodeInfo("AU")->m_pDetail;
    EXPECT_EQ(withWindow.zoneLetter, 'A');
    // The dates are stored with a dash: 0310 becomes "03-10", the form IsInDaylightWindow reads.
    EXPECT_STREQ(withWindow.dstStart, "03-10");
    EXPECT_STREQ(withWindow.dstEnd, "11-03");
    for (const char* code : {"AG", "CU"}) {
        EXPECT_STREQ(store.FindCodeInfo(code)->m_pDetail->dstStart, "") << code;
        EXPECT_STREQ(store.FindCodeInfo(code)->m_pDetail->dstEnd, "") << code;
    }
}

TEST_F(InstrumentRecords, MetalExchangeInstrumentStartsWithNoValuePrices) {
    ASSERT_EQ(LoadOneExchange({Instrument("SGE", "AUTD", "黄金延期", "", 4)}), 1);
    const tagQUOTE_SNAPSHOT snapshot = SnapshotOf("AUTD");
    // Samples the single prices and one level on each side of the depth arrays. The marker tells
    // "no price yet" from a real price, which the 0 of other instruments cannot.
    for (int32_t price : {snapshot.latestPrice, snapshot.price2, snapshot.open, snapshot.high, snapshot.low,
                          snapshot.previousClose, snapshot.bid1, snapshot.ask1, snapshot.bids[3], snapshot.asks[3]})
        EXPECT_EQ(price, kNoValuePrice);
    // Not every price gets the marker: the settlement price starts at 0 here as well.
    EXPECT_EQ(+snapshot.settlementPrice, 0);
}

// Instruments are unique by code across the store, while each exchange keeps its own entry. The
// second X1 therefore adds an entry to DCE but no instrument, and the first name stays.
TEST_F(InstrumentRecords, SameCodeInTwoExchangesKeepsTheFirstInstrumentAndBothEntries) {
    WriteLines("CODE\\CODEBOOK.DAT", {CodeBookLine("SHFE", "上期所", 1), CodeBookLine("DCE", "大商所", 2)});
    WriteLines("CODE\\SHFE.DAT", {Instrument("SHFE", "X1", "第一")});
    WriteLines("CODE\\DCE.DAT", {Instrument("DCE", "X1", "第二")});
    AllowMarkets("1;2;");
    ASSERT_EQ(store.InitNewTik(), 1);
    EXPECT_EQ(store.GetCodeCount(), 1);
    EXPECT_EQ(std::string(store.FindCodeInfo("X1")->m_szName), "第一");
    EXPECT_NE(store.FindExchangeCode(store.FindExchange(1), "X1"), nullptr);
    EXPECT_NE(store.FindExchangeCode(store.FindExchange(2), "X1"), nullptr);
    // The DCE entry points at the shared instrument, index 0, although that record was made from
    // the SHFE line.
    EXPECT_EQ(+store.FindExchangeCode(store.FindExchange(2), "X1")->globalIndex, 0);
}

// The file order ZN, AU, CU differs from the sorted order, so the checks can tell the two lists
// apart.
TEST_F(InstrumentRecords, InstrumentArrayIsSortedAndEntriesAreCrossIndexed) {
    ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "ZN", "锌"), Instrument("SHFE", "AU", "黄金"), Instrument("SHFE", "CU", "铜")}), 1);
    const tagEXCHANGE_SORT_INFO* exchange = store.FindExchange(1);
    ASSERT_EQ(exchange->sortedCodes.size(), 3u);
    const char* sorted[] = {"AU    ", "CU    ", "ZN    "};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(store.GetCodeInfoAt(i)->m_szCode, sorted[i]);
        EXPECT_STREQ(exchange->sortedCodes[i]->code, sorted[i]);
        // An entry's globalIndex is the place of its instrument in the sorted array, so it is
        // right only once sorting is done.
        EXPECT_EQ(+exchange->sortedCodes[i]->globalIndex, i);
    }
    EXPECT_STREQ(exchange->unsortedCodes[0]->code, "ZN    ") << "file order";
    // Seven characters find nothing; the code is not cut to six for the search.
    EXPECT_EQ(store.FindExchangeCode(exchange, "ABCDEFG"), nullptr);
    EXPECT_EQ(FindExchangeCodeEntry(nullptr, "AU"), nullptr);
    EXPECT_EQ(store.GetExchangeCodeAt(2), "SHFE");
}

TEST_F(InstrumentRecords, AmountTypeIsCommodityTypeZeroOrTwo) {
    ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "T0", "零", "", 0), Instrument("SHFE", "T1", "一", "", 1),
                               Instrument("SHFE", "T2", "二", "", 2), Instrument("SHFE", "T7", "七", "", 7)}),
              1);
    EXPECT_EQ(store.IsAmountType("T0"), 1);
    EXPECT_EQ(store.IsAmountType("T1"), 0);
    EXPECT_EQ(store.IsAmountType("T2"), 1);
    EXPECT_EQ(store.IsAmountType("T7"), 0);
    // An unknown code gives 0 here, unlike GetCodeActive, which gives 1 for one.
    EXPECT_EQ(store.IsAmountType("NONE"), 0);
}

TEST_F(InstrumentRecords, ActiveFlagIsSetByCodeAndUnknownCodesCountAsActive) {
    ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "AU", "黄金")}), 1);
    // A loaded instrument starts inactive, so a caller has to switch it on.
    EXPECT_EQ(store.GetCodeActive("AU"), 0);
    store.SetCodeActive("AU", 1);
    EXPECT_EQ(store.GetCodeActive("AU"), 1);
    store.SetCodeActive("XX", 1);
    // XX has no instrument; the 1 is the answer for an unknown code.
    EXPECT_EQ(store.GetCodeActive("XX"), 1);
}

using CodeFileReload = StoreFixture;

TEST_F(CodeFileReload, ChangedFileUpdatesInPlaceAddsNewCodesAndDropsSurplusEntries) {
    ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "AU", "黄金连续合约"), Instrument("SHFE", "AG", "白银"), Instrument("SHFE", "CU", "铜")}), 1);
    // The pointer is kept across the reload to show that adding NI does not move or replace the
    // record that callers may hold.
    tagALL_CODE_INFO* gold = store.FindCodeInfo("AU");
    store.SetCodeActive("AU", 1);
    tagQUOTE_SNAPSHOT quote = SnapshotOf("AU");
    quote.latestPrice = 4321;
    int index = -1;
    // With 0 as the third argument the call writes `quote` into the store.
    ASSERT_EQ(store.AccessSnapshot("AU", &quote, 0, &index), 1);

    // AU gets a shorter name, NI is new, and AG and CU are gone from the file.
    WriteLines("CODE\\SHFE.DAT", {Instrument("SHFE", "AU", "金"), Instrument("SHFE", "NI", "镍")});
    EXPECT_EQ(store.ReloadExchanges("SHFE:1,"), 1);
    EXPECT_EQ(g_bCodeInfoReady.load(), 1);
    EXPECT_EQ(store.FindCodeInfo("AU"), gold) << "updated in place";
    EXPECT_EQ(std::string(gold->m_szName), "金") << "a shorter name leaves nothing of the old one";
    // A reload renews the code data but must not wipe a live quote.
    EXPECT_EQ(+SnapshotOf("AU").latestPrice, 4321) << "the snapshot of a known instrument is kept";
    ASSERT_NE(store.FindCodeInfo("NI"), nullptr);
    EXPECT_NE(store.FindCodeInfo("AG"), nullptr) << "instruments are never removed";
    const tagEXCHANGE_SORT_INFO* exchange = store.FindExchange(1);
    // The unsorted list follows the new file and shrinks from three entries to two.
    ASSERT_EQ(exchange->unsortedCodes.size(), 2u);
    EXPECT_EQ(std::string(exchange->unsortedCodes[1]->fullName), "镍");
    // The sorted list only grows: AU, AG and CU stay and NI is added, 3 + 1 = 4. The two lists of
    // an exchange can thus differ in length after a reload.
    EXPECT_EQ(exchange->sortedCodes.size(), 4u);
}

TEST_F(CodeFileReload, OverlongCodeDoesNotTouchTheInstrumentWithItsFirstSixCharacters) {
    ASSERT_EQ(LoadOneExchange({InstrumentLine({"SHFE", "SHFE", "ABCDEF", "六位", "六位", "2", "", "", "", "", "1", "", "", "", "", ""})}), 1);
    // Cut to six characters this code would be ABCDEF. The market XXXX would then show in the
    // records below, so the length has to be checked before anything is updated.
    WriteLines("CODE\\SHFE.DAT", {InstrumentLine({"XXXX", "XXXX", "ABCDEFG", "七位", "七位", "2", "", "", "", "", "1", "", "", "", "", ""})});
    // A rejected line does not make the reload fail.
    EXPECT_EQ(store.ReloadExchanges("SHFE:1,"), 1);
    EXPECT_STREQ(store.FindCodeInfo("ABCDEF")->m_pDetail->market, "SHFE");
    EXPECT_STREQ(SnapshotOf("ABCDEF").market, "SHFE");
}

// The list is "code:id," items, and the result tells whether an item was closed by its comma, not
// whether a file was reloaded.
TEST_F(CodeFileReload, ListItemsNeedTheirClosingComma) {
    ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "AU", "黄金")}), 1);
    WriteLines("CODE\\SHFE.DAT", {Instrument("SHFE", "AU", "金"), Instrument("SHFE", "NI", "镍")});
    EXPECT_EQ(store.ReloadExchanges(""), 0);
    EXPECT_EQ(store.ReloadExchanges("SHFE:1"), 0);
    // Still absent, so the item without its comma did not touch the exchange.
    EXPECT_EQ(store.FindCodeInfo("NI"), nullptr);
    EXPECT_EQ(store.ReloadExchanges("DCE:9,"), 1) << "an unknown exchange still counts as an item";
    // The id alone is enough to find the exchange; the code before the colon may be left out.
    EXPECT_EQ(store.ReloadExchanges("1,"), 1);
    EXPECT_NE(store.FindCodeInfo("NI"), nullptr);
    // The indexes are matched again after a reload, so the new entry agrees with a direct search.
    EXPECT_EQ(+store.FindExchangeCode(store.FindExchange(1), "NI")->globalIndex, store.FindCode("NI"));
}

// A missing file and a null exchange both give 0, and the instruments from the first load remain.
TEST_F(CodeFileReload, MissingFileChangesNothing) {
    ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "AU", "黄金")}), 1);
    platform::RemoveFile("CODE\\SHFE.DAT");
    EXPECT_EQ(store.ReloadCodeInfo(store.FindExchange(1)), 0);
    EXPECT_EQ(store.ReloadCodeInfo(nullptr), 0);
    EXPECT_NE(store.FindCodeInfo("AU"), nullptr);
}

// The form 1 is used with four-character exchange codes and 0 with six-character instrument codes.
// A field of blanks becomes "WH", never an empty text.
TEST(CodeText, TrimCodeRemovesTrailingBlanksAndNamesAnAllBlankCodeWH) {
    struct Case {
        int shortForm;
        const char* field;
        const char* trimmed;
    };
    const Case cases[] = {{1, "CL  ", "CL"}, {1, "    ", "WH"}, {0, "A     ", "A"}, {0, "      ", "WH"}, {0, "ABCDEF", "ABCDEF"}};
    for (const auto& c : cases) {
        // memcpy brings no NUL along, so the zeroed buffer is what ends the text.
        char text[8] = {};
        std::memcpy(text, c.field, std::strlen(c.field));
        TrimCode(c.shortForm, text);
        EXPECT_STREQ(text, c.trimmed) << c.field;
    }
}

// The site data that ships in install/ loads whole: every exchange of the
// code book whose instrument file exists lists instruments.
TEST_F(CodeBookLoad, TheShippedCodeBooksLoadEveryExchangeWithItsInstruments) {
    // Tests run in their folder, one below the source root.
    const char* source = std::getenv("DEVA_SOURCE_DIR");
    // The environment variable names the source root; without it the parent of the current folder
    // is taken.
    const std::filesystem::path root = source ? std::filesystem::path(source) : std::filesystem::current_path() / "..";
    const std::filesystem::path shipped = root / "install" / "CODE";
    // A source tree without site data skips the test instead of failing it.
    if (!std::filesystem::exists(shipped / "CODEBOOK.DAT")) GTEST_SKIP() << "no site data in install/";
    // The load runs on a copy in the test's own folder, because the store reads CODE relative to
    // the working folder.
    std::filesystem::copy(shipped, folder.Path() / "CODE", std::filesystem::copy_options::recursive);
    const auto book = platform::ReadWholeFile("CODE\\CODEBOOK.DAT");
    ASSERT_TRUE(book);
    std::string allowed;
    // Takes only lines closed by CR LF, in step with the load, which does not read an unterminated
    // last line.
    for (size_t start = 0, end; (end = book->find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = book->substr(start, end - start);
        // The id is the three characters at 14 to 16, hence the minimum of 17. Adding each one
        // with its ";" allows the whole book, so the list holds no exchange back.
        if (line.size() >= 17 && line[0] != ';') allowed += line.substr(14, 3) + ";";
    }
    AllowMarkets(allowed);
    ASSERT_EQ(store.InitNewTik(), 1);
    // With no exchanges the loop below would check nothing and still pass.
    ASSERT_GT(store.GetExchangeCount(), 0);
    for (int i = 0; i < store.GetExchangeCount(); ++i) {
        const tagEXCHANGE_UNSORT_INFO* listed = store.GetExchangeAt(i);
        // Four characters and a NUL. The listed code keeps its blanks, so it is trimmed before the
        // path is built: "CL  " leads to CL.DAT.
        char code[5] = {};
        std::memcpy(code, listed->code, 4);
        TrimCode(1, code);
        // An exchange without an instrument file stays listed but has no instruments to check.
        if (!platform::FileExists(std::string("CODE\\") + code + ".DAT")) continue;
        const tagEXCHANGE_SORT_INFO* exchange = store.FindExchange(listed->id);
        ASSERT_NE(exchange, nullptr) << code;
        EXPECT_FALSE(exchange->sortedCodes.empty()) << code;
    }
    EXPECT_GT(store.GetCodeCount(), 0);
}
