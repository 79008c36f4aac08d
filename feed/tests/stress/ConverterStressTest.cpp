// The converter's structures that the data thread writes while the
// user-interface thread reads or closes them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "../ConverterFixture.h"
#include "feed/RecentTitleRing.h"
#include "testing/FeedPacketEncoder.h"

namespace {

std::atomic<bool> panelOpen{false};
std::atomic<int> lateQuotes{0};
std::atomic<int> quotes{0};

int CountQuote(int, const shared::Quote*) {
    if (!panelOpen) ++lateQuotes;
    ++quotes;
    return 0;
}

class PluginQuoteLinkStress : public ConverterFixture {};

}  // namespace

// Once the panel's Close returns, the data thread calls into it no more.
TEST_F(PluginQuoteLinkStress, ClosedPluginIsNeverCalledWhileTheFeedPushes) {
    PluginCodeList.Add(kSilver);
    quotes = 0;
    lateQuotes = 0;
    panelOpen = true;
    ThePluginQuoteLink().Open(CountQuote);
    Feed(QuotePricePacket('i', kSilver, {{1, "4000"}}, 0x2E));
    ASSERT_EQ(quotes, 1) << "an open panel gets its quotes";
    std::atomic<bool> done{false};
    std::thread feed([&] {
        for (int i = 0; i < 20000; ++i) Feed(QuotePricePacket('i', kSilver, {{1, std::to_string(4000 + i % 50)}}, 0x2E));
        done = true;
    });
    while (!done) {
        panelOpen = true;
        ThePluginQuoteLink().Open(CountQuote);
        std::this_thread::yield();
        ThePluginQuoteLink().Close();
        panelOpen = false;
    }
    feed.join();
    EXPECT_EQ(lateQuotes, 0);
}

// A view reading the tick ring sees every tick once, in order, however the
// writer and the reader interleave.
TEST(TickRingStress, ReaderKeepingUpSeesEveryTickInOrder) {
    CQXMiddleBuf ring;
    ring.SetCapacity(100);
    ASSERT_TRUE(ring.Alloc());
    constexpr int kTicks = 200000;
    std::atomic<int> written{0};
    std::thread writer([&] {
        for (int i = 1; i <= kTicks; ++i) {
            // Never more than a ring ahead of the reader, so nothing is lost.
            while (i > written.load() + 90) std::this_thread::yield();
            TIK tick{};
            tick.price = i;
            ring.Put(&tick);
        }
    });
    std::vector<TIK> buffer(100);
    int cursor = -1;
    int expected = 1;
    while (expected <= kTicks) {
        const int count = ring.Get(buffer.data(), &cursor);
        for (int k = 0; k < count; ++k) ASSERT_EQ(buffer[k].price, expected++);
        written = expected - 1;
    }
    writer.join();
    EXPECT_EQ(ring.GetCount(), 100);
}

// A reader copying titles while the feed adds them gets whole titles only.
TEST(RecentTitleRingStress, CopiedTitlesAreWhole) {
    CRecentTitleRing ring;
    std::atomic<bool> reading{false};
    std::atomic<bool> done{false};
    std::thread feed([&] {
        while (!reading) std::this_thread::yield();
        for (int i = 0; i < 50000; ++i) {
            NEWS_TITLE title{};
            std::memset(title.title, 'a' + i % 26, sizeof title.title);
            title.category = static_cast<char>('a' + i % 26);
            ring.Add(title, 25000);
        }
        done = true;
    });
    int64_t copied = 0;
    reading = true;
    // The pass that starts after the feed has finished sees a full ring, so
    // the count cannot stay 0 however the threads were scheduled.
    bool feedFinished = false;
    do {
        feedFinished = done;
        for (const NEWS_TITLE& title : ring.CopyTitles(0, CRecentTitleRing::kSlots)) {
            for (const char c : title.title) ASSERT_EQ(c, title.category);
            ++copied;
        }
    } while (!feedFinished);
    feed.join();
    EXPECT_GT(copied, 0);
}
