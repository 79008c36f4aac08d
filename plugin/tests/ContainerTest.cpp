/*
 * Exercises the locked containers: a keyed table that can be unique or, with its third template
 * argument true, keep equal keys, and a queue that can merge waiting items. Missing keys and empty
 * queues are reported through false or a null pointer, and callbacks run only for entries that
 * exist. The walks go in key order, forwards or backwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/vq/Container.h"

namespace {
using Map = vq::container::map<int, std::string>;

TEST(PluginContainer, SetReplacesAndTellsWhetherTheKeyWasNew) {
    Map map;
    EXPECT_TRUE(map.set(1, "a"));
    EXPECT_FALSE(map.set(1, "b"));
    EXPECT_EQ(map.size(), 1u);
    std::string seen;
    EXPECT_TRUE(map.visit(1, [&](const int&, std::string& v) { seen = v; }));
    EXPECT_EQ(seen, "b");
    // The callback fails the test if it is called for a missing key.
    EXPECT_FALSE(map.visit(2, [&](const int&, std::string&) { ADD_FAILURE(); }));
}

TEST(PluginContainer, TakeMovesTheValueOutOrGivesNothing) {
    Map map;
    map.set(3, "x");
    // A miss gives null and leaves the table as it was.
    EXPECT_EQ(map.take(4), nullptr);
    EXPECT_EQ(map.size(), 1u);
    auto taken = map.take(3);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, "x");
    EXPECT_FALSE(map.contains(3));
}

TEST(PluginContainer, WalksCountFromOneAndStopAfterTheCallbackThatSaysSo) {
    Map map;
    for (int k : {5, 1, 3, 9}) map.set(k, std::to_string(k));
    struct Case {
        bool reverse;
        int stopAt;
        std::vector<int> keys;
    } cases[] = {
        {false, 0, {1, 3, 5, 9}},
        {false, 2, {1, 3}},
        {true, 0, {9, 5, 3, 1}},
        {true, 3, {9, 5, 3}},
    };
    for (const Case& c : cases) {
        std::vector<int> keys;
        std::vector<int> indexes;
        auto walk = [&](const int& k, std::string&, const int& index, bool& stop) {
            keys.push_back(k);
            indexes.push_back(index);
            // Indexes start at 1, so a stopAt of 0 matches none and the walk runs to its end. The
            // entry that sets stop has already been visited: backwards with stopAt 3 gives 9, 5,
            // 3.
            stop = index == c.stopAt;
        };
        if (c.reverse)
            map.for_each_reverse(walk);
        else
            map.for_each(walk);
        EXPECT_EQ(keys, c.keys) << c.reverse << " " << c.stopAt;
        // The index counts steps, not places in the table, so it rises from 1 in the reverse walk
        // as well.
        for (size_t i = 0; i < indexes.size(); ++i) EXPECT_EQ(indexes[i], static_cast<int>(i + 1));
    }
}

TEST(PluginContainer, VisitAndEraseRemovesOnlyAPresentKey) {
    Map map;
    map.set(1, "a");
    EXPECT_FALSE(map.visit_and_erase(2, [](const int&, std::string&) {}));
    EXPECT_TRUE(map.visit_and_erase(1, [](const int&, std::string& v) { EXPECT_EQ(v, "a"); }));
    EXPECT_EQ(map.size(), 0u);
}

TEST(PluginContainer, AMultiTableKeepsEqualKeys) {
    vq::container::map<std::string, int, true> table;
    table.insert("10:00", 1);
    table.insert("10:00", 2);
    table.insert("09:00", 3);
    EXPECT_EQ(table.size(), 3u);
    std::vector<int> values;
    table.for_each_reverse([&](const std::string&, int& v, const int&, bool&) { values.push_back(v); });
    ASSERT_EQ(values.size(), 3u);
    // Only 09:00 is checked, as last in reverse; the order of the two 10:00 entries is left open.
    EXPECT_EQ(values.back(), 3);
}

TEST(PluginContainer, ACopySharesTheSourcesLock) {
    Map source;
    source.set(1, "a");
    Map copy(source);
    // The same mutex object serves both, so a lock taken through one container also holds off
    // users of the other.
    EXPECT_EQ(&copy.Mutex(), &source.Mutex());
    EXPECT_TRUE(copy.contains(1));
}

TEST(PluginContainer, TryPopOnAnEmptyQueueGivesNothingAtOnce) {
    vq::container::queue<int> queue;
    EXPECT_EQ(queue.try_pop(), nullptr);
    queue.push(4);
    queue.push(5);
    EXPECT_EQ(*queue.try_pop(), 4);
    EXPECT_EQ(*queue.try_pop(), 5);
    EXPECT_EQ(queue.try_pop(), nullptr);
}

TEST(PluginContainer, CoalescedPushReplacesInPlaceAndBoundsTheQueue) {
    struct Item {
        int code;
        int price;
    };
    vq::container::queue<Item> queue;
    auto push = [&](Item item) {
        queue.push_coalesced(item, 3, [&](const Item& queued) { return queued.code == item.code; });
    };
    push({1, 10});
    push({2, 20});
    push({1, 11});  // replaces code 1 where it waits
    EXPECT_EQ(queue.size(), 2u);
    push({3, 30});
    push({4, 40});  // past the bound: the oldest goes
    EXPECT_EQ(queue.size(), 3u);
    std::vector<std::pair<int, int>> order;
    while (auto item = queue.try_pop()) order.emplace_back(item->code, item->price);
    // Code 1 kept its front place when its price became 11, so it was the oldest when code 4
    // arrived. Had it moved to the back, code 2 would have been dropped instead.
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{2, 20}, {3, 30}, {4, 40}}));
}

}  // namespace
