// The Hong Kong goods' blocks reach the windows registered for their code
// through the user-interface thread's queue, and are freed with the message
// whatever became of the window.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/HongKongPosts.h"
#include "feed/FeedPacketDecoder.h"
#include "feed/HongKongGoods.h"
#include "market/AllCodeInfo.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"
#include "testing/FeedPacketEncoder.h"
#include "testing/HongKongPackets.h"

using namespace platform::ui;

namespace {

// The blocks as the Hong Kong screen's windows will read them.
class HongKongWindowForTest : public Window {
public:
    // One block as it looked while its message was handled, so that a test can check it after the
    // message is gone.
    struct Received {
        int kind;
        std::vector<char> bytes;  // a copy: the block goes with the message
        std::string brokerText;
    };
    std::vector<Received> received;

protected:
    LResult OnMessage(uint32_t number, WParam wParam, LParam lParam) override {
        if (number != WM_HK_DATA) return Window::OnMessage(number, wParam, lParam);
        // The message carries no length, so the kind decides how many bytes are copied. A kind
        // outside this table is still recorded, but with no bytes.
        static const std::pair<int, size_t> kSizes[] = {{kBrokerQueueBlock, sizeof(HK_BROKER_QUEUE_BLOCK)},
                                                        {kShareQuoteBlock, sizeof(HK_SHARE_QUOTE_BLOCK)},
                                                        {kLongTextBlock, sizeof(HK_LONG_TEXT_BLOCK)},
                                                        {kNoticeBlock, sizeof(HK_NOTICE_BLOCK)},
                                                        {kFiveLevelsBlock, sizeof(HK_FIVE_LEVELS)}};
        const auto* block = reinterpret_cast<const char*>(lParam);
        Received copy{static_cast<int>(wParam), {}, {}};
        for (const auto& [kind, size] : kSizes)
            if (kind == copy.kind) copy.bytes.assign(block, block + size);
        // The copied bytes hold only the pointer to the broker text, which dangles once the block
        // is freed. The text itself is therefore copied here, and the checks must read brokerText
        // instead of the pointer.
        if (copy.kind == kBrokerQueueBlock) copy.brokerText = reinterpret_cast<const HK_BROKER_QUEUE_BLOCK*>(block)->text;
        received.push_back(std::move(copy));
        return 1;
    }
};

// Feeds encoded packets straight to the decoder and the goods tables, without a terminal or a
// peer. The tables are shared by the whole process, so they are cleared both before and after each
// test.
class HongKongPosts : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        goods.Clear();
        goods.LoadReportFile(GoodsReportLine({{0, "02800"}, {2, "盈富基金"}, {3, "E"}}));
        // Only 1234 gets a name, so a test can tell a named broker from an unnamed one.
        goods.LoadEconomyNames("1234,DEMO\r\n");
        LinkHongKongPosts();
        FeedDecoderInit(0);
        for (HongKongWindowForTest* window : {&first, &second})
            ASSERT_TRUE(window->Create(nullptr, Rect::FromSize(0, 0, 50, 50), WS_OVERLAPPEDWINDOW));
    }
    void TearDown() override {
        // A test may already have destroyed a window, hence the check.
        for (HongKongWindowForTest* window : {&first, &second})
            if (window->Exists()) window->Destroy();
        // Drains the queue while the fixture still stands, so that blocks left in it go with their
        // messages and do not reach the next test.
        ProcessPendingEvents();
        goods.SetPoster({});
        goods.Clear();
        ResetFeedDecodersForTests();
    }
    // The packet and the frame's zero decoded as the converter does, handed to the tables.
    int Decode(std::string packet) {
        packet.push_back('\0');
        FEED_RECORD record;
        // The value -100 marks a packet that did not decode, so in a failure message it stands
        // apart from a result of the goods tables. Both fail the tests' check for a result above
        // 0.
        if (DecodeFeedPacket(reinterpret_cast<const uint8_t*>(packet.data()), static_cast<int>(packet.size()), &record) <= 0)
            return -100;
        return goods.DecodeHKPacket(record, instrument);
    }
    static HongKongWindow Id(const Window& window) { return window.Handle().id; }

    CHongKongGoods& goods = TheHongKongGoods();
    tagALL_CODE_INFO instrument;
    HongKongWindowForTest first, second;
};

}  // namespace

