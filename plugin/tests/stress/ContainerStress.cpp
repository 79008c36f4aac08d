#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "plugin/vq/Container.h"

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
                int key = (i * 7 + t) % kKeys;
                switch ((i + t) % 4) {
                    case 0: map.set(key, std::to_string(i)); break;
                    case 1: map.visit(key, [&](const int&, std::string& v) { v += "x"; ++visits; }); break;
                    case 2: map.take(key); break;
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
    EXPECT_EQ(queue.try_pop(), nullptr);
}

}  // namespace
