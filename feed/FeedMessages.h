#pragma once
// The window messages the feed threads send to the main frame, and how they
// reach it: feed/ knows no window, so the main frame registers the functions
// that post and send for it.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

constexpr uint32_t WM_AGENT_REPLY = 0x12;
constexpr uint32_t WM_FEED_UPDATE = 0x424;
constexpr uint32_t WM_NEWS_UPDATE = 0x425;
constexpr uint32_t WM_RESEND_CODES = 0x427;
constexpr uint32_t WM_INVALIDATE = 0x1511;
constexpr uint32_t WM_PROMPT_USER = 0x1512;
constexpr uint32_t WM_AUTO_RECONNECT = 0x1520;

// wParam of WM_AGENT_REPLY; its lParam is 1 accepted, 0 failed, -1 logged in elsewhere.
constexpr intptr_t kAgentReplyParameter = 18;
// wParam of WM_INVALIDATE.
constexpr intptr_t kShowBusyWindow = 0;
constexpr intptr_t kHideBusyWindow = 1;
// How long the data thread waits for the main frame to take an agent reply.
constexpr int kAgentReplyTimeoutMs = 10000;

// The payload of WM_FEED_UPDATE: 15 bytes, the code at 0 (up to six
// characters, zero-padded) and a 32-bit integer at byte 7.
struct FeedUpdateBlock {
    uint8_t bytes[15] = {};

    std::string_view Code() const {
        const auto* text = reinterpret_cast<const char*>(bytes);
        return {text, strnlen(text, 6)};
    }
    void SetCode(std::string_view code) {
        std::memset(bytes, 0, 7);
        std::memcpy(bytes, code.data(), code.size() < 6 ? code.size() : 6);
    }
    int32_t Value() const {
        int32_t value;
        std::memcpy(&value, bytes + 7, sizeof value);
        return value;
    }
    void SetValue(int32_t value) { std::memcpy(bytes + 7, &value, sizeof value); }
    // The whole block: the code of `code` (eight readable bytes, or null for
    // none) cut at its first zero and at six characters, and the value.
    // NOTE: in a word and three narrower stores (bytes 0 to 7, 8 to 11, 12
    // and 13, 14) that loads of the same places and widths take at once;
    // byte stores read back in words make each load wait.
    void Set(const char* code, int32_t value) {
        uint64_t head = 0;
        if (code) {
            std::memcpy(&head, code, sizeof head);
            int length = 0;
            while (length < 6 && ((head >> (8 * length)) & 0xFF) != 0) ++length;
            head = length == 0 ? 0 : head & (~uint64_t{0} >> (64 - 8 * length));
        }
        const auto bits = static_cast<uint32_t>(value);
        head |= uint64_t{bits} << 56;
        const uint32_t rest = bits >> 8;
        const uint16_t zeros = 0;
        std::memcpy(bytes, &head, sizeof head);
        std::memcpy(bytes + 8, &rest, sizeof rest);
        std::memcpy(bytes + 12, &zeros, sizeof zeros);
        bytes[14] = 0;
    }
};
static_assert(sizeof(FeedUpdateBlock) == 15);

// One posted message. The block, when there is one, belongs to the message
// and is freed with it whether or not a window took it.
struct FeedWindowMessage {
    uint32_t number = 0;
    intptr_t wParam = 0;
    intptr_t lParam = 0;
    std::unique_ptr<FeedUpdateBlock> block;
};

enum class BusyWindowState { Missing, Hidden, Visible };

class CPendingPosts;

// What the main frame registers for the feed threads. An empty function
// means there is no main frame window: nothing is posted or sent.
struct MainFrameLink {
    std::function<void(FeedWindowMessage message)> post;
    // Sends and waits for the window to handle it, at most timeoutMs.
    std::function<void(uint32_t number, intptr_t wParam, intptr_t lParam, int timeoutMs)> send;
    // Asked from the data thread, so the frame answers from a thread-safe state.
    std::function<BusyWindowState()> busyWindow;
    // The frame releases each key as it takes the message; without it every
    // update is posted.
    CPendingPosts* pending = nullptr;  // Not owned.
};