// One packet per block kind goes through the same steps: decode, see that nothing has arrived yet,
// run the events, then check the single block received.
TEST_F(HongKongPosts, ARegisteredWindowTakesEachBlockKindFromItsQueue) {
    ASSERT_EQ(goods.RegisterGoodsWindow("02800", Id(first)), 1);
    struct Case {
        std::string packet;
        int kind;
        std::function<void(const HongKongWindowForTest::Received&)> check;
    };
    const Case cases[] = {
        {BrokerQueuePacket("02800", 'B', {"1234", "9999"}, 0x21), kBrokerQueueBlock,
         [](const auto& r) {
             const auto* block = reinterpret_cast<const HK_BROKER_QUEUE_BLOCK*>(r.bytes.data());
             EXPECT_EQ(block->side, 'B');
             EXPECT_EQ(block->count, 2);
             // The queue block keeps the unnamed broker by its number alone, so both brokers
             // count: 1234 is followed by its name and 9999 stands bare.
             EXPECT_EQ(r.brokerText, "1234DEMO,9999");
         }},
        {ShareValuePacket("02800", 4321, 0x22), kShareQuoteBlock,
         [](const auto& r) {
             const auto* block = reinterpret_cast<const HK_SHARE_QUOTE_BLOCK*>(r.bytes.data());
             EXPECT_STREQ(block->code, "02800");
             EXPECT_EQ(block->share.feedValue, 4321);
         }},
        {TeletextPacket("02800", 12, std::string(36, 'L') + "\x02", 0x23), kLongTextBlock,
         [](const auto& r) {
             const auto* block = reinterpret_cast<const HK_LONG_TEXT_BLOCK*>(r.bytes.data());
             // Compared by length, so the check does not depend on a closing zero after the 36
             // characters. The byte 2 sent after them comes out as the flag.
             EXPECT_EQ(std::string(block->longText, 36), std::string(36, 'L'));
             EXPECT_EQ(block->flag, 2);
         }},
        {TeletextPacket("02800", 15, PackedDigitText("12345P 8 2.5"), 0x24), kNoticeBlock,
         [](const auto& r) {
             const auto* block = reinterpret_cast<const HK_NOTICE_BLOCK*>(r.bytes.data());
             // Only the first four characters of 12345P belong to this field, and the 8 after the
             // space becomes the second word.
             EXPECT_EQ(std::string(block->firstFour, 4), "1234");
             EXPECT_EQ(block->secondWord, 8);
         }},
        {FiveLevelsPacket("02800", 'A', {{"25.300", "12"}, {"25.350", "7"}}, 0x25), kFiveLevelsBlock,
         [](const auto& r) {
             const auto* block = reinterpret_cast<const HK_FIVE_LEVELS*>(r.bytes.data());
             EXPECT_EQ(block->side, 'A');
             EXPECT_STREQ(block->prices[1], "25.350");
             // The count is padded with spaces to four characters, so 7 arrives with three spaces
             // behind it.
             EXPECT_STREQ(block->counts[1], "7   ");
         }},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty list, so the size of 1 checked below belongs to this
        // packet alone.
        first.received.clear();
        EXPECT_GT(Decode(c.packet), 0) << c.kind;
        EXPECT_TRUE(first.received.empty()) << "posted, not sent";
        ASSERT_TRUE(ProcessEventsUntil([&] { return !first.received.empty(); })) << c.kind;
        ASSERT_EQ(first.received.size(), 1u) << c.kind;
        EXPECT_EQ(first.received[0].kind, c.kind);
        c.check(first.received[0]);
    }
    // The second window exists but was never registered, so none of the blocks may reach it.
    EXPECT_TRUE(second.received.empty());
}

// Covers three ways a block can miss its window: the window was unregistered, it was destroyed
// with the block still queued, or it was destroyed before the block was posted.
TEST_F(HongKongPosts, NothingReachesAnUnregisteredWindowAndAGoneWindowsBlocksAreFreed) {
    ASSERT_EQ(goods.RegisterGoodsWindow("02800", Id(first)), 1);
    ASSERT_EQ(goods.RegisterGoodsWindow("02800", Id(second)), 1);
    EXPECT_EQ(goods.UnregisterGoodsWindow(Id(second)), 1);
    // Posted while the window lived, taken after it went.
    EXPECT_GT(Decode(ShareValuePacket("02800", 1, 0x21)), 0);
    // The window goes without being unregistered, so the tables still list it when the next packet
    // is decoded. That decode must succeed all the same.
    first.Destroy();
    // Posted after it went.
    EXPECT_GT(Decode(BrokerQueuePacket("02800", 'A', {"1234"}, 0x22)), 0);
    ProcessPendingEvents();
    EXPECT_TRUE(first.received.empty());
    EXPECT_TRUE(second.received.empty());
    // An empty queue shows that messages for the destroyed window were taken out and not left
    // waiting.
    EXPECT_EQ(QueuedEventCount(), 0) << "the blocks went with their messages";
    // A post to no window says so (its block is freed at once).
    auto* block = new HK_BROKER_QUEUE_BLOCK{};
    // The text is a separate allocation owned by the block, zeroed so that it reads as an empty
    // string. The test frees neither, because the post takes over both even when it fails.
    block->text = new char[kBrokerQueueTextSize]();
    EXPECT_FALSE(PostHongKongBlock(Id(first), kBrokerQueueBlock, block));
}
