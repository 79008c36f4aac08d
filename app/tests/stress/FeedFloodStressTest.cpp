#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "../FrameFixture.h"
#include "chart/ChartMessages.h"
#include "chart/PaneView.h"
#include "feed/ConverterStartup.h"
#include "market/ManageHistoryData.h"
#include "platform/ui/Messaging.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"

using namespace platform::ui;

namespace {

constexpr char kCode[] = "00700";

// A chart that takes a while over every update it is told of, as a view
// that composes on each one would; it keeps the price the store had then.
class SlowChart : public Window, public PaneView {
public:
    std::atomic<int32_t> shownPrice{0};
    Window& PaneWindow() override { return *this; }
    bool BindPane(const PaneBinding&) override { return true; }

protected:
    LResult OnMessage(uint32_t number, WParam wParam, LParam lParam) override {
        if (number != WM_QUOTE_UPDATE) return Window::OnMessage(number, wParam, lParam);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        tagQUOTE_SNAPSHOT snapshot{};
        if (TheStore().CopySnapshot(TheStore().FindCodeInfo(kCode), &snapshot)) shownPrice = snapshot.latestPrice;
        return 1;
    }
};

// The real frame with its feed threads and the converter, logged in to an
// agent server that floods one code with trades.
class FeedFloodTest : public AgentFrameTest {
protected:
    void SetUp() override {
        AgentFrameTest::SetUp();
        for (const char* file : {"newstype.dat", "TextInfo.ini", "menu.ini"})
            std::filesystem::copy_file(ShippedInstallFolder() / file, install.Path() / file);
        agent.SetOutgoingLimit(size_t{64} << 20);
        ASSERT_TRUE(chart.Create(nullptr, Rect::FromSize(0, 0, 200, 100), WS_POPUP));
        document.AddView(chart);
        TheStore().SetCodeActive(kCode, 1);
        // As at start-up: the converter is prepared once the login granted the markets.
        frame->SendMessage(WM_AUTO_RECONNECT);
        ASSERT_TRUE(ProcessEventsUntil([] { return g_nLinkState == 2 && g_bLoggedIn == 1; }, 10000));
        ASSERT_EQ(InitConver(1), kConverterReady);
    }
    void TearDown() override {
        document.RemoveView(chart.Handle());
        if (chart.Exists()) chart.Destroy();
        frame.reset();
        ExitConver();
        AgentFrameTest::TearDown();
    }
    static int32_t StorePrice() {
        tagQUOTE_SNAPSHOT snapshot{};
        TheStore().CopySnapshot(TheStore().FindCodeInfo(kCode), &snapshot);
        return snapshot.latestPrice;
    }

    SlowChart chart;
};

}  // namespace

// 100,000 trades of the shown code: the frame's queue stays short, the
// frame answers a message sent to it meanwhile, and the chart ends on the
// last trade's price.
TEST_F(FeedFloodTest, AFloodOfTradesLeavesTheFrameAnsweringAndItsQueueShort) {
    constexpr int kTrades = 100000;
    constexpr int32_t kFirstPrice = 300000;
    std::string flood = StuffFrame(ServerTimePacket("20261215", "1030", 0x25));
    for (int i = 0; i < kTrades; ++i) {
        const int second = i / 50;
        char time[8];
        std::snprintf(time, sizeof time, "%02d%02d%02d", 10, 30 + second / 60, second % 60);
        flood += StuffFrame(TradePacket(kCode, {{1, std::to_string(kFirstPrice + i)}, {3, "1"}}, time,
                                        static_cast<uint8_t>(i % 128)));
    }
    const int32_t lastPrice = kFirstPrice + kTrades - 1;

    std::atomic<bool> flooding{true};
    std::atomic<int64_t> mostQueued{0};
    std::atomic<size_t> mostPending{0};
    std::atomic<int> probes{0};
    std::atomic<int> unanswered{0};
    std::thread prober([&] {
        while (flooding) {
            // Any message the frame takes answers it; code 0 changes nothing.
            // NOTE: the bound is far above a loaded machine's scheduling stalls
            // and far below the minutes a frame recomposing per trade needs.
            if (!SendMessageTimeout(frame->Handle(), WM_PROMPT_USER, 0, 0, 20000)) ++unanswered;
            ++probes;
            mostQueued = std::max(mostQueued.load(), QueuedEventCount());
            mostPending = std::max(mostPending.load(), frame->FeedSession().PendingFeedPostCount());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    agent.SendToClient(flood);
    const bool arrived = ProcessEventsUntil(
        [&] { return agent.QueuedBytes() == 0 && StorePrice() == lastPrice && chart.shownPrice == lastPrice; },
        240000);
    flooding = false;
    prober.join();

    ASSERT_TRUE(arrived) << "store " << StorePrice() << ", chart " << chart.shownPrice;
    EXPECT_GT(probes, 0);
    EXPECT_EQ(unanswered, 0);
    // One update of the code at a time, besides the probe and a few others.
    EXPECT_LE(mostPending.load(), 3u);
    EXPECT_LE(mostQueued.load(), 16);
    EXPECT_EQ(document.LastCode().rfind(kCode, 0), 0u);
}
