/*
 * Posts Hong Kong data blocks to a window and ties each block's life to its message.
 */
#include "app/HongKongPosts.h"

#include <memory>

#include "feed/HongKongGoods.h"
#include "platform/ui/Messaging.h"

namespace {

// Frees the block with the message's payload, whatever became of the message.
class HongKongBlockOwner {
public:
    HongKongBlockOwner(int kind, void* block) : kind_(kind), block_(block) {}
    // A copy would free the same block twice.
    HongKongBlockOwner(const HongKongBlockOwner&) = delete;
    HongKongBlockOwner& operator=(const HongKongBlockOwner&) = delete;
    ~HongKongBlockOwner() { FreeHKBlock(kind_, block_); }

private:
    int kind_;
    void* block_;
};

}  // namespace

bool PostHongKongBlock(HongKongWindow window, int kind, void* block) {
    // The block is given up here even when the result is false: the owner already holds it, so the
    // caller must not free it.
    auto owner = std::make_unique<HongKongBlockOwner>(kind, block);
    return platform::ui::PostMessage(platform::ui::WindowHandle{window}, WM_HK_DATA,
                                     static_cast<platform::ui::WParam>(kind), reinterpret_cast<platform::ui::LParam>(block),
                                     platform::ui::Payload(std::move(owner)));
}

void LinkHongKongPosts() { TheHongKongGoods().SetPoster(PostHongKongBlock); }
