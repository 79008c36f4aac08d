#include "feed/PendingPosts.h"

#include <cstring>

CPendingPosts::Key CPendingPosts::KeyOf(uint32_t number, intptr_t wParam, intptr_t lParam,
                                        const FeedUpdateBlock* block) {
    Key key{number, wParam, lParam, {}};
    if (block) std::memcpy(key.block.data(), block->bytes, key.block.size());
    return key;
}

bool CPendingPosts::Claim(uint32_t number, intptr_t wParam, intptr_t lParam, const FeedUpdateBlock* block) {
    const Key key = KeyOf(number, wParam, lParam, block);
    std::lock_guard guard(lock_);
    return pending_.insert(key).second;
}

void CPendingPosts::Release(uint32_t number, intptr_t wParam, intptr_t lParam, const FeedUpdateBlock* block) {
    const Key key = KeyOf(number, wParam, lParam, block);
    std::lock_guard guard(lock_);
    pending_.erase(key);
}

size_t CPendingPosts::Count() const {
    std::lock_guard guard(lock_);
    return pending_.size();
}
