/*
 * Converts between packets and the byte stream they travel in, escaping on the way out and
 * splitting at zero bytes on the way back; the split works because no zero is left inside a
 * stuffed frame.
 */
#include "testing/FeedFrames.h"

#include <algorithm>
#include <cstdint>

#include "feed/FrameStuffing.h"

std::string StuffFrame(std::string_view packet) {
    std::string frame;
    frame.reserve(packet.size() + 8);
    frame.push_back(static_cast<char>(kFrameStart));
    // Byte 0 is skipped because the start marker above already stands for it; escaping it would
    // hide the beginning of the frame.
    for (size_t i = 1; i < packet.size(); ++i) {
        const auto byte = static_cast<uint8_t>(packet[i]);
        if (byte == kFrameStart || byte == kFrameEnd || byte == kFrameEscape) {
            frame.push_back(static_cast<char>(kFrameEscape));
            frame.push_back(static_cast<char>(byte == kFrameStart ? kEscapedStart
                                              : byte == kFrameEnd ? kEscapedEnd
                                                                  : kEscapedEscape));
        } else {
            frame.push_back(static_cast<char>(byte));
        }
    }
    frame.push_back(static_cast<char>(kFrameEnd));
    return frame;
}

std::vector<std::string> UnstuffFrames(const std::string& frames) {
    std::vector<std::string> packets;
    for (size_t start = 0; start < frames.size();) {
        const size_t end = frames.find('\0', start);
        if (end == std::string::npos) break;
        // The unstuffing works in a buffer of the reader's size.
        std::vector<uint8_t> frame(std::max<size_t>(end - start + 1, kFrameBufferSize), 0);
        std::copy(frames.begin() + start, frames.begin() + end, frame.begin());
        const int length = UnstuffFrame(frame.data(), static_cast<int>(end - start));
        // A negative length becomes an empty packet, so each whole frame still gives one entry and
        // positions in the result match the stream.
        packets.emplace_back(reinterpret_cast<const char*>(frame.data()), static_cast<size_t>(std::max(0, length)));
        start = end + 1;
    }
    return packets;
}
