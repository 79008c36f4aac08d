// The demo market's instruments, chosen from the shipped code books, start
// at levels a trader recognises for their kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/TextTrim.h"
#include "feed/ConverterUtilities.h"
#include "feed/FeedPacketDecoder.h"
#include "feed/FrameStuffing.h"
#include "feed/HongKongGoods.h"
#include "market/AllCodeInfo.h"
#include "market/CodeBookMarkets.h"
#include "market/ManageHistoryData.h"
#include "market/StoreLinks.h"
#include "platform/TestSupport.h"
#include "testing/FeedFrames.h"
#include "testing/demo/DemoInstruments.h"
#include "testing/demo/DemoMarket.h"

namespace {

// The store over the shipped code books, every market allowed.
class DemoInstruments : public ::testing::Test {
protected:
    // Works on a copy of the code books in the scratch install folder, so the shipped files stay
    // untouched. DEVA_SOURCE_DIR must be set to the source tree. The allowed markets are put in
    // place before the store loads.
    void SetUp() override {
        const std::filesystem::path shipped = std::filesystem::path(std::getenv("DEVA_SOURCE_DIR")) / "install";
        std::filesystem::copy(shipped / "CODE", folder.Path() / "CODE", std::filesystem::copy_options::recursive);
        const std::string allowed = EveryCodeBookMarket();
        // The lambda holds its own copy of the text, because the source outlives this function.
        SetAllowedMarketsSource([allowed] { return allowed; });
        ASSERT_EQ(store.InitNewTik(), 1);
    }
    // The source is global to the process, so it is cleared here to keep this fixture's markets
    // out of later tests.
    ~DemoInstruments() override { SetAllowedMarketsSource(nullptr); }
    // Declared before the store, so the folder is made first and removed only after the store is
    // destroyed.
    platform::ScopedInstallFolder folder;
    CManageHistoryData store;
};

}  // namespace

// Units are the price with its decimals shifted away: 380000 at three decimals is 380.000, 10850
// at four is 1.0850 and 15000 at two is 150.00. SI and si2701 show that letters alone don't settle
// the product, since their cases carry different commodity types and levels.
TEST(DemoPriceLevels, KnownInstrumentsStartWhereTheirMarketsTrade) {
    struct Case {
        const char* code;
        int commodityType;
        int decimals;
        int64_t units;
    };
    const Case cases[] = {
        {"000001", 2, 2, 330000},    // an index in the thousands
        {"HSKI", 2, 2, 2000000},     // the Hang Seng near twenty thousand
        {"00700", 0, 3, 380000},     // a Hong Kong share in dollars
        {"cu2702", 1, 0, 76000},     // copper in yuan a ton, by its product
        {"au888", 1, 2, 62000},      // gold in yuan a gram
        {"AUTD", 6, 2, 62000},       // the same on the gold exchange
        {"SI", 5, 3, 29000},         // COMEX silver, not Guangzhou silicon
        {"si2701", 1, 0, 9500},
        {"EURUSD", 3, 4, 10850},     // a currency pair near one
        {"USDJPY", 3, 2, 15000},
        {"ZZZ", 3, 4, 12000},        // an unknown pair by its kind
        {"00700 ", 0, 3, 380000},    // codes padded as the code book holds them
    };
    for (const Case& c : cases) EXPECT_EQ(DemoPriceUnits(c.code, c.commodityType, c.decimals), c.units) << c.code;
}

TEST_F(DemoInstruments, TheStartCodeLeadsAndEveryExchangeHasItsLevels) {
    const std::vector<DemoInstrument> chosen = ChooseDemoInstruments(store, "00700", 3);
    ASSERT_FALSE(chosen.empty());
    // Only five characters are compared, because codes can come padded with blanks.
    EXPECT_EQ(chosen.front().code.substr(0, 5), "00700");
    std::map<int, int> perExchange;
    for (const DemoInstrument& instrument : chosen) {
        const tagALL_CODE_INFO* info = store.FindCodeInfo(instrument.code);
        ASSERT_NE(info, nullptr) << instrument.code;
        ++perExchange[info->m_cExchangeId];
        // Turns units back into a price so one table of ranges serves every number of decimals:
        // 380000 with three decimals becomes 380.
        const double level = static_cast<double>(instrument.previousClose) / std::pow(10.0, instrument.decimals);
        // Where each kind trades, by the code book's commodity types.
        const std::map<int, std::pair<double, double>> ranges = {
            {0, {1, 1000}},    {1, {100, 300000}}, {2, {100, 40000}}, {3, {0.5, 1000}},
            {4, {20, 5000}},   {5, {1, 40000}},    {6, {200, 10000}}, {7, {4000, 40000}},
        };
        const int kind = store.GetCommodityType(info);
        // Checked first because at() throws for a kind that has no range.
        ASSERT_TRUE(ranges.count(kind)) << instrument.code << " " << kind;
        EXPECT_GE(level, ranges.at(kind).first) << instrument.code;
        EXPECT_LE(level, ranges.at(kind).second) << instrument.code;
        EXPECT_EQ(instrument.price, instrument.previousClose) << instrument.code;
    }
    EXPECT_GE(perExchange.size(), 15u) << "every exchange of the code books is in the demo";
    // One more than the 3 asked for each exchange, which leaves room for the start code taken
    // besides them.
    for (const auto& [exchange, count] : perExchange) EXPECT_LE(count, 4) << exchange;
}

