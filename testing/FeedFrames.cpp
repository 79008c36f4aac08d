#include "testing/FeedFrames.h"

#include "feed/FrameStuffing.h"

std::string StuffFrame(std::string_view packet) {
    std::string frame;
    frame.reserve(packet.size() + 8);
    frame.push_back(static_cast<char>(kFrameStart));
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
