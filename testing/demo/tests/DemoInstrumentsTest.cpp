// The demo market's instruments, chosen from the shipped code books, start
// at levels a trader recognises for their kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "market/CodeBookMarkets.h"
#include "market/ManageHistoryData.h"
#include "market/StoreLinks.h"
#include "platform/TestSupport.h"
#include "testing/demo/DemoInstruments.h"

namespace {

// The store over the shipped code books, every market allowed.
class DemoInstruments : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path shipped = std::filesystem::path(std::getenv("DEVA_SOURCE_DIR")) / "install";
        std::filesystem::copy(shipped / "CODE", folder.Path() / "CODE", std::filesystem::copy_options::recursive);
        const std::string allowed = EveryCodeBookMarket();
        SetAllowedMarketsSource([allowed] { return allowed; });
        ASSERT_EQ(store.InitNewTik(), 1);
    }
    ~DemoInstruments() override { SetAllowedMarketsSource(nullptr); }
    platform::ScopedInstallFolder folder;
    CManageHistoryData store;
};

}  // namespace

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
    EXPECT_EQ(chosen.front().code.substr(0, 5), "00700");
    std::map<int, int> perExchange;
    for (const DemoInstrument& instrument : chosen) {
        const tagALL_CODE_INFO* info = store.FindCodeInfo(instrument.code);
        ASSERT_NE(info, nullptr) << instrument.code;
        ++perExchange[info->m_cExchangeId];
        const double level = static_cast<double>(instrument.previousClose) / std::pow(10.0, instrument.decimals);
        // Where each kind trades, by the code book's commodity types.
        const std::map<int, std::pair<double, double>> ranges = {
            {0, {1, 1000}},    {1, {100, 300000}}, {2, {100, 40000}}, {3, {0.5, 1000}},
            {4, {20, 5000}},   {5, {1, 40000}},    {6, {200, 10000}}, {7, {4000, 40000}},
        };
        const int kind = store.GetCommodityType(info);
        ASSERT_TRUE(ranges.count(kind)) << instrument.code << " " << kind;
        EXPECT_GE(level, ranges.at(kind).first) << instrument.code;
        EXPECT_LE(level, ranges.at(kind).second) << instrument.code;
        EXPECT_EQ(instrument.price, instrument.previousClose) << instrument.code;
    }
    EXPECT_GE(perExchange.size(), 15u) << "every exchange of the code books is in the demo";
    for (const auto& [exchange, count] : perExchange) EXPECT_LE(count, 4) << exchange;
}
