#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "market/NewsTitleStore.h"

// The news job replaces the store's titles while a news view copies them
// out: a copy never holds titles of two different lists.
TEST(NewsTitleStoreStress, CopiesNeverMixTwoStoredLists) {
    CNewsTitleStore store(64);
    std::vector<NEWS_TITLE> lists[2];
    for (int k = 0; k < 2; ++k) {
        lists[k].resize(40 + 24 * k);
        for (NEWS_TITLE& title : lists[k]) title.id[0] = static_cast<char>('A' + k);
    }

    std::atomic<bool> done{false};
    std::thread job([&] {
        for (int i = 0; i < 20000; ++i) store.StoreTitles(lists[i % 2].data(), static_cast<int>(lists[i % 2].size()));
        done = true;
    });
    bool mixed = false;
    for (int reads = 0; !done || reads < 1000; ++reads) {
        const std::vector<NEWS_TITLE> copy = store.CopyTitles(0, 64);
        for (const NEWS_TITLE& title : copy)
            if (title.id[0] != copy.front().id[0]) mixed = true;
        if (!copy.empty() && copy.size() != lists[copy.front().id[0] - 'A'].size()) mixed = true;
    }
    job.join();
    EXPECT_FALSE(mixed);
}
