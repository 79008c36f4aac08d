#include "feed/FrameStuffing.h"

#include <algorithm>
#include <cstring>

int UnstuffFrame(uint8_t* frame, int length) { return UnstuffFrameInto(frame, frame, length, kFrameBufferSize); }

int UnstuffFrameInto(uint8_t* frame, const uint8_t* source, int length, int dirtyBytes) {
    if (length <= 0 || length >= kFrameBufferSize) return 0;
    // Unstuffing only shortens, so the output can be written over the input:
    // the runs between escapes move as blocks, found with memchr.
    const auto* escape = static_cast<const uint8_t*>(std::memchr(source, kFrameEscape, length));
    int runEnd = escape ? static_cast<int>(escape - source) : length;
    std::memmove(frame, source, runEnd);
    int out = runEnd;
    int at = runEnd;
    while (at < length) {
        // At an escape; a second 0xFE keeps it, one at the end is dropped.
        do {
            ++at;
        } while (at < length && source[at] == kFrameEscape);
        if (at == length) break;
        uint8_t value;
        if (!UnescapeByte(source[at++], &value)) return 0;
        frame[out++] = value;
        escape = static_cast<const uint8_t*>(std::memchr(source + at, kFrameEscape, length - at));
        runEnd = escape ? static_cast<int>(escape - source) : length;
        std::memmove(frame + out, source + at, runEnd - at);
        out += runEnd - at;
        at = runEnd;
    }
    const int zeroUpTo = std::min(std::max(dirtyBytes, source == frame ? length : 0), kFrameBufferSize);
    if (zeroUpTo > out) std::memset(frame + out, 0, zeroUpTo - out);
    return out;
}
