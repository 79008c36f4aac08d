/*
 * Runs the plug-in's map, queue and notification hub under several threads at once and checks what
 * must hold under any interleaving. The map may not outgrow its key range, the queue must keep
 * each producer's order and lose nothing, and the hub must go on serving a steady listener while
 * another comes and goes. Exact counts are asserted only for the queue, since timing decides the
 * rest.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "plugin/vq/Container.h"
#include "plugin/vq/NotifyHub.h"

namespace {

TEST(PluginContainerStress, WritersReadersAndTakersShareOneMap) {
    vq::container::map<int, std::string> map;
    constexpr int kKeys = 64;
    constexpr int kRounds = 2000;
    std::vector<std::thread> threads;
    std::atomic<int> visits{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                // 7 and 64 share no factor, so a thread runs through all 64 keys before one
                // repeats. Adding `t` to the switch gives the threads different operations in the
                // same round: in round 0 they set, visit, take and walk.
                int key = (i * 7 + t) % kKeys;
                switch ((i + t) % 4) {
                    case 0: map.set(key, std::to_string(i)); break;
                    case 1: map.visit(key, [&](const int&, std::string& v) { v += "x"; ++visits; }); break;
                    case 2: map.take(key); break;
                    // Stops the walk once the index passes 3, so leaving early is exercised as
                    // well.
                    default: map.for_each([&](const int&, std::string&, const int& index, bool& stop) { stop = index > 3; });
                }
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_LE(map.size(), static_cast<size_t>(kKeys));
}

TEST(PluginContainerStress, EveryPushedElementIsPoppedOnceInOrderPerProducer) {
    vq::container::queue<std::pair<int, int>> queue;
    constexpr int kProducers = 3;
    constexpr int kItems = 5000;
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&, p] {
            for (int i = 0; i < kItems; ++i) queue.push({p, i});
        });
    // Holds the number expected next from each producer. Producers may interleave freely, so order
    // is checked within each one and not across them.
    std::vector<int> next(kProducers, 0);
    int popped = 0;
    while (popped < kProducers * kItems) {
        if (auto item = queue.try_pop()) {
            ASSERT_EQ(item->second, next[item->first]);
            ++next[item->first];
            ++popped;
        } else {
            std::this_thread::yield();
        }
    }
    for (std::thread& producer : producers) producer.join();
    // All 15000 elements have been counted out, so one more here would be a duplicate.
    EXPECT_EQ(queue.try_pop(), nullptr);
}

}  // namespace

namespace {

class CountingListener : public vq::Notify {
public:
    void OnBusinessNotice(const char*, int) override { ++business; }
    void OnMarketNotice(const char*, int) override { ++market; }
    // Atomic because the test reads the counters while deliveries may still be running.
    std::atomic<int> business{0};
    std::atomic<int> market{0};
};

TEST(PluginNotifyHubStress, PostersAndListenersComingAndGoingShareTheHub) {
    vq::NotifyHub hub;
    CountingListener steady;
    hub.Register(&steady, "steady");
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 300; ++i) hub.Post(i, std::to_string(t), i % 2 ? vq::MarketChannel : vq::BusinessChannel);
        });
    threads.emplace_back([&] {
        for (int i = 0; i < 200; ++i) {
            // Lives for one turn of the loop only, so a delivery after Unregister returned would
            // touch a destroyed object.
            CountingListener passing;
            hub.Register(&passing, "passing");
            std::this_thread::yield();
            hub.Unregister(&passing);  // after this no delivery reaches it
        }
    });
    for (std::thread& thread : threads) thread.join();
    // Joining the posters does not mean their notices have been delivered, so this waits for one
    // on each channel, up to 2000 * 5 ms = 10 seconds.
    for (int i = 0; i < 2000 && (steady.market < 1 || steady.business < 1); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(steady.market.load(), 1);
    EXPECT_GE(steady.business.load(), 1);
    // `steady` was declared after `hub` and is destroyed before it, so it has to leave the hub
    // first.
    hub.Unregister(&steady);
}

}  // namespace