TEST_F(DemoInstruments, TheHongKongGoodsAreTheHkexInstrumentsTheRecordsReachBehindTheChosenOnes) {
    const std::vector<DemoInstrument> chosen = ChooseDemoInstruments(store, "00700", 3);
    const std::vector<DemoInstrument> goods = ChooseHongKongGoods(store, chosen);
    std::map<std::string, int64_t> levels;
    // Keys are trimmed so that padded codes compare equal to the plain ones expected below; the
    // map also makes the order of the goods irrelevant.
    for (const DemoInstrument& instrument : goods) levels[std::string(TrimRight(instrument.code))] = instrument.previousClose;
    const std::map<std::string, int64_t> expected = {{"02800", 25000}, {"27001", 250}};
    EXPECT_EQ(levels, expected) << "HKEX of commodity type 7, in thousandths of a dollar";
    for (const DemoInstrument& instrument : chosen) EXPECT_FALSE(levels.count(std::string(TrimRight(instrument.code))));
    EXPECT_TRUE(ChooseHongKongGoods(store, goods).empty()) << "goods already chosen are not chosen again";
}

// Sends one round of the market's frames through unstuffing, decoding and the goods tables, then
// reads the tables back. The report line and the economy names are loaded before any packet, and
// the same code is given to the market and to the report.
TEST(DemoHongKongFrames, EveryGoodsRecordOfAStepReachesTheTablesWithTheWalksPrices) {
    DemoInstrument fund;
    fund.code = "02800";
    fund.decimals = 3;
    fund.price = fund.previousClose = 25000;
    fund.totalVolume = 640;
    CDemoMarket market({fund}, 7);
    market.SetHongKongGoods({"02800"});
    CHongKongGoods goods;
    goods.LoadReportFile("02800\tFUND\t盈富基金\tE\r\n");
    goods.LoadEconomyNames("1234,A\r\n4321,B\r\n6001/5,C\r\n");
    std::vector<int> results;
    FeedDecoderInit(0);
    tagALL_CODE_INFO instrument;
    DemoClock clock;
    clock.minuteOfDay = 10 * 60 + 35;
    const std::string frames = market.HongKongFrames(clock);
    for (const std::string& packet : UnstuffFrames(frames)) {
        // The zeroed buffer supplies a zero byte after the packet, and the length passed to the
        // decoder counts that byte.
        std::vector<uint8_t> frame(kFrameBufferSize, 0);
        std::copy(packet.begin(), packet.end(), frame.begin());
        FEED_RECORD record;
        if (DecodeFeedPacket(frame.data(), static_cast<int>(packet.size()) + 1, &record) > 0)
            results.push_back(goods.DecodeHKPacket(record, instrument));
    }
    ResetFeedDecodersForTests();
    // Share value, per side a queue and five levels, a trade and the free text.
    EXPECT_EQ(results, (std::vector<int>{19, 13, 11, 14, 12, 10, 21}));
    HK_SHARE_BLOCK share{};
    ASSERT_EQ(goods.GetGoodsShareInfo("02800", &share), 1);
    EXPECT_EQ(share.feedValue, 640) << "the walk's total volume";
    int bid = 0, ask = 0;
    // Only the count written through the pointer matters here, so the returned list is freed at
    // once.
    ConverFree(goods.GetLinkedSecurityList("02800", 'B', &bid));
    ConverFree(goods.GetLinkedSecurityList("02800", 'A', &ask));
    EXPECT_EQ(bid, 6);
    EXPECT_EQ(ask, 6) << "the spread mark names no broker";
    tagManagerGoodsList kept{};
    ASSERT_TRUE(goods.CopyGoods("02800", &kept));
    // Each level queues whole lots; the four characters count its orders.
    for (const auto& side : kept.levels)
        for (const char* queued : side.prices) {
            // The field may fill all six characters with no ending zero, so the length is bounded
            // before the padding blanks are cut.
            std::string text(queued, strnlen(queued, 6));
            text.erase(text.find_last_not_of(' ') + 1);
            // An all-blank field is trimmed to nothing, and std::stoll below would throw on it.
            ASSERT_FALSE(text.empty());
            EXPECT_EQ(text.find_first_not_of("0123456789"), std::string::npos) << text;
            EXPECT_EQ(std::stoll(text) % 500, 0) << text;
        }
    // 10 * 60 + 35 minutes reads "10:35": four characters come from the first field and the last
    // digit from the next one.
    EXPECT_EQ(std::string(kept.notice.firstFour, 4) + kept.notice.fifth, "10:35") << "the trade at the clock's minute";
    EXPECT_EQ(kept.notice.sixth, 'U') << "at the previous close";
    // 25000 units at three decimals are 25.0 dollars.
    EXPECT_FLOAT_EQ(kept.notice.lastPart, 25.0f);
    EXPECT_EQ(kept.notice.secondWord % 500, 0) << "whole lots";
    // Zero would also pass the whole lots check, so the quantity has to be shown positive as well.
    EXPECT_GT(kept.notice.secondWord, 0);
    // Building the string with the array's size bounds the read even if the text fills it; c_str()
    // then ends the comparison at the first zero.
    EXPECT_STREQ(std::string(kept.longText, sizeof kept.longText).c_str(), "演示行情 每四步更新");
}

TEST_F(DemoInstruments, TheListedCodesAreTheKnownOnesAFollowingCommaEndsOnceEach) {
    const std::vector<DemoInstrument> chosen = ChooseDemoInstruments(store, "00700", 3);
    std::vector<std::string> codes;
    // Of the entries only 00005 and 00388 pass every test; the empty one between the two commas
    // adds nothing either.
    for (const DemoInstrument& instrument : ChooseListedCodes(store, "00700,00005,NOSUCH,00388,00005,,00941", chosen))
        codes.emplace_back(TrimRight(instrument.code));
    EXPECT_EQ(codes, (std::vector<std::string>{"00005", "00388"}))
        << "the chosen 00700, the unknown code, the repeat and 00941 without its comma are left out";
}
