#pragma once
// The process-wide state of the two packet decoders: the mark set by their
// start-up and the two-digit value of the server-time record. Written on the
// user-interface thread before the data thread runs, read by the data thread.
#include <atomic>
#include <cstdint>

struct FeedDecoderState {
    static constexpr char kInitialisedMark = 'U';
    std::atomic<char> mark{0};
    std::atomic<int16_t> twoDigitValue{0};

    bool IsInitialised() const { return mark == kInitialisedMark; }
};

inline FeedDecoderState g_QuoteDecoderState;
inline FeedDecoderState g_RecordDecoderState;
