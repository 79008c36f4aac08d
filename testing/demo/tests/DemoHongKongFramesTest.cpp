// The demo's Hong Kong records read as the terminal reads them: each frame
// unstuffed and decoded by the feed's decoder, the goods tables' five-level
// blocks handed to the screen's five-level pane. A level carries the
// quantity queued there, so the pane's totals and its bid-to-ask ratio are
// made of share counts, whatever the price of the goods.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "common/TextTrim.h"
#include "feed/FeedPacketDecoder.h"
#include "feed/HongKongGoods.h"
#include "hkscreen/SubKelmView2.h"
#include "market/AllCodeInfo.h"
#include "testing/FeedFrames.h"
#include "testing/demo/DemoMarket.h"

namespace {

// A whole number of shares: digits, then at most one unit letter.
bool IsQuantityText(const std::string& text) {
    size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    if (digits == 0) return false;
    return digits == text.size() || (digits + 1 == text.size() && std::string("KMBkmb").find(text.back()) != std::string::npos);
}

struct GoodsCase {
    const char* code;
    int64_t price;  // in units of the third decimal
};

}  // namespace

TEST(DemoHongKongFrames, EveryFiveLevelBlockQueuesQuantitiesThatThePaneSumsAndWeighs) {
    // A fund near 25, a warrant below 1 and a share near 380: prices of each
    // scale, which a level must never carry in place of its quantity.
    const GoodsCase cases[] = {{"02800", 25026}, {"27001", 250}, {"00700", 380380}};
    std::vector<DemoInstrument> instruments;
    std::vector<std::string> codes;
    std::string report;
    for (const GoodsCase& c : cases) {
        DemoInstrument instrument;
        instrument.code = c.code;
        instrument.decimals = 3;
        instrument.price = instrument.previousClose = instrument.open = instrument.high = instrument.low = c.price;
        instrument.totalVolume = 1000000;
        instruments.push_back(instrument);
        codes.push_back(c.code);
        report += std::string(c.code) + "\tA\tNAME\tE\r\n";
    }
    CDemoMarket market(instruments, 7);
    market.SetHongKongGoods(codes);

    CHongKongGoods goods;
    goods.LoadReportFile(report);
    std::vector<HK_FIVE_LEVELS> blocks;
    goods.SetPoster([&](HongKongWindow, int kind, void* block) {
        if (kind == kFiveLevelsBlock) blocks.push_back(*static_cast<HK_FIVE_LEVELS*>(block));
        FreeHKBlock(kind, block);
    });
    for (size_t i = 0; i < codes.size(); ++i) ASSERT_EQ(goods.RegisterGoodsWindow(codes[i], static_cast<HongKongWindow>(i + 1)), 1);

    DemoClock clock;
    clock.date = "20191115";
    clock.minuteOfDay = 10 * 60;
    FeedDecoderInit(0);
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round)
        for (std::string packet : UnstuffFrames(market.HongKongFrames(clock))) {
            packet.push_back('\0');
            FEED_RECORD record;
            ASSERT_GT(DecodeFeedPacket(reinterpret_cast<const uint8_t*>(packet.data()), static_cast<int>(packet.size()), &record), 0);
            tagALL_CODE_INFO instrument{};
            goods.DecodeHKPacket(record, instrument);
        }
    ResetFeedDecodersForTests();
    ASSERT_EQ(blocks.size(), codes.size() * 2 * kRounds) << "both sides of every goods each round";

    for (const GoodsCase& c : cases) {
        SCOPED_TRACE(c.code);
        CSubKelmView2 pane;
        int sides = 0;
        for (const HK_FIVE_LEVELS& block : blocks) {
            if (std::string(block.code, 5) != c.code) continue;
            ++sides;
            pane.SetLevelQuantities(block.prices, block.side);
            const LevelSide& side = block.side == 'B' ? pane.Bid() : pane.Ask();
            for (int level = 0; level < kLevelCount; ++level) {
                const std::string text(Trim(side.quantityTexts[static_cast<size_t>(level)]));
                EXPECT_TRUE(IsQuantityText(text)) << block.side << level + 1 << ": \"" << text << "\"";
                EXPECT_GT(side.quantities[static_cast<size_t>(level)], 0) << block.side << level + 1;
            }
        }
        EXPECT_EQ(sides, 2 * kRounds);
        // The ratio weighs both sides' queues: each side has its share.
        const std::string ratio = LevelRatioText(pane.Bid().total, pane.Ask().total);
        const size_t colon = ratio.find(':');
        ASSERT_NE(colon, std::string::npos) << ratio;
        EXPECT_GT(std::stoi(ratio.substr(0, colon)), 0) << ratio;
        EXPECT_GT(std::stoi(ratio.substr(colon + 1)), 0) << ratio;
    }
}
