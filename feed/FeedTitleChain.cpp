#include "feed/FeedTitleChain.h"

#include "feed/ConverterUtilities.h"

namespace {
constexpr int kRotation = 3;
constexpr int kRotateLeft = 0;
constexpr int kRotateRight = 1;
}  // namespace

void ApplyFeedTitleChain(uint8_t* bytes, int length) {
    for (int i = 1; i < length; ++i) bytes[i] = RotateByte(bytes[i], kRotateLeft, kRotation) ^ bytes[i - 1];
}

void UndoFeedTitleChain(uint8_t* bytes, int length) {
    // From the end, so that each step still sees the byte before it as sent.
    for (int i = length - 1; i >= 1; --i)
        bytes[i] = RotateByte(static_cast<uint8_t>(bytes[i] ^ bytes[i - 1]), kRotateRight, kRotation);
}
