#pragma once
// The data thread's posts to the main frame, at most one in flight per key:
// the message number, its parameters and, for a feed update, the block's
// code and value. A key stays pending from its post until the frame takes
// the message, and changes meanwhile post nothing: the frame reads the
// latest state from the store when it acts. So however fast the feed runs,
// the frame's queue holds at most one message per key.
#include <array>
#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>

#include "feed/FeedMessages.h"

class CPendingPosts {
    // NOTE: the block's 15 bytes as two words (bytes 0 to 7, 8 to 14), read
    // in the widths FeedUpdateBlock::Set writes them, so that a key made of a
    // block just filled waits for no store.
    struct Key {
        uint32_t number;
        intptr_t wParam;
        intptr_t lParam;
        uint64_t head;
        uint64_t tail;
        auto operator<=>(const Key&) const = default;
    };

public:
    // True when the message's key was not pending: the caller posts it, and
    // the key is pending from now on. Any thread.
    bool Claim(uint32_t number, intptr_t wParam, intptr_t lParam, const FeedUpdateBlock* block);
    // The frame took a message; called before it acts, so a change made
    // while it acts posts again. A key that is not pending is ignored.
    void Release(uint32_t number, intptr_t wParam, intptr_t lParam, const FeedUpdateBlock* block);
    size_t Count() const;

    // One thread's claims, most of them without the lock: the keys it met
    // are kept with their pending flags, and a key still pending answers at
    // once. Made and used by one thread only; the set outlives it.
    class Claimer {
    public:
        explicit Claimer(CPendingPosts& posts) : posts_(posts) {}
        bool Claim(uint32_t number, intptr_t wParam, intptr_t lParam, const FeedUpdateBlock* block);

    private:
        struct Seen {
            Key key{};
            const std::atomic<bool>* flag = nullptr;
        };
        // NOTE: two keys on one slot take the lock in turn: with 128 slots a
        // tenth of the bench's claims did (its 8 codes' few dozen keys), with
        // 1,024 only each key's first claim after the frame took it.
        static constexpr size_t kSlots = 1024;
        CPendingPosts& posts_;
        std::array<Seen, kSlots> seen_{};
    };

private:
    static Key KeyOf(uint32_t number, intptr_t wParam, intptr_t lParam, const FeedUpdateBlock* block) {
        static_assert(sizeof(FeedUpdateBlock) == 15);
        Key key{number, wParam, lParam, 0, 0};
        if (!block) return key;
        uint32_t low;
        uint16_t middle;
        std::memcpy(&key.head, block->bytes, sizeof key.head);
        std::memcpy(&low, block->bytes + 8, sizeof low);
        std::memcpy(&middle, block->bytes + 12, sizeof middle);
        key.tail = low | uint64_t{middle} << 32 | uint64_t{block->bytes[14]} << 48;
        return key;
    }
    // The claim under the lock; `flag` receives the key's pending flag.
    bool ClaimLocked(const Key& key, const std::atomic<bool>** flag);

    mutable std::mutex lock_;
    // NOTE: a key once claimed keeps its entry, and so its flag's address
    // that a Claimer keeps, for the set's life; `pending_` counts the flags
    // that are set. The keys are bounded by the codes times the kinds.
    std::map<Key, std::atomic<bool>> keys_;
    size_t pending_ = 0;
};
