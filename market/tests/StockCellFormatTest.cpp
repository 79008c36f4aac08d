/*
 * These tests pin down how a raw quote becomes the texts a quote table shows. The first half calls
 * FormatStockCells directly: each table row changes one ready-made quote and names the exact text
 * expected in one cell. The second half goes through a store or a single instrument, where a write
 * under the snapshot gate hands a quote to the cell block and readers then ask the block for
 * texts, arrow, decimals and final byte. The link between the halves is the arrow: formatting
 * needs the arrow of the write before, so the order of writes matters even when nobody reads
 * between them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "market/ManageHistoryData.h"
#include "market/QuoteFieldTitles.h"
#include "market/StockCellFormat.h"
#include "StoreFixture.h"

namespace {

// Marks a price that was never set. It has to differ from 0, because 0 is a real price for
// commodity type 4 and is formatted as "0.00" there, while this mark gives a blank cell.
constexpr int32_t M = kNoValuePrice;

// A quoted instrument of an ordinary exchange, two decimals, every price set.
STOCK_CELL_SOURCE QuotedSource(int commodityType = 1) {
    // The prices are chosen so that the results can be checked by hand, and so that neighbouring
    // levels differ: a cell that took the wrong level would show a different text.
    STOCK_CELL_SOURCE source;
    tagQUOTE_SNAPSHOT& s = source.snapshot;
    s.year = 2026;
    s.month = 12;
    s.day = 15;
    s.hour = 9;
    s.minute = 5;
    s.second = 7;
    // Seven bytes are the six characters and the NUL. The cases that overwrite the code also copy
    // seven, so the field stays terminated.
    std::memcpy(s.code, "cu2701", 7);
    std::memcpy(s.market, "SHFE", 5);
    std::strcpy(s.fullName, "沪铜2701");
    // With this id the latest price has no ask tail and the cells with a bank source stay blank.
    // Cases that need either one switch the id, for instance to 71 for the tail or 85 for the
    // sources.
    s.exchangeId = 6;
    // Prices are whole numbers scaled by the decimals: 10550 with two decimals is "105.50", and
    // 12345 with four is "1.2345".
    s.decimals = 2;
    s.latestPrice = 10550;
    s.price2 = 10550;
    s.open = 10400;
    s.high = 11000;
    s.low = 9000;
    // A round base for the derived cells. The change is 10550 - 10000 = 550, shown as "5.50"; the
    // percentage is 550 / 10000, also "5.50"; the amplitude is (11000 - 9000) / 10000, shown as
    // "20.00".
    s.previousClose = 10000;
    s.bid1 = 10540;
    // Halfway between bid and ask lies (10540 + 10560) / 2 = 10550, the middle price "105.50". The
    // last two digits of this ask are the tail in "105.50/60".
    s.ask1 = 10560;
    // The arrays start at the second level, since the first has its own field: bids[0] is bid two
    // and bids[3] is bid five. The volume arrays are offset in the same way.
    s.bids[0] = 10530;
    s.bids[1] = 10520;
    s.asks[0] = 10570;
    // In the source group the deeper levels have a second meaning: ask three is shown as the ask
    // high and bid three as the bid low, so this value returns as "105.80" in the ask high cell.
    s.asks[1] = 10580;
    s.validMark = kSnapshotValidMark;
    // The type selects the rules. Type 4 accepts 0 as a price, type 7 adds spot holding and
    // previous settlement, and type 1 has opened and closed cells: volume 10 and amount 4 give (10
    // + 4) / 2 = 7 opened and (10 - 4) / 2 = 3 closed.
    source.commodityType = commodityType;
    return source;
}

// Returns a std::string so that EXPECT_EQ compares characters and not the addresses of two char
// arrays.
std::string Cell(const STOCK_CELLS& cells, int field) { return cells.texts[field]; }

// One row of the rule table. The name becomes part of the gtest test name, so it must be unique
// and may hold only letters, digits and underscores.
struct CellCase {
    const char* name;
    // Runs on a fresh quote for each case, so a row states only what differs from QuotedSource and
    // cannot influence another row.
    std::function<void(STOCK_CELL_SOURCE&)> change;
    int field;
    // The full text, compared exactly. A cell without a value holds one blank, not an empty text.
    // Shortened volumes lose the remainder instead of being rounded: 123456789 / 10000 is 12345,
    // hence "12345万", while the eight digits of 12345678 are still written in full.
    const char* expected;
};

// gtest finds this overload through the argument's namespace and prints the case name on a
// failure; without it the message would show the raw bytes of the struct.
void PrintTo(const CellCase& c, std::ostream* out) { *out << c.name; }

class CellTextRule : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellTextRule, FormatsTheCellAsTheRuleSays) {
    STOCK_CELL_SOURCE source = QuotedSource();
    GetParam().change(source);
    // No previous arrow is passed, as the rows check texts only. The arrow has its own test below.
    const STOCK_CELLS cells = FormatStockCells(source, nullptr);
    EXPECT_EQ(Cell(cells, GetParam().field), GetParam().expected) << "field " << GetParam().field;
}

// clang-format off
const CellCase kCellCases[] = {
    {"TimeIsAlwaysWritten", [](auto& s) { s.snapshot.latestPrice = 0; }, FIELD_TIME, "09:05:07"},
    {"CodeLosesTrailingBlanks", [](auto& s) { std::memcpy(s.snapshot.code, "IF    ", 7); }, FIELD_CODE, "IF"},
    {"AllBlankCodeShowsWH", [](auto& s) { std::memcpy(s.snapshot.code, "      ", 7); }, FIELD_CODE, "WH"},
    {"AllBlankMarketShowsWH", [](auto& s) { std::memcpy(s.snapshot.market, "    ", 5); }, FIELD_EXCHANGE, "WH"},
    {"NameLosesTrailingSpace", [](auto& s) { std::strcpy(s.snapshot.fullName, "欧元兑美元 \t"); }, FIELD_NAME, "欧元兑美元"},
    {"CurrencyNameKeepsTrailingSpace", [](auto& s) { std::strcpy(s.snapshot.fullName, "欧元 "); }, FIELD_CURRENCY_NAME, "欧元 "},
    {"NameOfThirtyBytesWithoutNulIsKeptWhole", [](auto& s) { std::memset(s.snapshot.fullName, 'N', 30); }, FIELD_NAME, "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNN"},

    {"LatestPriceWithTwoDecimals", [](auto&) {}, FIELD_LATEST, "105.50"},
    {"ZeroPriceIsBlankForOrdinaryTypes", [](auto& s) { s.snapshot.latestPrice = 0; }, FIELD_LATEST, " "},
    {"ZeroPriceIsAPriceForMetalType", [](auto& s) { s.commodityType = 4; s.snapshot.latestPrice = 0; }, FIELD_LATEST, "0.00"},
    {"NoValueMarkIsBlankForMetalType", [](auto& s) { s.commodityType = 4; s.snapshot.latestPrice = M; }, FIELD_LATEST, " "},
    {"OpenNeedsAValidLatestPrice", [](auto& s) { s.snapshot.latestPrice = 0; }, FIELD_OPEN, " "},
    {"HighWithAValidLatestPrice", [](auto&) {}, FIELD_HIGH, "110.00"},
    {"PreviousCloseStandsAlone", [](auto& s) { s.snapshot.latestPrice = 0; }, FIELD_PREVIOUS_CLOSE, "100.00"},
    {"SettlementNeedsAValidLatestPrice", [](auto& s) { s.snapshot.settlementPrice = 10100; s.snapshot.latestPrice = M; }, FIELD_SETTLEMENT, " "},
    {"SettlementPrice", [](auto& s) { s.snapshot.settlementPrice = 10100; }, FIELD_SETTLEMENT, "101.00"},
    {"FourDecimals", [](auto& s) { s.snapshot.decimals = 4; s.snapshot.bid1 = 12345; }, FIELD_BID1, "1.2345"},
    {"NoDecimals", [](auto& s) { s.snapshot.decimals = 0; s.snapshot.ask1 = 71230; }, FIELD_ASK1, "71230"},
    {"BidFive", [](auto& s) { s.snapshot.bids[3] = 10500; }, FIELD_BID5, "105.00"},
    {"BuyRepeatsBidOne", [](auto&) {}, FIELD_BUY, "105.40"},
    {"BoardRateRepeatsLatest", [](auto&) {}, FIELD_BOARD_RATE, "105.50"},

    {"AskTailFollowsLatestOfDirectForex", [](auto& s) { s.snapshot.exchangeId = 71; s.snapshot.decimals = 4; s.snapshot.latestPrice = 12345; s.snapshot.ask1 = 12347; }, FIELD_LATEST, "1.2345/47"},
    {"ShortAskTailIsOneBlank", [](auto& s) { s.snapshot.exchangeId = 71; s.snapshot.decimals = 4; s.snapshot.latestPrice = 12345; s.snapshot.ask1 = 7; }, FIELD_LATEST, "1.2345/ "},
    {"AskTailForCrossRates", [](auto& s) { s.snapshot.exchangeId = 98; }, FIELD_LATEST, "105.50/60"},
    {"NoAskTailForBoardRates", [](auto& s) { s.snapshot.exchangeId = 85; }, FIELD_LATEST, "105.50"},

    {"BidTwoHiddenForBoardRates", [](auto& s) { s.snapshot.exchangeId = 85; }, FIELD_BID2, " "},
    {"BidThreeHiddenFrom151", [](auto& s) { s.snapshot.exchangeId = 151; }, FIELD_BID3, " "},
    {"BidTwoShownForBankQuotes", [](auto& s) { s.snapshot.exchangeId = 99; }, FIELD_BID2, "105.30"},
    {"AskTwoHiddenForBankQuotes", [](auto& s) { s.snapshot.exchangeId = 99; }, FIELD_ASK2, " "},
    {"AskThreeShownBelow151", [](auto& s) { s.snapshot.exchangeId = 150; }, FIELD_ASK3, "105.80"},

    {"SmallVolumeInFull", [](auto& s) { s.snapshot.totalVolume = 12345678; }, FIELD_TOTAL_VOLUME, "12345678"},
    {"NineDigitVolumeInTenThousands", [](auto& s) { s.snapshot.totalVolume = 123456789; }, FIELD_TOTAL_VOLUME, "12345万"},
    {"TotalVolumeNeedsAValidLatestPrice", [](auto& s) { s.snapshot.totalVolume = 5; s.snapshot.latestPrice = 0; }, FIELD_TOTAL_VOLUME, " "},
    {"TradeVolumeNeverInTenThousands", [](auto& s) { s.snapshot.volume = 123456789; }, FIELD_VOLUME, "123456789"},
    {"ZeroTradeVolumeIsBlank", [](auto& s) { s.snapshot.volume = 0; }, FIELD_VOLUME, " "},
    {"BidVolumeThree", [](auto& s) { s.snapshot.bidVolumes[1] = 300; }, FIELD_BID_VOLUME3, "300"},
    {"AskVolumeFive", [](auto& s) { s.snapshot.askVolumes[3] = 1000000000; }, FIELD_ASK_VOLUME5, "100000万"},
    {"InnerVolume", [](auto& s) { s.snapshot.innerVolume = 42; }, FIELD_INNER_VOLUME, "42"},

    {"ChangeAgainstPreviousClose", [](auto&) {}, FIELD_CHANGE, "5.50"},
    {"NegativeChange", [](auto& s) { s.snapshot.latestPrice = 9950; }, FIELD_CHANGE, "-0.50"},
    {"ChangePercent", [](auto&) {}, FIELD_CHANGE_PERCENT, "5.50"},
    {"ChangeNeedsAPreviousClose", [](auto& s) { s.snapshot.previousClose = 0; }, FIELD_CHANGE, " "},
    {"MetalChangeAgainstZeroPreviousClose", [](auto& s) { s.commodityType = 4; s.snapshot.previousClose = 0; }, FIELD_CHANGE, "105.50"},
    {"MetalPercentAgainstZeroPreviousCloseIsBlank", [](auto& s) { s.commodityType = 4; s.snapshot.previousClose = 0; }, FIELD_CHANGE_PERCENT, " "},
    {"Amplitude", [](auto&) {}, FIELD_AMPLITUDE, "20.00"},
    {"MetalAmplitudeWithoutPreviousCloseIsBlank", [](auto& s) { s.commodityType = 4; s.snapshot.previousClose = M; }, FIELD_AMPLITUDE, " "},

    {"AmountOfFuturesShowsZero", [](auto& s) { s.snapshot.amount = 0; }, FIELD_AMOUNT, "0"},
    {"AmountOfHoldingType", [](auto& s) { s.commodityType = 7; s.snapshot.amount = 1234567890; }, FIELD_AMOUNT, "123456万"},
    {"AmountBlankForForex", [](auto& s) { s.commodityType = 3; s.snapshot.amount = 5; }, FIELD_AMOUNT, " "},
    {"TotalAmountOfStocks", [](auto& s) { s.commodityType = 0; s.snapshot.totalAmount = 5; }, FIELD_TOTAL_AMOUNT, "5"},
    {"TotalAmountBlankForMetals", [](auto& s) { s.commodityType = 4; s.snapshot.totalAmount = 5; }, FIELD_TOTAL_AMOUNT, " "},
    {"OpenedOfFutures", [](auto& s) { s.snapshot.volume = 10; s.snapshot.amount = 4; }, FIELD_OPENED, "7"},
    {"ClosedOfFutures", [](auto& s) { s.snapshot.volume = 10; s.snapshot.amount = 4; }, FIELD_CLOSED, "3"},
    {"OpenedOnlyForFutures", [](auto& s) { s.commodityType = 0; s.snapshot.volume = 10; }, FIELD_OPENED, " "},

    {"OrderRatioInThePriceFormat", [](auto& s) { s.snapshot.bidVolume1 = 30; s.snapshot.askVolume1 = 10; }, FIELD_ORDER_RATIO, "50.00"},
    {"OrderRatioBlankWithoutDepth", [](auto&) {}, FIELD_ORDER_RATIO, " "},
    {"BidShareWithoutDepthIsMinusOne", [](auto&) {}, FIELD_BID_SHARE, "-1.0"},
    {"BidShareOfThreeLevels", [](auto& s) { s.snapshot.bidVolumes[1] = 10; s.snapshot.askVolumes[1] = 30; }, FIELD_BID_SHARE, "25.0"},

    {"MiddlePrice", [](auto&) {}, FIELD_MIDDLE, "105.50"},
    {"MiddleBlankWithoutBidAndAsk", [](auto& s) { s.snapshot.bid1 = 0; s.snapshot.ask1 = 0; }, FIELD_MIDDLE, " "},
    {"MiddleBlankWithAnUnsetMetalSide", [](auto& s) { s.commodityType = 4; s.snapshot.bid1 = M; }, FIELD_MIDDLE, " "},

    {"LatestWithBankSource", [](auto& s) { s.snapshot.exchangeId = 191; std::memcpy(s.snapshot.sourceCodes[0], "AB", 3); }, FIELD_LATEST_SOURCE, "105.50 北京工行"},
    {"LatestOfBankQuotesWithAskTailAndSource", [](auto& s) { s.snapshot.exchangeId = 99; std::memcpy(s.snapshot.sourceCodes[0], "MA", 3); }, FIELD_LATEST_SOURCE, "105.50/60 黑龙江中行"},
    {"NoLatestSourceForMetals", [](auto& s) { s.commodityType = 4; s.snapshot.exchangeId = 191; }, FIELD_LATEST_SOURCE, " "},
    {"NoSourcesOutsideTheSourceGroup", [](auto& s) { std::memcpy(s.snapshot.sourceCodes[1], "AA", 3); }, FIELD_HIGH_SOURCE, " "},
    {"HighWithItsSource", [](auto& s) { s.snapshot.exchangeId = 85; std::memcpy(s.snapshot.sourceCodes[1], "CC", 3); }, FIELD_HIGH_SOURCE, "110.00 广州农行"},
    {"MetalHighWithItsSource", [](auto& s) { s.commodityType = 4; s.snapshot.exchangeId = 200; s.snapshot.high = 0; std::memcpy(s.snapshot.sourceCodes[1], "ab", 3); }, FIELD_HIGH_SOURCE, "0.00   "},
    {"AskHighIsAskThreeWithTheAskHighSource", [](auto& s) { s.snapshot.exchangeId = 85; std::memcpy(s.snapshot.sourceCodes[5], "DD", 3); }, FIELD_ASK_HIGH_SOURCE, "105.80 深圳建行"},
    {"BidLowIsBidThreeWithTheBidLowSource", [](auto& s) { s.snapshot.exchangeId = 85; std::memcpy(s.snapshot.sourceCodes[8], "LL", 3); }, FIELD_BID_LOW_SOURCE, "105.20 成都光大"},
    {"SellWithTheLatestSource", [](auto& s) { s.snapshot.exchangeId = 85; std::memcpy(s.snapshot.sourceCodes[0], "BB", 3); }, FIELD_SELL_SOURCE, "105.60 上海工行"},
    {"AskLowIsAskTwo", [](auto& s) { s.snapshot.exchangeId = 85; }, FIELD_ASK_LOW, "105.70"},
    {"BidHighOnlyInTheSourceGroup", [](auto& s) { s.snapshot.exchangeId = 71; }, FIELD_BID_HIGH, " "},

    {"SpotHoldingOfTypeSeven", [](auto& s) { s.commodityType = 7; s.spotHolding = 123456789; }, FIELD_SPOT_HOLDING, "12345万"},
    {"SpotHoldingOnlyForTypeSeven", [](auto& s) { s.spotHolding = 5; }, FIELD_SPOT_HOLDING, " "},
    {"PreviousSettlementOfTypeSeven", [](auto& s) { s.commodityType = 7; std::strcpy(s.previousSettlement, "1234.56"); }, FIELD_PREVIOUS_SETTLEMENT, "1234.56"},
    {"EmptyPreviousSettlementIsBlank", [](auto& s) { s.commodityType = 7; }, FIELD_PREVIOUS_SETTLEMENT, " "},
    {"DamagedDecimalsFormatWithNoneBelowZero", [](auto& s) { s.snapshot.decimals = 200; s.snapshot.latestPrice = 123; }, FIELD_LATEST, "123"},
    {"DamagedDecimalsFormatWithAtMostNine", [](auto& s) { s.snapshot.decimals = 100; s.snapshot.latestPrice = 123; }, FIELD_LATEST, "0.000000123"},
    {"PremiumIsAlwaysBlank", [](auto&) {}, FIELD_PREMIUM, " "},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(StockCells, CellTextRule, ::testing::ValuesIn(kCellCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Type 4 is the hard case: a price left at 0 would appear as "0.00", so blank cells before the
// first quote depend on each price holding the no-value mark.
TEST(StockCellFormat, MetalInstrumentRightAfterTheLoadShowsEveryPriceCellBlank) {
    STOCK_CELL_SOURCE source = QuotedSource(4);
    tagQUOTE_SNAPSHOT& s = source.snapshot;
    // The snapshot is packed: its fields are set through it, never through an int32_t pointer.
    s.latestPrice = s.price2 = s.open = s.high = M;
    s.low = s.previousClose = s.bid1 = s.ask1 = M;
    for (int i = 0; i < 4; ++i) s.bids[i] = s.asks[i] = M;
    s.exchangeId = 200;  // also in the source group, so its price cells are made too
    const STOCK_CELLS cells = FormatStockCells(source, nullptr);
    // Plain field numbers of the cells that show a price or are worked out from one. A price cell
    // added to the table later has to be added here by hand to be covered.
    const int priceCells[] = {3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 20, 21, 32, 36, 37, 38, 39, 48, 49, 50,
                              51, 52, 53, 54, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67};
    // The title in the message tells which cell failed, since the loop variable alone would not be
    // printed.
    for (int field : priceCells) EXPECT_EQ(Cell(cells, field), " ") << QuoteFieldTitle[field];
}

TEST(StockCellFormat, SideFieldsFollowTheSnapshot) {
    STOCK_CELL_SOURCE source = QuotedSource();
    // The texts and the decimals member treat an odd value differently. The member hands on the
    // signed byte as it is, while the texts limit it to 0 to 9: the rule table has 200 formatted
    // with no decimals and 100 with nine.
    source.snapshot.decimals = 0xFE;  // -2 as a signed byte
    source.snapshot.exchangeId = 'G';
    const STOCK_CELLS cells = FormatStockCells(source, nullptr);
    EXPECT_EQ(cells.decimals, -2);
    EXPECT_EQ(cells.typeLetter, 'G');
    // The last byte of each text must be zero even for the longest content, because readers such
    // as Cell take the array as a C string.
    for (const auto& text : cells.texts) EXPECT_EQ(text[kCellTextSize - 1], 0);
}

// Only the two lowest bits count: 1 is up, 2 is down, 0 clears the arrow to two blanks and 3
// repeats the arrow passed in. So 0xF3 acts like 3 and keeps "↓", while 0x04 acts like 0 and
// clears it.
TEST(StockCellFormat, FlagBitsGiveTheArrowAndThreeKeepsTheLastOne) {
    struct Case {
        uint8_t flag;
        const char* previous;
        const char* expected;
    };
    const Case cases[] = {
        {0x01, "  ", "↑"}, {0x02, "↑", "↓"}, {0x00, "↑", "  "}, {0xF3, "↓", "↓"}, {0x03, "↑", "↑"}, {0x04, "↓", "  "},
    };
    for (const Case& c : cases) {
        STOCK_CELL_SOURCE source = QuotedSource();
        source.snapshot.flag = c.flag;
        // The previous arrow comes from the caller; the formatter has no memory of its own, so
        // whoever formats a series of quotes must carry the arrow along.
        const STOCK_CELLS cells = FormatStockCells(source, c.previous);
        EXPECT_STREQ(cells.arrow, c.expected) << "flag " << int(c.flag);
    }
}

// The store's formatter: cells made at the load and after every snapshot write.
class StockCellsOfTheStore : public StoreFixture {};

TEST_F(StockCellsOfTheStore, CellsAreMadeAtTheLoadAndAfterEverySnapshotWrite) {
    // The two instruments differ in commodity type, 4 and 7, and the checks below use the type 4
    // one, where an unset price and a price of 0 give different texts.
    ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "XAU", "现货黄金", "07:00-06:00", 4),
                               Instrument("SHFE", "HSI", "恒指期货", "09:15-12:00", 7)}),
              1);
    const tagALL_CODE_INFO* metal = store.FindCodeInfo("XAU");
    ASSERT_NE(metal, nullptr);
    EXPECT_EQ(metal->m_pStock->GetFieldText(FIELD_CODE), "XAU");
    EXPECT_EQ(metal->m_pStock->GetFieldText(FIELD_NAME), "现货黄金");
    EXPECT_EQ(metal->m_pStock->GetFieldText(FIELD_LATEST), " ") << "no price before the first quote";
    // The two decimals come from the instrument line that the fixture writes, as no quote has
    // arrived yet.
    EXPECT_EQ(metal->m_pStock->GetDecimals(), 2);

    store.SetCodeActive("XAU", 1);
    // Starts from the stored snapshot so that code, name and decimals stay as loaded and only the
    // price and the flag change.
    tagQUOTE_SNAPSHOT snapshot = SnapshotOf("XAU");
    snapshot.latestPrice = 0;
    snapshot.flag = 1;
    int index = -1;
    // The test makes no InitStock_QX call of its own: taking in the snapshot must by itself bring
    // the cells up to date.
    ASSERT_EQ(store.AccessSnapshot("XAU", &snapshot, 0, &index), 1);
    EXPECT_EQ(metal->m_pStock->GetFieldText(FIELD_LATEST), "0.00") << "0 is a price of a metal instrument";
    // The std::string on one side makes this a comparison of contents; two char pointers would be
    // compared by address.
    EXPECT_EQ(metal->m_pStock->CopyCells().arrow, std::string("↑"));
}

TEST_F(StockCellsOfTheStore, OptionBlockOfTheDetailRecordReachesItsCells) {
    ASSERT_EQ(LoadOneExchange({Instrument("SHFE", "HSI", "恒指期货", "09:15-12:00", 7)}), 1);
    tagALL_CODE_INFO* future = store.FindCodeInfo("HSI");
    ASSERT_NE(future, nullptr);
    // These two values live in the detail record and not in the snapshot, so they reach the cells
    // only when InitStock_QX hands them over along with the quote.
    future->m_pDetail->options.spotHolding = 98765;
    std::strcpy(future->m_pDetail->options.previousSettlement, "17650");
    store.InitStock_QX(future, 7);
    EXPECT_EQ(future->m_pStock->GetFieldText(FIELD_SPOT_HOLDING), "98765");
    EXPECT_EQ(future->m_pStock->GetFieldText(FIELD_PREVIOUS_SETTLEMENT), "17650");
    // The type passed in decides, not the type 7 the instrument was loaded with: the same spot
    // holding is still in the detail record, yet its cell turns blank.
    store.InitStock_QX(future, 1);
    EXPECT_EQ(future->m_pStock->GetFieldText(FIELD_SPOT_HOLDING), " ");
}

// An instrument outside a loaded store, written the way the store writes.
struct OneInstrument {
    // Init has to succeed before Write, which dereferences the snapshot pointer. EXPECT is used
    // because the ASSERT macros contain a return with a value-like expression that a constructor
    // does not allow.
    OneInstrument() { EXPECT_TRUE(info.Init()); }

    void Write(const tagQUOTE_SNAPSHOT& snapshot, int commodityType = 1) {
        // The gate is held over both steps, so that anyone else who takes it finds the snapshot
        // and the cell block belonging to the same write.
        std::lock_guard lock(store.SnapshotGate());
        *info.m_pSnapshot = snapshot;
        store.InitStock_QX(&info, commodityType);
    }

    CManageHistoryData store;
    // Declared after the store and therefore destroyed before it.
    tagALL_CODE_INFO info;
};

// Compares whole blocks. The texts are compared over their full size, so the bytes behind the
// terminating NUL must match too; leftovers of a longer earlier text would fail here although the
// visible text is right.
void ExpectSameBlock(const STOCK_CELLS& actual, const STOCK_CELLS& expected, const std::string& where) {
    for (int field = 0; field < kQuoteFieldCount; ++field)
        EXPECT_EQ(std::memcmp(actual.texts[field], expected.texts[field], kCellTextSize), 0)
            << where << ": field " << field << " is \"" << actual.texts[field] << "\", expected \""
            << expected.texts[field] << "\"";
    EXPECT_STREQ(actual.arrow, expected.arrow) << where;
    EXPECT_EQ(actual.decimals, expected.decimals) << where;
    EXPECT_EQ(actual.typeLetter, expected.typeLetter) << where;
    EXPECT_EQ(actual.finalByte, expected.finalByte) << where;
}

// The texts are made when read, yet a reader sees, after any run of writes,
// the block that formatting each write at once would have left; the arrow of
// flag bits 3 is the one of the write before, also when nobody read between.
TEST(CellBlockOfOneInstrument, ReadersSeeTheBlockOfTheLastWriteWhenEverTheyRead) {
    // The decimals are signed here to match what GetDecimals returns; the snapshot stores them as
    // an unsigned byte, hence the casts below.
    struct Step {
        int32_t latest;
        uint8_t flag;
        int8_t decimals;
    };
    // The arrows after the six writes are up, up, down, down, down and blank. Flag 7 has both low
    // bits set and so repeats the arrow like flag 3. Steps with 3 directly after 1 or 2 show
    // whether a write that nobody read still passed its arrow on.
    const Step steps[] = {{10550, 1, 2}, {10600, 3, 2}, {10600, 2, 3}, {9900, 3, 3}, {9900, 7, 1}, {12000, 0, 2}};
    struct ReadPattern {
        const char* name;
        bool readAfter[6];
    };
    // Each pattern ends with a read, so the last block is compared in all of them; they differ in
    // how many unread writes lie before a read.
    const ReadPattern patterns[] = {
        {"read after every write", {true, true, true, true, true, true}},
        {"read only at the end", {false, false, false, false, false, true}},
        {"read after the first and the fourth", {true, false, false, true, false, true}},
    };
    for (const ReadPattern& pattern : patterns) {
        OneInstrument fresh;
        STOCK_CELL_SOURCE source = QuotedSource();
        // Carries the expected arrow from one write to the next, as the formatter itself does not.
        // It starts empty, and the first step sets an arrow without looking at it.
        char eagerArrow[3] = {};
        for (int i = 0; i < 6; ++i) {
            source.snapshot.latestPrice = steps[i].latest;
            source.snapshot.flag = steps[i].flag;
            source.snapshot.decimals = static_cast<uint8_t>(steps[i].decimals);
            // A different letter for each write, from A to F, so that a final byte left over from
            // an earlier write cannot pass unnoticed.
            source.snapshot.reserved3[0] = static_cast<uint8_t>('A' + i);
            fresh.Write(source.snapshot);
            const STOCK_CELLS eager = FormatStockCells(source, eagerArrow);
            // Copied out because eager ends with this pass of the loop while the next pass needs
            // its arrow. Three bytes include the terminating NUL.
            std::memcpy(eagerArrow, eager.arrow, 3);
            // Checked after each write, also the unread ones: the decimals must be current without
            // a read of the texts first.
            EXPECT_EQ(fresh.info.m_pStock->GetDecimals(), steps[i].decimals) << pattern.name << ", write " << i;
            if (pattern.readAfter[i])
                ExpectSameBlock(fresh.info.m_pStock->CopyCells(), eager,
                                std::string(pattern.name) + ", write " + std::to_string(i));
        }
        EXPECT_EQ(fresh.info.m_pStock->GetFieldText(FIELD_LATEST), "120.00") << pattern.name;
    }
}

// A write of the published snapshot that hands the block no quote (the code
// books') leaves the texts at the quote of the last write that did, whether
// they were read before it or not; the next quote's write moves them on.
TEST(CellBlockOfOneInstrument, AWriteThatHandsNoQuoteLeavesTheTextsAtTheLastQuote) {
    // Both orders are needed. If the texts were already made, they must not be made again from the
    // changed snapshot; if they were not, the first read must still use the quote and not the
    // newer snapshot.
    for (const bool readBefore : {true, false}) {
        OneInstrument one;
        STOCK_CELL_SOURCE source = QuotedSource();
        source.snapshot.latestPrice = 10550;
        one.Write(source.snapshot);
        const STOCK_CELLS quoted = FormatStockCells(source, "");
        if (readBefore) ExpectSameBlock(one.info.m_pStock->CopyCells(), quoted, "read before");
        {
            std::lock_guard lock(one.store.SnapshotGate());
            // All three changes would be visible if they leaked into the texts: 20000 with three
            // decimals would read "20.000" instead of "105.50", and the name cell would change as
            // well.
            one.info.m_pSnapshot->latestPrice = 20000;
            std::strcpy(one.info.m_pSnapshot->fullName, "新名称");
            one.info.m_pSnapshot->decimals = 3;
            // Publishes the snapshot to its readers without InitStock_QX, which is the step that
            // hands the block a quote.
            CManageHistoryData::PublishSnapshotLocked(one.info);
        }
        const std::string where = readBefore ? "read before the write" : "first read after the write";
        ExpectSameBlock(one.info.m_pStock->CopyCells(), quoted, where);
        EXPECT_EQ(one.info.m_pStock->GetDecimals(), source.snapshot.decimals) << where;
        tagQUOTE_SNAPSHOT published{};
        ASSERT_TRUE(one.store.CopySnapshot(&one.info, &published));
        EXPECT_EQ(published.latestPrice, 20000) << "the readers' copy has the write";

        source.snapshot.latestPrice = 10600;
        // Replaces the whole snapshot, so the three decimals set above are gone too and 10600 is
        // formatted with two again.
        one.Write(source.snapshot);
        EXPECT_EQ(one.info.m_pStock->GetFieldText(FIELD_LATEST), "106.00") << where;
    }
}

// The flag and the two reserved bytes get three different values, so taking a neighbouring byte by
// mistake would be noticed.
TEST(CellBlockOfOneInstrument, FinalByteIsTheSnapshotByteAfterTheFlagByte) {
    OneInstrument one;
    tagQUOTE_SNAPSHOT snapshot = QuotedSource().snapshot;
    snapshot.flag = 0x11;
    snapshot.reserved3[0] = 0x2B;
    snapshot.reserved3[1] = 0x7E;
    one.Write(snapshot);
    EXPECT_EQ(one.info.m_pStock->CopyCells().finalByte, 0x2B);
    snapshot.reserved3[0] = 0x08;
    one.Write(snapshot);
    EXPECT_EQ(one.info.m_pStock->CopyCells().finalByte, 0x08) << "every write sets it again";
}

// Two kinds of "nothing" are kept apart: a title that is not in the table gives an empty text,
// while a known field without a value gives one blank, as "昨日结算" does for type 1.
TEST(CellBlockOfOneInstrument, FieldTextByTitleFindsTheFieldOfExactlyThatTitle) {
    OneInstrument one;
    EXPECT_EQ(one.info.m_pStock->GetFieldTextByTitle("最新价"), "") << "a block never written holds empty texts";
    STOCK_CELL_SOURCE source = QuotedSource();
    // An id from the source group, needed for the cells that append a bank name. The first source
    // code serves both the latest price and the buy price, so both show the same bank.
    source.snapshot.exchangeId = 191;
    std::memcpy(source.snapshot.sourceCodes[0], "AB", 3);
    one.Write(source.snapshot);
    struct Case {
        const char* title;
        const char* expected;
    };
    const Case cases[] = {
        {"最新价", "105.50"},
        {"最新价 来源", "105.50 北京工行"},
        {"买  入 来源", "105.40 北京工行"},
        {"买 入 来源", ""},  // one blank fewer than the table's title
        {"最新价 ", ""},
        {"时间", "09:05:07"},
        {"昨日结算", " "},
        {"", ""},
        {"no such title", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(one.info.m_pStock->GetFieldTextByTitle(c.title), c.expected) << c.title;
}

}  // namespace
