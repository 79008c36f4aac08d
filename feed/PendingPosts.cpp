#include "feed/PendingPosts.h"

#include <bit>
#include <cstring>

bool CPendingPosts::ClaimLocked(const Key& key, const std::atomic<bool>** flag) {
    std::lock_guard guard(lock_);
    std::atomic<bool>& pending = keys_.try_emplace(key, false).first->second;
    *flag = &pending;
    if (pending.load(std::memory_order_relaxed)) return false;
    pending.store(true, std::memory_order_relaxed);
    ++pending_;
    return true;
}

bool CPendingPosts::Claim(uint32_t number, intptr_t wParam, intptr_t lParam, const FeedUpdateBlock* block) {
    const std::atomic<bool>* flag;
    return ClaimLocked(KeyOf(number, wParam, lParam, block), &flag);
}

void CPendingPosts::Release(uint32_t number, intptr_t wParam, intptr_t lParam, const FeedUpdateBlock* block) {
    {
        std::lock_guard guard(lock_);
        const auto found = keys_.find(KeyOf(number, wParam, lParam, block));
        if (found == keys_.end() || !found->second.load(std::memory_order_relaxed)) return;
        found->second.store(false, std::memory_order_relaxed);
        --pending_;
    }
    // NOTE: pairs with the fence of a Claimer's quick answer: either that
    // answer sees the flag cleared, or what its thread wrote before it is
    // seen by what the frame reads after this.
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

size_t CPendingPosts::Count() const {
    std::lock_guard guard(lock_);
    return pending_;
}

bool CPendingPosts::Claimer::Claim(uint32_t number, intptr_t wParam, intptr_t lParam,
                                   const FeedUpdateBlock* block) {
    const Key key = KeyOf(number, wParam, lParam, block);
    const uint64_t mixed = (key.head ^ (key.tail * 0x9E3779B97F4A7C15ull) ^ (uint64_t(number) << 32) ^
                            (uint64_t(wParam) * 0xC2B2AE3D27D4EB4Full) ^ uint64_t(lParam)) *
                           0x9E3779B97F4A7C15ull;
    static_assert(std::has_single_bit(kSlots));
    Seen& seen = seen_[mixed >> (64 - std::countr_zero(kSlots))];
    const bool same = seen.flag != nullptr && seen.key == key;
    if (same) {
        // The changes this thread made before it are ordered against the
        // frame's release (see Release).
        std::atomic_thread_fence(std::memory_order_seq_cst);
        if (seen.flag->load(std::memory_order_relaxed)) return false;
    }
    seen.key = key;
    return posts_.ClaimLocked(key, &seen.flag);
}
