// The running terminal keeps the Hong Kong goods tables: loaded from the
// shipped goods files at the start, updated by the feed's Hong Kong records,
// their blocks posted to the windows registered for a code.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "GuestTerminalFixture.h"
#include "chart/ChartMessages.h"
#include "feed/ConverterUtilities.h"
#include "feed/HongKongGoods.h"
#include "market/ManageHistoryData.h"
#include "market/StoreLinks.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"
#include "testing/HongKongPackets.h"

using namespace platform::ui;

namespace {

// The test runs feed records through the whole terminal: goods files loaded at the start, packets
// sent by the peer, the goods tables, and a window registered for the code. The chart is first
// switched to the fund so that the code is active before any packet goes out. The window counts
// the five-level blocks it gets, and the tables are then read directly for the share values and
// the broker names.
class HongKongFeedTest : public GuestTerminalTest {};

// Counts the five-level blocks it is posted.
class LevelsWindow : public Window {
public:
    int levels = 0;
    char lastSide = 0;

protected:
    LResult OnMessage(uint32_t number, WParam wParam, LParam lParam) override {
        if (number != WM_HK_DATA) return Window::OnMessage(number, wParam, lParam);
        if (wParam == kFiveLevelsBlock) {
            ++levels;
            // The side is copied out during the message, since the block is not kept afterwards.
            lastSide = reinterpret_cast<const HK_FIVE_LEVELS*>(lParam)->side;
        }
        return 1;
    }
};

}  // namespace

TEST_F(HongKongFeedTest, TheFeedsHongKongRecordsUpdateTheGoodsTheTerminalLoadedAndReachARegisteredWindow) {
    StartApp();
    CHongKongGoods& goods = TheHongKongGoods();
    ASSERT_EQ(goods.GetGoodsKind("02800"), kGoodsShare) << "the shipped goods files are loaded at the start";
    ASSERT_EQ(goods.GetGoodsKind("27001"), kGoodsCall);

    // Records reach only shown codes: the chart takes the fund's code.
    auto code = std::make_unique<char[]>(7);
    // Six bytes are the five digits and their closing zero.
    std::memcpy(code.get(), "02800", 6);
    chart->PostMessage(WM_CHANGE_CODE, 0, 0, Payload(std::move(code)));
    ASSERT_TRUE(ProcessEventsUntil([] { return TheStore().GetCodeActive("02800") == 1; }));

    LevelsWindow window;
    ASSERT_TRUE(window.Create(nullptr, Rect::FromSize(0, 0, 40, 40), WS_OVERLAPPEDWINDOW));
    // Registration goes by the window's id, so the window has to be created first.
    ASSERT_EQ(goods.RegisterGoodsWindow("02800", window.Handle().id), 1);
    peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "1030", 0x25)) +
                                StuffFrame(ShareValuePacket("02800", 4321, 0x21)) +
                                StuffFrame(BrokerQueuePacket("02800", 'B', {"1234", "6003", "7777"}, 0x22)) +
                                StuffFrame(FiveLevelsPacket("02800", 'A', {{"25.300", "12"}}, 0x23)));
    HK_SHARE_BLOCK share{};
    // The five-level packet is sent last, so its block shows that the share and broker records
    // before it have been handled too.
    EXPECT_TRUE(ProcessEventsUntil([&] { return window.levels == 1; }));
    EXPECT_EQ(window.lastSide, 'A');
    ASSERT_EQ(goods.GetGoodsShareInfo("02800", &share), 1);
    EXPECT_EQ(share.feedValue, 4321);
    EXPECT_FLOAT_EQ(share.values[8], 16.87f) << "the file's values stay";
    int count = 0;
    char* brokers = goods.GetLinkedSecurityList("02800", 'B', &count);
    // Three brokers were sent, but 7777 has no name in the loaded files, so it is missing from
    // both the count and the text.
    EXPECT_EQ(count, 2) << "the unnamed broker is left out";
    EXPECT_STREQ(brokers, "1234演示证券,6003九龙证券,");
    // The list belongs to the caller and is released with the converter's own function.
    ConverFree(brokers);
    goods.UnregisterGoodsWindow(window.Handle().id);
    window.Destroy();
}
