#pragma once
// The plain reference of the feed benchmarks: frames cut and unstuffed with
// memchr alone, over a stream held in memory.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "feed/FrameStuffing.h"

// What every frame costs its taker, in the reference and in the project.
struct FrameSink {
    int64_t frames = 0;
    uint32_t sum = 0;
    void Take(const uint8_t* frame, int length) {
        ++frames;
        sum += frame[length - 1];
    }
};

// The plain reference: memchr to the frame's start, to its zero and to each
// escape, the runs between escapes copied whole; `take` gets each frame with
// its zero counted.
template <typename Take>
void MemchrFrames(std::string_view stream, Take&& take) {
    static const uint8_t kEscaped[4] = {0, 0xFF, 0x00, 0xFE};
    uint8_t frame[kFrameBufferSize];
    const auto* at = reinterpret_cast<const uint8_t*>(stream.data());
    const uint8_t* const end = at + stream.size();
    while (at < end) {
        const auto* start = static_cast<const uint8_t*>(std::memchr(at, 0xFF, end - at));
        if (start == nullptr) break;
        const auto* zero = static_cast<const uint8_t*>(std::memchr(start, 0x00, end - start));
        if (zero == nullptr) break;
        int length = 0;
        for (const uint8_t* p = start; p < zero;) {
            const auto* escape = static_cast<const uint8_t*>(std::memchr(p, 0xFE, zero - p));
            const uint8_t* runEnd = escape ? escape : zero;
            std::memcpy(frame + length, p, runEnd - p);
            length += static_cast<int>(runEnd - p);
            p = runEnd;
            if (escape) {
                frame[length++] = kEscaped[p[1] & 3];
                p += 2;
            }
        }
        frame[length] = 0;
        take(frame, length + 1);
        at = zero + 1;
    }
}

inline void MemchrUnstuff(std::string_view stream, FrameSink& sink) {
    MemchrFrames(stream, [&sink](const uint8_t* frame, int length) { sink.Take(frame, length); });
}
