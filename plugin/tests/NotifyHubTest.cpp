/*
 * Tests the hub that carries notices from any poster to the registered listeners over two
 * channels, market and business. Posting only queues a notice; delivery happens later on another
 * thread, so the tests wait on the listener's condition variable before they compare. A notice
 * travels as one run of bytes, an 8-byte id followed by the payload, and the listener records it
 * as "id:payload".
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "plugin/vq/NotifyHub.h"

namespace {

// Records the notices of both channels.
class Listener : public vq::Notify {
public:
    void OnBusinessNotice(const char* notice, int length) override { Record(business, notice, length); }
    void OnMarketNotice(const char* notice, int length) override { Record(market, notice, length); }

    // The vector passed must be one of this listener's own, because only this listener's mutex is
    // held while its size is read.
    bool WaitFor(const std::vector<std::string>& of, size_t count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return of.size() >= count; });
    }
    std::vector<std::string> Market() {
        std::lock_guard lock(mutex);
        return market;
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> market;
    std::vector<std::string> business;

private:
    void Record(std::vector<std::string>& into, const char* notice, int length) {
        std::lock_guard lock(mutex);
        into.push_back(std::to_string(vq::NoticeId(notice, length)) + ":" +
                       std::string(vq::NoticePayload(notice, length)));
        changed.notify_all();
    }
};

TEST(PluginNotifyHub, MarketNoticesArriveInPostingOrder) {
    vq::NotifyHub hub;
    Listener listener;
    hub.Register(&listener, "listener");
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        hub.Post(vq::NOTICE_SELECTION, std::to_string(i), vq::MarketChannel);
        expected.push_back(std::to_string(vq::NOTICE_SELECTION) + ":" + std::to_string(i));
    }
    ASSERT_TRUE(listener.WaitFor(listener.market, 300));
    EXPECT_EQ(listener.Market(), expected);
    hub.Unregister(&listener);
}

TEST(PluginNotifyHub, NoticesGoOnlyWhereTheyBelong) {
    vq::NotifyHub hub;
    Listener both, marketOnly, broken;
    broken.markers[1] = 0;  // a listener whose marker words do not hold is skipped
    hub.Register(&both, "both");
    hub.Register(&broken, "broken");
    // Entered in the market table alone, so the business notices below must pass it by.
    hub.marketListeners.set(&marketOnly, "market only");
    // 2 is neither channel, so this notice must reach nobody.
    hub.Post(7, "dropped", 2);
    hub.Post(vq::NOTICE_PROGRESS, "-5", vq::BusinessChannel);
    hub.Post(vq::NOTICE_QUOTE, "q", vq::MarketChannel);
    hub.Post(0x1080, "", vq::BusinessChannel);
    ASSERT_TRUE(both.WaitFor(both.business, 2));
    ASSERT_TRUE(both.WaitFor(both.market, 1));
    ASSERT_TRUE(marketOnly.WaitFor(marketOnly.market, 1));
    // The listeners are declared after the hub and so are destroyed before it; leaving one
    // registered would leave the hub with a dead pointer.
    hub.Unregister(&both);
    hub.Unregister(&broken);
    hub.marketListeners.take(&marketOnly);
    // Ids are recorded in decimal: 65536 is 0x10000 and 4224 is 0x1080, whose payload is empty.
    EXPECT_EQ(both.business, (std::vector<std::string>{"65536:-5", "4224:"}));
    EXPECT_EQ(both.market, (std::vector<std::string>{"65538:q"}));
    EXPECT_EQ(marketOnly.market, both.market);
    EXPECT_TRUE(marketOnly.business.empty());
    EXPECT_TRUE(broken.market.empty());
    EXPECT_TRUE(broken.business.empty());
}

TEST(PluginNotifyHub, ANoticeWithNoListenerIsConsumed) {
    vq::NotifyHub hub;
    hub.Post(1, "nobody", vq::MarketChannel);
    // Waits about 5 seconds at least for the queue to empty, so that the late listener is not
    // there yet when the first notice is taken.
    for (int i = 0; i < 1000 && hub.marketQueue.size() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(hub.marketQueue.size(), 0u);
    Listener late;
    hub.Register(&late, "late");
    hub.Post(2, "later", vq::MarketChannel);
    ASSERT_TRUE(late.WaitFor(late.market, 1));
    hub.Unregister(&late);
    EXPECT_EQ(late.market, (std::vector<std::string>{"2:later"}));
}

TEST(PluginNotifyHub, TheNoticeBytesAreTheLittleEndianIdThenThePayload) {
    const char bytes[] = "\x02\x00\x01\x00\x00\x00\x00\x00pay";
    // Eight id bytes and three of payload make 11; the array's closing NUL is left out. The bytes
    // 02 00 01 00 read from the low end give 0x10002.
    EXPECT_EQ(vq::NoticeId(bytes, 11), 0x10002u);
    EXPECT_EQ(vq::NoticePayload(bytes, 11), "pay");
    // Seven bytes cannot hold an id, so the result is 0.
    EXPECT_EQ(vq::NoticeId(bytes, 7), 0u);
}

}  // namespace
