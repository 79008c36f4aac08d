#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "feed/ConverterUtilities.h"
#include "feed/FeedPacketDecoder.h"
#include "feed/HongKongGoods.h"
#include "market/AllCodeInfo.h"
#include "testing/FeedPacketEncoder.h"
#include "testing/HongKongPackets.h"

namespace {

// As the converter takes it: the packet and the frame's zero.
FEED_RECORD Decoded(std::string packet) {
    packet.push_back('\0');
    FEED_RECORD record;
    EXPECT_GT(DecodeFeedPacket(reinterpret_cast<const uint8_t*>(packet.data()), static_cast<int>(packet.size()), &record), 0);
    return record;
}

}  // namespace

// The data thread decodes Hong Kong records (and posts their blocks) while
// the user-interface thread reads the tables and its windows register,
// re-register and unregister.
TEST(HongKongGoodsStress, TheDataThreadsUpdatesRaceWithTheReadersAndRegistrationsSafely) {
    CHongKongGoods goods;
    goods.LoadReportFile("02800\tFUND\t盈富基金\tE\r\n27001\tCALL\t盈富认购\tW\r\n");
    goods.LoadEconomyNames("1234,DEMO\r\n");
    std::atomic<int64_t> blocks{0};
    goods.SetPoster([&](HongKongWindow, int kind, void* block) {
        ++blocks;
        FreeHKBlock(kind, block);
    });
    FeedDecoderInit(0);
    std::vector<FEED_RECORD> records;
    for (const char* code : {"02800", "27001"}) {
        records.push_back(Decoded(ShareValuePacket(code, 77, 0x21)));
        records.push_back(Decoded(BrokerQueuePacket(code, 'B', {"1234", "5678", "1234"}, 0x22)));
        records.push_back(Decoded(BrokerQueuePacket(code, 'A', {"1234", " 2", "4321"}, 0x23)));
        records.push_back(Decoded(FiveLevelsPacket(code, 'B', {{"25.300", "12"}, {"25.250", "3"}}, 0x24)));
        records.push_back(Decoded(TeletextPacket(code, 11, "HKD", 0x25)));
        records.push_back(Decoded(TeletextPacket(code, 12, std::string(36, 'T') + "\x01", 0x26)));
        records.push_back(Decoded(TeletextPacket(code, 15, PackedDigitText("1234P5 8 1.5"), 0x27)));
    }
    ResetFeedDecodersForTests();

    const HongKongWindow windows[] = {1, 2, 3};
    goods.RegisterGoodsWindow("02800", windows[0]);
    std::atomic<bool> done{false};
    std::thread dataThread([&] {
        tagALL_CODE_INFO instrument;
        for (int i = 0; i < 20000; ++i) goods.DecodeHKPacket(records[i % records.size()], instrument);
        done = true;
    });
    int64_t reads = 0;
    // Under load the data thread may finish before the readers' second
    // round: they go on (bounded) until they have read the share once.
    for (int i = 0; i == 0 || !done || (reads == 0 && i < 1000000); ++i) {
        const char* code = i % 2 ? "02800" : "27001";
        goods.RegisterGoodsWindow(code, windows[i % 3]);
        goods.RegisterGoodsPairWindow("02800", "27001", windows[(i + 1) % 3]);
        HK_SHARE_BLOCK share;
        reads += goods.GetGoodsShareInfo("02800", &share) == 1 && share.feedValue == 77;
        int count = 0;
        ConverFree(goods.GetLinkedSecurityList(code, 'A', &count));
        ConverFree(goods.GetGoodsExtraText(code));
        ConverFree(goods.GetGoodsExtraText2(code));
        tagManagerGoodsList copy;
        goods.CopyGoods(code, &copy);
        if (i % 5 == 4) goods.UnregisterGoodsWindow(windows[i % 3]);
    }
    dataThread.join();
    EXPECT_GT(reads, 0);
    EXPECT_GT(blocks, 0);
    EXPECT_LE(goods.Registrations().size(), 3u);
}
