/*
 * Undoes the chained scrambling of a text field in place, with a helper that rotates a single
 * byte.
 */
#include "market/TextScramble.h"

int16_t RotateByte(int value, int mode, unsigned bits) {
    const auto byte = static_cast<uint8_t>(value);
    if (bits < 1 || bits > 7) return byte;
    // The shifts work on int, so the cast drops the higher bits: 0x81 left by 1 gives 0x103, cut
    // to 0x03.
    if (mode == kRotateLeft) return static_cast<uint8_t>((byte << bits) | (byte >> (8 - bits)));
    if (mode == kRotateRight) return static_cast<uint8_t>((byte >> bits) | (byte << (8 - bits)));
    return byte;
}

void UnscrambleText(char* text, int length) {
    if (!text || length < 1) return;
    // From the end, so that every step still sees the stored byte before it.
    for (int i = length - 1; i >= 1; --i)
        text[i] = static_cast<char>(RotateByte(static_cast<uint8_t>(text[i - 1]) ^ static_cast<uint8_t>(text[i]),
                                               kRotateRight, 2));
    text[length - 1] = 0;
}
