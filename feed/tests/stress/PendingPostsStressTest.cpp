#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "feed/PendingPosts.h"

namespace {

constexpr int kCodes = 6;

FeedUpdateBlock BlockOf(int code) {
    FeedUpdateBlock block;
    block.SetCode("IF16" + std::to_string(10 + code));
    return block;
}

// The frame's message queue, as the platform's posting gives it.
struct Queue {
    std::mutex lock;
    std::condition_variable posted;
    std::deque<int> codes;
    bool closed = false;
};

}  // namespace

// A data thread changes each code's quote and claims its update, without the
// lock while it is pending; the frame takes each message, releases its key
// and reads the quote. The last change of every code is either posted or
// read by the frame after a release.
TEST(PendingPostsStress, TheLastChangeOfEveryKeyReachesTheFrame) {
    constexpr int kChanges = 200000;
    CPendingPosts pending;
    std::atomic<int> quotes[kCodes];
    for (auto& quote : quotes) quote.store(0);
    int seen[kCodes] = {};
    Queue queue;
    std::thread frame([&] {
        for (;;) {
            std::unique_lock guard(queue.lock);
            queue.posted.wait(guard, [&] { return queue.closed || !queue.codes.empty(); });
            if (queue.codes.empty()) return;
            const int code = queue.codes.front();
            queue.codes.pop_front();
            guard.unlock();
            const FeedUpdateBlock block = BlockOf(code);
            pending.Release(WM_FEED_UPDATE, 0, 1, &block);
            seen[code] = quotes[code].load(std::memory_order_acquire);
        }
    });
    std::thread data([&] {
        CPendingPosts::Claimer claimer(pending);
        for (int change = 1; change <= kChanges; ++change) {
            const int code = change % kCodes;
            quotes[code].store(change, std::memory_order_release);
            const FeedUpdateBlock block = BlockOf(code);
            if (!claimer.Claim(WM_FEED_UPDATE, 0, 1, &block)) continue;
            std::lock_guard guard(queue.lock);
            queue.codes.push_back(code);
            queue.posted.notify_one();
        }
        std::lock_guard guard(queue.lock);
        queue.closed = true;
        queue.posted.notify_one();
    });
    data.join();
    frame.join();
    for (int code = 0; code < kCodes; ++code) EXPECT_EQ(seen[code], kChanges - (kChanges - code) % kCodes) << code;
    EXPECT_EQ(pending.Count(), 0u);
}

// Claims of one key from two threads, each with its own Claimer, while the
// frame releases it: it is never posted twice without a release between.
TEST(PendingPostsStress, AKeyIsNeverPostedTwiceWhileItIsPending) {
    constexpr int kClaims = 100000;
    CPendingPosts pending;
    std::atomic<int> inFlight{0};
    std::atomic<int> twice{0};
    std::atomic<bool> done{false};
    const FeedUpdateBlock block = BlockOf(0);
    auto claim = [&] {
        CPendingPosts::Claimer claimer(pending);
        for (int i = 0; i < kClaims; ++i)
            if (claimer.Claim(WM_FEED_UPDATE, 0, 1, &block) && inFlight.fetch_add(1) != 0) ++twice;
    };
    std::thread frame([&] {
        while (!done.load()) {
            if (inFlight.load() == 0) continue;
            inFlight.fetch_sub(1);
            pending.Release(WM_FEED_UPDATE, 0, 1, &block);
        }
    });
    std::thread first(claim);
    std::thread second(claim);
    first.join();
    second.join();
    done = true;
    frame.join();
    EXPECT_EQ(twice.load(), 0);
    EXPECT_EQ(pending.Count(), static_cast<size_t>(inFlight.load()));
}
