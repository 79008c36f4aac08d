#include "feed/FrameStuffing.h"

#include <cstring>

int UnstuffFrame(uint8_t* frame, int length) {
    if (length <= 0 || length >= kFrameBufferSize) return 0;
    if (std::memchr(frame, kFrameEscape, length) == nullptr) {
        std::memset(frame + length, 0, kFrameBufferSize - length);
        return length;
    }
    // Unstuffing only shortens, so the output can be written over the input.
    int out = 0;
    bool escaped = false;
    for (int i = 0; i < length; ++i) {
        const uint8_t byte = frame[i];
        if (escaped) {
            if (byte == kFrameEscape) continue;  // a second 0xFE keeps the escape
            uint8_t value;
            if (!UnescapeByte(byte, &value)) return 0;
            frame[out++] = value;
            escaped = false;
        } else if (byte == kFrameEscape) {
            escaped = true;
        } else {
            frame[out++] = byte;
        }
    }
    std::memset(frame + out, 0, kFrameBufferSize - out);
    return out;
}
