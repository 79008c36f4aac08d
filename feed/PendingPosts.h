#pragma once
// The data thread's posts to the main frame, at most one in flight per key:
// the message number, its parameters and, for a feed update, the block's
// code and value. A key stays pending from its post until the frame takes
// the message, and changes meanwhile post nothing: the frame reads the
// latest state from the store when it acts. So however fast the feed runs,
// the frame's queue holds at most one message per key.
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>

#include "feed/FeedMessages.h"

class CPendingPosts {
public:
    // True when the message's key was not pending: the caller posts it, and
    // the key is pending from now on.
    bool Claim(uint32_t number, intptr_t wParam, intptr_t lParam, const FeedUpdateBlock* block);
    // The frame took a message; called before it acts, so a change made
    // while it acts posts again. A key that is not pending is ignored.
    void Release(uint32_t number, intptr_t wParam, intptr_t lParam, const FeedUpdateBlock* block);
    size_t Count() const;

private:
    struct Key {
        uint32_t number;
        intptr_t wParam;
        intptr_t lParam;
        std::array<uint8_t, sizeof(FeedUpdateBlock)> block;
        auto operator<=>(const Key&) const = default;
    };
    static Key KeyOf(uint32_t number, intptr_t wParam, intptr_t lParam, const FeedUpdateBlock* block);

    mutable std::mutex lock_;
    std::set<Key> pending_;
};
