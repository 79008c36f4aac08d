// The demo's file records, fed through the terminal's converter: the goods
// texts of all three letters, the calendar's day files (as the news server
// serves them) and the levels tables are written where the terminal keeps them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feed/ConverterRecordWriters.h"
#include "feed/EconomyFiles.h"
#include "feed/GoodsTextWriter.h"
#include "feed/tests/ConverterFixture.h"
#include "platform/Files.h"
#include "testing/FeedFrames.h"
#include "testing/demo/DemoEconomy.h"
#include "testing/demo/DemoLevels.h"
#include "testing/demo/DemoMarket.h"
#include "webpanels/SupportLevels.h"

namespace {

class DemoFeedRecords : public ConverterFixture {
protected:
    void SetUp() override {
        ConverterFixture::SetUp();
        converter.SetRecordHandlers(StandardRecordHandlers());
        ConverterGoodsTexts().Reset();
    }
    void TearDown() override {
        ConverterGoodsTexts().Reset();
        ConverterFixture::TearDown();
    }
    // Each frame unstuffed and converted, as the data thread does.
    void FeedFrames(const std::string& frames) {
        for (const std::string& packet : UnstuffFrames(frames)) Feed(packet);
        ConverterGoodsTexts().Flush();
    }
    static DemoInstrument Instrument(const char* code) {
        DemoInstrument instrument;
        instrument.code = code;
        return instrument;
    }
};

}  // namespace

// A trade of an instrument whose trades carry an amount gives the quote its
// amount in money (the price with its decimals); silver's amount field is
// its holding's change, which the demo leaves alone.
TEST_F(DemoFeedRecords, ATradesAmountIsItsVolumeAtThePriceWithItsDecimals) {
    DemoInstrument share = Instrument(kHongKongShare);
    share.decimals = 3;
    share.price = share.previousClose = share.open = share.high = share.low = 380380;
    share.tradesCarryAmount = true;
    DemoInstrument silver = Instrument(kSilver);
    silver.decimals = 0;
    silver.price = silver.previousClose = silver.open = silver.high = silver.low = 4000;
    CDemoMarket market({share, silver}, 5);
    DemoClock clock;
    clock.date = "20191115";
    clock.minuteOfDay = 10 * 60;
    for (int step = 0; step < 5; ++step) {
        FeedFrames(market.Step(clock, step == 0));
        tagQUOTE_SNAPSHOT quote{};
        ASSERT_TRUE(store.CopySnapshot(store.FindCodeInfo(kHongKongShare), &quote));
        ASSERT_GT(quote.volume, 0);
        EXPECT_NEAR(static_cast<double>(quote.amount), quote.volume * (quote.latestPrice / 1000.0), 0.5)
            << quote.volume << " at " << quote.latestPrice;
        ASSERT_TRUE(store.CopySnapshot(store.FindCodeInfo(kSilver), &quote));
        EXPECT_EQ(quote.amount, 0) << "no holding change";
    }
}

TEST_F(DemoFeedRecords, GoodsTextsEconomyLinesAndLevelsReachTheirFiles) {
    CDemoMarket market({Instrument(kSilver), Instrument(kMarkedMetal), Instrument(kHongKongShare)}, 5);
    DemoClock clock;
    clock.date = "20191115";
    FeedFrames(market.RecordFrames(clock));

    // One text under each letter: G, f and ~.
    for (const char* path : {"TXT\\SHFE\\AG.TXT", "TXT\\SGE\\AGD.TXT", "TXT\\HKEX\\00700.TXT"}) {
        const std::string text = platform::ReadWholeFile(path).value_or("");
        EXPECT_EQ(text.size(), 4u + 3 * 80) << path << ": three lines";
    }
    // The calendar's files hold the bytes the news server serves for the day.
    const auto served = DemoEconomyFiles(clock.date);
    for (const DemoEconomySection& section : DemoEconomySections(clock.date)) {
        std::string extension = section.extension;
        for (char& c : extension) c = static_cast<char>(c - 'A' + 'a');
        const std::string written = platform::ReadWholeFile("ECONOMY\\" + clock.date + "." + extension).value_or("");
        EXPECT_EQ(written, served.at("ECONOMY/2019/" + clock.date + "." + section.extension)) << section.extension;
    }
    // Each levels table: the file the levels table reads, the date in its
    // stamp, and every price and remark where that table's reader finds them.
    for (const DemoLevels& table : DemoLevelTables()) {
        const std::string written = platform::ReadWholeFile("S&R\\" + table.code + ".dat").value_or("");
        ASSERT_EQ(written.size(), kSupportResistanceHeaderSize + table.levels.size() * kEconomyLineSize)
            << table.code;
        EXPECT_EQ(written.substr(0, 8), clock.date);
        const SupportLevelTable read = ParseLevelsFile(written);
        ASSERT_EQ(table.levels.size(), read.size()) << table.code;
        for (size_t level = 0; level < read.size(); ++level) {
            EXPECT_EQ(read[level].price, table.levels[level].first) << table.code << " " << level;
            EXPECT_EQ(read[level].description, table.levels[level].second) << table.code << " " << level;
        }
    }
}
